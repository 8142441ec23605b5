#pragma once

#include "app/FileOperations.h"
#include "marketdata/CsvPriceFile.h"
#include "marketdata/PriceRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// A CSV price file read for a computation, which needs only the records of its windows: the
// lines are indexed in one pass at memchr speed, and a line is parsed only when a record it
// may hold is asked for, walking in from the newest end or from the oldest end. The records
// are exactly those CsvPriceFile gives, oldest first with the unusable lines skipped; the
// order of the file is found from its first and last usable lines, as CsvPriceFile finds it.
//
// How many records there are is known only once the two walks meet; until then lineCount()
// is an upper bound.
class IndexedCsvFile {
public:
    // Reads and indexes a file (found as vendor files are, in any case). Fails with the error
    // texts of CsvPriceFile::open.
    bool open(const std::string &path, bool adjustedClose, std::string &errorText,
              FileOperations &files = systemFileOperations());

    // Indexes a file's text read before, with the checks of open after the reading.
    bool openText(std::string text, bool adjustedClose, std::string &errorText);
    // Indexes a file's text. Returns false when its first line is no price header.
    bool parse(std::string text, bool adjustedClose);

    // The data lines: the lines after the header that are not blank.
    std::int64_t lineCount() const { return m_lineCount; }

    // The record `back` records before the newest (0: the newest), or nothing when the file
    // holds no more.
    std::optional<PriceRecord> recordBack(std::int64_t back);

    // The record k records after the oldest (0: the oldest), or nothing.
    std::optional<PriceRecord> recordFromOldest(std::int64_t k);

private:
    struct Line {
        std::uint32_t start;
        std::uint32_t length;
    };
    void reset();
    bool indexLines();
    void findOrder();
    void takeAll(std::vector<PriceRecord> records);
    // Parses data line `physical` (in file order) into record; false when it is not usable.
    bool readLine(std::size_t physical, PriceRecord &record);
    // Line i of the records' order (oldest first) as a line of the file.
    std::size_t physicalOf(std::size_t i) const {
        return m_newestFirst ? m_lines.size() - 1 - i : i;
    }
    bool walksMet() const { return m_oldestEnd == m_newestBegin; }

    std::string m_text;
    CsvHeader m_header;
    bool m_adjustedClose = false;
    bool m_newestFirst = false;
    std::vector<Line> m_lines;
    std::int64_t m_lineCount = 0;
    std::vector<std::string_view> m_fields; // scratch space of readLine
    // Lines [0, m_oldestEnd) and [m_newestBegin, lineCount()) of the records' order have been
    // parsed; their records are m_oldest, oldest first, and m_newest, newest first.
    std::size_t m_oldestEnd = 0;
    std::size_t m_newestBegin = 0;
    std::vector<PriceRecord> m_oldest;
    std::vector<PriceRecord> m_newest;
};

} // namespace winnow
