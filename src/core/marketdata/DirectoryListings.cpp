#include "marketdata/DirectoryListings.h"

#include "app/AsciiCase.h"
#include "marketdata/VendorFileLocator.h"

#include <vector>

namespace winnow {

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
        if (!inserted && name < place->second)
            place->second = name;
    }
}

std::string DirectoryListings::locate(const std::string &path) {
    // Plain string work: a run looks up two files for each of thousands of rows.
    const std::size_t nameStart = fileNameStart(path);
    const std::string_view name = std::string_view(path).substr(nameStart);
    if (name.empty())
        return {};
    const Listing *listing = listingOf(fileDirectory(path, nameStart));
    if (!listing)
        return locateVendorFile(path, *m_files);
    if (listing->names.find(name) != listing->names.end())
        return path;
    for (const std::string &spelling : vendorNameSpellings(name)) {
        if (listing->names.find(spelling) != listing->names.end())
            return path.substr(0, nameStart) + spelling;
    }
    const auto found = listing->byLowerCase.find(asciiLowerCase(name));
    if (found == listing->byLowerCase.end())
        return {};
    return path.substr(0, nameStart) + found->second;
}

} // namespace winnow
