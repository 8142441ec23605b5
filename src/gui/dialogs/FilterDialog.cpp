// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilterDialog.h"

#include "DialogButton.h"
#include "DialogIcons.h"
#include "DialogWidgets.h"
#include "FittingScrollArea.h"
#include "ProgramContext.h"
#include "RunInputGuard.h"
#include "engine/ParameterCheck.h"
#include "engine/RowOperationDriver.h"
#include "worksheet/Sheet.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace winnow::gui {

namespace {

// A header panel across a row of a grid layout, with one title per column; the titles lie
// on the panel.
void addHeader(QGridLayout *grid, int row, QWidget *parent,
               const std::vector<std::pair<int, QString>> &titles, int columnSpan) {
    // The panel is made before the titles because siblings stack in creation order; made later it
    // would cover them. Panel and titles are both children of the same parent and share grid
    // cells, so each title lines up with the column of widgets below it.
    auto *panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    grid->addWidget(panel, row, 0, 1, columnSpan);
    // A column may be left out of the list: the signal section titles columns 0, 1, 3 and 4 of a
    // span of 5, so the panel runs unbroken over column 2, which holds the signs.
    for (const auto &[column, title] : titles) {
        auto *label = new QLabel(title, parent);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(4, 3, 4, 3);
        grid->addWidget(label, row, column);
    }
}

QLabel *makeSign(const QString &sign, QWidget *parent) {
    auto *label = new QLabel(sign, parent);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The controller is built from the moved-in m_environment, not from the parameter, which is
// empty-handed by then. This relies on m_environment being declared before m_controller in the
// class, since members are initialised in declaration order.
FilterDialog::FilterDialog(DialogEnvironment environment, QWidget *parent)
    : QDialog(parent)
    , m_environment(std::move(environment))
    , m_controller(m_environment.context->screening(), m_environment.context->settings(),
                   m_environment.context->user()) {
    setObjectName(QStringLiteral("FilterDialog"));
    setWindowTitle(QStringLiteral("Filtering Signals"));
    // Closing deletes the dialog, so it has to be created with new and not kept by a plain pointer
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    m_status = makeStatusLine(2, this);

    QGroupBox *outputFrame = makeFrame(QStringLiteral(" Output To:"), this);
    m_same = addButton(QStringLiteral("Same"), QStringLiteral("same"), true);
    m_newSpreadsheet =
        addButton(QStringLiteral("  New Spreadsheet"), QStringLiteral("newSpreadsheet"), true);
    m_includeRankingOrder = addButton(QStringLiteral("    Include Ranking Order "),
                                      QStringLiteral("includeRankingOrder"), true);
    auto *outputLayout = new QHBoxLayout(outputFrame);
    outputLayout->addWidget(m_same);
    outputLayout->addWidget(m_newSpreadsheet);
    outputLayout->addWidget(m_includeRankingOrder);

    DialogButton *filterButton =
        addButton(QStringLiteral("Filter!"), QStringLiteral("filter"), false);
    filterButton->setIcon(dialogIcon(DialogIcon::Filter));
    filterButton->setIconSize(QSize(20, 20));
    DialogButton *clearAllButton =
        addButton(QStringLiteral("Clear All"), QStringLiteral("clearAll"), false);
    DialogButton *defaultButton =
        addButton(QStringLiteral("Default"), QStringLiteral("default"), false);
    DialogButton *closeButton = addButton(QStringLiteral("Close"), QStringLiteral("close"), false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(filterButton, 2);
    buttons->addWidget(clearAllButton, 1);
    buttons->addWidget(defaultButton, 1);
    buttons->addWidget(closeButton, 1);
    m_progressBar = makeRowProgressBar(this);

    // The fields scroll on a screen too short for them; the buttons stay in view below.
    auto *fields = new QWidget(this);
    // Widgets made as children of the dialog become children of this container when its layout
    // takes them. Disabling the container during a run therefore disables all of them in one call.
    auto *fieldLayout = new QVBoxLayout(fields);
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    fieldLayout->addWidget(m_status);
    fieldLayout->addWidget(buildSignalSection());
    fieldLayout->addWidget(buildColumnSection());
    fieldLayout->addWidget(outputFrame);
    m_asOfField = makeAsOfField(fields);
    connect(m_asOfField, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller.setAsOfText(toStdString(text)); });
    auto *asOfRow = new QHBoxLayout;
    asOfRow->addWidget(makeCaption(QStringLiteral("As of:"), fields));
    asOfRow->addWidget(m_asOfField);
    asOfRow->addStretch(1);
    fieldLayout->addLayout(asOfRow);
    auto *layout = new QVBoxLayout(this);
    // The stretch of 1 gives spare height to the scrolled fields, while the buttons and the
    // progress bar keep their own height.
    layout->addWidget(new FittingScrollArea(fields, this), 1);
    layout->addLayout(buttons);
    layout->addWidget(m_progressBar);
    // The Close button is left out on purpose: it must stay enabled so that reject() can be
    // reached in the middle of a run.
    m_stillDuringRun = {fields, filterButton, clearAllButton, defaultButton};

    // The listeners are set before open() is called below, so that whatever the controller reports
    // while opening already reaches the dialog.
    m_controller.setStatusListener([this](const std::string &text) {
        m_status->setText(toQString(text));
        // The filter loops let no event through, so the line is painted at once.
        if (m_status->isVisible())
            m_status->repaint();
    });
    // The two build functions must have run before this loop, because they fill
    // m_conditionButtons; connecting a slot that is still null would do nothing but warn.
    for (const FilterController::ConditionInfo &entry : FilterController::conditionTable()) {
        // Copied so that the lambda holds the condition itself and does not depend on the loop's
        // reference.
        const Condition condition = entry.condition;
        connect(m_conditionButtons[static_cast<int>(condition)], &QPushButton::clicked, this,
                [this, condition] {
                    m_controller.toggleCondition(condition);
                    updateFromController();
                });
    }
    connect(m_same, &QPushButton::clicked, this, [this] { act(&FilterController::same); });
    connect(m_newSpreadsheet, &QPushButton::clicked, this,
            [this] { act(&FilterController::newSpreadsheet); });
    connect(m_includeRankingOrder, &QPushButton::clicked, this,
            [this] { act(&FilterController::toggleIncludeRankingOrder); });
    connect(clearAllButton, &QPushButton::clicked, this,
            [this] { act(&FilterController::clearAll); });
    // Default has its own method instead of going through act(), because it needs the active
    // worksheet as an argument.
    connect(defaultButton, &QPushButton::clicked, this, [this] { setDefaults(); });
    connect(filterButton, &QPushButton::clicked, this, [this] { filter(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });
    // The margins come back through this dialog's event queue; a task still queued when the
    // dialog goes is dropped with it.
    m_controller.setTaskPoster([this](std::function<void()> task) {
        // The queued connection makes the task run later in the dialog's thread, whichever thread
        // posts it, so a task may touch widgets and the worksheet.
        QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
    });
    // The end of a run can be reported here and also noticed in filter(); endRun() lets only the
    // first of the two through.
    m_controller.setRunListener([this] { endRun(); });
    m_controller.setProgressListener(
        [this](const RunProgress &progress) { showProgress(progress); });
    // A condition that could not start sends the user to add issues or to choose the index row.
    m_controller.setNavigationListener([context = m_environment.context](Navigation navigation) {
        context->user().followNavigation(navigation);
    });

    const std::optional<ActiveWorksheet> active = m_environment.findActiveWorksheet();
    // A null pointer tells the controller that there is no active worksheet. Otherwise the pointer
    // refers to the local optional above.
    m_controller.open(active ? &*active : nullptr);
    updateFromController();
    m_environment.notifyWorksheetsChanged();
}

QWidget *FilterDialog::buildSignalSection() {
    auto *section = new QFrame(this);
    section->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto *grid = new QGridLayout(section);
    grid->setHorizontalSpacing(6);
    addHeader(grid, 0, section,
              {{0, QStringLiteral("Signals")},
               {1, QStringLiteral("Period")},
               {3, QStringLiteral("Condition")},
               {4, QStringLiteral("Periods Ago")}},
              5);

    // Makes a condition's button and files it under the condition's number, the index by which the
    // constructor connects it and updateFromController() lights it.
    auto conditionButton = [this, section](Condition condition, const QString &name) {
        DialogButton *button =
            addButton(QString::fromLatin1(FilterController::info(condition).caption), name, true);
        button->setParent(section);
        m_conditionButtons[static_cast<int>(condition)] = button;
        return button;
    };

    // Each condition row reads from left to right as a comparison: button, period, sign, compared
    // value, periods ago. A cell stays empty where the condition has no such input; Close Price,
    // for instance, has no period.
    grid->addWidget(conditionButton(Condition::Volatility, QStringLiteral("volatility")), 1, 0);
    grid->addWidget(addField(Field::VolatilityPeriod, QStringLiteral("volatilityPeriod"), 4), 1, 1);
    grid->addWidget(makeSign(QStringLiteral(">"), section), 1, 2);
    grid->addWidget(makePanel(QStringLiteral("Volatility"), section), 1, 3);
    grid->addWidget(
        addField(Field::VolatilityPeriodsAgo, QStringLiteral("volatilityPeriodsAgo"), 4), 1, 4);

    grid->addWidget(makeCaption(QStringLiteral(" Market-Up Signal:"), section), 2, 0, 1, 2);

    grid->addWidget(conditionButton(Condition::ClosePrice, QStringLiteral("closePrice")), 3, 0);
    grid->addWidget(makeSign(QStringLiteral(">"), section), 3, 2);
    grid->addWidget(makePanel(QStringLiteral("Close Price"), section), 3, 3);
    grid->addWidget(
        addField(Field::ClosePricePeriodsAgo, QStringLiteral("closePricePeriodsAgo"), 4), 3, 4);

    grid->addWidget(conditionButton(Condition::BuyVolume, QStringLiteral("buyVolume")), 4, 0);
    grid->addWidget(addField(Field::BuyVolumePeriod, QStringLiteral("buyVolumePeriod"), 4), 4, 1);
    grid->addWidget(makeSign(QStringLiteral("="), section), 4, 2);
    // Left alignment keeps the field at its own width; without it the field would fill column 3,
    // which takes the spare width of the grid.
    grid->addWidget(addField(Field::BuyVolumeValue, QStringLiteral("buyVolumeValue"), 4), 4, 3,
                    Qt::AlignLeft);

    grid->addWidget(makeCaption(QStringLiteral(" Market-Down Signal:"), section), 5, 0, 1, 2);

    grid->addWidget(conditionButton(Condition::SellVolume, QStringLiteral("sellVolume")), 6, 0);
    grid->addWidget(addField(Field::SellVolumePeriod, QStringLiteral("sellVolumePeriod"), 4), 6, 1);
    grid->addWidget(makeSign(QStringLiteral("="), section), 6, 2);
    grid->addWidget(addField(Field::SellVolumeValue, QStringLiteral("sellVolumeValue"), 4), 6, 3,
                    Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    return section;
}

QWidget *FilterDialog::buildColumnSection() {
    auto *section = new QFrame(this);
    section->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto *grid = new QGridLayout(section);
    grid->setHorizontalSpacing(6);
    addHeader(grid, 0, section,
              {{0, QStringLiteral("User Selected Column")}, {2, QStringLiteral("Condition")}}, 4);

    // One column number serves all three comparisons beside it. The panel next to it shows the
    // controller's label and is filled by updateFromController().
    QLineEdit *column = addField(Field::Column, QStringLiteral("columnField"), 4);
    m_label = makePanel(QString(), section);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setMinimumWidth(120);
    auto *columnRow = new QHBoxLayout;
    columnRow->addWidget(column);
    columnRow->addWidget(m_label, 1);
    grid->addLayout(columnRow, 1, 0, 1, 2);

    const std::array<std::tuple<Condition, Field, QString, QString>, 3> rows{{
        {Condition::GreaterThan, Field::GreaterThanValue, QStringLiteral("greaterThan"),
         QStringLiteral("greaterThanValue")},
        {Condition::LessThan, Field::LessThanValue, QStringLiteral("lessThan"),
         QStringLiteral("lessThanValue")},
        {Condition::EqualTo, Field::EqualToValue, QStringLiteral("equalTo"),
         QStringLiteral("equalToValue")},
    }};
    // Counting starts at row 1, below the header, so the first comparison shares its row with the
    // column field: GreaterThan lands in row 1, LessThan in row 2 and EqualTo in row 3.
    int row = 1;
    for (const auto &[condition, field, buttonName, fieldName] : rows) {
        DialogButton *button = addButton(
            QString::fromLatin1(FilterController::info(condition).caption), buttonName, true);
        button->setParent(section);
        m_conditionButtons[static_cast<int>(condition)] = button;
        grid->addWidget(button, row, 2);
        grid->addWidget(addField(field, fieldName, 8), row, 3);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return section;
}

// With an indicator the button shows a state, and updateFromController() sets its colour; without
// one it only triggers an action.
DialogButton *FilterDialog::addButton(const QString &caption, const QString &name, bool indicator) {
    DialogButton *button = DialogButton::create(caption, name, this);
    if (indicator)
        button->addIndicator();
    return button;
}

// Creates the field's editor, limits what it accepts by the kind of field, and ties it to the
// controller. The box is stored under the field's number, so a second call for the same field
// would replace the first box in m_fields.
QLineEdit *FilterDialog::addField(Field field, const QString &name, int characters) {
    QLineEdit *edit = makeNumberField(characters, this);
    edit->setObjectName(name);
    switch (field) {
    case Field::BuyVolumeValue:
    case Field::SellVolumeValue:
    case Field::GreaterThanValue:
    case Field::LessThanValue:
    case Field::EqualToValue:
        acceptDecimalNumbers(edit);
        break;
    case Field::Column:
        // Columns are numbered from 1 here, so 0 is not accepted, unlike in the period fields.
        acceptWholeNumbers(edit, 1, Sheet::MaxColumns);
        break;
    case Field::VolatilityPeriod:
    case Field::BuyVolumePeriod:
    case Field::SellVolumePeriod:
        acceptWholeNumbers(edit, 0, MaximumPeriod);
        break;
    default:
        // The two "periods ago" fields end up here, and so would a new Field without a case of its
        // own.
        acceptWholeNumbers(edit, 0, 99999);
        break;
    }
    m_fields[static_cast<int>(field)] = edit;
    // textChanged also fires for text set by code, not just for typing, so the controller's copy
    // follows the box in both cases.
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString &text) {
        m_controller.setFieldText(field, toStdString(text));
    });
    return edit;
}

// Runs a controller action that takes no argument, then shows the resulting state. The widgets
// don't change themselves on a click; without the update the indicators would go stale.
void FilterDialog::act(void (FilterController::*action)()) {
    (m_controller.*action)();
    updateFromController();
}

void FilterDialog::setDefaults() {
    // Looked up afresh on each use: the dialog is modeless, so the user may have switched
    // worksheets since it opened.
    const std::optional<ActiveWorksheet> active = m_environment.findActiveWorksheet();
    m_controller.setDefaults(active ? &*active : nullptr);
    updateFromController();
    m_environment.notifyWorksheetsChanged();
}

void FilterDialog::filter() {
    // A filter would sort and clear the rows under a signal run or a date column that is
    // filling them.
    if (m_environment.context->isBusy()) {
        m_environment.context->user().beep();
        return;
    }
    const std::optional<ActiveWorksheet> active = m_environment.findActiveWorksheet();
    m_environment.nameUndoStep("Filter Rows");
    // Set before the controller starts, because a run may end inside the filter() call below, and
    // endRun() ignores an end that comes while this is false.
    m_running = true;
    // Shows an empty bar until the first progress report. A range of 0 to 0 would show Qt's moving
    // busy display instead.
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);
    for (QWidget *widget : m_stillDuringRun)
        widget->setEnabled(false);
    m_inputGuard = std::make_unique<RunInputGuard>(this);
    m_controller.filter(active ? &*active : nullptr);
    // A run whose conditions need no thread (or that did not start) has ended.
    if (!m_controller.isBusy())
        endRun();
}

void FilterDialog::showProgress(const RunProgress &progress) {
    // A row count of 0 becomes a maximum of 1, which avoids the busy display. The value is capped
    // because QProgressBar ignores one outside its range: 120 rows done of 100 shows as 100, not
    // as the previous value.
    m_progressBar->setRange(0, std::max(progress.rowCount, 1));
    m_progressBar->setValue(std::min(progress.rowsDone, m_progressBar->maximum()));
    m_progressBar->setTextVisible(true);
}

// Undoes what filter() set up: input guard, disabled widgets, running flag. The flag is cleared
// first, so a second call for the same run returns at once and runEnded is emitted once per run.
void FilterDialog::endRun() {
    if (!m_running)
        return;
    m_running = false;
    RunInputGuard::end(m_inputGuard);
    for (QWidget *widget : m_stillDuringRun)
        widget->setEnabled(true);
    m_environment.refreshAfterRun(parentWidget());
    // Emitted before the dialog is scheduled for deletion, so receivers connected directly still
    // find it alive.
    emit runEnded();
    if (m_closeAfterRun) {
        // Deferred because this can be called from inside m_controller, a member of the dialog;
        // deleting at once would destroy the controller while its own code is still running.
        deleteLater();
        return;
    }
    updateFromController();
}

// Hands the grid's selection to the controller and then refreshes, so the column field and its
// label show what the controller made of the click.
void FilterDialog::columnClicked(const Sheet &sheet, const SheetSelection &selection) {
    m_controller.columnClicked(sheet, selection);
    updateFromController();
}

// Copies state one way, from controller to widgets, and is called after each action that may
// change it. A field without a box is skipped, but each condition must have a button, since those
// pointers are used unchecked.
void FilterDialog::updateFromController() {
    for (int i = 0; i < FilterController::FieldCount; ++i) {
        if (m_fields[i])
            showFieldText(m_fields[i], m_controller.fieldText(static_cast<Field>(i)));
    }
    for (int i = 0; i < FilterController::ConditionCount; ++i)
        m_conditionButtons[i]->setIndicator(m_controller.marker(static_cast<Condition>(i)));
    m_same->setIndicator(m_controller.sameIndicator());
    m_newSpreadsheet->setIndicator(m_controller.newSpreadsheetIndicator());
    m_includeRankingOrder->setIndicator(m_controller.includeRankingOrderIndicator());
    m_label->setText(toQString(m_controller.label()));
    showFieldText(m_asOfField, m_controller.asOfText());
    m_status->setText(toQString(m_controller.status()));
}

// Qt also comes here for the Escape key and the window's close button, so those behave like Close.
void FilterDialog::reject() {
    m_controller.close();
    if (!m_running) {
        QDialog::reject();
        return;
    }
    // A run goes on to its end, and the dialog with it, out of sight.
    m_closeAfterRun = true;
    // QDialog::reject() would close and so delete the dialog while the run still needs it. Hiding
    // keeps it alive until endRun(), and finished is emitted by hand so that listeners hear of the
    // closing now.
    hide();
    emit finished(QDialog::Rejected);
}

} // namespace winnow::gui
