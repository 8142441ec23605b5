#include "DialogEntryPoints.h"
#include "PlaceholderDialog.h"
#include "WorksheetView.h"

namespace winnow::gui {

namespace {

void showScreeningPlaceholder(WorksheetView &view, const QString &title, const QString &what) {
    PlaceholderDialog dialog(title, what, view.window());
    dialog.exec();
}

} // namespace

// Until the screening dialogs come, each command says what its dialog does.
void showSignalsDialog(ProgramContext &, WorksheetView &view) {
    showScreeningPlaceholder(
        view, QObject::tr("Signals for Ranking"),
        QObject::tr("The Signals for Ranking dialog computes signal columns (Alpha, Beta, "
                    "volume signals, volatility, rating, prices) for every issue row."));
}

void showRankDialog(ProgramContext &, WorksheetView &view) {
    showScreeningPlaceholder(
        view, QObject::tr("Rank Selected Column"),
        QObject::tr("The Rank Selected Column dialog sorts the issue rows by a column and "
                    "keeps all rows, the top rows or the top per cent."));
}

void showFilterDialog(ProgramContext &, WorksheetView &view) {
    showScreeningPlaceholder(
        view, QObject::tr("Filtering Signals"),
        QObject::tr("The Filtering Signals dialog keeps the issue rows that meet up to seven "
                    "conditions on their price data and column values."));
}

} // namespace winnow::gui
