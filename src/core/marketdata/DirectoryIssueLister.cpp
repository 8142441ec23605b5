// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/DirectoryIssueLister.h"

#include "app/AsciiCase.h"
#include "app/Paths.h"
#include "app/UserInteraction.h"
#include "marketdata/CsvDirectoryLister.h"
#include "marketdata/DirectoryIndexFile.h"
#include "marketdata/EMasterFile.h"
#include "marketdata/ErrorTexts.h"
#include "marketdata/Mbf.h"
#include "marketdata/ReadOnlyFile.h"
#include "marketdata/TextModeLineReader.h"
#include "marketdata/TextPriceFile.h"
#include "marketdata/XMasterFile.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace winnow {

namespace {

// Both index files are read in steps of these sizes. The MASTER's header takes up one full record
// as well.
constexpr std::size_t MasterRecordSize = 53;
constexpr std::size_t QMasterRecordSize = 64;

// Formats in two passes, the first only to measure. A va_list can be walked only once, so the
// measuring pass uses a copy. An empty or failed result gives an empty string.
std::string format(const char *pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    std::va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, pattern, arguments);
    va_end(arguments);
    return text;
}

// Padded with blanks to six characters, more when needed: 991231 stays as it is, 1240315 takes
// seven, and 0 becomes five blanks and a zero.
std::string dateText(float date) {
    return format("%6.0f", static_cast<double>(date));
}

// Knows capital letters only. Null leaves the substitute to the caller: periodicityText has a
// fixed word, while listQMaster shows the record's own text.
const char *periodicityWord(unsigned char letter) {
    switch (letter) {
    case 'D':
        return "Daily";
    case 'W':
        return "Weekly";
    case 'M':
        return "Monthly";
    case 'Y':
        return "Yearly";
    default:
        return nullptr;
    }
}

// The periodicity word of a listed entry.
std::string periodicityText(unsigned char letter) {
    const char *word = periodicityWord(letter);
    return word ? word : "unknow";
}

// A MASTER-style entry, its dates given as their texts (empty for a date the file does not
// hold).
ListedIssue masterEntry(std::string fileName, int recordLength, int fieldCount,
                        unsigned char periodicity, std::string symbol, std::string name,
                        std::string firstDate, std::string lastDate) {
    ListedIssue issue;
    issue.fileName = std::move(fileName);
    issue.recordLength = recordLength;
    issue.fieldCount = fieldCount;
    issue.periodicity = periodicityText(periodicity);
    issue.symbol = std::move(symbol);
    issue.name = std::move(name);
    issue.firstDate = std::move(firstDate);
    issue.lastDate = std::move(lastDate);
    return issue;
}

// For trouble that does not end the listing. A later status may replace this one on the screen, so
// the notices are also joined here with a blank between them.
void addNotice(IssueListing &listing, const std::string &notice, UserInteraction &user) {
    user.showStatus(notice);
    user.beep();
    if (!listing.notice.empty())
        listing.notice += ' ';
    listing.notice += notice;
}

// Appends the XMASTER issues after the MASTER's; the ones whose file number the MASTER
// already lists, or that do not fit the listing, are skipped too.
void listXMaster(const XMasterFile &xmaster, const std::vector<int> &masterNumbers,
                 IssueListing &listing, UserInteraction &user) {
    if (xmaster.corrupted) {
        addNotice(listing, ListingStatus::XMasterCorrupted, user);
        return;
    }
    if (xmaster.uncounted)
        addNotice(listing,
                  format(ListingStatus::XMasterUncountedFormat,
                         xmaster.skipped + static_cast<int>(xmaster.records.size())),
                  user);
    if (xmaster.undatedRecords > 0)
        addNotice(listing, format(ListingStatus::XMasterUndatedFormat, xmaster.undatedRecords),
                  user);
    int skipped = xmaster.skipped;
    for (const XMasterRecord &record : xmaster.records) {
        if (listing.issueCount() >= MaxListedIssues ||
            std::find(masterNumbers.begin(), masterNumbers.end(), record.fileNumber) !=
                masterNumbers.end()) {
            ++skipped;
            continue;
        }
        listing.issues.push_back(
            masterEntry("F" + std::to_string(record.fileNumber) + ".MWD", record.recordLength,
                        record.fieldCount, record.periodicity, record.symbol, record.name,
                        record.firstDateValid ? dateText(record.firstDate) : "",
                        record.lastDateValid ? dateText(record.lastDate) : ""));
    }
    if (skipped > 0)
        addNotice(listing, format(ListingStatus::XMasterSkippedFormat, skipped), user);
}

