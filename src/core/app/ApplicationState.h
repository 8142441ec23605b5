#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace winnow {

// The state the whole program shares while it runs: the program directory, the current data
// type (which also tells the next worksheet view whether to load a file), the next worksheet
// to create and the recent-file list. The desktop program owns one instance.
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
    // written by Save.
    std::filesystem::path programDirectory;
    // The data type being imported, or NewWorksheetMode / OpenFileMode.
    int currentDataType = NewWorksheetMode;
    // The file name (without directory) chosen by File Open.
    std::string fileToLoad;
    // The title for the next worksheet; empty means a generated one.
    std::string nextWorksheetTitle;
    // Worksheet files opened or saved, newest first, at most RecentFileCount.
    std::vector<std::string> recentFiles;

    // Makes the program directory the working directory again, as every command does before
    // it touches files. Returns false when the directory is gone.
    bool enterProgramDirectory() const;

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
    void readRecentFiles();
    bool writeRecentFiles() const;
};

} // namespace winnow
