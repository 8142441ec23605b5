#pragma once

#include "app/SilentUserInteraction.h"
#include "app/UserInteraction.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace winnow::fuzzing {

// A scratch directory of this fuzzing process, made on first use.
inline const std::filesystem::path &scratchDirectory() {
    static const std::filesystem::path Directory = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("winnow-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return Directory;
}

// Writes the fuzzer's bytes into a file of the scratch directory; removed with the object.
class ScratchFile {
public:
    ScratchFile(const std::string &name, const std::uint8_t *data, std::size_t size)
        : m_path(scratchDirectory() / name) {
        std::FILE *file = std::fopen(m_path.c_str(), "wb");
        if (!file)
            std::abort();
        if (size > 0 && std::fwrite(data, 1, size, file) != size)
            std::abort();
        std::fclose(file);
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    std::string path() const { return m_path.string(); }
    std::string directory() const { return m_path.parent_path().string(); }

private:
    std::filesystem::path m_path;
};

// A user who sees nothing and answers no.
class SilentNoUserInteraction : public SilentUserInteraction {
public:
    SilentNoUserInteraction()
        : SilentUserInteraction(false) {}
};

// Stops the run when an expectation about the reader's results fails.
inline void require(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace winnow::fuzzing
