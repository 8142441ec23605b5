// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalPath.h"

#include <cstdlib>

namespace winnow {

namespace {

// Settles the journal's path by trying candidates in turn, looking at the environment only when
// neither the command line nor the settings give one. Null, empty and relative environment values
// all fail the same test on the first character.
bool isAbsolute(const char *path) {
    return path != nullptr && path[0] == '/';
}

} // namespace

std::filesystem::path defaultJournalPath(const char *dataHome, const char *home,
                                         const std::filesystem::path &fallbackDirectory) {
    const std::filesystem::path name = std::filesystem::path("winnow2") / "journal.sqlite";
    if (isAbsolute(dataHome))
        return std::filesystem::path(dataHome) / name;
    if (isAbsolute(home))
        return std::filesystem::path(home) / ".local" / "share" / name;
    // With the default, empty fallback directory this is a bare relative name, resolved against
    // the working directory.
    return fallbackDirectory / "journal.sqlite";
}

std::filesystem::path defaultJournalPath() {
    // Read once per call, never kept: the environment is the caller's to change.
    return defaultJournalPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path chooseJournalPath(const std::optional<std::string> &commandLinePath,
                                        const std::string &settingsPath) {
    // An empty path on the command line counts as none given.
    if (commandLinePath && !commandLinePath->empty())
        return *commandLinePath;
    if (!settingsPath.empty())
        return settingsPath;
    return defaultJournalPath();
}

} // namespace winnow
