// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPushButton;

namespace winnow::gui {

// The notice shown at start-up and as the About box: the product name and version, the
// licence agreement, a warning that the program gives no investment advice, and OK. It has
// no title bar. OK beeps and closes; Escape closes too. How it was closed changes nothing.
class AgreementDialog : public QDialog {
    Q_OBJECT

public:
    explicit AgreementDialog(QWidget *parent = nullptr);

    QPushButton *okButton() const { return m_okButton; }

    static QString agreementText();
    static QString warningText();

private:
    QPushButton *m_okButton = nullptr;
};

} // namespace winnow::gui
