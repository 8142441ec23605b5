#pragma once

class QWidget;

namespace winnow::gui {

class ProgramContext;
class WorksheetView;

// Where the worksheet view opens the import and screening dialogs. Each function lives in
// a file of its own, so the dialog that takes its place replaces only that file.

// The Add Issues dialog, modal, on a view's worksheet.
void showAddIssuesDialog(QWidget *parent, ProgramContext &context, WorksheetView &view);

// The Select Row dialog in its index-row mode, modeless: each command opens another one,
// placed beside the frame's top right corner.
void showSelectIndexRowDialog(QWidget *parent, ProgramContext &context, WorksheetView &view);

// The modeless Signals for Ranking, Rank Selected Column and Filtering dialogs: each is
// opened at most once; a second command while it is open does nothing.
void showSignalsDialog(ProgramContext &context, WorksheetView &view);
void showRankDialog(ProgramContext &context, WorksheetView &view);
void showFilterDialog(ProgramContext &context, WorksheetView &view);

} // namespace winnow::gui
