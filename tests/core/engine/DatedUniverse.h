// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WorksheetFixture.h"
#include "app/CalendarDate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// Universes of issues on real calendars, written in any of the three file modes, for the
// tests of runs as of a date.
namespace winnow::testing::dated {

enum class FileMode { Binary, Text, Csv };

inline const char *modeName(FileMode mode) {
    switch (mode) {
    case FileMode::Binary:
        return "binary";
    case FileMode::Text:
        return "text";
    case FileMode::Csv:
        return "CSV";
    }
    return "";
}

inline float dateNumber(const CalendarDate &date) {
    return static_cast<float>((date.year - 1900) * 10000 + date.month * 100 + date.day);
}

inline CalendarDate dateOf(float number) {
    return *dateOfRecordNumber(number);
}

inline CalendarDate addDays(const CalendarDate &date, int days) {
    return dateOfDayNumber(dayNumber(date) + days);
}

// The weekdays from first on, `count` of them, less the holidays.
inline std::vector<CalendarDate> tradingDays(CalendarDate first, int count,
                                             const std::vector<CalendarDate> &holidays = {}) {
    std::vector<CalendarDate> days;
    for (CalendarDate date = first; static_cast<int>(days.size()) < count;
         date = addDays(date, 1)) {
        if (weekdayOf(date) >= 5 ||
            std::find(holidays.begin(), holidays.end(), date) != holidays.end())
            continue;
        days.push_back(date);
    }
    return days;
}

// Records on the given days, with closes that wander and volumes that vary, so that every
// signal has something to say.
inline std::vector<PriceRecord> recordsOn(const std::vector<CalendarDate> &days, float phase) {
    std::vector<PriceRecord> records;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const float k = static_cast<float>(i);
        PriceRecord record;
        record.Date = dateNumber(days[i]);
        record.Close = 50.0f + 8.0f * std::sin(0.37f * k + phase) + 0.05f * k;
        record.Open = record.Close - 0.25f;
        record.High = record.Close + 1.0f + 0.5f * std::sin(0.9f * k + phase);
        record.Low = record.Close - 1.0f - 0.5f * std::cos(0.7f * k);
        record.Vol =
            1000.0f + static_cast<float>((i * 37 + static_cast<std::size_t>(phase * 10)) % 500);
        records.push_back(record);
    }
    return records;
}

inline std::vector<PriceRecord> recordsUpTo(const std::vector<PriceRecord> &records,
                                            const CalendarDate &asOf) {
    std::vector<PriceRecord> cut;
    for (const PriceRecord &record : records) {
        if (dateOf(record.Date) <= asOf)
            cut.push_back(record);
    }
    return cut;
}

// A worksheet of the issues in one file mode, the first row the index.
inline void addUniverse(WorksheetFixture &fixture, FileMode mode,
                        const std::vector<std::vector<PriceRecord>> &issues) {
    int number = 0;
    for (const std::vector<PriceRecord> &records : issues) {
        const std::string name = "issue" + std::to_string(++number);
        int row = 0;
        switch (mode) {
        case FileMode::Binary:
            row = fixture.addRow("MetaStock", writeBinaryIssue(fixture.directory, number, records),
                                 "28", "7", name);
            break;
        case FileMode::Text:
            row = fixture.addRow("ASCII", writeTextIssue(fixture.directory, name + ".txt", records),
                                 "", "", name);
            break;
        case FileMode::Csv: {
            const std::string path = (fixture.directory / (name + ".csv")).string();
            TemporaryDirectory::writeFile(path, downloadForm(records));
            row = fixture.addRow("CSV", path, "", "", name);
            break;
        }
        }
        fixture.sheet.setCellText(row, 6, name); // the symbol
    }
    fixture.sheet.setRowHeading(1, "index");
}

// The twelve signals of the Signals dialog, each with its default period and data points.
inline std::vector<SignalColumn> twelveSignals() {
    return {{"Alpha", 5, 40},      {"Beta", 5, 40},        {"BuyVol", 5, 40},
            {"SellVol", 5, 40},    {"Std", 40, 40},        {"Rating", 30, 80},
            {"Volatility", 5, 40}, {"ClosePrice", {}, {}}, {"Volume", {}, {}},
            {"HighPrice", {}, {}}, {"LowPrice", {}, {}},   {"Range", {}, {}}};
}

} // namespace winnow::testing::dated
