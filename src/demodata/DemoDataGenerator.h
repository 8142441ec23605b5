// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace winnow::demodata {

// What the demo data set holds.
struct DemoDataOptions {
    int issueCount = 48;           // issues besides the index
    int largeIssueCount = 300;     // issues of the large MetaStock directory, its index included
    int recordCount = 750;         // daily records per issue
    std::uint64_t seed = 20240102; // the same seed always gives the same files
    int firstDate = 1240102;       // date of the first record as the files hold it (YYYMMDD,
                                   // year - 1900): 2024-01-02
};

// Generates the demo data set into directory: directory/MS, a MetaStock directory whose F1 is
// the index "MARKET INDEX" and F2... the issues (7 fields, 28-byte records: date, open, high,
// low, close, volume, open interest; trading days only), and directory/ASCII, the same issues
// as text price files ("<SYMBOL>.TXT": Date, High, Low, Close, Vol, tab-separated),
// directory/CSV, the same issues again as CSV price files in the download form
// ("<SYMBOL>.csv": Date, Open, High, Low, Close, Adj Close, Volume; every third issue pays
// dividends, so its Adj Close lies below its Close), and directory/XMASTER, a MetaStock
// directory of largeIssueCount issues as newer vendors' programs write one: the first 255 in
// MASTER and EMASTER, the rest in XMASTER with F<n>.MWD price files, no layout files. Returns
// false and sets errorText when a directory or file cannot be written.
bool generateDemoData(const std::string &directory, const DemoDataOptions &options,
                      std::string &errorText);

} // namespace winnow::demodata
