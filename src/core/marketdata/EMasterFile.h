// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "marketdata/DirectoryIndexFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// The "EMASTER" file of a MetaStock directory: the first 255 issues of the directory again,
// with more detail than the "MASTER" file holds. Records of 192 bytes: a header whose bytes
// 0 and 1 hold the number of issue records (16-bit little-endian), then one record per issue:
//
//   offset 2        file number n (the files are F<n>.DAT and F<n>.DOP)
//   offset 6        number of 4-byte fields of a price record
//   offset 11, 14   symbol, zero-padded
//   offset 32, 16   issue name, zero-padded
//   offset 60       periodicity letter
//   offset 64       date of the first price record, IEEE single, as a date number (YYYMMDD)
//   offset 72       date of the last price record, IEEE single
//   offset 139, 53  the full name, zero-padded; empty when the short name is all of it
//
// Records are matched to the MASTER's by file number, not by position: vendors' programs do
// not keep the two files in the same order.
struct EMasterRecord {
    int fileNumber = 0;
    std::string symbol;
    std::string name;
    std::string fullName;
    float firstDate = 0;
    float lastDate = 0;
};

struct EMasterFile {
    static constexpr std::size_t RecordSize = 192;

    bool found = false;   // whether the directory has an EMASTER file
    bool damaged = false; // shorter than its header, or than the records its header counts
    // The header counts no records, yet the file holds some: those were read.
    bool uncounted = false;
    // Without a file found: whether there is none, or one that is no regular file or cannot
    // be read.
    IndexFileAbsence absence = IndexFileAbsence::Missing;
    std::vector<EMasterRecord> records;

    // The record of a file number, or nullptr.
    const EMasterRecord *find(int fileNumber) const;
};

// Reads the records of an EMASTER file's bytes. A file shorter than its header, or than the
// records the header counts, is damaged; the whole records it holds are still taken, as are
// those of a header that counts none (uncounted). Dates that are not finite positive numbers
// are given as 0.
EMasterFile parseEMasterFile(std::string_view bytes);

// Reads the "EMASTER" file of a directory (found as vendor files are, in any case). found is
// false when there is none.
EMasterFile readEMasterFile(const std::string &directory,
                            FileOperations &files = systemFileOperations());

} // namespace winnow
