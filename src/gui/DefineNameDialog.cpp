// SPDX-License-Identifier: GPL-3.0-or-later
#include "DefineNameDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace winnow::gui {

// Edits a private copy of the worksheet's names. Define and Delete change m_names at once and
// rebuild the list from it; choosing a row copies that entry into the two fields, which are what
// both buttons act on. Cancel does not undo the edits in the copy, so the caller should take
// names() only after OK. The reference field starts with the selection, ready for a new name.
DefineNameDialog::DefineNameDialog(std::vector<DefinedName> names,
                                   const QString &selectionReference, QWidget *parent)
    : QDialog(parent)
    , m_names(std::move(names)) {
    setWindowTitle(tr("Define Name"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("nameList"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_reference = new QLineEdit(selectionReference, this);
    m_reference->setObjectName(QStringLiteral("referenceField"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("nameStatus"));
    m_status->setWordWrap(true);

    auto *define = new QPushButton(tr("&Define"), this);
    define->setObjectName(QStringLiteral("defineButton"));
    m_delete = new QPushButton(tr("De&lete"), this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    connect(define, &QPushButton::clicked, this, [this] { defineName(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteName(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showChosenName(); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *fields = new QFormLayout;
    fields->addRow(tr("&Name:"), m_name);
    fields->addRow(tr("&Refers to:"), m_reference);
    auto *nameButtons = new QHBoxLayout;
    nameButtons->addWidget(define);
    nameButtons->addWidget(m_delete);
    nameButtons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Names in this worksheet:"), this));
    layout->addWidget(m_list);
    layout->addLayout(fields);
    layout->addLayout(nameButtons);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    // Runs last because it fills m_list and switches m_delete, which must both exist.
    fillList();
    resize(360, sizeHint().height());
}

// Adds the entries in the order of m_names, so a row number is also an index into the vector;
// showChosenName() relies on that. Sorting the widget alone would break the match.
void DefineNameDialog::fillList() {
    m_list->clear();
    for (const DefinedName &entry : m_names)
        m_list->addItem(QString::fromStdString(entry.name + "   " + entry.reference));
    m_delete->setEnabled(!m_names.empty());
}

void DefineNameDialog::showChosenName() {
    const int row = m_list->currentRow();
    // Clearing the list can report row -1 while it is being rebuilt; the fields then keep their
    // text.
    if (row < 0 || row >= static_cast<int>(m_names.size()))
        return;
    m_name->setText(QString::fromStdString(m_names[static_cast<std::size_t>(row)].name));
    m_reference->setText(QString::fromStdString(m_names[static_cast<std::size_t>(row)].reference));
}

// Surrounding blanks are cut off before defineIn() decides. If it refuses, the message appears and
// the list and fields stay as they are, so the entry can be corrected.
void DefineNameDialog::defineName() {
    const std::string name = m_name->text().trimmed().toStdString();
    const std::string reference = m_reference->text().trimmed().toStdString();
    if (!SheetFormulas::defineIn(m_names, name, reference)) {
        m_status->setText(tr("Error - A name begins with a letter and holds letters, digits, "
                             "\"_\" and \".\"; it refers to cells such as $C$2:$C$500."));
        return;
    }
    // Both texts go in with one arg() call, so a "%2" inside the first would not be replaced by
    // the second.
    m_status->setText(tr("%1 refers to %2.")
                          .arg(QString::fromStdString(name), QString::fromStdString(reference)));
    fillList();
}

// Goes by the name field, not by the selected row: a name typed by hand is deleted as well, and a
// chosen row counts only through the text it put there.
void DefineNameDialog::deleteName() {
    const std::string name = m_name->text().trimmed().toStdString();
    if (!SheetFormulas::removeFrom(m_names, name)) {
        m_status->setText(tr("Error - Choose a name to delete."));
        return;
    }
    m_status->setText(tr("%1 deleted.").arg(QString::fromStdString(name)));
    m_name->clear();
    fillList();
}

} // namespace winnow::gui
