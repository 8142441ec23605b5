// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace winnow {

// The separator of the platform's paths.
inline constexpr char PathSeparator = '/';

// A name in a directory, as std::filesystem::path joins them: directory + "/" + name, without
// doubling a separator that ends the directory. An empty directory gives the name alone.
std::string joinPath(std::string_view directory, std::string_view name);

// The part of a path before its last separator, without it ("/data/ms" gives "/data";
// "/ms" gives "/"); empty when there is no separator.
std::string parentPath(std::string_view path);

} // namespace winnow
