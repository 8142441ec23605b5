/*
 * Finds the file on disk that a vendor path stands for when the letter case differs.
 * locateVendorFile goes from cheap to costly: the exact path, then the few names from
 * vendorFileSpellings at one stat each, and last the directory scan of findVendorFileIgnoringCase.
 * The first hit ends the search, and no state is kept between calls.
 */
#include "marketdata/VendorFileLocator.h"

#include "app/AsciiCase.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace winnow {

namespace {

std::string upperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), toAsciiUpper);
    return text;
}

} // namespace

std::vector<std::string> vendorFileSpellings(const std::string &path) {
    namespace fs = std::filesystem;
    const fs::path wanted(path);
    const std::string name = wanted.filename().string();
    std::vector<std::string> names;
    const std::size_t dot = name.rfind('.');
    // The last dot starts the extension, so Data.v2.dat becomes Data.v2.DAT. A dot in first place
    // starts none, which leaves such a name the two whole-name spellings below.
    if (dot != std::string::npos && dot > 0)
        names.push_back(name.substr(0, dot) + upperAscii(name.substr(dot)));
    names.push_back(upperAscii(name));
    names.push_back(asciiLowerCase(name));

    std::vector<std::string> spellings;
    for (const std::string &spelling : names) {
        if (spelling.empty() || spelling == name)
            continue;
        const std::string full =
            (wanted.has_parent_path() ? wanted.parent_path() / spelling : fs::path(spelling))
                .string();
        // F1.dat yields F1.DAT from both the extension rule and the upper-case rule; one copy is
        // kept, followed by f1.dat.
        if (std::find(spellings.begin(), spellings.end(), full) == spellings.end())
            spellings.push_back(full);
    }
    return spellings;
}

std::string findVendorFileIgnoringCase(const std::string &path, FileOperations &files) {
    namespace fs = std::filesystem;
    const fs::path wanted(path);
    const std::string name = wanted.filename().string();
    if (name.empty())
        return {};
    const fs::path directory = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    std::vector<DirectoryEntry> entries;
    if (files.readDirectory(directory.c_str(), entries) != 0)
        return {};
    std::string bestName;
    for (const DirectoryEntry &entry : entries) {
        if (entry.kind != EntryKind::Regular || !equalsIgnoringAsciiCase(entry.name, name))
            continue;
        // Taking the smallest name makes the choice independent of the order in which the entries
        // were read: of master and Master the scan returns Master, since M sorts before m.
        if (bestName.empty() || entry.name < bestName)
            bestName = entry.name;
    }
    if (bestName.empty())
        return {};
    return (wanted.has_parent_path() ? (wanted.parent_path() / bestName) : fs::path(bestName))
        .string();
}

namespace {

bool isRegularFile(FileOperations &files, const std::string &path) {
    struct stat status {};
    return files.stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::string locateVendorFile(const std::string &path, FileOperations &files) {
    if (path.empty())
        return {};
    if (isRegularFile(files, path))
        return path;
    // The spellings vendors' programs use are tried directly, which spares a directory scan
    // in the common case.
    for (const std::string &spelling : vendorFileSpellings(path)) {
        if (isRegularFile(files, spelling))
            return spelling;
    }
    return findVendorFileIgnoringCase(path, files);
}

} // namespace winnow
