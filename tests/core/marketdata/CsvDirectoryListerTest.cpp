// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/CsvDirectoryLister.h"

#include "ListedRows.h"
#include "MarketDataFixture.h"
#include "marketdata/CsvPriceFile.h"
#include "support/CountingFileOperations.h"
#include "support/ScriptedUserInteraction.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace winnow {
namespace {

using Row = std::vector<std::string>;

const char *const Download = "Date,Open,High,Low,Close,Adj Close,Volume\n"
                             "2024-01-02,1,2,0.5,1.5,1.5,100\n"
                             "2024-01-03,1,2,0.5,1.5,1.5,100\n"
                             "2024-01-04,1,2,0.5,1.5,1.5,100\n";
const char *const Bulk =
    "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>,<OPENINT>\n"
    "AAPL.US,D,20240105,000000,1,2,0.5,1.5,100,0\n"
    "AAPL.US,D,20240104,000000,1,2,0.5,1.5,100,0\n";

class CsvDirectoryListerTest : public testing::MarketDataFixture {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it is called by hand before path() and
        // writeFile() are used.
        MarketDataFixture::SetUp();
        std::filesystem::create_directories(path("daily/us/nasdaq stocks/1"));
        std::filesystem::create_directories(path("daily/us/nyse"));
        std::filesystem::create_directories(path("Empty"));
        writeFile("MSFT.csv", Download);
        writeFile("aapl.csv", Download);
        // README.txt holds the same text as header-only.csv, which is listed, so its contents are
        // not what keeps it out. notes.txt has no price header.
        writeFile("README.txt", "Date,Close\n");
        writeFile("notes.txt", "not prices\n");
        writeFile("header-only.csv", "Date,Close\n");
        writeFile("daily/us/nasdaq stocks/1/aapl.us.txt", Bulk);
        writeFile("daily/us/nyse/ibm.us.txt", Bulk);
        writeFile("daily/us/nasdaq stocks/zz.csv", Download);
    }

    // The entries of the last listing: their paths, and one as the list shows it.
    std::vector<std::string> names() const { return testing::fileNames(m_listing); }

    Row row(int number) const {
        return testing::csvRow(m_listing.issues.at(static_cast<std::size_t>(number - 1)));
    }

    // Lists into m_listing.
    IssueListing list(const std::string &listed, bool includeSubfolders,
                      FileOperations &files = systemFileOperations()) {
        m_listing = listCsvIssues(listed, includeSubfolders, m_user, files);
        return m_listing;
    }
    IssueListing list(const std::string &listed, const CsvListingWalk &walk) {
        m_listing = listCsvIssues(listed, walk, m_user);
        return m_listing;
    }

    IssueListing m_listing;
    testing::ScriptedUserInteraction m_user;
};

TEST_F(CsvDirectoryListerTest, ProgressIsToldPerFileAndCanStopTheListing) {
    std::vector<std::size_t> told;
    std::size_t found = 0;
    const CsvListingProgress goOn = [&](std::size_t done, std::size_t total) {
        told.push_back(done);
        found = total;
        return true;
    };
    const IssueListing whole = listCsvIssues(directory(), CsvListingWalk{true, false}, m_user,
                                             systemFileOperations(), goOn);
    EXPECT_TRUE(whole.completed);
    ASSERT_GT(found, 3u);
    EXPECT_EQ(told.size(), found);
    EXPECT_EQ(told.front(), 0u);
    EXPECT_EQ(told.back(), found - 1);

    // Cancelled at the third file: nothing is listed, and the status says why.
    const CsvListingProgress stop = [](std::size_t done, std::size_t) { return done < 2; };
    const IssueListing stopped = listCsvIssues(directory(), CsvListingWalk{true, false}, m_user,
                                               systemFileOperations(), stop);
    EXPECT_FALSE(stopped.completed);
    EXPECT_TRUE(stopped.issues.empty());
    ASSERT_FALSE(m_user.statuses.empty());
    EXPECT_EQ(m_user.statuses.back(), CsvListingStopped);
}

TEST_F(CsvDirectoryListerTest, ListsTheCsvPriceFilesOfAFolderOrATree) {
    IssueListing listing = list(directory(), false);
    EXPECT_TRUE(listing.completed);
    EXPECT_EQ(names(), (std::vector<std::string>{"aapl.csv", "header-only.csv", "MSFT.csv"}));
    EXPECT_EQ(row(1), (Row{"aapl.csv", "1240102", "1240104", "3", "AAPL", "Daily"}));
    EXPECT_EQ(row(2), (Row{"header-only.csv", "xxxxxx", "xxxxxx", "0", "HEADER-ONLY", "Daily"}));

    listing = list(directory(), true);
    EXPECT_EQ(listing.issueCount(), 6);
    EXPECT_TRUE(listing.notice.empty());
    // Folder by folder: a folder's files before the folder "nasdaq stocks/1" below it.
    EXPECT_EQ(names(),
              (std::vector<std::string>{"aapl.csv", "daily/us/nasdaq stocks/1/aapl.us.txt",
                                        "daily/us/nasdaq stocks/zz.csv", "daily/us/nyse/ibm.us.txt",
                                        "header-only.csv", "MSFT.csv"}));
    // A newest-first file lists its dates oldest first; the Ticker column gives the symbol.
    EXPECT_EQ(row(2), (Row{"daily/us/nasdaq stocks/1/aapl.us.txt", "1240104", "1240105", "2",
                           "AAPL.US", "Daily"}));
    EXPECT_EQ(m_user.beeps, 0);
}

