// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/BinaryIssueFiles.h"

#include "app/AsciiCase.h"

namespace winnow {

namespace {

// Works out an issue's price and layout file names from its path text alone, without looking at
// the disk.
bool endsWithMwd(const std::string &path) {
    if (path.size() < 4 || path[path.size() - 4] != '.')
        return false;
    return equalsIgnoringAsciiCase(std::string_view(path).substr(path.size() - 3), "mwd");
}

} // namespace

BinaryIssueFiles binaryIssueFilesOf(const std::string &issuePath) {
    if (endsWithMwd(issuePath)) {
        // "F300.MWD" gives the stem "F300" and so the layout file "F300.dop".
        const std::string stem = issuePath.substr(0, issuePath.size() - 4);
        return {issuePath, stem + ".dop"};
    }
    return {issuePath + ".dat", issuePath + ".dop"};
}

} // namespace winnow
