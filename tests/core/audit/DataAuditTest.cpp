// SPDX-License-Identifier: GPL-3.0-or-later
#include "audit/DataAudit.h"

#include "demodata/DemoDataGenerator.h"
#include "support/TemporaryDirectory.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace winnow {
namespace {

// The demo's text files, one of them gone and one a copy of another: every thread count
// finds the same, in the sources' order.
TEST(DataAudit, WorkerThreadsFindWhatOneThreadFinds) {
    testing::TemporaryDirectory directory;
    demodata::DemoDataOptions options;
    options.issueCount = 40;
    options.recordCount = 60;
    std::string error;
    ASSERT_TRUE(demodata::generateDemoData(directory.path().string(), options, error)) << error;
    const std::filesystem::path ascii = directory / "ASCII";
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(ascii))
        files.push_back(entry.path());
    // A directory iterator gives no particular order. Sorting fixes which files the indices 3 and
    // 7 below stand for.
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 40u);
    std::filesystem::copy_file(files[3], ascii / "ZZCOPY.TXT");
    // The copy goes last, so the duplicate is reported for the last source, after any other
    // findings.
    files.push_back(ascii / "ZZCOPY.TXT");
    // The file is deleted but its path stays in the list, so source 7 can be named yet not read.
    std::filesystem::remove(files[7]);

    AuditRequest request;
    for (const std::filesystem::path &file : files) {
        AuditSource source;
        source.dataType = DataType::Ascii;
        source.path = file.string();
        source.symbol = file.stem().string();
        source.issue = file.filename().string();
        request.sources.push_back(source);
    }
    // The run with one thread is the reference. Its own results are checked first, since comparing
    // runs would prove little if all of them found nothing.
    request.threads = 1;
    const AuditResult alone = runDataAudit(request);
    ASSERT_EQ(alone.unreadable.size(), 1u);
    EXPECT_EQ(alone.unreadable.front().source, 7u);
    ASSERT_FALSE(alone.findings.empty());
    EXPECT_EQ(alone.findings.back().check, AuditCheck::Duplicate);
    EXPECT_EQ(alone.summaries.back().text(), "1: duplicate");
    for (const int threads : {3, 8}) {
        request.threads = threads;
        const AuditResult shared = runDataAudit(request);
        // Compares the order as well as the content, so findings may not come out in the order in
        // which threads happen to finish.
        EXPECT_EQ(shared.findings, alone.findings) << threads;
        EXPECT_EQ(shared.unreadable.size(), 1u);
    }
}

} // namespace
} // namespace winnow
