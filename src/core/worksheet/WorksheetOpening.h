// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace winnow {

// How a new worksheet view starts: empty with the standard headings, or with the contents
// of one worksheet file. The file is named by its absolute path, so nothing depends on the
// process's working directory; the title is the one to give the worksheet, or empty for a
// generated one.
struct WorksheetOpening {
    enum class Mode { NewWorksheet, LoadFile };

    Mode mode = Mode::NewWorksheet;
    std::filesystem::path file;
    std::string title;

    static WorksheetOpening newWorksheet() { return {}; }
    // Loads the file and titles the worksheet after its name.
    static WorksheetOpening loadFile(const std::filesystem::path &file) {
        return {Mode::LoadFile, file, file.filename().string()};
    }

    bool loadsFile() const { return mode == Mode::LoadFile && !file.empty(); }
};

} // namespace winnow
