// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace winnow {

class Sheet;

// The formats a worksheet can be exported to, for other programs to read.
enum class ExportFormat { Xlsx, Csv };

// How an export writes what it could write more than one way.
struct ExportOptions {
    // CSV: the dates of the date columns (StartDate, EndDate and the date signals) as
    // YYYY-MM-DD instead of as the grid shows them.
    bool isoDates = false;
};

// Writes a worksheet in a format other programs read. Both formats start with a row of the
// column headings and then hold the sheet's rows in place, from column A, so that formulas
// keep reading the cells they read here; row headings are not exported. Cells holding "?"
// (the worksheet file's mark for an empty cell) are left empty. Texts that are not UTF-8 are
// taken as Latin-1.
//
// Files are written whole or not at all: to a temporary file first, then renamed over the
// target (AtomicFileWriter; a device or a FIFO is written in place as a stream).
class WorksheetExport {
public:
    // The format a file name's extension asks for (".xlsx", ".csv", without regard to case),
    // or a format name ("xlsx", "csv").
    static std::optional<ExportFormat> formatOfPath(const std::filesystem::path &path);
    static std::optional<ExportFormat> formatOfName(std::string_view name);

    // CSV: UTF-8, fields separated by commas, lines ended by CR LF, a field quoted when it
    // holds a comma, a quote, a line break or blanks at either end. Each cell is written as
    // the grid shows it, with its number format, and a formula as its value.
    static std::string toCsv(const Sheet &sheet, const ExportOptions &options = {});

    // XLSX: numbers as numbers and texts as texts, each cell shown as the grid shows it (a
    // number written "0.2500" gets the number format 0.0000; "00123", "+5" or "1.50 " stay
    // texts), the dates of the date columns as dates, formulas as formulas (their texts as
    // typed, the references one row down) with their computed values typed as numbers,
    // texts, logical values or errors, the heading row bold and frozen, the column widths
    // and number formats of the sheet, and the sheet's names as workbook names. A formula
    // the engine cannot read is written as its text. The worksheet is named after the
    // title. A text longer than the 32,767 characters an XLSX cell holds is cut to them,
    // and notice (when given) gets a sentence for the user saying so, as it does for a
    // sheet's last row, which has no room below the heading row; it is left empty when the
    // workbook holds every text and row whole, and for CSV, which holds any length.
    //
    // The workbook is made in a scratch file (ExportScratchFile) that does not outlive the
    // export, even when the process is killed.
    //
    // All return an empty text on success, else what went wrong.
    static std::string writeXlsx(const Sheet &sheet, const std::filesystem::path &path,
                                 std::string *notice = nullptr,
                                 FileOperations &files = systemFileOperations());
    static std::string writeCsv(const Sheet &sheet, const std::filesystem::path &path,
                                FileOperations &files = systemFileOperations(),
                                const ExportOptions &options = {});
    static std::string write(const Sheet &sheet, ExportFormat format,
                             const std::filesystem::path &path, std::string *notice = nullptr,
                             FileOperations &files = systemFileOperations(),
                             const ExportOptions &options = {});

    // The rows an XLSX worksheet holds, the heading row among them: a sheet's rows past
    // MaximumRows - 1 are left out, and notice says so.
    static constexpr int MaximumRows = 1048576;

    // The characters (not bytes) an XLSX cell holds at most.
    static constexpr std::size_t MaximumCellCharacters = 32767;

    // The Excel number format that stands for a cell's number format; empty for General.
    static std::string excelNumberFormat(int numberFormat, std::string_view customPattern);
};

} // namespace winnow
