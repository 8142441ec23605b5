/*
 * Loads the head of an index file into a string and decodes the numbers and texts of its
 * fixed-width records.
 */
#include "marketdata/DirectoryIndexFile.h"

#include "app/Paths.h"
#include "marketdata/ReadOnlyFile.h"

#include <algorithm>

namespace winnow {

bool readDirectoryIndexFile(const std::string &directory, const std::string &name,
                            std::size_t maxBytes, std::string &bytes, FileOperations &files) {
    bytes.clear();
    ReadOnlyFile file(files);
    if (!file.open(joinPath(directory, name)))
        return false;
    // A size of zero or less gives empty bytes and still counts as success.
    const std::size_t size =
        file.size() > 0 ? static_cast<std::size_t>(file.size()) : std::size_t{0};
    bytes.resize(std::min(size, maxBytes));
    // Cuts the string to the bytes that really arrived, so that filler zeros do not pass as
    // content.
    bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
    return true;
}

unsigned readIndexUnsigned16(const unsigned char *bytes) {
    return unsigned(bytes[0]) | (unsigned(bytes[1]) << 8);
}

std::string zeroEndedText(const unsigned char *bytes, std::size_t width) {
    std::size_t length = 0;
    while (length < width && bytes[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char *>(bytes), length);
}

} // namespace winnow
