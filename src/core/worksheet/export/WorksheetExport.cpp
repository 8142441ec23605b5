// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/export/WorksheetExport.h"

#include "app/AsciiCase.h"
#include "app/AtomicFileWriter.h"
#include "app/RegularFile.h"
#include "worksheet/CellFormat.h"
#include "worksheet/Sheet.h"
#include "worksheet/StoredDate.h"
#include "worksheet/export/ExportScratchFile.h"
#include "worksheet/export/ZipMemberRewrite.h"
#include "worksheet/formula/FormulaLexer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <xlsxwriter.h>

namespace winnow {

namespace {

// The most that is read back from the scratch workbook, 1 GiB; if the read does not succeed,
// writeXlsx fails without writing the target.
constexpr std::size_t MaximumExportBytes = std::size_t(1) << 30;

// Folds the case of the first text only, so the second must already be in lower case: "XLSX"
// matches "xlsx", but nothing matches "Xlsx".
bool equalsLowerCase(std::string_view text, std::string_view lowerCaseWord) {
    if (text.size() != lowerCaseWord.size())
        return false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (toAsciiLower(text[index]) != lowerCaseWord[index])
            return false;
    }
    return true;
}

// Whether a text is well-formed UTF-8.
bool isUtf8(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        std::size_t length = 1;
        // The ranges are tested from the top down, so what reaches the last test is a stray
        // continuation byte (0x80 to 0xBF) or 0xC0 and 0xC1, which start no valid sequence.
        if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0x80)
            return false;
        // The three-byte test above has no upper bound and also takes 0xF5 to 0xFF; those bytes
        // are refused here.
        if (length > 1 && lead >= 0xF5)
            return false;
        // A sequence cut off by the end of the text is refused; this also keeps the loop below
        // from reading past the end.
        if (index + length > text.size())
            return false;
        for (std::size_t next = 1; next < length; ++next) {
            if ((static_cast<unsigned char>(text[index + next]) & 0xC0) != 0x80)
                return false;
        }
        index += length;
    }
    return true;
}

// Cell texts from vendor files may be Latin-1; the export formats want UTF-8.
std::string utf8Of(std::string_view text) {
    // The choice is made for the whole text: one malformed sequence makes every byte from 0x80 up
    // count as a Latin-1 character of its own.
    if (isUtf8(text))
        return std::string(text);
    std::string converted;
    converted.reserve(text.size() * 2);
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x80) {
            converted += character;
        } else {
            // The upper two bits go into the lead byte and the lower six into the continuation
            // byte: 0xE9 becomes 0xC3 0xA9.
            converted += static_cast<char>(0xC0 | (byte >> 6));
            converted += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return converted;
}

// Matches the lone mark only; a longer text that begins with "?" is exported like other texts.
bool isPlaceholder(std::string_view text) {
    return text == "?";
}

// A column heading; the worksheet file writes an empty one as "?".
std::string headingOf(const Sheet &sheet, int column) {
    const std::string heading = sheet.columnHeading(column);
    return isPlaceholder(heading) ? std::string() : utf8Of(heading);
}

// Appends one field without its separator. An empty field adds nothing, and a quoted one has its
// inner quotes doubled: a,"b" becomes "a,""b""".
void appendCsvField(std::string &line, std::string_view field) {
    const bool quoted = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quoted) {
        line += field;
        return;
    }
    line += '"';
    for (const char character : field) {
        if (character == '"')
            line += '"';
        line += character;
    }
    line += '"';
}

