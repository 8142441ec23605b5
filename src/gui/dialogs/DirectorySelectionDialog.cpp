// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectorySelectionDialog.h"

#include "DialogButton.h"
#include "DialogWidgets.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

namespace winnow::gui {

namespace {

// Lets the user choose a folder by typing a path, stepping through the list of folders, or taking
// a bookmark or recent folder. The controller holds the state: an action calls it, then
// updateFromController rewrites the widgets from it. Completions are the exception, as they change
// just the completer. The dialog closes through accept, which the controller can refuse, or
// through reject.
QStringList toStringList(const std::vector<std::string> &texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string &text : texts)
        list.append(toQString(text));
    return list;
}

QListView *makeList(const QString &name, QStringListModel *model, QWidget *parent) {
    auto *list = new QListView(parent);
    list->setObjectName(name);
    list->setModel(model);
    // The entries of a QStringListModel are editable by default, so a double click would open an
    // editor on a name.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Spares the view measuring each row, which counts in a folder with many entries.
    list->setUniformItemSizes(true);
    return list;
}

} // namespace

// The controller is kept by reference and must outlive the dialog. The widgets are made, laid out
// and connected before the last call fills them.
DirectorySelectionDialog::DirectorySelectionDialog(DirectorySelectionController &controller,
                                                   QWidget *parent)
    : QDialog(parent)
    , m_controller(controller) {
    setObjectName(QStringLiteral("DirectorySelectionDialog"));
    setWindowTitle(QStringLiteral("Directory Selection"));
    m_controller.setHomeFolder(toStdString(QDir::homePath()));

    // The path box takes typing and pasting; the folder names below the typed folder are
    // offered as the user types.
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("path"));
    m_path->setMinimumWidth(420);
    m_path->setToolTip(QStringLiteral("Type or paste a folder and press Return to go there"));
    m_path->setAccessibleName(QStringLiteral("Directory"));
    // Lets eventFilter see Return before the box handles it.
    m_path->installEventFilter(this);
    m_completions = new QStringListModel(this);
    m_completer = new QCompleter(m_completions, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(12);
    m_path->setCompleter(m_completer);

    m_fileNames = new QStringListModel(this);
    m_files = makeList(QStringLiteral("files"), m_fileNames, this);
    // The files are there to look at, so the list takes neither a selection nor the focus.
    m_files->setSelectionMode(QAbstractItemView::NoSelection);
    m_files->setFocusPolicy(Qt::NoFocus);
    m_directoryNames = new QStringListModel(this);
    m_directories = makeList(QStringLiteral("directories"), m_directoryNames, this);
    m_directories->setSelectionMode(QAbstractItemView::SingleSelection);
    m_directories->setAccessibleName(QStringLiteral("Folders"));
    m_placeNames = new QStringListModel(this);
    m_places = makeList(QStringLiteral("places"), m_placeNames, this);
    m_places->setSelectionMode(QAbstractItemView::SingleSelection);
    m_places->setAccessibleName(QStringLiteral("Recent folders and bookmarks"));
    m_places->setMaximumHeight(m_places->fontMetrics().height() * 6);
    m_typeLabel = makePanel(QString(), this);
    m_typeLabel->setObjectName(QStringLiteral("typeLabel"));
    m_typeLabel->setMinimumWidth(90);

    // Says so when the data folder opened on, or the folder typed, does not exist.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("missingNote"));
    m_note->setWordWrap(true);
    m_note->hide();

    m_bookmark = DialogButton::create(QStringLiteral("Bookmark"), QStringLiteral("bookmark"), this);
    m_bookmark->setCheckable(true);
    // A push button in a dialog is auto-default and would become the default button while focused;
    // that role stays with "Change!".
    m_bookmark->setAutoDefault(false);
    m_bookmark->setToolTip(QStringLiteral("Bookmark the folder shown, or remove its bookmark"));
    auto *change = new DialogButton(QStringLiteral("Change!"), this);
    change->setObjectName(QStringLiteral("change"));
    change->setDefault(true);
    auto *cancel = new DialogButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(makeCaption(QStringLiteral("Directory:"), this), 0, 0);
    layout->addWidget(m_path, 0, 1, 1, 3);
    layout->addWidget(m_bookmark, 0, 4);
    layout->addWidget(makeCaption(QStringLiteral("Files in current directory:"), this), 1, 0, 1, 2);
    layout->addWidget(makeCaption(QStringLiteral("Select a directory for:"), this), 1, 2);
    layout->addWidget(m_typeLabel, 1, 3, 1, 2);
    layout->addWidget(m_files, 2, 0, 1, 2);
    layout->addWidget(m_directories, 2, 2, 1, 3);
    layout->addWidget(makeCaption(QStringLiteral("Recent folders and bookmarks:"), this), 3, 0, 1,
                      2);
    layout->addWidget(m_places, 4, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(change);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 4, 3, 1, 2, Qt::AlignBottom);
    layout->addWidget(m_note, 5, 0, 1, 5);
    // Extra height goes to the files and folders lists. They span columns 0 to 1 and 2 to 4, so a
    // stretching column in each lets both widen.
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    resize(680, 460);

    // Selecting an entry, with a click or a move of the keys, steps into it at once (a list
    // that only gains the focus selects nothing). The list is filled anew after the selection
    // has settled, not inside its own change.
    connect(m_directories->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Clearing a selection arrives here too, with nothing to step into.
        const QModelIndexList selected = m_directories->selectionModel()->selectedRows();
        if (selected.isEmpty())
            return;
        // The text is taken now, because the index may no longer be valid when the queued call
        // runs.
        const QString entry = selected.constFirst().data().toString();
        QMetaObject::invokeMethod(
            this, [this, entry] { stepInto(entry); }, Qt::QueuedConnection);
    });
    connect(m_places, &QListView::clicked, this,
            [this](const QModelIndex &index) { goToPlace(index.row()); });
    // Activation covers the keyboard, which sends no click.
    connect(m_places, &QListView::activated, this,
            [this](const QModelIndex &index) { goToPlace(index.row()); });
    connect(m_path, &QLineEdit::textEdited, this, &DirectorySelectionDialog::offerCompletions);
    // Return while the completions are offered reaches the box past the event filter.
    connect(m_path, &QLineEdit::returnPressed, this, [this] {
        if (toStdString(m_path->text()) != m_controller.pathText())
            goToTyped();
    });
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this,
            [this](const QString &folder) {
                // setText does not emit textEdited, so this does not offer completions again.
                m_path->setText(folder);
                goToTyped();
            });
    connect(m_bookmark, &QPushButton::clicked, this, [this] {
        m_controller.toggleBookmark();
        updateFromController();
    });
    connect(change, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    updateFromController();
}

