// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/formula/FormulaFunctions.h"

#include "app/AsciiCase.h"
#include "worksheet/CellFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>

namespace winnow::formula {

namespace {

// These names become the text of an error value, and errors travel through this code as ordinary
// values, not as exceptions. A function that meets one usually hands it on unchanged, so the first
// cause stays visible at the end of a long formula.
constexpr std::string_view ValueError = "#VALUE!";
constexpr std::string_view NumError = "#NUM!";
constexpr std::string_view DivError = "#DIV/0!";

// The name ends up in the value's text field, which is what toNumber passes on and what IFNA, ISNA
// and ISERR compare with "#N/A". Two errors differ by that text alone.
FormulaValue error(std::string_view name) {
    return FormulaValue::fromError(std::string(name));
}

FormulaValue logical(bool value) {
    return FormulaValue::fromLogical(value);
}

// A value as a text, for & and the text functions: numbers as the grid shows them unformatted.
std::string textOf(const FormulaValue &value) {
    return value.toText();
}

// The numbers of the arguments as SUM, AVERAGE, MIN and MAX see them: a reference gives its
// numbers (texts and empty cells passed over); a value written as an argument must read as a
// number. Returns the error that stops the function instead, if any.
// What SUM, AVERAGE, MIN, MAX and PRODUCT need of the numbers they see.
struct Numbers {
    double sum = 0;
    double product = 1;
    // The infinities are neutral starts: the first number replaces both. With no numbers they
    // would remain, so extremeOf tests empty() before it reads least or most.
    double least = std::numeric_limits<double>::infinity();
    double most = -std::numeric_limits<double>::infinity();
    // Only numbers taken in are counted, so this is the divisor for AVERAGE and the sign that
    // nothing was found. A sum of 0 cannot tell those cases apart, since 2 and -2 also add up to
    // 0.
    std::size_t count = 0;

