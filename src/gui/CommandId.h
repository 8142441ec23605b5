// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/GraphCommand.h"
#include "worksheet/SpreadsheetCommands.h"

namespace winnow::gui {

// The program's command identifiers. Menus, toolbar buttons and key bindings carry them
// (QAction::data), so tests and other windows can find an action by its number.
namespace CommandId {

// Gathers command numbers from three sources into plain int constants: literals written here,
// values of SheetCommand passed through sheet(), and numbers that graphCommandId() gives for the
// graph kinds. All are compile-time constants, so they can serve as case labels. The derived ones
// follow their own headers, and a change there changes the number here too. Equal numbers would
// make two commands indistinguishable to code that finds an action by number, and the compiler
// does not report them by itself.
constexpr int sheet(SheetCommand command) {
    return static_cast<int>(command);
}

// File
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FileExport = 32870;
constexpr int FileReport = 32871;
// Shares the worksheet's own number, while the neighbouring preview command has a literal; the two
// kinds are mixed within a group.
constexpr int FilePrint = sheet(SheetCommand::Print);
constexpr int FilePrintPreview = 57609;
constexpr int PageSetup = sheet(SheetCommand::PageSetup);
constexpr int PrintSetup = sheet(SheetCommand::PrintSetup);
constexpr int RecentFile = 57616;
constexpr int Exit = 208;

// Edit
constexpr int Cut = sheet(SheetCommand::Cut);
constexpr int Copy = sheet(SheetCommand::Copy);
constexpr int Paste = sheet(SheetCommand::Paste);
constexpr int Clear = sheet(SheetCommand::Clear);
constexpr int Insert = sheet(SheetCommand::Insert);
constexpr int Delete = sheet(SheetCommand::Delete);
constexpr int CopyRight = sheet(SheetCommand::CopyRight);
constexpr int CopyDown = sheet(SheetCommand::CopyDown);
constexpr int Goto = sheet(SheetCommand::Goto);
constexpr int Recalc = sheet(SheetCommand::Recalc);
constexpr int Calculation = sheet(SheetCommand::Calculation);
constexpr int DefineName = sheet(SheetCommand::DefineName);
constexpr int Sort = sheet(SheetCommand::Sort);
constexpr int Undo = 57643;
constexpr int Redo = 57644;

// Input and Output
constexpr int AddIssues = 32808;
constexpr int SectionTitle = 32850;
constexpr int GenerateSignals = 32851;
// The literals do not rise in the order listed: this one is lower than the two above it. Compare a
// new number with the whole namespace, derived values included, not just with its neighbours.
constexpr int RankColumn = 32847;
constexpr int FilterRows = 32848;
constexpr int AddEndingDate = 32861;
constexpr int AddStartingDate = 32862;
constexpr int RestoreColumnWidth = 32859;
constexpr int ExpandColumnWidth = 32860;

// Tools
constexpr int AuditData = 32895;

// Graphs
constexpr int PriceVolumeChart = graphCommandId(GraphCommandKind::PriceVolume);
constexpr int AlphaBetaPlot = graphCommandId(GraphCommandKind::AlphaBetaPlot);
constexpr int ScatterGraph = graphCommandId(GraphCommandKind::ScatterGraph);
constexpr int AlphaHistogram = graphCommandId(GraphCommandKind::AlphaHistogram);
constexpr int BetaHistogram = graphCommandId(GraphCommandKind::BetaHistogram);
constexpr int VerticalCursor = 32855;
constexpr int DrawLine = 32857;
constexpr int ResetGraph = 32858;

// Screen
constexpr int SaveStepsAsScreen = 32900;
constexpr int OpenScreen = 32901;
constexpr int RunScreen = 32902;
// The next number, 32904, is already taken by SweepScreen, so there is no room to count upwards
// from this one.
constexpr int RecentScreen = 32903;
constexpr int SweepScreen = 32904;

// View and Window
constexpr int WindowNew = 57648;
constexpr int WindowArrange = 57649;
constexpr int WindowCascade = 57650;
constexpr int WindowTile = 57651;
constexpr int CloseAllCharts = 32891;
constexpr int ViewToolbar = 59392;
constexpr int ViewStatusBar = 59393;
constexpr int ViewStoredDates = 32890;
constexpr int ViewJournal = 32880;

// Help
constexpr int HelpIndex = 57670;
constexpr int About = 57664;

} // namespace CommandId

} // namespace winnow::gui
