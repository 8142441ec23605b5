#pragma once

#include <QDialog>

namespace winnow::gui {

// What "Calculation..." and "Define Name..." open while worksheets hold no formulas: a
// short note saying so.
class NoFormulasDialog : public QDialog {
    Q_OBJECT

public:
    NoFormulasDialog(const QString &title, QWidget *parent = nullptr);
};

} // namespace winnow::gui
