// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

namespace winnow {

// What a cell holds for the formulas that read it, and what a formula cell computes: nothing,
// a number, a text or an error ("#DIV/0!", "#REF!", "#NAME?", "#VALUE!" and the like, kept in
// text). A logical value (of a comparison, AND, OR, NOT) is a number, 1 or 0, to everything
// that computes with it, and shows as TRUE or FALSE.
struct FormulaValue {
    enum class Kind { Empty, Number, Text, Error };

    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;
    bool logical = false; // a Number that is TRUE (1) or FALSE (0)

    static FormulaValue fromNumber(double number) { return {Kind::Number, number, {}}; }
    static FormulaValue fromLogical(bool truth) {
        return {Kind::Number, truth ? 1.0 : 0.0, {}, true};
    }
    static FormulaValue fromText(std::string text) { return {Kind::Text, 0, std::move(text)}; }
    static FormulaValue fromError(std::string name) { return {Kind::Error, 0, std::move(name)}; }

    bool isNumber() const { return kind == Kind::Number; }
    bool isError() const { return kind == Kind::Error; }

    // The value as a cell text: numbers with up to 15 significant digits ("0.3" for 0.1 + 0.2,
    // "1E+20" is written "1e+20"), a logical value as TRUE or FALSE, texts and error names as
    // they are, nothing for Empty.
    std::string toText() const;

    bool operator==(const FormulaValue &) const = default;
};

} // namespace winnow
