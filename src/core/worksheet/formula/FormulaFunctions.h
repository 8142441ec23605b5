// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/formula/FormulaValue.h"

#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace winnow {

// The spreadsheet functions and operators the formula engine computes, on values alone: the
// engine's parser (libixion) reads the formula and its dependency tracker orders the cells,
// and these give each operation its value, with the rules spreadsheets share (Excel's
// documented behaviour, which LibreOffice follows):
//
// - Errors propagate: an operator or function with an error operand gives that error (the
//   left one first), except where a function is meant to look at errors (COUNT passes over
//   them, ISERROR and IFERROR test them).
// - An operand of an arithmetic operator (+ - * / ^) or of a one-number function (ABS,
//   SQRT, ...) is a number, an empty cell (0) or a text that reads as a number ("3"); any
//   other text gives #VALUE!.
// - The functions over lists (SUM, AVERAGE, MIN, MAX, COUNT, AND, OR) pass over the texts and
//   empty cells of references and ranges, but a text typed as an argument itself must read as
//   a number (a logical, for AND and OR).
// - Logical values are the numbers 1 (TRUE) and 0 (FALSE), as the worksheet shows them.
// - #NUM! for a number out of a function's domain (SQRT(-1), LN(0)) or a result too large.
namespace formula {

// What a function is shown of each cell of a range: a reference to a callable taking the
// cell's value and returning false to see no more cells. It refers to the callable without
// copying it, so it lives only as long as the call it is made for.
class CellVisitor {
public:
    template <typename Callable>
    CellVisitor(Callable &&callable) // NOLINT(bugprone-forwarding-reference-overload)
        : m_callable(&callable)
        , m_call([](const void *target, const FormulaValue &value) {
            return (*static_cast<const std::remove_reference_t<Callable> *>(target))(value);
        }) {}
    bool operator()(const FormulaValue &value) const { return m_call(m_callable, value); }

private:
    const void *m_callable;
    bool (*m_call)(const void *, const FormulaValue &);
};

// The cells of a rectangle of the sheet (rows and columns counted from 0), for a function
// that takes a range: shows the visitor every cell that holds something (empty cells are
// passed over by every function that takes a range), until it returns false.
struct CellSpan {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
};
class CellSource {
public:
    virtual void forEachCell(const CellSpan &span, const CellVisitor &visit) const = 0;

protected:
    ~CellSource() = default;
};

// One argument of a function call: a value written in the formula (or computed by it), the
// value of a one-cell reference, or the cells of a larger reference, read one at a time so
// that a whole column costs no copy of it.
struct Argument {
    bool reference = false;
    FormulaValue value;                 // the one value, unless source is set
    const CellSource *source = nullptr; // for a reference of more than one cell
    CellSpan span;

    static Argument ofValue(FormulaValue value) { return {false, std::move(value), nullptr, {}}; }
    void forEach(const CellVisitor &visit) const {
        if (source)
            source->forEachCell(span, visit);
        else
            visit(value);
    }
};

using Function = std::function<FormulaValue(const std::vector<Argument> &)>;

// A function by its upper-case name; nothing for a function not known here (the engine shows
// #NAME?).
const Function *findFunction(std::string_view name);
// The value of a function call, by the function's upper-case name.
std::optional<FormulaValue> callFunction(std::string_view name, const std::vector<Argument> &args);

enum class Operator {
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Concatenate,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual
};
FormulaValue applyOperator(Operator op, const FormulaValue &left, const FormulaValue &right);
// Unary minus.
FormulaValue negate(const FormulaValue &value);

// A value as an operand of arithmetic: the number, or the error to give instead.
struct NumberOrError {
    double number = 0;
    std::string_view error; // set for an error: the operand's own, or #VALUE!
};
NumberOrError toNumber(const FormulaValue &value);
// A finite result as a number; infinity or NaN as #NUM!.
FormulaValue numberResult(double number);

} // namespace formula
} // namespace winnow
