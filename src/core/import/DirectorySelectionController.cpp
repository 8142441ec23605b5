// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/DirectorySelectionController.h"

#include "app/AsciiCase.h"
#include "app/Paths.h"
#include "import/ImportState.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace winnow {

namespace fs = std::filesystem;

namespace {

// The label of each data type that has one; other codes keep the label shown before.
const char *typeLabelOf(DataType dataType) {
    switch (dataType) {
    case DataType::Csi:
        return "(CSI)";
    case DataType::MetaStock:
        return "(MetaStock)";
    case DataType::Computrac:
        return "(Computrac)";
    case DataType::Ascii:
        return "(ASCII)";
    case DataType::FutureSource:
        return "(FuturSource)";
    case DataType::Excel:
        return "(EXCEL)";
    case DataType::Csv:
        return "(CSV)";
    default:
        return nullptr;
    }
}

// The names of the entries of a directory of one kind, sorted; an unreadable directory gives
// none.
std::vector<std::string> entryNames(FileOperations &files, const std::string &directory,
                                    EntryKind kind) {
    std::vector<std::string> names;
    std::vector<DirectoryEntry> entries;
    // An empty directory is read as the current one. A nonzero return means the read failed, and
    // the entries are then dropped unseen.
    if (files.readDirectory(directory.empty() ? "." : directory.c_str(), entries) != 0)
        return names;
    for (const DirectoryEntry &entry : entries) {
        if (entry.kind == kind)
            names.push_back(entry.name);
    }
    // The order is by byte value, so "Zeta" comes before "alpha".
    std::sort(names.begin(), names.end());
    return names;
}

// An absolute form without "." and ".." steps, so that the parent entry always works.
std::string normalized(const std::string &directory) {
    std::error_code error;
    // The overload that takes an error code does not throw for a failed lookup; the directory then
    // goes back to the caller unchanged.
    fs::path path = fs::absolute(directory.empty() ? fs::path(".") : fs::path(directory), error);
    if (error)
        return directory;
    // The steps are removed from the text alone, without looking at the disk. "/data/ms/../csv/"
    // becomes "/data/csv/", and the loop below then drops the last separator; its size test keeps
    // the root "/" whole.
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == PathSeparator)
        text.pop_back();
    return text;
}

} // namespace

// Only pointers are kept, so the state and the file operations must outlive the controller. The
// lists stay empty until open() or goTo() fills them.
DirectorySelectionController::DirectorySelectionController(ImportState &state,
                                                           FileOperations &files)
    : m_state(&state)
    , m_fileOperations(&files) {}

const std::string &DirectorySelectionController::typeLabel() const {
    return m_state->directoryTypeLabel;
}

// Starts the dialog afresh: the result, the chosen path and the note of an earlier run are reset,
// while the label is kept in the import state. An empty path skips the existence check and lists
// the current directory.
void DirectorySelectionController::open(const std::string &path, DataType dataType) {
    if (const char *label = typeLabelOf(dataType))
        m_state->directoryTypeLabel = label;
    m_result = Result::Open;
    m_chosenPath.clear();
    m_pathText = path;
    m_missingNote.clear();
    if (!path.empty() && !isDirectory(path)) {
        // A data folder that is gone is not shown as if its parent's folders were inside it:
        // the nearest folder that exists is shown as itself, and the note says so.
        std::string existing = normalized(fs::absolute(fs::path(path)).string());
        // Goes up one folder at a time: when only "/data" exists, "/data/old/ms" is tried, then
        // "/data/old", then "/data". The root has no relative part, so the loop ends there even if
        // its stat fails.
        while (!isDirectory(existing) && fs::path(existing).has_relative_path())
            existing = normalized(parentPath(existing));
        m_missingNote = "The folder " + path + " does not exist. Showing " + existing +
                        ", the nearest folder that does.";
        m_pathText = existing;
        listFiles(existing);
        listDirectories(existing);
        return;
    }
    // The path box keeps the path as given while the listed directory is made absolute, so the two
    // texts can differ here; goTo() and selectDirectory() set both to the same text.
    listFiles(path);
    listDirectories(normalized(path));
}

// The steps depend on their order: blanks go first so that the quotes stand at the ends, and
// quotes go before "~" is looked for. With the home folder "/home/u", a blank followed by "'~/ms'"
// gives "/home/u/ms". Whether the folder exists is left to goTo().
std::string DirectorySelectionController::resolveTyped(const std::string &typed) const {
    std::string text = typed;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    text.erase(0, first);
    // A path copied from a file manager or a shell often comes quoted.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    // "~" counts only alone or before a separator; "~old" stays an ordinary relative name.
    if (!m_homeFolder.empty() && !text.empty() && text[0] == '~' &&
        (text.size() == 1 || text[1] == PathSeparator))
        text = m_homeFolder + text.substr(1);
    // Nothing typed, or just a pair of quotes, means the folder already shown.
    if (text.empty())
        return m_listedDirectory;
    fs::path path(text);
    if (path.is_relative())
        path = fs::path(m_listedDirectory) / path;
    return normalized(path.string());
}

