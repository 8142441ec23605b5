// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <vector>

// The sweep's types are declared only: moc reads this header, and the core's date header
// first reached through <compare> is more than it parses.
namespace winnow {
struct SweepDate;
struct SweepRow;
} // namespace winnow

namespace winnow::gui {

// A sweep's table, a row per date: Date, Passed, MeanReturn, IndexReturn, Excess and HitRate,
// the cells as the batch tool's table writes them (two decimals, empty for the returns a date
// lacks), the numbers right-aligned.
class SweepTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit SweepTableModel(const std::vector<SweepDate> &dates, QObject *parent = nullptr);
    ~SweepTableModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<SweepRow> m_rows;
};

} // namespace winnow::gui
