// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"
#include "app/FileOperations.h"
#include "audit/SeriesAudit.h"
#include "marketdata/DirectoryListings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace winnow {

class Sheet;
struct IssueRow;

// One issue to audit, as a worksheet row describes it: its data type, the path of its data
// file (a binary issue's path without extension, or its ".MWD" file; a text or CSV file's
// path), its record shape, and what the audit names it by.
struct AuditSource {
    DataType dataType = DataType::Unknown;
    std::string path;
    int recordLength = 0;
    int fieldCount = 0;
    std::string symbol;
    std::string issue;
    std::string periodicity;
    // The worksheet row it came from (0 when it came from elsewhere).
    int row = 0;
};

// The source of an issue row; relative paths are taken in base. A text file's symbol is its
// file name without the extension, as it has no other.
AuditSource auditSourceOfRow(const IssueRow &row, const std::filesystem::path &base = {});

// Every issue row of rows first to last of a sheet (a row whose data type is known).
std::vector<AuditSource> auditSourcesOfSheet(const Sheet &sheet, int first, int last,
                                             const std::filesystem::path &base = {});

// Reads the issue's price records once, through the readers the engine uses: a binary file
// through its layout file (or the standard layout of its field count), a text file's lines,
// a CSV file in date order (on its Adj Close when adjustedClose is set). Returns false with
// errorText (the readers' own texts) when the file cannot be read; CSI and other types give
// no records. A binary issue's layout file is looked up in the listings of its directory,
// each directory listed once for the audit, as a run looks it up (real vendor directories
// often hold no layout files, and a missing one would otherwise cost a scan of the directory
// for every issue).
bool readAuditedSeries(const AuditSource &source, bool adjustedClose, FileOperations &files,
                       DirectoryListings::Lookup &directories, AuditedSeries &series,
                       std::string &errorText);

} // namespace winnow
