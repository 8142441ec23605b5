// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Settings.h"

#include "support/CountingFileOperations.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace winnow {
namespace {

using testing::TemporaryDirectory;

// Stands in for the directory the program lives in. The tests of parse and toText use it only to
// build the default directories, such as "/opt/winnow/CSV"; the tests that touch the disk pass the
// path of a TemporaryDirectory instead.
const std::filesystem::path ProgramDirectory = "/opt/winnow";

// A file as the program writes it, with every value different from its default.
const std::string WrittenFile = "//Winnow initialization file.  Do not modify.\n"
                                "6 0\n"
                                "/data/ms\n/data/cpt\n/data/csi\n/data/d\n/data/dd\n"
                                "/data/ascii\n/data/fs\n/data/excel\n"
                                "10 11 12 13 14 15 16\n"
                                "2 3\n"
                                "50 51 52 53 54 55 56";

TEST(SettingsTest, Defaults) {
    const Settings settings = Settings::defaults(ProgramDirectory);
    EXPECT_EQ(settings.currentDataType, 100);
    EXPECT_EQ(
        settings.directories,
        (std::array<std::string, 8>{"/opt/winnow/MS", "/opt/winnow/CPT", "/opt/winnow/CSI",
                                    "/opt/winnow/DATA", "/opt/winnow/DEDAVIDA", "/opt/winnow/ASCII",
                                    "/opt/winnow/FSDATA", "/opt/winnow/EXCEL"}));
    // One default for each of the seven periods. They differ by place (30 and 40 among the fives),
    // so a value that slips to a neighbouring place shows up here.
    EXPECT_EQ(settings.periods, (std::array<int, 7>{5, 5, 5, 5, 30, 40, 5}));
    EXPECT_EQ(settings.filterPeriods, (std::array<int, 2>{1, 1}));
    EXPECT_EQ(settings.dataPoints, (std::array<int, 7>{40, 40, 40, 40, 80, 40, 40}));
}

TEST(SettingsTest, TextAsWritten) {
    Settings settings;
    ASSERT_TRUE(settings.parse(WrittenFile, ProgramDirectory));
    // The text comes back byte for byte because the CSV directory, the adjusted close, the thread
    // count and the journal path all still have their defaults; in that state toText adds nothing
    // after the last row of numbers.
    EXPECT_EQ(settings.toText(ProgramDirectory), WrittenFile);
    EXPECT_EQ(settings.currentDataType, 6 + Settings::DataTypeOffset);
    EXPECT_EQ(settings.directories[Settings::Excel], "/data/excel");
    // The enumerators index the arrays in the order of the file: Volatility is the last of 10 to
    // 16, and Rating below is the fifth of 50 to 56, hence 54. Reordering an enumerator would read
    // another value out of existing files.
    EXPECT_EQ(settings.periods[Settings::Volatility], 16);
    EXPECT_EQ(settings.filterPeriods[Settings::ClosePricePeriodsAgo], 3);
    EXPECT_EQ(settings.dataPoints[Settings::Rating], 54);
}

TEST(SettingsTest, TheCsvDirectoryAndTheAdjustedCloseFollowTheOldLines) {
    Settings settings;
    ASSERT_TRUE(settings.parse(WrittenFile, ProgramDirectory));
    EXPECT_EQ(settings.csvDirectory, "/opt/winnow/CSV");
    EXPECT_FALSE(settings.useAdjustedClose);

    // The blank in the name matters: values are separated by white space, so an unescaped blank
    // would split the path in two and push the flag after it out of place. It is written as %20,
    // and the flag follows as 1.
    settings.csvDirectory = "/data/my csv";
    settings.useAdjustedClose = true;
    const std::string text = settings.toText(ProgramDirectory);
    EXPECT_EQ(text, std::string(WrittenFile) + "\n/data/my%20csv\n1");
    Settings read;
    ASSERT_TRUE(read.parse(text, ProgramDirectory));
    // Compares the whole object, so a field that toText writes but parse drops, or the other way
    // round, fails here.
    EXPECT_EQ(read, settings);

    // A file that ends inside the numbers leaves both at their defaults.
    ASSERT_TRUE(read.parse("header\n0 0\n/a /b /c /d /e /f /g /h\n1 2 3", ProgramDirectory));
    // The same object still held "/data/my csv" and true from the parse above. A successful parse
    // therefore has to set missing values back to their defaults, not leave what was there.
    EXPECT_EQ(read.csvDirectory, "/opt/winnow/CSV");
    EXPECT_FALSE(read.useAdjustedClose);
}

TEST(SettingsTest, WorkerThreadsFollowOnlyWhenSet) {
    Settings settings;
    ASSERT_TRUE(settings.parse(WrittenFile, ProgramDirectory));
    EXPECT_EQ(settings.workerThreads, 0); // a file without the value: every core

    // The tail of the file is read by position. To store a thread count, the CSV directory and the
    // adjusted close must be written before it, even though both have their defaults here;
    // otherwise the 4 would be read as something else.
    settings.workerThreads = 4;
    const std::string withThreads = settings.toText(ProgramDirectory);
    EXPECT_EQ(withThreads, WrittenFile + "\n/opt/winnow/CSV\n0\n4");
    Settings again;
    ASSERT_TRUE(again.parse(withThreads, ProgramDirectory));
    EXPECT_EQ(again, settings);

    // Out of range is clamped; after a missing number nothing more is read.
    ASSERT_TRUE(again.parse(WrittenFile + "\n/opt/winnow/CSV\n0\n100000", ProgramDirectory));
    EXPECT_EQ(again.workerThreads, Settings::MaximumWorkerThreads);
    // Cuts the last three characters, " 56", so that the word x stands where the seventh data
    // point belongs. The values after it would be a CSV directory, a flag and 8 threads, but
    // reading has already ended. The 0 also shows that the maximum from the parse before is not
    // kept.
    ASSERT_TRUE(
        again.parse(WrittenFile.substr(0, WrittenFile.size() - 3) + " x /c 0 8", ProgramDirectory));
    EXPECT_EQ(again.workerThreads, 0);
}

TEST(SettingsTest, TheJournalPathFollowsTheThreadsOnlyWhenSet) {
    Settings settings;
    ASSERT_TRUE(settings.parse(WrittenFile + "\n/opt/winnow/CSV\n0\n4", ProgramDirectory));
    EXPECT_EQ(settings.journalPath, ""); // a file without it: the default journal

    // With the thread count back at its default, only the journal path calls for the longer tail,
    // and all three values before it must be written as place holders.
    settings.workerThreads = 0;
    settings.journalPath = "/home/u/my journal.sqlite";
    const std::string withJournal = settings.toText(ProgramDirectory);
    // The thread count is written as 0 to keep its place.
    EXPECT_EQ(withJournal, WrittenFile + "\n/opt/winnow/CSV\n0\n0\n/home/u/my%20journal.sqlite");
    Settings again;
    ASSERT_TRUE(again.parse(withJournal, ProgramDirectory));
    EXPECT_EQ(again, settings);
}

TEST(SettingsTest, DirectoriesWithBlanksAndPercentSignsRoundTrip) {
    Settings settings = Settings::defaults(ProgramDirectory);
    settings.directories[Settings::MetaStock] = "/home/ann/My Data/Meta Stock";
    settings.directories[Settings::Ascii] = "/home/ann/100% real\tdata";
    // A directory really named "a%20b" is the hard case. Its percent sign becomes %25, giving
    // "a%2520b"; left alone, it would be read back as "a b".
    settings.directories[Settings::Excel] = "/home/ann/a%20b";
    // An unescaped line feed or carriage return would end the word just as a blank does, so both
    // need an escape too.
    settings.directories[Settings::Csi] = "/home/ann/line\nbreak\r";
    const std::string text = settings.toText(ProgramDirectory);
    // The line end in the searched text makes sure that the escaped path is the whole rest of its
    // line.
    EXPECT_NE(text.find("/home/ann/My%20Data/Meta%20Stock\n"), std::string::npos);
    EXPECT_NE(text.find("/home/ann/a%2520b\n"), std::string::npos);
    Settings read;
    ASSERT_TRUE(read.parse(text, ProgramDirectory));
    EXPECT_EQ(read, settings);
}

TEST(SettingsTest, DirectoryWords) {
    struct Case {
        std::string directory;
        std::string word;
    };
    const std::vector<Case> cases = {
        {"/plain/path", "/plain/path"},
        {"/with blank", "/with%20blank"},
        {"/50%", "/50%25"},
        {"/tab\there", "/tab%09here"},
        {"", ""},
    };
    // Each row is checked both ways, so the word must be exactly the one expected and must also
    // lead back to the directory.
    for (const Case &test : cases) {
        EXPECT_EQ(Settings::encodeDirectory(test.directory), test.word) << test.directory;
        EXPECT_EQ(Settings::decodeDirectory(test.word), test.directory) << test.word;
    }
    // A "%" that starts no escape of ours reads as it stands, in either case of hex digit.
    EXPECT_EQ(Settings::decodeDirectory("/a%41b%"), "/a%41b%");
    // An escape cut off by the end of the text is copied as it is; the decoder must not look for a
    // second digit beyond the end.
    EXPECT_EQ(Settings::decodeDirectory("/a%2"), "/a%2");
    EXPECT_EQ(Settings::decodeDirectory("/x%0a"), "/x\n");
}

TEST(SettingsTest, EmptyDirectoryIsWrittenAsItsDefault) {
    Settings settings = Settings::defaults(ProgramDirectory);
    // An empty directory would leave no word in the file, and each directory after it would move
    // up one place. The default is written to hold the place, so emptiness does not survive a
    // save. The check of Csi, the next directory, shows that nothing moved.
    settings.directories[Settings::Computrac] = "";
    Settings read;
    ASSERT_TRUE(read.parse(settings.toText(ProgramDirectory), ProgramDirectory));
    EXPECT_EQ(read.directories[Settings::Computrac], "/opt/winnow/CPT");
    EXPECT_EQ(read.directories[Settings::Csi], "/opt/winnow/CSI");
}

TEST(SettingsTest, FailedReadsLeaveTheSettingsAlone) {
    // parse needs a header line and then two integers. In "one integer" the second is looked for
    // at "/ms" and fails; 99999999999 does not fit an int.
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"empty", ""},
        {"header only", "//Winnow initialization file.  Do not modify."},
        {"header and line end", "//Winnow initialization file.  Do not modify.\n"},
        {"one integer", "//Winnow\n4\n/ms"},
        {"not integers", "//Winnow\nfour two\n/ms"},
        {"integer too large", "//Winnow\n99999999999 0\n/ms"},
    };
    for (const auto &[what, text] : cases) {
        Settings settings = Settings::defaults(ProgramDirectory);
        // One value differs from the defaults, so that a failing parse that reset the settings
        // would be noticed as well as one that stored half of what it read.
        settings.periods[Settings::Alpha] = 9;
        const Settings before = settings;
        EXPECT_FALSE(settings.parse(text, ProgramDirectory)) << what;
        EXPECT_EQ(settings, before) << what;
    }
}

