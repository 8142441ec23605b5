// SPDX-License-Identifier: GPL-3.0-or-later
// Files made to hurt a reader: entries that are no regular files, line ends of other
// machines, files too large or changing while read, listings past the list's rows, and
// every file call of a listing failing in turn.

#include "ListedRows.h"
#include "MarketDataFixture.h"
#include "marketdata/BinaryPriceFile.h"
#include "marketdata/DirectoryIssueLister.h"
#include "marketdata/ErrorTexts.h"
#include "marketdata/FieldLayout.h"
#include "marketdata/PriceFileCache.h"
#include "marketdata/TextPriceFile.h"
#include "support/CountingFileOperations.h"
#include "support/ScriptedUserInteraction.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace winnow {
namespace {

using testing::CountingFileOperations;

// Plain numbers that list() casts to DataType. In the tests below MetaStock lists from a MASTER,
// Csi from a QMASTER, and Ascii from the text files of the directory.
constexpr int MetaStock = 4;
constexpr int Csi = 3;
constexpr int Ascii = 6;

// Entries that are no regular files, or that fail every read: a FIFO (which blocks a reader
// that opens it plainly), a device that reads without end, a system file whose reads fail,
// and a directory.
enum class Hostile { Fifo, Zero, ProcessMemory, Directory };
// The tests loop over this array, not over the enum, so a new kind is tried only once it is added
// here as well.
constexpr Hostile AllHostile[] = {Hostile::Fifo, Hostile::Zero, Hostile::ProcessMemory,
                                  Hostile::Directory};

// Labels failure messages with the kind being tried, since the loops reuse one path for all kinds.
// The return after the switch serves values outside the enum.
const char *nameOf(Hostile kind) {
    switch (kind) {
    case Hostile::Fifo:
        return "FIFO";
    case Hostile::Zero:
        return "/dev/zero";
    case Hostile::ProcessMemory:
        return "/proc/self/mem";
    case Hostile::Directory:
        return "directory";
    }
    return "";
}

// Puts an entry of the given kind at the path, replacing what was there. The removal comes first
// because mkfifo and the creation of a symbolic link fail on an existing name; for a link it
// removes the link itself, not the device or system file behind it.
void makeHostile(const std::string &path, Hostile kind) {
    std::filesystem::remove_all(path);
    switch (kind) {
    case Hostile::Fifo:
        // A fatal assertion leaves only this function, not the calling test, which would go on
        // without the FIFO.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Hostile::Zero:
        std::filesystem::create_symlink("/dev/zero", path);
        break;
    case Hostile::ProcessMemory:
        std::filesystem::create_symlink("/proc/self/mem", path);
        break;
    case Hostile::Directory:
        std::filesystem::create_directory(path);
        break;
    }
}

std::string priceLines(int count, const std::string &lineEnd) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += std::to_string(1240100 + i) + "\t" + std::to_string(10 + i) + "\t" +
                std::to_string(9 + i) + "\t" + std::to_string(i) + ".5\t100" + lineEnd;
    return text;
}

class HostileFileTest : public testing::MarketDataFixture {
protected:
    IssueListing m_listing;
    testing::ScriptedUserInteraction m_user;

    IssueListing list(int dataType, FileOperations &files = systemFileOperations()) {
        m_user = {};
        m_listing =
            ListDirectoryIssues(static_cast<DataType>(dataType), directory(), m_user, files);
        return m_listing;
    }

    const ListedIssue &issue(int number) const {
        return m_listing.issues.at(static_cast<std::size_t>(number - 1));
    }
};

// Opening directly and opening through a cache must refuse alike, with the same error text.
TEST_F(HostileFileTest, TextPriceFilesThatAreNoRegularFilesAreRefused) {
    for (const Hostile kind : AllHostile) {
        makeHostile(path("ISSUE.TXT"), kind);
        TextPriceFile file;
        std::string error;
        EXPECT_FALSE(file.open(path("ISSUE.TXT"), error)) << nameOf(kind);
        EXPECT_EQ(error, ErrorText::TextCannotFindDataFile) << nameOf(kind);
        PriceFileCache cache;
        // Cleared so that the check below cannot pass on the text left by the first opening.
        error.clear();
        EXPECT_FALSE(file.open(path("ISSUE.TXT"), error, cache)) << nameOf(kind);
        EXPECT_EQ(error, ErrorText::TextCannotFindDataFile) << nameOf(kind);
    }
}