    // Keeps all the running totals at once, so that one walk over the arguments serves each of the
    // functions and no list of numbers is stored, even for a long range.
    void pushBack(double number) {
        sum += number;
        product *= number;
        least = std::min(least, number);
        most = std::max(most, number);
        ++count;
    }
    bool empty() const { return count == 0; }
};

// Fills a fresh Numbers; on an error the totals are only partly built and the caller must drop
// them. The lambda returns false as soon as failed is set and true to go on, and the test after
// the walk keeps later arguments from being read. The error reported is thus that of the leftmost
// failing argument.
std::optional<FormulaValue> collectNumbers(const std::vector<Argument> &args, Numbers &numbers) {
    std::optional<FormulaValue> failed;
    for (const Argument &arg : args) {
        arg.forEach([&](const FormulaValue &value) {
            switch (value.kind) {
            case FormulaValue::Kind::Error:
                failed = value;
                return false;
            case FormulaValue::Kind::Number:
                numbers.pushBack(value.number);
                break;
            case FormulaValue::Kind::Text:
                // The same text is treated in two ways: "5" in a referenced cell is passed over,
                // while SUM("5", 1) parses it and gives 6, and SUM("abc", 1) stops with #VALUE!.
                if (!arg.reference) {
                    const std::optional<double> number = parseCellNumber(value.text);
                    if (!number) {
                        failed = error(ValueError);
                        return false;
                    }
                    numbers.pushBack(*number);
                }
                break;
            case FormulaValue::Kind::Empty:
                // An argument left out, SUM(1,), counts as 0; an empty cell not at all.
                if (!arg.reference)
                    numbers.pushBack(0);
                break;
            }
            return true;
        });
        if (failed)
            return failed;
    }
    return std::nullopt;
}

// The one value of an argument for a function of single values: a reference to a range
// gives #VALUE!.
const FormulaValue *single(const Argument &arg) {
    return arg.source ? nullptr : &arg.value;
}

// The logical value of a value for IF, AND, OR and NOT: a number (non-zero is TRUE), the
// texts TRUE and FALSE; nothing for any other text.
std::optional<bool> logicalOf(const FormulaValue &value) {
    switch (value.kind) {
    case FormulaValue::Kind::Number:
        return value.number != 0;
    case FormulaValue::Kind::Empty:
        return false;
    case FormulaValue::Kind::Text:
        if (equalsIgnoringAsciiCase(value.text, "TRUE"))
            return true;
        if (equalsIgnoringAsciiCase(value.text, "FALSE"))
            return false;
        return std::nullopt;
    case FormulaValue::Kind::Error:
        break;
    }
    return std::nullopt;
}

// A function of one number: the argument count and its type checked, the result's range too.
Function ofOneNumber(double (*compute)(double), bool (*inDomain)(double)) {
    return [compute, inDomain](const std::vector<Argument> &args) -> FormulaValue {
        if (args.size() != 1 || !single(args[0]))
            return error(ValueError);
        const NumberOrError x = toNumber(*single(args[0]));
        if (!x.error.empty())
            return error(x.error);
        // The domain is tested before computing, so SQRT(-1) and LN(0) give #NUM! without calling
        // the maths function. Overflow is caught afterwards by numberResult: EXP(1000) is infinite
        // and becomes #NUM! as well.
        if (inDomain && !inDomain(x.number))
            return error(NumError);
        return numberResult(compute(x.number));
    };
}

// The numbers of a function of fixed arguments (ROUND(x, digits), MOD(a, b)); the
// arguments past those given take the defaults. The error to give instead, if any.
std::optional<FormulaValue> numbersOf(const std::vector<Argument> &args, std::size_t least,
                                      std::vector<double> &numbers, std::size_t most) {
    if (args.size() < least || args.size() > most)
        return error(ValueError);
    for (const Argument &arg : args) {
        const FormulaValue *value = single(arg);
        if (!value)
            return error(ValueError);
        const NumberOrError x = toNumber(*value);
        if (!x.error.empty())
            return error(x.error);
        numbers.push_back(x.number);
    }
    return std::nullopt;
}

// A number rounded to 15 significant digits, as spreadsheets keep numbers: 2.675 * 100 is
// 267.49999999999997 in binary but 267.5 to a spreadsheet.
double significant15(double number) {
    // Zero needs no rounding, and infinity and NaN have no digits to round; they go back unchanged
    // for numberResult to judge later.
    if (number == 0 || !std::isfinite(number))
        return number;
    char buffer[40];
    // One digit before the point and 14 after it make the 15 significant digits. The longest
    // output, with sign and a three-digit exponent, takes 22 characters and fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.14e", number);
    return std::strtod(buffer, nullptr);
}

// Rounds half away from zero, at a number of decimal digits (negative for tens, hundreds).
double roundTo(double number, double digits, int direction) {
    // The digits are clamped before the cast because converting a double outside the range of int
    // is undefined. 308 is also the largest power of ten a double can hold, so factor stays
    // finite. A fraction is cut: 1.9 digits count as 1.
    const int places = static_cast<int>(std::trunc(std::clamp(digits, -308.0, 308.0)));
    const double factor = std::pow(10.0, std::abs(places));
    // For negative places the factor is still a whole power of ten and the operations swap:
    // ROUND(1250, -2) divides by 100 to 12.5, rounds to 13 and multiplies back to 1300. This
    // avoids factors such as 0.01, which binary cannot hold exactly.
    double scaled = significant15(places >= 0 ? number * factor : number / factor);
    if (direction == 0)
        scaled = std::round(scaled);
    else if (direction > 0)
        scaled = scaled < 0 ? std::floor(scaled) : std::ceil(scaled); // away from zero
    else
        scaled = std::trunc(scaled);
    return places >= 0 ? scaled / factor : scaled * factor;
}

FormulaValue sumOf(const std::vector<Argument> &args) {
    Numbers numbers;
    if (auto failed = collectNumbers(args, numbers))
        return *failed;
    // Two finite numbers can add up to more than a double holds; numberResult turns that into
    // #NUM!. With no numbers at all the sum is 0.
    return numberResult(numbers.sum);
}

FormulaValue averageOf(const std::vector<Argument> &args) {
    Numbers numbers;
    if (auto failed = collectNumbers(args, numbers))
        return *failed;
    // A reference to nothing but texts and empty cells leaves the count at 0. The test gives
    // #DIV/0! where 0.0 / 0.0 would be NaN and come out as #NUM!.
    if (numbers.empty())
        return error(DivError);
    return numberResult(numbers.sum / static_cast<double>(numbers.count));
}

FormulaValue extremeOf(const std::vector<Argument> &args, bool maximum) {
    Numbers numbers;
    if (auto failed = collectNumbers(args, numbers))
        return *failed;
    // Without any number MIN and MAX give 0, where AVERAGE gives an error; the infinities that
    // Numbers starts with must not reach a cell.
    if (numbers.empty())
        return FormulaValue::fromNumber(0);
    return FormulaValue::fromNumber(maximum ? numbers.most : numbers.least);
}

// COUNT: the numbers among the values of references, and the arguments that read as numbers;
// errors are not counted and do not stop it.
FormulaValue countOf(const std::vector<Argument> &args) {
    double count = 0;
    for (const Argument &arg : args) {
        arg.forEach([&](const FormulaValue &value) {
            if (value.isNumber() || (!arg.reference && value.kind == FormulaValue::Kind::Text &&
                                     parseCellNumber(value.text)))
                ++count;
            return true;
        });
    }
    return FormulaValue::fromNumber(count);
}

// COUNTA: every value that is not an empty cell, errors included.
FormulaValue countAOf(const std::vector<Argument> &args) {
    double count = 0;
    for (const Argument &arg : args) {
        arg.forEach([&](const FormulaValue &value) {
            // An argument written but left empty counts, while an empty cell reached through a
            // reference does not: COUNTA(1,) is 2.
            if (!arg.reference || value.kind != FormulaValue::Kind::Empty)
                ++count;
            return true;
        });
    }
    return FormulaValue::fromNumber(count);
}

// AND and OR: the logical values of numbers in references (texts and empty cells passed
// over) and of every argument written; #VALUE! when there is none.
FormulaValue logicalOf(const std::vector<Argument> &args, bool all) {
    bool any = false;
    bool result = all;
    std::optional<FormulaValue> failed;
    for (const Argument &arg : args) {
        arg.forEach([&](const FormulaValue &value) {
            if (value.isError()) {
                failed = value;
                return false;
            }
            if (arg.reference && !value.isNumber())
                return true;
            const std::optional<bool> truth = logicalOf(value);
            if (!truth) {
                failed = error(ValueError);
                return false;
            }
            // Noted only for values that took part. Without it, AND over a range of texts would
            // return its starting value TRUE instead of #VALUE!.
            any = true;
            result = all ? result && *truth : result || *truth;
            return true;
        });
        if (failed)
            return *failed;
    }
    if (!any)
        return error(ValueError);
    return logical(result);
}

// The arguments arrive already computed, so IF only selects. An error or a range in the branch not
// chosen has no effect, because only the condition and the chosen argument are looked at.
FormulaValue ifOf(const std::vector<Argument> &args) {
    if (args.size() < 2 || args.size() > 3 || !single(args[0]))
        return error(ValueError);
    const FormulaValue &condition = *single(args[0]);
    if (condition.isError())
        return condition;
    const std::optional<bool> truth = logicalOf(condition);
    if (!truth)
        return error(ValueError);
    // This test must come before the choice below: with two arguments and a false condition, index
    // 2 would lie past the end. IF(0, 5) gives FALSE.
    if (!*truth && args.size() == 2)
        return logical(false);
    const Argument &chosen = args[*truth ? 1 : 2];
    const FormulaValue *value = single(chosen);
    if (!value)
        return error(ValueError);
    // An empty cell chosen shows as 0.
    if (value->kind == FormulaValue::Kind::Empty)
        return FormulaValue::fromNumber(0);
    return *value;
}

// The text of a single argument, or the error to give.
std::optional<FormulaValue> textArgument(const Argument &arg, std::string &text) {
    const FormulaValue *value = single(arg);
    if (!value)
        return error(ValueError);
    if (value->isError())
        return *value;
    text = textOf(*value);
    return std::nullopt;
}

// Where each character of a text begins, and the text's end last: the characters of a
// UTF-8 text, or each byte of a text that is not UTF-8 (a vendor file's Latin-1), so that
// the text functions count characters and never cut one in two.
std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    starts.reserve(text.size() + 1);
    std::size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        std::size_t length = 1;
        // The lead byte tells the length of the sequence. Bytes 80 to C1 and F5 to FF cannot begin
        // a character in UTF-8, so they get length 0, which marks the text as invalid below.
        if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0x80)
            length = 0;
        // The length is checked against the end of the text before the following bytes are read,
        // and valid stops the loop at the first byte that is not of the form 10xxxxxx.
        bool valid = length > 0 && index + length <= text.size();
        for (std::size_t next = 1; valid && next < length; ++next)
            valid = (static_cast<unsigned char>(text[index + next]) & 0xC0) == 0x80;
        // One bad sequence switches the whole text to bytes, discarding the starts found so far.
        // The Latin-1 bytes 61 E9 announce a three-byte character that runs past the end, so the
        // result is 0, 1, 2: again two characters.
        if (!valid) {
            starts.resize(text.size() + 1);
            for (std::size_t byte = 0; byte <= text.size(); ++byte)
                starts[byte] = byte;
            return starts;
        }
        starts.push_back(index);
        index += length;
    }
    starts.push_back(text.size());
    return starts;
}

