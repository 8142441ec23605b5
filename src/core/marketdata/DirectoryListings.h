// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "marketdata/FileStamp.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace winnow {

// The listings of the data directories one run looks files up in, so that a run over many
// issues lists each directory once instead of trying every spelling and scanning the
// directory again for each file that is missing (real vendor directories often have no
// layout files at all). One object serves one run: each directory is listed once, when the
// run first looks a file up in it, and the listing holds for the rest of the run (with the
// directory's stamp, which changes whenever an entry is created, removed or renamed there,
// as it was then). A file that goes away during the run fails to open as it would have; a
// directory that cannot be listed is looked up file by file.
//
// Safe to share between threads: the rows of a run look their files up on worker threads. A
// directory is listed by the first thread that asks for it; the others wait for that listing.
class DirectoryListings {
    struct Listing;

public:
    explicit DirectoryListings(FileOperations &files = systemFileOperations())
        : m_files(&files) {}

    // The file path names by the rules of locateVendorFile (exact name, the usual spellings,
    // then any case, the first in byte order), or an empty string when there is none.
    std::string locate(const std::string &path);

    // Lists the directory that path's file lies in, unless it is listed already: a run lists
    // its directories on several threads at once before it looks its files up, rather than
    // have every thread wait for the listing of the directory they all reach together.
    void listDirectoryOf(const std::string &path);

    // One thread's lookups in the listings: it keeps the listing it looked in last, so that
    // the rows of one directory after another take the listings' shared lock once, not at
    // every file (many threads taking it for every file would mostly wait for each other).
    class Lookup {
    public:
        explicit Lookup(DirectoryListings &listings)
            : m_listings(&listings) {}
        // As DirectoryListings::locate.
        std::string locate(const std::string &path);

    private:
        DirectoryListings *m_listings;
        bool m_known = false;
        std::string m_directory;
        const Listing *m_listing = nullptr;
    };

    // How many times a directory was listed.
    int listingCount() const { return m_listingCount.load(); }

private:
    // Directories are looked up by a view of the path they stand in, without a copy.
    struct NameHash {
        // The standard library asks for this name.
        using is_transparent = void; // NOLINT(readability-identifier-naming)
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>()(name);
        }
    };
    template <typename Value>
    using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

    struct Listing {
        std::once_flag once;
        bool listed = false;
        FileStamp stamp;
        // The names of the regular files (or links to them), each after itself in lower
        // case, in byte order of the pairs: the names that differ in case only stand
        // together, the first in byte order first. A sorted vector rather than hashed sets:
        // a listing is made in one go and then only searched, every spelling of a name is
        // found with one search, and a run that lists thousands of names frees them in a
        // few blocks.
        std::vector<std::pair<std::string, std::string>> byLowerCase;
    };

    const Listing *listingOf(std::string_view directory);
    // Finds the file name (starting at nameStart) of path in a listing, or without one
    // (listing nullptr, a directory that could not be listed) by the lookup's own rules.
    std::string locateIn(const Listing *listing, const std::string &path, std::size_t nameStart);
    void list(const std::string &directory, Listing &listing);

    FileOperations *m_files;
    // Guards the map only; a listing, once made, is only read.
    std::mutex m_mutex;
    NameMap<std::unique_ptr<Listing>> m_listings;
    std::atomic<int> m_listingCount{0};
};

} // namespace winnow
