// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/formula/FormulaEngine.h"

#include "app/AsciiCase.h"
#include "worksheet/CellFormat.h"
#include "worksheet/formula/FormulaDependencies.h"
#include "worksheet/formula/FormulaFunctions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <ixion/cell.hpp>
#include <ixion/exceptions.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/formula_tokens.hpp>
#include <ixion/model_context.hpp>
#include <map>
#include <set>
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
    // The library's model serves the parser and the printer alone (texts, the sheet and its
    // size, against which the parser reads references): cells live in the slots below, names
    // in namedTokens.
    Impl(int rowCount, int columnCount)
        : context(ixion::rc_size_t(rowCount, columnCount))
        , rows(rowCount)
        , columns(columnCount) {
        context.append_sheet("Sheet1");
        resolver =
            ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &context);
    }

    bool inside(FormulaCell cell) const {
        return cell.row >= 1 && cell.row <= rows && cell.column >= 1 && cell.column <= columns;
    }

    // The tokens of a formula body (the text after "="), or the refusal that stands for it.
    struct Parsed {
        ixion::formula_tokens_t tokens;
        std::string error; // set when the formula is refused
    };
    Parsed parse(std::string_view body, const ixion::abs_address_t &position);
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
    std::string print(const ixion::formula_tokens_t &tokens,
                      const ixion::abs_address_t &position) const {
        return ixion::print_formula_tokens(context, position, *resolver, tokens);
    }

    ixion::model_context context;
    std::unique_ptr<ixion::formula_name_resolver> resolver;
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
    ixion::abs_range_set_t setFormulas;
    // What formulas read, by column and row: a value cell's value, or a formula cell's
    // result as the evaluator (Evaluator, below) computed it. The engine's own model holds
    // only the formula cells, for its dependency tracking; values are kept here, where
    // reading one is an index. A formula cell of the calculation under way that is not
    // computed yet is read only from within a cycle.
    // A formula's tokens as the evaluator reads them: the parser's, copied once into plain
    // values, so that computing a formula makes no call into the engine's library.
    struct Token {
        ixion::fopcode_t opcode = ixion::fop_unknown;
        std::uint32_t index = 0; // a function's opcode, a text's or a name's number
        double value = 0;
        ixion::range_t range; // a reference (a single cell in range.first)

        bool operator==(const Token &) const = default;
    };
    using Program = std::vector<Token>;
    Program compile(const ixion::formula_tokens_t &tokens);
    // The names formulas use, numbered for Token::index.
    std::vector<std::string> nameTexts;
    std::map<std::string, std::uint32_t, std::less<>> nameNumbers;

    struct Slot {
        FormulaValue value;
        std::unique_ptr<const Program> program; // set for a formula cell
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
    // The function an opcode of the engine's parser stands for, or nothing: looked up by name
    // once per opcode.
    std::vector<std::optional<const formula::Function *>> functions;
    const formula::Function *functionOf(ixion::formula_function_t opcode) {
        const auto index = static_cast<std::size_t>(opcode);
        if (functions.size() <= index)
            functions.resize(index + 1);
        if (!functions[index]) {
            // WAIT only sleeps, and is no spreadsheet function.
            const bool usable = opcode != ixion::formula_function_t::func_wait &&
                                opcode != ixion::formula_function_t::func_unknown;
            functions[index] =
                usable ? formula::findFunction(ixion::get_formula_function_name(opcode)) : nullptr;
        }
        return *functions[index];
    }
    // The defined names by their upper-case spelling, to the spelling the engine knows, so
    // that a formula may spell a name in any case.
    std::map<std::string, std::string> names;
    // The expression of each defined name, by its spelling. The engine keeps them itself,
    // not in the library's model, which cannot forget a name.
    std::map<std::string, ixion::formula_tokens_t, std::less<>> namedTokens;
    const ixion::formula_tokens_t *namedExpression(std::string_view spelling) const {
        const auto found = namedTokens.find(spelling);
        return found != namedTokens.end() ? &found->second : nullptr;
    }
    std::optional<std::string> canonicalNames(const ixion::formula_tokens_t &tokens,
                                              const ixion::abs_address_t &position) const;
    // The error a formula gives for the names it uses, or nothing: "#REF!" when a name leads
    // back to itself, directly or through other names (the engine's dependency tracker would
    // follow such a name for ever), "#VALUE!" when the names expand to more tokens than any
    // formula could hold or nest deeper than parentheses may (the tracker expands every use
    // of a name, recursively).
    std::optional<std::string> nameError(const ixion::formula_tokens_t &tokens) const;
    static constexpr std::size_t MaxExpandedTokens = 1 << 16;
    // Names within names are followed this deep; deeper, a name gives #NAME?.
    static constexpr int MaxNameDepth = 8;
    // Every formula cell, and the ones refused with an error of their own.
    std::set<std::pair<int, int>> formulaCells;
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
    // The last formula translate() parsed, kept for copying one formula into many cells.
    std::string lastBody;
    ixion::abs_address_t lastOrigin;
    ixion::formula_tokens_t lastTokens;
};

