// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/PriceFileCache.h"

#include "marketdata/ReadOnlyFile.h"

namespace winnow {

namespace {

// The directory a path's file name is looked up in, as the vendor file lookup scans it.
std::string directoryOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // For a file in the root, such as "/F12", the substring before the slash would be empty, so
    // the slash itself is returned.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

// Only the line indices have a byte budget; names and layouts are bounded by entry count alone.
PriceFileCache::PriceFileCache(std::size_t maximumFiles, std::size_t maximumLineIndexBytes,
                               FileOperations &files)
    : m_files(&files)
    , m_names(maximumFiles)
    , m_layouts(maximumFiles)
    , m_lineIndices(maximumFiles, maximumLineIndexBytes) {}

const std::string *PriceFileCache::knownName(const std::string &path) {
    KnownName *known = m_names.find(path);
    if (!known)
        return nullptr;
    if (known->byOtherSpelling) {
        // Another spelling was found because the exact one (and the ones tried before it)
        // did not exist; that holds while the directory has had no entry added or removed.
        FileStamp directory;
        if (!stampOfDirectory(directoryOf(path), directory, *m_files) ||
            !(directory == known->directory)) {
            // The erase destroys the entry known points to, so nothing may read it afterwards.
            m_names.erase(path);
            return nullptr;
        }
    }
    return &known->found;
}

// Tries the remembered name first and falls back to the full lookup, which then replaces the
// remembered name.
bool PriceFileCache::open(const std::string &path, ReadOnlyFile &file, bool &exists) {
    exists = false;
    file = ReadOnlyFile(*m_files);
    if (const std::string *found = knownName(path)) {
        if (file.openExactly(*found, exists)) {
            m_opened.emplace_back(file.path(), file.stamp());
            return true;
        }
        // found points into this entry, so it is used up before the erase. The full lookup below
        // sets exists afresh.
        m_names.erase(path);
    }
    KnownName known;
    // Stamped before the lookup: an entry added while the spellings are tried then makes the
    // stored stamp differ, and the name is looked up again next time.
    const bool haveDirectory = stampOfDirectory(directoryOf(path), known.directory, *m_files);
    if (!file.open(path, exists))
        return false;
    m_opened.emplace_back(file.path(), file.stamp());
    known.found = file.path();
    known.byOtherSpelling = known.found != path;
    // An exact name needs no directory stamp, but another spelling could not be checked later
    // without one, so it is not remembered.
    if (!known.byOtherSpelling || haveDirectory)
        m_names.insert(path, std::move(known));
    return true;
}

const std::vector<FieldPosition> *
PriceFileCache::findLayout(const std::string &foundName, const FileStamp &stamp, int fieldCount) {
    const KnownLayout *known = m_layouts.find(foundName);
    // A stale entry stays in the table until storeLayout replaces it under the same name.
    if (!known || !(known->stamp == stamp) || known->fieldCount != fieldCount)
        return nullptr;
    return &known->positions;
}

void PriceFileCache::storeLayout(const std::string &foundName, const FileStamp &stamp,
                                 int fieldCount, std::vector<FieldPosition> positions) {
    m_layouts.insert(foundName, KnownLayout{stamp, fieldCount, std::move(positions)});
}

std::shared_ptr<const TextLineIndex> PriceFileCache::findLineIndex(const std::string &foundName,
                                                                   const FileStamp &stamp) {
    const KnownLineIndex *known = m_lineIndices.find(foundName);
    if (!known || !(known->stamp == stamp))
        return nullptr;
    // The caller shares ownership, so the index outlives its entry being dropped.
    return known->index;
}

void PriceFileCache::storeLineIndex(const std::string &foundName, const FileStamp &stamp,
                                    std::shared_ptr<const TextLineIndex> index) {
    if (!index)
        return;
    // Measured before index is moved from. An index over the whole budget is not kept, and any
    // older one under the name goes too.
    const std::size_t bytes = index->bytes() + foundName.size();
    m_lineIndices.insert(foundName, KnownLineIndex{stamp, std::move(index)}, bytes);
}

bool PriceFileCache::openedFilesChanged() const {
    for (const auto &[name, stamp] : m_opened) {
        FileStamp now;
        // A file that can no longer be stamped counts as changed.
        if (!stampOfRegularFile(name, now, *m_files) || !(now == stamp))
            return true;
    }
    return false;
}

// Invalidates the pointers knownName and findLayout gave out.
void PriceFileCache::clear() {
    m_opened.clear();
    m_names.clear();
    m_layouts.clear();
    m_lineIndices.clear();
}

} // namespace winnow