bool DirectorySelectionDialog::eventFilter(QObject *watched, QEvent *event) {
    // Return in the path box goes to a typed folder; once the box shows the folder being
    // looked at, Return is the default button's, "Change!".
    if (watched == m_path && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // If the box shows /data and the user types /data/us, the first Return goes there. The box
        // is then rewritten from the controller, so the next Return finds both equal and passes
        // on.
        if (isReturn && toStdString(m_path->text()) != m_controller.pathText()) {
            goToTyped();
            // Consumes the key, which would otherwise go on to the default button and close the
            // dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DirectorySelectionDialog::offerCompletions(const QString &typed) {
    m_completions->setStringList(toStringList(m_controller.completions(toStdString(typed))));
    // The names are replaced first, so that the prefix is matched against the new ones. Case is
    // ignored: /data/U finds /data/us.
    m_completer->setCompletionPrefix(typed);
    if (m_completions->rowCount() > 0 && m_path->hasFocus())
        m_completer->complete();
}

void DirectorySelectionDialog::goToTyped() {
    m_controller.goTo(toStdString(m_path->text()));
    updateFromController();
}

// The row indexes m_placeFolders rather than the names shown, since those begin with a star or
// blanks. A row outside the list, such as the -1 of an invalid index, is ignored.
void DirectorySelectionDialog::goToPlace(int row) {
    if (row < 0 || row >= m_placeFolders.size())
        return;
    m_controller.goTo(toStdString(m_placeFolders.at(row)));
    updateFromController();
}

void DirectorySelectionDialog::stepInto(const QString &entry) {
    m_controller.selectDirectory(toStdString(entry));
    updateFromController();
}

// Overwrites the path box as well, so typed text has to be handed to the controller before this is
// called.
void DirectorySelectionDialog::updateFromController() {
    m_typeLabel->setText(toQString(m_controller.typeLabel()));
    m_path->setText(toQString(m_controller.pathText()));
    m_note->setText(toQString(m_controller.missingNote()));
    m_note->setVisible(!m_controller.missingNote().empty());
    m_fileNames->setStringList(toStringList(m_controller.files()));
    {
        // Refilling the list must not pass for a selection by the user, which would step into a
        // folder. Signals resume at the end of this block.
        const QSignalBlocker blocker(m_directories->selectionModel());
        m_directoryNames->setStringList(toStringList(m_controller.directories()));
        m_directories->setCurrentIndex({});
    }
    // Bookmarks first, marked so without colour, then the recent folders.
    QStringList names;
    // Filled in step with the names, so that a row means the same folder in both. With two
    // bookmarks and three recent folders, rows 0 and 1 are the bookmarks and row 3 is the second
    // recent folder.
    m_placeFolders.clear();
    for (const std::string &folder : m_controller.bookmarks()) {
        names.append(QStringLiteral("\u2605 ") + toQString(folder));
        m_placeFolders.append(toQString(folder));
    }
    for (const std::string &folder : m_controller.recentFolders()) {
        names.append(QStringLiteral("    ") + toQString(folder));
        m_placeFolders.append(toQString(folder));
    }
    m_placeNames->setStringList(names);
    // A click has already flipped the check mark; this sets it to what the controller holds.
    // setChecked does not emit clicked, so the bookmark is not toggled again.
    m_bookmark->setChecked(m_controller.isBookmarked());
    m_bookmark->setText(m_controller.isBookmarked() ? QStringLiteral("\u2605 Bookmarked")
                                                    : QStringLiteral("\u2606 Bookmark"));
}

// Passes on the text in the box, so a path typed but not yet gone to counts too. When the
// controller refuses, the dialog stays open and shows its state, including any note about a
// missing folder.
void DirectorySelectionDialog::accept() {
    if (!m_controller.change(toStdString(m_path->text()))) {
        updateFromController();
        return;
    }
    QDialog::accept();
}

// Escape and the window's close button also end here, as QDialog turns both into reject, so the
// controller hears of those cancellations too.
void DirectorySelectionDialog::reject() {
    m_controller.cancel();
    QDialog::reject();
}

} // namespace winnow::gui
