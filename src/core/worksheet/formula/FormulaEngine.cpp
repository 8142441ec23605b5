// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/formula/FormulaEngine.h"

#include "app/AsciiCase.h"
#include "worksheet/CellFormat.h"
#include "worksheet/formula/FormulaDependencies.h"
#include "worksheet/formula/FormulaFunctions.h"
#include "worksheet/formula/FormulaLexer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <ixion/address.hpp>
#include <ixion/formula_function_opcode.hpp>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

namespace winnow {

namespace {

constexpr ixion::sheet_t TheSheet = 0;

ixion::abs_address_t addressOf(FormulaCell cell) {
    return ixion::abs_address_t(TheSheet, cell.row - 1, cell.column - 1);
}

// The deepest nesting of parentheses outside string literals, or -1 when they do not pair.
int nestingDepth(std::string_view formula) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (const char character : formula) {
        if (character == '"')
            inString = !inString;
        else if (!inString && character == '(')
            deepest = std::max(deepest, ++depth);
        else if (!inString && character == ')' && --depth < 0)
            return -1;
    }
    return depth == 0 ? deepest : -1;
}

bool isNameStart(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           character == '_';
}

bool isNameCharacter(char character) {
    return isNameStart(character) || (character >= '0' && character <= '9') || character == '.';
}

} // namespace

struct FormulaEngine::Impl final : formula::CellSource {
    // Formulas are read by the engine's own lexer (FormulaLexer); cells live in the slots
    // below, names in namedTokens.
    Impl(int rowCount, int columnCount)
        : rows(rowCount)
        , columns(columnCount) {}

    bool inside(FormulaCell cell) const {
        return cell.row >= 1 && cell.row <= rows && cell.column >= 1 && cell.column <= columns;
    }

    // The tokens of a formula body (the text after "="), or the refusal that stands for it.
    // What a formula's tokens do, in the order written (infix, with Open, Separator and
    // Close around a function's arguments).
    enum class Op : std::uint8_t {
        Value,
        String, // index: the text's number
        Error,  // index: the error name's number, as texts
        Reference,
        Range,
        Name,     // index: the name's number
        Function, // index: the function's number
        Plus,
        Minus,
        Multiply,
        Divide,
        Power,
        Concat,
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
        Percent,
        Intersect,
        Open,
        Close,
        Separator,
    };
    // A formula's tokens as the evaluator reads them: plain values, so that computing a
    // formula looks nothing up by text.
    struct Token {
        Op opcode = Op::Value;
        std::uint32_t index = 0;
        double value = 0;
        ixion::range_t range; // a reference (a single cell in range.first)

        bool operator==(const Token &) const = default;
    };
    using Program = std::vector<Token>;
    // Programs are kept once each: the formulas of a column copied down read alike relative to
    // their cells, so the rows share one program, which the calculation keeps in the cache.
    std::unordered_multimap<std::size_t, std::shared_ptr<const Program>> programs;
    static std::size_t hashOf(const Program &program) {
        std::size_t hash = program.size();
        const auto mix = [&](std::size_t value) {
            hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
        };
        for (const Token &token : program) {
            mix(static_cast<std::size_t>(token.opcode));
            mix(token.index);
            mix(std::hash<double>()(token.value));
            for (const ixion::address_t *address : {&token.range.first, &token.range.last}) {
                mix(static_cast<std::size_t>(address->row));
                mix(static_cast<std::size_t>(address->column));
                mix(static_cast<std::size_t>(address->abs_row) * 2 +
                    static_cast<std::size_t>(address->abs_column));
            }
        }
        return hash;
    }
    std::shared_ptr<const Program> shared(Program program) {
        const std::size_t hash = hashOf(program);
        const auto [first, last] = programs.equal_range(hash);
        for (auto found = first; found != last; ++found) {
            if (*found->second == program)
                return found->second;
        }
        // Programs no cell holds any more are let go now and then.
        if (programs.size() > 2 * formulaCount + 1024)
            std::erase_if(programs,
                          [](const auto &entry) { return entry.second.use_count() == 1; });
        auto kept = std::make_shared<const Program>(std::move(program));
        programs.emplace(hash, kept);
        return kept;
    }

    // The tokens of a formula body (the text after "="), or the refusal that stands for it.
    struct Parsed {
        Program program;
        std::string error; // set when the formula is refused
    };
    Parsed parse(std::string_view body, const ixion::abs_address_t &position);
    // A formula parsed at a cell, as the cells take it: its shared program, or the refusal.
    // Those parsed before are kept, by their text and cell, up to a number: a sheet built
    // again (after a change of its names, or of some of its cells) reads most of its
    // formulas as before.
    struct ParsedFormula {
        std::shared_ptr<const Program> program;
        std::string error;
    };
    static constexpr std::size_t MaxParsedFormulas = 4096;
    std::unordered_map<std::string, ParsedFormula> parsedFormulas;
    ParsedFormula fresh;
    const ParsedFormula &parsedFormula(const ixion::abs_address_t &position,
                                       std::string_view body) {
        std::string key(body);
        key.append(reinterpret_cast<const char *>(&position.row), sizeof position.row);
        key.append(reinterpret_cast<const char *>(&position.column), sizeof position.column);
        const auto found = parsedFormulas.find(key);
        if (found != parsedFormulas.end())
            return found->second;
        Parsed parsed = parse(body, position);
        fresh.error = std::move(parsed.error);
        fresh.program = fresh.error.empty() ? shared(std::move(parsed.program)) : nullptr;
        if (parsedFormulas.size() >= MaxParsedFormulas)
            return fresh;
        return parsedFormulas.emplace(std::move(key), fresh).first->second;
    }
    Program compile(const std::vector<formula::Lexeme> &lexemes,
                    const ixion::abs_address_t &position);
    // Interned texts (and error names) and function names, for Token::index.
    std::vector<std::string> strings;
    std::map<std::string, std::uint32_t, std::less<>> stringNumbers;
    std::uint32_t stringNumber(std::string_view text) {
        const auto found = stringNumbers.find(text);
        if (found != stringNumbers.end())
            return found->second;
        const auto number = static_cast<std::uint32_t>(strings.size());
        strings.emplace_back(text);
        stringNumbers.emplace(std::string(text), number);
        return number;
    }
    std::vector<std::string> functionNames;
    std::map<std::string, std::uint32_t, std::less<>> functionNumbers;
    // Whether a reference, seen from a cell, names a cell of the sheet (a whole column or row
    // leaves its row or column unset).
    bool insideSheet(const ixion::address_t &address, const ixion::abs_address_t &from) const {
        const ixion::abs_address_t target = address.to_abs(from);
        const bool rowInside =
            address.row == ixion::row_unset || (target.row >= 0 && target.row < rows);
        const bool columnInside = address.column == ixion::column_unset ||
                                  (target.column >= 0 && target.column < columns);
        return rowInside && columnInside;
    }

