// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "import/FolderShortcuts.h"

#include <string>

namespace winnow {

// The import's state for the whole run: the directory being listed, the two date options of
// the Add Issues file dialog and the type label of the directory dialog, which are not saved,
// and the directory dialog's recent folders and bookmarks, which the program keeps in their
// own file.
// The current data type and the remembered directories belong to the application state.
struct ImportState {
    std::string currentDirectory; // without a trailing separator
    bool includeStartDate = false;
    bool includeEndDate = true;
    bool includeSubfolders = false; // CSV listings: the folders below the directory too
    bool followLinks = false;       // and there, links to folders inside the directory (batch runs)
    std::string directoryTypeLabel; // kept when a data type has no label of its own
    FolderShortcuts folders;
};

} // namespace winnow