// The notice for an index file that is there under its name but could not be opened; the
// status text of a MASTER or QMASTER that could not be: the missing one's unless another
// reason is found.
const char *absenceText(IndexFileAbsence absence, const char *notRegular, const char *unreadable,
                        const char *missing) {
    switch (absence) {
    case IndexFileAbsence::NotRegular:
        return notRegular;
    case IndexFileAbsence::Unreadable:
        return unreadable;
    case IndexFileAbsence::Missing:
        break;
    }
    return missing;
}

std::string trimmedSymbol(const std::string &symbol) {
    const std::size_t end = symbol.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : symbol.substr(0, end + 1);
}

// Whether an EMASTER record of a MASTER issue's file number may be about that issue: its
// symbol is the MASTER's (ignoring case and padding), or one of the two gives none.
bool sameIssue(const std::string &masterSymbol, const EMasterRecord &more) {
    const std::string master = trimmedSymbol(masterSymbol);
    const std::string extended = trimmedSymbol(more.symbol);
    return master.empty() || extended.empty() || equalsIgnoringAsciiCase(master, extended);
}

// What the EMASTER file gave besides its records, or why there was none.
void reportEMasterFile(const EMasterFile &emaster, IssueListing &listing, UserInteraction &user) {
    if (emaster.found) {
        if (emaster.damaged)
            addNotice(listing, ListingStatus::EMasterDamaged, user);
        if (emaster.uncounted)
            addNotice(listing,
                      format(ListingStatus::EMasterUncountedFormat,
                             static_cast<int>(emaster.records.size())),
                      user);
        return;
    }
    if (const char *text = absenceText(emaster.absence, ListingStatus::EMasterNotRegular,
                                       ListingStatus::EMasterUnreadable, nullptr))
        addNotice(listing, text, user);
}

// Why an XMASTER that is there could not be opened.
void reportXMasterAbsence(const XMasterFile &xmaster, IssueListing &listing,
                          UserInteraction &user) {
    if (xmaster.found)
        return;
    if (const char *text = absenceText(xmaster.absence, ListingStatus::XMasterNotRegular,
                                       ListingStatus::XMasterUnreadable, nullptr))
        addNotice(listing, text, user);
}

// Opens MASTER, or says why it could not; false when there is nothing to list, neither it
// nor an XMASTER.
bool openMaster(const std::string &directory, bool haveXMaster, ReadOnlyFile &file,
                IssueListing &listing, UserInteraction &user, FileOperations &files) {
    if (file.open(joinPath(directory, "MASTER")))
        return true;
    const char *text =
        absenceText(indexFileAbsence(directory, "MASTER", files), ListingStatus::MasterNotRegular,
                    ListingStatus::MasterUnreadable, nullptr);
    if (!haveXMaster) {
        user.showStatus(text ? text : ListingStatus::MasterMissing);
        user.beep();
        return false;
    }
    if (text)
        addNotice(listing, text, user);
    return true;
}

// The number of issues the header record of an open MASTER names.
int masterIssueCount(ReadOnlyFile &file, bool haveXMaster, UserInteraction &user) {
    std::array<unsigned char, MasterRecordSize> record{};
    if (file.read(record.data(), MasterRecordSize) < MasterRecordSize) {
        user.showStatus(ListingStatus::MasterCorrupted);
        user.beep();
    }
    const int count = record[0];
    if (count < 1 && !haveXMaster) {
        user.showStatus(ListingStatus::MasterEmpty);
        user.beep();
    }
    return count;
}

