/*
 * Looks file names up in directory listings held in memory. locate splits a path, listingOf finds
 * or creates the directory's entry in the shared map, and list fills that entry once. Later
 * lookups read the entry without a lock, so nothing may change it after that.
 */
#include "marketdata/DirectoryListings.h"

#include "app/AsciiCase.h"
#include "marketdata/VendorFileLocator.h"

#include <filesystem>
#include <vector>

namespace winnow {

const DirectoryListings::Listing *DirectoryListings::listingOf(const std::string &directory) {
    Listing *listing = nullptr;
    {
        // The lock covers only the map, so a slow listing of one directory does not hold up
        // lookups in others. The unique_ptr keeps the entry's address fixed when the map rehashes.
        const std::lock_guard lock(m_mutex);
        std::unique_ptr<Listing> &known = m_listings[directory];
        if (!known)
            known = std::make_unique<Listing>();
        listing = known.get();
    }
    // A failed listing uses up the flag too: listed stays false and the directory is not tried
    // again.
    std::call_once(listing->once, [&] { list(directory, *listing); });
    return listing->listed ? listing : nullptr;
}

void DirectoryListings::list(const std::string &directory, Listing &listing) {
    std::vector<DirectoryEntry> entries;
    // The stamp is taken before the names, so a change made between the two cannot hide behind a
    // newer stamp.
    if (!stampOfDirectory(directory, listing.stamp, *m_files) ||
        m_files->readDirectory(directory.c_str(), entries) != 0)
        return;
    listing.listed = true;
    ++m_listingCount;
    for (const DirectoryEntry &entry : entries) {
        if (entry.kind != EntryKind::Regular)
            continue;
        const std::string &name = entry.name;
        listing.names.insert(name);
        auto [place, inserted] = listing.byLowerCase.try_emplace(asciiLowerCase(name), name);
        // With PRICE.DAT and Price.dat both present, price.dat maps to PRICE.DAT, whichever is
        // read first.
        if (!inserted && name < place->second)
            place->second = name;
    }
}

std::string DirectoryListings::locate(const std::string &path) {
    namespace fs = std::filesystem;
    const fs::path wanted(path);
    const std::string name = wanted.filename().string();
    if (name.empty())
        return {};
    const std::string directory =
        wanted.has_parent_path() ? wanted.parent_path().string() : std::string(".");
    const Listing *listing = listingOf(directory);
    if (!listing)
        return locateVendorFile(path, *m_files);
    if (listing->names.count(name))
        return path;
    for (const std::string &spelling : vendorFileSpellings(path)) {
        if (listing->names.count(fs::path(spelling).filename().string()))
            return spelling;
    }
    const auto found = listing->byLowerCase.find(asciiLowerCase(name));
    if (found == listing->byLowerCase.end())
        return {};
    return (wanted.has_parent_path() ? (wanted.parent_path() / found->second)
                                     : fs::path(found->second))
        .string();
}

} // namespace winnow
