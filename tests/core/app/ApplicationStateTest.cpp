// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ApplicationState.h"

#include "app/Settings.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

using testing::TemporaryDirectory;

// Checks the state the application keeps between views: the list of recent files, the mode that
// decides what the next view does, and the number under which the current data type is stored. The
// list is exercised in memory first and then through its file, with one object writing and another
// reading from the same directory. The mode tests go through the open and import calls, and
// through a settings text that is written, parsed and written again. Tests that touch no files use
// a directory name that need not exist.
TEST(ApplicationStateTest, RecentFilesKeepTheNewestFourOnce) {
    ApplicationState state("/nowhere");
    for (const char *path : {"/a.wnw", "/b.wnw", "/c.wnw", "/d.wnw", "/e.wnw"})
        state.addRecentFile(path);
    // Five paths went in, newest first, so the oldest, /a.wnw, has dropped out.
    EXPECT_EQ(state.recentFiles,
              (std::vector<std::string>{"/e.wnw", "/d.wnw", "/c.wnw", "/b.wnw"}));

    // Opening a listed file again moves it to the top instead of listing it twice.
    state.addRecentFile("/c.wnw");
    EXPECT_EQ(state.recentFiles,
              (std::vector<std::string>{"/c.wnw", "/e.wnw", "/d.wnw", "/b.wnw"}));

    state.removeRecentFile("/e.wnw");
    // Neither path may be listed although the removal left room for a fourth. The list is stored
    // one path per line, so a line break would split an entry in two.
    state.addRecentFile("");
    state.addRecentFile("/with\nline break");
    EXPECT_EQ(state.recentFiles, (std::vector<std::string>{"/c.wnw", "/d.wnw", "/b.wnw"}));
}

TEST(ApplicationStateTest, RecentFileListRoundTrip) {
    TemporaryDirectory directory;
    ApplicationState written(directory.path());
    written.addRecentFile("/data/tech.wnw");
    written.addRecentFile("/data/my list.wnw");
    ASSERT_TRUE(written.writeRecentFiles());

    ApplicationState read(directory.path());
    read.readRecentFiles();
    EXPECT_EQ(read.recentFiles, written.recentFiles);
}

TEST(ApplicationStateTest, DamagedOrMissingRecentFileList) {
    TemporaryDirectory directory;
    ApplicationState state(directory.path());
    // An entry set beforehand shows that reading replaces the list instead of adding to it.
    state.recentFiles = {"/stale.wnw"};
    state.readRecentFiles();
    EXPECT_TRUE(state.recentFiles.empty()) << "no file, no entries";

    // Empty lines, control characters, duplicates and entries past the fourth are dropped;
    // CR LF line ends are read as well.
    TemporaryDirectory::writeFile(directory / ApplicationState::RecentFileName,
                                  std::string("/one.wnw\r\n\n/bad\x01name\n/one.wnw\n/two.wnw\n") +
                                      std::string(5000, 'x') +
                                      "\n/three.wnw\n/four.wnw\n/five.wnw\n");
    state.readRecentFiles();
    // The line of 5000 letters is missing too, and dropped lines use up none of the four places:
    // /four.wnw still gets in and /five.wnw does not.
    EXPECT_EQ(state.recentFiles,
              (std::vector<std::string>{"/one.wnw", "/two.wnw", "/three.wnw", "/four.wnw"}));
}

TEST(ApplicationStateTest, TheNextViewLoadsAFileOnlyAfterFileOpen) {
    ApplicationState state("/nowhere");
    EXPECT_FALSE(state.nextViewLoadsFile());
    state.fileToLoad = "tech.wnw";
    // A file name alone is not enough; the mode has to be the one set by startOpenFile.
    EXPECT_FALSE(state.nextViewLoadsFile()) << "File New's mode";
    state.startOpenFile();
    EXPECT_TRUE(state.nextViewLoadsFile());
    state.startImport(DataType::MetaStock);
    EXPECT_FALSE(state.nextViewLoadsFile());
}

TEST(ApplicationStateTest, TheSettingsFileKeepsTheCurrentDataTypeNumber) {
    struct Case {
        int stored;
        ApplicationState::Mode mode;
        DataType importType;
        int written;
    };
    using Mode = ApplicationState::Mode;
    // The last column is the number expected back. It equals the stored one except for 7 and 150,
    // which come back as 0.
    const Case cases[] = {
        {0, Mode::NewWorksheet, DataType::Unknown, 0},
        {100, Mode::OpenFile, DataType::Unknown, 100},
        {3, Mode::ImportIssues, DataType::Csi, 3},
        {4, Mode::ImportIssues, DataType::MetaStock, 4},
        {5, Mode::ImportIssues, DataType::Computrac, 5},
        {6, Mode::ImportIssues, DataType::Ascii, 6},
        {9, Mode::ImportIssues, DataType::FutureSource, 9},
        {10, Mode::ImportIssues, DataType::Excel, 10},
        {11, Mode::ImportIssues, DataType::Csv, 11},
        // Numbers of no data type neither load a file nor import, as after File New.
        {7, Mode::NewWorksheet, DataType::Unknown, 0},
        {150, Mode::NewWorksheet, DataType::Unknown, 0},
    };
    for (const Case &c : cases) {
        Settings settings = Settings::defaults("/nowhere");
        settings.currentDataType = c.stored;
        Settings read;
        // Going through the text form tests the number as the settings file would hold it.
        ASSERT_TRUE(read.parse(settings.toText("/nowhere"), "/nowhere"));
        ApplicationState state("/nowhere");
        state.setCurrentDataTypeNumber(read.currentDataType);
        EXPECT_EQ(state.mode(), c.mode) << c.stored;
        EXPECT_EQ(state.importDataType(), c.importType) << c.stored;
        read.currentDataType = state.currentDataTypeNumber();
        // Only the number differs from the original settings, so comparing whole texts also
        // catches a change to another setting.
        Settings expected = settings;
        expected.currentDataType = c.written;
        EXPECT_EQ(read.toText("/nowhere"), expected.toText("/nowhere")) << c.stored;
    }
}

} // namespace
} // namespace winnow
