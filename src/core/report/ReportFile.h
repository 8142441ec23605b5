// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/PdfReport.h"
#include "report/Report.h"

#include <ctime>
#include <optional>
#include <string>

namespace winnow {

enum class ReportFormat { Html, Pdf };

// The format a file name asks for by its extension (.html, .htm or .pdf, in any case).
std::optional<ReportFormat> reportFormatOf(const std::string &path);

// Writes the report as the file's extension says, through AtomicFileWriter: an HTML page or a
// PDF on the paper given. Returns the error, or an empty text when the file was written; a
// failed write leaves what was there.
std::string writeReportFile(const Report &report, const std::string &path,
                            PaperSize paper = PaperSize::A4);

// A moment as a report writes when it ran: "YYYY-MM-DD HH:MM UTC".
std::string reportTimeText(std::time_t moment);

} // namespace winnow
