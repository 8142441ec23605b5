#pragma once

#include "app/FileOperations.h"
#include "marketdata/DirectoryIssueLister.h"

#include <string>

namespace winnow {

class Sheet;
class UserInteraction;

// Lists the CSV price files of a directory, and with includeSubfolders those of every folder
// below it, into the issue list, one file a row, in sorted path order (folder by folder,
// ignoring case). Six cells an entry:
//   1 the file's path from the listed directory ("1/aapl.us.txt" in a tree),
//   2 the first and 3 the last date, as date numbers ("%6.0f"), of the oldest and newest
//     usable lines (the file may be newest first),
//   4 the number of lines after the header,
//   5 the symbol: the Ticker column's, else the file name before its first dot, in upper case,
//   6 the periodicity word of the Per column ("Daily" when the file has none).
// A file whose first line is no CSV price header is left out (a readme, a picture); a file
// with a header and no usable line lists "xxxxxx" for its dates. Folders that cannot be read
// are named in the listing's notice (the listed directory as given, a folder below it by its
// path from there), and the walk goes on. Files whose dates are out of order or repeated are
// named in the notice with the lines reordered and merged, and list the dates of their records
// in order. Links to folders are not followed,
// so a tree with a loop is listed once.
IssueListing listCsvIssues(const std::string &directory, bool includeSubfolders, Sheet &issueList,
                           UserInteraction &user, FileOperations &files = systemFileOperations());

} // namespace winnow
