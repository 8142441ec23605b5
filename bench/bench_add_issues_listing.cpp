// SPDX-License-Identifier: GPL-3.0-or-later
// How long the Add Issues file dialog takes to list a large MetaStock directory: the 2,846
// issues of tests/data/metastock-real/equis_a (MASTER, EMASTER and XMASTER). "Dialog" builds
// the dialog itself on the offscreen platform, lists the directory into its sheet model and
// lets the grid lay the list out; "Lister" is the directory lister alone (the physical floor:
// the three index files read once), as the batch tool's list command runs it.

#include "ProgramContext.h"
#include "app/SilentUserInteraction.h"
#include "dialogs/AddIssuesFileDialog.h"
#include "dialogs/DialogEnvironment.h"
#include "marketdata/DirectoryIssueLister.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

std::string listedDirectory() {
    return std::string(WINNOW_SOURCE_DIR) + "/tests/data/metastock-real/equis_a";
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
