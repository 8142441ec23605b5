// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "marketdata/DirectoryIssueLister.h"
#include "marketdata/ErrorTexts.h"

#include <cstddef>
#include <functional>
#include <string>

namespace winnow {

class UserInteraction;

// How far a CSV listing walks: the listed directory alone, or every folder below it too;
// links to folders are followed only when followLinks is set as well, and then only those
// that lead to a folder inside the listed directory's real path.
struct CsvListingWalk {
    bool includeSubfolders = false;
    bool followLinks = false;
};

// Told before each file of a listing is read, with the files read and the files found; false
// stops the listing, which is then incomplete and says so (CsvListingStopped).
using CsvListingProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The status text of a listing its progress stopped.
inline constexpr char CsvListingStopped[] =
    "The listing was cancelled. Change to the directory again to list it.";

// The error of a file the listing cannot read, as the text listing gives one; and of a
// ".csv" file whose first line is no price header, the text the engine gives it.
inline constexpr const char *CsvUnreadableFileText = ErrorText::TextCannotFindDataFile;
inline constexpr const char *CsvNoHeaderText = ErrorText::TextWrongSetup;
// The error of a file larger than a CSV price file may hold (MaximumCsvFileBytes): only
// its start is read, and it is listed so when it starts with a price header or is a ".csv"
// file, as the engine refuses it.
inline constexpr const char *CsvTooLargeFileText = ErrorText::TextFileTooLarge;

// Lists the CSV price files of a directory, and with includeSubfolders those of every folder
// below it, one entry a file, in sorted path order (folder by folder, ignoring case):
//   fileName: the file's path from the listed directory ("1/aapl.us.txt" in a tree),
//   firstDate and lastDate: as date numbers ("%6.0f"), of the oldest and newest usable
//     lines (the file may be newest first),
//   lineCount: the number of lines after the header,
//   symbol: the Ticker column's, else the file name before its first dot, in upper case,
//   periodicity: the word of the Per column ("Daily" when the file has none).
// A file whose first line is no CSV price header is left out (a readme, a picture, notes),
// unless its name ends in ".csv": that one lists CsvNoHeaderText as its error. A file that
// cannot be read lists CsvUnreadableFileText there, one too large CsvTooLargeFileText (read
// no further than its start); a file with a header and no usable line lists "xxxxxx" for its
// dates. No more than MaxListedIssues files are listed; the notice counts the rest. Folders
// that cannot be read are named in the listing's notice (the listed directory as given, a
// folder below it by its path from there), and the walk goes on. Files whose dates are out of
// order or repeated are named in the notice with the lines reordered and merged, and list the
// dates of their records in order.
//
// Links to folders are not followed unless the walk says so. Followed, a link is walked
// after the tree itself (so a folder is listed under its own path where it has one), only
// when it leads inside the listed directory's real path, and never into a folder walked
// already: a loop, a link to "/" or one out of the tree is walked no further, and the links
// that lead out are named in the notice.
IssueListing listCsvIssues(const std::string &directory, const CsvListingWalk &walk,
                           UserInteraction &user, FileOperations &files = systemFileOperations(),
                           const CsvListingProgress &progress = {});

// The same, links to folders not followed.
IssueListing listCsvIssues(const std::string &directory, bool includeSubfolders,
                           UserInteraction &user, FileOperations &files = systemFileOperations());

} // namespace winnow
