// SPDX-License-Identifier: GPL-3.0-or-later
#include "demodata/VendorFileWriter.h"
#include "support/TemporaryDirectory.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace winnow {
namespace {

// Runs the command-line program as a separate process and checks the list and demo commands by
// exit status, standard output and standard error. The tests build their input in a fresh
// TemporaryDirectory or use the real data, pass the arguments to runCli, which starts the program
// through a shell, and compare the CliRun it returns. The statuses seen here are 0 for a completed
// listing, 1 for a directory whose contents fail, and 2 for usage errors and paths that cannot be
// read. The same scratch directory also receives the captured standard error, as stderr.txt.
struct CliRun {
    // Stays -1 when the pipe cannot be opened or no normal exit is reported, so it matches none of
    // the expected statuses 0, 1 and 2.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs winnow2-cli with arguments (each quoted for the shell) and collects its output.
CliRun runCli(const std::vector<std::string> &arguments,
              const testing::TemporaryDirectory &scratch) {
    std::string command = WINNOW_CLI_PATH;
    for (const std::string &argument : arguments) {
        std::string quoted = "'";
        // Inside single quotes the shell takes everything literally except the quote itself, which
        // has to close the string, add an escaped quote and open it again: it's becomes 'it'\''s'.
        // The final closing quote is added with the argument below.
        for (char c : argument)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += " " + quoted + "'";
    }
    // popen carries standard output alone, so standard error goes through a file and the two can
    // be compared separately.
    const std::string errFile = (scratch / "stderr.txt").string();
    command += " 2>'" + errFile + "'";
    CliRun run;
    std::FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t got;
    // Reading to the end before pclose keeps the program from blocking on a full pipe. Appending
    // by length also keeps any null bytes in the output.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, got);
    const int status = pclose(pipe);
    // pclose returns a wait status, not an exit code, so it has to be decoded first.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after pclose, when the program has ended and the file is complete.
    run.err = testing::TemporaryDirectory::readFile(errFile);
    return run;
}

const std::string RealData = std::string(WINNOW_TEST_DATA_DIR) + "/metastock-real";

TEST(ListCommandTest, ListsAMetaStockDirectoryRowByRow) {
    testing::TemporaryDirectory scratch;
    const CliRun run = runCli({"list", "--type", "metastock", RealData + "/equis_b"}, scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    // Dates are the year minus 1900 followed by month and day: 970923 is 23 September 1997 and
    // 1111227 is 27 December 2011. The spaces after the first two symbols are part of the expected
    // text, while the two .MWD rows come without padding.
    EXPECT_EQ(run.out, "F1\t28\t7\tDaily\t.DJX         \t1/100 Dow Jones INDU\t970923\t1111227\n"
                       "F2\t28\t7\tDaily\t.FCHI        \tCAC 40 INDICE  \t880819\t1111227\n"
                       "F256.MWD\t28\t7\tDaily\tAZM.L\tAZM.L\t961231\t1090724\n"
                       "F2853.MWD\t28\t7\tDaily\t.N225\tNIKKEI 225 INDEX\t820104\t1111227\n");
    EXPECT_EQ(run.err, "");
}

TEST(ListCommandTest, ListsEveryDataType) {
    testing::TemporaryDirectory scratch;
    std::filesystem::create_directory(scratch / "csi");
    // Only the name and code are set. The expected row then shows the words start and end where
    // other types show dates.
    demodata::QMasterEntry corn;
    corn.name = "CORN";
    corn.code = "C2";
    testing::TemporaryDirectory::writeFile(scratch / "csi" / "QMASTER",
                                           demodata::encodeQMasterFile({corn}));
    std::filesystem::create_directory(scratch / "text");
    // One file with a single record and one empty file. The mixed case of the names matters too:
    // a.txt is expected first, although a plain byte comparison would put B.TXT before it.
    testing::TemporaryDirectory::writeFile(scratch / "text" / "B.TXT", "1240102\t2\t1\t1.5\t100\n");
    testing::TemporaryDirectory::writeFile(scratch / "text" / "a.txt", "");

    // The ascii and excel types read the same folder and must give the same rows, with xxxxxx in
    // the date and count columns of the empty file. A futuresource listing of that folder finds
    // nothing, which still counts as success with status 0.
    const struct {
        const char *type;
        std::string directory;
        std::string out;
    } cases[] = {
        {"csi", (scratch / "csi").string(),
         "F001.dta\tDaily\tC2   \tstart\tend\tCORN               \n"},
        {"ascii", (scratch / "text").string(),
         "a.txt\txxxxxx\txxxxxx\txxxxxx\nB.TXT\t1240102\t1240102\t0\n"},
        {"excel", (scratch / "text").string(),
         "a.txt\txxxxxx\txxxxxx\txxxxxx\nB.TXT\t1240102\t1240102\t0\n"},
        {"computrac", RealData + "/stooq",
         "F1\t28\t7\tunknow\t2HR.DE       \tH&R            \t1131115\t1131122\n"},
        {"futuresource", (scratch / "text").string(), ""},
    };
    for (const auto &c : cases) {
        const CliRun run = runCli({"list", "--type", c.type, c.directory}, scratch);
        EXPECT_EQ(run.status, 0) << c.type << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.type;
    }
}

// Status 1 is for directories that can be read but do not hold a sound listing, as opposed to
// status 2 in the next test. The first two cases list the scratch directory itself, which has the
// csi folder and stderr.txt but no master file of either kind.
TEST(ListCommandTest, FailedListingsExitWithOne) {
    testing::TemporaryDirectory scratch;
    // A QMASTER without its end record: the entries read stay, the status says so.
    std::filesystem::create_directory(scratch / "csi");
    demodata::QMasterEntry gold;
    gold.name = "GOLD";
    gold.code = "GC";
    testing::TemporaryDirectory::writeFile(scratch / "csi" / "QMASTER",
                                           demodata::encodeQMasterFile({gold}, false));
    const struct {
        const char *type;
        std::string directory;
        std::string out;
        std::string err;
    } cases[] = {
        {"metastock", scratch.path().string(), "",
         "Cannot find the 'master' file. Change to the correct directory.\n"},
        {"csi", scratch.path().string(), "",
         "Cannot find the 'qmaster' file. Change to the correct directory.\n"},
        {"csi", (scratch / "csi").string(),
         "F001.dta\tDaily\tGC   \tstart\tend\tGOLD               \n",
         "The 'qmaster' file may contain errors.\n"},
    };
    for (const auto &c : cases) {
        const CliRun run = runCli({"list", "--type", c.type, c.directory}, scratch);
        EXPECT_EQ(run.status, 1) << c.type;
        EXPECT_EQ(run.out, c.out) << c.type;
        EXPECT_EQ(run.err, c.err) << c.type;
    }
}

TEST(ListCommandTest, ADirectoryThatCannotBeReadIsAFileError) {
    testing::TemporaryDirectory scratch;
    // Nothing creates this path, so opening it has to fail.
    const std::string missing = (scratch / "missing").string();
    const std::string file = (scratch / "file.txt").string();
    testing::TemporaryDirectory::writeFile(file, "1240102\t2\t1\t1.5\t100\n");
    // The path comes last in each argument list, so arguments.back() can label a failure. The
    // second case shows that -q does not silence the error.
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"list", "--type", "csv", missing},
         "winnow2-cli list: " + missing + ": No such file or directory\n"},
        {{"list", "-q", "--type", "csv", "-r", missing},
         "winnow2-cli list: " + missing + ": No such file or directory\n"},
        {{"list", "--type", "metastock", missing},
         "winnow2-cli list: " + missing + ": No such file or directory\n"},
        {{"list", "--type", "ascii", file}, "winnow2-cli list: " + file + ": Not a directory\n"},
    };
    for (const auto &c : cases) {
        const CliRun run = runCli(c.arguments, scratch);
        EXPECT_EQ(run.status, 2) << c.arguments.back();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(ListCommandTest, StatusOfACompletedListingGoesToStandardError) {
    testing::TemporaryDirectory scratch;
    // A master file without entries is a valid, empty directory: the status is 0 and the notice
    // goes to standard error, so a consumer of standard output reads nothing.
    testing::TemporaryDirectory::writeFile(scratch / "MASTER", demodata::encodeMasterFile({}, 0));
    const CliRun run = runCli({"list", "--type", "metastock", scratch.path().string()}, scratch);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Empty directory.  Change to another directory.\n");
}

TEST(ListCommandTest, UsageErrorsExitWithTwo) {
    testing::TemporaryDirectory scratch;
    // These cover a missing type, a missing directory, an option without its value, an unknown
    // type, a surplus operand, an unknown option, --follow-links without a recursive walk, and
    // demo with no operand or two.
    const std::vector<std::vector<std::string>> cases = {
        {"list"},
        {"list", RealData + "/equis_b"},
        {"list", "--type", "metastock"},
        {"list", "--type"},
        {"list", "--type", "quotes", RealData + "/equis_b"},
        {"list", "--type", "metastock", RealData + "/equis_b", "extra"},
        {"list", "--verbose", "--type", "metastock", RealData + "/equis_b"},
        {"list", "--type", "csv", "--follow-links", RealData + "/equis_b"},
        {"demo"},
        {"demo", "a", "b"},
    };
    for (const auto &arguments : cases) {
        const CliRun run = runCli(arguments, scratch);
        EXPECT_EQ(run.status, 2) << arguments.size();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage"), std::string::npos) << run.err;
    }
}

// A recursive CSV listing leaves links to folders alone (one to "/" would walk the whole
// machine); --follow-links follows those inside the tree and names the others.
TEST(ListCommandTest, RecursiveCsvListingsFollowLinksOnlyWhenAsked) {
    // Three links test the walk: root leaves the tree for the whole file system, up points to the
    // tree's own parent and so would loop, and again points to a folder that the walk reaches
    // anyway.
    testing::TemporaryDirectory scratch;
    const std::filesystem::path tree = scratch / "tree";
    std::filesystem::create_directories(tree / "sub");
    testing::TemporaryDirectory::writeFile(tree / "sub" / "a.csv", "Date,Close\n2024-01-02,1\n");
    testing::TemporaryDirectory::writeFile(scratch / "outside.csv", "Date,Close\n2024-01-02,1\n");
    std::filesystem::create_directory_symlink("/", tree / "root");
    std::filesystem::create_directory_symlink(scratch.path(), tree / "up");
    std::filesystem::create_directory_symlink(tree / "sub", tree / "again");
    // Both runs must print this one row. Following again leads to sub a second time, yet a.csv may
    // not be listed twice, and outside.csv, which lies beyond the tree, may not appear.
    const std::string listed = "sub/a.csv\t1240102\t1240102\t1\tA\tDaily\n";
    const struct {
        std::vector<std::string> options;
        std::string err;
    } cases[] = {
        {{"-r"}, ""},
        {{"-r", "--follow-links"},
         "2 links lead out of the listed folder and were not followed: root; up.\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> arguments = {"list", "--type", "csv", tree.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliRun run = runCli(arguments, scratch);
        EXPECT_EQ(run.status, 0) << c.options.size();
        EXPECT_EQ(run.out, listed) << c.options.size();
        EXPECT_EQ(run.err, c.err) << c.options.size();
    }
}

TEST(ListCommandTest, DemoWritesDirectoriesTheListShows) {
    testing::TemporaryDirectory scratch;
    const std::string demo = (scratch / "demo").string();
    CliRun run = runCli({"demo", demo}, scratch);
    // An ASSERT, because the listings below read the directories this run writes.
    ASSERT_EQ(run.status, 0) << run.err;

    run = runCli({"list", "--type", "metastock", demo + "/MS"}, scratch);
    EXPECT_EQ(run.status, 0);
    // Compares the first row alone. If there were no newline, find would return npos and substr
    // would give the whole output.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "F1\t28\t7\tDaily\tINDEX        \tMARKET INDEX   \t1240102\t1261116");
    run = runCli({"list", "--type", "ascii", demo + "/ASCII"}, scratch);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("ACME.TXT\t1240102\t1261116\t749\n"), std::string::npos) << run.out;
}

} // namespace
} // namespace winnow