TEST(SettingsTest, FileEndingEarly) {
    struct Case {
        const char *what;
        std::string text;
        std::string excelDirectory;
        std::array<int, 7> periods;
        std::array<int, 2> filterPeriods;
        std::array<int, 7> dataPoints;
    };
    // Missing numbers read as 0 (1 for filter periods) and then take their defaults.
    const std::vector<Case> cases = {
        {"header and line 2 only",
         "//W\n4 0",
         "/opt/winnow/EXCEL",
         {5, 5, 5, 5, 30, 40, 5},
         {1, 1},
         {40, 40, 40, 40, 80, 40, 40}},
        {"directories only",
         "//W\n4 0\n/a /b /c /d /e /f /g /h",
         "/h",
         {5, 5, 5, 5, 30, 40, 5},
         {1, 1},
         {40, 40, 40, 40, 80, 40, 40}},
        {"half the periods",
         "//W\n4 0\n/a /b /c /d /e /f /g /h\n7 8 9",
         "/h",
         {7, 8, 9, 5, 30, 40, 5},
         {1, 1},
         {40, 40, 40, 40, 80, 40, 40}},
        {"a word among the numbers ends them",
         "//W\n4 0\n/a /b /c /d /e /f /g /h\n7 x 9",
         "/h",
         {7, 5, 5, 5, 30, 40, 5},
         {1, 1},
         {40, 40, 40, 40, 80, 40, 40}},
        {"zero and negative periods",
         "//W\n4 0\n/a /b /c /d /e /f /g /h\n0 -3 9 9 9 9 9\n0 -1\n"
         "-40 0 1 1 1 1 1",
         "/h",
         {5, 5, 9, 9, 9, 9, 9},
         {1, 1},
         {40, 40, 1, 1, 1, 1, 1}},
        {"CR LF lines",
         "//W\r\n4 0\r\n/a\r\n/b\r\n/c\r\n/d\r\n/e\r\n/f\r\n/g\r\n/h\r\n"
         "1 2 3 4 5 6 7\r\n8 9\r\n10 11 12 13 14 15 16\r\n",
         "/h",
         {1, 2, 3, 4, 5, 6, 7},
         {8, 9},
         {10, 11, 12, 13, 14, 15, 16}},
    };
    // The expected numbers are the result of parse and bringIntoRange together. In "7 x 9" reading
    // stops at x: the 7 stays, the 9 is never reached, and the other six periods take their
    // defaults. In "0 -3 9 9 9 9 9" only the first two are replaced, since each number is judged
    // by itself.
    for (const Case &test : cases) {
        Settings settings;
        ASSERT_TRUE(settings.parse(test.text, ProgramDirectory)) << test.what;
        settings.bringIntoRange();
        EXPECT_EQ(settings.currentDataType, 4) << test.what;
        EXPECT_EQ(settings.directories[Settings::Excel], test.excelDirectory) << test.what;
        EXPECT_EQ(settings.periods, test.periods) << test.what;
        EXPECT_EQ(settings.filterPeriods, test.filterPeriods) << test.what;
        EXPECT_EQ(settings.dataPoints, test.dataPoints) << test.what;
    }
}

