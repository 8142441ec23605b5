// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetTableModel.h"

#include "worksheet/Sheet.h"
#include "worksheet/StoredDate.h"

#include <QBrush>
#include <QColor>
#include <QDate>
#include <QLocale>
#include <algorithm>

namespace winnow::gui {

namespace {

// Rows whose texts are kept at most; a view shows far fewer, so the cache is cleared
// rather than managed when scrolling through a long sheet fills it.
constexpr int CachedRowLimit = 4096;

// Adapts a sheet, whose rows and columns count from 1, to Qt's model interface, which counts from
// 0. Views read through data, which takes shown texts from a cache filled a row at a time; edits
// go through setData and setHeaderData into the sheet. The sheet reports its changes to
// sheetChanged, which drops the outdated texts before signalling the views, so that they read
// fresh ones. The number of rows offered is kept apart from the sheet's used rows and only grows.
QColor colorOf(unsigned rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Qt::Alignment alignmentOf(HorizontalAlignment alignment, bool isNumber) {
    switch (alignment) {
    case HorizontalAlignment::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case HorizontalAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case HorizontalAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case HorizontalAlignment::General:
        break;
    }
    // As spreadsheets do: numbers to the right, texts to the left.
    return (isNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace

// The sheet must outlive the model: the model holds a reference and uses it once more in its
// destructor to stop observing.
SheetTableModel::SheetTableModel(Sheet &sheet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_sheet(sheet) {
    m_rowCount = wantedRowCount();
    m_sheet.addObserver(this);
}

SheetTableModel::~SheetTableModel() {
    m_sheet.removeObserver(this);
}

// A sheet used down to row 10 offers 60 rows; near the bottom the count stops at MaxRows.
int SheetTableModel::wantedRowCount() const {
    return std::min(Sheet::MaxRows, m_sheet.lastUsedRow() + SpareRows);
}

// A valid parent is a cell, and cells of a table have no children.
int SheetTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int SheetTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : Sheet::MaxColumns;
}

// The reference points into the cache or to m_empty and may not survive the next call or a change
// of the sheet, so callers copy the text or finish with it at once. The first request for a row
// reads all its used columns; later ones find them here.
const QString &SheetTableModel::displayText(int row, int column) const {
    auto found = m_rowTexts.find(row);
    if (found == m_rowTexts.end()) {
        if (m_rowTexts.size() >= CachedRowLimit)
            m_rowTexts.clear();
        RowTexts texts;
        const int lastColumn = m_sheet.lastUsedColumn();
        texts.texts.reserve(static_cast<std::size_t>(std::max(lastColumn, 0)));
        for (int c = 1; c <= lastColumn; ++c)
            texts.texts.push_back(shownText(row, c));
        // Trailing empty cells need no entries.
        while (!texts.texts.empty() && texts.texts.back().isEmpty())
            texts.texts.pop_back();
        found = m_rowTexts.insert(row, texts);
    }
    const auto &texts = found->texts;
    // Columns past the stored texts are empty. A row holding texts in columns 1 and 3 keeps three
    // entries, and column 5 gives m_empty.
    if (column < 1 || column > static_cast<int>(texts.size()))
        return m_empty;
    return texts[static_cast<std::size_t>(column - 1)];
}

// The headings are tested once for all columns and the answers kept until refresh or a change of
// column headings clears m_dateColumnsKnown. Slot 0 is unused, so a column number indexes the list
// directly.
bool SheetTableModel::isDateColumn(int column) const {
    if (!m_dateColumnsKnown) {
        m_dateColumns.assign(static_cast<std::size_t>(Sheet::MaxColumns) + 1, false);
        for (int c = 1; c <= Sheet::MaxColumns; ++c)
            m_dateColumns[static_cast<std::size_t>(c)] =
                isDateColumnHeading(m_sheet.columnHeading(c));
        m_dateColumnsKnown = true;
    }
    return column >= 1 && column <= Sheet::MaxColumns &&
           m_dateColumns[static_cast<std::size_t>(column)];
}

QString SheetTableModel::shownText(int row, int column) const {
    const std::string text = m_sheet.displayText(row, column);
    // A stored date of a date column is shown in the desktop's short date format, as a number
    // format would show it: the cell keeps its text.
    if (m_storedDatesShown || !isDateColumn(column))
        return QString::fromStdString(text);
    const std::optional<CalendarDate> date = calendarDateOf(text);
    // Text in a date column that does not read as a stored date is shown as it stands.
    if (!date)
        return QString::fromStdString(text);
    return m_locale.toString(QDate(date->year, date->month, date->day), QLocale::ShortFormat);
}

void SheetTableModel::setStoredDatesShown(bool stored) {
    if (stored == m_storedDatesShown)
        return;
    m_storedDatesShown = stored;
    // The cached texts hold dates in the old form, so they must be dropped, not just repainted.
    refresh();
}

void SheetTableModel::setLocale(const QLocale &locale) {
    m_locale = locale;
    refresh();
}

// Each distinct cell font is converted once and then found by comparison. The entries stay as long
// as the model does.
QFont SheetTableModel::fontFor(const CellFont &font) const {
    for (const auto &[cellFont, qtFont] : m_fonts) {
        if (cellFont == font)
            return qtFont;
    }
    QFont qtFont(QString::fromStdString(font.family));
    qtFont.setPointSizeF(font.pointSize > 0 ? font.pointSize : 8);
    qtFont.setBold(font.bold);
    qtFont.setItalic(font.italic);
    qtFont.setUnderline(font.underline);
    qtFont.setStrikeOut(font.strikeOut);
    m_fonts.emplace_back(font, qtFont);
    return qtFont;
}

QVariant SheetTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole: {
        const QString &text = displayText(row, column);
        // An empty cell answers with an invalid value, which a view takes as nothing to draw.
        if (text.isEmpty())
            return {};
        return text;
    }
    case Qt::EditRole:
        // The editor gets the cell's own text, not the shown one, so a date displayed in the
        // locale's format is edited in its stored form.
        return QString::fromStdString(m_sheet.cellText(row, column));
    case Qt::FontRole: {
        // Cells in the sheet's own font use the grid's, which is the same.
        const CellFont font = m_sheet.cellFormat(row, column).font;
        if (font == m_sheet.defaultFont())
            return {};
        return fontFor(font);
    }
    case Qt::ForegroundRole: {
        const unsigned color = m_sheet.cellFormat(row, column).font.color;
        // Color 0 is left to the view's own text color.
        if (color == 0)
            return {};
        return QBrush(colorOf(color));
    }
    case Qt::BackgroundRole: {
        const CellPattern pattern = m_sheet.cellFormat(row, column).pattern;
        if (!pattern.solid)
            return {};
        return QBrush(colorOf(pattern.foreground));
    }
    case Qt::TextAlignmentRole: {
        const QString &text = displayText(row, column);
        if (text.isEmpty())
            return {};
        const HorizontalAlignment alignment = m_sheet.cellFormat(row, column).alignment;
        // The cell's value is looked up only for General, the one alignment that depends on it.
        const bool isNumber =
            alignment == HorizontalAlignment::General && m_sheet.cellValue(row, column).isNumber();
        return QVariant::fromValue(alignmentOf(alignment, isNumber));
    }
    default:
        return {};
    }
}

bool SheetTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const std::string text = value.toString().toStdString();
    // Leaving an editor without a change counts as success but neither writes to the sheet nor
    // emits edited.
    if (m_sheet.cellText(index.row() + 1, index.column() + 1) == text)
        return true;
    if (!m_sheet.setCellText(index.row() + 1, index.column() + 1, text)) {
        emit editRefused();
        return false;
    }
    // No dataChanged is sent from here: the views hear of the new text through sheetChanged, as
    // they do for changes made elsewhere.
    emit edited();
    return true;
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Formulas name columns by letter, which a heading hides: the tip tells it.
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal)
        return tr("Column %1").arg(columnLetters(section + 1));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        const std::string heading = m_sheet.columnHeading(section + 1);
        // Only the display falls back to letters. An editor asking with EditRole gets the empty
        // heading, so the letters cannot be stored as a heading by accident.
        if (heading.empty() && role == Qt::DisplayRole)
            return columnLetters(section + 1);
        return QString::fromStdString(heading);
    }
    const std::string heading = m_sheet.rowHeading(section + 1);
    if (heading.empty() && role == Qt::DisplayRole)
        return QString::number(section + 1);
    return QString::fromStdString(heading);
}

