// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/formula/FormulaLexer.h"

#include "app/AsciiCase.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace winnow::formula {

namespace {

// Splits the body of a formula, the text after its "=", into lexemes that carry their offsets in
// that body, then checks their shape and spells references back out. lex() tries a reference
// before a number or a name, because "1:2" starts like a number and "A1" like a name. The reading
// helpers take the position by reference and move it only on success, so a failed attempt can be
// followed by another from the same place. Text that fits no lexeme makes lex() give nothing
// rather than a partial list. wellFormed() then walks the list by recursive descent, and
// movedDown() runs both before it rewrites any reference.
bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

bool isLetter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

// Decides both where a name stops and whether a reference may stop: readPart refuses a part
// followed by one of these characters.
bool isNameCharacter(char character) {
    return isLetter(character) || isDigit(character) || character == '_' || character == '.';
}

// No spelling here is the start of another, so the order in which lex() tries them does not
// matter.
constexpr std::array<std::string_view, 7> ErrorNames = {"#DIV/0!", "#N/A",  "#NAME?", "#NULL!",
                                                        "#NUM!",   "#REF!", "#VALUE!"};

// Reads a column ("$AB") at `at`, moving past it: its number from 0, or -1 when there is no
// column of the sheet there.
int readColumn(std::string_view body, std::size_t &at, bool &absolute) {
    std::size_t index = at;
    absolute = index < body.size() && body[index] == '$';
    if (absolute)
        ++index;
    // Letters are digits of a base 26 that runs from 1 to 26, with no zero: "AB" is 1 * 26 + 2 =
    // 28, returned as column 27.
    int column = 0;
    std::size_t letters = 0;
    // A fourth letter is read only so that the test below can refuse it; stopping there also keeps
    // the sum small however long the word is.
    while (index < body.size() && isLetter(body[index]) && letters < 4) {
        column = column * 26 + (toAsciiUpper(body[index]) - 'A' + 1);
        ++index;
        ++letters;
    }
    if (letters == 0 || letters > 3 || column > ReferenceColumns)
        return -1;
    at = index;
    return column - 1;
}

// Reads a row ("$12") at `at` the same way.
int readRow(std::string_view body, std::size_t &at, bool &absolute) {
    std::size_t index = at;
    absolute = index < body.size() && body[index] == '$';
    if (absolute)
        ++index;
    long row = 0;
    std::size_t digits = 0;
    // As with the letters, one digit more than allowed is read so that a longer run is refused
    // instead of being cut short, and the number stays well within a long.
    while (index < body.size() && isDigit(body[index]) && digits < 8) {
        row = row * 10 + (body[index] - '0');
        ++index;
        ++digits;
    }
    // Rows are written from 1, so "A0" is no cell; "12" comes back as 11.
    if (digits == 0 || digits > 7 || row < 1 || row > ReferenceRows)
        return -1;
    at = index;
    return static_cast<int>(row - 1);
}

// One end of a reference at `at`: a cell, a column alone or a row alone, as `want` asks
// (0 cell, 1 column, 2 row). Moves past it when there is one.
std::optional<ReferencePart> readPart(std::string_view body, std::size_t &at, int want) {
    std::size_t index = at;
    ReferencePart part;
    // The column comes before the row, so a cell is the case where both blocks run. Asked for a
    // column alone, "A1" fails at the check below, because the "1" could continue a name; a cell
    // is therefore never taken for a column.
    if (want != 2) {
        part.column = readColumn(body, index, part.absoluteColumn);
        if (part.column < 0)
            return std::nullopt;
    }
    if (want != 1) {
        part.row = readRow(body, index, part.absoluteRow);
        if (part.row < 0)
            return std::nullopt;
    }
    // A reference ends where a name could not go on.
    if (index < body.size() && (isNameCharacter(body[index]) || body[index] == '$'))
        return std::nullopt;
    at = index;
    return part;
}

// A reference at `at` (A1, A1:B2, A:B, 1:2), moving past it; nothing when the text there
// is none.
// Whether a ":" follows the run of column and row characters at `at`: without one, only a
// single cell can stand there.
bool colonAfterRun(std::string_view body, std::size_t at) {
    while (at < body.size() && (isLetter(body[at]) || isDigit(body[at]) || body[at] == '$'))
        ++at;
    return at < body.size() && body[at] == ':';
}

// Tries a cell, then a column, then a row, and requires both ends of a range to be of the same
// kind. For "A:B" the cell attempt fails for want of a row, and the column attempt reads both
// ends. For "A1:B" none of the three succeeds, which leaves the text to mixedRangeEnd. When colon
// is false only the cell attempt is made, since the other two need a ":".
std::optional<Lexeme> readReference(std::string_view body, std::size_t &at, bool colon) {
    for (int want = 0; want < (colon ? 3 : 1); ++want) {
        std::size_t index = at;
        const std::optional<ReferencePart> first = readPart(body, index, want);
        if (!first)
            continue;
        Lexeme lexeme;
        lexeme.kind = LexemeKind::Reference;
        lexeme.begin = at;
        lexeme.first = *first;
        // A single cell has itself as its last part too, so both ends are filled in whether or not
        // it is a range.
        lexeme.last = *first;
        if (index < body.size() && body[index] == ':') {
            std::size_t after = index + 1;
            const std::optional<ReferencePart> last = readPart(body, after, want);
            // The cell before the ":" is not returned on its own here: no lexeme stands for a lone
            // ":", so the rest could not be read.
            if (!last)
                continue;
            lexeme.last = *last;
            lexeme.range = true;
            index = after;
        } else if (want != 0) {
            continue; // a column or a row alone is no reference
        }
        lexeme.end = index;
        at = index;
        return lexeme;
    }
    return std::nullopt;
}

// The end of a range whose two parts are of different kinds (AN:211, A:B2, 3:C4), which
// names no cells; nothing when there is none at `at`.
std::optional<std::size_t> mixedRangeEnd(std::string_view body, std::size_t at) {
    for (int first = 0; first < 3; ++first) {
        for (int last = 0; last < 3; ++last) {
            // Pairs of the same kind are what readReference has already tried. For "AN:211" the
            // match is a column followed by a row, and the end is the offset just after "211".
            if (first == last)
                continue;
            std::size_t index = at;
            if (!readPart(body, index, first) || index >= body.size() || body[index] != ':')
                continue;
            ++index;
            if (readPart(body, index, last))
                return index;
        }
    }
    return std::nullopt;
}

// The left side of a blank that means intersection. A Call is left out, so the blank in "SUM (A1)"
// does not come between the function and its parenthesis.
bool endsOperand(LexemeKind kind) {
    return kind == LexemeKind::Reference || kind == LexemeKind::Name || kind == LexemeKind::Close;
}

// The right side of such a blank. A Call is left out here too, so a blank before a function name
// never becomes an intersection.
bool startsReference(LexemeKind kind) {
    return kind == LexemeKind::Reference || kind == LexemeKind::Name || kind == LexemeKind::Open;
}

} // namespace