// A worksheet name Excel accepts: at most 31 characters, none of []:*?/\ and no apostrophe
// at either end.
std::string worksheetNameOf(std::string_view title) {
    std::string name;
    for (const char character : utf8Of(title)) {
        // Each forbidden character is replaced one for one, so "a/b" becomes "a_b" and the length
        // in characters stays the same.
        if (std::string_view("[]:*?/\\").find(character) != std::string_view::npos)
            name += '_';
        else
            name += character;
    }
    while (!name.empty() && name.front() == '\'')
        name.erase(0, 1);
    while (!name.empty() && name.back() == '\'')
        name.pop_back();
    // Cut at 31 characters, not inside a UTF-8 sequence.
    std::size_t characters = 0;
    for (std::size_t index = 0; index < name.size(); ++index) {
        if ((static_cast<unsigned char>(name[index]) & 0xC0) == 0x80)
            continue;
        // Only bytes that start a character are counted, so the 32nd start is where the name ends:
        // 40 plain letters are cut at index 31, leaving 31.
        if (++characters > 31) {
            name.resize(index);
            break;
        }
    }
    // An empty title, or one made of apostrophes alone, has nothing left by now, and a worksheet
    // needs a name.
    return name.empty() ? std::string("Sheet1") : name;
}

// The sheet's rows go one row down in the export, below the heading row.
constexpr int HeadingRows = 1;

// Closes a workbook that is given up on an early return. The result is dropped here, so the path
// that succeeds closes the workbook itself.
struct WorkbookCloser {
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};

// Formats of one workbook, made once for each cell format the sheet uses.
class WorkbookFormats {
public:
    // The formats belong to the workbook and are freed with it, so none of the pointers kept here
    // may be used after workbook_close.
    explicit WorkbookFormats(lxw_workbook *workbook)
        : m_workbook(workbook) {}

    lxw_format *heading() {
        if (!m_heading) {
            m_heading = workbook_add_format(m_workbook);
            format_set_bold(m_heading);
        }
        return m_heading;
    }

    lxw_format *number(const CellFormat &format) {
        return pattern(WorksheetExport::excelNumberFormat(static_cast<int>(format.number),
                                                          format.customPattern));
    }

    lxw_format *pattern(const std::string &pattern) {
        if (pattern.empty())
            return nullptr;
        auto found = m_numbers.find(pattern);
        if (found == m_numbers.end()) {
            lxw_format *added = workbook_add_format(m_workbook);
            format_set_num_format(added, pattern.c_str());
            found = m_numbers.emplace(pattern, added).first;
        }
        return found->second;
    }

private:
    lxw_workbook *m_workbook;
    lxw_format *m_heading = nullptr;
    std::map<std::string, lxw_format *> m_numbers;
};

// The texts of a workbook's cells that were longer than a cell holds and were cut.
class CutTexts {
public:
    // Cuts a UTF-8 text to the characters a cell holds, noting the cell (a row and column
    // of the workbook) when it was longer.
    std::string fitted(std::string text, lxw_row_t row, lxw_col_t column) {
        std::size_t characters = 0;
        for (std::size_t index = 0; index < text.size(); ++index) {
            if ((static_cast<unsigned char>(text[index]) & 0xC0) == 0x80)
                continue;
            if (++characters > WorksheetExport::MaximumCellCharacters) {
                text.resize(index);
                note(row, column);
                break;
            }
        }
        return text;
    }

    // A sentence for the user saying which cells were cut; empty when none was.
    std::string notice() const {
        if (m_cells == 0)
            return {};
        const std::string limit = "32,767 characters, the most an XLSX cell holds.";
        if (m_cells == 1)
            return "The text of cell " + m_first + " was cut to " + limit;
        return "The texts of " + std::to_string(m_cells) + " cells, the first " + m_first +
               ", were cut to " + limit;
    }

private:
    void note(lxw_row_t row, lxw_col_t column) {
        if (m_cells++ > 0)
            return;
        char name[LXW_MAX_CELL_NAME_LENGTH] = {};
        lxw_rowcol_to_cell(name, row, column);
        m_first = name;
    }

    int m_cells = 0;
    std::string m_first;
};

