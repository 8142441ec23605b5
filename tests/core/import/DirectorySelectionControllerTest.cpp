// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/DirectorySelectionController.h"

#include "import/ImportState.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A small tree:  root/ms (MASTER, F1.dat, sub/), root/ascii (PRICES.TXT), root/notes.txt
class DirectorySelectionControllerTest : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests of this fixture don't share a tree.
    // Removing it first clears what an interrupted run may have left, which would otherwise appear
    // in the listings; removing a folder that isn't there does no harm.
    void SetUp() override {
        m_root = fs::path(::testing::TempDir()) /
                 ("dirsel-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        // Creates ms on the way to sub. The folders have to come before the files, because opening
        // an output stream doesn't create missing folders.
        fs::create_directories(m_root / "ms" / "sub");
        fs::create_directories(m_root / "ascii");
        touch(m_root / "ms" / "MASTER");
        touch(m_root / "ms" / "F1.dat");
        touch(m_root / "ascii" / "PRICES.TXT");
        touch(m_root / "notes.txt");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The stream is a temporary, so the file is written and closed by the end of the statement and
    // is there for the next listing.
    static void touch(const fs::path &path) { std::ofstream(path) << "x"; }
    std::string path(const std::string &relative) const { return (m_root / relative).string(); }

    fs::path m_root;
    // Shared by all the dialogs of one test, which is how a bookmark set in one dialog shows up in
    // another. Each test starts with a new one.
    ImportState m_state;
};

TEST_F(DirectorySelectionControllerTest, OpensOnTheDirectoryWithItsOwnSubfolders) {
    DirectorySelectionController dialog(m_state);
    dialog.open(path("ms"), DataType::MetaStock);

    EXPECT_EQ(dialog.typeLabel(), "(MetaStock)");
    EXPECT_EQ(dialog.pathText(), path("ms"));
    // Names are compared in order, so this checks the sorting as well, and that the folder sub is
    // kept out of the file list.
    EXPECT_EQ(dialog.files(), (Names{"F1.dat", "MASTER"}));
    // The folder's own subfolders, not its parent's: files are not listed.
    EXPECT_EQ(dialog.listedDirectory(), path("ms"));
    EXPECT_EQ(dialog.directories(), (Names{"..", "sub"}));
    EXPECT_EQ(dialog.result(), DirectorySelectionController::Result::Open);
}

TEST_F(DirectorySelectionControllerTest, StepsIntoSubdirectoriesAndBackUp) {
    DirectorySelectionController dialog(m_state);
    dialog.open(m_root.string(), DataType::MetaStock);

    // Takes a name from the list now shown, not a path. Each step replaces that list, so reaching
    // ms/sub from the root takes two calls, ms and then sub.
    dialog.selectDirectory("ascii");
    EXPECT_EQ(dialog.pathText(), path("ascii"));
    EXPECT_EQ(dialog.files(), Names{"PRICES.TXT"});
    EXPECT_EQ(dialog.directories(), Names{".."});

    dialog.selectDirectory("..");
    EXPECT_EQ(dialog.pathText(), m_root.string());
    EXPECT_EQ(dialog.files(), Names{"notes.txt"});

    dialog.selectDirectory("ms");
    dialog.selectDirectory("sub");
    EXPECT_EQ(dialog.pathText(), path("ms/sub"));
    EXPECT_TRUE(dialog.files().empty());

    dialog.selectDirectory("no-such-entry"); // not in the list: nothing happens
    EXPECT_EQ(dialog.pathText(), path("ms/sub"));
}

TEST_F(DirectorySelectionControllerTest, ChangeAcceptsThePathBoxAndCancelDoesNot) {
    DirectorySelectionController dialog(m_state);
    dialog.open(m_root.string(), DataType::Ascii);
    dialog.selectDirectory("ascii");
    // Stepping through folders only moves the path box; the choice is made here, from whatever
    // folder the box shows at that moment.
    dialog.change();
    EXPECT_EQ(dialog.result(), DirectorySelectionController::Result::Accepted);
    EXPECT_EQ(dialog.chosenPath(), path("ascii"));

    DirectorySelectionController other(m_state);
    other.open(m_root.string(), DataType::Ascii);
    other.selectDirectory("ascii");
    other.cancel();
    EXPECT_EQ(other.result(), DirectorySelectionController::Result::Cancelled);
    // The path box had moved to ascii before the cancel, yet no path is handed out. A caller can't
    // mistake the last folder shown for a choice.
    EXPECT_TRUE(other.chosenPath().empty());
}

TEST_F(DirectorySelectionControllerTest, AMissingDirectorySaysSoAndShowsTheNearestExistingOne) {
    // The remembered default directories are only named, never created.
    DirectorySelectionController dialog(m_state);
    dialog.open(path("never-made"), DataType::Computrac);
    EXPECT_EQ(dialog.missingNote(), "The folder " + path("never-made") +
                                        " does not exist. Showing " + m_root.string() +
                                        ", the nearest folder that does.");
    EXPECT_EQ(dialog.pathText(), m_root.string());
    EXPECT_EQ(dialog.files(), (Names{"notes.txt"}));
    EXPECT_EQ(dialog.listedDirectory(), m_root.string());
    EXPECT_EQ(dialog.directories(), (Names{"..", "ascii", "ms"}));
    EXPECT_FALSE(fs::exists(path("never-made")));

    // Two levels are missing here: the search climbs from deeper to gone, which doesn't exist
    // either, and stops at ms. The listing is then the same as if ms had been opened directly.
    dialog.open(path("ms/gone/deeper"), DataType::MetaStock);
    EXPECT_EQ(dialog.pathText(), path("ms"));
    EXPECT_EQ(dialog.files(), (Names{"F1.dat", "MASTER"}));
    EXPECT_EQ(dialog.directories(), (Names{"..", "sub"}));
    // Stepping on leaves the note behind; an existing folder has none.
    dialog.selectDirectory("sub");
    EXPECT_EQ(dialog.missingNote(), "");
    dialog.open(path("ascii"), DataType::Ascii);
    EXPECT_EQ(dialog.missingNote(), "");
}

TEST_F(DirectorySelectionControllerTest, GoesToATypedOrPastedFolderOrSaysItIsMissing) {
    // The typed text is resolved before it is judged, and the note names the resolved path:
    // "../notes.txt" typed in root/ms is reported as root/notes.txt. When goes is false, the
    // folder shown remains ms.
    struct Case {
        std::string typed;
        bool goes;
        std::string shown; // the folder shown afterwards
        std::string note;
    };
    // Each row types into a dialog shown on root/ms.
    const std::vector<Case> cases = {
        {path("ascii"), true, path("ascii"), ""},                    // an absolute path
        {"..", true, m_root.string(), ""},                           // up one level
        {"sub", true, path("ms/sub"), ""},                           // relative to the folder shown
        {"  \"" + path("ascii") + "/\"\n", true, path("ascii"), ""}, // pasted, quoted, blanks
        {"~/ms", true, path("ms"), ""},                              // the home folder
        {path("nowhere"), false, path("ms"), "The folder " + path("nowhere") + " does not exist."},
        {"../notes.txt", false, path("ms"), path("notes.txt") + " is a file, not a folder."},
    };
    // A new dialog for each case, since a successful move would change the folder that the next
    // relative entry starts from.
    for (const Case &c : cases) {
        DirectorySelectionController dialog(m_state);
        // Makes "~" stand for the test tree, so "~/ms" leads to root/ms and the result doesn't
        // depend on the account running the test.
        dialog.setHomeFolder(m_root.string());
        dialog.open(path("ms"), DataType::MetaStock);
        EXPECT_EQ(dialog.goTo(c.typed), c.goes) << c.typed;
        EXPECT_EQ(dialog.pathText(), c.shown) << c.typed;
        EXPECT_EQ(dialog.listedDirectory(), c.shown) << c.typed;
        EXPECT_EQ(dialog.missingNote(), c.note) << c.typed;
    }
}

TEST_F(DirectorySelectionControllerTest, CompletesFolderNamesAsTyped) {
    // The capital letter is there to show that "/a" finds both Archive and ascii.
    fs::create_directories(m_root / "Archive");
    DirectorySelectionController dialog(m_state);
    dialog.open(path("ms"), DataType::MetaStock);
    EXPECT_EQ(dialog.completions(m_root.string() + "/a"),
              (Names{path("Archive"), path("ascii")})); // without regard to case, no files
    EXPECT_EQ(dialog.completions(m_root.string() + "/m"), Names{path("ms")});
    EXPECT_EQ(dialog.completions("s"), Names{"sub"}); // relative to the folder shown
    // The only entry starting with n is notes.txt, a file, so nothing is offered. Empty input
    // offers nothing either, rather than all the subfolders.
    EXPECT_EQ(dialog.completions(m_root.string() + "/n"), Names{});
    EXPECT_EQ(dialog.completions(""), Names{});
}

TEST_F(DirectorySelectionControllerTest, ChangeRemembersRecentFoldersAndRefusesAMissingOne) {
    DirectorySelectionController dialog(m_state);
    dialog.open(path("ms"), DataType::MetaStock);
    // A refused change returns false and leaves the dialog open, and the missing folder is not
    // added to the recent ones.
    EXPECT_FALSE(dialog.change(path("gone")));
    EXPECT_EQ(dialog.result(), DirectorySelectionController::Result::Open);
    EXPECT_TRUE(dialog.recentFolders().empty());

    EXPECT_TRUE(dialog.change(path("ascii"))); // typed but not yet gone to
    EXPECT_EQ(dialog.chosenPath(), path("ascii"));
    dialog.open(path("ms"), DataType::MetaStock);
    dialog.change();
    // The newest comes first: ascii was accepted before ms, so ms leads. Opening a folder isn't
    // enough to be remembered, only accepting it is.
    EXPECT_EQ(dialog.recentFolders(), (Names{path("ms"), path("ascii")}));

    // A bookmark is one toggle away and shared with the next dialog.
    dialog.toggleBookmark();
    DirectorySelectionController next(m_state);
    next.open(path("ascii"), DataType::Ascii);
    EXPECT_EQ(next.bookmarks(), Names{path("ms")});
    // The answer is about the folder shown, not about whether any bookmark exists. It turns true
    // once the dialog moves to ms, where a second toggle takes the bookmark away again.
    EXPECT_FALSE(next.isBookmarked());
    next.goTo(path("ms"));
    EXPECT_TRUE(next.isBookmarked());
    next.toggleBookmark();
    EXPECT_TRUE(next.bookmarks().empty());
}

TEST_F(DirectorySelectionControllerTest, TypeLabelFollowsTheDataType) {
    struct Case {
        int dataType;
        const char *label;
    };
    // Codes without a label keep the label shown before.
    const Case cases[] = {{3, "(CSI)"},     {4, "(MetaStock)"},   {5, "(Computrac)"},
                          {6, "(ASCII)"},   {9, "(FuturSource)"}, {10, "(EXCEL)"},
                          {100, "(EXCEL)"}, {0, "(EXCEL)"}};
    // One dialog serves all the cases, and their order matters: codes 100 and 0 have no label, so
    // they show the "(EXCEL)" left by code 10. With a new dialog for each case there would be no
    // earlier label to keep.
    DirectorySelectionController dialog(m_state);
    EXPECT_EQ(dialog.typeLabel(), "");
    for (const Case &c : cases) {
        // The cast lets codes such as 100 reach the dialog as they are, so the handling of codes
        // without a label can be tested.
        dialog.open(path("ms"), static_cast<DataType>(c.dataType));
        EXPECT_EQ(dialog.typeLabel(), c.label) << c.dataType;
    }
}

} // namespace
} // namespace winnow
