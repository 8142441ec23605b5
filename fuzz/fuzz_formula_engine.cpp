// SPDX-License-Identifier: GPL-3.0-or-later
// Gives arbitrary formula texts to a formula engine of its own, without a worksheet around
// it: each formula is read (lexed, parsed, compiled), computed among a few fixed values,
// copied to another cell, moved by an insert and a delete and sorted with its rows. This is
// the formula engine's own share of what fuzz_formula_cells reaches through a worksheet,
// at a fraction of the cost per input, so that the lexer, the parser and the evaluator see
// many more inputs. Nothing may crash, hang or leave a formula cell without a value.
//
// The first byte chooses the steps, one bit each ("?" takes every one); each further line is
// a formula, set in the next cell of columns 2 to 4, or, after a "!", a name and its
// expression ("!Loop Loop+1").
#include "worksheet/formula/FormulaEngine.h"

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int Rows = 6;
constexpr int Columns = 4;
constexpr int MaxNames = 8;

enum Step : unsigned {
    Translate = 1,
    Permute = 2,
    Shift = 4,
    ManualCalculation = 8,
    FixedName = 16,
    ShiftColumns = 32,
};

// A formula cell always has a value: its result, or the error that stands for it.
void checkValues(const winnow::FormulaEngine &engine, const std::vector<std::string> &texts) {
    for (int cell = 0; cell < static_cast<int>(texts.size()); ++cell) {
        const winnow::FormulaCell at{cell / (Columns - 1) + 1, cell % (Columns - 1) + 2};
        const winnow::FormulaValue value = engine.value(at);
        if (winnow::FormulaEngine::isFormula(texts[static_cast<std::size_t>(cell)]) &&
            value.kind == winnow::FormulaValue::Kind::Empty)
            std::abort();
        (void)value.toText();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const unsigned steps = data[0];
    std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
    // A small sheet, so that references past its edge give #REF! as at a sheet's end.
    winnow::FormulaEngine engine(Rows + 2, Columns + 2);
    engine.setCell({1, 1}, "4");
    engine.setCell({2, 1}, "0");
    engine.setCell({3, 1}, "Error-No data");
    engine.setCell({1, 2}, "2.5");
    if (steps & FixedName)
        engine.defineName("Range", "$A$1:$A$3");
    std::vector<std::string> texts;
    int names = 0;
    while (!input.empty() && texts.size() < Rows * (Columns - 1)) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        if (!line.empty() && line.front() == '!') {
            const std::string_view definition = line.substr(1);
            const std::size_t space = definition.find(' ');
            if (names++ < MaxNames && space != std::string_view::npos)
                engine.defineName(definition.substr(0, space), definition.substr(space + 1));
        } else {
            const int cell = static_cast<int>(texts.size());
            texts.push_back("=" + std::string(line));
            engine.setCell({cell / (Columns - 1) + 1, cell % (Columns - 1) + 2}, texts.back());
        }
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
    engine.calculateChanged((steps & ManualCalculation) == 0);
    checkValues(engine, texts);

    // Copied one row down and one column right, and moved by an insert and a delete, each
    // formula must read again as a formula.
    if (steps & (Translate | Shift)) {
        const winnow::CellShift insert{(steps & ShiftColumns) == 0, 2, 2, 1, 1 << 30};
        const winnow::CellShift remove{(steps & ShiftColumns) == 0, 1, -1, 1, 1 << 30};
        for (int cell = 0; cell < static_cast<int>(texts.size()); ++cell) {
            const winnow::FormulaCell from{cell / (Columns - 1) + 1, cell % (Columns - 1) + 2};
            const winnow::FormulaCell to{from.row + 1, from.column + 1};
            std::string &text = texts[static_cast<std::size_t>(cell)];
            if (steps & Translate)
                text = engine.translate(text, from, to);
            if (steps & Shift) {
                if (std::optional<std::string> moved = engine.shifted(text, from, from, insert))
                    text = *moved;
                if (std::optional<std::string> moved = engine.shifted(text, from, from, remove))
                    text = *moved;
            }
            engine.setCell(from, text);
        }
    }
    if (steps & Permute) {
        std::vector<int> sourceOf(Rows);
        std::iota(sourceOf.rbegin(), sourceOf.rend(), 0);
        if (!engine.permuteRows(1, Rows, 1, Columns, sourceOf))
            return 0;
    }
    if (steps & (Translate | Shift | Permute)) {
        engine.calculateAll();
        if (!(steps & Permute))
            checkValues(engine, texts);
    }
    return 0;
}