FormulaEngine::Impl::Parsed FormulaEngine::Impl::parse(std::string_view body,
                                                       const ixion::abs_address_t &position) {
    Parsed parsed;
    // Control characters (a zero byte, say) belong in no formula, nor do bytes past ASCII
    // outside a text; and unpaired parentheses
    // make no formula either; the engine's parser does not clean up after every malformed
    // formula, so these are refused before it sees them.
    bool hasControlCharacter = false;
    bool inString = false;
    for (std::size_t index = 0; index < body.size(); ++index) {
        const auto code = static_cast<unsigned char>(body[index]);
        if (code == '"')
            inString = !inString;
        // The parser reads bytes past ASCII outside texts wrongly (in a text they are letters),
        // and reads past the end after a "$" that no column or row follows, or after a quote
        // that would open a sheet name (a worksheet has one sheet, so no formula needs one).
        const bool strayDollar = code == '$' && !inString &&
                                 (index + 1 >= body.size() ||
                                  !std::isalnum(static_cast<unsigned char>(body[index + 1])));
        const bool sheetQuote = code == '\'' && !inString;
        hasControlCharacter |=
            code < 0x20 || (code >= 0x80 && !inString) || strayDollar || sheetQuote;
    }
    const int depth = body.size() > MaxFormulaLength ? -1 : nestingDepth(body);
    if (depth < 0 || depth > MaxNestingDepth || hasControlCharacter) {
        parsed.error = "#VALUE!";
        return parsed;
    }
    try {
        parsed.tokens = ixion::parse_formula_string(context, position, *resolver, body);
        if (std::optional<std::string> spelled = canonicalNames(parsed.tokens, position))
            parsed.tokens = ixion::parse_formula_string(context, position, *resolver, *spelled);
    } catch (const std::exception &) {
        parsed.error = "#VALUE!";
        return parsed;
    }
    for (const auto &token : parsed.tokens) {
        switch (token->get_opcode()) {
        case ixion::fop_error:
            parsed.error = "#VALUE!";
            break;
        case ixion::fop_named_expression:
            // A reference deleted by an earlier insert or delete.
            if (token->get_name() == "#REF!")
                parsed.error = "#REF!";
            break;
        case ixion::fop_single_ref:
            if (!insideSheet(token->get_single_ref(), position))
                parsed.error = "#REF!";
            break;
        case ixion::fop_range_ref: {
            const ixion::range_t range = token->get_range_ref();
            // A range from a whole column to a whole row (AN:211) names no cells.
            const bool mixed =
                (range.first.row == ixion::row_unset) != (range.last.row == ixion::row_unset) ||
                (range.first.column == ixion::column_unset) !=
                    (range.last.column == ixion::column_unset);
            if (mixed || !insideSheet(range.first, position) || !insideSheet(range.last, position))
                parsed.error = "#REF!";
            break;
        }
        case ixion::fop_function:
            // WAIT only sleeps, and is no spreadsheet function.
            if (static_cast<ixion::formula_function_t>(token->get_uint32()) ==
                ixion::formula_function_t::func_wait)
                parsed.error = "#NAME?";
            break;
        default:
            break;
        }
        if (!parsed.error.empty())
            break;
    }
    return parsed;
}

// The engine looks names up by their exact spelling; spreadsheets do not mind the case. This
// writes the formula out again with each name spelt as it was defined, or gives nothing when
// every name already is.
std::optional<std::string>
FormulaEngine::Impl::canonicalNames(const ixion::formula_tokens_t &tokens,
                                    const ixion::abs_address_t &position) const {
    if (names.empty())
        return std::nullopt;
    bool changed = false;
    std::string text;
    for (const auto &token : tokens) {
        if (token->get_opcode() == ixion::fop_named_expression) {
            const std::string name = token->get_name();
            const auto found = names.find(asciiLowerCase(name));
            if (found != names.end() && found->second != name) {
                text += found->second;
                changed = true;
                continue;
            }
        }
        text += ixion::print_formula_token(context, position, *resolver, *token);
    }
    if (!changed)
        return std::nullopt;
    return text;
}

