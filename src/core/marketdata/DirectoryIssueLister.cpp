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
#include "worksheet/Sheet.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <vector>

namespace winnow {

namespace {

constexpr std::size_t MasterRecordSize = 53;
constexpr std::size_t QMasterRecordSize = 64;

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

std::string dateText(float date) {
    return format("%6.0f", static_cast<double>(date));
}

// Writes a tab-separated entry into consecutive cells of a row, from column 1.
void writeEntry(Sheet &list, int row, std::string_view entry) {
    int column = 1;
    for (;;) {
        const std::size_t tab = entry.find('\t');
        list.setCellText(row, column, entry.substr(0, tab));
        if (tab == std::string_view::npos)
            break;
        entry.remove_prefix(tab + 1);
        ++column;
    }
}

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

// The 8 cells of a MASTER-style entry, written one by one, so that a tab in a name cannot
// move the later cells.
// The dates are given as their texts (empty for a date the file does not hold).
void writeMasterEntry(Sheet &list, int row, const std::string &fileName, int recordLength,
                      int fieldCount, unsigned char periodicity, const std::string &symbol,
                      const std::string &name, const std::string &firstDate,
                      const std::string &lastDate) {
    const std::string cells[] = {fileName,
                                 std::to_string(recordLength),
                                 std::to_string(fieldCount),
                                 periodicityText(periodicity),
                                 symbol,
                                 name,
                                 firstDate,
                                 lastDate};
    int column = 1;
    for (const std::string &cell : cells)
        list.setCellText(row, column++, cell);
}

void addNotice(IssueListing &listing, const std::string &notice, UserInteraction &user) {
    user.showStatus(notice);
    user.beep();
    if (!listing.notice.empty())
        listing.notice += ' ';
    listing.notice += notice;
}

// Appends the XMASTER issues after the `written` entries of the MASTER; the ones whose file
// number the MASTER already lists, or that do not fit the list, are skipped too.
int listXMaster(const XMasterFile &xmaster, const std::vector<int> &masterNumbers, int written,
                Sheet &list, IssueListing &listing, UserInteraction &user) {
    if (xmaster.corrupted) {
        addNotice(listing, ListingStatus::XMasterCorrupted, user);
        return written;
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
        if (written >= Sheet::MaxRows || std::find(masterNumbers.begin(), masterNumbers.end(),
                                                   record.fileNumber) != masterNumbers.end()) {
            ++skipped;
            continue;
        }
        ++written;
        writeMasterEntry(list, written, "F" + std::to_string(record.fileNumber) + ".MWD",
                         record.recordLength, record.fieldCount, record.periodicity, record.symbol,
                         record.name, record.firstDateValid ? dateText(record.firstDate) : "",
                         record.lastDateValid ? dateText(record.lastDate) : "");
    }
    if (skipped > 0)
        addNotice(listing, format(ListingStatus::XMasterSkippedFormat, skipped), user);
    return written;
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

IssueListing listMaster(DataType dataType, const std::string &directory, Sheet &list,
                        UserInteraction &user, FileOperations &files) {
    IssueListing listing;
    // EMASTER and XMASTER belong to MetaStock directories; Computrac ones have MASTER alone.
    const bool extended = dataType == DataType::MetaStock;
    const XMasterFile xmaster = extended ? readXMasterFile(directory, files) : XMasterFile{};
    ReadOnlyFile file(files);
    if (!file.open(joinPath(directory, "MASTER"))) {
        const char *text =
            absenceText(indexFileAbsence(directory, "MASTER", files),
                        ListingStatus::MasterNotRegular, ListingStatus::MasterUnreadable, nullptr);
        if (!xmaster.found) {
            user.showStatus(text ? text : ListingStatus::MasterMissing);
            user.beep();
            return listing;
        }
        if (text)
            addNotice(listing, text, user);
    }
    std::array<unsigned char, MasterRecordSize> record{};
    int count = 0;
    if (file.isOpen()) {
        if (file.read(record.data(), MasterRecordSize) < MasterRecordSize) {
            user.showStatus(ListingStatus::MasterCorrupted);
            user.beep();
        }
        count = record[0];
        if (count < 1 && !xmaster.found) {
            user.showStatus(ListingStatus::MasterEmpty);
            user.beep();
        }
    }
    const EMasterFile emaster = extended ? readEMasterFile(directory, files) : EMasterFile{};
    if (extended) {
        reportEMasterFile(emaster, listing, user);
        reportXMasterAbsence(xmaster, listing, user);
    }
    std::vector<int> masterNumbers;
    int written = 0;
    int otherSymbols = 0;
    bool cutShort = false;
    for (int i = 1; i <= count; ++i) {
        if (file.read(record.data(), MasterRecordSize) < MasterRecordSize) {
            // The header names more issues than the file holds.
            addNotice(listing, format(ListingStatus::MasterCutShort, i, count), user);
            cutShort = true;
            break;
        }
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
        writeMasterEntry(list, i, "F" + std::to_string(record[0]), record[3], record[4], record[33],
                         symbol, name, dateText(firstDate), dateText(lastDate));
        masterNumbers.push_back(record[0]);
        written = i;
    }
    if (otherSymbols > 0)
        addNotice(listing, format(ListingStatus::EMasterOtherSymbolsFormat, otherSymbols), user);
    if (xmaster.found)
        written = listXMaster(xmaster, masterNumbers, written, list, listing, user);
    listing.completed = !cutShort;
    listing.issueCount = written;
    return listing;
}

// A listing that reached the last row of the list says so: the rest is left out.
void reportListCut(UserInteraction &user) {
    user.showStatus(format(ListingStatus::ListCut, Sheet::MaxRows));
    user.beep();
}

IssueListing listQMaster(const std::string &directory, Sheet &list, UserInteraction &user,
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
    int position = 0;
    for (;;) {
        if (file.read(record.data(), QMasterRecordSize) < QMasterRecordSize) {
            listing.issueCount = position;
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
        if (position == Sheet::MaxRows) {
            reportListCut(user);
            listing.issueCount = position;
            return listing;
        }
        const char *word = periodicityWord(record[24]);
        ++position;
        const std::string entry = format("F%03d.dta\t", position) + (word ? word : field(24, 26)) +
                                  "\t" + field(45, 5) + "\tstart\tend\t" + field(4, 19);
        writeEntry(list, position, entry);
    }
    listing.completed = true;
    listing.issueCount = position;
    return listing;
}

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

IssueListing listTextDirectory(const std::string &directory, Sheet &list, UserInteraction &user,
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
        if (listing.issueCount == Sheet::MaxRows) {
            reportListCut(user);
            listing.completed = false;
            break;
        }
        const int row = listing.issueCount + 1;
        // Read line by line, so a large file that is no price file costs no memory.
        ReadOnlyFile file(files);
        if (!file.open(joinPath(directory, name))) {
            // Listed with the reason it cannot be used rather than left out without a word.
            list.setCellText(row, 1, name);
            list.setCellText(row, 2, ErrorText::TextCannotFindDataFile);
            ++listing.issueCount;
            continue;
        }
        TextModeLineReader reader(file);
        list.setCellText(row, 1, name);
        PriceRecord first;
        // Whole lines, as the engine counts them, each kept to one character more than its
        // numbers are read from, so that it parses as it does there.
        constexpr std::size_t Kept = TextPriceFile::ParsedLineLength + 1;
        if (!reader.readWholeLine(Kept, firstLine)) {
            for (int column = 2; column <= 4; ++column)
                list.setCellText(row, column, "xxxxxx");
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
            list.setCellText(row, 2, dateText(first.Date));
            list.setCellText(row, 3, dateText(lastRecord.Date));
            list.setCellText(row, 4, std::to_string(rows));
        } else {
            for (int column = 2; column <= 4; ++column)
                list.setCellText(row, column, "000000");
        }
        if (file.failed()) {
            // A read that failed part way is no end of the file: the counts would be wrong.
            list.setCellText(row, 2, ErrorText::TextCannotFindDataFile);
            list.setCellText(row, 3, "");
            list.setCellText(row, 4, "");
        }
        ++listing.issueCount;
    }
    return listing;
}

} // namespace

IssueListing ListDirectoryIssues(DataType dataType, const std::string &directory, Sheet &issueList,
                                 UserInteraction &user, FileOperations &files) {
    IssueListing listing;
    switch (dataType) {
    case DataType::MetaStock:
    case DataType::Computrac:
        listing = listMaster(dataType, directory, issueList, user, files);
        break;
    case DataType::Csi:
        listing = listQMaster(directory, issueList, user, files);
        break;
    case DataType::Ascii:
    case DataType::Excel:
        listing = listTextDirectory(directory, issueList, user, files);
        break;
    case DataType::Csv:
        return listCsvIssues(directory, false, issueList, user, files);
    default:
        listing.completed = true;
        break;
    }
    return listing;
}

} // namespace winnow
