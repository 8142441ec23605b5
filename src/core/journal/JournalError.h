// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace winnow {

// Why the journal could not do what was asked; the message is a sentence for the user that
// names the journal's file.
enum class JournalProblem {
    Missing,    // no journal at the path yet (queries only; recording creates it)
    Newer,      // written by a newer program: left untouched
    Damaged,    // fails SQLite's integrity check, or is no database: left untouched
    NotJournal, // an SQLite database of something else
    ReadOnly,   // cannot be written (permissions, a read-only file system)
    Full,       // the disk is full
    Busy,       // other programs held it for longer than the waits allow
    Failed,     // anything else SQLite or the file system refused
};

class JournalError : public std::runtime_error {
public:
    JournalError(JournalProblem problem, const std::string &message)
        : std::runtime_error(message)
        , m_problem(problem) {}

    JournalProblem problem() const { return m_problem; }

private:
    JournalProblem m_problem;
};

} // namespace winnow
