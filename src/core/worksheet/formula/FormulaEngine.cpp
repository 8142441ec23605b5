#include "worksheet/formula/FormulaEngine.h"

#include "worksheet/CellFormat.h"

#include <algorithm>
#include <cctype>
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

// The error names the grid shows. The engine's "invalid expression" is what a spreadsheet
// calls a wrong value type, and its internal errors are shown the same way.
std::string errorName(ixion::formula_error_t error) {
    switch (error) {
    case ixion::formula_error_t::ref_result_not_available:
        return "#REF!";
    case ixion::formula_error_t::division_by_zero:
        return "#DIV/0!";
    case ixion::formula_error_t::name_not_found:
        return "#NAME?";
    case ixion::formula_error_t::no_range_intersection:
        return "#NULL!";
    default:
        return "#VALUE!";
    }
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

struct FormulaEngine::Impl {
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

    std::optional<std::string> leftAssociated(const ixion::formula_tokens_t &tokens,
                                              const ixion::abs_address_t &position) const;
    void setFormula(const ixion::abs_address_t &position, std::string_view body);
    struct Entry {
        ixion::formula_cell *cell;
        ixion::abs_address_t position;
    };
    std::vector<Entry> entriesOf(const std::vector<ixion::abs_range_t> &cells);
    void calculate(const std::vector<Entry> &entries);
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
    ixion::abs_range_set_t modifiedSet() const {
        return ixion::abs_range_set_t(modified.begin(), modified.end());
    }
    ixion::abs_range_set_t setFormulas;
    // Every formula cell, and the ones refused with an error of their own.
    std::set<std::pair<int, int>> formulaCells;
    std::map<std::pair<int, int>, std::string> refusedCells;
    // Every formula cell in dependency order, kept until a formula is set or removed: the
    // engine's sort costs more than the calculation itself.
    std::vector<Entry> allInOrder;
    bool allInOrderValid = false;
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
        if (std::optional<std::string> grouped = leftAssociated(parsed.tokens, position))
            parsed.tokens = ixion::parse_formula_string(context, position, *resolver, *grouped);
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

// libixion 0.17 evaluates a chain of multiplications and divisions, and a chain of powers,
// from the right: 8/2*2 gives 2 and 2^3^2 gives 512. Spreadsheets evaluate them from the
// left (8 and 64). This writes the tokens out again with parentheses around each link of
// such a chain, ((8/2)*2), so the engine computes what the user wrote; nothing when the
// formula has no such chain. Only operators of one level are looked at: operands, function
// calls and parenthesised parts are passed through whole.
std::optional<std::string>
FormulaEngine::Impl::leftAssociated(const ixion::formula_tokens_t &tokens,
                                    const ixion::abs_address_t &position) const {
    struct Level {
        std::size_t termStart = 0;   // where the current chain of * and / began
        int multiplications = 0;     // its operators so far
        std::size_t factorStart = 0; // where the current chain of ^ began
        int powers = 0;
    };
    std::vector<Level> levels(1);
    std::string text;
    bool changed = false;
    bool afterOperand = false; // a + or - here is binary
    const auto startTerm = [&] { levels.back() = Level{text.size(), 0, text.size(), 0}; };
    // Wraps the chain so far in parentheses when this operator is not its first.
    const auto group = [&](std::size_t &start, int &count) {
        if (++count < 2)
            return;
        text.insert(start, 1, '(');
        text += ')';
        changed = true;
    };
    for (const auto &token : tokens) {
        const ixion::fopcode_t opcode = token->get_opcode();
        const std::string printed =
            ixion::print_formula_token(context, position, *resolver, *token);
        switch (opcode) {
        case ixion::fop_open:
            text += printed;
            levels.emplace_back();
            startTerm();
            afterOperand = false;
            continue;
        case ixion::fop_close:
            if (levels.size() > 1)
                levels.pop_back();
            text += printed;
            afterOperand = true;
            continue;
        case ixion::fop_sep:
            text += printed;
            startTerm();
            afterOperand = false;
            continue;
        case ixion::fop_multiply:
        case ixion::fop_divide: {
            Level &level = levels.back();
            group(level.termStart, level.multiplications);
            text += printed;
            level.factorStart = text.size();
            level.powers = 0;
            afterOperand = false;
            continue;
        }
        case ixion::fop_exponent: {
            Level &level = levels.back();
            group(level.factorStart, level.powers);
            text += printed;
            afterOperand = false;
            continue;
        }
        case ixion::fop_plus:
        case ixion::fop_minus:
            text += printed;
            // A sign belongs to the operand that follows it.
            if (afterOperand)
                startTerm();
            afterOperand = false;
            continue;
        case ixion::fop_concat:
        case ixion::fop_equal:
        case ixion::fop_not_equal:
        case ixion::fop_less:
        case ixion::fop_greater:
        case ixion::fop_less_equal:
        case ixion::fop_greater_equal:
            text += printed;
            startTerm();
            afterOperand = false;
            continue;
        case ixion::fop_function:
            text += printed;
            afterOperand = false;
            continue;
        default:
            text += printed;
            afterOperand = true;
            continue;
        }
    }
    if (!changed)
        return std::nullopt;
    return text;
}

void FormulaEngine::Impl::setFormula(const ixion::abs_address_t &position, std::string_view body) {
    const std::pair<int, int> key(position.row, position.column);
    Parsed parsed = parse(body, position);
    formulaCells.insert(key);
    allInOrderValid = false;
    if (!parsed.error.empty()) {
        // The cell still is a formula for its dependents, one that fails.
        refusedCells[key] = parsed.error;
        parsed.tokens = ixion::create_formula_error_tokens(context, body, parsed.error);
    }
    context.set_formula_cell(position, std::move(parsed.tokens));
    try {
        ixion::register_formula_cell(context, position);
    } catch (const std::exception &) {
        // A reference the dependency tracker cannot take: the cell fails on its own.
        try {
            ixion::unregister_formula_cell(context, position);
        } catch (const std::exception &) {
        }
        refusedCells[key] = "#REF!";
        context.set_formula_cell(position,
                                 ixion::create_formula_error_tokens(context, body, "#REF!"));
    }
    setFormulas.insert(ixion::abs_range_t(position));
}

// The formula cells of ranges in the order given, for calculate().
std::vector<FormulaEngine::Impl::Entry>
FormulaEngine::Impl::entriesOf(const std::vector<ixion::abs_range_t> &cells) {
    std::vector<Entry> entries;
    for (const ixion::abs_range_t &range : cells) {
        for (ixion::row_t row = range.first.row; row <= range.last.row; ++row) {
            for (ixion::col_t column = range.first.column; column <= range.last.column; ++column) {
                const ixion::abs_address_t position(TheSheet, row, column);
                if (ixion::formula_cell *cell = context.get_formula_cell(position))
                    entries.push_back({cell, position});
            }
        }
    }
    return entries;
}

// Computes formula cells in the order given, as the engine's own calculation does, but one
// cell at a time, so that a cell the engine cannot compute gets an error value and the
// others are still computed.
void FormulaEngine::Impl::calculate(const std::vector<Entry> &entries) {
    context.notify(ixion::formula_event_t::calculation_begins);
    for (const Entry &entry : entries)
        entry.cell->reset();
    for (const Entry &entry : entries) {
        try {
            entry.cell->check_circular(context, entry.position);
        } catch (const std::exception &) {
            entry.cell->set_result_cache(
                ixion::formula_result(ixion::formula_error_t::ref_result_not_available));
        }
    }
    for (const Entry &entry : entries) {
        try {
            entry.cell->interpret(context, entry.position);
        } catch (const ixion::formula_error &error) {
            entry.cell->set_result_cache(ixion::formula_result(error.get_error()));
        } catch (const ixion::not_implemented_error &) {
            entry.cell->set_result_cache(
                ixion::formula_result(ixion::formula_error_t::name_not_found));
        } catch (const std::exception &) {
            entry.cell->set_result_cache(
                ixion::formula_result(ixion::formula_error_t::invalid_value_type));
        }
    }
    context.notify(ixion::formula_event_t::calculation_ends);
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

FormulaEngine::FormulaEngine(int rows, int columns)
    : m_impl(std::make_unique<Impl>(rows, columns)) {}

FormulaEngine::~FormulaEngine() = default;

void FormulaEngine::setCell(FormulaCell cell, std::string_view text) {
    Impl &impl = *m_impl;
    if (!impl.inside(cell))
        return;
    const ixion::abs_address_t position = addressOf(cell);
    const std::pair<int, int> key(position.row, position.column);
    if (impl.formulaCells.erase(key) > 0) {
        impl.allInOrderValid = false;
        ixion::unregister_formula_cell(impl.context, position);
        impl.refusedCells.erase(key);
    }
    impl.noteModified(position);
    if (isFormula(text)) {
        impl.setFormula(position, text.substr(1));
        return;
    }
    if (text.empty() || text == "?") {
        impl.context.empty_cell(position);
    } else if (const std::optional<double> number = parseCellNumber(text)) {
        impl.context.set_numeric_cell(position, *number);
    } else {
        impl.context.set_string_cell(position, text);
    }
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
    try {
        impl.context.set_named_expression(std::string(name), origin, std::move(parsed.tokens));
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

void FormulaEngine::calculateChanged(bool dependents) {
    Impl &impl = *m_impl;
    if (!hasPendingChanges())
        return;
    std::vector<ixion::abs_range_t> cells;
    if (dependents) {
        cells =
            ixion::query_and_sort_dirty_cells(impl.context, impl.modifiedSet(), &impl.setFormulas);
        impl.modified.clear();
    } else {
        cells = ixion::query_and_sort_dirty_cells(impl.context, {}, &impl.setFormulas);
    }
    impl.setFormulas.clear();
    impl.calculate(impl.entriesOf(cells));
}

void FormulaEngine::calculateAll() {
    Impl &impl = *m_impl;
    if (!impl.allInOrderValid) {
        ixion::abs_range_set_t all;
        for (const auto &[row, column] : impl.formulaCells)
            all.insert(ixion::abs_range_t(TheSheet, row, column));
        impl.allInOrder = impl.entriesOf(ixion::query_and_sort_dirty_cells(impl.context, {}, &all));
        impl.allInOrderValid = true;
    }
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
    switch (impl.context.get_celltype(position)) {
    case ixion::celltype_t::numeric:
        return FormulaValue::fromNumber(impl.context.get_numeric_value(position));
    case ixion::celltype_t::boolean:
        return FormulaValue::fromNumber(impl.context.get_boolean_value(position) ? 1 : 0);
    case ixion::celltype_t::string:
        return FormulaValue::fromText(std::string(impl.context.get_string_value(position)));
    case ixion::celltype_t::formula:
        break;
    default:
        return {};
    }
    try {
        const ixion::formula_result result = impl.context.get_formula_result(position);
        switch (result.get_type()) {
        case ixion::formula_result::result_type::value:
            return FormulaValue::fromNumber(result.get_value());
        case ixion::formula_result::result_type::string:
            return FormulaValue::fromText(result.get_string());
        case ixion::formula_result::result_type::error:
            return FormulaValue::fromError(errorName(result.get_error()));
        case ixion::formula_result::result_type::matrix:
            return FormulaValue::fromError("#VALUE!");
        }
    } catch (const ixion::formula_error &error) {
        // Not computed yet.
        return FormulaValue::fromError(errorName(error.get_error()));
    } catch (const std::exception &) {
    }
    return FormulaValue::fromError("#VALUE!");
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
