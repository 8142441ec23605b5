// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListedRows.h"
#include "MarketDataFixture.h"
#include "marketdata/DirectoryIssueLister.h"
#include "marketdata/EMasterFile.h"
#include "marketdata/XMasterFile.h"
#include "support/ScriptedUserInteraction.h"

#include <cmath>
#include <limits>
#include <vector>

// Listing MetaStock directories past the 255 issues of their MASTER: the EMASTER's full
// names and dates, the XMASTER's issues, and what damaged files of either kind give.
namespace winnow {
namespace {

using demodata::EMasterEntry;
using demodata::MasterEntry;
using demodata::XMasterEntry;
using Row = std::vector<std::string>;

constexpr int MetaStock = 4;
constexpr int Computrac = 5;

// The symbol follows from the file number, so file 2 is "S2"; the EMASTER cases further down rely
// on that when they name "S1" or "s2" for it.
MasterEntry master(int fileNumber, const std::string &name) {
    MasterEntry entry;
    entry.fileNumber = fileNumber;
    entry.symbol = "S" + std::to_string(fileNumber);
    entry.name = name;
    entry.firstDate = 1240102;
    entry.lastDate = 1241231;
    return entry;
}

// The dates differ from those of master(), so a listed row tells which file they came from. The
// symbol keeps its default, and such records are accepted for both S1 and S2. The dates are
// floats, which hold these seven-digit numbers exactly, being below 2^24.
EMasterEntry emaster(int fileNumber, const std::string &fullName, float lastDate = 1250630) {
    EMasterEntry entry;
    entry.fileNumber = fileNumber;
    entry.fullName = fullName;
    entry.firstDate = 1240103;
    entry.lastDate = lastDate;
    return entry;
}

// Dates in this file are whole yyyymmdd numbers, so 20240102 here is listed as 1240102.
XMasterEntry xmaster(int fileNumber, const std::string &symbol, const std::string &name) {
    XMasterEntry entry;
    entry.fileNumber = fileNumber;
    entry.symbol = symbol;
    entry.name = name;
    entry.firstDate = 20240102;
    entry.lastDate = 20250630;
    return entry;
}

// Tests write the index files first, then call list(); row(), fileNames() and nameOf() read the
// listing it stored, and a second list() replaces it.
class ExtendedMasterListingTest : public testing::MarketDataFixture {
protected:
    IssueListing list(int dataType = MetaStock) {
        m_listing = ListDirectoryIssues(static_cast<DataType>(dataType), directory(), m_user);
        return m_listing;
    }

    // An entry of the last listing as the list shows it; an empty one past its end.
    Row row(int number) const {
        // A number of 0 wraps to a huge index and so counts as past the end too. The eight empty
        // fields match the width of a master row, and a listing that is too short shows up as a
        // failed comparison instead of a crash.
        const std::size_t index = static_cast<std::size_t>(number - 1);
        return index < m_listing.issues.size() ? testing::masterRow(m_listing.issues[index])
                                               : Row(8);
    }

    std::vector<std::string> fileNames() const { return testing::fileNames(m_listing); }

    // Gives the name as stored, with its padding: a name from the MASTER is filled to 15
    // characters, while a full name from the EMASTER is not. That difference tells the tests which
    // file supplied it.
    std::string nameOf(int number) const {
        const std::size_t index = static_cast<std::size_t>(number - 1);
        return index < m_listing.issues.size() ? m_listing.issues[index].name : "";
    }

