// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/ScreenDataStamp.h"

#include "screen/ScreenFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace winnow {

namespace {

// A folder walk stops after this many entries: a screen's universe is a few folders of
// price files, and a stamp must not take the whole disk's time.
constexpr std::size_t MaximumFiles = 200000;

std::string fileLine(const std::string &path, FileOperations &files) {
    struct stat status {};
    // A path that can't be read still gets a line, so a file that appears or disappears later
    // changes the stamp.
    if (files.stat(path.c_str(), &status) != 0)
        return path + "\tmissing\n";
    // Seconds and nanoseconds are joined without padding, so 5 s and 7 ns give 5.7: text to
    // compare for equality, not a decimal number.
    return path + "\t" + std::to_string(status.st_size) + "\t" +
           std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec) +
           "\n";
}

// The regular files of a folder (and of the folders below it, without following links to
// folders, when recursive); the folders walked go into folders.
void addFolder(const std::string &folder, bool recursive, std::set<std::string> &files,
               std::set<std::string> &folders, FileOperations &operations) {
    std::vector<std::string> pending = {folder};
    // The limit is tested between folders, so the last folder read may take the count beyond it.
    // The set is shared by all add steps, so the limit holds for the screen and not for each step.
    while (!pending.empty() && files.size() < MaximumFiles) {
        const std::string current = pending.back();
        pending.pop_back();
        if (!folders.insert(current).second)
            continue;
        std::vector<DirectoryEntry> entries;
        // The folder is already in folders by now, so one that can't be listed still gets its line
        // in the stamp.
        if (operations.readDirectory(current.c_str(), entries) != 0)
            continue;
        for (const DirectoryEntry &entry : entries) {
            const std::string path = current + "/" + entry.name;
            if (entry.kind == EntryKind::Regular) {
                files.insert(path);
            } else if (entry.kind == EntryKind::Directory && recursive) {
                struct stat status {};
                // lstat looks at the entry itself, so a link to a folder is not entered; following
                // links could lead the walk out of the folder or round in circles.
                if (operations.lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
                    pending.push_back(path);
            }
        }
    }
}

} // namespace

std::string screenDataStamp(const Screen &screen, FileOperations &operations) {
    // Sets keep the paths sorted and unique, so the stamp doesn't depend on the order of a
    // directory listing, and a file reached by two steps gives one line.
    std::set<std::string> files;
    std::set<std::string> folders;
    for (const ScreenStep &step : withPathsResolved(screen).steps) {
        if (step.command == "open") {
            if (const StepArgument *sheet = step.argument("sheet"); sheet && !sheet->texts.empty())
                files.insert(sheet->texts.front());
            continue;
        }
        if (step.command != "add")
            continue;
        const StepArgument *directory = step.argument("directory");
        if (!directory || directory->texts.empty())
            continue;
        const StepArgument *recursive = step.argument("recursive");
        const bool walksBelow =
            recursive && !recursive->texts.empty() && recursive->texts.front() == "true";
        // The folders themselves too: a file added and removed again changes their time.
        addFolder(directory->texts.front(), walksBelow, files, folders, operations);
    }
    std::string stamp;
    // Folder lines come first, then file lines, each group in path order. Stamps are compared as
    // text, so this order must stay fixed.
    for (const std::string &folder : folders)
        stamp += fileLine(folder, operations);
    for (const std::string &file : files)
        stamp += fileLine(file, operations);
    return stamp;
}

std::filesystem::path screenStampPath(const std::filesystem::path &stateFolder,
                                      const std::filesystem::path &screenFile,
                                      const std::string &output) {
    // With an error code absolute() reports failure instead of throwing, and the path is then used
    // as given. Normalising works on the text alone: x/../a and a give the same key, but links are
    // not resolved.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(screenFile, error);
    // The newline keeps path and output apart; without it, path /s/a with output bc and path /s/ab
    // with output c would share a key.
    const std::string key =
        (error ? screenFile : absolute).lexically_normal().string() + '\n' + output;
    // The same FNV-1a hash as in screenStepsHash. A change here renames every stamp file, so
    // stamps already kept would no longer be found.
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    // Sixteen digits, ".stamp" and the closing null take 23 bytes, well within the buffer.
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.stamp", static_cast<unsigned long long>(hash));
    return stateFolder / name;
}

} // namespace winnow