// A count argument of LEFT, RIGHT and MID: a number of at least `least`, its fraction cut.
std::optional<FormulaValue> countArgument(const Argument &arg, double least, double &count) {
    const FormulaValue *value = single(arg);
    if (!value)
        return error(ValueError);
    const NumberOrError number = toNumber(*value);
    if (!number.error.empty())
        return error(number.error);
    // The limit is tested before the fraction is cut, so a start of 0.5 is refused for MID and a
    // count of -0.5 for LEFT, while a count of 1.9 passes and becomes 1.
    if (number.number < least)
        return error(ValueError);
    count = std::floor(number.number);
    return std::nullopt;
}

// The characters first..first + count of a text (counted from 0), as many as it has.
FormulaValue charactersOf(const std::string &text, double first, double count) {
    const std::vector<std::size_t> starts = characterStarts(text);
    const auto characters = static_cast<double>(starts.size() - 1);
    const double begin = std::min(first, characters);
    const double end = std::min(begin + count, characters);
    const std::size_t from = starts[static_cast<std::size_t>(begin)];
    const std::size_t to = starts[static_cast<std::size_t>(end)];
    return FormulaValue::fromText(text.substr(from, to - from));
}

// LEFT and RIGHT: a count of characters, 1 when left out.
FormulaValue sideOf(const std::vector<Argument> &args, bool left) {
    if (args.empty() || args.size() > 2)
        return error(ValueError);
    std::string text;
    if (auto failed = textArgument(args[0], text))
        return *failed;
    double count = 1;
    if (args.size() == 2) {
        if (auto failed = countArgument(args[1], 0, count))
            return *failed;
    }
    if (left)
        return charactersOf(text, 0, count);
    // RIGHT starts at the length less the count: for "hello" and 2 that is 3, giving "lo". A count
    // above the length would make this negative, so it is held at 0 and the whole text comes back.
    const auto characters = static_cast<double>(characterStarts(text).size() - 1);
    return charactersOf(text, std::max(0.0, characters - count), count);
}