std::optional<std::vector<Lexeme>> lex(std::string_view body) {
    std::vector<Lexeme> lexemes;
    lexemes.reserve(std::min<std::size_t>(body.size() / 2 + 1, 64));
    // Where blanks stood just before the next lexeme.
    bool blanks = false;
    std::size_t at = 0;
    // Adds a lexeme, first turning the blanks before it into an Intersection when they stand
    // between two operands that can be references. "A1 B2" gives Reference, Intersection covering
    // offsets 2 to 3, Reference; in "A1 + B2" the blanks are dropped. The lexemes are all added
    // through here, because this is also where the blank flag is cleared.
    const auto push = [&](Lexeme lexeme) {
        if (blanks && !lexemes.empty() && endsOperand(lexemes.back().kind) &&
            startsReference(lexeme.kind)) {
            Lexeme intersection;
            intersection.kind = LexemeKind::Intersection;
            intersection.begin = lexemes.back().end;
            intersection.end = lexeme.begin;
            lexemes.push_back(std::move(intersection));
        }
        blanks = false;
        lexemes.push_back(std::move(lexeme));
    };
    // Takes the next length characters as one lexeme. It moves at itself, so callers must not
    // advance it again.
    const auto simple = [&](LexemeKind kind, std::size_t length) {
        Lexeme lexeme;
        lexeme.kind = kind;
        lexeme.begin = at;
        lexeme.end = at + length;
        lexeme.spelling = body.substr(at, length);
        at += length;
        push(std::move(lexeme));
    };
    while (at < body.size()) {
        const char character = body[at];
        const auto code = static_cast<unsigned char>(character);
        if (character == ' ') {
            blanks = true;
            ++at;
            continue;
        }
        // Control characters and bytes beyond ASCII are refused outside quotes only; the string
        // loop below copies whatever bytes it meets. The unsigned copy matters because a plain
        // char may be negative for such bytes.
        if (code < 0x20 || code >= 0x80)
            return std::nullopt;
        if (character == '"') {
            Lexeme lexeme;
            lexeme.kind = LexemeKind::String;
            lexeme.begin = at;
            std::size_t index = at + 1;
            bool closed = false;
            while (index < body.size()) {
                if (body[index] == '"') {
                    // A doubled quote stands for one quote inside the text, so it must be looked
                    // for before the quote is taken as the closing one: "a""b" in quotes reads as
                    // a, a quote, b.
                    if (index + 1 < body.size() && body[index + 1] == '"') {
                        lexeme.text += '"';
                        index += 2;
                        continue;
                    }
                    closed = true;
                    ++index;
                    break;
                }
                lexeme.text += body[index++];
            }
            if (!closed)
                return std::nullopt;
            // The offsets include both quotes, while text holds the content without them.
            lexeme.end = index;
            at = index;
            push(std::move(lexeme));
            continue;
        }
        if (character == '#') {
            bool found = false;
            for (const std::string_view name : ErrorNames) {
                // substr stops at the end of the body, so a cut-off name compares unequal instead
                // of reading past it.
                if (equalsIgnoringAsciiCase(body.substr(at, name.size()), name)) {
                    Lexeme lexeme;
                    lexeme.kind = LexemeKind::Error;
                    lexeme.begin = at;
                    lexeme.end = at + name.size();
                    // The listed spelling is stored, so "#n/a" is kept as "#N/A".
                    lexeme.text = name;
                    at += name.size();
                    push(std::move(lexeme));
                    found = true;
                    break;
                }
            }
            if (!found)
                return std::nullopt;
            continue;
        }
        if (isLetter(character) || isDigit(character) || character == '$') {
            std::size_t index = at;
            // Looking for the ":" once spares ordinary names and numbers the column, row and
            // mixed-range attempts.
            const bool colon = colonAfterRun(body, at);
            if (std::optional<Lexeme> reference = readReference(body, index, colon)) {
                at = index;
                push(std::move(*reference));
                continue;
            }
            // A column joined to a row (AN:211) or a cell (A:B2) names no cells.
            if (const std::optional<std::size_t> end =
                    colon ? mixedRangeEnd(body, at) : std::nullopt) {
                // The whole mixed range becomes a single error lexeme, so the formula can still be
                // well formed and the error takes the place of an operand.
                Lexeme lexeme;
                lexeme.kind = LexemeKind::Error;
                lexeme.begin = at;
                lexeme.end = *end;
                lexeme.text = "#REF!";
                at = *end;
                push(std::move(lexeme));
                continue;
            }
            // Neither a number nor a name can start with "$", so nothing further down could read
            // it.
            if (character == '$')
                return std::nullopt;
        }
        if (isDigit(character) || character == '.') {
            std::size_t index = at;
            while (index < body.size() && isDigit(body[index]))
                ++index;
            if (index < body.size() && body[index] == '.') {
                ++index;
                while (index < body.size() && isDigit(body[index]))
                    ++index;
            }
            // A "." with no digit after it is no number, while ".5" and "5." both are.
            if (index == at + 1 && character == '.')
                return std::nullopt;
            if (index < body.size() && (body[index] == 'e' || body[index] == 'E')) {
                std::size_t exponent = index + 1;
                if (exponent < body.size() && (body[exponent] == '+' || body[exponent] == '-'))
                    ++exponent;
                const std::size_t digits = exponent;
                while (exponent < body.size() && isDigit(body[exponent]))
                    ++exponent;
                // The exponent counts only when it has a digit. "1.5E+3" is one number, but "2e"
                // gives the number 2 followed by the name e, which wellFormed then refuses as two
                // operands in a row.
                if (exponent > digits)
                    index = exponent;
            }
            Lexeme lexeme;
            lexeme.kind = LexemeKind::Number;
            lexeme.begin = at;
            lexeme.end = index;
            const std::from_chars_result read =
                std::from_chars(body.data() + at, body.data() + index, lexeme.number);
            // A number too large for a double reads as infinity, which computes as #NUM!.
            if (read.ec == std::errc::result_out_of_range)
                lexeme.number = HUGE_VAL;
            else if (read.ec != std::errc() || read.ptr != body.data() + index)
                return std::nullopt;
            at = index;
            push(std::move(lexeme));
            continue;
        }
        if (isLetter(character) || character == '_') {
            std::size_t index = at;
            while (index < body.size() && isNameCharacter(body[index]))
                ++index;
            // Looks past blanks for the parenthesis but leaves the lexeme's end at the end of the
            // name; the main loop reads those blanks again.
            std::size_t next = index;
            while (next < body.size() && body[next] == ' ')
                ++next;
            Lexeme lexeme;
            lexeme.begin = at;
            lexeme.end = index;
            lexeme.spelling = body.substr(at, index - at);
            const bool call = next < body.size() && body[next] == '(';
            // TRUE and FALSE are calls even without parentheses, and they are the only Call
            // lexemes that may lack an Open after them.
            if (call || equalsIgnoringAsciiCase(lexeme.spelling, "TRUE") ||
                equalsIgnoringAsciiCase(lexeme.spelling, "FALSE")) {
                lexeme.kind = LexemeKind::Call;
                // Functions are looked up by upper-case name, so text is folded while spelling
                // keeps what was written.
                lexeme.text = asciiUpperCase(lexeme.spelling);
            } else {
                lexeme.kind = LexemeKind::Name;
            }
            at = index;
            push(std::move(lexeme));
            continue;
        }
        switch (character) {
        case '+':
        case '-':
        case '*':
        case '/':
        case '^':
        case '&':
        case '=':
            simple(LexemeKind::Operator, 1);
            continue;
        case '<':
            // The longer operator is taken first; otherwise "<>" would split into two operators,
            // and the shape check would find no operand between them.
            simple(LexemeKind::Operator,
                   at + 1 < body.size() && (body[at + 1] == '>' || body[at + 1] == '=') ? 2 : 1);
            continue;
        case '>':
            simple(LexemeKind::Operator, at + 1 < body.size() && body[at + 1] == '=' ? 2 : 1);
            continue;
        case '%':
            simple(LexemeKind::Percent, 1);
            continue;
        case '(':
            simple(LexemeKind::Open, 1);
            continue;
        case ')':
            simple(LexemeKind::Close, 1);
            continue;
        case ',':
            simple(LexemeKind::Separator, 1);
            continue;
        default:
            // Characters with no meaning here, such as ";", "{", "!" or a lone ":", end the whole
            // reading.
            return std::nullopt;
        }
    }
    return lexemes;
}

