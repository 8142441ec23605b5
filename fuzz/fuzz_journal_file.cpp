// SPDX-License-Identifier: GPL-3.0-or-later
// Opens arbitrary bytes as a journal of screen runs and asks it everything: a hostile or
// damaged file must be refused with a JournalError or answered, never crash or hang.
#include "journal/Journal.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path scratchFile() {
    return std::filesystem::temp_directory_path() /
           ("winnow-fuzz-journal-" + std::to_string(getpid()) + ".sqlite");
}

void removeScratch(const std::filesystem::path &path) {
    std::error_code error;
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path.string() + suffix, error);
}

void askEverything(winnow::Journal &journal) {
    const std::vector<winnow::JournalRunSummary> runs = journal.listRuns();
    for (std::size_t index = 0; index < runs.size() && index < 4; ++index) {
        const std::int64_t id = runs[index].id;
        if (const std::optional<winnow::RecordedRun> run = journal.run(id)) {
            for (const winnow::JournalRow &row : run->run.rows)
                journal.symbolHistory(row.issue.symbolOrName());
        }
        journal.diff(std::nullopt, id);
        journal.latestFingerprints(runs[index].screen);
    }
    journal.prune(1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::filesystem::path path = scratchFile();
    removeScratch(path);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    try {
        winnow::Journal journal = winnow::Journal::open(path, winnow::JournalAccess::Read);
        askEverything(journal);
    } catch (const winnow::JournalError &) {
        // Refused, as a damaged file must be.
    }
    removeScratch(path);
    return 0;
}
