// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "marketdata/FileStamp.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace winnow {

// A vendor file opened for reading, found through locateVendorFile's rules (exact name, then
// the usual spellings, then any case). Reads go straight to the operating system: a window of
// records is one positioned read, with no stream buffer in between. Closed with the object.
//
// Only regular files (or links to them) are opened: a FIFO, a device or a directory is
// refused without a byte read, so none can block a reader or feed it without end. Every
// call goes through the file operations the object was made with.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(FileOperations &files = systemFileOperations())
        : m_files(&files) {}
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;
    ReadOnlyFile(ReadOnlyFile &&other) noexcept;
    ReadOnlyFile &operator=(ReadOnlyFile &&other) noexcept;

    // Opens the regular file path names. Returns false when there is none or it cannot be
    // opened.
    bool open(const std::string &path);

    // The same; `exists` tells a file that exists but cannot be read (or is no regular
    // file) from one that does not exist.
    bool open(const std::string &path, bool &exists);

    // Opens the regular file of exactly this name, with no other spelling tried.
    bool openExactly(const std::string &path, bool &exists);
    bool isOpen() const { return m_descriptor >= 0; }
    void close();

    // The file's size when it was opened.
    std::int64_t size() const { return m_stamp.size; }

    // The name the file was found under, and its size and modification time when it was
    // opened.
    const std::string &path() const { return m_path; }
    const FileStamp &stamp() const { return m_stamp; }

    // Reads up to `count` bytes from the current position on; returns the bytes read (fewer
    // only at the end of the file or on an error).
    std::size_t read(void *buffer, std::size_t count);

    // Whether the current position has reached the size the file had when opened.
    bool atEnd() const { return m_position >= m_stamp.size; }

    // Reads up to `count` bytes from `offset` on, without moving the current position.
    std::size_t readAt(std::int64_t offset, void *buffer, std::size_t count) const;

    // Reads the rest of the file, from the current position on (the whole file right after
    // open), into bytes. Returns false on a read error or when the rest holds more than
    // maximumBytes (bytes then empty); throws std::bad_alloc when memory runs out.
    bool readAll(std::string &bytes, std::size_t maximumBytes = SIZE_MAX);

    FileOperations &files() const { return *m_files; }

    // Whether a read() or readAll() since opening failed (rather than reached the end).
    bool failed() const { return m_failed; }

    // Whether the file's size or modification time differ from those it had when opened: it
    // was written to while it was read. A file that cannot be looked at counts as changed.
    bool changedSinceOpened() const;

private:
    FileOperations *m_files;
    int m_descriptor = -1;
    std::string m_path;
    FileStamp m_stamp;
    std::int64_t m_position = 0; // of read()
    bool m_failed = false;       // of read() and readAll()
};

} // namespace winnow