namespace {

// A recursive descent over the lexemes that checks their shape alone; the depth of
// parentheses is limited by whoever calls it.
class ShapeCheck {
public:
    explicit ShapeCheck(const std::vector<Lexeme> &lexemes)
        : m_lexemes(lexemes) {}

    bool run() { return expression() && m_next == m_lexemes.size(); }

private:
    // False past the end of the list, so callers can test for a kind without checking the position
    // first.
    bool at(LexemeKind kind) const {
        return m_next < m_lexemes.size() && m_lexemes[m_next].kind == kind;
    }
    bool atSign() const {
        return at(LexemeKind::Operator) &&
               (m_lexemes[m_next].spelling == "+" || m_lexemes[m_next].spelling == "-");
    }

    // Operands joined by operators, read as a flat row. Precedence is ignored because it changes
    // the value of a formula, not whether its shape is right.
    bool expression() {
        if (!operand())
            return false;
        while (at(LexemeKind::Operator)) {
            ++m_next;
            if (!operand())
                return false;
        }
        return true;
    }

    // Signs may pile up before the operand, and percent signs and intersections after it. In
    // "2*-3" the expression takes the "*" and this takes the "-", so a sign right after an
    // operator is accepted where another "*" is not.
    bool operand() {
        while (atSign())
            ++m_next;
        if (!primary())
            return false;
        for (;;) {
            if (at(LexemeKind::Percent)) {
                ++m_next;
            } else if (at(LexemeKind::Intersection)) {
                ++m_next;
                if (!primary())
                    return false;
            } else {
                return true;
            }
        }
    }

