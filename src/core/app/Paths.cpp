// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Paths.h"

#include <filesystem>

namespace winnow {

// Joins and splits paths as text, without looking at the file system.
std::string joinPath(std::string_view directory, std::string_view name) {
    // An absolute name replaces the directory: "/data" and "/ms" give "/ms".
    return (std::filesystem::path(directory) / name).string();
}

std::string parentPath(std::string_view path) {
    std::size_t separator = path.rfind(PathSeparator);
    if (separator == std::string_view::npos)
        return {};
    if (separator == 0)
        return std::string(1, PathSeparator);
    return std::string(path.substr(0, separator));
}

} // namespace winnow