TEST_F(CsvDirectoryListerTest, AnUnreadableFolderIsNamedAndTheWalkGoesOn) {
    testing::CountingFileOperations files;
    // The second folder read is "daily", which holds every file of the tree below it.
    files.failCall(FileCall::ReadDirectory, 2, EACCES);
    const IssueListing listing = list(directory(), true, files);
    EXPECT_TRUE(listing.completed);
    EXPECT_EQ(listing.notice, "Cannot read 1 folder: daily: Permission denied.");
    EXPECT_EQ(m_user.statuses, std::vector<std::string>{listing.notice});
    EXPECT_EQ(m_user.beeps, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"aapl.csv", "header-only.csv", "MSFT.csv"}));

    // An unreadable listed directory lists nothing and says so.
    files.failCall(FileCall::ReadDirectory, 1, EACCES);
    const IssueListing none = list(directory(), true, files);
    EXPECT_EQ(none.issueCount(), 0);
    EXPECT_EQ(none.notice, "Cannot read 1 folder: " + directory() + ": Permission denied.");
}

// A file whose dates are out of order or repeated lists the dates of its records in order,
// and the notice tells what was put in order.
TEST_F(CsvDirectoryListerTest, SaysWhichFilesHadDatesOutOfOrder) {
    writeFile("shuffled.csv", "Ticker,Date,Close\n\"a \"\"b\"\"\",2024-01-03,1\n"
                              "x,2024-01-09,2\nx,2024-01-02,3\nx,2024-01-03,4\nx,2024-01-05,5\n");
    writeFile("twice.csv", "Date,Close\n2024-01-02,1\n2024-01-03,2\n2024-01-03,3\n");
    // UTF-16, big endian: "Date,Close", then a day out of order.
    std::string utf16 = "\xFE\xFF";
    for (char c : std::string("Date,Close\n2024-01-05,1\n2024-01-04,2\n2024-01-08,3\n")) {
        utf16 += '\0';
        utf16 += c;
    }
    writeFile("wide.csv", utf16);
    const IssueListing listing = list(directory(), false);
    EXPECT_EQ(names(), (std::vector<std::string>{"aapl.csv", "header-only.csv", "MSFT.csv",
                                                 "shuffled.csv", "twice.csv", "wide.csv"}));
    EXPECT_EQ(row(6), (Row{"wide.csv", "1240104", "1240108", "3", "WIDE", "Daily"}));
    EXPECT_EQ(row(4), (Row{"shuffled.csv", "1240102", "1240109", "5", "a \"b\"", "Daily"}));
    EXPECT_EQ(row(5), (Row{"twice.csv", "1240102", "1240103", "3", "TWICE", "Daily"}));
    EXPECT_EQ(listing.notice,
              "Dates put in order in 3 files: shuffled.csv (3 reordered, 1 merged); "
              "twice.csv (1 merged); wide.csv (1 reordered).");
    EXPECT_EQ(m_user.beeps, 1);
}

TEST_F(CsvDirectoryListerTest, ALinkBackUpTheTreeIsWalkedOnce) {
    std::filesystem::create_directory_symlink(directory(), path("daily/loop"));
    const IssueListing listing = list(directory(), true);
    EXPECT_EQ(listing.issueCount(), 6);
}

// A file the listing cannot read, and a ".csv" file without a price header, are listed with
// the reason rather than left out without a word; other files without a header (notes, a
// picture) stay out.
TEST_F(CsvDirectoryListerTest, FilesThatCannotBeListedShowWhy) {
    writeFile("broken.csv", "not prices\n");
    writeFile("EMPTY.CSV", "");
    testing::CountingFileOperations files;
    // The first file read is "aapl.csv", the first in path order.
    files.failCall(FileCall::Read, 1, EIO);
    const IssueListing listing = list(directory(), false, files);
    EXPECT_TRUE(listing.completed);
    EXPECT_EQ(names(), (std::vector<std::string>{"aapl.csv", "broken.csv", "EMPTY.CSV",
                                                 "header-only.csv", "MSFT.csv"}));
    EXPECT_EQ(row(1), (Row{"aapl.csv", CsvUnreadableFileText, "", "", "", ""}));
    EXPECT_EQ(row(2), (Row{"broken.csv", CsvNoHeaderText, "", "", "", ""}));
    EXPECT_EQ(row(3), (Row{"EMPTY.CSV", CsvNoHeaderText, "", "", "", ""}));
    EXPECT_EQ(row(5), (Row{"MSFT.csv", "1240102", "1240104", "3", "MSFT", "Daily"}));
}

