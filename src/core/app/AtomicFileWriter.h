#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace winnow {

// Replaces a file's contents as a whole or not at all. The new contents go to a temporary
// file beside the target, are flushed to the disk, and the temporary file is then renamed
// over the target; a full disk, a crash or any other failure on the way leaves the old file
// as it was.
class AtomicFileWriter {
public:
    // Writes the file. On failure returns false, removes the temporary file and, when
    // errorText is given, describes the failure there.
    static bool write(const std::filesystem::path &path, std::string_view contents,
                      std::string *errorText = nullptr);

    // The temporary file used for a target: a hidden name in the same directory.
    static std::filesystem::path temporaryPathFor(const std::filesystem::path &path);
};

} // namespace winnow
