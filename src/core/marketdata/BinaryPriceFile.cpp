#include "marketdata/BinaryPriceFile.h"

#include "marketdata/ErrorTexts.h"

namespace winnow {

BinaryPriceFile::~BinaryPriceFile() {
    close();
}

BinaryPriceFile::BinaryPriceFile(BinaryPriceFile &&other) noexcept
    : m_file(other.m_file)
    , m_recordLength(other.m_recordLength)
    , m_layout(other.m_layout) {
    other.m_file = nullptr;
}

BinaryPriceFile &BinaryPriceFile::operator=(BinaryPriceFile &&other) noexcept {
    if (this != &other) {
        close();
        m_file = other.m_file;
        m_recordLength = other.m_recordLength;
        m_layout = other.m_layout;
        other.m_file = nullptr;
    }
    return *this;
}

bool BinaryPriceFile::open(const std::string &, int, const FieldLayout &, std::string &errorText) {
    errorText = ErrorText::CannotFindDataFile;
    return false;
}

void BinaryPriceFile::close() {
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

bool BinaryPriceFile::readRecordCount(std::int32_t &, std::string &errorText) {
    errorText = ErrorText::CannotReadFirstRecord;
    return false;
}

bool BinaryPriceFile::readRecord(std::int64_t, PriceRecord &) {
    return false;
}

std::int64_t BinaryPriceFile::readWindow(std::int64_t, std::int64_t,
                                         const std::function<void(const PriceRecord &)> &) {
    return 0;
}

PriceRecord BinaryPriceFile::decode(const unsigned char *record) const {
    return DecodePriceRecord(record, m_recordLength, m_layout);
}

PriceRecord DecodePriceRecord(const unsigned char *, int, const FieldLayout &) {
    return {};
}

bool ReadRecordCount(const std::string &, int, const FieldLayout &, std::int32_t &,
                     std::string &errorText) {
    errorText = ErrorText::CannotFindDataFile;
    return false;
}

} // namespace winnow
