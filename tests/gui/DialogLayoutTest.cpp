// SPDX-License-Identifier: GPL-3.0-or-later
// Every dialog and list laid out with real content: no caption, list heading or choice box is
// cut short, no two controls lie on one another, and each dialog fits the screen. The test runs
// on a 1280x900 screen, and again at twice the scale, as on a high-density screen. With
// WINNOW_SCREENSHOT_DIR set, each dialog is also written there as dialog-<name>.png, the pictures
// of the user guide.

#include "AgreementDialog.h"
#include "CellAlignmentDialog.h"
#include "CellBorderDialog.h"
#include "CellProtectionDialog.h"
#include "DialogTestSupport.h"
#include "SortDialog.h"
#include "dialogs/AddIssuesDialog.h"
#include "dialogs/DirectorySelectionDialog.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/RankDialog.h"
#include "dialogs/SelectRowDialog.h"
#include "dialogs/SignalsDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOptionComboBox>
#include <cstdlib>
#include <limits>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

// The controls whose text must show whole: buttons and captions.
QList<QWidget *> controlsOf(QWidget *dialog) {
    QList<QWidget *> controls;
    for (QWidget *widget : dialog->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(dialog))
            continue;
        if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
            qobject_cast<QLabel *>(widget) || qobject_cast<QProgressBar *>(widget))
            controls.append(widget);
    }
    return controls;
}

// The content of the scroll area a widget lies in, or the dialog.
QWidget *frameOf(QWidget *dialog, QWidget *widget) {
    for (QWidget *up = widget->parentWidget(); up && up != dialog; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up->parentWidget());
            area && up == area->viewport())
            return area->widget();
    }
    return dialog;
}

QRect rectIn(QWidget *frame, QWidget *widget) {
    return QRect(widget->mapTo(frame, QPoint(0, 0)), widget->size());
}

// The part of a control shown in the dialog: a field scrolled away shows nothing.
QRect shownRectIn(QWidget *dialog, QWidget *widget) {
    QRect shown = rectIn(dialog, widget);
    QWidget *frame = frameOf(dialog, widget);
    if (frame != dialog) {
        QWidget *viewport = frame->parentWidget();
        shown &= rectIn(dialog, viewport);
    }
    return shown;
}

bool isAncestor(const QWidget *ancestor, const QWidget *widget) {
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

// Every choice of a combo box fits its field, the longest one included.
void checkComboBox(const QComboBox *box, const QString &name) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    for (int item = 0; item < box->count(); ++item) {
        const QString choice = box->itemText(item);
        const int needed = box->fontMetrics().horizontalAdvance(choice);
        QVERIFY2(field.width() >= needed - 1,
                 qPrintable(QStringLiteral("%1: %2 \"%3\" needs %4 px, has %5")
                                .arg(name, box->objectName(), choice)
                                .arg(needed)
                                .arg(field.width())));
    }
}

// Every heading of a list shows whole, also in bold, as the heading of the current column is
// drawn. A section at most cap pixels wide may cut a longer heading: columns are sized to
// their headings only up to a cap.
void checkHeadings(const QHeaderView *header, const QString &name, int cap = 0) {
    if (!header->isVisibleTo(header->window()) || !header->model())
        return;
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int sections = std::min(header->count(), header->model()->columnCount());
    for (int section = 0; section < sections; ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString heading =
            header->model()->headerData(section, header->orientation()).toString();
        const int needed = metrics.horizontalAdvance(heading) + margins;
        const int size = header->sectionSize(section);
        if (heading.isEmpty() || (cap > 0 && size >= cap))
            continue;
        QVERIFY2(size >= needed - 1,
                 qPrintable(QStringLiteral("%1: heading \"%2\" needs %3 px, has %4")
                                .arg(name, heading)
                                .arg(needed)
                                .arg(size)));
    }
}

// The room on the screen for a dialog: its available part less a window frame and title bar.
QSize roomOn(const QWidget *dialog) {
    const QScreen *screen = dialog->screen();
    return screen ? screen->availableSize() - QSize(16, 48) : QSize(640, 400);
}