// The file operations of the system, noting the most bytes one read asked for.
class LargestReadFileOperations : public FileOperations {
public:
    ssize_t read(int descriptor, void *buffer, std::size_t count) override {
        largest = std::max(largest, count);
        return FileOperations::read(descriptor, buffer, count);
    }
    ssize_t pread(int descriptor, void *buffer, std::size_t count, off_t offset) override {
        largest = std::max(largest, count);
        return FileOperations::pread(descriptor, buffer, count, offset);
    }
    std::size_t largest = 0;
};

// Files above the most a price file may hold are listed as too large from their start alone,
// when they start with a price header or are ".csv" files; others are left out. (The files
// are sparse: they take no room on the disk.)
TEST_F(CsvDirectoryListerTest, FilesTooLargeAreListedSoUnread) {
    for (const char *name : {"large.csv", "large.us.txt", "large-notes.txt", "zeros.csv"}) {
        const std::string text = std::string(name) == "large-notes.txt" ? "not prices\n"
                                 : std::string(name) == "zeros.csv"     ? ""
                                                                        : Download;
        std::filesystem::resize_file(writeFile(name, text), MaximumCsvFileBytes + 1);
    }
    LargestReadFileOperations files;
    const IssueListing listing = list(directory(), false, files);
    EXPECT_TRUE(listing.completed);
    EXPECT_EQ(names(), (std::vector<std::string>{"aapl.csv", "header-only.csv", "large.csv",
                                                 "large.us.txt", "MSFT.csv", "zeros.csv"}));
    EXPECT_EQ(row(3), (Row{"large.csv", CsvTooLargeFileText, "", "", "", ""}));
    EXPECT_EQ(row(4), (Row{"large.us.txt", CsvTooLargeFileText, "", "", "", ""}));
    EXPECT_EQ(row(6), (Row{"zeros.csv", CsvTooLargeFileText, "", "", "", ""}));
    EXPECT_EQ(std::string(CsvTooLargeFileText), "Error - data file too large.");
    EXPECT_LE(files.largest, std::size_t(1) << 20);
}

// Links to folders: not followed unless asked; followed, only inside the listed folder's real
// path and never into a folder walked already. The listed folder is "daily"; its links lead
// back to itself, to a folder inside it, out to the folder above it and to "/" (a walk of
// the whole machine if followed: the test ends at once only when it is not).
TEST_F(CsvDirectoryListerTest, LinksToFoldersAreFollowedOnlyInsideTheTreeAndOnce) {
    std::filesystem::create_directory_symlink(path("daily"), path("daily/loop"));
    std::filesystem::create_directory_symlink(directory(), path("daily/up"));
    std::filesystem::create_directory_symlink(path("daily/us/nyse"), path("daily/us/again"));
    std::filesystem::create_directory_symlink("/", path("daily/us/nyse/root"));
    // A link to a file is a file: it lists.
    std::filesystem::create_symlink(path("aapl.csv"), path("daily/us/linked.csv"));
    const std::vector<std::string> tree = {"us/linked.csv", "us/nasdaq stocks/1/aapl.us.txt",
                                           "us/nasdaq stocks/zz.csv", "us/nyse/ibm.us.txt"};
    const struct {
        CsvListingWalk walk;
        std::vector<std::string> names;
        std::string notice;
    } cases[] = {
        {{false, false}, {}, ""},
        {{true, false}, tree, ""},
        {{true, true},
         tree,
         "2 links lead out of the listed folder and were not followed: up; us/nyse/root."},
    };
    for (const auto &c : cases) {
        const IssueListing listing = list(path("daily"), c.walk);
        EXPECT_TRUE(listing.completed);
        EXPECT_EQ(names(), c.names) << c.walk.includeSubfolders << c.walk.followLinks;
        EXPECT_EQ(listing.notice, c.notice) << c.walk.includeSubfolders << c.walk.followLinks;
    }

    // Listed through a link, the tree's real path is the link's target: a link into it by
    // that path leads inside.
    std::filesystem::create_directory_symlink(path("daily"), path("alias"));
    std::filesystem::create_directory_symlink(path("daily/us"), path("daily/us/nyse/us"));
    const IssueListing aliased = list(path("alias"), {true, true});
    EXPECT_EQ(names(), tree);
    EXPECT_EQ(aliased.notice,
              "2 links lead out of the listed folder and were not followed: up; us/nyse/root.");
}

} // namespace
} // namespace winnow