    // Takes one lexeme whether or not it fits. Nothing is put back on failure, because a false
    // result ends the whole check.
    bool primary() {
        if (m_next >= m_lexemes.size())
            return false;
        const Lexeme &lexeme = m_lexemes[m_next++];
        switch (lexeme.kind) {
        case LexemeKind::Number:
        case LexemeKind::String:
        case LexemeKind::Error:
        case LexemeKind::Reference:
        case LexemeKind::Name:
            return true;
        case LexemeKind::Call:
            return !at(LexemeKind::Open) || arguments();
        case LexemeKind::Open: {
            if (!expression() || !at(LexemeKind::Close))
                return false;
            ++m_next;
            return true;
        }
        default:
            return false;
        }
    }

    bool arguments() {
        ++m_next; // (
        if (at(LexemeKind::Close)) {
            ++m_next;
            return true;
        }
        for (;;) {
            // An argument may be left empty: in "IF(A1,,2)" the second one is skipped on seeing
            // the separator, and "F(,)" passes as well. If the list ends before the ")",
            // expression() fails, which ends the loop.
            if (!at(LexemeKind::Separator) && !at(LexemeKind::Close) && !expression())
                return false;
            if (at(LexemeKind::Close)) {
                ++m_next;
                return true;
            }
            if (!at(LexemeKind::Separator))
                return false;
            ++m_next;
        }
    }

