// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"

#include <string>

namespace winnow {

class Settings;

// The data directory the settings keep for a data type: the last one chosen for MetaStock,
// Computrac, ASCII, EXCEL and CSV, the carried entries for CSI and FutureSource; empty for
// other types.
std::string rememberedDirectory(const Settings &settings, DataType dataType);

// Remembers a chosen directory for MetaStock, Computrac, ASCII, EXCEL and CSV; other types
// keep nothing.
void rememberDirectory(Settings &settings, DataType dataType, const std::string &directory);

} // namespace winnow