    void setFormula(const ixion::abs_address_t &position, std::string_view body);
    using Step = FormulaDependencies::Step;
    void calculate(const std::vector<Step> &steps);

    int rows;
    int columns;
    // Value cells changed, and formula cells set, since the last calculation.
    // Changed value cells as runs down a column: a signal run writes a column row by row,
    // and the engine looks up the dependents of one run far faster than of each cell.
    std::vector<ixion::abs_range_t> modified;
    void noteModified(const ixion::abs_address_t &position) {
        if (!modified.empty()) {
            ixion::abs_range_t &last = modified.back();
            if (last.last.column == position.column && last.last.row + 1 == position.row) {
                last.last.row = position.row;
                return;
            }
            if (last.first.column == position.column && last.first.row <= position.row &&
                position.row <= last.last.row)
                return;
        }
        modified.emplace_back(position);
    }
    std::size_t modifiedCount() const {
        std::size_t count = 0;
        for (const ixion::abs_range_t &range : modified)
            count += static_cast<std::size_t>(range.last.row - range.first.row + 1) *
                     static_cast<std::size_t>(range.last.column - range.first.column + 1);
        return count;
    }
    // Formula cells set since the last calculation (a cell may be there more than once).
    std::vector<ixion::abs_address_t> setFormulas;
    // What formulas read, by column and row: a value cell's value, or a formula cell's
    // result as the evaluator (Evaluator, below) computed it. The engine's own model holds
    // only the formula cells, for its dependency tracking; values are kept here, where
    // reading one is an index. A formula cell of the calculation under way that is not
    // computed yet is read only from within a cycle.
    // The names formulas use, numbered for Token::index, in lower case.
    std::vector<std::string> nameTexts;
    std::map<std::string, std::uint32_t, std::less<>> nameNumbers;

    struct Slot {
        FormulaValue value;
        std::shared_ptr<const Program> program; // set for a formula cell
        bool computed = false;
    };
    // Each column in blocks of rows, made when a cell of theirs is first set, so that a few
    // cells far down the sheet cost a few blocks and a range read skips what was never used.
    static constexpr std::size_t BlockRows = 64;
    using Block = std::array<Slot, BlockRows>;
    std::vector<std::vector<std::unique_ptr<Block>>> slots;
    Slot &slotAt(const ixion::abs_address_t &position) {
        const auto column = static_cast<std::size_t>(position.column);
        const auto row = static_cast<std::size_t>(position.row);
        if (slots.size() <= column)
            slots.resize(column + 1);
        std::vector<std::unique_ptr<Block>> &blocks = slots[column];
        if (blocks.size() <= row / BlockRows)
            blocks.resize(row / BlockRows + 1);
        std::unique_ptr<Block> &block = blocks[row / BlockRows];
        if (!block)
            block = std::make_unique<Block>();
        return (*block)[row % BlockRows];
    }
    const Slot *findSlot(const ixion::abs_address_t &position) const {
        const auto column = static_cast<std::size_t>(position.column);
        const auto row = static_cast<std::size_t>(position.row);
        if (slots.size() <= column || slots[column].size() <= row / BlockRows)
            return nullptr;
        const std::unique_ptr<Block> &block = slots[column][row / BlockRows];
        return block ? &(*block)[row % BlockRows] : nullptr;
    }
    static FormulaValue valueOf(const Slot &slot) {
        if (slot.program && !slot.computed)
            return FormulaValue::fromError("#REF!");
        return slot.value;
    }
    // Shows the visitor every cell of a range that holds something, column by column.
    void forEachCell(const formula::CellSpan &range,
                     const formula::CellVisitor &visit) const override {
        for (ixion::col_t column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (slots.size() <= static_cast<std::size_t>(column))
                return;
            const std::vector<std::unique_ptr<Block>> &blocks =
                slots[static_cast<std::size_t>(column)];
            const auto first = static_cast<std::size_t>(range.firstRow);
            const std::size_t last =
                std::min(static_cast<std::size_t>(range.lastRow), blocks.size() * BlockRows - 1);
            for (std::size_t row = first; row <= last && !blocks.empty();) {
                const std::unique_ptr<Block> &block = blocks[row / BlockRows];
                const std::size_t blockEnd = std::min(last, (row / BlockRows + 1) * BlockRows - 1);
                if (block) {
                    for (; row <= blockEnd; ++row) {
                        const Slot &slot = (*block)[row % BlockRows];
                        if (!slot.program && slot.value.kind == FormulaValue::Kind::Empty)
                            continue;
                        if (!visit(valueOf(slot)))
                            return;
                    }
                }
                row = blockEnd + 1;
            }
        }
    }
    // The value a formula reads from a cell.
    FormulaValue cellValue(const ixion::abs_address_t &position) const;
    class Evaluator;
    FormulaValue evaluate(const ixion::abs_address_t &position);
    // The function of each function number, or nothing for one not computed here (#NAME?):
    // looked up by name once per name.
    std::vector<const formula::Function *> functions;
    const formula::Function *functionOf(std::uint32_t index) const { return functions[index]; }
    std::uint32_t functionNumber(const std::string &name) {
        const auto found = functionNumbers.find(name);
        if (found != functionNumbers.end())
            return found->second;
        const auto number = static_cast<std::uint32_t>(functionNames.size());
        functionNames.push_back(name);
        functionNumbers.emplace(name, number);
        functions.push_back(formula::findFunction(name));
        return number;
    }
    // The expression of each defined name, by its lower-case spelling, so that a formula may
    // spell a name in any case. The engine keeps them itself; relative references in them
    // count from the cell that uses the name.
    std::map<std::string, Program, std::less<>> namedTokens;
    const Program *namedExpression(std::string_view lowerCaseName) const {
        const auto found = namedTokens.find(lowerCaseName);
        return found != namedTokens.end() ? &found->second : nullptr;
    }
    // The error a formula gives for the names it uses, or nothing: "#REF!" when a name leads
    // back to itself, directly or through other names (the engine's dependency tracker would
    // follow such a name for ever), "#VALUE!" when the names expand to more tokens than any
    // formula could hold or nest deeper than parentheses may (the tracker expands every use
    // of a name, recursively).
    std::optional<std::string> nameError(const Program &program) const;
    static constexpr std::size_t MaxExpandedTokens = 1 << 16;
    // Names within names are followed this deep; deeper, a name gives #NAME?.
    static constexpr int MaxNameDepth = 8;
    // How many formula cells there are (the slots tell which), and the ones refused with an
    // error of their own.
    std::size_t formulaCount = 0;
    std::map<std::pair<int, int>, std::string> refusedCells;
    // Which formula cells read which, built again once a formula is set or removed, and
    // every formula cell in dependency order, kept with it.
    FormulaDependencies dependencies;
    std::vector<Step> allInOrder;
    bool allInOrderValid = false;
    void buildDependencies();
    // The cells a formula reads, its names followed, as the evaluator reads them.
    void collectReads(const Program &program, const ixion::abs_address_t &cell, int nameDepth,
                      std::vector<formula::CellSpan> &reads, std::size_t &budget);
    // The value of a function over ranges (and numbers) within one calculation: formulas are
    // computed after every formula cell of the ranges they read, so the value holds until the
    // calculation ends, and a range read by the formula of every row is read once.
    std::map<std::vector<double>, FormulaValue> rangeResults;
    bool permuteRows(ixion::row_t firstRow, ixion::row_t lastRow, ixion::col_t firstColumn,
                     ixion::col_t lastColumn, const std::vector<int> &sourceOf);
    bool fitsAt(const Program &program, const ixion::abs_address_t &position) const;
};

