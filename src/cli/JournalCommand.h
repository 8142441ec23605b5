// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// journal list|show|diff|symbol|export|prune: the runs the journal of screen runs holds and
// what changed between them. Exit status 0 when answered, 1 when the run asked for is not
// there or the journal could not do it (busy, full, read-only), 2 on usage errors and when the
// journal cannot be opened (missing, damaged, from a newer program) or the output not written.
int runJournalCommand(const std::vector<std::string> &arguments, std::istream &in,
                      std::ostream &out, std::ostream &err);

} // namespace winnow::cli