// A sentence for the user about the sheet's rows that fell past the workbook's last row;
// empty when every row fitted.
std::string rowsLeftOutNotice(std::size_t rows) {
    if (rows == 0)
        return {};
    const std::string last = std::to_string(WorksheetExport::MaximumRows - HeadingRows);
    return (rows == 1 ? "1 row after row " + last + " was"
                      : std::to_string(rows) + " rows after row " + last + " were") +
           " left out: an XLSX worksheet holds 1,048,576 rows, the heading row among them.";
}

std::string joinedSentences(const std::string &first, const std::string &second) {
    if (first.empty() || second.empty())
        return first + second;
    return first + ' ' + second;
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// A cell text as a number and the number format that shows it as the grid does: a plain
// decimal number ("12", "-0.2500", "1.5E+05") keeps its decimals. Nothing for a text that a
// spreadsheet would show otherwise ("00123", "+5", "1.50 ", "1,000", "-0", "1e5"): it stays
// text.
struct ShownNumber {
    double value = 0;
    std::string pattern; // empty for General
};
std::optional<ShownNumber> shownNumber(std::string_view text) {
    std::size_t index = 0;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        ++index;
    const std::size_t integerStart = index;
    while (index < text.size() && isDigit(text[index]))
        ++index;
    const std::size_t integerDigits = index - integerStart;
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0'))
        return std::nullopt;
    std::size_t decimals = 0;
    if (index < text.size() && text[index] == '.') {
        const std::size_t decimalStart = ++index;
        while (index < text.size() && isDigit(text[index]))
            ++index;
        decimals = index - decimalStart;
        if (decimals == 0)
            return std::nullopt;
    }
    bool exponent = false;
    if (index < text.size() && text[index] == 'E') {
        ++index;
        if (index >= text.size() || (text[index] != '+' && text[index] != '-'))
            return std::nullopt;
        const std::size_t exponentStart = ++index;
        while (index < text.size() && isDigit(text[index]))
            ++index;
        const std::size_t exponentDigits = index - exponentStart;
        // As a spreadsheet shows it: one digit before the point, the first not 0.
        if (exponentDigits < 2 || exponentDigits > 3 || integerDigits != 1 ||
            text[integerStart] == '0')
            return std::nullopt;
        exponent = true;
    }
    if (index != text.size())
        return std::nullopt;
    const std::optional<double> value = parseCellNumber(text);
    if (!value || (negative && *value == 0))
        return std::nullopt;
    ShownNumber shown{*value, {}};
    const std::string digits = decimals > 0 ? "0." + std::string(decimals, '0') : "0";
    if (exponent)
        shown.pattern = digits + "E+00";
    else if (decimals > 0 || integerDigits > 11)
        shown.pattern = digits; // General would show a long integer with an exponent
    return shown;
}

// The columns of dates: the StartDate and EndDate columns and the date signals.
bool isDateColumn(const Sheet &sheet, int column) {
    return isDateColumnHeading(sheet.columnHeading(column));
}

// A spreadsheet's date number: days since 30 December 1899. Dates before March 1900, where
// spreadsheets count a 29 February 1900 that never was, have none.
std::optional<double> spreadsheetDate(const CalendarDate &date) {
    const std::int64_t serial = dayNumber(date) - dayNumber(CalendarDate{1899, 12, 30});
    if (serial < 61)
        return std::nullopt;
    return static_cast<double>(serial);
}

// A formula cell whose cached result is a logical value or an error: the workbook writer
// marks every result that is no number as a text, and the export puts the type right after.
struct RetypedCell {
    std::string name; // A1
    char type = 'b';  // b for a logical value, e for an error
};

// The workbook's sheet with the cells' result types put right; nothing when a cell is not
// where the writer puts it.
std::optional<std::string> retyped(std::string xml, const std::vector<RetypedCell> &cells) {
    std::size_t at = 0;
    for (const RetypedCell &cell : cells) {
        at = xml.find("<c r=\"" + cell.name + "\"", at);
        if (at == std::string::npos)
            return std::nullopt;
        const std::size_t tagEnd = xml.find('>', at);
        const std::size_t type = xml.find(" t=\"str\"", at);
        if (tagEnd == std::string::npos || type == std::string::npos || type > tagEnd)
            return std::nullopt;
        xml.replace(type, 8, std::string(" t=\"") + cell.type + "\"");
        at = type;
    }
    return xml;
}

std::string cellName(lxw_row_t row, lxw_col_t column) {
    char name[LXW_MAX_CELL_NAME_LENGTH] = {};
    lxw_rowcol_to_cell(name, row, column);
    return name;
}

// Writes the cells of a sheet into a workbook's sheet.
class CellWriter {
public:
    CellWriter(lxw_worksheet *worksheet, Sheet &sheet, WorkbookFormats &formats, CutTexts &cut)
        : m_worksheet(worksheet)
        , m_sheet(sheet)
        , m_formats(formats)
        , m_cut(cut) {}

    bool write(int row, int column) {
        const std::string text = m_sheet.cellText(row, column);
        const auto targetRow = static_cast<lxw_row_t>(row - 1 + HeadingRows);
        const auto targetColumn = static_cast<lxw_col_t>(column - 1);
        const CellFormat &format = m_sheet.cellFormat(row, column);
        lxw_format *own = m_formats.number(format);
        if (m_sheet.isFormula(row, column))
            return writeFormula(text, row, column, targetRow, targetColumn, own);
        if (isDateColumn(m_sheet, column) && format.number == NumberFormat::General) {
            if (const std::optional<CalendarDate> date = calendarDateOf(text)) {
                if (const std::optional<double> serial = spreadsheetDate(*date))
                    return worksheet_write_number(m_worksheet, targetRow, targetColumn, *serial,
                                                  m_formats.pattern("yyyy-mm-dd")) == LXW_NO_ERROR;
            }
        }
        // A number format of the cell shows every number of it formatted, as the grid does;
        // without one a number keeps the decimals it is written with.
        if (own) {
            if (const std::optional<double> number = parseCellNumber(text))
                return worksheet_write_number(m_worksheet, targetRow, targetColumn, *number, own) ==
                       LXW_NO_ERROR;
        } else if (const std::optional<ShownNumber> shown = shownNumber(text)) {
            return worksheet_write_number(m_worksheet, targetRow, targetColumn, shown->value,
                                          m_formats.pattern(shown->pattern)) == LXW_NO_ERROR;
        }
        return writeText(text, targetRow, targetColumn, own);
    }

    const std::vector<RetypedCell> &retypedCells() const { return m_retyped; }

private:
    bool writeText(const std::string &text, lxw_row_t row, lxw_col_t column, lxw_format *format) {
        return worksheet_write_string(m_worksheet, row, column,
                                      m_cut.fitted(utf8Of(text), row, column).c_str(),
                                      format) == LXW_NO_ERROR;
    }

    bool writeFormula(const std::string &text, int row, int column, lxw_row_t targetRow,
                      lxw_col_t targetColumn, lxw_format *format) {
        // A formula the engine cannot read goes out as its text, which a spreadsheet would
        // not read either.
        const std::optional<std::string> formula = formula::movedDown(text, HeadingRows);
        if (!formula)
            return writeText(text, targetRow, targetColumn, format);
        const FormulaValue value = m_sheet.cellValue(row, column);
        if (value.isNumber() && !value.logical)
            return worksheet_write_formula_num(m_worksheet, targetRow, targetColumn,
                                               formula->c_str(), format,
                                               value.number) == LXW_NO_ERROR;
        std::string result;
        if (value.isNumber()) {
            result = value.number != 0 ? "1" : "0";
            m_retyped.push_back({cellName(targetRow, targetColumn), 'b'});
        } else if (value.isError()) {
            result = value.text;
            m_retyped.push_back({cellName(targetRow, targetColumn), 'e'});
        } else {
            result = m_cut.fitted(utf8Of(value.toText()), targetRow, targetColumn);
        }
        return worksheet_write_formula_str(m_worksheet, targetRow, targetColumn,
                                           utf8Of(*formula).c_str(), format,
                                           result.c_str()) == LXW_NO_ERROR;
    }

    lxw_worksheet *m_worksheet;
    Sheet &m_sheet;
    WorkbookFormats &m_formats;
    CutTexts &m_cut;
    std::vector<RetypedCell> m_retyped;
};

} // namespace

