// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/Report.h"

#include <optional>
#include <string>
#include <string_view>

namespace winnow {

enum class PaperSize { A4, Letter };

// "a4" or "letter", in any case.
std::optional<PaperSize> paperSizeNamed(std::string_view name);

// The report as a PDF document on the paper given, drawn by cairo with pango laying out the
// text, every font embedded: the same sections as the HTML page, the table over as many pages
// as it takes with its headings on each, and the charts drawn by the chart code through a
// CairoCanvas. Returns the document's bytes.
std::string pdfReport(const Report &report, PaperSize paper);

} // namespace winnow
