// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/CellFormat.h"
#include "worksheet/SheetObserver.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <vector>

namespace winnow {
class Sheet;
}

namespace winnow::gui {

// Shows a worksheet's sheet in a table view: the text as shown, the column headings above
// and the row headings at the left. The model offers the used rows and a few more and grows
// as the view scrolls down, so a sheet of 1,048,576 possible rows costs only what it holds.
// The texts of the rows on screen are kept until the sheet changes, so repainting allocates
// nothing. The model watches its sheet and passes each change on to the views as it happens,
// whoever made it (an edit, a dialog adding issues, a run writing a signal column).
class SheetTableModel : public QAbstractTableModel, private SheetObserver {
    Q_OBJECT

public:
    // Rows offered past the last used row, and rows added each time the view scrolls to the
    // end.
    static constexpr int SpareRows = 50;
    static constexpr int FetchRows = 200;

    explicit SheetTableModel(Sheet &sheet, QObject *parent = nullptr);
    ~SheetTableModel() override;

    Sheet &sheet() const { return m_sheet; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Makes sure at least this many rows are offered (a Goto far down, say).
    void ensureRows(int rows);

    // Tells the views that everything may have changed (after the view options changed, say).
    void refresh();

    // Dates: a stored date in a date column (see isDateColumnHeading) is shown in the locale's
    // short date format, unless the stored dates are shown (View > Show Stored Dates). The
    // cell text, the files and the engine keep the stored form either way.
    void setStoredDatesShown(bool stored);
    bool storedDatesShown() const { return m_storedDatesShown; }
    // The locale whose short date format is used; the system's by default.
    void setLocale(const QLocale &locale);

    // The column name shown when a column has no heading: A to Z, then AA, AB and so on.
    static QString columnLetters(int column);

    // The Qt font a cell font is drawn in.
    QFont fontFor(const CellFont &font) const;

signals:
    // An in-place edit was refused (a locked cell with protection on).
    void editRefused();
    // A cell or a heading was typed in.
    void edited();
    // The sheet changed; parts holds the SheetChange parts.
    void changed(unsigned parts);

private:
    struct RowTexts {
        std::vector<QString> texts; // index column - 1, up to the row's last used column
    };

    const QString &displayText(int row, int column) const;
    QString shownText(int row, int column) const;
    bool isDateColumn(int column) const;
    int wantedRowCount() const;
    void sheetChanged(const SheetChange &change) override;

    Sheet &m_sheet;
    int m_rowCount = 0;
    mutable QHash<int, RowTexts> m_rowTexts;
    mutable std::vector<std::pair<CellFont, QFont>> m_fonts;
    QString m_empty;
    bool m_storedDatesShown = false;
    QLocale m_locale = QLocale::system();
    mutable std::vector<bool> m_dateColumns;
    mutable bool m_dateColumnsKnown = false;
};

} // namespace winnow::gui
