// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/DirectoryIssueLister.h"

#include "ListedRows.h"
#include "MarketDataFixture.h"
#include "support/ScriptedUserInteraction.h"

#include <filesystem>
#include <vector>

namespace winnow {
namespace {

using demodata::encodeMasterFile;
using demodata::encodeQMasterFile;
using demodata::MasterEntry;
using demodata::QMasterEntry;
using Row = std::vector<std::string>;

// The data types stay plain ints so that a loop can mix them with numbers that have no constant
// here, such as 0, 100 and -1; list() does the cast to DataType.
constexpr int MetaStock = 4;
constexpr int Computrac = 5;
constexpr int Csi = 3;
constexpr int Ascii = 6;
constexpr int Excel = 10;
constexpr int FutureSource = 9;

// A test writes its files into the fixture's directory, calls list() and then reads the result
// through rows() or issue(). Both look at the stored m_listing, so they describe the most recent
// list() call and not an earlier copy a test may still hold.
class DirectoryIssueListerTest : public testing::MarketDataFixture {
protected:
    IssueListing list(int dataType) {
        m_dataType = dataType;
        // m_user is handed on without a reset, so its record spans several calls; a loop that
        // checks statuses or beeps case by case has to assign a new one first.
        m_listing = ListDirectoryIssues(static_cast<DataType>(dataType), directory(), m_user);
        return m_listing;
    }

    // The entries of the last listing as the list shows them, each up to its last non-empty
    // field.
    std::vector<Row> rows() const {
        // The file families fill different columns, so the row format follows the type given to
        // the last list(). The default branch serves MetaStock and Computrac, and also the types
        // that list nothing, where an empty listing gives no rows whatever the format.
        switch (m_dataType) {
        case Csi:
            return testing::trimmedRows(m_listing, testing::qmasterRow);
        case Ascii:
        case Excel:
            return testing::trimmedRows(m_listing, testing::textRow);
        default:
            return testing::trimmedRows(m_listing, testing::masterRow);
        }
    }

    const ListedIssue &issue(int number) const {
        // Numbers count from 1, so issue(1) is index 0. A number of 0 becomes a huge index through
        // the cast, and at() throws for it just as it does past the end. The reference lasts until
        // the next list() replaces m_listing.
        return m_listing.issues.at(static_cast<std::size_t>(number - 1));
    }

    // Record length and field count keep the defaults of MasterEntry, which the listing shows as
    // 28 and 7.
    static MasterEntry entry(int fileNumber, const std::string &symbol, const std::string &name,
                             char periodicity = 'D') {
        MasterEntry e;
        e.fileNumber = fileNumber;
        e.symbol = symbol;
        e.name = name;
        e.periodicity = periodicity;
        // Dates are numbers built as (year - 1900) * 10000 + month * 100 + day, so 2 January 2024
        // is 124 * 10000 + 102 = 1240102.
        e.firstDate = 1240102;
        e.lastDate = 1241231;
        return e;
    }

