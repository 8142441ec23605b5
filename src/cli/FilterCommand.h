// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// filter SHEET [--volatility PERIOD:PERIODSAGO] [--close-price PERIODSAGO]
//        [--buy-volume PERIOD] [--sell-volume PERIOD] [--greater V] [--less V] [--equal V]
//        [--column C] [--keep-columns] [--no] [--csv] [-o OUT]: keeps the rows that meet the
// conditions, applied in the Filtering Signals dialog's order.
int runFilterCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                     std::ostream &err);

} // namespace winnow::cli