FormulaEngine::Impl::Parsed FormulaEngine::Impl::parse(std::string_view body,
                                                       const ixion::abs_address_t &position) {
    Parsed parsed;
    const int depth = body.size() > MaxFormulaLength ? -1 : nestingDepth(body);
    if (depth < 0 || depth > MaxNestingDepth) {
        parsed.error = "#VALUE!";
        return parsed;
    }
    const std::optional<std::vector<formula::Lexeme>> lexemes = formula::lex(body);
    if (!lexemes || !formula::wellFormed(*lexemes)) {
        parsed.error = "#VALUE!";
        return parsed;
    }
    for (const formula::Lexeme &lexeme : *lexemes) {
        // WAIT only sleeps, and is no spreadsheet function.
        if (lexeme.kind == formula::LexemeKind::Call && lexeme.text == "WAIT") {
            parsed.error = "#NAME?";
            return parsed;
        }
    }
    parsed.program = compile(*lexemes, position);
    return parsed;
}

namespace {

// A reference's end as the engine's address: relative parts count from the formula's cell.
ixion::address_t addressOfPart(const formula::ReferencePart &part,
                               const ixion::abs_address_t &position) {
    ixion::address_t address(TheSheet, 0, 0, true, part.absoluteRow, part.absoluteColumn);
    address.row =
        part.row < 0 ? ixion::row_unset : (part.absoluteRow ? part.row : part.row - position.row);
    address.column = part.column < 0
                         ? ixion::column_unset
                         : (part.absoluteColumn ? part.column : part.column - position.column);
    return address;
}

} // namespace

FormulaEngine::Impl::Program
FormulaEngine::Impl::compile(const std::vector<formula::Lexeme> &lexemes,
                             const ixion::abs_address_t &position) {
    Program program;
    program.reserve(lexemes.size());
    for (const formula::Lexeme &lexeme : lexemes) {
        Token token;
        switch (lexeme.kind) {
        case formula::LexemeKind::Number:
            token.opcode = Op::Value;
            token.value = lexeme.number;
            break;
        case formula::LexemeKind::String:
            token.opcode = Op::String;
            token.index = stringNumber(lexeme.text);
            break;
        case formula::LexemeKind::Error:
            token.opcode = Op::Error;
            token.index = stringNumber(lexeme.text);
            break;
        case formula::LexemeKind::Reference:
            token.opcode = lexeme.range ? Op::Range : Op::Reference;
            token.range.first = addressOfPart(lexeme.first, position);
            token.range.last = addressOfPart(lexeme.range ? lexeme.last : lexeme.first, position);
            break;
        case formula::LexemeKind::Name: {
            token.opcode = Op::Name;
            const std::string name = asciiLowerCase(lexeme.spelling);
            const auto [found, added] =
                nameNumbers.try_emplace(name, static_cast<std::uint32_t>(nameTexts.size()));
            if (added)
                nameTexts.push_back(name);
            token.index = found->second;
            break;
        }
        case formula::LexemeKind::Call:
            token.opcode = Op::Function;
            token.index = functionNumber(lexeme.text);
            break;
        case formula::LexemeKind::Operator: {
            static const std::map<std::string_view, Op> Operators = {
                {"+", Op::Plus},    {"-", Op::Minus},      {"*", Op::Multiply},
                {"/", Op::Divide},  {"^", Op::Power},      {"&", Op::Concat},
                {"=", Op::Equal},   {"<>", Op::NotEqual},  {"<", Op::Less},
                {">", Op::Greater}, {"<=", Op::LessEqual}, {">=", Op::GreaterEqual}};
            token.opcode = Operators.at(lexeme.spelling);
            break;
        }
        case formula::LexemeKind::Percent:
            token.opcode = Op::Percent;
            break;
        case formula::LexemeKind::Open:
            token.opcode = Op::Open;
            break;
        case formula::LexemeKind::Close:
            token.opcode = Op::Close;
            break;
        case formula::LexemeKind::Separator:
            token.opcode = Op::Separator;
            break;
        case formula::LexemeKind::Intersection:
            token.opcode = Op::Intersect;
            break;
        }
        program.push_back(token);
    }
    return program;
}

