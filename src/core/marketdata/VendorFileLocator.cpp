// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/VendorFileLocator.h"

#include "app/AsciiCase.h"

#include <algorithm>
#include <sys/stat.h>
#include <vector>

namespace winnow {

namespace {

std::string upperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), toAsciiUpper);
    return text;
}

} // namespace

std::size_t fileNameStart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // A path without a slash is all name, so the name starts at 0; "data/abc.dat" gives 5.
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Expects nameStart from fileNameStart for the same path. The result can be a view into path, so
// it must not outlive it.
std::string_view fileDirectory(std::string_view path, std::size_t nameStart) {
    if (nameStart == 0)
        return ".";
    // The only slash is the leading one; cutting it off as below would leave an empty directory
    // name.
    if (nameStart == 1)
        return "/";
    return path.substr(0, nameStart - 1);
}

// Returns the other spellings in the order to try them: upper-case suffix, all upper case, all
// lower case. "Abc.dat" gives "Abc.DAT", "ABC.DAT" and "abc.dat".
std::vector<std::string> vendorNameSpellings(std::string_view name) {
    std::vector<std::string> spellings;
    const auto add = [&](std::string spelling) {
        // Leaves out the name as given and repeats, so "abc.dat" gives just "abc.DAT" and
        // "ABC.DAT".
        if (spelling.empty() || spelling == name ||
            std::find(spellings.begin(), spellings.end(), spelling) != spellings.end())
            return;
        spellings.push_back(std::move(spelling));
    };
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 starts the name rather than a suffix, so ".dat" skips this step.
    if (dot != std::string_view::npos && dot > 0)
        add(std::string(name.substr(0, dot)) + upperAscii(std::string(name.substr(dot))));
    add(upperAscii(std::string(name)));
    add(asciiLowerCase(name));
    return spellings;
}

std::vector<std::string> vendorFileSpellings(const std::string &path) {
    const std::size_t nameStart = fileNameStart(path);
    std::vector<std::string> spellings =
        vendorNameSpellings(std::string_view(path).substr(nameStart));
    // Puts the directory part back unchanged, its slash included; only the name's case varies.
    for (std::string &spelling : spellings)
        spelling.insert(0, path, 0, nameStart);
    return spellings;
}

std::string findVendorFileIgnoringCase(const std::string &path, FileOperations &files) {
    const std::size_t nameStart = fileNameStart(path);
    const std::string_view name = std::string_view(path).substr(nameStart);
    if (name.empty())
        return {};
    std::vector<DirectoryEntry> entries;
    // A directory that cannot be read gives the same empty result as one without a match.
    if (files.readDirectory(std::string(fileDirectory(path, nameStart)).c_str(), entries) != 0)
        return {};
    const std::string *bestName = nullptr;
    for (const DirectoryEntry &entry : entries) {
        if (entry.kind != EntryKind::Regular || !equalsIgnoringAsciiCase(entry.name, name))
            continue;
        // Several names may differ only in case; taking the smallest makes the choice independent
        // of the directory's listing order.
        if (!bestName || entry.name < *bestName)
            bestName = &entry.name;
    }
    if (!bestName)
        return {};
    return path.substr(0, nameStart) + *bestName;
}

namespace {

bool isRegularFile(FileOperations &files, const std::string &path) {
    struct stat status {};
    return files.stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

// The exact path wins over any other spelling. An empty result means that no regular file was
// found.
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
