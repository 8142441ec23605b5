// SPDX-License-Identifier: GPL-3.0-or-later
#include "RankDialog.h"

#include "DialogButton.h"
#include "DialogIcons.h"
#include "DialogWidgets.h"
#include "IndicatorPanel.h"
#include "ProgramContext.h"
#include "worksheet/Sheet.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace winnow::gui {

// Puts a form in front of a RankController, which holds the column, the options, the indicators
// and the status text. Field edits go to the controller as text and button clicks call one of its
// methods, after which updateFromController() writes its state back to the widgets. Only rank()
// works on a worksheet, and it looks up the active one at that moment because the dialog is
// modeless and the user can switch windows. m_controller is built from m_environment rather than
// from the parameter, which has already been moved from.
RankDialog::RankDialog(DialogEnvironment environment, QWidget *parent)
    : QDialog(parent)
    , m_environment(std::move(environment))
    , m_controller(m_environment.context->screening(), m_environment.context->user()) {
    setObjectName(QStringLiteral("RankDialog"));
    setWindowTitle(QStringLiteral("Rank Selected Column"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    // The order matters: the layouts and the connections use the widget pointers that
    // createWidgets() sets. The connections also have to exist before open(), so that a status
    // reported while opening reaches the status line.
    createWidgets();
    createLayout();
    createConnections();

    const std::optional<ActiveWorksheet> active = m_environment.findActiveWorksheet();
    // The controller gets a pointer into the local optional, or null when no worksheet is active,
    // so opening without a worksheet is an ordinary case here.
    m_controller.open(active ? &*active : nullptr);
    updateFromController();
    m_environment.notifyWorksheetsChanged();
}

void RankDialog::createWidgets() {
    m_status = makeStatusLine(2, this);

    m_columnFrame = makeFrame(QStringLiteral(" Column Selected:"), this);
    m_columnField = makeNumberField(4, m_columnFrame);
    // Columns count from 1, so 0 is outside the range of this field, while the two "Top" fields
    // below accept 0.
    acceptWholeNumbers(m_columnField, 1, Sheet::MaxColumns);
    m_columnField->setObjectName(QStringLiteral("columnField"));
    m_label = makePanel(QString(), m_columnFrame);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setMinimumWidth(160);

    m_orderFrame = makeFrame(QStringLiteral(" Ranking Order:"), this);
    m_descending = addButton(QStringLiteral(" Descending"), QStringLiteral("descending"), true);
    m_ascending = addButton(QStringLiteral(" Ascending"), QStringLiteral("ascending"), true);

    m_keepFrame = makeFrame(QStringLiteral(" Keep:"), this);
    m_allRows = addButton(QStringLiteral("All Rows"), QStringLiteral("allRows"), true);
    // The run of blanks in the caption leaves the space that FieldPlace::Gap puts the number field
    // in, so the button reads as one phrase around its field. Changing the caption moves or closes
    // that space.
    m_topRows =
        addButton(QStringLiteral("Top                Rows"), QStringLiteral("topRows"), true);
    QLineEdit *topRowsField = m_topRows->addField(DialogButton::FieldPlace::Gap, 4);
    topRowsField->setObjectName(QStringLiteral("topRowsField"));
    acceptWholeNumbers(topRowsField, 0, Sheet::MaxRows);
    m_topPercent = addButton(QStringLiteral("  Top                Percent"),
                             QStringLiteral("topPercent"), true);
    QLineEdit *topPercentField = m_topPercent->addField(DialogButton::FieldPlace::Gap, 3);
    topPercentField->setObjectName(QStringLiteral("topPercentField"));
    acceptWholeNumbers(topPercentField, 0, 100);

    m_outputFrame = makeFrame(QStringLiteral(" Output To:"), this);
    m_same = addButton(QStringLiteral("Same"), QStringLiteral("same"), true);
    m_newSpreadsheet =
        addButton(QStringLiteral("  New Spreadsheet"), QStringLiteral("newSpreadsheet"), true);

    m_includeRankOrder = addButton(QStringLiteral("    Include Ranking Order "),
                                   QStringLiteral("includeRankOrder"), true);
    m_rankButton = addButton(QStringLiteral("Rank!"), QStringLiteral("rank"), false);
    m_rankButton->setIcon(dialogIcon(DialogIcon::Rank));
    m_rankButton->setIconSize(QSize(20, 20));
    m_defaultButton = addButton(QStringLiteral("Default"), QStringLiteral("default"), false);
    m_closeButton = addButton(QStringLiteral("Close"), QStringLiteral("close"), false);
}

void RankDialog::createLayout() {
    // A layout installed on a frame takes over the widgets added to it, so buttons that
    // addButton() created as children of the dialog become children of their frame here.
    auto *columnLayout = new QHBoxLayout(m_columnFrame);
    columnLayout->addWidget(m_columnField);
    columnLayout->addWidget(makeCaption(QStringLiteral("Label:"), m_columnFrame));
    columnLayout->addWidget(m_label, 1);

    auto *orderLayout = new QVBoxLayout(m_orderFrame);
    orderLayout->addWidget(m_descending);
    orderLayout->addWidget(m_ascending);
    orderLayout->addStretch();

    auto *keepLayout = new QVBoxLayout(m_keepFrame);
    keepLayout->addWidget(m_allRows);
    keepLayout->addWidget(m_topRows);
    keepLayout->addWidget(m_topPercent);

    auto *outputLayout = new QVBoxLayout(m_outputFrame);
    outputLayout->addWidget(m_same);
    outputLayout->addWidget(m_newSpreadsheet);

    // This layout has no parent yet; the grid adopts it at the end of the method, and smallButtons
    // is adopted by it in the same way.
    auto *actions = new QVBoxLayout;
    actions->addWidget(m_includeRankOrder);
    actions->addStretch();
    actions->addWidget(m_rankButton);
    auto *smallButtons = new QHBoxLayout;
    smallButtons->addWidget(m_defaultButton);
    smallButtons->addWidget(m_closeButton);
    actions->addLayout(smallButtons);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_status, 0, 0, 1, 2);
    layout->addWidget(m_columnFrame, 1, 0, 1, 2);
    layout->addWidget(m_orderFrame, 2, 0);
    layout->addWidget(m_keepFrame, 2, 1);
    layout->addWidget(m_outputFrame, 3, 0);
    layout->addLayout(actions, 3, 1);
}

void RankDialog::createConnections() {
    m_controller.setStatusListener(
        [this](const std::string &text) { m_status->setText(toQString(text)); });
    // textChanged reports text set by code as well as typed text, unlike textEdited.
    connect(m_columnField, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller.setColumnText(toStdString(text)); });
    connect(m_topRows->field(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller.setTopRowsText(toStdString(text)); });
    connect(m_topPercent->field(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller.setTopPercentText(toStdString(text)); });

    // Clicking or typing into the number of an option chooses that option, once the key has
    // reached the field and the controller.
    connect(m_topRows, &DialogButton::fieldUsed, this, [this] {
        // Only an option that is not chosen yet needs the call, so typing further digits does not
        // repeat it. The call is queued because act() writes the controller's texts back to the
        // fields: with "All Rows" chosen and 5 typed, the controller receives "5" first and the
        // refresh then shows "5", where an immediate refresh would work with the text from before
        // the key.
        if (!m_topRows->isChosen())
            QMetaObject::invokeMethod(
                this, [this] { act(&RankController::topRows); }, Qt::QueuedConnection);
    });
    connect(m_topPercent, &DialogButton::fieldUsed, this, [this] {
        if (!m_topPercent->isChosen())
            QMetaObject::invokeMethod(
                this, [this] { act(&RankController::topPercent); }, Qt::QueuedConnection);
    });
    connect(m_descending, &QPushButton::clicked, this,
            [this] { act(&RankController::descending); });
    connect(m_ascending, &QPushButton::clicked, this, [this] { act(&RankController::ascending); });
    connect(m_allRows, &QPushButton::clicked, this, [this] { act(&RankController::allRows); });
    connect(m_topRows, &QPushButton::clicked, this, [this] { act(&RankController::topRows); });
    connect(m_topPercent, &QPushButton::clicked, this,
            [this] { act(&RankController::topPercent); });
    connect(m_same, &QPushButton::clicked, this, [this] { act(&RankController::same); });
    connect(m_newSpreadsheet, &QPushButton::clicked, this,
            [this] { act(&RankController::newSpreadsheet); });
    connect(m_includeRankOrder, &QPushButton::clicked, this,
            [this] { act(&RankController::toggleIncludeRankOrder); });
    connect(m_defaultButton, &QPushButton::clicked, this,
            [this] { act(&RankController::setDefaults); });
    connect(m_rankButton, &QPushButton::clicked, this, [this] { rank(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { reject(); });
}

// The name becomes part of how the button is created, and the dialog is its first parent. Pass
// true for indicator only for buttons that updateFromController() marks; "Rank!", "Default" and
// "Close" have none.
DialogButton *RankDialog::addButton(const QString &caption, const QString &name, bool indicator) {
    DialogButton *button = DialogButton::create(caption, name, this);
    if (indicator)
        button->addIndicator();
    return button;
}

// Takes a pointer to a controller method without arguments, so one helper serves the options, the
// toggle and the defaults. It refreshes the whole form rather than the clicked button, since
// choosing one option can change what another one shows.
void RankDialog::act(void (RankController::*action)()) {
    (m_controller.*action)();
    updateFromController();
}

// Refuses with a beep while the program is busy. Otherwise the undo step is named before the
// controller touches the worksheet, and the form and the other listeners are refreshed after it.
void RankDialog::rank() {
    // A ranking would reorder the rows under a signal run or a date column that is filling
    // them.
    if (m_environment.context->isBusy()) {
        m_environment.context->user().beep();
        return;
    }
    const std::optional<ActiveWorksheet> active = m_environment.findActiveWorksheet();
    m_environment.nameUndoStep("Rank Column");
    // With no active worksheet the controller is still called, with null, and its answer shows
    // through the status that the refresh reads.
    m_controller.rank(active ? &*active : nullptr);
    updateFromController();
    m_environment.notifyWorksheetsChanged();
}

// Passes the click on and refreshes; the sheet itself is not changed here, so no worksheet
// notification follows.
void RankDialog::columnClicked(const Sheet &sheet, const SheetSelection &selection) {
    m_controller.columnClicked(sheet, selection);
    updateFromController();
}

// Copies the controller's state to the widgets in one direction. Any new option needs a line here,
// or its button keeps an old indicator after act().
void RankDialog::updateFromController() {
    showFieldText(m_columnField, m_controller.columnText());
    showFieldText(m_topRows->field(), m_controller.topRowsText());
    showFieldText(m_topPercent->field(), m_controller.topPercentText());
    m_label->setText(toQString(m_controller.label()));
    m_status->setText(toQString(m_controller.status()));
    m_descending->setIndicator(m_controller.descendingIndicator());
    m_ascending->setIndicator(m_controller.ascendingIndicator());
    m_allRows->setIndicator(m_controller.allRowsIndicator());
    m_topRows->setIndicator(m_controller.topRowsIndicator());
    m_topPercent->setIndicator(m_controller.topPercentIndicator());
    m_same->setIndicator(m_controller.sameIndicator());
    m_newSpreadsheet->setIndicator(m_controller.newSpreadsheetIndicator());
    m_includeRankOrder->setIndicator(m_controller.includeRankOrderIndicator());
}

// Escape and the close box end in reject() as the "Close" button does, so the controller is told
// once on each of these ways out. The base call then hides the dialog, and WA_DeleteOnClose has it
// deleted.
void RankDialog::reject() {
    m_controller.close();
    QDialog::reject();
}

} // namespace winnow::gui