// The folder is checked before any list or text is replaced, so a failed call changes the note
// alone.
bool DirectorySelectionController::goTo(const std::string &typed) {
    const std::string directory = resolveTyped(typed);
    if (!isDirectory(directory)) {
        struct stat status {};
        const bool exists = m_fileOperations->stat(directory.c_str(), &status) == 0;
        m_missingNote = exists ? directory + " is a file, not a folder."
                               : "The folder " + directory + " does not exist.";
        return false;
    }
    listDirectories(directory);
    listFiles(directory);
    m_pathText = directory;
    m_missingNote.clear();
    return true;
}

std::vector<std::string> DirectorySelectionController::completions(const std::string &typed) const {
    std::vector<std::string> found;
    if (typed.empty())
        return found;
    // "/data/ms/ab" completes the subfolders of "/data/ms" whose names start with "ab".
    const std::size_t cut = typed.rfind(PathSeparator);
    // The separator stays with the folder part, and results are built on that part as typed:
    // "~/da" completes to "~/data", not to the expanded path. Without a separator the listed
    // directory is searched and bare names come back.
    const std::string folderPart =
        cut == std::string::npos ? std::string() : typed.substr(0, cut + 1);
    const std::string leaf = cut == std::string::npos ? typed : typed.substr(cut + 1);
    const std::string folder = resolveTyped(folderPart.empty() ? std::string(".") : folderPart);
    const std::string wanted = asciiLowerCase(leaf);
    for (const std::string &name : entryNames(*m_fileOperations, folder, EntryKind::Directory)) {
        // An empty last part, as in "/data/ms/", matches every subfolder. A name shorter than the
        // wanted text compares unequal.
        if (asciiLowerCase(name).compare(0, wanted.size(), wanted) == 0)
            found.push_back(folderPart + name);
    }
    return found;
}

const std::vector<std::string> &DirectorySelectionController::recentFolders() const {
    return m_state->folders.recent();
}

const std::vector<std::string> &DirectorySelectionController::bookmarks() const {
    return m_state->folders.bookmarks();
}

// The path box's text is compared exactly, so two spellings of one folder count as different
// bookmarks.
bool DirectorySelectionController::isBookmarked() const {
    return m_state->folders.isBookmarked(m_pathText);
}

// addBookmark() may decline, as when the list is full; isBookmarked() then still gives false.
void DirectorySelectionController::toggleBookmark() {
    if (isBookmarked())
        m_state->folders.removeBookmark(m_pathText);
    else
        m_state->folders.addBookmark(m_pathText);
}

// The mode is looked at only after stat succeeded; a path that cannot be examined counts as no
// directory.
bool DirectorySelectionController::isDirectory(const std::string &path) const {
    struct stat status {};
    return m_fileOperations->stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// An entry must be in the current list, so ".." does nothing at the root, where it is not listed.
void DirectorySelectionController::selectDirectory(const std::string &entry) {
    if (std::find(m_directories.begin(), m_directories.end(), entry) == m_directories.end())
        return;
    // The new path is built before the lists change, because entry may refer to a string inside
    // m_directories, which listDirectories() replaces.
    std::string directory =
        entry == ParentEntry ? parentPath(m_listedDirectory) : joinPath(m_listedDirectory, entry);
    directory = normalized(directory);
    listDirectories(directory);
    listFiles(directory);
    m_pathText = directory;
    m_missingNote.clear();
}

// Takes the path box's text without checking it again. The folder enters the recent list in
// memory; saving that list is a separate call to FolderShortcuts::write().
void DirectorySelectionController::change() {
    m_chosenPath = m_pathText;
    m_result = Result::Accepted;
    m_state->folders.addRecent(m_chosenPath);
}

bool DirectorySelectionController::change(const std::string &typed) {
    // Unchanged text skips goTo(), so the folder opened on is accepted exactly as it was given.
    // When goTo() fails, the result is not touched.
    if (typed != m_pathText && !goTo(typed))
        return false;
    change();
    return true;
}

// Expects a normalized path, since the parent step, the subfolder step and relative typed paths
// all start from m_listedDirectory.
void DirectorySelectionController::listDirectories(const std::string &directory) {
    m_listedDirectory = directory;
    m_directories = entryNames(*m_fileOperations, directory, EntryKind::Directory);
    // Inserted after the sort so that it stays first, and even when the folder could not be read,
    // which leaves a way back up.
    if (fs::path(directory).has_relative_path())
        m_directories.insert(m_directories.begin(), ParentEntry);
}

// Leaves m_listedDirectory alone; listDirectories() is what moves the dialog to another folder.
void DirectorySelectionController::listFiles(const std::string &directory) {
    m_files = entryNames(*m_fileOperations, directory, EntryKind::Regular);
}

} // namespace winnow
