// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "marketdata/FieldLayout.h"
#include "marketdata/FileStamp.h"
#include "marketdata/LeastRecentlyUsedTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace winnow {

class ReadOnlyFile;

// The start offsets of a text price file's lines as TextPriceFile counts them, plus one
// entry for the end of the file, and the outcome of its set-up check.
struct TextLineIndex {
    std::vector<std::uint32_t> starts;
    bool delimited = false;

    std::int64_t lineCount() const {
        return starts.empty() ? 0 : static_cast<std::int64_t>(starts.size()) - 1;
    }
    std::size_t bytes() const { return starts.capacity() * sizeof(std::uint32_t); }
};

// What a run over many issues would otherwise work out again for every computation: the
// names vendor files were found under, the field layouts read from layout files, and the
// line indices of text price files. Held by the program (or a command) and handed to its drivers
// and readers.
//
// Nothing is trusted blindly. A name found under another spelling holds while the stamp of
// its directory (which changes whenever an entry is created, removed or renamed there) is
// the same; a layout and a line index hold while the file's size and modification time are
// the ones seen when it was read. A file that changed is read afresh, a file that went away
// is looked up afresh, so the readers give exactly what they give without the cache.
//
// Bounded: each table keeps at most maximumFiles entries and the line indices at most
// maximumLineIndexBytes together, dropping the entries used longest ago.
class PriceFileCache {
public:
    static constexpr std::size_t DefaultMaximumFiles = 4096;
    static constexpr std::size_t DefaultMaximumLineIndexBytes = std::size_t(64) << 20;

    explicit PriceFileCache(std::size_t maximumFiles = DefaultMaximumFiles,
                            std::size_t maximumLineIndexBytes = DefaultMaximumLineIndexBytes,
                            FileOperations &files = systemFileOperations());
    explicit PriceFileCache(FileOperations &files)
        : PriceFileCache(DefaultMaximumFiles, DefaultMaximumLineIndexBytes, files) {}

    // The file operations every reader given this cache goes through.
    FileOperations &files() const { return *m_files; }

    // Opens a vendor file as ReadOnlyFile::open does (exact name, the usual spellings, any
    // case), trying first the name it was found under last time. file is made to use the
    // cache's file operations.
    bool open(const std::string &path, ReadOnlyFile &file, bool &exists);

    // The name path was found under last time, while that still holds; nullptr otherwise.
    // The file may since have gone: callers still stat or open it.
    const std::string *knownName(const std::string &path);

    // The positions a layout file named, in field order, as read with fieldCount; nullptr
    // when the file (by the name it was found under) was not read at this stamp.
    const std::vector<FieldPosition> *findLayout(const std::string &foundName,
                                                 const FileStamp &stamp, int fieldCount);
    void storeLayout(const std::string &foundName, const FileStamp &stamp, int fieldCount,
                     std::vector<FieldPosition> positions);

    // The line index of a text file at this stamp, or nullptr.
    std::shared_ptr<const TextLineIndex> findLineIndex(const std::string &foundName,
                                                       const FileStamp &stamp);
    void storeLineIndex(const std::string &foundName, const FileStamp &stamp,
                        std::shared_ptr<const TextLineIndex> index);

    // Files opened through the cache since the last call of watchOpenedFiles, each with the
    // size and modification time it had when opened. A computation calls watchOpenedFiles
    // first and openedFilesChanged after it: a file rewritten while it was read has another
    // stamp by then, and the result may mix its old and new contents.
    void watchOpenedFiles() { m_opened.clear(); }
    bool openedFilesChanged() const;

    std::size_t nameCount() const { return m_names.size(); }
    std::size_t layoutCount() const { return m_layouts.size(); }
    std::size_t lineIndexCount() const { return m_lineIndices.size(); }
    std::size_t lineIndexBytes() const { return m_lineIndices.cost(); }
    bool holdsLineIndex(const std::string &foundName) const {
        return m_lineIndices.contains(foundName);
    }

    void clear();

private:
    struct KnownName {
        std::string found;
        // Set when found differs from the name asked for: the directory as it was before
        // the lookup.
        bool byOtherSpelling = false;
        FileStamp directory;
    };
    struct KnownLayout {
        FileStamp stamp;
        int fieldCount = 0;
        std::vector<FieldPosition> positions;
    };
    struct KnownLineIndex {
        FileStamp stamp;
        std::shared_ptr<const TextLineIndex> index;
    };

    FileOperations *m_files;
    std::vector<std::pair<std::string, FileStamp>> m_opened;
    LeastRecentlyUsedTable<KnownName> m_names;
    LeastRecentlyUsedTable<KnownLayout> m_layouts;
    LeastRecentlyUsedTable<KnownLineIndex> m_lineIndices;
};

} // namespace winnow
