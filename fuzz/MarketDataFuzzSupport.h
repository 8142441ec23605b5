#pragma once

#include "app/SilentUserInteraction.h"
#include "app/UserInteraction.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace winnow::fuzzing {

// A user who sees nothing and answers no.
class SilentNoUserInteraction : public SilentUserInteraction {
public:
    SilentNoUserInteraction()
        : SilentUserInteraction(false) {}
};

// The file a compact fuzzer input stands for, so that a short input reaches a reader's largest
// files: after a first byte of RepeatRecord, the rest is a file whose record after the header
// stands there `repeats` times; after any other first byte, the rest is the file as it is.
// The view returned lies in the input or, for an expanded file, in `file`.
inline constexpr std::uint8_t RepeatRecord = 0xFF;

inline std::string_view expandedFile(const std::uint8_t *data, std::size_t size,
                                     std::size_t headerSize, std::size_t recordSize,
                                     std::size_t repeats, std::string &file) {
    if (size == 0)
        return {};
    const std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] != RepeatRecord || rest.size() < headerSize + recordSize)
        return rest;
    file.clear();
    file.reserve(rest.size() + recordSize * repeats);
    file.append(rest.substr(0, headerSize));
    const std::string_view record = rest.substr(headerSize, recordSize);
    for (std::size_t i = 0; i < repeats; ++i)
        file.append(record);
    file.append(rest.substr(headerSize + recordSize));
    return file;
}

// Stops the run when an expectation about the reader's results fails.
inline void require(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace winnow::fuzzing
