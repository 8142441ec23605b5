// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace winnow {

class Sheet;

// The worksheet file: tab-separated text with the column headings on the first line
// ("LABEL" and one field per used column) and one line per row that holds text, each line
// starting with the row's label and every field followed by a tab. Only texts are stored:
// cell texts, column headings and row headings.
class WorksheetFile {
public:
    // The message for a file that cannot be written or read.
    static constexpr std::string_view CannotOpenText = "Error - Cannot open the selected file.";

    // The messages for a file that is not a worksheet, which is refused rather than read.
    static constexpr std::string_view BinaryFileText =
        "Error - The selected file is not a worksheet: it holds binary data.";
    static constexpr std::string_view NoHeadingLineText =
        "Error - The selected file is not a worksheet: its first line holds no tab-separated "
        "column headings.";

    // Why a file's text is not a worksheet (one of the texts above), or nothing when it may
    // be one: binary data (control characters, or a zero byte anywhere but at the start of
    // a line, where worksheet settings begin), or no tab in its first line.
    static std::optional<std::string_view> notAWorksheet(std::string_view text);

    // The most a worksheet file may hold; a larger one is refused rather than read.
    static constexpr std::size_t MaximumFileBytes = std::size_t(256) << 20;

    // The file's text, lines ended by CR LF. A row's label is its heading, or its number
    // when the heading is empty. An empty cell, or one whose text begins with "?", is
    // written as "?"; a row whose cells are all written as "?" is left out. An empty column
    // heading is also written as "?", so the headings after it keep their columns. Tabs and
    // line breaks inside a text, which the format cannot carry, are written as blanks.
    static std::string toText(const Sheet &sheet);

    // Writes the file's text to a stream; false when the stream failed.
    static bool write(const Sheet &sheet, std::ostream &out);

    // Writes the file through a temporary file and a rename, so a failed save keeps the old
    // file. Returns an empty text on success, else CannotOpenText.
    static std::string save(const Sheet &sheet, const std::filesystem::path &path,
                            FileOperations &files = systemFileOperations());

    // What a load left out because it fell outside the sheet: rows holding text past its
    // last row, and columns past its last column (the most any line had).
    struct Cut {
        int rows = 0;
        int columns = 0;

        bool any() const { return rows > 0 || columns > 0; }
        // A sentence for the user saying what was left out; empty when nothing was.
        std::string text() const;
    };

    // Loads a file's text into a sheet, which should be empty. The first line gives the
    // column headings (its first token, "LABEL", goes to column 0); each further line is the
    // next row: its first token the row heading, token k the text of column k. Lines end at
    // LF, CR LF or a CR on its own; they are split at tabs, runs of them counting as one,
    // and may be of any length. A line is read up to its first zero byte, and a line that
    // begins with one is passed over. What falls outside the sheet's rows or columns is
    // dropped and counted in the result.
    static Cut fromText(std::string_view text, Sheet &sheet);

    // Loads from a stream; false when it cannot be read, holds more than MaximumFileBytes
    // or does not fit in memory (the sheet is then empty). cut, when given, tells what fell
    // outside the sheet.
    static bool read(std::istream &in, Sheet &sheet, Cut *cut = nullptr);

    // Loads a file, telling in cut (when given) what fell outside the sheet. Returns an
    // empty text on success, else CannotOpenText with the sheet left as it was (empty when
    // memory ran out on the way): also for a file that is no regular file (a FIFO or a device is
    // never opened for a read that could block) or holds more than MaximumFileBytes.
    static std::string load(const std::filesystem::path &path, Sheet &sheet, Cut *cut = nullptr,
                            FileOperations &files = systemFileOperations());

    // The name Save As proposes for a worksheet title: its first eight characters that are
    // not blanks, up to a "(", after the last "/" and up to the first "."; then ".wnw", or
    // "Winnow.wnw" when nothing is left.
    static std::string proposeSaveAsName(std::string_view title);
};

} // namespace winnow
