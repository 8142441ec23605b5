// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "demodata/VendorFileWriter.h"
#include "engine/OperationState.h"
#include "marketdata/PriceRecord.h"
#include "support/TemporaryDirectory.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace winnow::testing {

// Records with the given closes: dates 1, 2, ..., High close + 1, Low close - 1, Vol 100.
inline std::vector<PriceRecord> recordsWithCloses(const std::vector<float> &closes) {
    std::vector<PriceRecord> records;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        PriceRecord record;
        record.Date = static_cast<float>(i + 1);
        record.Open = closes[i];
        record.High = closes[i] + 1.0f;
        record.Low = closes[i] - 1.0f;
        record.Close = closes[i];
        record.Vol = 100.0f;
        records.push_back(record);
    }
    return records;
}

// Closes that wander without repeating a return; scale multiplies every one.
inline std::vector<float> wanderingCloses(int count, float scale = 1.0f, float phase = 0.0f) {
    std::vector<float> closes;
    for (int i = 0; i < count; ++i)
        closes.push_back(scale * (100.0f + 10.0f * std::sin(0.7f * i + phase) + 0.1f * i));
    return closes;
}

// Writes F<n>.DAT and F<n>.DOP (7 fields, 28-byte records) into directory and returns the
// issue's path without extension. Without a headerCount the header holds the true count.
inline std::string writeBinaryIssue(const TemporaryDirectory &directory, int fileNumber,
                                    const std::vector<PriceRecord> &records,
                                    std::optional<std::int32_t> headerCount = std::nullopt,
                                    bool withLayoutFile = true) {
    const demodata::FieldNames names = demodata::standardFieldNames(7);
    const std::string base = (directory / ("F" + std::to_string(fileNumber))).string();
    TemporaryDirectory::writeFile(base + ".DAT",
                                  demodata::encodeBinaryPriceFile(records, names, 28, headerCount));
    if (withLayoutFile)
        TemporaryDirectory::writeFile(base + ".DOP", demodata::encodeFieldLayoutFile(names));
    return base;
}

// Writes a tab-separated text price file and returns its path.
inline std::string writeTextIssue(const TemporaryDirectory &directory, const std::string &name,
                                  const std::vector<PriceRecord> &records) {
    const std::string path = (directory / name).string();
    TemporaryDirectory::writeFile(path, demodata::encodeTextPriceFile(records));
    return path;
}

// A date number (years since 1900, month, day) as an ISO date.
inline std::string isoDate(float dateNumber) {
    const int value = static_cast<int>(dateNumber);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1900 + value / 10000, (value / 100) % 100,
                  value % 100);
    return text;
}

// Records of real dates (the CSV reader checks them), from 2020-01-01 on, one a day.
inline std::vector<PriceRecord> datedRecords(const std::vector<float> &closes) {
    std::vector<PriceRecord> records = recordsWithCloses(closes);
    int year = 2020;
    int month = 1;
    int day = 1;
    for (PriceRecord &record : records) {
        record.Date = static_cast<float>((year - 1900) * 10000 + month * 100 + day);
        record.Vol = 1000.0f + static_cast<float>(static_cast<int>(record.Close * 7) % 500);
        if (++day > 28) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return records;
}

// The download form of a CSV price file: a header and one line per record, oldest first.
inline std::string downloadForm(const std::vector<PriceRecord> &records) {
    std::string text = "Date,Open,High,Low,Close,Adj Close,Volume\n";
    char line[160];
    for (const PriceRecord &r : records) {
        std::snprintf(line, sizeof line, "%s,%.4f,%.4f,%.4f,%.4f,%.4f,%.0f\n",
                      isoDate(r.Date).c_str(), double(r.Open), double(r.High), double(r.Low),
                      double(r.Close), double(r.Close), double(r.Vol));
        text += line;
    }
    return text;
}

inline IssueFile binaryIssue(const std::string &path, const std::string &name = "ISSUE") {
    IssueFile issue;
    issue.DataType = DataType::MetaStock;
    issue.Path = path;
    issue.RecordLength = 28;
    issue.FieldCount = 7;
    issue.Name = name;
    return issue;
}

inline IssueFile textIssue(const std::string &path, const std::string &name = "issue.txt") {
    IssueFile issue;
    issue.DataType = DataType::Ascii;
    issue.Path = path;
    issue.Name = name;
    return issue;
}

} // namespace winnow::testing