    IssueListing m_listing;
    testing::ScriptedUserInteraction m_user;
};

TEST_F(ExtendedMasterListingTest, ListsMasterWithEMasterDetailThenXMasterInFileNumberOrder) {
    // File 2 is written before file 1 and is expected first, because the MASTER's own order is
    // kept; the XMASTER's issues, written as 300 and 256, are sorted by file number after them.
    writeFile("MASTER", demodata::encodeMasterFile({master(2, "SECOND"), master(1, "FIRST")}));
    // In another order than the MASTER's: records are matched by file number.
    writeFile("EMASTER", demodata::encodeEMasterFile(
                             {emaster(1, "FIRST COMPANY OF AMERICA INC"), emaster(2, "")}));
    XMasterEntry six = xmaster(300, "SIX", "SIXTH");
    // Six bits set mean six fields of four bytes, which is where the expected "6" and "24" of this
    // issue come from; the default entry gives 7 and 28.
    six.fieldBits = 0x3F;
    six.periodicity = 'W';
    writeFile("XMASTER", demodata::encodeXMasterFile({six, xmaster(256, "FIVE", "FIFTH ISSUE")}));

    const IssueListing listing = list();
    EXPECT_TRUE(listing.completed);
    EXPECT_EQ(listing.issueCount(), 4);
    EXPECT_TRUE(listing.notice.empty());
    EXPECT_EQ(m_user.beeps, 0);
    // The EMASTER record for file 2 has an empty full name, so the MASTER's padded name stays, yet
    // the dates are still those of the EMASTER.
    EXPECT_EQ(row(1), (Row{"F2", "28", "7", "Daily", "S2           ", "SECOND         ", "1240103",
                           "1250630"}));
    EXPECT_EQ(row(2), (Row{"F1", "28", "7", "Daily", "S1           ",
                           "FIRST COMPANY OF AMERICA INC", "1240103", "1250630"}));
    // An issue from the XMASTER has the extension in its file name, and its symbol and name carry
    // no padding.
    EXPECT_EQ(row(3),
              (Row{"F256.MWD", "28", "7", "Daily", "FIVE", "FIFTH ISSUE", "1240102", "1250630"}));
    EXPECT_EQ(row(4), (Row{"F300.MWD", "24", "6", "Weekly", "SIX", "SIXTH", "1240102", "1250630"}));

    // Computrac directories have MASTER alone: the other two files are not read.
    EXPECT_EQ(list(Computrac).issueCount(), 2);
    // This reads the Computrac listing just made, where F1 is back to the MASTER's short name and
    // dates.
    EXPECT_EQ(row(2), (Row{"F1", "28", "7", "Daily", "S1           ", "FIRST          ", "1240102",
                           "1241231"}));
}

TEST_F(ExtendedMasterListingTest, AnXMasterWithoutMasterListsItsIssues) {
    writeFile("XMASTER", demodata::encodeXMasterFile({xmaster(257, "A", "AAA")}));
    // With no MASTER in the directory, the XMASTER alone is enough: no status about a missing file
    // may appear.
    const IssueListing listing = list();
    EXPECT_TRUE(listing.completed);
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"F257.MWD"}));
    EXPECT_TRUE(m_user.statuses.empty());
}