std::optional<ExportFormat> WorksheetExport::formatOfName(std::string_view name) {
    if (equalsLowerCase(name, "xlsx"))
        return ExportFormat::Xlsx;
    if (equalsLowerCase(name, "csv"))
        return ExportFormat::Csv;
    return std::nullopt;
}

std::optional<ExportFormat> WorksheetExport::formatOfPath(const std::filesystem::path &path) {
    std::string extension = path.extension().string();
    if (extension.empty())
        return std::nullopt;
    // The extension includes its dot, which is dropped here. A name ending in a bare dot leaves an
    // empty text, which matches no format.
    return formatOfName(std::string_view(extension).substr(1));
}

std::string WorksheetExport::excelNumberFormat(int numberFormat, std::string_view customPattern) {
    switch (static_cast<NumberFormat>(numberFormat)) {
    case NumberFormat::General:
        return {};
    case NumberFormat::Currency0:
        return "$#,##0";
    case NumberFormat::Currency2:
        return "$#,##0.00";
    case NumberFormat::Fixed:
        return "0.00";
    case NumberFormat::Percent:
        return "0%";
    case NumberFormat::Fraction:
        return "# ?/?";
    case NumberFormat::Scientific:
        return "0.00E+00";
    case NumberFormat::Date:
        return "m/d/yy";
    case NumberFormat::Time:
        return "h:mm AM/PM";
    case NumberFormat::Custom:
        return std::string(customPattern);
    }
    // A number outside the enumeration ends here and is treated like General.
    return {};
}

