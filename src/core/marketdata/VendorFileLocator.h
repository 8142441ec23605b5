// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// Vendor files were written on case-insensitive file systems: a directory's "MASTER" may
// stand as "master", an issue's "F1.dat" as "F1.DAT". Every reader opens a vendor file
// through this lookup.
//
// Returns path itself when a regular file (or a link to one) of that exact name exists;
// otherwise the first of these spellings of the file name that exists as a regular file:
// its extension in upper case ("F1.dat" -> "F1.DAT"), all upper case, all lower case;
// otherwise the path of the first entry, in ascending byte order of names, of path's
// directory whose name equals path's file name ignoring ASCII case and which is a regular
// file; otherwise an empty string. Only the file name is matched loosely, never the
// directories above it.
std::string locateVendorFile(const std::string &path,
                             FileOperations &files = systemFileOperations());

// The steps of that lookup, for readers that open a file at each step instead of asking
// first: the other spellings of path's file name (upper-case extension, all upper case, all
// lower case) as full paths, without path itself and without repeats ...
std::vector<std::string> vendorFileSpellings(const std::string &path);

// ... and the scan of path's directory for a regular file whose name equals path's ignoring
// ASCII case (the first in ascending byte order), or an empty string.
std::string findVendorFileIgnoringCase(const std::string &path,
                                       FileOperations &files = systemFileOperations());

// The other spellings of a bare file name, in that order, without the name itself and
// without repeats.
std::vector<std::string> vendorNameSpellings(std::string_view name);

// Where the file name of path begins: after its last '/', or 0. What comes before is the
// directory part, kept as it stands when another spelling of the name is put after it.
std::size_t fileNameStart(std::string_view path);

// The directory that path's file name (starting at nameStart) lies in, as the system is asked
// to list it: "." for a bare name.
std::string_view fileDirectory(std::string_view path, std::size_t nameStart);

} // namespace winnow
