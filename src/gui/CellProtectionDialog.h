// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;

namespace winnow::gui {

// Asks whether the selected cells are locked: a locked cell cannot be changed while the
// worksheet's protection is enabled.
class CellProtectionDialog : public QDialog {
    Q_OBJECT

public:
    explicit CellProtectionDialog(bool locked, QWidget *parent = nullptr);

    bool locked() const;

private:
    QCheckBox *m_locked = nullptr;
};

} // namespace winnow::gui