std::string WorksheetExport::toCsv(const Sheet &sheet, const ExportOptions &options) {
    const int lastRow = sheet.lastUsedRow();
    const int lastColumn = sheet.lastUsedColumn();
    std::string text;
    std::string line;
    for (int column = 1; column <= lastColumn; ++column) {
        if (column > 1)
            line += ',';
        appendCsvField(line, headingOf(sheet, column));
    }
    text += line;
    text += "\r\n";
    for (int row = 1; row <= lastRow; ++row) {
        line.clear();
        for (int column = 1; column <= lastColumn; ++column) {
            if (column > 1)
                line += ',';
            if (isPlaceholder(sheet.cellTextView(row, column)))
                continue;
            if (options.isoDates && isDateColumn(sheet, column) &&
                sheet.cellFormat(row, column).number == NumberFormat::General &&
                !sheet.isFormula(row, column)) {
                if (const std::optional<CalendarDate> date =
                        calendarDateOf(sheet.cellTextView(row, column))) {
                    appendCsvField(line, isoDateText(*date));
                    continue;
                }
            }
            appendCsvField(line, utf8Of(sheet.displayValue(row, column)));
        }
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string WorksheetExport::writeCsv(const Sheet &sheet, const std::filesystem::path &path,
                                      FileOperations &files, const ExportOptions &options) {
    std::string errorText;
    if (!AtomicFileWriter::write(path, toCsv(sheet, options), &errorText, files))
        return errorText.empty() ? "Error - Cannot write " + path.string() + "." : errorText;
    return {};
}

std::string WorksheetExport::writeXlsx(const Sheet &sheet, const std::filesystem::path &path,
                                       std::string *notice, FileOperations &files) {
    std::string failure = "Error - Cannot write " + path.string() + ".";
    if (notice)
        notice->clear();
    ExportScratchFile scratch(ExportScratchFile::temporaryFolder(), files);
    if (!scratch.valid())
        return failure;
    CutTexts cut;
    std::set<int> rowsLeftOut;
    std::vector<RetypedCell> retypedCells;
    // The values of formulas are read through a copy, which computes them as needed.
    Sheet copy;
    copy.copyAllFrom(sheet);
    {
        std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
            workbook_new(scratch.path().c_str()));
        if (!workbook)
            return failure;
        const std::string name = worksheetNameOf(sheet.title());
        lxw_worksheet *worksheet = workbook_add_worksheet(workbook.get(), name.c_str());
        if (!worksheet)
            return failure;
        WorkbookFormats formats(workbook.get());

        const int lastRow = copy.lastUsedRow();
        const int lastColumn = copy.lastUsedColumn();
        bool written = true;
        for (int column = 1; column <= lastColumn; ++column) {
            // Twips to Excel's width in characters of its default font (about 7 pixels at
            // 96 dots per inch).
            const double width = copy.columnWidth(column) / 15.0 / 7.0;
            worksheet_set_column(worksheet, static_cast<lxw_col_t>(column - 1),
                                 static_cast<lxw_col_t>(column - 1), width, nullptr);
            const auto target = static_cast<lxw_col_t>(column - 1);
            const std::string heading = cut.fitted(headingOf(copy, column), 0, target);
            if (!heading.empty())
                written &= worksheet_write_string(worksheet, 0, target, heading.c_str(),
                                                  formats.heading()) == LXW_NO_ERROR;
        }
        worksheet_set_row(worksheet, 0, LXW_DEF_ROW_HEIGHT, formats.heading());
        worksheet_freeze_panes(worksheet, 1, 0);
        CellWriter cells(worksheet, copy, formats, cut);
        // The heading row takes the workbook's first row, so the sheet's last row has none
        // left below it: what it holds is left out and told.
        const int lastFittingRow = WorksheetExport::MaximumRows - HeadingRows;
        for (int row = 1; row <= lastRow; ++row) {
            copy.forEachTextInRow(row, [&](int column, std::string_view text) {
                if (column > lastColumn || isPlaceholder(text))
                    return;
                if (row > lastFittingRow) {
                    rowsLeftOut.insert(row);
                    return;
                }
                written &= cells.write(row, column);
            });
        }
        retypedCells = cells.retypedCells();
        const std::string quotedName = "'" + name + "'!";
        for (const DefinedName &definedName : copy.definedNames()) {
            const std::string reference = "=" + definedName.reference;
            const std::string shifted =
                formula::movedDown(reference, HeadingRows).value_or(reference);
            const std::string formula = "=" + quotedName + shifted.substr(1);
            // A name the workbook refuses is left out; the cells are what matters.
            workbook_define_name(workbook.get(), definedName.name.c_str(), formula.c_str());
        }
        if (!written)
            return failure;
        lxw_workbook *closing = workbook.release();
        if (workbook_close(closing) != LXW_NO_ERROR)
            return failure;
    }
    std::string bytes;
    if (scratch.read(MaximumExportBytes, bytes) != FileReadResult::Read)
        return failure;
    if (!retypedCells.empty()) {
        std::optional<std::string> typed =
            rewriteZipMember(bytes, "xl/worksheets/sheet1.xml", [&](std::string xml) {
                return retyped(std::move(xml), retypedCells);
            });
        if (!typed)
            return failure;
        bytes = std::move(*typed);
    }
    std::string errorText;
    if (!AtomicFileWriter::write(path, bytes, &errorText, files))
        return errorText.empty() ? failure : errorText;
    if (notice)
        *notice = joinedSentences(cut.notice(), rowsLeftOutNotice(rowsLeftOut.size()));
    return {};
}

std::string WorksheetExport::write(const Sheet &sheet, ExportFormat format,
                                   const std::filesystem::path &path, std::string *notice,
                                   FileOperations &files, const ExportOptions &options) {
    if (format == ExportFormat::Xlsx)
        return writeXlsx(sheet, path, notice, files);
    if (notice)
        notice->clear();
    return writeCsv(sheet, path, files, options);
}

} // namespace winnow
