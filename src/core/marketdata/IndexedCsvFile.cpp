#include "marketdata/IndexedCsvFile.h"

#include "marketdata/ErrorTexts.h"
#include "marketdata/ReadOnlyFile.h"

#include <limits>
#include <utility>

namespace winnow {

namespace {

bool isBlankLine(std::string_view line) {
    for (char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

double momentOf(const PriceRecord &record) {
    return static_cast<double>(record.Date) * 1e6 + static_cast<double>(record.Time);
}

} // namespace

bool IndexedCsvFile::open(const std::string &path, bool adjustedClose, std::string &errorText,
                          FileOperations &files) {
    std::string bytes;
    if (!readCsvText(path, files, bytes)) {
        reset();
        errorText = ErrorText::TextCannotFindDataFile;
        return false;
    }
    return openText(std::move(bytes), adjustedClose, errorText);
}

bool IndexedCsvFile::openText(std::string text, bool adjustedClose, std::string &errorText) {
    if (!parse(std::move(text), adjustedClose)) {
        errorText = ErrorText::TextWrongSetup;
        return false;
    }
    if (!recordBack(2)) {
        errorText = ErrorText::TextTooFewLines;
        return false;
    }
    return true;
}

void IndexedCsvFile::reset() {
    m_text.clear();
    m_header = CsvHeader();
    m_newestFirst = false;
    m_lines.clear();
    m_lineCount = 0;
    m_oldestEnd = m_newestBegin = 0;
    m_oldest.clear();
    m_newest.clear();
}

bool IndexedCsvFile::parse(std::string text, bool adjustedClose) {
    reset();
    m_adjustedClose = adjustedClose;
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        // Too long for the index's offsets: parsed whole instead.
        CsvPriceFile whole;
        if (!whole.parse(text, adjustedClose))
            return false;
        takeAll(whole.records());
        return true;
    }
    m_text = std::move(text);
    if (!indexLines()) {
        reset();
        return false;
    }
    findOrder();
    return true;
}

void IndexedCsvFile::takeAll(std::vector<PriceRecord> records) {
    m_lineCount = static_cast<std::int64_t>(records.size());
    m_oldest = std::move(records);
}

bool IndexedCsvFile::indexLines() {
    bool haveHeader = false;
    bool headerRecognised = false;
    const char *const base = m_text.data();
    m_lines.reserve(m_text.size() / 32); // lines of price files are longer
    forEachCsvLine(m_text, [&](std::string_view line) {
        if (!haveHeader) {
            haveHeader = true;
            headerRecognised = readCsvHeader(line, m_header);
            return headerRecognised;
        }
        // Blank lines, such as one at the end, are no data lines.
        if (!line.empty() && !isBlankLine(line))
            m_lines.push_back({static_cast<std::uint32_t>(line.data() - base),
                               static_cast<std::uint32_t>(line.size())});
        return true;
    });
    m_lineCount = static_cast<std::int64_t>(m_lines.size());
    return headerRecognised;
}

bool IndexedCsvFile::readLine(std::size_t physical, PriceRecord &record) {
    const Line &line = m_lines[physical];
    return readCsvLine(std::string_view(m_text).substr(line.start, line.length), m_header,
                       m_adjustedClose, record, m_fields);
}

// The first and the last usable lines of the file give its order, and their records start
// the two walks.
void IndexedCsvFile::findOrder() {
    const std::size_t count = m_lines.size();
    PriceRecord first;
    std::size_t a = 0;
    while (a < count && !readLine(a, first))
        ++a;
    if (a == count)
        return; // no usable line: the walks have met on nothing
    PriceRecord last;
    std::size_t b = count - 1;
    while (b > a && !readLine(b, last))
        --b;
    m_oldest.push_back(first);
    if (b == a) {
        // The one usable line: every other line has been read.
        m_oldestEnd = m_newestBegin = a + 1;
        return;
    }
    m_newest.push_back(last);
    m_oldestEnd = a + 1;
    m_newestBegin = b;
    if (momentOf(first) > momentOf(last)) {
        m_newestFirst = true;
        std::swap(m_oldest, m_newest);
        m_oldestEnd = count - b;
        m_newestBegin = count - 1 - a;
    }
}

std::optional<PriceRecord> IndexedCsvFile::recordBack(std::int64_t back) {
    if (back < 0)
        return std::nullopt;
    const auto wanted = static_cast<std::uint64_t>(back);
    PriceRecord record;
    while (wanted >= m_newest.size() && !walksMet()) {
        --m_newestBegin;
        if (readLine(physicalOf(m_newestBegin), record))
            m_newest.push_back(record);
    }
    if (wanted < m_newest.size())
        return m_newest[static_cast<std::size_t>(wanted)];
    const std::uint64_t total = m_oldest.size() + m_newest.size();
    if (wanted >= total)
        return std::nullopt;
    return m_oldest[static_cast<std::size_t>(total - 1 - wanted)];
}

std::optional<PriceRecord> IndexedCsvFile::recordFromOldest(std::int64_t k) {
    if (k < 0)
        return std::nullopt;
    const auto wanted = static_cast<std::uint64_t>(k);
    PriceRecord record;
    while (wanted >= m_oldest.size() && !walksMet()) {
        if (readLine(physicalOf(m_oldestEnd), record))
            m_oldest.push_back(record);
        ++m_oldestEnd;
    }
    if (wanted < m_oldest.size())
        return m_oldest[static_cast<std::size_t>(wanted)];
    const std::uint64_t total = m_oldest.size() + m_newest.size();
    if (wanted >= total)
        return std::nullopt;
    return m_newest[static_cast<std::size_t>(total - 1 - wanted)];
}

} // namespace winnow