// The entry of a MASTER record, with the full name and dates of its EMASTER record where
// that one is of the same issue; counts in otherSymbols an EMASTER record of another.
ListedIssue masterRecordEntry(const std::array<unsigned char, MasterRecordSize> &record,
                              const EMasterFile &emaster, int &otherSymbols) {
    std::string name = zeroEndedText(record.data() + 7, 15);
    const std::string symbol = zeroEndedText(record.data() + 36, 13);
    float firstDate = MbfToIeee(record.data() + 25);
    float lastDate = MbfToIeee(record.data() + 29);
    const EMasterRecord *more = emaster.find(record[0]);
    if (more && !sameIssue(symbol, *more)) {
        ++otherSymbols;
        more = nullptr;
    }
    if (more) {
        if (!more->fullName.empty())
            name = more->fullName;
        if (more->firstDate > 0)
            firstDate = more->firstDate;
        if (more->lastDate > 0)
            lastDate = more->lastDate;
    }
    return masterEntry("F" + std::to_string(record[0]), record[3], record[4], record[33], symbol,
                       std::move(name), dateText(firstDate), dateText(lastDate));
}

IssueListing listMaster(DataType dataType, const std::string &directory, UserInteraction &user,
                        FileOperations &files) {
    IssueListing listing;
    // EMASTER and XMASTER belong to MetaStock directories; Computrac ones have MASTER alone.
    const bool extended = dataType == DataType::MetaStock;
    const XMasterFile xmaster = extended ? readXMasterFile(directory, files) : XMasterFile{};
    ReadOnlyFile file(files);
    if (!openMaster(directory, xmaster.found, file, listing, user, files))
        return listing;
    const int count = file.isOpen() ? masterIssueCount(file, xmaster.found, user) : 0;
    const EMasterFile emaster = extended ? readEMasterFile(directory, files) : EMasterFile{};
    if (extended) {
        reportEMasterFile(emaster, listing, user);
        reportXMasterAbsence(xmaster, listing, user);
    }
    std::array<unsigned char, MasterRecordSize> record{};
    std::vector<int> masterNumbers;
    int otherSymbols = 0;
    bool cutShort = false;
    for (int i = 1; i <= count; ++i) {
        if (file.read(record.data(), MasterRecordSize) < MasterRecordSize) {
            // The header names more issues than the file holds.
            addNotice(listing, format(ListingStatus::MasterCutShort, i, count), user);
            cutShort = true;
            break;
        }
        listing.issues.push_back(masterRecordEntry(record, emaster, otherSymbols));
        masterNumbers.push_back(record[0]);
    }
    if (otherSymbols > 0)
        addNotice(listing, format(ListingStatus::EMasterOtherSymbolsFormat, otherSymbols), user);
    if (xmaster.found)
        listXMaster(xmaster, masterNumbers, listing, user);
    listing.completed = !cutShort;
    return listing;
}

// A listing that reached MaxListedIssues says so: the rest is left out.
void reportListCut(UserInteraction &user) {
    user.showStatus(format(ListingStatus::ListCut, MaxListedIssues));
    user.beep();
}

IssueListing listQMaster(const std::string &directory, UserInteraction &user,
                         FileOperations &files) {
    IssueListing listing;
    ReadOnlyFile file(files);
    if (!file.open(joinPath(directory, "QMASTER"))) {
        user.showStatus(absenceText(
            indexFileAbsence(directory, "QMASTER", files), ListingStatus::QMasterNotRegular,
            ListingStatus::QMasterUnreadable, ListingStatus::QMasterMissing));
        user.beep();
        return listing;
    }
    std::array<unsigned char, QMasterRecordSize> record{};
    for (;;) {
        if (file.read(record.data(), QMasterRecordSize) < QMasterRecordSize) {
            user.showStatus(ListingStatus::QMasterFaulty);
            user.beep();
            return listing;
        }
        std::replace(record.begin(), record.end(), static_cast<unsigned char>(0),
                     static_cast<unsigned char>(' '));
        const auto field = [&](std::size_t offset, std::size_t width) {
            return std::string(reinterpret_cast<const char *>(record.data()) + offset, width);
        };
        if (field(4, 5) == "99999")
            break;
        if (listing.issueCount() == MaxListedIssues) {
            reportListCut(user);
            return listing;
        }
        const char *word = periodicityWord(record[24]);
        ListedIssue issue;
        issue.fileName = format("F%03d.dta", listing.issueCount() + 1);
        issue.periodicity = word ? word : field(24, 26);
        issue.symbol = field(45, 5);
        issue.firstDate = "start";
        issue.lastDate = "end";
        issue.name = field(4, 19);
        listing.issues.push_back(std::move(issue));
    }
    listing.completed = true;
    return listing;
}

