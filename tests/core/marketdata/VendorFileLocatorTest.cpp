// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/VendorFileLocator.h"

#include "MarketDataFixture.h"
#include "marketdata/DirectoryListings.h"

#include <filesystem>

namespace winnow::testing {
namespace {

class VendorFileLocatorTest : public MarketDataFixture {};

// The lookup rules, through the lookup alone and through a run's directory listings, which
// must find the same file for every name.
TEST_F(VendorFileLocatorTest, ListingsFindWhatTheLookupFinds) {
    for (const char *name :
         {"F1.DAT", "F2.DAT", "f2.dat", "F3.Dat", "MASTER", "emaster", "Xm.aB", "xM.Ab"})
        writeFile(name, "x");
    std::filesystem::create_directory(path("F4.DAT"));
    const struct {
        const char *asked;
        const char *found; // empty when there is none
    } cases[] = {
        {"F1.DAT", "F1.DAT"},   // the exact name
        {"F1.dat", "F1.DAT"},   // the extension in upper case
        {"f1.dat", "F1.DAT"},   // ... before all upper case
        {"f2.DAT", "F2.DAT"},   // all upper case before all lower case
        {"F2.Dat", "F2.DAT"},   // the first spelling that exists
        {"f3.dat", "F3.Dat"},   // any case, when no spelling exists
        {"master", "MASTER"},   // all upper case without an extension
        {"EMASTER", "emaster"}, // all lower case
        {"XM.AB", "Xm.aB"},     // any case: the first in byte order
        {"F4.dat", ""},         // a directory is no file
        {"F9.dat", ""},         // nothing of that name
        {"", ""},               // no name at all
    };
    DirectoryListings listings;
    for (const auto &c : cases) {
        const std::string asked = c.asked[0] ? path(c.asked) : directory() + "/";
        const std::string found = c.found[0] ? path(c.found) : std::string();
        EXPECT_EQ(locateVendorFile(asked), found) << c.asked;
        EXPECT_EQ(listings.locate(asked), found) << c.asked;
    }
    EXPECT_EQ(listings.listingCount(), 1);
}

// One thread's lookup keeps the listing it looked in last: going from one directory to
// another and back, and to a bare name (the working directory), it finds what a fresh lookup
// finds, never a file of the directory it looked in before.
TEST_F(VendorFileLocatorTest, LookupFollowsTheDirectoryOfEachName) {
    std::filesystem::create_directory(path("A"));
    std::filesystem::create_directory(path("B"));
    for (const char *name : {"A/F1.DAT", "A/LookupOnlyInA.DAT", "B/f1.dat", "B/ONLYB.DAT"})
        writeFile(name, "x");
    const struct {
        std::string asked;
        std::string found; // empty when there is none
    } cases[] = {
        {path("A/f1.dat"), path("A/F1.DAT")},
        {path("B/F1.DAT"), path("B/f1.dat")},
        {path("B/onlyb.dat"), path("B/ONLYB.DAT")},
        {path("A/F1.dat"), path("A/F1.DAT")},
        {path("A/onlyb.dat"), ""},
        {"LookupOnlyInA.DAT", ""},
        {path("A/lookuponlyina.dat"), path("A/LookupOnlyInA.DAT")},
        {path("B/LookupOnlyInA.DAT"), ""},
    };
    DirectoryListings listings;
    DirectoryListings::Lookup lookup(listings);
    for (const auto &c : cases) {
        EXPECT_EQ(locateVendorFile(c.asked), c.found) << c.asked;
        EXPECT_EQ(lookup.locate(c.asked), c.found) << c.asked;
    }
}

TEST(VendorFileSpellings, OtherSpellingsOfTheNameInTheirDirectory) {
    const struct {
        const char *path;
        std::vector<std::string> spellings;
    } cases[] = {
        {"/d/F1.dat", {"/d/F1.DAT", "/d/f1.dat"}},
        {"/d/F1.DAT", {"/d/f1.dat"}},
        {"d/a.b.c", {"d/a.b.C", "d/A.B.C"}},
        {"/.dop", {"/.DOP"}},
        {"f1", {"F1"}},
        {"/d/", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vendorFileSpellings(c.path), c.spellings) << c.path;
}

} // namespace
} // namespace winnow::testing