TEST_F(HostileFileTest, BinaryFilesThatAreNoRegularFilesAreRefused) {
    const FieldLayout standard{0, 0, 1, 2, 3, 4, 5, 0};
    for (const Hostile kind : AllHostile) {
        makeHostile(path("F1.DOP"), kind);
        FieldLayout layout;
        std::string error;
        // A missing file with 6 fields would get the standard layout and succeed. An entry that
        // exists but cannot be read must not be treated as missing, so this call has to fail.
        EXPECT_FALSE(ReadFieldLayout(DataType::MetaStock, path("F1.DOP"), 24, 6, layout, error))
            << nameOf(kind);
        EXPECT_EQ(error, ErrorText::CannotFindDopFile) << nameOf(kind);

        makeHostile(path("F1.DAT"), kind);
        BinaryPriceFile data;
        std::int32_t count = 0;
        error.clear();
        const bool opened = data.open(path("F1.DAT"), 24, standard, error);
        // /proc/self/mem is a regular file of the system's whose reads fail.
        EXPECT_FALSE(opened && data.readRecordCount(count, error)) << nameOf(kind);
        // Either error is accepted because the kinds fail at different points: some when opened,
        // others only at the first read.
        EXPECT_TRUE(error == ErrorText::CannotFindDataFile ||
                    error == ErrorText::CannotReadFirstRecord)
            << nameOf(kind) << ": " << error;
    }
}

// A FIFO, a device or a folder where an index file should be is named as what it is, not as
// a missing file; a system file that opens but fails its reads is a damaged one.
TEST_F(HostileFileTest, IndexFilesThatAreNoRegularFilesListNothing) {
    for (const Hostile kind : AllHostile) {
        const bool opens = kind == Hostile::ProcessMemory;
        // Any spelling of the name: the usual ones and one found only by a scan.
        for (const std::string name : {"MASTER", "master", "Master"}) {
            makeHostile(path(name), kind);
            list(MetaStock);
            EXPECT_TRUE(m_listing.issues.empty()) << nameOf(kind);
            ASSERT_FALSE(m_user.statuses.empty()) << nameOf(kind);
            if (!opens) {
                EXPECT_EQ(m_user.statuses.front(), ListingStatus::MasterNotRegular)
                    << nameOf(kind) << " " << name;
            }
            std::filesystem::remove_all(path(name));
        }

        makeHostile(path("QMASTER"), kind);
        list(Csi);
        EXPECT_TRUE(m_listing.issues.empty()) << nameOf(kind);
        ASSERT_FALSE(m_user.statuses.empty()) << nameOf(kind);
        EXPECT_EQ(m_user.statuses.front(),
                  opens ? ListingStatus::QMasterFaulty : ListingStatus::QMasterNotRegular)
            << nameOf(kind);
        std::filesystem::remove_all(path("QMASTER"));
    }
}

// An index file that is there but that the system will not open is named as unreadable.
TEST_F(HostileFileTest, IndexFilesThatCannotBeOpenedAreNamedSo) {
    writeFile("MASTER", demodata::encodeMasterFile({}));
    writeFile("QMASTER", demodata::encodeQMasterFile({}));
    testing::CountingFileOperations files;
    files.failCallsFrom(FileCall::Open, 1, EACCES);
    list(MetaStock, files);
    EXPECT_EQ(m_user.statuses, std::vector<std::string>{ListingStatus::MasterUnreadable});
    list(Csi, files);
    EXPECT_EQ(m_user.statuses, std::vector<std::string>{ListingStatus::QMasterUnreadable});
}

// Beside a MASTER, an EMASTER or XMASTER that is no regular file leaves the MASTER's issues
// as they are, and says why the other file was not used.
TEST_F(HostileFileTest, ExtendedIndexFilesThatAreNoRegularFilesAreNamed) {
    writeFile("MASTER",
              demodata::encodeMasterFile({{1, 24, 6, "ALPHA", "AA", 'D', 1240102, 1241231}}));
    const struct {
        const char *name;
        Hostile kind;
        const char *notice;
    } cases[] = {
        {"EMASTER", Hostile::Fifo, ListingStatus::EMasterNotRegular},
        {"emaster", Hostile::Directory, ListingStatus::EMasterNotRegular},
        {"XMASTER", Hostile::Zero, ListingStatus::XMasterNotRegular},
        {"Xmaster", Hostile::Fifo, ListingStatus::XMasterNotRegular},
    };
    for (const auto &c : cases) {
        makeHostile(path(c.name), c.kind);
        const IssueListing listing = list(MetaStock);
        EXPECT_TRUE(listing.completed) << c.name;
        EXPECT_EQ(listing.issueCount(), 1) << c.name;
        EXPECT_EQ(issue(1).name, "ALPHA          ") << c.name;
        EXPECT_EQ(listing.notice, c.notice) << c.name;
        std::filesystem::remove_all(path(c.name));
    }
    // None at all says nothing.
    EXPECT_TRUE(list(MetaStock).notice.empty());
}

