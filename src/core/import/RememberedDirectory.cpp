// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/RememberedDirectory.h"

#include "app/DataType.h"
#include "app/Settings.h"

namespace winnow {

// Reads and writes the data directory kept per data type in Settings: CSV has a member of its own,
// other types a slot found by directoryOfDataType. Reading takes any type that has a slot, while
// writing is limited to the types listed in its switch.
std::string rememberedDirectory(const Settings &settings, DataType dataType) {
    if (dataType == DataType::Csv)
        return settings.csvDirectory;
    if (std::optional<Settings::Directory> slot = Settings::directoryOfDataType(dataType))
        return settings.directories[*slot];
    return {};
}

void rememberDirectory(Settings &settings, DataType dataType, const std::string &directory) {
    switch (dataType) {
    case DataType::Csv:
        settings.csvDirectory = directory;
        break;
    case DataType::MetaStock:
    case DataType::Computrac:
    case DataType::Ascii:
    case DataType::Excel:
        // A type without a slot is passed over, since an empty optional must not be dereferenced.
        if (std::optional<Settings::Directory> slot = Settings::directoryOfDataType(dataType))
            settings.directories[*slot] = directory;
        break;
    default:
        break; // CSI, FutureSource and the rest only carry their entries
    }
}

} // namespace winnow