// MID(text, start, count): count characters from the start-th (counted from 1).
FormulaValue midOf(const std::vector<Argument> &args) {
    if (args.size() != 3)
        return error(ValueError);
    std::string text;
    if (auto failed = textArgument(args[0], text))
        return *failed;
    double start = 1;
    double count = 0;
    if (auto failed = countArgument(args[1], 1, start))
        return *failed;
    if (auto failed = countArgument(args[2], 0, count))
        return *failed;
    // The sheet counts characters from 1 and charactersOf from 0. countArgument has already
    // refused a start below 1, so the difference is not negative.
    return charactersOf(text, start - 1, count);
}

// Declared ahead because the table below holds subtotalOf, and subtotalOf in turn looks its
// functions up in that table.
FormulaValue subtotalOf(const std::vector<Argument> &args);

// The table is built once, on the first call, and not changed afterwards, so pointers to its
// entries stay good. The keys are views of string literals, which live as long as the program; a
// key made from a temporary string would dangle. Errors in arguments are not filtered before the
// call: each entry decides for itself, which is what lets IFERROR and ISERROR work.
const std::unordered_map<std::string_view, Function> &functions() {
    static const std::unordered_map<std::string_view, Function> Table = {
        {"SUM", sumOf},
        {"AVERAGE", averageOf},
        {"MIN", [](const std::vector<Argument> &args) { return extremeOf(args, false); }},
        {"MAX", [](const std::vector<Argument> &args) { return extremeOf(args, true); }},
        {"COUNT", countOf},
        {"COUNTA", countAOf},
        {"SUBTOTAL", subtotalOf},
        {"PRODUCT",
         [](const std::vector<Argument> &args) {
             Numbers numbers;
             if (auto failed = collectNumbers(args, numbers))
                 return *failed;
             // The product starts at 1, so the empty case has to be named to give 0.
             return numberResult(numbers.empty() ? 0 : numbers.product);
         }},
        {"IF", ifOf},
        {"AND", [](const std::vector<Argument> &args) { return logicalOf(args, true); }},
        {"OR", [](const std::vector<Argument> &args) { return logicalOf(args, false); }},
        {"NOT",
         [](const std::vector<Argument> &args) {
             if (args.size() != 1 || !single(args[0]))
                 return error(ValueError);
             if (single(args[0])->isError())
                 return *single(args[0]);
             const std::optional<bool> truth = logicalOf(*single(args[0]));
             return truth ? logical(!*truth) : error(ValueError);
         }},
        {"TRUE",
         [](const std::vector<Argument> &args) {
             return args.empty() ? logical(true) : error(ValueError);
         }},
        {"FALSE",
         [](const std::vector<Argument> &args) {
             return args.empty() ? logical(false) : error(ValueError);
         }},
        {"IFERROR",
         [](const std::vector<Argument> &args) {
             if (args.size() != 2 || !single(args[0]) || !single(args[1]))
                 return error(ValueError);
             // The fallback is returned as it stands, even when it is itself an error. IFNA below
             // differs in letting errors other than #N/A through.
             return single(args[0])->isError() ? *single(args[1]) : *single(args[0]);
         }},
        {"ISERROR",
         [](const std::vector<Argument> &args) {
             if (args.size() != 1 || !single(args[0]))
                 return error(ValueError);
             return logical(single(args[0])->isError());
         }},
        {"IFNA",
         [](const std::vector<Argument> &args) {
             if (args.size() != 2 || !single(args[0]) || !single(args[1]))
                 return error(ValueError);
             const FormulaValue &value = *single(args[0]);
             return value.isError() && value.text == "#N/A" ? *single(args[1]) : value;
         }},
        {"ISNA",
         [](const std::vector<Argument> &args) {
             if (args.size() != 1 || !single(args[0]))
                 return error(ValueError);
             return logical(single(args[0])->isError() && single(args[0])->text == "#N/A");
         }},
        {"ISERR",
         [](const std::vector<Argument> &args) {
             if (args.size() != 1 || !single(args[0]))
                 return error(ValueError);
             return logical(single(args[0])->isError() && single(args[0])->text != "#N/A");
         }},
        {"NA",
         [](const std::vector<Argument> &args) {
             return args.empty() ? error("#N/A") : error(ValueError);
         }},
        {"ISNUMBER",
         [](const std::vector<Argument> &args) {
             if (args.size() != 1 || !single(args[0]))
                 return error(ValueError);
             return logical(single(args[0])->isNumber());
         }},
        {"ISTEXT",
         [](const std::vector<Argument> &args) {
             if (args.size() != 1 || !single(args[0]))
                 return error(ValueError);
             return logical(single(args[0])->kind == FormulaValue::Kind::Text);
         }},
        {"ISBLANK",
         [](const std::vector<Argument> &args) {
             if (args.size() != 1 || !single(args[0]))
                 return error(ValueError);
             return logical(single(args[0])->kind == FormulaValue::Kind::Empty);
         }},
        {"ABS", ofOneNumber([](double x) { return std::fabs(x); }, nullptr)},
        {"SQRT", ofOneNumber([](double x) { return std::sqrt(x); }, [](double x) { return x >= 0; })},
        {"LN", ofOneNumber([](double x) { return std::log(x); }, [](double x) { return x > 0; })},
        {"LOG10",
         ofOneNumber([](double x) { return std::log10(x); }, [](double x) { return x > 0; })},
        {"EXP", ofOneNumber([](double x) { return std::exp(x); }, nullptr)},
        {"INT", ofOneNumber([](double x) { return std::floor(x); }, nullptr)},
        {"SIGN",
         ofOneNumber([](double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }, nullptr)},
        {"PI",
         [](const std::vector<Argument> &args) {
             return args.empty() ? FormulaValue::fromNumber(3.14159265358979323846)
                                 : error(ValueError);
         }},
        {"ROUND",
         [](const std::vector<Argument> &args) {
             std::vector<double> numbers;
             if (auto failed = numbersOf(args, 2, numbers, 2))
                 return *failed;
             return numberResult(roundTo(numbers[0], numbers[1], 0));
         }},
        {"ROUNDUP",
         [](const std::vector<Argument> &args) {
             std::vector<double> numbers;
             if (auto failed = numbersOf(args, 2, numbers, 2))
                 return *failed;
             return numberResult(roundTo(numbers[0], numbers[1], 1));
         }},
        {"ROUNDDOWN",
         [](const std::vector<Argument> &args) {
             std::vector<double> numbers;
             if (auto failed = numbersOf(args, 2, numbers, 2))
                 return *failed;
             return numberResult(roundTo(numbers[0], numbers[1], -1));
         }},
        {"MOD",
         [](const std::vector<Argument> &args) {
             std::vector<double> numbers;
             if (auto failed = numbersOf(args, 2, numbers, 2))
                 return *failed;
             // A zero divisor is caught here, since the quotient below would otherwise be infinite
             // or NaN and show as #NUM!. With a negative divisor the floor works the same way:
             // MOD(3, -2) takes floor(-1.5) = -2, and 3 - 4 is -1.
             if (numbers[1] == 0)
                 return error(DivError);
             // The sign of the divisor, as spreadsheets have it: MOD(-3, 2) is 1.
             return numberResult(numbers[0] - numbers[1] * std::floor(numbers[0] / numbers[1]));
         }},
        {"POWER",
         [](const std::vector<Argument> &args) {
             if (args.size() != 2 || !single(args[0]) || !single(args[1]))
                 return error(ValueError);
             // Goes through the operator so that POWER(a, b) and a^b share their special cases for
             // a zero base and cannot drift apart.
             return applyOperator(Operator::Power, *single(args[0]), *single(args[1]));
         }},
        {"LOG",
         [](const std::vector<Argument> &args) {
             std::vector<double> numbers;
             if (auto failed = numbersOf(args, 1, numbers, 2))
                 return *failed;
             // numbersOf appended only what was given, so the size tells whether there is a base;
             // without one it is 10.
             const double base = numbers.size() > 1 ? numbers[1] : 10;
             if (numbers[0] <= 0 || base <= 0)
                 return error(NumError);
             // The logarithm of 1 is 0 and would be the divisor below, hence #DIV/0!. The range
             // test comes first, so LOG(-1, 1) gives #NUM!.
             if (base == 1)
                 return error(DivError);
             return numberResult(std::log(numbers[0]) / std::log(base));
         }},
        {"LEN",
         [](const std::vector<Argument> &args) {
             std::string text;
             if (args.size() != 1)
                 return error(ValueError);
             if (auto failed = textArgument(args[0], text))
                 return *failed;
             return FormulaValue::fromNumber(static_cast<double>(characterStarts(text).size() - 1));
         }},
        {"LEFT", [](const std::vector<Argument> &args) { return sideOf(args, true); }},
        {"MID", midOf},
        {"RIGHT", [](const std::vector<Argument> &args) { return sideOf(args, false); }},
        {"CONCATENATE",
         [](const std::vector<Argument> &args) {
             std::string joined;
             for (const Argument &arg : args) {
                 std::string text;
                 if (auto failed = textArgument(arg, text))
                     return *failed;
                 joined += text;
             }
             return FormulaValue::fromText(std::move(joined));
         }},
        {"NOW",
         [](const std::vector<Argument> &args) {
             if (!args.empty())
                 return error(ValueError);
             // Days since 30 December 1899, the spreadsheets' date serial, in UTC.
             const double seconds = std::chrono::duration<double>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count();
             // The system clock counts from 1 January 1970, which is day 25569 of that serial, and
             // a day has 86400 seconds. The time of day becomes the fraction: noon on that first
             // day is 25569.5.
             return FormulaValue::fromNumber(25569.0 + seconds / 86400.0);
         }},
    };
    return Table;
}