TEST(SettingsTest, CurrentDataTypeRange) {
    // The range is 0 to 200 with both ends included. A value outside it becomes the default 100
    // and is not moved to the nearer end: 201 gives 100, not 200.
    const std::vector<std::pair<int, int>> cases = {{-1, 100},  {0, 0},     {6, 6},    {100, 100},
                                                    {200, 200}, {201, 100}, {250, 100}};
    for (const auto &[stored, expected] : cases) {
        Settings settings;
        settings.currentDataType = stored;
        settings.bringIntoRange();
        EXPECT_EQ(settings.currentDataType, expected) << stored;
    }
}

TEST(SettingsTest, ReadAndWriteInTheProgramDirectory) {
    const TemporaryDirectory directory;
    Settings settings = Settings::defaults(directory.path());
    settings.directories[Settings::Ascii] = "/home/ann/Stock Files";
    settings.periods[Settings::Beta] = 12;
    ASSERT_TRUE(settings.write(directory.path()));
    const std::string bytes = TemporaryDirectory::readFile(directory / "winnow.set");
    EXPECT_TRUE(bytes.starts_with("//Winnow initialization file.  Do not modify.\n100 0\n"));
    // The last value is not followed by a line end, just as in WrittenFile; values added to the
    // tail bring their own line end in front of them.
    EXPECT_FALSE(bytes.ends_with("\n"));

    // Starts as the opposite of what is expected, so the check below proves that load set it.
    bool wasRead = false;
    EXPECT_EQ(Settings::load(directory.path(), &wasRead), settings);
    EXPECT_TRUE(wasRead);
}

