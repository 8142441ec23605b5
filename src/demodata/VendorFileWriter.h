// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marketdata/PriceRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writers of the vendors' file formats, for test fixtures, benchmarks and the demo data set.
// The program itself never writes vendor files. The Encode functions return the file's bytes,
// so tests can cut or corrupt them before writing; the Write functions write a file through a
// temporary name in the same directory and rename it.
namespace winnow::demodata {

// Writes bytes to path through a temporary file and a rename. Returns false and sets
// errorText when it fails; an existing file is then left as it was.
bool writeFileAtomically(const std::string &path, const std::string &bytes, std::string &errorText);

// ---- Binary price files ("F<n>.DAT") and field-layout files ("F<n>.DOP") ----

// The quantity names of a field-layout file, in field order. "date", "time", "open", "high",
// "low", "close", "vol", "oi"; any other name is written as it stands (and matches nothing).
using FieldNames = std::vector<std::string>;

// The standard field orders of 5, 6, 7 and 8 fields.
FieldNames standardFieldNames(int fieldCount);

// A layout file: one quoted upper-case name per line, e.g. "DATE".
std::string encodeFieldLayoutFile(const FieldNames &names);

// A binary price file of records of recordLength bytes (0: 4 x the number of fields), the
// header holding headerRecordCount at offset 2 (by default the true count, records + 1). Each
// record holds the named quantities of one PriceRecord in field order as MBF singles;
// unknown names write 0; bytes past the fields are 0.
std::string encodeBinaryPriceFile(const std::vector<PriceRecord> &records, const FieldNames &names,
                                  int recordLength = 0,
                                  std::optional<std::int32_t> headerRecordCount = std::nullopt);

// The same from raw field values: every inner vector is one record's fields in order.
std::string
encodeBinaryPriceFileFields(const std::vector<std::vector<float>> &records, int recordLength,
                            std::optional<std::int32_t> headerRecordCount = std::nullopt);

// ---- MASTER ----

struct MasterEntry {
    int fileNumber = 1;    // the price files are F<fileNumber>.DAT/.DOP (0 to 255)
    int recordLength = 28; // 0 to 255
    int fieldCount = 7;    // 0 to 255
    std::string name;      // bytes 7 to 22 (16 bytes, blank-padded, cut when longer)
    std::string symbol;    // bytes 36 to 49 (14 bytes, blank-padded, cut when longer)
    char periodicity = 'D';
    float firstDate = 0;
    float lastDate = 0;
};

// A MASTER file: a 53-byte header whose byte 0 is headerCount (-1: the number of entries),
// then one 53-byte record per entry.
std::string encodeMasterFile(const std::vector<MasterEntry> &entries, int headerCount = -1);

// ---- EMASTER and XMASTER ----

struct EMasterEntry {
    int fileNumber = 1; // 1 to 255
    int fieldCount = 7;
    std::string symbol;   // offset 11, 14 bytes, zero-padded
    std::string name;     // offset 32, 16 bytes, zero-padded
    std::string fullName; // offset 139, 53 bytes, zero-padded
    char periodicity = 'D';
    float firstDate = 0; // IEEE singles, date numbers (YYYMMDD)
    float lastDate = 0;
};

// An EMASTER file: a 192-byte header counting headerCount records (-1: the number of
// entries), then one 192-byte record per entry.
std::string encodeEMasterFile(const std::vector<EMasterEntry> &entries, int headerCount = -1);

struct XMasterEntry {
    int fileNumber = 256;           // the price file is F<fileNumber>.MWD
    unsigned char fieldBits = 0x7F; // one bit per field: 0x7F is 7 fields
    std::string symbol;             // offset 1, 15 bytes, zero-padded
    std::string name;               // offset 16, 46 bytes, zero-padded
    char periodicity = 'D';         // offset 62
    std::uint32_t firstDate = 0;    // YYYYMMDD
    std::uint32_t lastDate = 0;     // YYYYMMDD
};

// An XMASTER file: a 150-byte header (signature "XM", headerCount records, -1: the number of
// entries), then one 150-byte record per entry.
std::string encodeXMasterFile(const std::vector<XMasterEntry> &entries, int headerCount = -1);

// ---- QMASTER ----

struct QMasterEntry {
    std::string name;       // bytes 4 to 22 (19 bytes, blank-padded, cut when longer)
    char periodicity = 'D'; // byte 24
    std::string code;       // bytes 45 to 49 (5 bytes, blank-padded)
};

// A QMASTER file: one 64-byte record per entry, then an end record ("99999" at byte 4) when
// withEndRecord is set.
std::string encodeQMasterFile(const std::vector<QMasterEntry> &entries, bool withEndRecord = true);

// ---- Text price files ----

// One line per record: Date, High, Low, Close and Vol separated by `separator`, each line
// ended by lineEnd. Dates are written as whole numbers, prices with up to four decimals.
std::string encodeTextPriceFile(const std::vector<PriceRecord> &records, char separator = '\t',
                                const std::string &lineEnd = "\n");

// ---- Whole MetaStock directories ----

struct MetaStockIssue {
    int fileNumber = 1;
    std::string symbol;
    std::string name;
    char periodicity = 'D';
    FieldNames fields = standardFieldNames(7);
    int recordLength = 0;        // 0: 4 x the number of fields
    bool writeLayoutFile = true; // write F<n>.DOP beside F<n>.DAT
    std::vector<PriceRecord> records;
};

// Writes MASTER and the F<n>.DAT (and F<n>.DOP) files of the issues into an existing
// directory, upper-case names as the vendors' programs wrote them. Returns false and sets
// errorText when a file cannot be written.
//
// With extendedMasters the directory is written as newer vendors' programs write one: an
// EMASTER beside the MASTER for the issues numbered up to 255, and the issues numbered above
// listed in an XMASTER alone, their price files named F<n>.MWD.
bool writeMetaStockDirectory(const std::string &directory,
                             const std::vector<MetaStockIssue> &issues, std::string &errorText,
                             bool extendedMasters = false);

} // namespace winnow::demodata