std::optional<std::string>
FormulaEngine::Impl::nameError(const ixion::formula_tokens_t &tokens) const {
    if (names.empty())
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
    const auto expand = [&](const auto &self, const ixion::formula_tokens_t &list,
                            int level) -> Expansion {
        Expansion result{false, 0, 0};
        if (level > MaxNestingDepth)
            return {false, 0, level};
        for (const auto &token : list) {
            ++result.size;
            if (token->get_opcode() != ixion::fop_named_expression || cycle ||
                result.size > MaxExpandedTokens || result.depth > MaxNestingDepth)
                continue;
            const std::string name = token->get_name();
            const auto [entry, added] = seen.try_emplace(name);
            if (!added && entry->second.open) {
                cycle = true;
                continue;
            }
            if (added) {
                const ixion::formula_tokens_t *named = namedExpression(name);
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
    const Expansion expansion = expand(expand, tokens, 0);
    if (cycle)
        return "#REF!";
    if (expansion.size > MaxExpandedTokens || expansion.depth > MaxNestingDepth)
        return "#VALUE!";
    return std::nullopt;
}

void FormulaEngine::Impl::setFormula(const ixion::abs_address_t &position, std::string_view body) {
    const std::pair<int, int> key(position.row, position.column);
    Parsed parsed = parse(body, position);
    if (parsed.error.empty()) {
        if (std::optional<std::string> error = nameError(parsed.tokens))
            parsed.error = std::move(*error);
    }
    formulaCells.insert(key);
    allInOrderValid = false;
    if (!parsed.error.empty()) {
        // The cell still is a formula for its dependents, one that fails.
        refusedCells[key] = parsed.error;
        parsed.tokens = ixion::create_formula_error_tokens(context, body, parsed.error);
    }
    Slot &slot = slotAt(position);
    slot.value = {};
    slot.program = std::make_unique<const Program>(compile(parsed.tokens));
    slot.computed = false;
    setFormulas.insert(ixion::abs_range_t(position));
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
        if (token.opcode == ixion::fop_single_ref || token.opcode == ixion::fop_range_ref) {
            ixion::abs_range_t cells = token.opcode == ixion::fop_single_ref
                                           ? ixion::abs_range_t(token.range.first.to_abs(cell))
                                           : token.range.to_abs(cell);
            if (token.opcode == ixion::fop_range_ref) {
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
        if (token.opcode != ixion::fop_named_expression || nameDepth >= MaxNameDepth)
            continue;
        const std::string &spelling = nameTexts[token.index];
        const ixion::formula_tokens_t *named =
            spelling == "#REF!" ? nullptr : namedExpression(spelling);
        if (named)
            collectReads(compile(*named), cell, nameDepth + 1, reads, budget);
    }
}

void FormulaEngine::Impl::buildDependencies() {
    std::vector<FormulaDependencies::Formula> formulas;
    formulas.reserve(formulaCells.size());
    for (const auto &[row, column] : formulaCells) {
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
        if (token.opcode == ixion::fop_single_ref)
            return insideSheet(token.range.first, position);
        if (token.opcode == ixion::fop_range_ref)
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
        if (change.hadFormula)
            formulaCells.erase({change.position.row, change.position.column});
    }
    for (const Change &change : changes) {
        if (!change.hasFormula)
            continue;
        const std::pair<int, int> key(change.position.row, change.position.column);
        formulaCells.insert(key);
        setFormulas.insert(ixion::abs_range_t(change.position));
    }
    if (!changes.empty())
        allInOrderValid = false;
    return true;
}

FormulaEngine::Impl::Program FormulaEngine::Impl::compile(const ixion::formula_tokens_t &tokens) {
    Program program;
    program.reserve(tokens.size());
    for (const auto &token : tokens) {
        Token compiled;
        compiled.opcode = token->get_opcode();
        switch (compiled.opcode) {
        case ixion::fop_value:
            compiled.value = token->get_value();
            break;
        case ixion::fop_string:
        case ixion::fop_function:
            compiled.index = token->get_uint32();
            break;
        case ixion::fop_single_ref:
            compiled.range.first = token->get_single_ref();
            break;
        case ixion::fop_range_ref:
            compiled.range = token->get_range_ref();
            break;
        case ixion::fop_named_expression: {
            const std::string name = token->get_name();
            const auto [found, added] =
                nameNumbers.try_emplace(name, static_cast<std::uint32_t>(nameTexts.size()));
            if (added)
                nameTexts.push_back(name);
            compiled.index = found->second;
            break;
        }
        default:
            break;
        }
        program.push_back(compiled);
    }
    return program;
}

// A formula's tokens, as the engine's parser gives them (infix, with fop_open, fop_sep and
// fop_close around function arguments), computed by precedence climbing: comparisons bind
// loosest, then &, + and -, * and /, ^, and a sign before an operand tightest (-2^2 is 4, as
// in spreadsheets); operators of one level work from the left. Recursion follows the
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
    ixion::fopcode_t peekOpcode() const {
        return m_next < m_tokens.size() ? m_tokens[m_next].opcode : ixion::fop_unknown;
    }
    const Token &take() {
        if (m_next >= m_tokens.size())
            throw Malformed();
        return m_tokens[m_next++];
    }

    static int precedence(ixion::fopcode_t opcode) {
        switch (opcode) {
        case ixion::fop_equal:
        case ixion::fop_not_equal:
        case ixion::fop_less:
        case ixion::fop_greater:
        case ixion::fop_less_equal:
        case ixion::fop_greater_equal:
            return 1;
        case ixion::fop_concat:
            return 2;
        case ixion::fop_plus:
        case ixion::fop_minus:
            return 3;
        case ixion::fop_multiply:
        case ixion::fop_divide:
            return 4;
        case ixion::fop_exponent:
            return 5;
        default:
            return 0;
        }
    }

    static formula::Operator operatorOf(ixion::fopcode_t opcode) {
        switch (opcode) {
        case ixion::fop_equal:
            return formula::Operator::Equal;
        case ixion::fop_not_equal:
            return formula::Operator::NotEqual;
        case ixion::fop_less:
            return formula::Operator::Less;
        case ixion::fop_greater:
            return formula::Operator::Greater;
        case ixion::fop_less_equal:
            return formula::Operator::LessEqual;
        case ixion::fop_greater_equal:
            return formula::Operator::GreaterEqual;
        case ixion::fop_concat:
            return formula::Operator::Concatenate;
        case ixion::fop_plus:
            return formula::Operator::Add;
        case ixion::fop_minus:
            return formula::Operator::Subtract;
        case ixion::fop_multiply:
            return formula::Operator::Multiply;
        case ixion::fop_divide:
            return formula::Operator::Divide;
        default:
            return formula::Operator::Power;
        }
    }

    Operand expression(int least) {
        Operand left = signedOperand();
        for (;;) {
            const ixion::fopcode_t opcode = peekOpcode();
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
        for (ixion::fopcode_t opcode = peekOpcode();
             opcode == ixion::fop_minus || opcode == ixion::fop_plus; opcode = peekOpcode()) {
            negative ^= opcode == ixion::fop_minus;
            any = true;
            ++m_next;
        }
        Operand operand = primary();
        if (!any)
            return operand;
        const FormulaValue value = scalar(operand);
        // A plus sign keeps the value as it is; a minus needs a number.
        return Operand{negative ? formula::negate(value) : value, false, {}};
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
        case ixion::fop_value:
            return Operand{FormulaValue::fromNumber(token.value), false, {}};
        case ixion::fop_string: {
            const std::string *text = m_impl.context.get_string(token.index);
            return Operand{FormulaValue::fromText(text ? *text : std::string()), false, {}};
        }
        case ixion::fop_single_ref: {
            const ixion::abs_address_t cell = token.range.first.to_abs(m_cell);
            return reference(ixion::abs_range_t(cell));
        }
        case ixion::fop_range_ref: {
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
        case ixion::fop_named_expression:
            return name(m_impl.nameTexts[token.index]);
        case ixion::fop_function:
            return function(static_cast<ixion::formula_function_t>(token.index));
        case ixion::fop_open: {
            Operand inner = expression(1);
            if (take().opcode != ixion::fop_close)
                throw Malformed();
            return inner;
        }
        default:
            throw Malformed();
        }
    }

    // Skips a parenthesised list after a name that is not a function's.
    void skipArguments() {
        if (peekOpcode() != ixion::fop_open)
            return;
        int depth = 0;
        do {
            const ixion::fopcode_t opcode = take().opcode;
            depth += opcode == ixion::fop_open ? 1 : (opcode == ixion::fop_close ? -1 : 0);
        } while (depth > 0);
    }

    Operand name(const std::string &spelling) {
        const ixion::formula_tokens_t *named =
            spelling == "#REF!" ? nullptr : m_impl.namedExpression(spelling);
        if (!named || m_nameDepth >= MaxNameDepth) {
            skipArguments();
            return Operand{
                FormulaValue::fromError(spelling == "#REF!" ? "#REF!" : "#NAME?"), false, {}};
        }
        // A name's relative references count from the cell that uses it.
        const Program program = m_impl.compile(*named);
        Evaluator inner(m_impl, program, m_cell, m_nameDepth + 1);
        return inner.run();
    }

    Operand function(ixion::formula_function_t opcode) {
        std::vector<formula::Argument> args;
        if (peekOpcode() == ixion::fop_open) {
            ++m_next;
            if (peekOpcode() == ixion::fop_close) {
                ++m_next;
            } else {
                for (;;) {
                    // An argument left out (IF(A1,,1)) is empty.
                    const ixion::fopcode_t next = peekOpcode();
                    if (next == ixion::fop_sep || next == ixion::fop_close)
                        args.push_back(formula::Argument::ofValue({}));
                    else
                        args.push_back(argument(expression(1)));
                    const ixion::fopcode_t after = take().opcode;
                    if (after == ixion::fop_close)
                        break;
                    if (after != ixion::fop_sep)
                        throw Malformed();
                }
            }
        }
        const formula::Function *implementation = m_impl.functionOf(opcode);
        if (!implementation)
            return Operand{FormulaValue::fromError("#NAME?"), false, {}};
        std::vector<double> key = rangeKey(opcode, args);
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
    static std::vector<double> rangeKey(ixion::formula_function_t opcode,
                                        const std::vector<formula::Argument> &args) {
        std::vector<double> key{static_cast<double>(opcode)};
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
    if (previous && previous->program && impl.formulaCells.erase(key) > 0) {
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
    impl.formulaCells.clear();
    impl.refusedCells.clear();
    impl.slots.clear();
    impl.modified.clear();
    impl.setFormulas.clear();
    impl.allInOrder.clear();
    impl.allInOrderValid = false;
    impl.lastBody.clear();
    impl.lastTokens.clear();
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
    if (impl.resolver->resolve(name, origin).type != ixion::formula_name_t::named_expression)
        return false;
    if (!expression.empty() && expression.front() == '=')
        expression.remove_prefix(1);
    if (expression.empty())
        return false;
    Impl::Parsed parsed = impl.parse(expression, origin);
    if (!parsed.error.empty() || parsed.tokens.empty())
        return false;
    // A name defined again keeps its first expression.
    impl.namedTokens.try_emplace(std::string(name), std::move(parsed.tokens));
    impl.names[asciiLowerCase(name)] = std::string(name);
    return true;
}

void FormulaEngine::clearNames() {
    m_impl->namedTokens.clear();
    m_impl->names.clear();
}

void FormulaEngine::calculateChanged(bool dependents) {
    Impl &impl = *m_impl;
    if (!hasPendingChanges())
        return;
    if (dependents && impl.allInOrderValid && impl.setFormulas.empty() &&
        impl.modifiedCount() > impl.formulaCells.size()) {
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
    for (const ixion::abs_range_t &range : impl.setFormulas) {
        const int formula = impl.dependencies.formulaAt(range.first.row, range.first.column);
        if (formula >= 0)
            setFormulas.push_back(formula);
    }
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
    const ixion::abs_address_t origin = addressOf(from);
    if (body != impl.lastBody || origin != impl.lastOrigin || impl.lastTokens.empty()) {
        Impl::Parsed parsed = impl.parse(body, origin);
        impl.lastBody = body;
        impl.lastOrigin = origin;
        impl.lastTokens =
            parsed.error.empty() ? std::move(parsed.tokens) : ixion::formula_tokens_t();
    }
    if (impl.lastTokens.empty())
        return std::string(formula);
    return "=" + impl.print(impl.lastTokens, addressOf(to));
}

namespace {

// shiftedPosition on the engine's coordinates, counted from 0.
std::optional<std::pair<ixion::row_t, ixion::col_t>>
shiftedCell(ixion::row_t row, ixion::col_t column, const CellShift &shift, int rows, int columns) {
    const std::optional<FormulaCell> moved =
        shiftedPosition({row + 1, column + 1}, shift, rows, columns);
    if (!moved)
        return std::nullopt;
    return std::make_pair(moved->row - 1, moved->column - 1);
}

} // namespace

std::optional<std::string> FormulaEngine::shifted(std::string_view formula, FormulaCell from,
                                                  FormulaCell to, const CellShift &shift) {
    Impl &impl = *m_impl;
    if (!isFormula(formula) || !impl.inside(from) || !impl.inside(to))
        return std::nullopt;
    const ixion::abs_address_t origin = addressOf(from);
    const ixion::abs_address_t target = addressOf(to);
    Impl::Parsed parsed = impl.parse(formula.substr(1), origin);
    if (!parsed.error.empty())
        return std::nullopt;

    // Puts a reference onto an absolute cell; a relative part counts from the formula's new
    // cell.
    const auto place = [&](ixion::address_t address, ixion::row_t row, ixion::col_t column) {
        if (address.row != ixion::row_unset)
            address.row = address.abs_row ? row : row - target.row;
        if (address.column != ixion::column_unset)
            address.column = address.abs_column ? column : column - target.column;
        return address;
    };
    // Where a reference's cell goes, or nothing when it is deleted. A whole column (row)
    // reference moves by its column (row) alone.
    const auto moveCell = [&](const ixion::address_t &address) {
        const ixion::abs_address_t absolute = address.to_abs(origin);
        const bool wholeColumn = address.row == ixion::row_unset;
        const bool wholeRow = address.column == ixion::column_unset;
        if ((wholeColumn && shift.rows) || (wholeRow && !shift.rows))
            return std::optional(std::make_pair(absolute.row, absolute.column));
        return shiftedCell(wholeColumn ? 0 : absolute.row, wholeRow ? 0 : absolute.column, shift,
                           impl.rows, impl.columns);
    };

    bool changed = origin != target;
    std::string text = "=";
    for (const auto &token : parsed.tokens) {
        bool deleted = false;
        if (token->get_opcode() == ixion::fop_single_ref) {
            const ixion::address_t address = token->get_single_ref();
            const auto moved = moveCell(address);
            changed |= !moved || *moved != std::make_pair(address.to_abs(origin).row,
                                                          address.to_abs(origin).column);
            if (moved)
                text += impl.resolver->get_name(place(address, moved->first, moved->second), target,
                                                false);
            else
                deleted = true;
        } else if (token->get_opcode() == ixion::fop_range_ref) {
            const ixion::range_t range = token->get_range_ref();
            auto first = moveCell(range.first);
            auto last = moveCell(range.last);
            // A range that loses some of its cells shrinks to the rest; one that loses all
            // of them is deleted. Only a delete removes cells, so only its band matters here.
            const ixion::row_t bandStart = shift.first - 1;
            changed |= !first || !last ||
                       *first != std::make_pair(range.first.to_abs(origin).row,
                                                range.first.to_abs(origin).column) ||
                       *last != std::make_pair(range.last.to_abs(origin).row,
                                               range.last.to_abs(origin).column);
            if (first && !last) {
                const ixion::abs_address_t corner = range.last.to_abs(origin);
                last = shift.rows ? std::make_pair(bandStart - 1, corner.column)
                                  : std::make_pair(corner.row, bandStart - 1);
            } else if (!first && last) {
                const ixion::abs_address_t corner = range.first.to_abs(origin);
                first = shift.rows ? std::make_pair(bandStart, corner.column)
                                   : std::make_pair(corner.row, bandStart);
            }
            if (first && last) {
                const ixion::range_t moved(place(range.first, first->first, first->second),
                                           place(range.last, last->first, last->second));
                text += impl.resolver->get_name(moved, target, false);
            } else {
                deleted = true;
            }
        } else {
            text += ixion::print_formula_token(impl.context, target, *impl.resolver, *token);
        }
        if (deleted)
            text += "#REF!";
    }
    if (!changed)
        return std::nullopt;
    return text;
}

} // namespace winnow
