#pragma once

#include "app/FileOperations.h"

#include <filesystem>
#include <string>
#include <vector>

namespace winnow {

// The state the whole program shares while it runs: the program directory, the current data
// type (File New and File Open also leave their mode in it), the file chosen by the last
// File Open and the recent-file list. The desktop program owns one instance. Every file is
// named by an absolute path made from these; the process's working directory is never used.
class ApplicationState {
public:
    // The current data type after File New and after File Open. Neither is a data type.
    static constexpr int NewWorksheetMode = 0;
    static constexpr int OpenFileMode = 100;

    // The recent-file list holds this many entries, newest first.
    static constexpr std::size_t RecentFileCount = 4;
    // Its file in the program directory.
    static constexpr const char *RecentFileName = "winnow.mru";

    explicit ApplicationState(std::filesystem::path programDirectory = {});

    // The directory of the settings file, the default data directories and the worksheets
    // written by Save; absolute.
    std::filesystem::path programDirectory;
    // The data type being imported, or NewWorksheetMode / OpenFileMode.
    int currentDataType = NewWorksheetMode;
    // The file name (without directory) chosen by File Open.
    std::string fileToLoad;
    // Worksheet files opened or saved, newest first, at most RecentFileCount.
    std::vector<std::string> recentFiles;

    // A path as the program uses it: a relative one is taken in the program directory.
    std::filesystem::path resolve(const std::filesystem::path &path) const;

    // Whether a view constructed now loads the file to load instead of starting empty.
    bool nextViewLoadsFile() const {
        return currentDataType == OpenFileMode && !fileToLoad.empty();
    }

    // Puts a file at the top of the recent-file list, removing an older entry of it.
    void addRecentFile(const std::string &path);
    void removeRecentFile(const std::string &path);

    // Reads and writes the recent-file list, one path a line, in the program directory.
    // A missing or unreadable file leaves the list empty; lines that are empty, too long or
    // hold control characters are passed over. Writing goes through a temporary file and
    // a rename; returns false when it failed, leaving the old file as it was.
    void readRecentFiles(FileOperations &files = SystemFileOperations());
    bool writeRecentFiles(FileOperations &files = SystemFileOperations()) const;
};

} // namespace winnow
