// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"
#include "app/FileOperations.h"

#include <string>
#include <vector>

namespace winnow {

struct ImportState;

// The "Directory Selection" dialog: the user walks the directory tree, or types or pastes a
// path, and chooses the data directory to list. The directory list holds the subdirectories
// of the directory being looked at, after a parent entry ".." when it has a parent; the file
// list holds that directory's ordinary files; the path box shows the directory being looked
// at. The recent folders and the bookmarks of the import state are one click away. Nothing
// here changes the process's working directory.
class DirectorySelectionController {
public:
    static constexpr const char *ParentEntry = "..";

    enum class Result { Open, Accepted, Cancelled };

    explicit DirectorySelectionController(ImportState &state,
                                          FileOperations &files = systemFileOperations());

    // Opening on a data directory of a data type: the path box shows the path, the file list
    // its files, and the directory list its subdirectories.
    void open(const std::string &path, DataType dataType);

    // The label beside "Select a directory for:", such as "(MetaStock)".
    const std::string &typeLabel() const;
    const std::string &pathText() const { return m_pathText; }
    const std::string &listedDirectory() const { return m_listedDirectory; }
    const std::vector<std::string> &directories() const { return m_directories; }
    const std::vector<std::string> &files() const { return m_files; }
    // When the directory opened on does not exist: a sentence that says so and names the
    // nearest existing folder, which the lists then show. Empty otherwise.
    const std::string &missingNote() const { return m_missingNote; }

    // A click (or a key move) onto an entry of the directory list: steps into that
    // subdirectory, or up for the parent entry. Unknown entries are ignored.
    void selectDirectory(const std::string &entry);

    // Return in the path box: goes to the folder typed or pasted there (relative to the folder
    // shown, so ".." goes up one level; blanks around it and enclosing quotes are dropped,
    // and "~" at its start is the home folder given). A folder that does not exist, or a file,
    // leaves everything as it was and says so in the note; returns whether it went.
    bool goTo(const std::string &typed);
    // The folders that complete a typed path: the subfolders of the typed path's folder whose
    // names start with its last part (without regard to case), as full paths, sorted.
    std::vector<std::string> completions(const std::string &typed) const;
    // The folder a typed path names, made absolute against the folder shown.
    std::string resolveTyped(const std::string &typed) const;
    // The home folder "~" stands for in typed paths; empty when there is none.
    void setHomeFolder(std::string folder) { m_homeFolder = std::move(folder); }

    // The folders chosen lately, newest first, and the bookmarks; a click on one goes there.
    const std::vector<std::string> &recentFolders() const;
    const std::vector<std::string> &bookmarks() const;
    // Bookmarks the folder shown, or removes its bookmark when it has one.
    void toggleBookmark();
    bool isBookmarked() const;

    // "Change!": accepts the directory of the path box. With the text of the path box as typed,
    // a typed folder is gone to first, and a folder that does not exist keeps the dialog open
    // (false). The folder accepted becomes the newest recent folder.
    void change();
    bool change(const std::string &typed);
    void cancel() { m_result = Result::Cancelled; }

    Result result() const { return m_result; }
    // The chosen directory after "Change!".
    const std::string &chosenPath() const { return m_chosenPath; }

private:
    void listDirectories(const std::string &directory);
    void listFiles(const std::string &directory);
    bool isDirectory(const std::string &path) const;

    ImportState *m_state;
    FileOperations *m_fileOperations;
    std::string m_pathText;
    std::string m_listedDirectory;
    std::vector<std::string> m_directories;
    std::vector<std::string> m_files;
    std::string m_chosenPath;
    std::string m_missingNote;
    std::string m_homeFolder;
    Result m_result = Result::Open;
};

} // namespace winnow
