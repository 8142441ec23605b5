// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QRadioButton;

namespace winnow {
class Sheet;
class SheetSelection;
struct CellRange;
} // namespace winnow

namespace winnow::gui {

// Asks for up to three sort keys of the selected rows: each a column, ascending or
// descending. Columns are offered by number and heading.
class SortDialog : public QDialog {
    Q_OBJECT

public:
    SortDialog(const Sheet &sheet, const CellRange &selection, QWidget *parent = nullptr);

    // The keys in order: a column number, negative for descending, 0 for none. A key after
    // an unused one moves up.
    std::array<int, 3> keys() const;

    // For tests and for opening with a choice made: key k (0..2) sorts by a column (0 for
    // none), descending or not.
    void setKey(int key, int column, bool descending);

private:
    struct KeyControls {
        QComboBox *column = nullptr;
        QRadioButton *ascending = nullptr;
        QRadioButton *descending = nullptr;
    };
    std::array<KeyControls, 3> m_keys;
};

} // namespace winnow::gui
