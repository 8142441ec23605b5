// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audit/DataAudit.h"

#include <string_view>

namespace winnow {

class Sheet;

inline constexpr std::string_view AuditColumnHeading = "Audit";

// Writes what an audit of worksheet rows found into the "Audit" column: each audited row its
// summary ("3: split"), or an empty cell when it has none. An existing "Audit" column is used
// again; otherwise, when anything was found, a new one follows the last used column, never
// before column 8. Without findings and without such a column nothing is written. Returns the
// column written, 0 for none.
int writeAuditColumn(Sheet &sheet, const AuditRequest &request, const AuditResult &result);

} // namespace winnow
