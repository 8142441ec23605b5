// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/PriceFileCache.h"

#include "IssueFiles.h"
#include "RowComputation.h"
#include "demodata/VendorFileWriter.h"
#include "engine/NumberText.h"
#include "engine/OperationState.h"
#include "marketdata/TextPriceFile.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace winnow {
namespace {

using testing::binaryIssue;
using testing::recordsWithCloses;
using testing::TemporaryDirectory;
using testing::textIssue;

// An engine and the file cache it computes through, as the program holds them.
struct CachedEngine : EngineParameters {
    PriceFileCache fileCache;
    FieldLayout issueLayout;
};

// A run of one issue through the cache's file operations.
std::string compute(CachedEngine &state, const IssueFile &issue, const std::string &operation) {
    return testing::computeOneIssue(state, issue, operation, state.fileCache.files(),
                                    state.issueLayout)
        .output.ResultText;
}

// The last close of a text issue read through the cache, as a close column shows it.
std::string readThroughCache(CachedEngine &state, const IssueFile &issue) {
    TextPriceFile file;
    std::string errorText;
    if (!file.open(issue.Path, errorText, state.fileCache))
        return errorText;
    std::string close;
    file.forEachLine(file.lineCount() - 1, 1, [&close](std::int64_t, std::string_view text) {
        PriceRecord record;
        if (ParseDataLine(text, record) == 5)
            close = formatFixed(record.Close, 4);
    });
    return close;
}

// Sets a file's (or a directory's) modification time, so that a rewrite inside one tick of
// the file system's clock still shows as a change.
void setModificationTime(const std::filesystem::path &path, std::int64_t seconds,
                         long nanoseconds) {
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    const timespec times[2] = {status.st_atim, {static_cast<time_t>(seconds), nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Five closes whose texts all have the same width, so a rewrite keeps the file's size.
std::vector<float> closesFrom(float first) {
    return {first, first + 1, first + 2, first + 3, first + 4};
}

struct IssueKind {
    const char *name;
    bool binary;
};
constexpr IssueKind Kinds[] = {{"MetaStock", true}, {"ASCII", false}};

// Writes the issue's files with the given closes; returns the issue and the file whose
// content the closes are in.
IssueFile writeIssue(const TemporaryDirectory &directory, bool binary, float firstClose,
                     std::filesystem::path &dataFile) {
    if (binary) {
        const std::string base =
            testing::writeBinaryIssue(directory, 1, recordsWithCloses(closesFrom(firstClose)));
        dataFile = base + ".DAT";
        return binaryIssue(base);
    }
    const std::string path =
        testing::writeTextIssue(directory, "issue.txt", recordsWithCloses(closesFrom(firstClose)));
    dataFile = path;
    return textIssue(path);
}

TEST(CachedPriceFile, AFileRewrittenBetweenComputationsGivesTheNewResult) {
    // The rewrite keeps the size; only the modification time tells it, here by a single
    // nanosecond or by whole seconds.
    const struct {
        long secondsLater;
        long nanosecondsLater;
    } changes[] = {{0, 1}, {5, 0}};
    for (const IssueKind &kind : Kinds) {
        for (const auto &change : changes) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(change.secondsLater) + "s " +
                         std::to_string(change.nanosecondsLater) + "ns");
            TemporaryDirectory directory;
            std::filesystem::path dataFile;
            const IssueFile issue = writeIssue(directory, kind.binary, 20.0f, dataFile);
            setModificationTime(dataFile, 1700000000, 500);
            const std::uintmax_t size = std::filesystem::file_size(dataFile);
            CachedEngine state;
            EXPECT_EQ(compute(state, issue, "ClosePrice"), "24.0000");
            EXPECT_EQ(compute(state, issue, "ClosePrice"), "24.0000"); // from the cache

            writeIssue(directory, kind.binary, 30.0f, dataFile);
            ASSERT_EQ(std::filesystem::file_size(dataFile), size);
            setModificationTime(dataFile, 1700000000 + change.secondsLater,
                                500 + change.nanosecondsLater);
            EXPECT_EQ(compute(state, issue, "ClosePrice"), "34.0000");
        }
    }
}

TEST(CachedPriceFile, ARewrittenLayoutFileMovesTheFields) {
    TemporaryDirectory directory;
    const std::string base =
        testing::writeBinaryIssue(directory, 1, recordsWithCloses(closesFrom(10.0f)));
    const IssueFile issue = binaryIssue(base);
    const std::filesystem::path layoutFile = base + ".DOP";
    setModificationTime(layoutFile, 1700000000, 0);
    CachedEngine state;
    EXPECT_EQ(compute(state, issue, "ClosePrice"), "14.0000");

    // The same names with "high" and "close" swapped: the closes are now read from the
    // field of the highs (close + 1), with the file's size unchanged.
    demodata::FieldNames names = demodata::standardFieldNames(7);
    auto high = std::find(names.begin(), names.end(), "high");
    auto close = std::find(names.begin(), names.end(), "close");
    ASSERT_TRUE(high != names.end() && close != names.end());
    std::iter_swap(high, close);
    TemporaryDirectory::writeFile(layoutFile, demodata::encodeFieldLayoutFile(names));
    setModificationTime(layoutFile, 1700000001, 0);
    EXPECT_EQ(compute(state, issue, "ClosePrice"), "15.0000");
}

TEST(CachedPriceFile, ADeletedFileGivesTheMissingFileText) {
    const struct {
        IssueKind kind;
        const char *expected;
    } cases[] = {
        {Kinds[0], "Error- Cannot find data file"},
        {Kinds[1], "Error - cannot find data file."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.name);
        TemporaryDirectory directory;
        std::filesystem::path dataFile;
        const IssueFile issue = writeIssue(directory, c.kind.binary, 10.0f, dataFile);
        CachedEngine state;
        EXPECT_EQ(compute(state, issue, "ClosePrice"), "14.0000");
        std::filesystem::remove(dataFile);
        EXPECT_EQ(compute(state, issue, "ClosePrice"), c.expected);
    }
}

TEST(CachedPriceFile, TheExactNameWinsOnceItAppears) {
    // The issue's "F1.dat" is first found as "F1.DAT"; once "F1.dat" exists it is the one read,
    // as the lookup without a cache would pick it.
    TemporaryDirectory directory;
    const std::string base =
        testing::writeBinaryIssue(directory, 1, recordsWithCloses(closesFrom(10.0f)));
    const IssueFile issue = binaryIssue(base);
    setModificationTime(directory.path(), 1700000000, 0);
    CachedEngine state;
    EXPECT_EQ(compute(state, issue, "ClosePrice"), "14.0000");

    const demodata::FieldNames names = demodata::standardFieldNames(7);
    TemporaryDirectory::writeFile(
        base + ".dat",
        demodata::encodeBinaryPriceFile(recordsWithCloses(closesFrom(30.0f)), names, 28));
    setModificationTime(directory.path(), 1700000001, 0);
    EXPECT_EQ(compute(state, issue, "ClosePrice"), "34.0000");
}

TEST(CachedPriceFile, TheCapDropsTheLeastRecentlyUsedFiles) {
    TemporaryDirectory directory;
    std::vector<IssueFile> issues;
    issues.reserve(3);
    for (int i = 0; i < 3; ++i) {
        issues.push_back(textIssue(testing::writeTextIssue(
            directory, "issue" + std::to_string(i) + ".txt",
            recordsWithCloses(closesFrom(10.0f * static_cast<float>(i + 1))))));
    }
    const char *expected[] = {"14.0000", "24.0000", "34.0000"};

    // Room for two files: using the first again makes the second the oldest, so the third
    // drops the second.
    CachedEngine state;
    state.fileCache = PriceFileCache(2);
    EXPECT_EQ(readThroughCache(state, issues[0]), expected[0]);
    EXPECT_EQ(readThroughCache(state, issues[1]), expected[1]);
    EXPECT_EQ(readThroughCache(state, issues[0]), expected[0]);
    EXPECT_EQ(readThroughCache(state, issues[2]), expected[2]);
    EXPECT_EQ(state.fileCache.lineIndexCount(), 2u);
    EXPECT_LE(state.fileCache.nameCount(), 2u);
    EXPECT_TRUE(state.fileCache.holdsLineIndex(issues[0].Path));
    EXPECT_FALSE(state.fileCache.holdsLineIndex(issues[1].Path));
    EXPECT_TRUE(state.fileCache.holdsLineIndex(issues[2].Path));
    // A dropped file is read afresh with the same result.
    EXPECT_EQ(readThroughCache(state, issues[1]), expected[1]);

    // Room for the bytes of one line index only (five lines: six offsets, and its name):
    // each new file drops the one before.
    const std::size_t oneIndex = 6 * sizeof(std::uint32_t) + issues[0].Path.size();
    CachedEngine small;
    small.fileCache = PriceFileCache(100, oneIndex + 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readThroughCache(small, issues[static_cast<std::size_t>(i)]), expected[i]);
    EXPECT_EQ(small.fileCache.lineIndexCount(), 1u);
    EXPECT_LE(small.fileCache.lineIndexBytes(), oneIndex + 4);
    EXPECT_TRUE(small.fileCache.holdsLineIndex(issues[2].Path));
}

} // namespace
} // namespace winnow