TEST_F(HostileFileTest, TextListingsSkipSpecialFilesAndListUnreadableOnesWithTheirError) {
    writeFile("GOOD.TXT", priceLines(5, "\n"));
    makeHostile(path("PIPE.TXT"), Hostile::Fifo);
    makeHostile(path("ZERO.TXT"), Hostile::Zero);
    makeHostile(path("MEMORY.TXT"), Hostile::ProcessMemory);
    const IssueListing listing = list(Ascii);
    EXPECT_TRUE(listing.completed);
    ASSERT_EQ(listing.issueCount(), 2);
    EXPECT_EQ(issue(1).fileName, "GOOD.TXT");
    EXPECT_EQ(issue(1).lineCount, "4");
    EXPECT_EQ(issue(2).fileName, "MEMORY.TXT");
    EXPECT_EQ(issue(2).error, ErrorText::TextCannotFindDataFile);
}

TEST_F(HostileFileTest, CarriageReturnsOnTheirOwnEndLines) {
    // Written on a machine that ended lines with CR alone; CR LF and LF files read the same.
    for (const std::string lineEnd : {"\r", "\r\n", "\n"}) {
        writeFile("CR.TXT", priceLines(10, lineEnd));
        PriceFileCache cache;
        for (PriceFileCache *through : {static_cast<PriceFileCache *>(nullptr), &cache}) {
            TextPriceFile file;
            std::string error;
            ASSERT_TRUE(through ? file.open(path("CR.TXT"), error, *through)
                                : file.open(path("CR.TXT"), error))
                << error;
            EXPECT_EQ(file.lineCount(), 10);
            PriceRecord last;
            ASSERT_TRUE(file.readLine(9, last));
            EXPECT_EQ(last.Date, 1240110.0f);
            EXPECT_EQ(last.Close, 10.5f);
        }
        const IssueListing listing = list(Ascii);
        ASSERT_EQ(listing.issueCount(), 1);
        EXPECT_EQ(issue(1).lastDate, "1240110");
        EXPECT_EQ(issue(1).lineCount, "9");
    }
}

TEST_F(HostileFileTest, AWrongSetUpIsSeenOnTheFilesStartWithoutReadingOn) {
    // A first line of 300 characters without a tab, then a megabyte of lines.
    std::string content = std::string(300, '7') + "\n";
    while (content.size() < (1 << 20))
        content += "a line of no price file\n";
    writeFile("LONG.TXT", content);
    CountingFileOperations files;
    TextPriceFile file;
    std::string error;
    EXPECT_FALSE(file.open(path("LONG.TXT"), error, files));
    EXPECT_EQ(error, ErrorText::TextWrongSetup);
    EXPECT_EQ(files.count(FileCall::Read), 1);
    PriceFileCache cache(files);
    EXPECT_FALSE(file.open(path("LONG.TXT"), error, cache));
    EXPECT_EQ(error, ErrorText::TextWrongSetup);
    EXPECT_EQ(files.count(FileCall::Read), 2);

    // One line of a megabyte, or two lines, are too few lines, which only the whole file
    // tells: it is read.
    for (const std::string &few :
         {std::string(1 << 20, '7'), std::string(300, '7') + "\n" + std::string(1 << 20, '7'),
          std::string(300, '7') + "\r\n" + std::string(1 << 20, '7') + "\r\n"}) {
        writeFile("FEW.TXT", few);
        EXPECT_FALSE(file.open(path("FEW.TXT"), error));
        EXPECT_EQ(error, ErrorText::TextTooFewLines);
    }
}

TEST_F(HostileFileTest, TextPriceFilesAboveTheCapAreRefusedUnread) {
    // The file has to exist first, as truncate does not create one.
    writeFile("HUGE.TXT", "");
    // Sparse: no disk space is taken.
    ASSERT_EQ(::truncate(path("HUGE.TXT").c_str(), TextPriceFile::MaximumFileBytes + 1), 0);
    CountingFileOperations files;
    TextPriceFile file;
    std::string error;
    EXPECT_FALSE(file.open(path("HUGE.TXT"), error, files));
    EXPECT_EQ(error, ErrorText::TextFileTooLarge);
    // No read at all: the size alone, one byte above the cap, decides the refusal.
    EXPECT_EQ(files.count(FileCall::Read), 0);
}