// SUBTOTAL(code, ranges...): 1 AVERAGE, 2 COUNT, 3 COUNTA, 4 MAX, 5 MIN, 6 PRODUCT, 9 SUM
// (and the same plus 100, which in a spreadsheet also leaves out hidden rows; the worksheet
// hides none).
FormulaValue subtotalOf(const std::vector<Argument> &args) {
    if (args.size() < 2 || !single(args[0]))
        return error(ValueError);
    const NumberOrError code = toNumber(*single(args[0]));
    if (!code.error.empty())
        return error(code.error);
    // The remainder folds the second set of codes onto the first: 109 becomes 9, SUM. Codes
    // without a case, such as 7, end in #VALUE!.
    const int which = static_cast<int>(std::trunc(code.number)) % 100;
    const char *name = nullptr;
    switch (which) {
    case 1:
        name = "AVERAGE";
        break;
    case 2:
        name = "COUNT";
        break;
    case 3:
        name = "COUNTA";
        break;
    case 4:
        name = "MAX";
        break;
    case 5:
        name = "MIN";
        break;
    case 6:
        name = "PRODUCT";
        break;
    case 9:
        name = "SUM";
        break;
    default:
        return error(ValueError);
    }
    const std::vector<Argument> rest(args.begin() + 1, args.end());
    // The code is dropped and the ranges go to the ordinary function, so SUBTOTAL(9, A1:A5) treats
    // texts, empty cells and errors just as SUM does. at() throws for a missing key, so each name
    // in the switch above must remain a key of the table.
    return functions().at(name)(rest);
}

