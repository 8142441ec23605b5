// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportFile.h"

#include "app/AsciiCase.h"
#include "app/AtomicFileWriter.h"
#include "report/HtmlReport.h"

#include <filesystem>

namespace winnow {

// Writes a report to disk in the format its file extension selects, and formats run times in UTC.
// The extension is checked before anything is rendered, so an unknown one returns an error without
// touching the file; otherwise the whole document is built in memory and handed to
// AtomicFileWriter.
std::optional<ReportFormat> reportFormatOf(const std::string &path) {
    const std::string extension = asciiLowerCase(std::filesystem::path(path).extension().string());
    if (extension == ".html" || extension == ".htm")
        return ReportFormat::Html;
    if (extension == ".pdf")
        return ReportFormat::Pdf;
    return std::nullopt;
}

std::string writeReportFile(const Report &report, const std::string &path, PaperSize paper) {
    const std::optional<ReportFormat> format = reportFormatOf(path);
    if (!format)
        return path + ": a report is written as .html or .pdf";
    const std::string bytes =
        *format == ReportFormat::Html ? htmlReport(report) : pdfReport(report, paper);
    std::string errorText;
    if (!AtomicFileWriter::write(path, bytes, &errorText))
        return "cannot write " + path + ": " + errorText;
    return {};
}

std::string reportTimeText(std::time_t moment) {
    std::tm parts{};
    gmtime_r(&moment, &parts);
    // Holds the 20 characters of a text such as "2024-01-31 09:05 UTC" and the closing null, with
    // room for longer years.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

} // namespace winnow
