// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"
#include "app/FileOperations.h"

#include <filesystem>
#include <string>
#include <vector>

namespace winnow {

// The state the whole program shares while it runs: the program directory, what the last of
// File New, File Open and Add Issues left (with the data type Add Issues imports), the file
// chosen by the last File Open and the recent-file list. The desktop program owns one instance.
// Every file is named by an absolute path made from these; the process's working directory is never
// used.
class ApplicationState {
public:
    // What the last of File New, File Open and choosing a data type in Add Issues left.
    enum class Mode { NewWorksheet, OpenFile, ImportIssues };

    // The settings file keeps the mode and the imported data type in one number: 0 after
    // File New, 100 after File Open, the data type's number while importing.
    static constexpr int NewWorksheetNumber = 0;
    static constexpr int OpenFileNumber = 100;

    // The recent-file list holds this many entries, newest first.
    static constexpr std::size_t RecentFileCount = 4;
    // Its file in the program directory.
    static constexpr const char *RecentFileName = "winnow.mru";
    // The recent screen files are kept beside it, in a list of their own.
    static constexpr const char *RecentScreenFileName = "winnowscreens.mru";

    explicit ApplicationState(std::filesystem::path programDirectory = {});

    // The directory of the settings file, the default data directories and the worksheets
    // written by Save; absolute.
    std::filesystem::path programDirectory;
    // The file name (without directory) chosen by File Open.
    std::string fileToLoad;
    // Worksheet files opened or saved, newest first, at most RecentFileCount.
    std::vector<std::string> recentFiles;
    // Screen files opened or saved, newest first, at most RecentFileCount.
    std::vector<std::string> recentScreens;

    Mode mode() const { return m_mode; }
    // The data type being imported; Unknown unless the mode is ImportIssues.
    DataType importDataType() const { return m_importDataType; }
    void startNewWorksheet();
    void startOpenFile();
    void startImport(DataType type);

    // The mode as the settings file stores it, and back. A number that is neither 0, 100 nor
    // a data type's reads as File New, which like it neither loads a file nor imports.
    int currentDataTypeNumber() const;
    void setCurrentDataTypeNumber(int number);

    // A path as the program uses it: a relative one is taken in the program directory.
    std::filesystem::path resolve(const std::filesystem::path &path) const;

    // Whether a view constructed now loads the file to load instead of starting empty.
    bool nextViewLoadsFile() const { return m_mode == Mode::OpenFile && !fileToLoad.empty(); }

    // Puts a file at the top of the recent-file list, removing an older entry of it.
    void addRecentFile(const std::string &path);
    void removeRecentFile(const std::string &path);
    void addRecentScreen(const std::string &path);

    // Reads and writes the recent-file list, one path a line, in the program directory.
    // A missing or unreadable file leaves the list empty; lines that are empty, too long or
    // hold control characters are passed over. Writing goes through a temporary file and
    // a rename; returns false when it failed, leaving the old file as it was.
    // The recent screens are read and written with them, from and to their own file.
    void readRecentFiles(FileOperations &files = systemFileOperations());
    bool writeRecentFiles(FileOperations &files = systemFileOperations()) const;

private:
    Mode m_mode = Mode::NewWorksheet;
    DataType m_importDataType = DataType::Unknown;
};

} // namespace winnow