std::optional<std::string> FormulaEngine::Impl::nameError(const Program &program) const {
    if (namedTokens.empty())
        return std::nullopt;
    // What is known of a name reached, by its spelling: whether its expression is being
    // followed (a name met again then is a cycle), and once followed, the tokens it expands
    // to and the depth of the names within it.
    struct Expansion {
        bool open = true;
        std::size_t size = 0;
        int depth = 0;
    };
    std::map<std::string, Expansion, std::less<>> seen;
    bool cycle = false;
    // A list of tokens as its names expand: a name not defined stays one token (it gives
    // #NAME? when computed). Following stops at the first cycle and at the limits.
    const auto expand = [&](const auto &self, const Program &list, int level) -> Expansion {
        Expansion result{false, 0, 0};
        if (level > MaxNestingDepth)
            return {false, 0, level};
        for (const Token &token : list) {
            ++result.size;
            if (token.opcode != Op::Name || cycle || result.size > MaxExpandedTokens ||
                result.depth > MaxNestingDepth)
                continue;
            const std::string &name = nameTexts[token.index];
            const auto [entry, added] = seen.try_emplace(name);
            if (!added && entry->second.open) {
                cycle = true;
                continue;
            }
            if (added) {
                const Program *named = namedExpression(name);
                const Expansion inner =
                    named ? self(self, *named, level + 1) : Expansion{false, 0, 0};
                // The map may have grown meanwhile; its entries stay where they are.
                entry->second = {false, std::min(inner.size, MaxExpandedTokens + 1),
                                 inner.depth + 1};
            }
            result.size += entry->second.size;
            result.depth = std::max(result.depth, entry->second.depth);
        }
        return result;
    };
    const Expansion expansion = expand(expand, program, 0);
    if (cycle)
        return "#REF!";
    if (expansion.size > MaxExpandedTokens || expansion.depth > MaxNestingDepth)
        return "#VALUE!";
    return std::nullopt;
}
void FormulaEngine::Impl::setFormula(const ixion::abs_address_t &position, std::string_view body) {
    const std::pair<int, int> key(position.row, position.column);
    const ParsedFormula &parsed = parsedFormula(position, body);
    std::string error = parsed.error;
    if (error.empty()) {
        if (std::optional<std::string> nameFailure = nameError(*parsed.program))
            error = std::move(*nameFailure);
    }
    ++formulaCount;
    allInOrderValid = false;
    Slot &slot = slotAt(position);
    slot.value = {};
    if (error.empty()) {
        slot.program = parsed.program;
    } else {
        // The cell still is a formula for its dependents, one that fails.
        refusedCells[key] = std::move(error);
        slot.program = shared(Program());
    }
    slot.computed = false;
    setFormulas.push_back(position);
}

// Computes formula cells in the order given (dependency order), each by the evaluator; a
// formula on a cycle is #REF!, and so reads for the formulas after it.
void FormulaEngine::Impl::calculate(const std::vector<Step> &steps) {
    const auto positionOf = [&](const Step &step) {
        const FormulaDependencies::Formula &entry = dependencies.formula(step.formula);
        return ixion::abs_address_t(TheSheet, entry.row, entry.column);
    };
    for (const Step &step : steps)
        slotAt(positionOf(step)).computed = false;
    rangeResults.clear();
    for (const Step &step : steps) {
        const ixion::abs_address_t position = positionOf(step);
        FormulaValue value = step.cycle ? FormulaValue::fromError("#REF!") : evaluate(position);
        Slot &slot = slotAt(position);
        slot.value = std::move(value);
        slot.computed = true;
    }
    rangeResults.clear();
}

void FormulaEngine::Impl::collectReads(const Program &program, const ixion::abs_address_t &cell,
                                       int nameDepth, std::vector<formula::CellSpan> &reads,
                                       std::size_t &budget) {
    for (const Token &token : program) {
        if (budget == 0)
            return;
        --budget;
        if (token.opcode == Op::Reference || token.opcode == Op::Range) {
            ixion::abs_range_t cells = token.opcode == Op::Reference
                                           ? ixion::abs_range_t(token.range.first.to_abs(cell))
                                           : token.range.to_abs(cell);
            if (token.opcode == Op::Range) {
                if (token.range.first.row == ixion::row_unset ||
                    token.range.last.row == ixion::row_unset) {
                    cells.first.row = 0;
                    cells.last.row = rows - 1;
                }
                if (token.range.first.column == ixion::column_unset ||
                    token.range.last.column == ixion::column_unset) {
                    cells.first.column = 0;
                    cells.last.column = columns - 1;
                }
            }
            if (cells.first.row > cells.last.row)
                std::swap(cells.first.row, cells.last.row);
            if (cells.first.column > cells.last.column)
                std::swap(cells.first.column, cells.last.column);
            if (cells.first.row < 0 || cells.first.column < 0 || cells.last.row >= rows ||
                cells.last.column >= columns)
                continue;
            reads.push_back(
                {cells.first.row, cells.first.column, cells.last.row, cells.last.column});
            continue;
        }
        if (token.opcode != Op::Name || nameDepth >= MaxNameDepth)
            continue;
        if (const Program *named = namedExpression(nameTexts[token.index]))
            collectReads(*named, cell, nameDepth + 1, reads, budget);
    }
}

void FormulaEngine::Impl::buildDependencies() {
    // The formula cells by row and column, found in the slots.
    std::vector<std::pair<int, int>> cells;
    cells.reserve(formulaCount);
    for (std::size_t column = 0; column < slots.size(); ++column) {
        for (std::size_t block = 0; block < slots[column].size(); ++block) {
            if (!slots[column][block])
                continue;
            for (std::size_t row = 0; row < BlockRows; ++row) {
                if ((*slots[column][block])[row].program)
                    cells.emplace_back(static_cast<int>(block * BlockRows + row),
                                       static_cast<int>(column));
            }
        }
    }
    std::sort(cells.begin(), cells.end());
    std::vector<FormulaDependencies::Formula> formulas;
    formulas.reserve(cells.size());
    for (const auto &[row, column] : cells) {
        FormulaDependencies::Formula entry{row, column, {}};
        const Slot *slot = findSlot({TheSheet, row, column});
        if (slot && slot->program && !refusedCells.count({row, column})) {
            std::size_t budget = MaxExpandedTokens;
            collectReads(*slot->program, {TheSheet, row, column}, 0, entry.reads, budget);
        }
        formulas.push_back(std::move(entry));
    }
    dependencies.build(std::move(formulas));
    allInOrder = dependencies.orderOfAll();
    allInOrderValid = true;
}

FormulaValue FormulaEngine::Impl::cellValue(const ixion::abs_address_t &position) const {
    const Slot *slot = findSlot(position);
    return slot ? valueOf(*slot) : FormulaValue();
}

// Whether every reference of a formula, were it in that cell, names cells of the sheet.
bool FormulaEngine::Impl::fitsAt(const Program &program,
                                 const ixion::abs_address_t &position) const {
    return std::all_of(program.begin(), program.end(), [&](const Token &token) {
        if (token.opcode == Op::Reference)
            return insideSheet(token.range.first, position);
        if (token.opcode == Op::Range)
            return insideSheet(token.range.first, position) &&
                   insideSheet(token.range.last, position);
        return true;
    });
}

