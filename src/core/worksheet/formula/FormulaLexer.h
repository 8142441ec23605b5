// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winnow::formula {

// The most columns (IV) and rows a reference may name: a text beyond them, such as IW1 or
// A1048577, reads as a name.
constexpr int ReferenceColumns = 256;
constexpr int ReferenceRows = 1048576;

// One end of a reference as written: a column and a row counted from 0, each absolute when
// written with "$"; a whole column leaves its row unset (-1), a whole row its column.
struct ReferencePart {
    int row = -1;
    int column = -1;
    bool absoluteRow = false;
    bool absoluteColumn = false;

    bool operator==(const ReferencePart &) const = default;
};

enum class LexemeKind {
    Number,       // 12, 1.5, 1E-7: number holds the exact value
    String,       // "text": text holds the text, a doubled quote read as one
    Error,        // #DIV/0!, #N/A, #NAME?, #NULL!, #NUM!, #REF!, #VALUE!: text holds it
    Reference,    // A1, $B$2, A1:C9, M:M, 2:5
    Name,         // a defined name (or an unknown one), as spelt
    Call,         // a function's name, followed by "(" unless it is TRUE or FALSE
    Operator,     // + - * / ^ & = <> < > <= >=
    Percent,      // % after an operand
    Open,         // (
    Close,        // )
    Separator,    // ,
    Intersection, // the blanks between two references: the cells both hold
};

struct Lexeme {
    LexemeKind kind = LexemeKind::Number;
    std::size_t begin = 0; // where the lexeme's text begins and ends in the formula body
    std::size_t end = 0;
    double number = 0;
    std::string_view spelling; // the lexeme's text in the body
    std::string text;          // a text's value, an error's name, a function's name in upper case
    ReferencePart first;
    ReferencePart last;
    bool range = false; // a reference of two parts (A1:C9, M:M)
};

// Splits a formula's body (the text after "=") into lexemes; blanks between lexemes are
// dropped unless they stand between two references. Nothing for a text no formula can hold:
// a control character, a byte past ASCII outside a text, a text without its closing quote,
// a "$" that no column or row follows, a quote or a character of no lexeme, a range from a
// whole column to a row or a cell.
std::optional<std::vector<Lexeme>> lex(std::string_view body);

// Whether the lexemes make one expression: operands joined by operators, functions with
// their parenthesised arguments (arguments may be left out), parentheses in pairs.
bool wellFormed(const std::vector<Lexeme> &lexemes);

// A column's letters (0 is A) and a reference as A1 text.
std::string columnLetters(int column);
std::string referenceText(const ReferencePart &part);
std::string referenceText(const Lexeme &reference);

// Writes a body again with each reference given by `rewrite` (called for every Reference
// lexeme, in order, giving its new text) and each function name upper-cased; every other
// character stays as written, blanks and number literals included.
template <typename Rewrite>
std::string rewriteReferences(std::string_view body, const std::vector<Lexeme> &lexemes,
                              Rewrite &&rewrite) {
    std::string text;
    text.reserve(body.size() + 8);
    std::size_t at = 0;
    for (const Lexeme &lexeme : lexemes) {
        if (lexeme.kind != LexemeKind::Reference && lexeme.kind != LexemeKind::Call)
            continue;
        text.append(body.substr(at, lexeme.begin - at));
        if (lexeme.kind == LexemeKind::Reference)
            text += rewrite(lexeme);
        else
            text += lexeme.text;
        at = lexeme.end;
    }
    text.append(body.substr(at));
    return text;
}

// A formula (with its "=") as it reads when every row of the sheet moves down by `rows`, as
// the export's heading row moves them: every row number grows by `rows`, without a limit (in
// a larger sheet A65536 becomes A65537); whole columns stay. Nothing for a text that is no
// well-formed formula.
std::optional<std::string> movedDown(std::string_view formula, int rows);

} // namespace winnow::formula
