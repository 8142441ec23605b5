// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/FolderShortcuts.h"

#include "app/AtomicFileWriter.h"
#include "app/RegularFile.h"

#include <algorithm>

namespace winnow {

namespace {

// The file holds a few dozen short lines; a larger one is damaged and is not read.
constexpr std::size_t MaximumFileBytes = std::size_t{256} * 1024;
// Counted in bytes; a path of exactly 4096 is still accepted.
constexpr std::size_t MaximumPathLength = 4096;

// Control characters are refused because the file holds one folder a line, and a line break in a
// path would split its entry. The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting
// as negative where char is signed.
bool isUsableFolder(const std::string &folder) {
    if (folder.empty() || folder.size() > MaximumPathLength)
        return false;
    return std::none_of(folder.begin(), folder.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

} // namespace

// With A, B, C in the list, adding C gives C, A, B. A ninth folder pushes out the oldest.
void FolderShortcuts::addRecent(const std::string &folder) {
    if (!isUsableFolder(folder))
        return;
    m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), folder), m_recent.end());
    m_recent.insert(m_recent.begin(), folder);
    if (m_recent.size() > RecentCount)
        m_recent.resize(RecentCount);
}

// A full list refuses the new bookmark instead of dropping an old one.
bool FolderShortcuts::addBookmark(const std::string &folder) {
    if (!isUsableFolder(folder) || isBookmarked(folder) || m_bookmarks.size() >= BookmarkCount)
        return false;
    m_bookmarks.push_back(folder);
    return true;
}

void FolderShortcuts::removeBookmark(const std::string &folder) {
    m_bookmarks.erase(std::remove(m_bookmarks.begin(), m_bookmarks.end(), folder),
                      m_bookmarks.end());
}

bool FolderShortcuts::isBookmarked(const std::string &folder) const {
    return std::find(m_bookmarks.begin(), m_bookmarks.end(), folder) != m_bookmarks.end();
}

// Both lists are written front to back, the order in which parse() appends them. At most 40 lines
// of up to 4099 bytes make 163960, which stays below the limit read() sets.
std::string FolderShortcuts::toText() const {
    std::string text;
    for (const std::string &folder : m_recent)
        text += "R " + folder + "\n";
    for (const std::string &folder : m_bookmarks)
        text += "B " + folder + "\n";
    return text;
}

// Replaces both lists, even when no line is usable.
void FolderShortcuts::parse(const std::string &text) {
    m_recent.clear();
    m_bookmarks.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack its line break.
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The shortest usable line has three characters, such as "R /".
        if (line.size() < 3 || line[1] != ' ')
            continue;
        const std::string folder = line.substr(2);
        if (!isUsableFolder(folder))
            continue;
        // Recent folders are appended rather than passed to addRecent(), which would turn the
        // newest-first order around. Of duplicates the first stays; addBookmark() does its own
        // checks for duplicates and room.
        if (line[0] == 'R' && m_recent.size() < RecentCount &&
            std::find(m_recent.begin(), m_recent.end(), folder) == m_recent.end())
            m_recent.push_back(folder);
        else if (line[0] == 'B')
            addBookmark(folder);
    }
}

void FolderShortcuts::read(const std::filesystem::path &programDirectory, FileOperations &files) {
    std::string text;
    if (readRegularFile(files, (programDirectory / FileName).string(), MaximumFileBytes, text) !=
        FileReadResult::Read) {
        // Lists from before the call must not outlive a failed read.
        m_recent.clear();
        m_bookmarks.clear();
        return;
    }
    parse(text);
}

bool FolderShortcuts::write(const std::filesystem::path &programDirectory,
                            FileOperations &files) const {
    return AtomicFileWriter::write(programDirectory / FileName, toText(), nullptr, files);
}

} // namespace winnow