bool FormulaEngine::Impl::permuteRows(ixion::row_t firstRow, ixion::row_t lastRow,
                                      ixion::col_t firstColumn, ixion::col_t lastColumn,
                                      const std::vector<int> &sourceOf) {
    const auto rowCount =
        static_cast<std::size_t>(lastRow) - static_cast<std::size_t>(firstRow) + 1;
    lastColumn = std::min(lastColumn, static_cast<ixion::col_t>(slots.size()) - 1);
    // A refused formula may read otherwise elsewhere: let the owner set such cells again.
    for (const auto &refused : refusedCells) {
        const std::pair<int, int> &key = refused.first;
        if (key.first >= firstRow && key.first <= lastRow && key.second >= firstColumn &&
            key.second <= lastColumn)
            return false;
    }
    for (ixion::col_t column = firstColumn; column <= lastColumn; ++column) {
        for (std::size_t index = 0; index < rowCount; ++index) {
            const auto source = static_cast<ixion::row_t>(firstRow + sourceOf[index]);
            const Slot *slot = findSlot({TheSheet, source, column});
            const ixion::abs_address_t target(TheSheet, firstRow + static_cast<int>(index), column);
            if (slot && slot->program && !fitsAt(*slot->program, target))
                return false;
        }
    }

    // A cell whose formula differs after the move: whether it held one, and holds one now.
    struct Change {
        ixion::abs_address_t position;
        bool hadFormula = false;
        bool hasFormula = false;
    };
    struct Moving {
        Slot slot;
    };
    std::vector<Moving> moving(rowCount);
    std::vector<Change> changes;
    const auto positionOf = [&](std::size_t index, ixion::col_t column) {
        return ixion::abs_address_t(TheSheet, firstRow + static_cast<ixion::row_t>(index), column);
    };
    for (ixion::col_t column = firstColumn; column <= lastColumn; ++column) {
        for (std::size_t index = 0; index < rowCount; ++index) {
            const ixion::abs_address_t position = positionOf(index, column);
            moving[index] = {};
            if (!findSlot(position))
                continue;
            Slot &slot = slotAt(position);
            moving[index].slot = std::move(slot);
            slot = {};
        }
        for (std::size_t index = 0; index < rowCount; ++index) {
            const Program *before = moving[index].slot.program.get();
            const Moving &incoming = moving[static_cast<std::size_t>(sourceOf[index])];
            const Program *after = incoming.slot.program.get();
            if (before == after || (before && after && *before == *after))
                continue;
            changes.push_back({positionOf(index, column), before != nullptr, after != nullptr});
        }
        for (std::size_t index = 0; index < rowCount; ++index) {
            Moving &incoming = moving[static_cast<std::size_t>(sourceOf[index])];
            const ixion::abs_address_t position = positionOf(index, column);
            if (!incoming.slot.program && incoming.slot.value.kind == FormulaValue::Kind::Empty &&
                !findSlot(position))
                continue;
            Slot &slot = slotAt(position);
            slot.value = std::move(incoming.slot.value);
            slot.program = std::move(incoming.slot.program);
            slot.computed = false;
        }
        modified.emplace_back(positionOf(0, column), static_cast<ixion::row_t>(rowCount), 1);
    }

    // Every old formula leaves before a new one comes in; the dependencies are built again
    // when next computed.
    for (const Change &change : changes) {
        if (change.hasFormula)
            setFormulas.push_back(change.position);
    }
    if (!changes.empty())
        allInOrderValid = false;
    return true;
}

// A formula's tokens (infix, with Open, Separator and Close around function arguments),
// computed by precedence climbing: comparisons bind loosest, then &, + and -, * and /, ^, a
// sign before an operand, % after it, and the intersection of references tightest (-2^2 is
// 4, as in spreadsheets); operators of one level work from the left. Recursion follows the
// parentheses, whose depth the engine limits before parsing; runs of operators and signs are
// loops.
class FormulaEngine::Impl::Evaluator {
public:
    Evaluator(FormulaEngine::Impl &impl, const Program &tokens, const ixion::abs_address_t &cell,
              int nameDepth)
        : m_impl(impl)
        , m_tokens(tokens)
        , m_cell(cell)
        , m_nameDepth(nameDepth) {}

    // A reference keeps its cells, so that a function sees a range and an operator the value.
    struct Operand {
        FormulaValue value;
        bool reference = false;
        ixion::abs_range_t range;
    };

    struct Malformed {};

    Operand run() {
        Operand result = expression(1);
        if (m_next != m_tokens.size())
            throw Malformed();
        return result;
    }

    // An operand as a single value: a one-cell reference gives its cell's value, a range of
    // one column (row) the cell in the formula's row (column), as spreadsheets intersect.
    FormulaValue scalar(const Operand &operand) const {
        if (!operand.reference)
            return operand.value;
        const ixion::abs_range_t &range = operand.range;
        ixion::abs_address_t cell = range.first;
        if (range.first.row != range.last.row) {
            if (range.first.column != range.last.column || m_cell.row < range.first.row ||
                m_cell.row > range.last.row)
                return FormulaValue::fromError("#VALUE!");
            cell.row = m_cell.row;
        } else if (range.first.column != range.last.column) {
            if (m_cell.column < range.first.column || m_cell.column > range.last.column)
                return FormulaValue::fromError("#VALUE!");
            cell.column = m_cell.column;
        }
        return m_impl.cellValue(cell);
    }

    formula::Argument argument(const Operand &operand) const {
        if (!operand.reference)
            return formula::Argument::ofValue(operand.value);
        formula::Argument argument;
        argument.reference = true;
        const ixion::abs_range_t range = operand.range;
        if (range.first == range.last) {
            argument.value = m_impl.cellValue(range.first);
            return argument;
        }
        argument.source = &m_impl;
        argument.span = {range.first.row, range.first.column, range.last.row, range.last.column};
        return argument;
    }

private:
    // Past the end, an opcode that no rule takes.
    Op peekOpcode() const { return m_next < m_tokens.size() ? m_tokens[m_next].opcode : Op::Open; }
    bool atEnd() const { return m_next >= m_tokens.size(); }
    const Token &take() {
        if (m_next >= m_tokens.size())
            throw Malformed();
        return m_tokens[m_next++];
    }

    static int precedence(Op opcode) {
        switch (opcode) {
        case Op::Equal:
        case Op::NotEqual:
        case Op::Less:
        case Op::Greater:
        case Op::LessEqual:
        case Op::GreaterEqual:
            return 1;
        case Op::Concat:
            return 2;
        case Op::Plus:
        case Op::Minus:
            return 3;
        case Op::Multiply:
        case Op::Divide:
            return 4;
        case Op::Power:
            return 5;
        default:
            return 0;
        }
    }