TEST(SettingsTest, MissingFileGivesTheDefaults) {
    const TemporaryDirectory directory;
    bool wasRead = true;
    // A file that cannot be read is not an error for the caller: load still returns usable
    // settings, and only wasRead tells them from stored ones.
    EXPECT_EQ(Settings::load(directory.path(), &wasRead), Settings::defaults(directory.path()));
    EXPECT_FALSE(wasRead);
    // A directory in the file's place cannot be read either.
    std::filesystem::create_directory(directory / "winnow.set");
    EXPECT_EQ(Settings::load(directory.path(), &wasRead), Settings::defaults(directory.path()));
    EXPECT_FALSE(wasRead);
}

TEST(SettingsTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    const TemporaryDirectory directory;
    // The old content differs from what is about to be written in every value, so even a partly
    // replaced file could not pass for the old one.
    TemporaryDirectory::writeFile(directory / "winnow.set", WrittenFile);
    testing::CountingFileOperations files;
    // ENOSPC is the error of a full disk, the usual way for a save to fail halfway.
    files.failCall(FileCall::Write, 1, ENOSPC);
    std::string error;
    EXPECT_FALSE(Settings::defaults(directory.path()).write(directory.path(), &error, files));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(TemporaryDirectory::readFile(directory / "winnow.set"), WrittenFile);
}

