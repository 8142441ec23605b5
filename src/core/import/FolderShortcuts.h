// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"

#include <filesystem>
#include <string>
#include <vector>

namespace winnow {

// The folders the Directory Selection dialog offers at one click: the folders chosen lately,
// newest first, and the folders the user bookmarked, in the order they were added. They are
// kept from one run to the next in "winnow.dirs" in the program directory, one folder a line
// after a letter and a blank: "R" for a recent folder, "B" for a bookmark. The settings file
// is not touched, so it reads as it always did.
class FolderShortcuts {
public:
    static constexpr const char *FileName = "winnow.dirs";
    static constexpr std::size_t RecentCount = 8;
    static constexpr std::size_t BookmarkCount = 32;

    const std::vector<std::string> &recent() const { return m_recent; }
    const std::vector<std::string> &bookmarks() const { return m_bookmarks; }

    // Puts a folder at the top of the recent folders, removing an older entry of it.
    void addRecent(const std::string &folder);
    // Adds a bookmark at the end unless the folder has one; false when it is not added.
    bool addBookmark(const std::string &folder);
    void removeBookmark(const std::string &folder);
    bool isBookmarked(const std::string &folder) const;

    // Reads the program directory's file; a missing or damaged file leaves the lists empty
    // (lines that are not a letter, a blank and a usable path are skipped).
    void read(const std::filesystem::path &programDirectory,
              FileOperations &files = systemFileOperations());
    bool write(const std::filesystem::path &programDirectory,
               FileOperations &files = systemFileOperations()) const;

    // The file's text, and back.
    std::string toText() const;
    void parse(const std::string &text);

private:
    std::vector<std::string> m_recent;
    std::vector<std::string> m_bookmarks;
};

} // namespace winnow
