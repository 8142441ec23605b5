#pragma once

#include <QDialog>

namespace winnow::gui {

// Stands in for a dialog that a later version of the program brings: its title and a few
// lines saying what the dialog will do and what it would work on.
class PlaceholderDialog : public QDialog {
    Q_OBJECT

public:
    PlaceholderDialog(const QString &title, const QString &text, QWidget *parent = nullptr);
};

} // namespace winnow::gui
