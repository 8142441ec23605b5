// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"

#include <cstddef>
#include <string>

namespace winnow {

// Reads the start of a directory's index file (MASTER, EMASTER, XMASTER), found as vendor
// files are, in any case: at most maxBytes of it, so a hostile file costs no more memory than
// the largest real one. Returns false when there is no such file or it cannot be read.
bool readDirectoryIndexFile(const std::string &directory, const std::string &name,
                            std::size_t maxBytes, std::string &bytes,
                            FileOperations &files = systemFileOperations());

// Why a directory's index file could not be opened: there is none, an entry of its name (in
// any case) is no regular file (a FIFO, a device, a folder), or it is one that cannot be read.
enum class IndexFileAbsence { Missing, NotRegular, Unreadable };

// Looks at the entries a lookup of the index file name would open, after it failed.
IndexFileAbsence indexFileAbsence(const std::string &directory, const std::string &name,
                                  FileOperations &files = systemFileOperations());

// The fields of the index files' records: a little-endian 16-bit number, and the text of a
// fixed field that ends at its last byte or at an earlier zero byte.
unsigned readIndexUnsigned16(const unsigned char *bytes);
std::string zeroEndedText(const unsigned char *bytes, std::size_t width);

} // namespace winnow
