// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/FolderShortcuts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

using Folders = std::vector<std::string>;

TEST(FolderShortcutsTest, RecentFoldersAreNewestFirstWithoutRepeats) {
    FolderShortcuts folders;
    for (int i = 0; i < 10; ++i)
        folders.addRecent("/data/" + std::to_string(i));
    // A folder that is already listed moves to the front instead of appearing twice, which leaves
    // "/data/9", the last one added in the loop, in second place.
    folders.addRecent("/data/5");
    ASSERT_EQ(folders.recent().size(), FolderShortcuts::RecentCount);
    EXPECT_EQ(folders.recent().front(), "/data/5");
    EXPECT_EQ(folders.recent()[1], "/data/9");
    folders.addRecent(""); // nothing to remember
    EXPECT_EQ(folders.recent().front(), "/data/5");
}

TEST(FolderShortcutsTest, TextRoundTripsAndDamagedLinesAreSkipped) {
    FolderShortcuts folders;
    folders.addRecent("/b");
    folders.addRecent("/a b");
    EXPECT_TRUE(folders.addBookmark("/mark"));
    EXPECT_FALSE(folders.addBookmark("/mark"));
    // Recent folders are written newest first, so "/a b", added after "/b", leads; bookmarks
    // follow them.
    EXPECT_EQ(folders.toText(), "R /a b\nR /b\nB /mark\n");

    FolderShortcuts read;
    read.parse(folders.toText());
    EXPECT_EQ(read.recent(), folders.recent());
    EXPECT_EQ(read.bookmarks(), folders.bookmarks());

    // Unknown letters, missing blanks, empty paths and control bytes are not folders.
    read.parse("X /x\nR/y\nR \nB /ok\r\nB /bad\x01\nR /r\n");
    // This parse replaces what the first one read, so "/a b" and "/b" are gone, as is "/mark"
    // below. A carriage return at the end of a line is dropped and "/ok" kept, while the control
    // byte costs "/bad" its whole line.
    EXPECT_EQ(read.recent(), Folders{"/r"});
    EXPECT_EQ(read.bookmarks(), Folders{"/ok"});
    read.removeBookmark("/ok");
    EXPECT_TRUE(read.bookmarks().empty());
}

} // namespace
} // namespace winnow
