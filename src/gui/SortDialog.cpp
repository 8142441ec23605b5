// SPDX-License-Identifier: GPL-3.0-or-later
#include "SortDialog.h"

#include "SheetTableModel.h"
#include "worksheet/Sheet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace winnow::gui {

// Lets the user choose up to three sort keys, each a column with a direction. The constructor
// fills one row of controls per key from the sheet's used columns, storing each column's number as
// its item's data. setKey and keys both work through that number rather than the item's position
// or text, so the labels can change freely. The sheet is read only while the dialog is built;
// sorting is left to the caller, who takes the choice from keys.
SortDialog::SortDialog(const Sheet &sheet, const CellRange &selection, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(tr("Sort"));
    auto *layout = new QVBoxLayout(this);
    // An empty sheet still offers column 1, which keeps the upper bound for the first key valid.
    const int lastColumn = std::max(sheet.lastUsedColumn(), 1);
    const QString titles[] = {tr("Sort &by"), tr("&Then by"), tr("Then b&y")};
    for (std::size_t k = 0; k < m_keys.size(); ++k) {
        auto *group = new QGroupBox(titles[k], this);
        auto *row = new QHBoxLayout(group);
        KeyControls &controls = m_keys[k];
        controls.column = new QComboBox(group);
        controls.column->setObjectName(QStringLiteral("sortKey%1").arg(k + 1));
        // Data 0 marks an unused key, since columns count from 1; keys skips it. It must stay the
        // first item, because setKey falls back to index 0.
        controls.column->addItem(tr("(none)"), 0);
        for (int column = 1; column <= lastColumn; ++column) {
            const QString heading = QString::fromStdString(sheet.columnHeading(column));
            const QString letters = SheetTableModel::columnLetters(column);
            controls.column->addItem(
                heading.isEmpty() ? letters : letters + QStringLiteral("  ") + heading, column);
        }
        controls.ascending = new QRadioButton(tr("Ascending"), group);
        controls.descending = new QRadioButton(tr("Descending"), group);
        controls.ascending->setChecked(true);
        auto *direction = new QButtonGroup(group);
        direction->addButton(controls.ascending);
        direction->addButton(controls.descending);
        row->addWidget(controls.column, 1);
        row->addWidget(controls.ascending);
        row->addWidget(controls.descending);
        layout->addWidget(group);
    }
    // The first key starts on the selection's first column.
    const int firstColumn = selection.firstColumn >= 1 ? selection.firstColumn : 1;
    // A selection beyond the used columns is pulled back: starting at column 9 with 5 used, the
    // key begins on column 5. Unbounded, the column would not be found and the key would show
    // (none).
    setKey(0, std::min(firstColumn, lastColumn), false);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// A key outside 0 to 2 is ignored, and a column that is not listed selects (none).
void SortDialog::setKey(int key, int column, bool descending) {
    if (key < 0 || key >= static_cast<int>(m_keys.size()))
        return;
    KeyControls &controls = m_keys[static_cast<std::size_t>(key)];
    const int index = controls.column->findData(column);
    controls.column->setCurrentIndex(index < 0 ? 0 : index);
    controls.descending->setChecked(descending);
    controls.ascending->setChecked(!descending);
}

// Each key is a column number, negative for descending, and unused places at the end are 0. Keys
// set to (none) are closed up: (none), column 3 descending and column 2 ascending give -3, 2, 0. A
// column chosen twice is returned twice.
std::array<int, 3> SortDialog::keys() const {
    std::array<int, 3> keys{};
    std::size_t used = 0;
    for (const KeyControls &controls : m_keys) {
        const int column = controls.column->currentData().toInt();
        if (column <= 0)
            continue;
        keys[used++] = controls.descending->isChecked() ? -column : column;
    }
    return keys;
}

} // namespace winnow::gui