    // Set by list() before it lists, because rows() chooses its format from it.
    int m_dataType = 0;
    IssueListing m_listing;
    testing::ScriptedUserInteraction m_user;
};

// Symbols fill 13 characters and names 15 in the list, blank-padded as the file holds them.
std::string padded(const std::string &text, std::size_t width) {
    // The text must not be longer than the width: the subtraction is unsigned, so a longer text
    // would ask for an enormous number of blanks and throw. For "ACME" and 13 it adds 9 blanks.
    return text + std::string(width - text.size(), ' ');
}

TEST_F(DirectoryIssueListerTest, ListsMasterEntries) {
    // The second entry departs from the defaults in each listed column, so a value taken from the
    // wrong record or hard-coded in the lister would show up.
    MasterEntry second = entry(12, "XYZ", "XYZ CORP", 'W');
    second.recordLength = 20;
    second.fieldCount = 5;
    second.firstDate = 10102; // fewer than six digits: right-aligned
    second.lastDate = 991231;
    writeFile("MASTER", encodeMasterFile({entry(1, "ACME", "ACME INC"), second}));

    // Both types read the same MASTER and must give identical rows.
    for (int dataType : {MetaStock, Computrac}) {
        const IssueListing listing = list(dataType);
        EXPECT_TRUE(listing.completed);
        EXPECT_EQ(listing.issueCount(), 2);
        EXPECT_EQ(rows(), (std::vector<Row>{
                              {"F1", "28", "7", "Daily", padded("ACME", 13), padded("ACME INC", 15),
                               "1240102", "1241231"},
                              {"F12", "20", "5", "Weekly", padded("XYZ", 13),
                               padded("XYZ CORP", 15), " 10102", "991231"},
                          }));
    }
    // m_user is not reset between the two passes, so these checks cover both of them.
    EXPECT_EQ(m_user.beeps, 0);
    EXPECT_TRUE(m_user.statuses.empty());
}

TEST_F(DirectoryIssueListerTest, PeriodicityWords) {
    // The lower-case 'd' expects the fallback word, which pins down that the letter is compared
    // with its case; the zero byte checks that an unset letter gets the same word.
    const struct {
        char letter;
        const char *word;
    } cases[] = {{'D', "Daily"},  {'W', "Weekly"}, {'M', "Monthly"}, {'Y', "Yearly"},
                 {'Q', "unknow"}, {'I', "unknow"}, {'d', "unknow"},  {'\0', "unknow"}};
    std::vector<MasterEntry> entries;
    // The size is read before the entry is added, so file numbers run from 1 to 8 and case i is
    // later found as issue i + 1.
    for (const auto &c : cases)
        entries.push_back(entry(static_cast<int>(entries.size()) + 1, "S", "N", c.letter));
    writeFile("MASTER", encodeMasterFile(entries));
    // Stops the test if the count is off, since issue() below would throw for an entry that is not
    // there.
    ASSERT_EQ(list(MetaStock).issueCount(), 8);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(issue(static_cast<int>(i) + 1).periodicity, cases[i].word) << cases[i].letter;
}

TEST_F(DirectoryIssueListerTest, MasterFaults) {
    // Header and records take 53 bytes each, so five records make (1 + 5) * 53 = 318 bytes.
    // Cutting at 53 * 5 + 52 = 317 loses a single byte of record 5, while cutting at 20 leaves
    // part of the header, including the count of 5 that the error text repeats.
    const std::string five =
        encodeMasterFile({entry(1, "A", "A"), entry(2, "B", "B"), entry(3, "C", "C"),
                          entry(4, "D", "D"), entry(5, "E", "E")});
    // The count is the number of issues still listed, so records read before a fault are kept. A
    // directory that turns out empty still counts as completed, even from an empty file, whereas a
    // record that cannot be read makes it false; completed defaults to true, so the rows with an
    // unreadable record state false themselves. Statuses are compared in order, and the expected
    // beeps equal the number of statuses in each row.
    const struct {
        const char *why;
        std::string content;
        int count;
        std::vector<std::string> statuses;
        int beeps;
        bool completed = true;
    } cases[] = {
        {"header counting 3 of 5 records lists 3",
         encodeMasterFile({entry(1, "A", "A"), entry(2, "B", "B"), entry(3, "C", "C"),
                           entry(4, "D", "D"), entry(5, "E", "E")},
                          3),
         3,
         {},
         0},
        {"header count 0",
         encodeMasterFile({entry(1, "A", "A")}, 0),
         0,
         {"Empty directory.  Change to another directory."},
         1},
        {"empty file",
         "",
         0,
         {"The 'master' file is corrupted.", "Empty directory.  Change to another directory."},
         2},
        {"header cut short keeps its count; no record can be read",
         five.substr(0, 20),
         0,
         {"The 'master' file is corrupted.",
          "Error-Cannot read record 1 of the 5 in the 'master' file"},
         2,
         false},
        {"last record cut short",
         five.substr(0, 53 * 5 + 52),
         4,
         {"Error-Cannot read record 5 of the 5 in the 'master' file"},
         1,
         false},
        {"header counting 255 over 5 records",
         encodeMasterFile({entry(1, "A", "A"), entry(2, "B", "B"), entry(3, "C", "C"),
                           entry(4, "D", "D"), entry(5, "E", "E")},
                          255),
         5,
         {"Error-Cannot read record 6 of the 255 in the 'master' file"},
         1,
         false},
        {"header counting 255 in 60 bytes",
         encodeMasterFile({entry(1, "A", "A")}, 255).substr(0, 60),
         0,
         {"Error-Cannot read record 1 of the 255 in the 'master' file"},
         1,
         false},
    };
    for (const auto &c : cases) {
        writeFile("MASTER", c.content);
        // A new recorder for each case, or the statuses and beeps of the cases before would be
        // compared as well.
        m_user = {};
        const IssueListing listing = list(MetaStock);
        EXPECT_EQ(listing.completed, c.completed) << c.why;
        EXPECT_EQ(listing.issueCount(), c.count) << c.why;
        // Checks that the stored entries can also be formatted as rows, not just counted.
        EXPECT_EQ(rows().size(), static_cast<std::size_t>(c.count)) << c.why;
        EXPECT_EQ(m_user.statuses, c.statuses) << c.why;
        EXPECT_EQ(m_user.beeps, c.beeps) << c.why;
    }
}

TEST_F(DirectoryIssueListerTest, MissingMaster) {
    // Nothing is written first. Unlike an empty MASTER, which completes with two statuses, a
    // missing one gives a single status and an uncompleted listing.
    const IssueListing listing = list(MetaStock);
    EXPECT_FALSE(listing.completed);
    EXPECT_EQ(listing.issueCount(), 0);
    EXPECT_EQ(m_user.statuses,
              (std::vector<std::string>{
                  "Cannot find the 'master' file. Change to the correct directory."}));
    EXPECT_EQ(m_user.beeps, 1);
    EXPECT_TRUE(rows().empty());
}

TEST_F(DirectoryIssueListerTest, MasterFoundIgnoringCase) {
    writeFile("master", encodeMasterFile({entry(1, "ACME", "ACME INC")}));
    const IssueListing listing = list(MetaStock);
    EXPECT_TRUE(listing.completed);
    EXPECT_EQ(listing.issueCount(), 1);
}

TEST_F(DirectoryIssueListerTest, MasterNamesEndAtZeroBytes) {
    std::string bytes = encodeMasterFile({entry(1, "ABCDEFGHIJKLMNOP", "NAME OF FIFTEEN+")});
    // The record starts after the 53-byte header, with the name at its byte 7 and the symbol at
    // its byte 36. Index 53 + 7 + 4 = 64 is the blank after "NAME", so the name ends there; the
    // next line replaces the symbol's 'C', which leaves "AB".
    bytes[53 + 7 + 4] = '\0';  // name byte 4
    bytes[53 + 36 + 2] = '\0'; // symbol byte 2
    writeFile("MASTER", bytes);
    ASSERT_EQ(list(MetaStock).issueCount(), 1);
    EXPECT_EQ(issue(1).name, "NAME");
    EXPECT_EQ(issue(1).symbol, "AB");

    // Without zero bytes the name is its 15 characters and the symbol its 13.
    writeFile("MASTER", encodeMasterFile({entry(1, "ABCDEFGHIJKLMNOP", "NAME OF FIFTEEN+")}));
    ASSERT_EQ(list(MetaStock).issueCount(), 1);
    // Both texts went in with 16 characters, so the name loses its '+' and the symbol its last
    // three letters, N, O and P.
    EXPECT_EQ(issue(1).name, "NAME OF FIFTEEN");
    EXPECT_EQ(issue(1).symbol, "ABCDEFGHIJKLM");
}

// Takes no file number, as the listing numbers these entries by their order in the file.
QMasterEntry qentry(const std::string &name, char periodicity, const std::string &code) {
    QMasterEntry e;
    e.name = name;
    e.periodicity = periodicity;
    e.code = code;
    return e;
}

TEST_F(DirectoryIssueListerTest, ListsQMasterEntries) {
    writeFile("QMASTER",
              encodeQMasterFile({qentry("CORN", 'D', "C2   "), qentry("GOLD", 'M', "GC")}));
    const IssueListing listing = list(Csi);
    EXPECT_TRUE(listing.completed);
    EXPECT_EQ(listing.issueCount(), 2);
    // The first column is built from the position in the file, F001 and F002, and the date columns
    // hold the fixed words "start" and "end". A code shorter than five characters comes out
    // blank-padded, "GC" as "GC   ".
    EXPECT_EQ(rows(), (std::vector<Row>{
                          {"F001.dta", "Daily", "C2   ", "start", "end", padded("CORN", 19)},
                          {"F002.dta", "Monthly", "GC   ", "start", "end", padded("GOLD", 19)},
                      }));
    EXPECT_EQ(m_user.beeps, 0);
}

TEST_F(DirectoryIssueListerTest, QMasterFaultsAndOddRecords) {
    // The name starts at byte 4 and the code at byte 45. Clearing byte 5 removes the 'B' of "AB"
    // and clearing byte 45 removes the code's "X"; both must come back as blanks without ending
    // the field, unlike the names of a MASTER.
    std::string zeroes = encodeQMasterFile({qentry("AB", 'D', "X")});
    zeroes[5] = '\0';
    zeroes[45] = '\0';
    // The periodicity letter is byte 24 and the code fills bytes 45 to 49. An unknown letter is
    // shown with what follows it up to the code's end: 'Q', 20 blanks and "QQQQQ", 26 characters
    // in total.
    std::string odd = encodeQMasterFile({qentry("ODD", 'Q', "QQQQQ")});
    // Whether a listing completes depends on finding the end record, which the encoder leaves out
    // when its second argument is false. The entries before the fault are listed in either case.
    const struct {
        const char *why;
        std::string content;
        bool completed;
        int count;
        std::vector<Row> rows;
        std::vector<std::string> statuses;
    } cases[] = {
        {"first record is the end record", encodeQMasterFile({}), true, 0, {}, {}},
        {"two records without end record",
         encodeQMasterFile({qentry("A", 'D', "1"), qentry("B", 'D', "2")}, false),
         false,
         2,
         {{"F001.dta", "Daily", "1    ", "start", "end", padded("A", 19)},
          {"F002.dta", "Daily", "2    ", "start", "end", padded("B", 19)}},
         {"The 'qmaster' file may contain errors."}},
        {"empty file", "", false, 0, {}, {"The 'qmaster' file may contain errors."}},
        {"cut inside the end record",
         encodeQMasterFile({qentry("A", 'D', "1")}).substr(0, 100),
         false,
         1,
         {{"F001.dta", "Daily", "1    ", "start", "end", padded("A", 19)}},
         {"The 'qmaster' file may contain errors."}},
        {"zero bytes become blanks",
         zeroes,
         true,
         1,
         {{"F001.dta", "Daily", "     ", "start", "end", "A" + std::string(18, ' ')}},
         {}},
        {"another periodicity letter shows bytes 24 to 49",
         odd,
         true,
         1,
         {{"F001.dta", "Q" + std::string(20, ' ') + "QQQQQ", "QQQQQ", "start", "end",
           padded("ODD", 19)}},
         {}},
    };
    for (const auto &c : cases) {
        writeFile("QMASTER", c.content);
        m_user = {};
        const IssueListing listing = list(Csi);
        EXPECT_EQ(listing.completed, c.completed) << c.why;
        EXPECT_EQ(listing.issueCount(), c.count) << c.why;
        EXPECT_EQ(rows(), c.rows) << c.why;
        EXPECT_EQ(m_user.statuses, c.statuses) << c.why;
        // A fault gives one status here, so one beep is expected exactly when the case names a
        // status.
        EXPECT_EQ(m_user.beeps, c.statuses.empty() ? 0 : 1) << c.why;
    }
}

TEST_F(DirectoryIssueListerTest, MissingQMaster) {
    const IssueListing listing = list(Csi);
    EXPECT_FALSE(listing.completed);
    EXPECT_EQ(m_user.statuses,
              (std::vector<std::string>{
                  "Cannot find the 'qmaster' file. Change to the correct directory."}));
    EXPECT_EQ(m_user.beeps, 1);
}

TEST_F(DirectoryIssueListerTest, ListsTextDirectories) {
    // The last column is the number of lines less one: the three lines of this file give 2.
    writeFile("zeta.txt",
              "1240102\t10\t9\t9.5\t100\n1240103\t11\t10\t10.5\t200\n1240104\t12\t11\t11.5\t300\n");
    writeFile("Alpha.TXT", "1240105 1 1 1 1\n");                   // one line
    // The blank line counts, so the last column is 2 for two data lines, but it holds no date; the
    // end date then shows the first line's 1240102 and not 1240103.
    writeFile("beta.txt", "1240102 1 1 1 1\n1240103 1 1 1 1\n\n"); // last line blank
    writeFile("EMPTY.TXT", "");
    writeFile("heading.txt", "Date High Low Close Vol\n1240102 1 1 1 1\n");
    // This file and the next two begin with "readme" in differing case and with differing
    // extensions; none of them may be listed, though their content would read as data.
    writeFile("README.TXT", "1 2 3 4 5\n");
    writeFile("readme", "1 2 3 4 5\n");
    writeFile("ReadMe1.doc", "1 2 3 4 5\n");
    // The carriage returns must not disturb the fields, and five-digit dates are right-aligned to
    // six places as in the MASTER listing.
    writeFile("crlf.txt", "10102 1 1 1 1\r\n10103 1 1 1 1\r\n");
    // Makes sure that a directory entry which is no file is passed over.
    std::filesystem::create_directory(path("subdirectory"));

    for (int dataType : {Ascii, Excel}) {
        const IssueListing listing = list(dataType);
        EXPECT_TRUE(listing.completed);
        EXPECT_EQ(listing.issueCount(), 6);
        // Nine files less the three readme ones leave six. They are sorted without regard to case:
        // by byte value "EMPTY.TXT" would come before "beta.txt". An empty file shows x's, and one
        // whose first line is a heading shows zeros.
        EXPECT_EQ(rows(), (std::vector<Row>{
                              {"Alpha.TXT", "1240105", "1240105", "0"},
                              {"beta.txt", "1240102", "1240102", "2"},
                              {"crlf.txt", " 10102", " 10103", "1"},
                              {"EMPTY.TXT", "xxxxxx", "xxxxxx", "xxxxxx"},
                              {"heading.txt", "000000", "000000", "000000"},
                              {"zeta.txt", "1240102", "1240104", "2"},
                          }));
    }
    EXPECT_EQ(m_user.beeps, 0);
}

TEST_F(DirectoryIssueListerTest, LongLinesListAsOneRowEach) {
    // Lines of more than 99 characters, whose tails hold five numbers of their own, and a
    // last line of a megabyte without a line feed: each is one row, its tail no row.
    const std::string tail = std::string(120, ' ') + "9 9 9 9 9";
    // The first line's own data takes 20 characters and the blanks another 120, so the tail's
    // numbers start well beyond the first 99 characters.
    writeFile("long.txt", "1240102\t10\t9\t9.5\t100" + tail + "\n1240103\t11\t10\t10.5\t200" +
                              tail + "\n1240104 1 1 1 1" + std::string(1 << 20, ' '));
    const IssueListing listing = list(Ascii);
    ASSERT_EQ(listing.issueCount(), 1);
    // Three lines give 2. Tails taken for rows would raise that number, and the end date would no
    // longer be the last line's 1240104.
    EXPECT_EQ(rows(), (std::vector<Row>{{"long.txt", "1240102", "1240104", "2"}}));
}

TEST_F(DirectoryIssueListerTest, OtherDataTypesListNothing) {
    // The file is there on purpose: a type that wrongly fell through to the MASTER reader would
    // list ACME.
    writeFile("MASTER", encodeMasterFile({entry(1, "ACME", "ACME INC")}));
    for (int dataType : {FutureSource, 0, 100, -1}) {
        const IssueListing listing = list(dataType);
        EXPECT_TRUE(listing.completed);
        EXPECT_EQ(listing.issueCount(), 0);
        EXPECT_TRUE(rows().empty());
    }
    EXPECT_EQ(m_user.beeps, 0);
}

} // namespace
} // namespace winnow
