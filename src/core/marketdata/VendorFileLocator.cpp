#include "marketdata/VendorFileLocator.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace winnow {

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(const std::string &a, const std::string &b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

std::string upperAscii(std::string text) {
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string lowerAsciiText(std::string text) {
    for (char &c : text)
        c = lowerAscii(c);
    return text;
}

} // namespace

std::vector<std::string> VendorFileSpellings(const std::string &path) {
    namespace fs = std::filesystem;
    const fs::path wanted(path);
    const std::string name = wanted.filename().string();
    std::vector<std::string> names;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        names.push_back(name.substr(0, dot) + upperAscii(name.substr(dot)));
    names.push_back(upperAscii(name));
    names.push_back(lowerAsciiText(name));

    std::vector<std::string> spellings;
    for (const std::string &spelling : names) {
        if (spelling.empty() || spelling == name)
            continue;
        const std::string full =
            (wanted.has_parent_path() ? wanted.parent_path() / spelling : fs::path(spelling))
                .string();
        if (std::find(spellings.begin(), spellings.end(), full) == spellings.end())
            spellings.push_back(full);
    }
    return spellings;
}

std::string FindVendorFileIgnoringCase(const std::string &path) {
    namespace fs = std::filesystem;
    const fs::path wanted(path);
    const std::string name = wanted.filename().string();
    if (name.empty())
        return {};
    const fs::path directory = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    if (error)
        return {};
    std::string bestName;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error)
            break;
        const fs::directory_entry &entry = *entries;
        const std::string candidate = entry.path().filename().string();
        if (!equalIgnoringAsciiCase(candidate, name))
            continue;
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
            continue;
        if (bestName.empty() || candidate < bestName)
            bestName = candidate;
    }
    if (bestName.empty())
        return {};
    return (wanted.has_parent_path() ? (wanted.parent_path() / bestName) : fs::path(bestName))
        .string();
}

std::string LocateVendorFile(const std::string &path) {
    if (path.empty())
        return {};
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        return path;
    // The spellings vendors' programs use are tried directly, which spares a directory scan
    // in the common case.
    for (const std::string &spelling : VendorFileSpellings(path)) {
        if (std::filesystem::is_regular_file(spelling, error))
            return spelling;
    }
    return FindVendorFileIgnoringCase(path);
}

} // namespace winnow
