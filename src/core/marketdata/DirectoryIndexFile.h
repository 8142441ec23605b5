#pragma once

#include "app/FileOperations.h"

#include <cstddef>
#include <string>

namespace winnow {

// Reads the start of a directory's index file (MASTER, EMASTER, XMASTER), found as vendor
// files are, in any case: at most maxBytes of it, so a hostile file costs no more memory than
// the largest real one. Returns false when there is no such file or it cannot be read.
bool ReadDirectoryIndexFile(const std::string &directory, const std::string &name,
                            std::size_t maxBytes, std::string &bytes,
                            FileOperations &files = SystemFileOperations());

} // namespace winnow