// A strict order for std::sort: letters without case first, then the shorter name, so "data" comes
// before "DATA1". The casts to unsigned char put bytes above 127 after the ASCII ones whether or
// not char is signed.
bool lessIgnoringCase(const std::string &a, const std::string &b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(toAsciiLower(a[i]));
        const auto y = static_cast<unsigned char>(toAsciiLower(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // names that differ only in case keep a fixed order
}

// Compares only the start of the name, so "README.TXT" and "ReadMe1st" both match.
bool isReadme(const std::string &name) {
    static constexpr std::string_view Readme = "readme";
    if (name.size() < Readme.size())
        return false;
    for (std::size_t i = 0; i < Readme.size(); ++i) {
        if (toAsciiLower(name[i]) != Readme[i])
            return false;
    }
    return true;
}

IssueListing listTextDirectory(const std::string &directory, UserInteraction &user,
                               FileOperations &files) {
    std::vector<std::string> names;
    std::vector<DirectoryEntry> entries;
    if (files.readDirectory(directory.empty() ? "." : directory.c_str(), entries) != 0) {
        user.showStatus(ListingStatus::DirectoryUnreadable);
        user.beep();
        return {};
    }
    for (const DirectoryEntry &entry : entries) {
        if (entry.kind == EntryKind::Regular)
            names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end(), lessIgnoringCase);

    IssueListing listing;
    listing.completed = true;
    std::string firstLine;
    std::string line;
    for (const std::string &name : names) {
        if (isReadme(name))
            continue;
        if (listing.issueCount() == MaxListedIssues) {
            reportListCut(user);
            listing.completed = false;
            break;
        }
        ListedIssue &issue = listing.issues.emplace_back();
        issue.fileName = name;
        // Read line by line, so a large file that is no price file costs no memory.
        ReadOnlyFile file(files);
        if (!file.open(joinPath(directory, name))) {
            // Listed with the reason it cannot be used rather than left out without a word.
            issue.error = ErrorText::TextCannotFindDataFile;
            continue;
        }
        TextModeLineReader reader(file);
        PriceRecord first;
        // Whole lines, as the engine counts them, each kept to one character more than its
        // numbers are read from, so that it parses as it does there.
        constexpr std::size_t Kept = TextPriceFile::ParsedLineLength + 1;
        if (!reader.readWholeLine(Kept, firstLine)) {
            issue.firstDate = issue.lastDate = issue.lineCount = "xxxxxx";
        } else if (ParseDataLine(firstLine, first) == 5) {
            std::int64_t rows = 0;
            std::string last = firstLine;
            while (reader.readWholeLine(Kept, line)) {
                ++rows;
                last.swap(line);
            }
            // A last line without a number leaves the first line's date.
            PriceRecord lastRecord = first;
            ParseDataLine(last, lastRecord);
            issue.firstDate = dateText(first.Date);
            issue.lastDate = dateText(lastRecord.Date);
            issue.lineCount = std::to_string(rows);
        } else {
            issue.firstDate = issue.lastDate = issue.lineCount = "000000";
        }
        if (file.failed()) {
            // A read that failed part way is no end of the file: the counts would be wrong.
            issue.firstDate.clear();
            issue.lastDate.clear();
            issue.lineCount.clear();
            issue.error = ErrorText::TextCannotFindDataFile;
        }
    }
    return listing;
}

} // namespace

IssueListing ListDirectoryIssues(DataType dataType, const std::string &directory,
                                 UserInteraction &user, FileOperations &files) {
    IssueListing listing;
    switch (dataType) {
    case DataType::MetaStock:
    case DataType::Computrac:
        listing = listMaster(dataType, directory, user, files);
        break;
    case DataType::Csi:
        listing = listQMaster(directory, user, files);
        break;
    case DataType::Ascii:
    case DataType::Excel:
        listing = listTextDirectory(directory, user, files);
        break;
    case DataType::Csv:
        return listCsvIssues(directory, false, user, files);
    default:
        listing.completed = true;
        break;
    }
    return listing;
}

} // namespace winnow