// Compares two values as spreadsheets do: numbers before texts (texts without regard to
// case), an empty cell as 0 beside a number and as "" beside a text.
int compare(const FormulaValue &left, const FormulaValue &right) {
    // Rank 0 is a number and 1 a text. An empty value takes the rank of its neighbour, so an empty
    // cell equals 0 and also equals an empty text; two empty values both rank 0 and compare equal.
    // Different ranks settle the order at once: 99 is less than "1".
    const auto rank = [](const FormulaValue &value, const FormulaValue &other) {
        if (value.kind == FormulaValue::Kind::Empty)
            return other.kind == FormulaValue::Kind::Text ? 1 : 0;
        return value.kind == FormulaValue::Kind::Text ? 1 : 0;
    };
    const int leftRank = rank(left, right);
    const int rightRank = rank(right, left);
    if (leftRank != rightRank)
        return leftRank < rightRank ? -1 : 1;
    if (leftRank == 0) {
        // Numbers compare as spreadsheets keep them, to 15 significant digits, so that
        // 0.1 + 0.2 equals 0.3. Numbers further apart than that differ as they stand.
        double a = left.kind == FormulaValue::Kind::Empty ? 0 : left.number;
        double b = right.kind == FormulaValue::Kind::Empty ? 0 : right.number;
        // Only numbers that are nearly equal, relative to the larger one, go through the slow
        // conversion to text and back. 0.1 + 0.2 differs from 0.3 by about 5.6e-17, well below the
        // limit of 3e-15, and both round to 0.3.
        if (a != b && std::fabs(a - b) <= 1e-14 * std::max(std::fabs(a), std::fabs(b))) {
            a = significant15(a);
            b = significant15(b);
        }
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Only ASCII letters are folded; other characters compare by their bytes, so the order of
    // accented letters follows their encoding and not a language's alphabet.
    const std::string a = asciiLowerCase(left.text);
    const std::string b = asciiLowerCase(right.text);
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// An empty error field means success, so callers test it before they use the number. An error
// value passes its own name on and does not become #VALUE!; a text counts when parseCellNumber can
// read it.
NumberOrError toNumber(const FormulaValue &value) {
    switch (value.kind) {
    case FormulaValue::Kind::Number:
        return {value.number, {}};
    case FormulaValue::Kind::Empty:
        return {0, {}};
    case FormulaValue::Kind::Error:
        return {0, value.text};
    case FormulaValue::Kind::Text:
        break;
    }
    if (const std::optional<double> number = parseCellNumber(value.text))
        return {*number, {}};
    return {0, ValueError};
}

// The common exit for arithmetic: overflow gives infinity and an undefined result such as a
// fractional power of a negative number gives NaN, and neither may be stored in a cell. New
// functions that can produce them should return through here.
FormulaValue numberResult(double number) {
    if (!std::isfinite(number))
        return error(NumError);
    return FormulaValue::fromNumber(number);
}

// The match is exact and the keys are in upper case, so the caller must bring the name into that
// form: "sum" is not found. The pointer leads into the static table and need not be freed.
const Function *findFunction(std::string_view name) {
    const auto &table = functions();
    const auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

// Nothing means that there is no such function, which is different from a function that ran and
// returned an error value. The caller has to handle the two cases separately.
std::optional<FormulaValue> callFunction(std::string_view name, const std::vector<Argument> &args) {
    const Function *function = findFunction(name);
    if (!function)
        return std::nullopt;
    return (*function)(args);
}

FormulaValue negate(const FormulaValue &value) {
    const NumberOrError x = toNumber(value);
    if (!x.error.empty())
        return error(x.error);
    // Changing the sign of a finite number cannot overflow, so the check in numberResult is not
    // needed.
    return FormulaValue::fromNumber(-x.number);
}

FormulaValue applyOperator(Operator op, const FormulaValue &left, const FormulaValue &right) {
    // Errors come before any operator, even & and the comparisons, and the left one wins when both
    // sides have one. The code after this point may rely on having no error values.
    if (left.isError())
        return left;
    if (right.isError())
        return right;
    // These operators work on texts too and so must be handled before the conversion to numbers,
    // which would turn "a" & "b" or "a" = "b" into #VALUE!.
    switch (op) {
    case Operator::Concatenate:
        return FormulaValue::fromText(textOf(left) + textOf(right));
    case Operator::Equal:
        return logical(compare(left, right) == 0);
    case Operator::NotEqual:
        return logical(compare(left, right) != 0);
    case Operator::Less:
        return logical(compare(left, right) < 0);
    case Operator::Greater:
        return logical(compare(left, right) > 0);
    case Operator::LessEqual:
        return logical(compare(left, right) <= 0);
    case Operator::GreaterEqual:
        return logical(compare(left, right) >= 0);
    default:
        break;
    }
    // The arithmetic operators take a text that reads as a number: "3" + 4 is 7.
    const NumberOrError a = toNumber(left);
    if (!a.error.empty())
        return error(a.error);
    const NumberOrError b = toNumber(right);
    if (!b.error.empty())
        return error(b.error);
    switch (op) {
    case Operator::Add:
        return numberResult(a.number + b.number);
    case Operator::Subtract:
        return numberResult(a.number - b.number);
    case Operator::Multiply:
        return numberResult(a.number * b.number);
    case Operator::Divide:
        // Tested by hand because 1 / 0 is infinite in floating point and numberResult would report
        // it as #NUM!.
        if (b.number == 0)
            return error(DivError);
        return numberResult(a.number / b.number);
    case Operator::Power:
        // std::pow(0, 0) returns 1, so this case needs its own test to give #NUM!. Zero to a
        // negative power is a division by zero and is told apart from ordinary overflow below.
        if (a.number == 0 && b.number == 0)
            return error(NumError);
        if (a.number == 0 && b.number < 0)
            return error(DivError);
        return numberResult(std::pow(a.number, b.number));
    default:
        break;
    }
    // Reached by an operator that neither switch handles.
    return error(ValueError);
}

} // namespace winnow::formula