    static formula::Operator operatorOf(Op opcode) {
        switch (opcode) {
        case Op::Equal:
            return formula::Operator::Equal;
        case Op::NotEqual:
            return formula::Operator::NotEqual;
        case Op::Less:
            return formula::Operator::Less;
        case Op::Greater:
            return formula::Operator::Greater;
        case Op::LessEqual:
            return formula::Operator::LessEqual;
        case Op::GreaterEqual:
            return formula::Operator::GreaterEqual;
        case Op::Concat:
            return formula::Operator::Concatenate;
        case Op::Plus:
            return formula::Operator::Add;
        case Op::Minus:
            return formula::Operator::Subtract;
        case Op::Multiply:
            return formula::Operator::Multiply;
        case Op::Divide:
            return formula::Operator::Divide;
        default:
            return formula::Operator::Power;
        }
    }

    Operand expression(int least) {
        Operand left = signedOperand();
        for (;;) {
            if (atEnd())
                return left;
            const Op opcode = peekOpcode();
            const int level = precedence(opcode);
            if (level == 0 || level < least)
                return left;
            ++m_next;
            const Operand right = expression(level + 1);
            left = Operand{
                formula::applyOperator(operatorOf(opcode), scalar(left), scalar(right)), false, {}};
        }
    }

    Operand signedOperand() {
        bool negative = false;
        bool any = false;
        while (!atEnd() && (peekOpcode() == Op::Minus || peekOpcode() == Op::Plus)) {
            negative ^= peekOpcode() == Op::Minus;
            any = true;
            ++m_next;
        }
        Operand operand = primary();
        if (!atEnd() && peekOpcode() == Op::Intersect)
            operand = intersection(std::move(operand));
        // Each % divides by 100.
        while (!atEnd() && peekOpcode() == Op::Percent) {
            ++m_next;
            operand = Operand{formula::applyOperator(formula::Operator::Divide, scalar(operand),
                                                     FormulaValue::fromNumber(100)),
                              false,
                              {}};
        }
        if (!any)
            return operand;
        const FormulaValue value = scalar(operand);
        // A plus sign keeps the value as it is; a minus needs a number.
        return Operand{negative ? formula::negate(value) : value, false, {}};
    }

    // References joined by blanks: the cells they share, #NULL! when they share none.
    Operand intersection(Operand left) {
        while (!atEnd() && peekOpcode() == Op::Intersect) {
            ++m_next;
            const Operand right = primary();
            if (left.value.isError())
                continue;
            if (right.value.isError()) {
                left = right;
                continue;
            }
            if (!left.reference || !right.reference) {
                left = Operand{FormulaValue::fromError("#VALUE!"), false, {}};
                continue;
            }
            ixion::abs_range_t shared = left.range;
            shared.first.row = std::max(left.range.first.row, right.range.first.row);
            shared.first.column = std::max(left.range.first.column, right.range.first.column);
            shared.last.row = std::min(left.range.last.row, right.range.last.row);
            shared.last.column = std::min(left.range.last.column, right.range.last.column);
            if (shared.first.row > shared.last.row || shared.first.column > shared.last.column)
                left = Operand{FormulaValue::fromError("#NULL!"), false, {}};
            else
                left.range = shared;
        }
        return left;
    }

    Operand reference(ixion::abs_range_t range) const {
        if (range.first.row > range.last.row)
            std::swap(range.first.row, range.last.row);
        if (range.first.column > range.last.column)
            std::swap(range.first.column, range.last.column);
        if (range.first.row < 0 || range.first.column < 0 || range.last.row >= m_impl.rows ||
            range.last.column >= m_impl.columns)
            return Operand{FormulaValue::fromError("#REF!"), false, {}};
        return Operand{{}, true, range};
    }

    Operand primary() {
        const Token &token = take();
        switch (token.opcode) {
        case Op::Value:
            // A literal too large for a double reads as infinity, which is #NUM!.
            if (!std::isfinite(token.value))
                return Operand{FormulaValue::fromError("#NUM!"), false, {}};
            return Operand{FormulaValue::fromNumber(token.value), false, {}};
        case Op::String:
            return Operand{FormulaValue::fromText(m_impl.strings[token.index]), false, {}};
        case Op::Error:
            return Operand{FormulaValue::fromError(m_impl.strings[token.index]), false, {}};
        case Op::Reference: {
            const ixion::abs_address_t cell = token.range.first.to_abs(m_cell);
            return reference(ixion::abs_range_t(cell));
        }
        case Op::Range: {
            const ixion::range_t &range = token.range;
            ixion::abs_range_t cells = range.to_abs(m_cell);
            // A whole column (row) has no row (column) of its own.
            if (range.first.row == ixion::row_unset || range.last.row == ixion::row_unset) {
                cells.first.row = 0;
                cells.last.row = m_impl.rows - 1;
            }
            if (range.first.column == ixion::column_unset ||
                range.last.column == ixion::column_unset) {
                cells.first.column = 0;
                cells.last.column = m_impl.columns - 1;
            }
            return reference(cells);
        }
        case Op::Name:
            return name(m_impl.nameTexts[token.index]);
        case Op::Function:
            return function(token.index);
        case Op::Open: {
            Operand inner = expression(1);
            if (take().opcode != Op::Close)
                throw Malformed();
            return inner;
        }
        default:
            throw Malformed();
        }
    }

    Operand name(const std::string &lowerCaseName) {
        const Program *named = m_impl.namedExpression(lowerCaseName);
        if (!named || m_nameDepth >= MaxNameDepth)
            return Operand{FormulaValue::fromError("#NAME?"), false, {}};
        // A name's relative references count from the cell that uses it.
        Evaluator inner(m_impl, *named, m_cell, m_nameDepth + 1);
        return inner.run();
    }

    Operand function(std::uint32_t number) {
        std::vector<formula::Argument> args;
        if (!atEnd() && peekOpcode() == Op::Open) {
            ++m_next;
            if (!atEnd() && peekOpcode() == Op::Close) {
                ++m_next;
            } else {
                for (;;) {
                    // An argument left out (IF(A1,,1)) is empty.
                    const Op next = peekOpcode();
                    if (!atEnd() && (next == Op::Separator || next == Op::Close))
                        args.push_back(formula::Argument::ofValue({}));
                    else
                        args.push_back(argument(expression(1)));
                    const Op after = take().opcode;
                    if (after == Op::Close)
                        break;
                    if (after != Op::Separator)
                        throw Malformed();
                }
            }
        }
        const formula::Function *implementation = m_impl.functionOf(number);
        if (!implementation)
            return Operand{FormulaValue::fromError("#NAME?"), false, {}};
        std::vector<double> key = rangeKey(number, args);
        // A small range costs less to read again than to look up.
        if (key.empty())
            return Operand{(*implementation)(args), false, {}};
        const auto found = m_impl.rangeResults.find(key);
        if (found != m_impl.rangeResults.end())
            return Operand{found->second, false, {}};
        FormulaValue value = (*implementation)(args);
        m_impl.rangeResults.emplace(std::move(key), value);
        return Operand{std::move(value), false, {}};
    }