// Checks the layout of a shown dialog and writes its picture when asked to.
void checkLayout(QWidget *dialog, const QString &name) {
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCoreApplication::processEvents();
    // It can be made small enough for the screen, also at twice the scale.
    const QSize least = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
    const QSize room = roomOn(dialog);
    QVERIFY2(least.width() <= room.width() && least.height() <= room.height(),
             qPrintable(QStringLiteral("%1 needs at least %2x%3, the screen has room for %4x%5")
                            .arg(name)
                            .arg(least.width())
                            .arg(least.height())
                            .arg(room.width())
                            .arg(room.height())));
    for (const QComboBox *box : dialog->findChildren<QComboBox *>()) {
        if (box->isVisibleTo(dialog))
            checkComboBox(box, name);
    }
    for (const QHeaderView *header : dialog->findChildren<QHeaderView *>()) {
        if (header->orientation() == Qt::Horizontal)
            checkHeadings(header, name);
    }
    const QList<QWidget *> controls = controlsOf(dialog);
    for (QWidget *widget : controls) {
        const QString what = QStringLiteral("%1: %2 \"%3\"")
                                 .arg(name, widget->objectName(),
                                      qobject_cast<QAbstractButton *>(widget)
                                          ? qobject_cast<QAbstractButton *>(widget)->text()
                                          : QString());
        // A button narrower than it asks for cuts its caption.
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            QVERIFY2(button->width() >= button->sizeHint().width() - 1, qPrintable(what));
            QVERIFY2(button->height() >= button->minimumSizeHint().height() - 1, qPrintable(what));
        }
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->wordWrap()) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(label->contentsRect().width() >= needed - 1, qPrintable(what));
        }
        // Inside the dialog, or inside the fields that scroll.
        QWidget *frame = frameOf(dialog, widget);
        QVERIFY2(QRect(QPoint(0, 0), frame->size()).contains(rectIn(frame, widget)),
                 qPrintable(what));
    }
    // Controls overlap only where one lies on another on purpose: an edit field on its
    // button, a title on its header panel.
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget *a = controls[i];
            QWidget *b = controls[j];
            if (isAncestor(a, b) || isAncestor(b, a))
                continue;
            if (!shownRectIn(dialog, a).intersects(shownRectIn(dialog, b)))
                continue;
            QFAIL(qPrintable(QStringLiteral("%1: %2 (%3) overlaps %4 (%5)")
                                 .arg(name, a->objectName(), a->metaObject()->className(),
                                      b->objectName(), b->metaObject()->className())));
        }
    }
    const QByteArray directory = qgetenv("WINNOW_SCREENSHOT_DIR");
    if (!directory.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(directory));
        const QString file = QDir(QString::fromLocal8Bit(directory))
                                 .filePath(QStringLiteral("dialog-%1.png").arg(name));
        QVERIFY(dialog->grab().save(file));
    }
}

// A dialog the program places itself opens whole on the screen.
void checkPlaced(QWidget *dialog, const QString &name) {
    const QScreen *screen = dialog->screen();
    QVERIFY(screen);
    const QRect available = screen->availableGeometry();
    QVERIFY2(available.contains(dialog->geometry()),
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 is not on the screen of %6x%7")
                            .arg(name)
                            .arg(dialog->x())
                            .arg(dialog->y())
                            .arg(dialog->width())
                            .arg(dialog->height())
                            .arg(available.width())
                            .arg(available.height())));
}

} // namespace

class DialogLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void importDialogs();
    void screeningDialogs();
    void worksheetDialogs();
    void worksheetHeadings();

private:
    QTemporaryDir m_data;
};

void DialogLayoutTest::initTestCase() {
    QVERIFY(writeDemoData(m_data.path()));
}

void DialogLayoutTest::importDialogs() {
    TestProgram program;
    program.newWorksheet();
    {
        AddIssuesDialog dialog(*program.context, program.window.get());
        checkLayout(&dialog, QStringLiteral("add-issues"));
    }
    program.context->application().startImport(DataType::MetaStock);
    program.context->import().currentDirectory = QDir(m_data.path()).filePath("MS").toStdString();
    AddIssuesFileDialog files(program.dialogs().environment(), program.window.get());
    files.resize(900, 520);
    files.selectIssue(3);
    checkLayout(&files, QStringLiteral("add-issues-file"));

    DirectorySelectionController walk = files.controller().beginChangeDirectory();
    DirectorySelectionDialog directories(walk, &files);
    checkLayout(&directories, QStringLiteral("directory-selection"));
}

