// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ChartText.h"

#include "ChartFixtures.h"
#include "graphs/ChartDate.h"
#include "graphs/GraphSession.h"
#include "graphs/GraphView.h"
#include "support/ScriptedUserInteraction.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace winnow {
namespace {

TEST(ChartDateTest, SeriesDateTokensAreDays) {
    struct Case {
        const char *token;
        std::optional<CalendarDate> date;
    };
    // The digits before the last four give the year: 126 in 1260817 means 1900 + 126 = 2026, while
    // 1996 in the eight-digit token is the year itself. A token that is not a real day yields no
    // date rather than a nearby one.
    const Case cases[] = {
        {"960102", CalendarDate{1996, 1, 2}},
        {"1260817", CalendarDate{2026, 8, 17}}, // years counted from 1900
        {"19960102", CalendarDate{1996, 1, 2}}, // the full year
        {"960102 ", CalendarDate{1996, 1, 2}},  // "%-6.0f" pads on the right
        {"  960102", CalendarDate{1996, 1, 2}}, // "%6.0f" on the left
        {"1000229", CalendarDate{2000, 2, 29}}, // a leap day
        {"1010229", std::nullopt},              // 2001 has none
        {"960132", std::nullopt},
        {"961301", std::nullopt},
        {"960100", std::nullopt},
        {"18991231", std::nullopt}, // before the vendors' first year
        {"", std::nullopt},
        {"-960102", std::nullopt},
        {"96.0102", std::nullopt},
        {"Error-Insufficient data", std::nullopt},
        {"123456789", std::nullopt},
    };
    for (const Case &test : cases)
        EXPECT_EQ(calendarDateOf(test.token), test.date) << test.token;
    EXPECT_EQ(isoDateText({2026, 8, 7}), "2026-08-07");
}

TEST(ChartTextTest, LongTextsAreCutToTheirRoom) {
    const RecordingCanvas canvas(8, 16);
    EXPECT_EQ(fittedText(canvas, "Issue File=ACME", 200), "Issue File=ACME");
    EXPECT_EQ(fittedText(canvas, "Issue File=ACME", 15 * 8), "Issue File=ACME");
    EXPECT_EQ(fittedText(canvas, "Issue File=ACME", 14 * 8), "Issue File=...");
    EXPECT_EQ(fittedText(canvas, "Issue File=ACME", 3 * 8), "...");
    EXPECT_EQ(fittedText(canvas, "Issue File=ACME", 2 * 8), "");
    // A character of several bytes is kept or cut whole.
    EXPECT_EQ(fittedText(canvas, "caf\xc3\xa9 noir", 7 * 8), "caf\xc3\xa9...");

    EXPECT_EQ(chartDateText(canvas, 1260817.0f), "2026-08-17");
    EXPECT_EQ(chartDateText(canvas, 1231.0f), "1231"); // too short for a date
    EXPECT_EQ(nameText("MARKET INDEX    "), "MARKET INDEX");
    EXPECT_EQ(nameText("  "), "");
}

// A canvas that writes dates the way a desktop's short format might.
class ShortDateCanvas : public RecordingCanvas {
public:
    ShortDateCanvas()
        : RecordingCanvas(8, 16) {}
    std::string dateText(const CalendarDate &date) const override {
        // Month and day are not padded and the year keeps two digits, so 2 January 2026 becomes
        // 1/2/26.
        return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
               std::to_string(date.year % 100);
    }
};

TEST(ChartTextTest, LabelsAndReadOutsTakeTheCanvasDateFormat) {
    GraphSession session;
    ::winnow::testing::ScriptedUserInteraction user;
    GraphView view(testing::priceVolumeData(testing::tradingBars(30)), session, user);
    ShortDateCanvas canvas;
    view.paint(canvas, 800, 500);
    // The first point's date, moved inside the left edge, starts the labels.
    EXPECT_NE(canvas.findText("1/1/26"), nullptr);
    EXPECT_EQ(canvas.findText("2026-"), nullptr);
    canvas.clear();
    view.mouseMove(canvas, view.timeAxis().xOf(1), 100);
    EXPECT_NE(canvas.findText("Date=1/2/26 Volume=4003000"), nullptr);
}

} // namespace
} // namespace winnow
