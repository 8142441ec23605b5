// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"
#include "app/FileOperations.h"
#include "marketdata/ListedIssue.h"

#include <string>
#include <vector>

namespace winnow {

class UserInteraction;

// Status texts of the listing.
namespace ListingStatus {
inline constexpr char MasterMissing[] =
    "Cannot find the 'master' file. Change to the correct directory.";
inline constexpr char MasterCorrupted[] = "The 'master' file is corrupted.";
inline constexpr char MasterNotRegular[] =
    "The 'master' file is not a regular file. Change to the correct directory.";
inline constexpr char MasterUnreadable[] =
    "Cannot read the 'master' file. Change to the correct directory.";
inline constexpr char MasterEmpty[] = "Empty directory.  Change to another directory.";
inline constexpr char QMasterMissing[] =
    "Cannot find the 'qmaster' file. Change to the correct directory.";
inline constexpr char QMasterNotRegular[] =
    "The 'qmaster' file is not a regular file. Change to the correct directory.";
inline constexpr char QMasterUnreadable[] =
    "Cannot read the 'qmaster' file. Change to the correct directory.";
inline constexpr char QMasterFaulty[] = "The 'qmaster' file may contain errors.";
inline constexpr char EMasterDamaged[] =
    "The 'emaster' file is corrupted; some issues show the 'master' names and dates.";
inline constexpr char XMasterCorrupted[] =
    "The 'xmaster' file is corrupted; the issues it lists were skipped.";
inline constexpr char EMasterNotRegular[] =
    "The 'emaster' file is not a regular file; the issues show the 'master' names and dates.";
inline constexpr char EMasterUnreadable[] =
    "Cannot read the 'emaster' file; the issues show the 'master' names and dates.";
inline constexpr char XMasterNotRegular[] =
    "The 'xmaster' file is not a regular file; the issues it lists were skipped.";
inline constexpr char XMasterUnreadable[] =
    "Cannot read the 'xmaster' file; the issues it lists were skipped.";
// printf patterns with a number of records or issues: an EMASTER or XMASTER whose header
// counts none of the records it holds, EMASTER records that name another symbol than the
// MASTER's of their file number, and XMASTER issues with a date field that holds no date.
inline constexpr char EMasterUncountedFormat[] =
    "The 'emaster' file counts no issues; the %d records it holds were used.";
inline constexpr char XMasterUncountedFormat[] =
    "The 'xmaster' file counts no issues; the %d records it holds were read.";
inline constexpr char EMasterOtherSymbolsFormat[] =
    "The 'emaster' file names other symbols than the 'master' file for %d issues; those show "
    "the 'master' names and dates.";
inline constexpr char XMasterUndatedFormat[] =
    "The 'xmaster' file holds no valid date for %d of its issues; those dates are left empty.";
// With the number of issues skipped.
inline constexpr char XMasterSkippedFormat[] =
    "The 'xmaster' file may contain errors; %d of its issues were skipped.";
// printf patterns: a MASTER whose header names more issues than it holds (the record that
// could not be read, the count named), and a listing longer than MaxListedIssues.
inline constexpr char MasterCutShort[] =
    "Error-Cannot read record %d of the %d in the 'master' file";
inline constexpr char DirectoryUnreadable[] =
    "Cannot read the directory. Change to another directory.";
inline constexpr char ListCut[] = "Only the first %d issues are listed: the rest were left out.";
} // namespace ListingStatus

// The outcome of listing a data directory.
struct IssueListing {
    // false when the index file is missing, cut short or faulty, or the listing was cut off
    // at MaxListedIssues (the status text then tells which)
    bool completed = false;
    // The issues listed, in the order the list shows them.
    std::vector<ListedIssue> issues;
    // What a completed listing left out or took from elsewhere (a damaged EMASTER or
    // XMASTER), for the status line beside the count; empty when nothing was.
    std::string notice;

    int issueCount() const { return static_cast<int>(issues.size()); }
};

// Lists the issues a data directory offers, for the data type code (see ListedIssue for the
// fields each kind fills in):
//   MetaStock (4), Computrac (5): the directory's "MASTER" file, in its order: file name
//       ("F12"), record length, field count, periodicity word, symbol, issue name, first
//       and last date ("%6.0f"). For MetaStock the full names and the dates of the
//       "EMASTER" file replace the MASTER's where it has them, and the issues of the
//       "XMASTER" file follow in file-number order, named "F<n>.MWD" (a directory with an
//       XMASTER and no MASTER lists those alone). An EMASTER record whose symbol differs
//       from the MASTER's of its file number describes another issue: the MASTER's name and
//       dates stay. An XMASTER date field that holds no date leaves that date empty;
//       a MASTER that holds fewer records than its header names lists those it holds and
//       reports MasterCutShort;
//   CSI (3): the directory's "QMASTER" file: price file name ("F001.dta"), periodicity
//       word, code, "start" and "end" for the dates, issue name;
//   ASCII (6), EXCEL (10): every regular file of the directory in ascending order of name
//       ignoring case, readme files left out: file name, first date, last date, number of
//       lines after the first ("xxxxxx" for an empty file, "000000" when its first line
//       does not hold five numbers; a file that cannot be opened or read gets
//       ErrorText::TextCannotFindDataFile as its error);
//   CSV (11): the CSV price files of the directory (see listCsvIssues);
//   any other code: nothing.
// The index files are found by exact name first, then ignoring case. No more than
// MaxListedIssues entries are listed: a longer listing stops there and reports ListCut.
// Failures and faults are reported through user.showStatus and user.beep with the status
// texts the Add Issues dialog shows. Every file operation goes through files.
IssueListing ListDirectoryIssues(DataType dataType, const std::string &directory,
                                 UserInteraction &user,
                                 FileOperations &files = systemFileOperations());

} // namespace winnow