void DialogLayoutTest::screeningDialogs() {
    TestProgram program;
    WorksheetView *view = program.newWorksheet();
    addAllIssues(program, DataType::MetaStock, QDir(m_data.path()).filePath("MS"));
    view->sheet().setRowHeading(1, "index");

    SignalsDialog *signalsDialog = program.dialogs().openSignals();
    for (const char *name : {"signalRating", "signalStd", "signalHighPrice", "signalLowPrice"})
        click(signalsDialog, name);
    checkLayout(signalsDialog, QStringLiteral("signals"));
    checkPlaced(signalsDialog, QStringLiteral("signals"));
    // The dialog in the middle of a run. The rows are computed on another thread and handed
    // to the dialog in batches, so it is drawn at each report before the last row, and the one
    // nearest half of the rows goes into the guide: the run's start when every row comes in
    // one batch.
    const QString pictures = QString::fromLocal8Bit(qgetenv("WINNOW_SCREENSHOT_DIR"));
    QPixmap running;
    int runningDistance = std::numeric_limits<int>::max();
    const QMetaObject::Connection drawing =
        connect(signalsDialog, &SignalsDialog::progressed, this, [&](int rowsDone, int rowsToDo) {
            if (pictures.isEmpty() || rowsDone >= rowsToDo)
                return;
            const int distance = std::abs(rowsDone * 2 - rowsToDo);
            if (distance >= runningDistance)
                return;
            runningDistance = distance;
            running = signalsDialog->grab();
        });
    click(signalsDialog, "current");
    QVERIFY(QTest::qWaitFor([signalsDialog] { return !signalsDialog->isRunning(); }, 20000));
    disconnect(drawing);
    if (!pictures.isEmpty()) {
        QVERIFY2(!running.isNull(), "no picture of the run in progress");
        QVERIFY(
            running.save(QDir(pictures).filePath(QStringLiteral("dialog-signals-running.png"))));
    }

    clickCell(view, 2, 8);
    RankDialog *rank = program.dialogs().openRank();
    click(rank, "topRows");
    checkLayout(rank, QStringLiteral("rank"));
    checkPlaced(rank, QStringLiteral("rank"));

    FilterDialog *filter = program.dialogs().openFilter();
    click(filter, "greaterThan");
    checkLayout(filter, QStringLiteral("filter"));
    checkPlaced(filter, QStringLiteral("filter"));

    SelectRowDialog *selectRow = program.dialogs().openSelectRow();
    checkLayout(selectRow, QStringLiteral("select-row"));
    checkPlaced(selectRow, QStringLiteral("select-row"));
}

void DialogLayoutTest::worksheetDialogs() {
    {
        AgreementDialog notice;
        checkLayout(&notice, QStringLiteral("agreement"));
    }
    {
        CellAlignmentDialog alignment(HorizontalAlignment::Center);
        checkLayout(&alignment, QStringLiteral("cell-alignment"));
    }
    {
        CellBorderDialog border(CellBorder{});
        checkLayout(&border, QStringLiteral("cell-border"));
    }
    {
        CellProtectionDialog protection(true);
        checkLayout(&protection, QStringLiteral("cell-protection"));
    }
    // The sort keys offer every column by letter and heading, the longest heading included.
    TestProgram program;
    WorksheetView *view = program.newWorksheet();
    addAllIssues(program, DataType::MetaStock, QDir(m_data.path()).filePath("MS"));
    view->sheet().setColumnHeading(9, "Alpha 280/400 Periods Ago");
    view->sheet().setCellText(1, 9, "1.5");
    SortDialog sort(view->sheet(), view->selection().range(), program.window.get());
    checkLayout(&sort, QStringLiteral("sort"));
}

void DialogLayoutTest::worksheetHeadings() {
    TestProgram program;
    WorksheetView *view = program.newWorksheet();
    addAllIssues(program, DataType::MetaStock, QDir(m_data.path()).filePath("MS"));
    view->sheet().setRowHeading(1, "index");
    SignalsDialog *signalsDialog = program.dialogs().openSignals();
    click(signalsDialog, "current");
    signalsDialog->close();
    QCoreApplication::processEvents();
    checkHeadings(view->grid()->horizontalHeader(), QStringLiteral("worksheet"),
                  SheetGridView::FittedColumnCap);
}

QTEST_MAIN(DialogLayoutTest)
#include "DialogLayoutTest.moc"
