// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/DirectoryListings.h"

#include "app/AsciiCase.h"
#include "marketdata/VendorFileLocator.h"

#include <algorithm>
#include <vector>

namespace winnow {

// Answers file lookups from directory listings made once and kept. A lookup splits the path into
// directory and name, gets that directory's Listing, and searches its sorted names; a directory
// that could not be listed falls back to locateVendorFile. The mutex covers only the map access,
// while call_once runs the slow listing outside it, so threads working in other directories are
// not held up. Each Listing sits behind a unique_ptr, so its address survives a rehash of the map.
const DirectoryListings::Listing *DirectoryListings::listingOf(std::string_view directory) {
    Listing *listing = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        auto known = m_listings.find(directory);
        if (known == m_listings.end())
            known = m_listings.emplace(std::string(directory), std::make_unique<Listing>()).first;
        listing = known->second.get();
    }
    std::call_once(listing->once, [&] { list(std::string(directory), *listing); });
    return listing->listed ? listing : nullptr;
}

void DirectoryListings::list(const std::string &directory, Listing &listing) {
    std::vector<DirectoryEntry> entries;
    // On failure listed stays false, and since call_once takes a normal return as done, the
    // directory is not tried again: later lookups in it go file by file.
    if (!stampOfDirectory(directory, listing.stamp, *m_files) ||
        m_files->readDirectory(directory.c_str(), entries) != 0)
        return;
    listing.listed = true;
    ++m_listingCount;
    for (DirectoryEntry &entry : entries) {
        if (entry.kind != EntryKind::Regular)
            continue;
        std::string lower = asciiLowerCase(entry.name);
        listing.byLowerCase.emplace_back(std::move(lower), std::move(entry.name));
    }
    // Pairs compare by lower-case name, then by real name, so locateIn can search by halves and
    // finds F1.DAT before f1.dat.
    std::sort(listing.byLowerCase.begin(), listing.byLowerCase.end());
}

void DirectoryListings::listDirectoryOf(const std::string &path) {
    const std::size_t nameStart = fileNameStart(path);
    if (nameStart < path.size())
        listingOf(fileDirectory(path, nameStart));
}

std::string DirectoryListings::locate(const std::string &path) {
    return Lookup(*this).locate(path);
}

std::string DirectoryListings::Lookup::locate(const std::string &path) {
    // Plain string work: a run looks up two files for each of thousands of rows.
    const std::size_t nameStart = fileNameStart(path);
    if (nameStart == path.size())
        return {};
    const std::string_view directory = fileDirectory(path, nameStart);
    // m_known is needed because an empty directory name would equal the initial m_directory. It is
    // set for a null listing too, so a failed directory also skips the lock next time.
    if (!m_known || directory != m_directory) {
        m_listing = m_listings->listingOf(directory);
        m_directory = directory;
        m_known = true;
    }
    return m_listings->locateIn(m_listing, path, nameStart);
}

std::string DirectoryListings::locateIn(const Listing *listing, const std::string &path,
                                        std::size_t nameStart) {
    if (!listing)
        return locateVendorFile(path, *m_files);
    const std::string_view name = std::string_view(path).substr(nameStart);
    // Every spelling differs from the name in case only, as does the match of any case: the
    // names that match it ignoring case are all there is to look at.
    const std::string lower = asciiLowerCase(name);
    const auto first = std::lower_bound(
        listing->byLowerCase.begin(), listing->byLowerCase.end(), lower,
        [](const auto &entry, const std::string &wanted) { return entry.first < wanted; });
    auto last = first;
    while (last != listing->byLowerCase.end() && last->first == lower)
        ++last;
    if (first == last)
        return {};
    const auto holds = [&](std::string_view spelling) {
        return std::any_of(first, last,
                           [&](const auto &entry) { return entry.second == spelling; });
    };
    if (holds(name))
        return path;
    for (const std::string &spelling : vendorNameSpellings(name)) {
        if (holds(spelling))
            return path.substr(0, nameStart) + spelling;
    }
    // Neither the exact name nor a usual spelling is present, but the range is not empty, so first
    // is valid here.
    return path.substr(0, nameStart) + first->second;
}

} // namespace winnow