    // What names a call over ranges (and numbers) within a calculation, or nothing for a
    // call with another argument or over no range of at least MinimumCachedCells cells.
    static constexpr double MinimumCachedCells = 64;
    static std::vector<double> rangeKey(std::uint32_t function,
                                        const std::vector<formula::Argument> &args) {
        std::vector<double> key{static_cast<double>(function)};
        bool anyLargeRange = false;
        for (const formula::Argument &argument : args) {
            if (argument.source) {
                const formula::CellSpan &span = argument.span;
                anyLargeRange |=
                    (static_cast<double>(span.lastRow - span.firstRow) + 1) *
                        (static_cast<double>(span.lastColumn - span.firstColumn) + 1) >=
                    MinimumCachedCells;
                key.insert(key.end(), {0.0, static_cast<double>(argument.span.firstRow),
                                       static_cast<double>(argument.span.firstColumn),
                                       static_cast<double>(argument.span.lastRow),
                                       static_cast<double>(argument.span.lastColumn)});
            } else if (!argument.reference && argument.value.isNumber() &&
                       std::isfinite(argument.value.number)) {
                key.insert(key.end(), {1.0, argument.value.number});
            } else {
                return {};
            }
        }
        return anyLargeRange ? key : std::vector<double>();
    }

    FormulaEngine::Impl &m_impl;
    const Program &m_tokens;
    ixion::abs_address_t m_cell;
    int m_nameDepth;
    std::size_t m_next = 0;
};

FormulaValue FormulaEngine::Impl::evaluate(const ixion::abs_address_t &position) {
    if (!refusedCells.empty()) {
        const auto refused = refusedCells.find({position.row, position.column});
        if (refused != refusedCells.end())
            return FormulaValue::fromError(refused->second);
    }
    const Slot *slot = findSlot(position);
    if (!slot || !slot->program)
        return {};
    const Program &tokens = *slot->program;
    try {
        Evaluator evaluator(*this, tokens, position, 0);
        const Evaluator::Operand result = evaluator.run();
        FormulaValue value = evaluator.scalar(result);
        // A formula that is a reference to an empty cell shows 0.
        if (value.kind == FormulaValue::Kind::Empty)
            value = FormulaValue::fromNumber(0);
        return value;
    } catch (const Evaluator::Malformed &) {
    } catch (const std::exception &) {
    }
    return FormulaValue::fromError("#VALUE!");
}

std::optional<FormulaCell> shiftedPosition(FormulaCell cell, const CellShift &shift, int rows,
                                           int columns) {
    int &along = shift.rows ? cell.row : cell.column;
    const int across = shift.rows ? cell.column : cell.row;
    if (across < shift.spanFirst || across > shift.spanLast || along < shift.first)
        return cell;
    if (shift.count < 0 && along < shift.first - shift.count)
        return std::nullopt;
    along += shift.count;
    if (along > (shift.rows ? rows : columns))
        return std::nullopt;
    return cell;
}

bool FormulaEngine::permuteRows(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                const std::vector<int> &sourceOf) {
    Impl &impl = *m_impl;
    if (firstRow > lastRow || firstColumn > lastColumn || !impl.inside({firstRow, firstColumn}) ||
        !impl.inside({lastRow, lastColumn}))
        return false;
    const auto rowCount =
        static_cast<std::size_t>(lastRow) - static_cast<std::size_t>(firstRow) + 1;
    const bool permutation = sourceOf.size() == rowCount && [&] {
        std::vector<bool> seen(rowCount);
        for (const int source : sourceOf) {
            if (source < 0 || static_cast<std::size_t>(source) >= rowCount ||
                seen[static_cast<std::size_t>(source)])
                return false;
            seen[static_cast<std::size_t>(source)] = true;
        }
        return true;
    }();
    if (!permutation)
        return false;
    return impl.permuteRows(firstRow - 1, lastRow - 1, firstColumn - 1, lastColumn - 1, sourceOf);
}

FormulaEngine::FormulaEngine(int rows, int columns)
    : m_impl(std::make_unique<Impl>(rows, columns)) {}

FormulaEngine::~FormulaEngine() = default;

void FormulaEngine::setCell(FormulaCell cell, std::string_view text) {
    Impl &impl = *m_impl;
    if (!impl.inside(cell))
        return;
    const ixion::abs_address_t position = addressOf(cell);
    const std::pair<int, int> key(position.row, position.column);
    // The slot tells a formula cell without a look in the set of them, far from the cache.
    const Impl::Slot *previous = impl.findSlot(position);
    if (previous && previous->program) {
        --impl.formulaCount;
        impl.allInOrderValid = false;
        impl.refusedCells.erase(key);
        impl.slotAt(position).program.reset();
    }
    impl.noteModified(position);
    if (isFormula(text)) {
        impl.setFormula(position, text.substr(1));
        return;
    }
    FormulaValue value;
    if (text.empty() || text == "?") {
        if (!impl.findSlot(position))
            return;
    } else if (const std::optional<double> number = parseCellNumber(text)) {
        value = FormulaValue::fromNumber(*number);
    } else {
        value = FormulaValue::fromText(std::string(text));
    }
    impl.slotAt(position).value = std::move(value);
}

void FormulaEngine::clearCells() {
    Impl &impl = *m_impl;
    impl.formulaCount = 0;
    impl.programs.clear();
    impl.refusedCells.clear();
    impl.slots.clear();
    impl.modified.clear();
    impl.setFormulas.clear();
    impl.allInOrder.clear();
    impl.allInOrderValid = false;
}

bool FormulaEngine::isValidName(std::string_view name) {
    if (name.empty() || name.size() > 255 || !isNameStart(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), isNameCharacter);
}

bool FormulaEngine::defineName(std::string_view name, std::string_view expression) {
    Impl &impl = *m_impl;
    if (!isValidName(name))
        return false;
    const ixion::abs_address_t origin(TheSheet, 0, 0);
    // Names that read as something else (B12, SUM, TRUE) cannot be names.
    const std::optional<std::vector<formula::Lexeme>> alone = formula::lex(name);
    if (!alone || alone->size() != 1 || alone->front().kind != formula::LexemeKind::Name ||
        formula::findFunction(asciiUpperCase(name)) ||
        ixion::get_formula_function_opcode(name) != ixion::formula_function_t::func_unknown)
        return false;
    if (!expression.empty() && expression.front() == '=')
        expression.remove_prefix(1);
    if (expression.empty())
        return false;
    Impl::Parsed parsed = impl.parse(expression, origin);
    if (!parsed.error.empty() || parsed.program.empty())
        return false;
    // A name defined again keeps its first expression.
    impl.namedTokens.try_emplace(asciiLowerCase(name), std::move(parsed.program));
    return true;
}