bool SheetTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                    int role) {
    if (role != Qt::EditRole || section < 0)
        return false;
    const std::string text = value.toString().toStdString();
    if (orientation == Qt::Vertical) {
        // Checked against the sheet's limit, not the rows offered, so a row not yet fetched can be
        // given a heading too.
        if (section >= Sheet::MaxRows)
            return false;
        m_sheet.setRowHeading(section + 1, text);
    } else {
        if (section >= Sheet::MaxColumns)
            return false;
        m_sheet.setColumnHeading(section + 1, text);
    }
    emit edited();
    return true;
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool SheetTableModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && m_rowCount < Sheet::MaxRows;
}

void SheetTableModel::fetchMore(const QModelIndex &parent) {
    if (parent.isValid())
        return;
    // Grows by FetchRows at a time, from 60 rows to 260, say; ensureRows stops at MaxRows.
    ensureRows(m_rowCount + FetchRows);
}

// Never shrinks the model; a smaller number is ignored.
void SheetTableModel::ensureRows(int rows) {
    rows = std::min(rows, Sheet::MaxRows);
    if (rows <= m_rowCount)
        return;
    // Qt wants the first and last new row, from 0 and inclusive: going from 60 to 260 announces 60
    // to 259. The count must change between the begin and end calls, or the views lose track of
    // the rows.
    beginInsertRows({}, m_rowCount, rows - 1);
    m_rowCount = rows;
    endInsertRows();
}

