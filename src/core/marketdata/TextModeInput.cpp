#include "marketdata/TextModeInput.h"

#include <cstring>

namespace winnow {

void ConvertToTextMode(std::string &bytes) {
    const std::size_t end = bytes.find(TextModeEndOfFile);
    if (end != std::string::npos)
        bytes.resize(end);
    const std::size_t firstReturn = bytes.find('\r');
    if (firstReturn == std::string::npos)
        return;
    std::size_t out = firstReturn;
    for (std::size_t in = firstReturn; in < bytes.size(); ++in) {
        if (bytes[in] == '\r' && in + 1 < bytes.size() && bytes[in + 1] == '\n')
            continue;
        bytes[out++] = bytes[in];
    }
    bytes.resize(out);
}

bool ReadTextModeLine(std::FILE *file, std::size_t maxCharacters, std::string &line) {
    line.clear();
    while (line.size() < maxCharacters) {
        int c = std::getc(file);
        if (c == EOF || c == static_cast<unsigned char>(TextModeEndOfFile)) {
            if (c != EOF)
                std::ungetc(c, file); // stays at the end for every later read
            break;
        }
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return !line.empty();
}

bool ReadWholeFile(std::FILE *file, std::string &bytes) {
    bytes.clear();
    // Read straight into the string, sized by the file's length, without stdio's buffer.
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::size_t expected = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0)
            expected = static_cast<std::size_t>(size);
    }
    if (std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    std::size_t filled = 0;
    bytes.resize(expected + 1);
    for (;;) {
        const std::size_t got = std::fread(bytes.data() + filled, 1, bytes.size() - filled, file);
        filled += got;
        if (filled < bytes.size())
            break;
        // The file is longer than it was when measured: keep reading.
        bytes.resize(bytes.size() * 2);
    }
    bytes.resize(filled);
    return std::ferror(file) == 0;
}

} // namespace winnow
