// SPDX-License-Identifier: GPL-3.0-or-later
#include "SweepTableModel.h"

#include "sweep/SweepStatistics.h"

namespace winnow::gui {

namespace {

// Presents a finished sweep as a read-only table. Each date is turned into a row once, in the
// constructor, and data() formats cells from those rows on request, so the model keeps no tie to
// the dates it was given. The column count follows the headings, and the switch in data() must
// stay in step with them.
constexpr int ColumnCount = static_cast<int>(std::size(SweepTableHeadings));

} // namespace

SweepTableModel::SweepTableModel(const std::vector<SweepDate> &dates, QObject *parent)
    : QAbstractTableModel(parent) {
    m_rows.reserve(dates.size());
    for (const SweepDate &date : dates)
        m_rows.push_back(sweepRowOf(date));
}

// Defined here because the header only declares SweepRow, and destroying the vector needs the
// complete type.
SweepTableModel::~SweepTableModel() = default;

int SweepTableModel::rowCount(const QModelIndex &parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SweepTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SweepTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const SweepRow &row = m_rows[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0:
        return QString::fromStdString(isoDateText(row.date));
    case 1:
        // Goes out as its own value; the other columns are given as text.
        return row.passed;
    case 2:
        return QString::fromStdString(sweepCellText(row.meanReturn));
    case 3:
        return QString::fromStdString(sweepCellText(row.indexReturn));
    case 4:
        return QString::fromStdString(sweepCellText(row.excess));
    // The bounds check above leaves only the last column, HitRate, to reach this.
    default:
        return QString::fromStdString(sweepCellText(row.hitRate));
    }
}

QVariant SweepTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1, so section 0 shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(SweepTableHeadings[section]);
}

} // namespace winnow::gui