// What each damaged file gives: the MASTER's issues always list; what was skipped or taken
// from the MASTER instead is said in the notice (and the status line, with a beep).
TEST_F(ExtendedMasterListingTest, DamagedFilesListWhatTheyCanAndSaySo) {
    const std::string masterFile =
        demodata::encodeMasterFile({master(1, "FIRST"), master(2, "SECOND")});
    // The header and each of the three records take 150 bytes, 600 in all. Cutting at 150 * 3
    // drops the third record and cutting at 599 leaves it one byte short; either way two issues
    // are listed and one is reported as skipped.
    const std::string goodXMaster = demodata::encodeXMasterFile(
        {xmaster(256, "A", "AAA"), xmaster(257, "B", "BBB"), xmaster(258, "C", "CCC")});
    XMasterEntry noFields = xmaster(259, "D", "DDD");
    // No bit set means a record without fields, which cannot be listed and has to be counted as
    // skipped.
    noFields.fieldBits = 0;
    // Header and records take 192 bytes each, so a cut at 192 * 2 leaves one of the two counted
    // records. The EMASTER is then not used for the second issue, unlike a short XMASTER, whose
    // whole records still list.
    const std::string emasterFile =
        demodata::encodeEMasterFile({emaster(1, "FIRST FULL NAME"), emaster(2, "SECOND FULL")});
    const std::string skippedOne = "The 'xmaster' file may contain errors; 1 of its issues were "
                                   "skipped.";
    // Right file number but the wrong symbol, since the MASTER's file 2 is "S2": the record must
    // not lend its name to that issue.
    EMasterEntry otherIssue = emaster(2, "ANOTHER ISSUE");
    otherIssue.symbol = "S1";
    // Differs from the MASTER's "S2" in case alone, which still counts as the same symbol.
    EMasterEntry sameIssue = emaster(2, "SECOND FULL");
    sameIssue.symbol = "s2";
    // Issue 2 is F2 in each case, so its name shows whether the EMASTER was used: "SECOND FULL" if
    // so, the padded "SECOND" if not. A header count of 0 is not taken at its word; the records
    // present are used and the notice says how many.
    const struct {
        const char *what;
        std::string emaster; // empty: no file
        std::string xmaster;
        std::vector<std::string> names;
        std::string secondName;
        std::string notice;
    } cases[] = {
        {"XMASTER cut inside its header",
         "",
         goodXMaster.substr(0, 100),
         {"F1", "F2"},
         "SECOND         ",
         ListingStatus::XMasterCorrupted},
        {"XMASTER without its signature",
         "",
         "broken file\n" + goodXMaster.substr(12),
         {"F1", "F2"},
         "SECOND         ",
         ListingStatus::XMasterCorrupted},
        {"XMASTER counting more records than it holds",
         "",
         goodXMaster.substr(0, 150 * 3),
         {"F1", "F2", "F256.MWD", "F257.MWD"},
         "SECOND         ",
         skippedOne},
        {"XMASTER cut inside a record",
         "",
         goodXMaster.substr(0, 150 * 4 - 1),
         {"F1", "F2", "F256.MWD", "F257.MWD"},
         "SECOND         ",
         skippedOne},
        {"XMASTER repeating a MASTER file number",
         "",
         demodata::encodeXMasterFile({xmaster(2, "X", "XXX"), xmaster(256, "A", "AAA")}),
         {"F1", "F2", "F256.MWD"},
         "SECOND         ",
         skippedOne},
        {"XMASTER repeating its own file number",
         "",
         demodata::encodeXMasterFile({xmaster(256, "A", "AAA"), xmaster(256, "X", "XXX")}),
         {"F1", "F2", "F256.MWD"},
         "SECOND         ",
         skippedOne},
        {"XMASTER record without fields or file number",
         "",
         demodata::encodeXMasterFile({noFields, xmaster(0, "Z", "ZZZ")}),
         {"F1", "F2"},
         "SECOND         ",
         "The 'xmaster' file may contain errors; 2 of its issues were skipped."},
        {"EMASTER cut inside its header",
         emasterFile.substr(0, 100),
         "",
         {"F1", "F2"},
         "SECOND         ",
         ListingStatus::EMasterDamaged},
        {"EMASTER counting more records than it holds",
         emasterFile.substr(0, 192 * 2),
         "",
         {"F1", "F2"},
         "SECOND         ",
         ListingStatus::EMasterDamaged},
        {"EMASTER whole", emasterFile, "", {"F1", "F2"}, "SECOND FULL", ""},
        {"XMASTER counting no records",
         "",
         demodata::encodeXMasterFile(
             {xmaster(256, "A", "AAA"), xmaster(257, "B", "BBB"), xmaster(258, "C", "CCC")}, 0),
         {"F1", "F2", "F256.MWD", "F257.MWD", "F258.MWD"},
         "SECOND         ",
         "The 'xmaster' file counts no issues; the 3 records it holds were read."},
        {"EMASTER counting no records",
         demodata::encodeEMasterFile({emaster(1, "FIRST FULL NAME"), emaster(2, "SECOND FULL")}, 0),
         "",
         {"F1", "F2"},
         "SECOND FULL",
         "The 'emaster' file counts no issues; the 2 records it holds were used."},
        {"EMASTER record of a file number naming another symbol",
         demodata::encodeEMasterFile({emaster(1, "FIRST FULL NAME"), otherIssue}),
         "",
         {"F1", "F2"},
         "SECOND         ",
         "The 'emaster' file names other symbols than the 'master' file for 1 issues; those "
         "show the 'master' names and dates."},
        {"EMASTER symbol in another case",
         demodata::encodeEMasterFile({emaster(1, "FIRST FULL NAME"), sameIssue}),
         "",
         {"F1", "F2"},
         "SECOND FULL",
         ""},
    };
    for (const auto &c : cases) {
        // The fixture is set up again for each case because an empty string writes no file; an
        // EMASTER or XMASTER left by the case before would otherwise be listed too.
        SetUp();
        m_user = testing::ScriptedUserInteraction();
        writeFile("MASTER", masterFile);
        if (!c.emaster.empty())
            writeFile("EMASTER", c.emaster);
        if (!c.xmaster.empty())
            writeFile("XMASTER", c.xmaster);
        const IssueListing listing = list();
        // Damage to the EMASTER or XMASTER does not make the listing fail: it completes, and the
        // notice carries the news.
        EXPECT_TRUE(listing.completed) << c.what;
        EXPECT_EQ(fileNames(), c.names) << c.what;
        EXPECT_EQ(listing.issueCount(), static_cast<int>(c.names.size())) << c.what;
        EXPECT_EQ(nameOf(2), c.secondName) << c.what;
        EXPECT_EQ(listing.notice, c.notice) << c.what;
        // However many issues were skipped, the notice comes with a single beep.
        EXPECT_EQ(m_user.beeps, c.notice.empty() ? 0 : 1) << c.what;
    }
}

