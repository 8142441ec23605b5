/*
 * Shows the state of a DirectorySelectionController and passes the user's choices back to it.
 * Selecting a directory queues stepInto, which lets the controller move and then refills the
 * widgets through updateFromController, so what they show comes from the controller and not from
 * the widgets themselves. Both ways of closing tell the controller first, through accept or
 * reject.
 */
#include "DirectorySelectionDialog.h"

#include "DialogButton.h"
#include "DialogWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace winnow::gui {

DirectorySelectionDialog::DirectorySelectionDialog(DirectorySelectionController &controller,
                                                   QWidget *parent)
    : QDialog(parent)
    , m_controller(controller) {
    setObjectName(QStringLiteral("DirectorySelectionDialog"));
    setWindowTitle(QStringLiteral("Directory Selection"));

    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("path"));
    m_path->setReadOnly(true);
    m_path->setMinimumWidth(420);
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("files"));
    // The files only show what the directory holds; without selection and focus, neither clicks
    // nor the Tab key lead into this list.
    m_files->setSelectionMode(QAbstractItemView::NoSelection);
    m_files->setFocusPolicy(Qt::NoFocus);
    m_directories = new QListWidget(this);
    m_directories->setObjectName(QStringLiteral("directories"));
    m_directories->setSelectionMode(QAbstractItemView::SingleSelection);
    m_typeLabel = makePanel(QString(), this);
    m_typeLabel->setObjectName(QStringLiteral("typeLabel"));
    m_typeLabel->setMinimumWidth(90);

    // Says so when the data folder opened on does not exist.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("missingNote"));
    m_note->setWordWrap(true);
    m_note->hide();

    auto *change = new DialogButton(QStringLiteral("Change!"), this);
    change->setObjectName(QStringLiteral("change"));
    // DialogButton switches auto-default off, so Enter presses this button only because it is made
    // the default here.
    change->setDefault(true);
    auto *cancel = new DialogButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(makeCaption(QStringLiteral("Directory:"), this), 0, 0);
    layout->addWidget(m_path, 0, 1, 1, 3);
    layout->addWidget(makeCaption(QStringLiteral("Files in current directory:"), this), 1, 0, 1, 2);
    layout->addWidget(makeCaption(QStringLiteral("Select a directory for:"), this), 1, 2);
    layout->addWidget(m_typeLabel, 1, 3);
    // The file list spans rows 2 and 3, beside the directories and the buttons below them, so its
    // lower edge lines up with the buttons. Row 2 takes the extra height when the dialog grows.
    layout->addWidget(m_files, 2, 0, 2, 2);
    layout->addWidget(m_directories, 2, 2, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(change);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 3, 2, 1, 2);
    layout->addWidget(m_note, 4, 0, 1, 4);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    resize(620, 400);

    // Selecting an entry, with a click or a move of the keys, steps into it at once (a list
    // that only gains the focus selects nothing). The list is filled anew after the selection
    // has settled, not inside its own change.
    connect(m_directories, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> selected = m_directories->selectedItems();
        // A Ctrl click on the selected entry can clear the selection, and then there is no
        // directory to step into.
        if (selected.isEmpty())
            return;
        // The text is copied because the refill deletes the items, so a pointer to one might no
        // longer be valid when the queued call runs.
        const QString entry = selected.constFirst()->text();
        QMetaObject::invokeMethod(
            this, [this, entry] { stepInto(entry); }, Qt::QueuedConnection);
    });
    connect(change, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    updateFromController();
}

void DirectorySelectionDialog::stepInto(const QString &entry) {
    // The text shown in the list is what the controller receives, so entries must appear exactly
    // as directories() names them; any explanation belongs in the tooltip.
    m_controller.selectDirectory(toStdString(entry));
    updateFromController();
}

void DirectorySelectionDialog::updateFromController() {
    m_typeLabel->setText(toQString(m_controller.typeLabel()));
    m_path->setText(toQString(m_controller.pathText()));
    m_note->setText(toQString(m_controller.missingNote()));
    m_note->setVisible(!m_controller.missingNote().empty());
    m_files->clear();
    for (const std::string &name : m_controller.files())
        m_files->addItem(toQString(name));
    // Clearing and refilling change the selection too; blocking the list's signals until the end
    // of the method keeps the handler from taking that for a choice by the user.
    const QSignalBlocker blocker(m_directories);
    m_directories->clear();
    for (const std::string &name : m_controller.directories()) {
        auto *item = new QListWidgetItem(toQString(name), m_directories);
        if (name == DirectorySelectionController::ParentEntry)
            item->setToolTip(QStringLiteral("Up one level"));
    }
    // With no entry current, picking any of them, the first included, counts as a new selection
    // and steps into it.
    m_directories->setCurrentRow(-1);
}

void DirectorySelectionDialog::accept() {
    // The controller is told before the dialog closes, so its result is in place when a modal
    // exec() returns.
    m_controller.change();
    QDialog::accept();
}

// Escape and the window's close button arrive here as well as Cancel, so the controller's cancel()
// runs for all three.
void DirectorySelectionDialog::reject() {
    m_controller.cancel();
    QDialog::reject();
}

} // namespace winnow::gui
