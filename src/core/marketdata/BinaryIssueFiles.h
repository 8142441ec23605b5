// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace winnow {

// The files of a MetaStock or Computrac issue, from the path its row holds. Most issues have
// a path without extension: their price file is the path followed by ".dat" and their layout
// file the path followed by ".dop". The issues a MetaStock directory lists past its first 255
// have a path naming their price file, "F<n>.MWD" (records as in a ".dat" file); their layout
// file is "F<n>.dop" beside it.
struct BinaryIssueFiles {
    std::string dataFile;
    std::string layoutFile;
};

BinaryIssueFiles binaryIssueFilesOf(const std::string &issuePath);

} // namespace winnow
