// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace winnow {

class WorksheetDocument;

// The document-state record: a worksheet's view options and active cell, as the program
// keeps them beside a document. Little-endian, no header: the reserved flag, six option
// bytes (gridlines, row headings, column headings, zero values, formulas, protection), the
// reserved text with a length prefix (one byte below 255, else the byte 255 and a 16-bit
// length), then the active row and column as 16-bit signed numbers. With the reserved text
// empty it is 12 bytes long. Conformation is not kept.
class DocumentStateRecord {
public:
    // The record of a document. A reserved text longer than 65,535 characters is cut there,
    // and an active cell beyond row 32,767 is kept as that row, the largest the record holds.
    static std::string write(const WorksheetDocument &document);

    // Restores a document's options and active cell from a record. A record that is cut
    // short, runs on past its end, has an option byte other than 0 or 1 or an active cell
    // outside the sheet is refused (false) and leaves the document as it was.
    static bool read(std::string_view bytes, WorksheetDocument &document);
};

} // namespace winnow
