// SPDX-License-Identifier: GPL-3.0-or-later
// How long the Add Issues file dialog takes to list a large MetaStock directory: the 2,846
// issues of tests/data/metastock-real/equis_a (MASTER, EMASTER and XMASTER). "Dialog" builds
// the dialog itself on the offscreen platform, lists the directory into its sheet model and
// lets the grid lay the list out; "Lister" is the directory lister alone (the physical floor:
// the three index files read once), as the batch tool's list command runs it. Each dialog is
// also walked cell by cell through the accessibility layer, as a screen reader would, before
// it closes: the closing is part of the time.

#include "ProgramContext.h"
#include "app/SilentUserInteraction.h"
#include "dialogs/AddIssuesFileDialog.h"
#include "dialogs/DialogEnvironment.h"
#include "marketdata/DirectoryIssueLister.h"

#include <QAccessible>
#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

std::string listedDirectory() {
    return std::string(WINNOW_SOURCE_DIR) + "/tests/data/metastock-real/equis_a";
}

// Asks the accessibility layer for the grid's cells on the first screens of rows, as a screen
// reader walking them does (the cache then holds an interface per cell it was asked for).
void walkCells(QWidget &dialog) {
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&dialog);
    if (!root)
        return;
    auto *grid = dialog.findChild<QTableView *>(QStringLiteral("issueList"));
    QAccessibleInterface *table = grid ? QAccessible::queryAccessibleInterface(grid) : nullptr;
    QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
    if (!cells)
        return;
    for (int row = 0; row < std::min(cells->rowCount(), 200); ++row) {
        for (int column = 0; column < std::min(cells->columnCount(), 9); ++column) {
            if (QAccessibleInterface *cell = cells->cellAt(row, column))
                benchmark::DoNotOptimize(cell->text(QAccessible::Name));
        }
    }
}

void Dialog(benchmark::State &state) {
    const std::filesystem::path program =
        std::filesystem::temp_directory_path() / "winnow-bench-add-issues";
    std::filesystem::create_directories(program);
    winnow::gui::ProgramContext context(program);
    context.application().startImport(winnow::DataType::MetaStock);
    winnow::gui::DialogEnvironment environment;
    environment.context = &context;
    long issues = 0;
    for (auto _ : state) {
        context.import().currentDirectory = listedDirectory();
        winnow::gui::AddIssuesFileDialog dialog(environment);
        dialog.show();
        QApplication::processEvents();
        // What a screen reader asks of a listing: the accessible interface of each cell
        // shown, then the dialog closes.
        walkCells(dialog);
        issues = dialog.controller().issueCount();
        benchmark::DoNotOptimize(issues);
    }
    state.counters["issues"] = static_cast<double>(issues);
    std::filesystem::remove_all(program);
}
BENCHMARK(Dialog)->Unit(benchmark::kMillisecond);

void Lister(benchmark::State &state) {
    winnow::SilentUserInteraction user;
    long issues = 0;
    for (auto _ : state) {
        const winnow::IssueListing listing =
            winnow::ListDirectoryIssues(winnow::DataType::MetaStock, listedDirectory(), user);
        issues = static_cast<long>(listing.issues.size());
        benchmark::DoNotOptimize(issues);
    }
    state.counters["issues"] = static_cast<double>(issues);
}
BENCHMARK(Lister)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // Offscreen unless a platform is given: QT_QPA_PLATFORM=xcb with
    // QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 measures the dialog with the accessibility bus.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