TEST(SettingsTest, EveryFailingFileCallOfASaveKeepsTheOldFileOrWritesTheNewOne) {
    const TemporaryDirectory directory;
    Settings changed = Settings::defaults(directory.path());
    changed.periods[0] = 17;
    const std::string wanted = changed.toText(directory.path());
    testing::forEachFailingCall(
        [&] { TemporaryDirectory::writeFile(directory / "winnow.set", WrittenFile); },
        [&](FileOperations &files) {
            std::string error;
            // The error text doubles as the result: empty means that the save succeeded. The check
            // that follows relies on this to choose which content to expect.
            return changed.write(directory.path(), &error, files) ? std::string() : error;
        },
        [&](const std::string &fault, const std::string &error) {
            // Only two outcomes are allowed for each fault. If write reported an error, the old
            // bytes must still be there; if it reported none, the new text must be complete. An
            // empty, missing or mixed file fails in both cases.
            EXPECT_EQ(TemporaryDirectory::readFile(directory / "winnow.set"),
                      error.empty() ? wanted : std::string(WrittenFile))
                << fault << ": " << error;
        });
    // A settings file that is no regular file is not read, and nothing waits on it.
    std::filesystem::remove(directory / "winnow.set");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a load that simply opened the path would hang the test. The old file has to go first,
    // because mkfifo fails on an existing name.
    ASSERT_EQ(::mkfifo((directory / "winnow.set").c_str(), 0600), 0);
    bool wasRead = true;
    EXPECT_EQ(Settings::load(directory.path(), &wasRead), Settings::defaults(directory.path()));
    EXPECT_FALSE(wasRead);
}

TEST(SettingsTest, DataTypeDirectories) {
    // Codes 0 and 100 belong to no vendor directory and give nullopt. Since 100 is also the
    // default data type, callers have to expect the empty result.
    const std::vector<std::pair<int, std::optional<Settings::Directory>>> cases = {
        {4, Settings::MetaStock}, {5, Settings::Computrac},    {3, Settings::Csi},
        {6, Settings::Ascii},     {9, Settings::FutureSource}, {10, Settings::Excel},
        {0, std::nullopt},        {100, std::nullopt},
    };
    for (const auto &[code, directory] : cases)
        EXPECT_EQ(Settings::directoryOfDataType(static_cast<DataType>(code)), directory) << code;
}

} // namespace
} // namespace winnow
