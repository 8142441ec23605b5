/*
 * Lets the user browse to a directory, keeping a list of regular files beside a list of
 * directories to move to. open() shows the path's own files with the folders of its parent, so
 * that its siblings can be picked; selectDirectory then moves both lists into the picked folder.
 * The path text follows each move, and change() takes it as the result. The type label lives in
 * the import state and so outlasts a single dialog.
 */
#include "import/DirectorySelectionController.h"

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
    // An empty name stands for the working directory.
    if (files.readDirectory(directory.empty() ? "." : directory.c_str(), entries) != 0)
        return names;
    for (const DirectoryEntry &entry : entries) {
        if (entry.kind == kind)
            names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An absolute form without "." and ".." steps, so that the parent entry always works.
std::string normalized(const std::string &directory) {
    std::error_code error;
    fs::path path = fs::absolute(directory.empty() ? fs::path(".") : fs::path(directory), error);
    if (error)
        return directory;
    std::string text = path.lexically_normal().string();
    // Normalising keeps a trailing separator, so "/data/" is cut to "/data" here; the size test
    // spares the root, "/".
    while (text.size() > 1 && text.back() == PathSeparator)
        text.pop_back();
    return text;
}

} // namespace

DirectorySelectionController::DirectorySelectionController(ImportState &state,
                                                           FileOperations &files)
    : m_state(&state)
    , m_fileOperations(&files) {}

const std::string &DirectorySelectionController::typeLabel() const {
    return m_state->directoryTypeLabel;
}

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
        // If only /data exists, /data/old/x is shortened to /data/old and then to /data. The root
        // has no relative path, which ends the climb there at the latest.
        while (!isDirectory(existing) && fs::path(existing).has_relative_path())
            existing = normalized(parentPath(existing));
        m_missingNote = "The folder " + path + " does not exist. Showing " + existing +
                        ", the nearest folder that does.";
        m_pathText = existing;
        listFiles(existing);
        listDirectories(existing);
        return;
    }
    listFiles(path);
    // From here m_listedDirectory is the parent, so a picked entry is joined to that and not to
    // the path shown.
    listDirectories(normalized(parentPath(path)));
}

bool DirectorySelectionController::isDirectory(const std::string &path) const {
    // A path that cannot be examined counts as no directory.
    struct stat status {};
    return m_fileOperations->stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void DirectorySelectionController::selectDirectory(const std::string &entry) {
    // Only an entry now in the list can be picked; for another name nothing changes.
    if (std::find(m_directories.begin(), m_directories.end(), entry) == m_directories.end())
        return;
    // Worked out before listDirectories replaces m_listedDirectory, on which it depends.
    std::string directory =
        entry == ParentEntry ? parentPath(m_listedDirectory) : joinPath(m_listedDirectory, entry);
    directory = normalized(directory);
    listDirectories(directory);
    listFiles(directory);
    m_pathText = directory;
    m_missingNote.clear();
}

// Takes the path as shown, even when nothing was picked since open().
void DirectorySelectionController::change() {
    m_chosenPath = m_pathText;
    m_result = Result::Accepted;
}

void DirectorySelectionController::listDirectories(const std::string &directory) {
    m_listedDirectory = directory;
    m_directories = entryNames(*m_fileOperations, directory, EntryKind::Directory);
    // Added after the sort so that it stands first; the root has no parent and gets no such entry.
    if (fs::path(directory).has_relative_path())
        m_directories.insert(m_directories.begin(), ParentEntry);
}

void DirectorySelectionController::listFiles(const std::string &directory) {
    m_files = entryNames(*m_fileOperations, directory, EntryKind::Regular);
}

} // namespace winnow
