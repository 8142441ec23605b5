#pragma once

#include <string>

namespace winnow {

class Settings;

// The data directory the settings keep for a data type: the last one chosen for MetaStock,
// Computrac, ASCII, EXCEL and CSV, the carried entries for CSI and FutureSource; empty for
// other codes.
std::string rememberedDirectory(const Settings &settings, int dataType);

// Remembers a chosen directory for MetaStock, Computrac, ASCII, EXCEL and CSV; other types
// keep nothing.
void rememberDirectory(Settings &settings, int dataType, const std::string &directory);

} // namespace winnow
