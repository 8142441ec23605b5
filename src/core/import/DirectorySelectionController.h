#pragma once

#include "app/DataType.h"
#include "app/FileOperations.h"

#include <string>
#include <vector>

namespace winnow {

struct ImportState;

// The "Directory Selection" dialog: the user walks the directory tree and chooses the data
// directory to list. The directory list holds the subdirectories of the directory being
// looked at, after a parent entry ".." when it has a parent; the file list holds that
// directory's ordinary files; the path box shows the directory being looked at. Nothing here
// changes the process's working directory.
class DirectorySelectionController {
public:
    static constexpr const char *ParentEntry = "..";

    enum class Result { Open, Accepted, Cancelled };

    explicit DirectorySelectionController(ImportState &state,
                                          FileOperations &files = systemFileOperations());

    // Opening on a data directory of a data type: the path box shows the path, the file list
    // its files, and the directory list the subdirectories of its parent, so the directory
    // appears among its siblings.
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

    // "Change!": accepts the directory of the path box. "Cancel": closes without a choice.
    void change();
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
    Result m_result = Result::Open;
};

} // namespace winnow