    // Held by reference, so the list must outlive the check.
    const std::vector<Lexeme> &m_lexemes;
    // The next lexeme to read, shared by all the methods; run() succeeds only if it ends up at the
    // end of the list.
    std::size_t m_next = 0;
};

} // namespace

// An empty list is not well formed, as an expression needs an operand. Function names and numbers
// of arguments are not looked at.
bool wellFormed(const std::vector<Lexeme> &lexemes) {
    return ShapeCheck(lexemes).run();
}

// The reverse of readColumn, building the letters from the last to the first. Taking 1 off before
// each division makes up for the missing zero digit: column 27 gives number 28, so "B", then 27 /
// 26 = 1, so "A", hence "AB".
std::string columnLetters(int column) {
    std::string letters;
    for (int number = column + 1; number > 0; number = (number - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (number - 1) % 26));
    return letters;
}

// A negative column or row means that the part has none, so the same code writes "$A$1", "A" and
// "1". Rows are stored from 0 and written from 1.
std::string referenceText(const ReferencePart &part) {
    std::string text;
    if (part.column >= 0) {
        if (part.absoluteColumn)
            text += '$';
        text += columnLetters(part.column);
    }
    if (part.row >= 0) {
        if (part.absoluteRow)
            text += '$';
        text += std::to_string(part.row + 1);
    }
    return text;
}

// The last part is written only for a range, so a change to a range must be made to both ends.
std::string referenceText(const Lexeme &reference) {
    if (!reference.range)
        return referenceText(reference.first);
    return referenceText(reference.first) + ":" + referenceText(reference.last);
}

// Gives the formula with its row numbers raised by rows, or nothing when it lacks the "=" or a
// body, cannot be read or is not well formed. A "$" is kept but does not hold its row in place:
// with 3 rows, A1 becomes A4 and $B$2 becomes $B$5.
std::optional<std::string> movedDown(std::string_view formula, int rows) {
    if (formula.size() < 2 || formula.front() != '=')
        return std::nullopt;
    const std::string_view body = formula.substr(1);
    const std::optional<std::vector<Lexeme>> lexemes = lex(body);
    if (!lexemes || !wellFormed(*lexemes))
        return std::nullopt;
    const auto moved = [&](ReferencePart part) {
        // A whole-column part has no row to move, and adding to its negative marker could turn it
        // into a real row.
        if (part.row >= 0)
            part.row += rows;
        return part;
    };
    // The offsets in the lexemes count from after the "=", so body is passed here, not formula,
    // and the "=" is put back in front.
    return "=" + rewriteReferences(body, *lexemes, [&](const Lexeme &reference) {
               Lexeme shifted = reference;
               shifted.first = moved(reference.first);
               shifted.last = moved(reference.last);
               return referenceText(shifted);
           });
}

} // namespace winnow::formula
