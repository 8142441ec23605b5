// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of text price files against strtof: every white-space separated token the
// fuzzer gives is read as a price exactly when strtof reads the whole token to a finite value
// and it is a plain decimal (no "nan", "inf" or hexadecimal form), and then with strtof's
// value to the bit. A token at whose start strtof reads no number is no leading number of a
// cell either.
#include "engine/NumberText.h"
#include "marketdata/PriceRecord.h"
#include "marketdata/TextPriceFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void require(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::size_t position = 0;
    for (int tokens = 0; tokens < 16 && position < text.size(); ++tokens) {
        while (position < text.size() && isBlank(text[position]))
            ++position;
        std::size_t end = position;
        while (end < text.size() && !isBlank(text[end]) && text[end] != '\0')
            ++end;
        const std::string token = text.substr(position, end - position);
        position = end + 1;
        if (token.empty())
            continue;

        char *stop = nullptr;
        const float expected = std::strtof(token.c_str(), &stop);
        const bool price = stop == token.c_str() + token.size() && std::isfinite(expected) &&
                           token.find_first_of("xXnNiIpP") == std::string::npos;

        if (stop == token.c_str())
            require(!leadingFloat(token));

        PriceRecord record;
        const int parsed = ParseDataLine(token + " 1 2 3 4\n", record);
        require(parsed == (price ? 5 : 0));
        if (price)
            require(std::memcmp(&record.Date, &expected, sizeof expected) == 0);
    }
    return 0;
}