// File operations that touch one file (a new modification time) after each of its first
// `touches` reads, as a writer rewriting it in place would.
class RewritingFileOperations : public CountingFileOperations {
public:
    // Notes the file's present modification time, so the file must be written before this object
    // is made. Later touches count upward from that time.
    RewritingFileOperations(std::string path, int touches)
        : m_path(std::move(path))
        , m_touches(touches) {
        struct stat status {};
        ::stat(m_path.c_str(), &status);
        m_seconds = status.st_mtim.tv_sec;
    }
    ssize_t read(int descriptor, void *buffer, std::size_t count) override {
        const ssize_t got = CountingFileOperations::read(descriptor, buffer, count);
        // Only a read that returned bytes is followed by a touch; one that meets the end of the
        // file or fails uses up none.
        if (got > 0 && m_touches > 0) {
            --m_touches;
            // Leaves the access time alone and moves the modification time to the next whole
            // second. Stepping a counter, instead of taking the clock, makes each touch differ
            // from the last even where two reads fall within the same instant.
            const struct timespec times[2] = {{0, UTIME_OMIT}, {++m_seconds, 0}};
            ::utimensat(AT_FDCWD, m_path.c_str(), times, 0);
        }
        return got;
    }

private:
    std::string m_path;
    int m_touches;
    // Modification time last given to the file, in whole seconds.
    time_t m_seconds = 0;
};

// One touch spoils the first attempt, and the second finds the file at rest and succeeds with all
// 10 lines. Two touches spoil the repeat as well, and the opening is then refused instead of being
// tried without end.
TEST_F(HostileFileTest, AFileChangedWhileReadIsReadAgainOrRefused) {
    writeFile("MOVING.TXT", priceLines(10, "\n"));
    for (const int touches : {1, 2}) {
        RewritingFileOperations files(path("MOVING.TXT"), touches);
        TextPriceFile file;
        std::string error;
        const bool opened = file.open(path("MOVING.TXT"), error, files);
        if (touches == 1) {
            EXPECT_TRUE(opened) << error;
            EXPECT_EQ(file.lineCount(), 10);
        } else {
            EXPECT_FALSE(opened);
            EXPECT_EQ(error, ErrorText::FileChangedWhileRead);
        }
    }
}

TEST_F(HostileFileTest, ListingsStopAtTheListsLastRowAndSaySo) {
    std::vector<demodata::QMasterEntry> entries(MaxListedIssues + 3000);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = {"ISSUE " + std::to_string(i), 'D', "C"};
    writeFile("QMASTER", demodata::encodeQMasterFile(entries));
    const IssueListing listing = list(Csi);
    EXPECT_FALSE(listing.completed);
    EXPECT_EQ(listing.issueCount(), MaxListedIssues);
    EXPECT_EQ(listing.issues.back().fileName, "F" + std::to_string(MaxListedIssues) + ".dta");
    ASSERT_FALSE(m_user.statuses.empty());
    EXPECT_EQ(m_user.statuses.back(), "Only the first " + std::to_string(MaxListedIssues) +
                                          " issues are listed: the rest were left out.");
}

TEST_F(HostileFileTest, EveryFailingCallOfAListingIsReportedOrHarmless) {
    writeFile("MASTER",
              demodata::encodeMasterFile({{1, 24, 6, "ALPHA", "AA", 'D', 1240102, 1241231},
                                          {2, 24, 6, "BETA", "BB", 'D', 1240102, 1241231}}));
    writeFile("A.TXT", priceLines(5, "\n"));
    writeFile("B.TXT", priceLines(7, "\r\n"));
    for (const int dataType : {MetaStock, Ascii}) {
        list(dataType);
        const auto cellsOf = [this, dataType] {
            std::vector<std::vector<std::string>> cells;
            for (const ListedIssue &listed : m_listing.issues)
                cells.push_back(dataType == MetaStock ? testing::masterRow(listed)
                                                      : testing::textRow(listed));
            return cells;
        };
        const std::vector<std::vector<std::string>> expected = cellsOf();
        testing::forEachFailingCall(
            [] {}, [&](FileOperations &files) { return list(dataType, files); },
            [&](const std::string &fault, const IssueListing &listing) {
                const std::vector<std::vector<std::string>> cells = cellsOf();
                bool errorShown = false;
                for (const auto &row : cells) {
                    for (const std::string &cell : row)
                        errorShown = errorShown || cell.rfind("Error", 0) == 0;
                }
                const bool same = cells == expected;
                // The same listing, or one that says what went wrong.
                EXPECT_TRUE(same || errorShown || !m_user.statuses.empty())
                    << dataType << ", " << fault << ": " << listing.issueCount() << " listed";
            });
    }
}

} // namespace
} // namespace winnow
