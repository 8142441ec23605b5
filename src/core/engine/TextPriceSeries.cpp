#include "engine/TextPriceSeries.h"

namespace winnow {

void TextPriceSeries::read(const RecordWindow &range, PriceWindow &window) {
    window.clear();
    if (range.length <= 0)
        return;
    m_file->forEachLine(range.first, range.length, [&window](std::int64_t, std::string_view text) {
        // A text computation starts with all quantities at 0; a line is used only when it
        // begins with its five numbers.
        PriceRecord record;
        if (ParseDataLine(text, record) == 5)
            window.emplace_back(record);
        else
            window.emplace_back(std::nullopt);
    });
}

} // namespace winnow