void FormulaEngine::clearNames() {
    m_impl->namedTokens.clear();
}

void FormulaEngine::calculateChanged(bool dependents) {
    Impl &impl = *m_impl;
    if (!hasPendingChanges())
        return;
    if (dependents && impl.allInOrderValid && impl.setFormulas.empty() &&
        impl.modifiedCount() > impl.formulaCount) {
        // More cells changed than there are formulas (a signal run writes whole columns):
        // finding their dependents costs more than computing every formula in the order kept,
        // and most formulas are among them.
        impl.modified.clear();
        impl.calculate(impl.allInOrder);
        return;
    }
    if (!impl.allInOrderValid)
        impl.buildDependencies();
    std::vector<int> setFormulas;
    for (const ixion::abs_address_t &position : impl.setFormulas) {
        const int formula = impl.dependencies.formulaAt(position.row, position.column);
        if (formula >= 0)
            setFormulas.push_back(formula);
    }
    std::sort(setFormulas.begin(), setFormulas.end());
    setFormulas.erase(std::unique(setFormulas.begin(), setFormulas.end()), setFormulas.end());
    impl.setFormulas.clear();
    if (!dependents) {
        impl.calculate(impl.dependencies.orderOf(setFormulas));
        return;
    }
    std::vector<formula::CellSpan> changed;
    changed.reserve(impl.modified.size());
    for (const ixion::abs_range_t &range : impl.modified)
        changed.push_back({range.first.row, range.first.column, range.last.row, range.last.column});
    impl.modified.clear();
    impl.calculate(impl.dependencies.orderOf(impl.dependencies.affectedBy(changed, setFormulas)));
}

void FormulaEngine::calculateAll() {
    Impl &impl = *m_impl;
    if (!impl.allInOrderValid)
        impl.buildDependencies();
    impl.modified.clear();
    impl.setFormulas.clear();
    impl.calculate(impl.allInOrder);
}

bool FormulaEngine::hasPendingChanges() const {
    return !m_impl->modified.empty() || !m_impl->setFormulas.empty();
}

FormulaValue FormulaEngine::value(FormulaCell cell) const {
    const Impl &impl = *m_impl;
    if (!impl.inside(cell))
        return {};
    const ixion::abs_address_t position = addressOf(cell);
    const auto refused = impl.refusedCells.find({position.row, position.column});
    if (refused != impl.refusedCells.end())
        return FormulaValue::fromError(refused->second);
    return impl.cellValue(position);
}

std::string FormulaEngine::translate(std::string_view formula, FormulaCell from, FormulaCell to) {
    Impl &impl = *m_impl;
    if (!isFormula(formula) || !impl.inside(from) || !impl.inside(to))
        return std::string(formula);
    const std::string_view body = formula.substr(1);
    const std::optional<std::vector<formula::Lexeme>> lexemes = formula::lex(body);
    if (!lexemes)
        return std::string(formula);
    const int rowDistance = to.row - from.row;
    const int columnDistance = to.column - from.column;
    // A relative part keeps its distance; one that would leave the sheet makes the
    // reference #REF!.
    const auto movedPart =
        [&](formula::ReferencePart part) -> std::optional<formula::ReferencePart> {
        if (part.row >= 0 && !part.absoluteRow) {
            part.row += rowDistance;
            if (part.row < 0 || part.row >= impl.rows)
                return std::nullopt;
        }
        if (part.column >= 0 && !part.absoluteColumn) {
            part.column += columnDistance;
            if (part.column < 0 || part.column >= impl.columns)
                return std::nullopt;
        }
        return part;
    };
    return "=" + formula::rewriteReferences(body, *lexemes, [&](const formula::Lexeme &reference) {
               formula::Lexeme moved = reference;
               const auto first = movedPart(reference.first);
               const auto last = movedPart(reference.last);
               if (!first || !last)
                   return std::string("#REF!");
               moved.first = *first;
               moved.last = *last;
               return formula::referenceText(moved);
           });
}

std::optional<std::string> FormulaEngine::shifted(std::string_view formula, FormulaCell from,
                                                  FormulaCell to, const CellShift &shift) {
    Impl &impl = *m_impl;
    if (!isFormula(formula) || !impl.inside(from) || !impl.inside(to))
        return std::nullopt;
    const std::string_view body = formula.substr(1);
    const std::optional<std::vector<formula::Lexeme>> lexemes = formula::lex(body);
    if (!lexemes)
        return std::nullopt;

    // Where a reference's end goes, or nothing when it is deleted. A whole column (row)
    // moves by its column (row) alone.
    const auto movePart =
        [&](formula::ReferencePart part) -> std::optional<formula::ReferencePart> {
        const bool wholeColumn = part.row < 0;
        const bool wholeRow = part.column < 0;
        if ((wholeColumn && shift.rows) || (wholeRow && !shift.rows))
            return part;
        const std::optional<FormulaCell> moved =
            shiftedPosition({(wholeColumn ? 0 : part.row) + 1, (wholeRow ? 0 : part.column) + 1},
                            shift, impl.rows, impl.columns);
        if (!moved)
            return std::nullopt;
        if (!wholeColumn)
            part.row = moved->row - 1;
        if (!wholeRow)
            part.column = moved->column - 1;
        return part;
    };
    // A range that loses some of its cells shrinks to the rest; one that loses all of them
    // is deleted. Only a delete removes cells, so only its band matters here.
    const int bandStart = shift.first - 1;
    const auto moveReference = [&](const formula::Lexeme &reference) -> std::string {
        std::optional<formula::ReferencePart> first = movePart(reference.first);
        std::optional<formula::ReferencePart> last = movePart(reference.last);
        if (reference.range && first && !last) {
            last = reference.last;
            (shift.rows ? last->row : last->column) = bandStart - 1;
        } else if (reference.range && !first && last) {
            first = reference.first;
            (shift.rows ? first->row : first->column) = bandStart;
        }
        if (!first || !last)
            return "#REF!";
        formula::Lexeme moved = reference;
        moved.first = *first;
        moved.last = *last;
        return formula::referenceText(moved);
    };
    std::string text = "=" + formula::rewriteReferences(body, *lexemes, moveReference);
    if (text == formula)
        return std::nullopt;
    return text;
}

} // namespace winnow
