// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "marketdata/DirectoryIndexFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// The "XMASTER" file of a MetaStock directory: the issues past the 255 that MASTER and
// EMASTER can hold, whose price files are named F<n>.MWD (records as in F<n>.DAT). Records
// of 150 bytes: a header with the signature "XM" at offset 2 and the number of issue records
// at offset 10 (16-bit little-endian), then one record per issue:
//
//   offset 1, 15    symbol, zero-ended
//   offset 16, 46   issue name, zero-ended
//   offset 62       periodicity letter
//   offset 65       file number n, 16-bit little-endian
//   offset 70       the fields a price record holds, one bit each; their number gives the
//                   field count, and 4 bytes each the record length
//   offset 108      date of the first price record, 32-bit little-endian YYYYMMDD
//   offset 116      date of the last price record, 32-bit little-endian YYYYMMDD
struct XMasterRecord {
    int fileNumber = 0;
    int fieldCount = 0;
    int recordLength = 0;
    unsigned char periodicity = 0;
    std::string symbol;
    std::string name;
    // As date numbers of the price records (year - 1900, month, day: YYYMMDD).
    float firstDate = 0;
    float lastDate = 0;
    // false when the file's field holds no date (such as 0xFFFFFFFF): the date is then 0
    bool firstDateValid = true;
    bool lastDateValid = true;
};

struct XMasterFile {
    static constexpr std::size_t RecordSize = 150;

    bool found = false;     // whether the directory has an XMASTER file
    bool corrupted = false; // no usable header: none of its issues can be listed
    // Without a file found: whether there is none, or one that is no regular file or cannot
    // be read.
    IndexFileAbsence absence = IndexFileAbsence::Missing;
    int claimed = 0; // the issue records its header counts
    // The header counts no records, yet the file holds some: those were read.
    bool uncounted = false;
    int skipped = 0;        // the records missing from the file or inconsistent
    int undatedRecords = 0; // the usable records with a first or last date that is no date
    std::vector<XMasterRecord> records; // the usable ones, in file-number order, no repeats
};

// Reads the records of an XMASTER file's bytes. A record whose file number is 0, whose field
// bits are all clear, or whose file number an earlier record has, is skipped; so are the
// records the header counts beyond the end of the file. A header that counts none while
// records follow it has them all read (uncounted). A date field that holds no YYYYMMDD date
// (a month or day out of range, a year before 1900) gives date 0, marked not valid.
XMasterFile parseXMasterFile(std::string_view bytes);

// Reads the "XMASTER" file of a directory (found as vendor files are, in any case). found is
// false when there is none.
XMasterFile readXMasterFile(const std::string &directory,
                            FileOperations &files = systemFileOperations());

// The date number of the price records (YYYMMDD) for a YYYYMMDD date; 0 stays 0.
float dateNumberOfYearMonthDay(std::uint32_t yearMonthDay);

// Whether a date field holds 0 (no date given) or a YYYYMMDD date of 1900 to 9999.
bool isYearMonthDayOrZero(std::uint32_t yearMonthDay);

} // namespace winnow
