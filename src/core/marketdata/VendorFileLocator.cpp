#include "marketdata/VendorFileLocator.h"

#include <filesystem>
#include <system_error>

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

} // namespace

std::string LocateVendorFile(const std::string &path) {
    namespace fs = std::filesystem;
    if (path.empty())
        return {};
    std::error_code error;
    const fs::path wanted(path);
    if (fs::is_regular_file(wanted, error))
        return path;

    const std::string name = wanted.filename().string();
    if (name.empty())
        return {};
    const fs::path directory = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    std::string bestName;
    fs::directory_iterator entries(directory, error);
    if (error)
        return {};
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

} // namespace winnow
