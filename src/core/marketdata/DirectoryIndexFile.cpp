// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/DirectoryIndexFile.h"

#include "app/AsciiCase.h"
#include "app/Paths.h"
#include "marketdata/ReadOnlyFile.h"
#include "marketdata/VendorFileLocator.h"

#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace winnow {

// Loads the capped start of an index file, explains a failed open and decodes record fields. A
// caller that gets false here can pass the same directory and name to indexFileAbsence, which
// opens nothing and judges by stat alone. True does not promise a full record: bytes may be short
// or empty, so its size must be checked before decoding.
bool readDirectoryIndexFile(const std::string &directory, const std::string &name,
                            std::size_t maxBytes, std::string &bytes, FileOperations &files) {
    bytes.clear();
    ReadOnlyFile file(files);
    if (!file.open(joinPath(directory, name)))
        return false;
    // A size of zero or below becomes 0, as a negative one would wrap to a huge count in the cast.
    const std::size_t size =
        file.size() > 0 ? static_cast<std::size_t>(file.size()) : std::size_t{0};
    bytes.resize(std::min(size, maxBytes));
    bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
    return true;
}

namespace {

// What one entry is, links followed; nullopt when there is no such entry (or a link leads
// nowhere).
std::optional<IndexFileAbsence> entryAbsence(const std::string &path, FileOperations &files) {
    struct stat status {};
    if (files.stat(path.c_str(), &status) != 0)
        return std::nullopt;
    // Unreadable is inferred: the open has already failed, so a regular file found here must be
    // one that could not be read.
    return S_ISREG(status.st_mode) ? IndexFileAbsence::Unreadable : IndexFileAbsence::NotRegular;
}

} // namespace

IndexFileAbsence indexFileAbsence(const std::string &directory, const std::string &name,
                                  FileOperations &files) {
    const std::string path = joinPath(directory, name);
    std::vector<std::string> spellings = vendorFileSpellings(path);
    // The name as given goes first, so its state wins over other spellings.
    spellings.insert(spellings.begin(), path);
    for (const std::string &spelling : spellings) {
        if (const std::optional<IndexFileAbsence> absence = entryAbsence(spelling, files))
            return *absence;
    }
    // Catches mixed-case names, such as "Master", that the spellings tried above may not cover.
    std::vector<DirectoryEntry> entries;
    if (files.readDirectory(directory.empty() ? "." : directory.c_str(), entries) != 0)
        return IndexFileAbsence::Missing;
    for (const DirectoryEntry &entry : entries) {
        if (!equalsIgnoringAsciiCase(entry.name, name))
            continue;
        if (const std::optional<IndexFileAbsence> absence =
                entryAbsence(joinPath(directory, entry.name), files))
            return *absence;
    }
    return IndexFileAbsence::Missing;
}

unsigned readIndexUnsigned16(const unsigned char *bytes) {
    // Low byte first: 0x34, 0x12 gives 0x1234 (4660).
    return unsigned(bytes[0]) | (unsigned(bytes[1]) << 8);
}

std::string zeroEndedText(const unsigned char *bytes, std::size_t width) {
    std::size_t length = 0;
    // The width is tested first, so a full field without a zero is not read past its end.
    while (length < width && bytes[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char *>(bytes), length);
}

} // namespace winnow