TEST(EMasterFileTest, DatesThatAreNoNumbersAreNotTaken) {
    // Parses from memory, so no directory is needed. The last date is not a number and the first
    // is negative; both must read as 0.
    EMasterEntry entry = emaster(1, "NAME", std::numeric_limits<float>::quiet_NaN());
    entry.firstDate = -5;
    const EMasterFile file = parseEMasterFile(demodata::encodeEMasterFile({entry}));
    // The record has to exist before it is indexed below.
    ASSERT_EQ(file.records.size(), 1u);
    EXPECT_EQ(file.records[0].firstDate, 0.0f);
    EXPECT_EQ(file.records[0].lastDate, 0.0f);
    // Unusable dates are dropped one by one and do not mark the whole file as damaged.
    EXPECT_FALSE(file.damaged);
}

// An XMASTER date field that holds no date (0xFFFFFFFF, a month 13) is shown as no date, not
// as a huge number, and the listing says so.
TEST_F(ExtendedMasterListingTest, XMasterDatesThatAreNoDatesAreLeftEmpty) {
    XMasterEntry noLastDate = xmaster(256, "A", "AAA");
    // One bad date in each of two issues: here the last date has all bits set, below the first
    // date has month 13.
    noLastDate.lastDate = 0xFFFFFFFF;
    XMasterEntry noFirstDate = xmaster(257, "B", "BBB");
    noFirstDate.firstDate = 20241301;
    writeFile("XMASTER",
              demodata::encodeXMasterFile({noLastDate, noFirstDate, xmaster(258, "C", "CCC")}));
    const IssueListing listing = list();
    EXPECT_TRUE(listing.completed);
    // The bad date alone is left empty; the other date of the same issue, its name and its place
    // in the list remain.
    EXPECT_EQ(row(1), (Row{"F256.MWD", "28", "7", "Daily", "A", "AAA", "1240102", ""}));
    EXPECT_EQ(row(2), (Row{"F257.MWD", "28", "7", "Daily", "B", "BBB", "", "1250630"}));
    EXPECT_EQ(row(3), (Row{"F258.MWD", "28", "7", "Daily", "C", "CCC", "1240102", "1250630"}));
    // The number counts the issues concerned, two of the three.
    EXPECT_EQ(listing.notice, "The 'xmaster' file holds no valid date for 2 of its issues; "
                              "those dates are left empty.");
}

TEST(XMasterFileTest, DateFieldsThatHoldNoDate) {
    // Zero passes because it stands for no date given. The years 1900 and 9999 pass while 1899
    // fails, and so do months 0 and 13 and days 0 and 32; 1231 fails because its year part is 0.
    const struct {
        std::uint32_t field;
        bool date;
    } cases[] = {
        {0, true},           {19000101, true},  {20241231, true},  {99991231, true},
        {0xFFFFFFFF, false}, {18991231, false}, {20241301, false}, {20240001, false},
        {20240132, false},   {20240100, false}, {1231, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isYearMonthDayOrZero(c.field), c.date) << c.field;
}

TEST(XMasterFileTest, DatesBecomeTheDateNumbersOfThePriceRecords) {
    // The conversion takes 19000000 off: 19961231 becomes 961231, and 20090724 becomes 1090724
    // with a seventh digit for years from 2000 on.
    EXPECT_EQ(dateNumberOfYearMonthDay(19961231), 961231.0f);
    EXPECT_EQ(dateNumberOfYearMonthDay(20090724), 1090724.0f);
    // Zero must stay zero, as subtracting would give a large negative number.
    EXPECT_EQ(dateNumberOfYearMonthDay(0), 0.0f);
}

} // namespace
} // namespace winnow
