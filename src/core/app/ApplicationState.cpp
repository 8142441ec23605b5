// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ApplicationState.h"

#include "app/AtomicFileWriter.h"
#include "app/RegularFile.h"

#include <algorithm>
#include <system_error>

namespace winnow {

namespace {

// A recent-file list larger than this is damaged beyond use and is not read.
constexpr std::size_t MaximumRecentFileBytes = std::size_t{1024} * 1024;

// A path longer than this in the list file is not one the program wrote.
constexpr std::size_t MaximumPathLength = 4096;

// Used both when a path is added and when a list is read, so a path that would break the
// one-path-a-line format never gets in through either.
bool isUsablePath(const std::string &line) {
    if (line.empty() || line.size() > MaximumPathLength)
        return false;
    // The cast matters where char is signed: the bytes of a UTF-8 character would be negative
    // there, hence below 0x20, and the path would be refused.
    return std::none_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

} // namespace

ApplicationState::ApplicationState(std::filesystem::path directory)
    : programDirectory(std::move(directory)) {
    // The working directory is read once, at start-up, when no directory is given.
    std::error_code error;
    // The overloads taking an error code are used so that a failed lookup does not throw; the code
    // itself is not looked at.
    if (programDirectory.empty())
        programDirectory = std::filesystem::current_path(error);
    else if (programDirectory.is_relative())
        programDirectory = std::filesystem::absolute(programDirectory, error);
}

void ApplicationState::startNewWorksheet() {
    m_mode = Mode::NewWorksheet;
    // Clearing the type here and in startOpenFile keeps it Unknown outside ImportIssues.
    m_importDataType = DataType::Unknown;
}

void ApplicationState::startOpenFile() {
    m_mode = Mode::OpenFile;
    m_importDataType = DataType::Unknown;
}

void ApplicationState::startImport(DataType type) {
    m_mode = Mode::ImportIssues;
    m_importDataType = type;
}

int ApplicationState::currentDataTypeNumber() const {
    switch (m_mode) {
    case Mode::NewWorksheet:
        return NewWorksheetNumber;
    case Mode::OpenFile:
        return OpenFileNumber;
    case Mode::ImportIssues:
        return dataTypeNumber(m_importDataType);
    }
    // Reached only if the mode holds none of the enumerators.
    return NewWorksheetNumber;
}

// Goes through the start methods so that mode and data type change together. The number 100 is
// tested first and so always means File Open.
void ApplicationState::setCurrentDataTypeNumber(int number) {
    if (number == OpenFileNumber)
        startOpenFile();
    else if (const std::optional<DataType> type = dataTypeOfNumber(number))
        startImport(*type);
    else
        startNewWorksheet();
}

std::filesystem::path ApplicationState::resolve(const std::filesystem::path &path) const {
    // An empty path stays empty; joined to the program directory it would name the directory
    // itself.
    if (path.empty() || path.is_absolute())
        return path;
    return programDirectory / path;
}

void ApplicationState::addRecentFile(const std::string &path) {
    if (!isUsablePath(path))
        return;
    // Removing before inserting keeps each path in the list once. With a, b, c, d held, adding c
    // gives c, a, b, d, while adding e gives e, a, b, c and drops d.
    removeRecentFile(path);
    recentFiles.insert(recentFiles.begin(), path);
    if (recentFiles.size() > RecentFileCount)
        recentFiles.resize(RecentFileCount);
}

void ApplicationState::removeRecentFile(const std::string &path) {
    // Paths are compared as exact text, so two spellings of one file count as two entries.
    recentFiles.erase(std::remove(recentFiles.begin(), recentFiles.end(), path), recentFiles.end());
}

void ApplicationState::addRecentScreen(const std::string &path) {
    if (!isUsablePath(path))
        return;
    // The same steps as in addRecentFile, on the list of screens.
    recentScreens.erase(std::remove(recentScreens.begin(), recentScreens.end(), path),
                        recentScreens.end());
    recentScreens.insert(recentScreens.begin(), path);
    if (recentScreens.size() > RecentFileCount)
        recentScreens.resize(RecentFileCount);
}

namespace {

// Reads one list of recent paths from its file; see readRecentFiles.
std::vector<std::string> readPathList(FileOperations &files, const std::filesystem::path &file) {
    std::vector<std::string> paths;
    // The list is a few short lines; reading no more than this keeps a damaged file harmless.
    std::string text;
    if (readRegularFile(files, file, MaximumRecentFileBytes, text) != FileReadResult::Read)
        return paths;
    // Room for four paths of full length with two bytes each for the line ending: 4 * (4096 + 2) =
    // 16392 bytes. Anything after that is dropped before the lines are split.
    text.resize(std::min(text.size(), ApplicationState::RecentFileCount * (MaximumPathLength + 2)));
    std::size_t start = 0;
    while (paths.size() < ApplicationState::RecentFileCount && start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its line feed; it then runs to the end of the text, and the start
        // set below lies past the end and stops the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Lines ended by CR LF are accepted too; a carriage return left in place would make
        // isUsablePath refuse the line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Of two equal lines the first stays, which is the newer one. Lines passed over do not
        // count towards the limit.
        if (isUsablePath(line) && std::find(paths.begin(), paths.end(), line) == paths.end())
            paths.push_back(line);
    }
    return paths;
}

bool writePathList(FileOperations &files, const std::filesystem::path &file,
                   const std::vector<std::string> &paths) {
    std::string text;
    for (const std::string &path : paths)
        text += path + "\n";
    // The null pointer means no error text is asked for; callers learn only whether the write
    // succeeded.
    return AtomicFileWriter::write(file, text, nullptr, files);
}

} // namespace

void ApplicationState::readRecentFiles(FileOperations &files) {
    // Both lists are replaced, not added to, so entries held before the call are gone even when a
    // file cannot be read.
    recentFiles = readPathList(files, programDirectory / RecentFileName);
    recentScreens = readPathList(files, programDirectory / RecentScreenFileName);
}

bool ApplicationState::writeRecentFiles(FileOperations &files) const {
    const bool written = writePathList(files, programDirectory / RecentFileName, recentFiles);
    // A program that never opened a screen leaves no list of them behind.
    if (recentScreens.empty() && !std::filesystem::exists(programDirectory / RecentScreenFileName))
        return written;
    // The write stands before && so that the screens are written even when the first list failed.
    // An empty list is still written over an existing file, so old entries do not come back at the
    // next read.
    return writePathList(files, programDirectory / RecentScreenFileName, recentScreens) && written;
}

} // namespace winnow
