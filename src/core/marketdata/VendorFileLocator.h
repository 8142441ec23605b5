#pragma once

#include <string>

namespace winnow {

// Vendor files were written on case-insensitive file systems: a directory's "MASTER" may
// stand as "master", an issue's "F1.dat" as "F1.DAT". Every reader opens a vendor file
// through this lookup.
//
// Returns path itself when a regular file (or a link to one) of that exact name exists;
// otherwise the path of the first entry, in ascending byte order of names, of path's
// directory whose name equals path's file name ignoring ASCII case and which is a regular
// file; otherwise an empty string. Only the file name is matched loosely, never the
// directories above it.
std::string LocateVendorFile(const std::string &path);

} // namespace winnow
