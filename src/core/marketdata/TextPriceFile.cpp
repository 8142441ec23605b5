#include "marketdata/TextPriceFile.h"

#include "marketdata/ErrorTexts.h"

namespace winnow {

bool TextPriceFile::open(const std::string &, std::string &errorText) {
    errorText = ErrorText::TextCannotFindDataFile;
    return false;
}

bool TextPriceFile::load(const std::string &) {
    return false;
}

void TextPriceFile::setContent(std::string content) {
    m_content = std::move(content);
    prepare();
}

void TextPriceFile::prepare() {
    m_lineCount = 0;
    m_cursor = {};
}

std::string_view TextPriceFile::line(std::int64_t) const {
    return {};
}

bool TextPriceFile::readLine(std::int64_t, PriceRecord &) const {
    return false;
}

std::int64_t TextPriceFile::readWindow(std::int64_t, std::int64_t,
                                       const std::function<void(const PriceRecord &)> &) const {
    return 0;
}

void TextPriceFile::forEachLine(std::int64_t, std::int64_t,
                                const std::function<void(std::int64_t, std::string_view)> &) const {
}

std::size_t TextPriceFile::offsetOfLine(std::int64_t) const {
    return 0;
}

std::size_t TextPriceFile::lineLengthAt(std::size_t) const {
    return 0;
}

bool OpenTextPriceFile(const std::string &path, TextPriceFile &file, std::string &errorText) {
    return file.open(path, errorText);
}

std::int64_t CountTextLines(std::string_view) {
    return 0;
}

int ParseDataLine(std::string_view, PriceRecord &) {
    return 0;
}

} // namespace winnow