// The caches go first, because a view may read data again as soon as it gets a signal.
void SheetTableModel::refresh() {
    m_rowTexts.clear();
    m_dateColumnsKnown = false;
    ensureRows(wantedRowCount());
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, Sheet::MaxColumns - 1));
    emit headerDataChanged(Qt::Horizontal, 0, Sheet::MaxColumns - 1);
    if (m_rowCount > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_rowCount - 1);
}

void SheetTableModel::sheetChanged(const SheetChange &change) {
    // Rows moved, formats changed or formulas computed: any shown text may be different.
    if (change.has(SheetChange::Rows | SheetChange::Layout | SheetChange::Values)) {
        refresh();
        emit changed(change.parts);
        return;
    }
    // Grow before the range is cut to m_rowCount below. Text entered in row 60 of 60 raises the
    // count to 110, and the spare rows are there before the cell is announced.
    ensureRows(wantedRowCount());
    // Only the rows offered are shown; the others are read when they are fetched.
    const int firstRow = std::max(change.firstRow, 1);
    const int lastRow = std::min(change.lastRow, m_rowCount);
    if (change.has(SheetChange::Cells) && firstRow <= lastRow) {
        // Only the changed rows lose their texts; the rest of the cache stays usable.
        for (int row = firstRow; row <= lastRow; ++row)
            m_rowTexts.remove(row);
        emit dataChanged(index(firstRow - 1, 0), index(lastRow - 1, Sheet::MaxColumns - 1));
    }
    if (change.has(SheetChange::RowHeadings) && firstRow <= lastRow)
        emit headerDataChanged(Qt::Vertical, firstRow - 1, lastRow - 1);
    if (change.has(SheetChange::ColumnHeadings)) {
        // A heading may make a column one of dates, or no longer one.
        m_dateColumnsKnown = false;
        // The cache is kept by row, so a column that turns into dates affects every row in it.
        m_rowTexts.clear();
        if (m_rowCount > 0)
            emit dataChanged(index(0, 0), index(m_rowCount - 1, Sheet::MaxColumns - 1));
        emit headerDataChanged(Qt::Horizontal, 0, Sheet::MaxColumns - 1);
    }
    // Sent last, as in the branch above, so listeners find the model already up to date.
    emit changed(change.parts);
}

// Counts in 26s without a zero digit, hence the column - 1 in both steps. For 28, 27 % 26 = 1
// gives B and 27 / 26 = 1 goes on; then 0 gives A and ends, making AB. Column 26 is Z alone. Zero
// or less gives an empty string.
QString SheetTableModel::columnLetters(int column) {
    QString letters;
    while (column > 0) {
        const int remainder = (column - 1) % 26;
        letters.prepend(QChar(u'A' + remainder));
        column = (column - 1) / 26;
    }
    return letters;
}

} // namespace winnow::gui
