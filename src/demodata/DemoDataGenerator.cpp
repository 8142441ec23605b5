// SPDX-License-Identifier: GPL-3.0-or-later
#include "demodata/DemoDataGenerator.h"

#include "demodata/SplitMix64.h"
#include "demodata/VendorFileWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace winnow::demodata {

namespace {

// Builds price histories from a seed and writes them in several file forms. tradingDates lists the
// weekdays, generateDemoData draws one market return for each, and issueRecords combines both into
// the records of an issue. The same records go to the MS, ASCII and CSV directories, while
// writeLargeDirectory makes further issues for XMASTER over the same days and market. All draws
// come from one generator that is passed along by reference, so a draw added, removed or moved
// changes the data of whatever is generated after it.
struct Company {
    // Names the issue's files in ASCII and CSV, so it must be unique and fit for a file name.
    const char *symbol;
    const char *name; // at most 15 characters, the width the MASTER list shows
};

// The position of an entry decides its file number (the first is F2, after the index), and the
// length of the list caps issueCount. Reordering entries gives a company another one's prices.
constexpr std::array<Company, 60> Companies = {{
    {"ACME", "ACME INDUSTRIES"}, {"BOLT", "BOLT MOTORS"},     {"CRWN", "CROWN FOODS"},
    {"DLTA", "DELTA AIRWAYS"},   {"EAGL", "EAGLE MINING"},    {"FRNT", "FRONTIER BANK"},
    {"GLXY", "GALAXY MEDIA"},    {"HRBR", "HARBOR SHIPPING"}, {"IONX", "IONIX CHEMICAL"},
    {"JADE", "JADE RETAIL"},     {"KSTN", "KEYSTONE STEEL"},  {"LMNA", "LUMINA SOLAR"},
    {"MRDN", "MERIDIAN OIL"},    {"NOVA", "NOVA PHARMA"},     {"ORCA", "ORCA SOFTWARE"},
    {"PNCL", "PINNACLE HOMES"},  {"QUIL", "QUILL PAPER"},     {"RDGE", "RIDGE TELECOM"},
    {"SAGE", "SAGE INSURANCE"},  {"TERA", "TERRA FARMS"},     {"UNTY", "UNITY RAIL"},
    {"VRTX", "VERTEX CHIPS"},    {"WLOW", "WILLOW APPAREL"},  {"XCEL", "EXCEL GAMES"},
    {"YUKN", "YUKON TIMBER"},    {"ZEPH", "ZEPHYR WIND"},     {"ARCH", "ARCH BUILDERS"},
    {"BRCH", "BIRCH FURNITURE"}, {"CPST", "CAPSTONE TRUST"},  {"DUNE", "DUNE GLASS"},
    {"ECHO", "ECHO AUDIO"},      {"FLNT", "FLINT TOOLS"},     {"GRNT", "GRANITE CEMENT"},
    {"HLIX", "HELIX BIOTECH"},   {"ISLE", "ISLE RESORTS"},    {"JUNO", "JUNO SATELLITE"},
    {"KELP", "KELP NUTRITION"},  {"LYNX", "LYNX SECURITY"},   {"MAPL", "MAPLE DAIRY"},
    {"NRTH", "NORTHWIND GAS"},   {"OPAL", "OPAL JEWELERS"},   {"PRSM", "PRISM OPTICS"},
    {"QNTM", "QUANTUM DEVICES"}, {"RVEN", "RAVEN LOGISTICS"}, {"SLTE", "SLATE ROOFING"},
    {"TIDE", "TIDE WATER CO"},   {"UMBR", "UMBRA CINEMAS"},   {"VALE", "VALE HOSPITALS"},
    {"WAVE", "WAVE NETWORKS"},   {"XYLO", "XYLO INSTRUMENT"}, {"YRRW", "YARROW HERBS"},
    {"ZINC", "ZINC METALS"},     {"ATLS", "ATLAS FREIGHT"},   {"BEAC", "BEACON LIGHTING"},
    {"CLIF", "CLIFF BREWERIES"}, {"DAWN", "DAWN COSMETICS"},  {"EMBR", "EMBER STOVES"},
    {"FERN", "FERN GARDENS"},    {"GYRO", "GYRO AEROSPACE"},  {"HAZE", "HAZE VAPOR"},
}};

// A calendar day, for stepping over weekends.
struct Day {
    // The full year, such as 2024, not the offset from 1900 that the date numbers use.
    int year;
    int month;
    int day;
};

// Century years are leap years only when 400 divides them: 2000 is one, 1900 is not.
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table unchecked.
int daysInMonth(int year, int month) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : Days[month - 1];
}

// 0 Monday ... 6 Sunday (Zeller's congruence shifted).
int weekday(const Day &d) {
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    int month = d.month;
    int year = d.year;
    if (month < 3) {
        month += 12;
        --year;
    }
    const int k = year % 100;
    const int j = year / 100;
    const int h = (d.day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7; // 0 Saturday
    // Moves Saturday from 0 to 5 and Monday from 2 to 0, so that a result below 5 means a weekday.
    // For 2024-01-02 the sum is 2 + 36 + 23 + 5 + 5 + 100 = 171, h is 3, and the result is 1,
    // Tuesday.
    return (h + 5) % 7;
}

// Works on its own copy and carries over month and year ends: 2024-02-29 becomes 2024-03-01, and
// December 31 becomes January 1 of the next year.
Day nextDay(Day d) {
    if (++d.day > daysInMonth(d.year, d.month)) {
        d.day = 1;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

// The date as the files hold it: (year - 1900) x 10000 + month x 100 + day.
float dateNumber(const Day &d) {
    // 2024-01-02 becomes 1240102. A float holds whole numbers exactly up to 16777216, so such
    // dates lose nothing.
    return static_cast<float>((d.year - 1900) * 10000 + d.month * 100 + d.day);
}

// Gives exactly count dates in ascending order, skipping Saturdays and Sundays but no holidays. A
// firstDate of 1240106, a Saturday, makes 1240108 the first entry.
std::vector<float> tradingDates(int firstDate, int count) {
    Day day{1900 + firstDate / 10000, (firstDate / 100) % 100, firstDate % 100};
    // A firstDate that is no calendar day falls back to 2024-01-02. The month is tested first
    // because daysInMonth may only be asked about months 1 to 12.
    if (day.month < 1 || day.month > 12 || day.day < 1 ||
        day.day > daysInMonth(day.year, day.month))
        day = {2024, 1, 2};
    std::vector<float> dates;
    while (static_cast<int>(dates.size()) < count) {
        if (weekday(day) < 5)
            dates.push_back(dateNumber(day));
        day = nextDay(day);
    }
    return dates;
}

// Rounds to the nearest cent, then to the nearest float: 12.3456 becomes 1235 cents, stored as
// 12.35.
float cents(double price) {
    return static_cast<float>(std::round(price * 100.0) / 100.0);
}

// The records of one issue whose daily returns are alpha + beta x market + noise.
std::vector<PriceRecord> issueRecords(const std::vector<float> &dates,
                                      const std::vector<double> &marketReturns, double startPrice,
                                      double alpha, double beta, double volatility,
                                      double baseVolume, SplitMix64 &random) {
    std::vector<PriceRecord> records;
    records.reserve(dates.size());
    // The running close stays an unrounded double, so rounding to cents in the records does not
    // build up from day to day.
    double close = startPrice;
    // marketReturns must have at least as many entries as dates. Each day takes four normal draws,
    // in the order return, open, spread, activity.
    for (std::size_t t = 0; t < dates.size(); ++t) {
        const double dailyReturn = alpha + beta * marketReturns[t] + volatility * random.normal();
        // Must come before close is updated: the open starts from the previous day's close, with a
        // quarter of the issue's volatility as its gap.
        const double open = close * (1.0 + 0.25 * volatility * random.normal());
        // The floor keeps a long fall from reaching zero or below, from where the price could not
        // recover by multiplication.
        close = std::max(0.05, close * (1.0 + dailyReturn));
        const double spread = volatility * (0.3 + 0.7 * std::fabs(random.normal()));
        PriceRecord record;
        record.Date = dates[t];
        record.Open = cents(std::max(0.05, open));
        record.Close = cents(close);
        // High and low start from the rounded open and close, so they enclose both values as
        // stored. With a spread of 0.02 and a higher price of 100, the high is 101.
        record.High = cents(std::max(record.Open, record.Close) * (1.0 + 0.5 * spread));
        record.Low =
            cents(std::max(0.01, std::min(record.Open, record.Close) * (1.0 - 0.5 * spread)));
        // Busier days on bigger moves.
        const double activity = 1.0 + 20.0 * std::fabs(dailyReturn) + 0.3 * random.normal();
        // The 0.2 floor keeps a strongly negative draw from giving a volume of zero or less. A
        // base of 100000, a return of 0.02 and no noise give an activity of 1.4 and a volume of
        // 140000.
        record.Vol =
            static_cast<float>(std::round(baseVolume * std::max(0.2, activity) / 100.0) * 100.0);
        record.Oi = 0;
        records.push_back(record);
    }
    return records;
}

// The date number of the records (YYYMMDD) as an ISO date, "2024-01-02".
std::string isoDate(float dateNumber) {
    // 1240102 splits into 124 for the year, 12401 % 100 = 1 for the month and 2 for the day.
    const int value = static_cast<int>(dateNumber);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1900 + value / 10000, (value / 100) % 100,
                  value % 100);
    return text;
}

// A price as the download form writes it: up to four decimals, no trailing zeros.
std::string priceText(double value) {
    char text[32];
    // Four decimals also hide the error of a float: 12.34 held as 12.3400002 prints as 12.3400 and
    // ends as 12.34.
    std::snprintf(text, sizeof text, "%.4f", value);
    // The decimal point stops the removal of zeros, so 100.0000 becomes 100 and not 1.
    std::string result = text;
    while (result.back() == '0')
        result.pop_back();
    if (result.back() == '.')
        result.pop_back();
    return result;
}

// The download form: "Date,Open,High,Low,Close,Adj Close,Volume", oldest first. The adjusted
// close of an issue that paid dividends lies below its close before the last payment, by the
// factor given for the days before each of its payment days.
std::string encodeDownloadForm(const std::vector<PriceRecord> &records, double dividendYield) {
    std::string text = "Date,Open,High,Low,Close,Adj Close,Volume\n";
    // A payment every 63 trading days from the end; each one takes dividendYield off.
    std::vector<double> factors(records.size(), 1.0);
    double factor = 1.0;
    // Runs from the newest record to the oldest, because a day's factor gathers the payments that
    // come after it.
    for (std::size_t back = 0; back < records.size(); ++back) {
        const std::size_t t = records.size() - 1 - back;
        // Without the test for back > 0 the newest record would already be reduced. With a yield
        // of 0.01 the last 63 records keep 1, the 63 before them get 0.99, and the next 0.9801.
        if (back > 0 && back % 63 == 0)
            factor *= 1.0 - dividendYield;
        factors[t] = factor;
    }
    for (std::size_t t = 0; t < records.size(); ++t) {
        const PriceRecord &record = records[t];
        text += isoDate(record.Date) + ',' + priceText(record.Open) + ',' + priceText(record.High) +
                ',' + priceText(record.Low) + ',' + priceText(record.Close) + ',' +
                priceText(record.Close * factors[t]) + ',' + priceText(record.Vol) + '\n';
    }
    return text;
}

bool makeDirectory(const std::filesystem::path &path, std::string &errorText) {
    // The error code decides, not the return value, which is also false when the directory already
    // exists.
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        errorText = "Cannot create " + path.string() + ": " + error.message();
        return false;
    }
    return true;
}

// A MetaStock directory past the 255 issues a MASTER holds: F1 the index, F2 to F255 in
// MASTER and EMASTER (names longer than 16 characters in the EMASTER alone), F256 on in the
// XMASTER with F<n>.MWD price files, as newer vendors' programs write them.
bool writeLargeDirectory(const std::string &directory, const DemoDataOptions &options,
                         const std::vector<float> &dates, const std::vector<double> &marketReturns,
                         SplitMix64 &random, std::string &errorText) {
    // Collects the whole directory in memory before anything is written.
    std::vector<MetaStockIssue> issues;
    MetaStockIssue index;
    index.fileNumber = 1;
    index.symbol = "INDEX";
    index.name = "MARKET INDEX OF THE LARGE DIRECTORY";
    index.records = issueRecords(dates, marketReturns, 1000.0, 0.0, 1.0, 0.0005, 5.0e6, random);
    issues.push_back(std::move(index));
    // The index counts as one of largeIssueCount: 300 gives i from 0 to 298 and files F2 to F300.
    // A count of 1 or less leaves the index alone.
    for (int i = 0; i + 1 < options.largeIssueCount; ++i) {
        const Company &company = Companies[static_cast<std::size_t>(i) % Companies.size()];
        // Each pass through the company list starts a new series, which keeps symbols unique: i =
        // 0 is ACME1, and i = 60 is ACME2 in F62.
        const int series = i / static_cast<int>(Companies.size()) + 1;
        MetaStockIssue issue;
        issue.fileNumber = i + 2;
        issue.symbol = std::string(company.symbol) + std::to_string(series);
        issue.name = std::string(company.name) + " SERIES " + std::to_string(series);
        issue.writeLayoutFile = false; // as in real directories of this size
        // Each parameter is drawn in a statement of its own, since C++ does not fix the order in
        // which the arguments of one call are evaluated.
        const double beta = random.uniform(0.3, 1.9);
        const double alpha = random.uniform(-0.0006, 0.0009);
        const double volatility = random.uniform(0.006, 0.035);
        const double startPrice = random.uniform(8.0, 160.0);
        const double baseVolume = std::round(random.uniform(5.0e4, 2.0e6) / 100.0) * 100.0;
        issue.records = issueRecords(dates, marketReturns, startPrice, alpha, beta, volatility,
                                     baseVolume, random);
        issues.push_back(std::move(issue));
    }
    return writeMetaStockDirectory(directory, issues, errorText, true);
}

} // namespace

bool generateDemoData(const std::string &directory, const DemoDataOptions &options,
                      std::string &errorText) {
    // Out-of-range options are brought into range rather than refused. An issueCount of 0 still
    // leaves the index, and there is at least one record.
    const int issueCount = std::clamp(options.issueCount, 0, static_cast<int>(Companies.size()));
    const int recordCount = std::max(options.recordCount, 1);
    const std::filesystem::path root(directory);
    if (!makeDirectory(root / "MS", errorText) || !makeDirectory(root / "ASCII", errorText) ||
        !makeDirectory(root / "CSV", errorText) || !makeDirectory(root / "XMASTER", errorText))
        return false;

    // Market returns are drawn first, then the index, then the companies in list order, so raising
    // issueCount leaves the earlier issues of the same seed as they were.
    SplitMix64 random(options.seed);
    const std::vector<float> dates = tradingDates(options.firstDate, recordCount);
    std::vector<double> marketReturns;
    marketReturns.reserve(static_cast<std::size_t>(recordCount));
    for (int t = 0; t < recordCount; ++t)
        marketReturns.push_back(0.0003 + 0.01 * random.normal());

    std::vector<MetaStockIssue> issues;
    MetaStockIssue index;
    index.fileNumber = 1;
    index.symbol = "INDEX";
    index.name = "MARKET INDEX";
    // With alpha 0, beta 1 and little noise, the index follows the market returns closely.
    index.records = issueRecords(dates, marketReturns, 1000.0, 0.0, 1.0, 0.0005, 5.0e6, random);
    issues.push_back(index);

    for (int i = 0; i < issueCount; ++i) {
        MetaStockIssue issue;
        issue.fileNumber = i + 2;
        issue.symbol = Companies[static_cast<std::size_t>(i)].symbol;
        issue.name = Companies[static_cast<std::size_t>(i)].name;
        const double beta = random.uniform(0.3, 1.9);
        const double alpha = random.uniform(-0.0006, 0.0009);
        const double volatility = random.uniform(0.006, 0.035);
        const double startPrice = random.uniform(8.0, 160.0);
        const double baseVolume = std::round(random.uniform(5.0e4, 2.0e6) / 100.0) * 100.0;
        issue.records = issueRecords(dates, marketReturns, startPrice, alpha, beta, volatility,
                                     baseVolume, random);
        issues.push_back(std::move(issue));
    }

    // Returns at the first failure with errorText for the caller; what was written before it stays
    // on disk.
    if (!writeMetaStockDirectory((root / "MS").string(), issues, errorText))
        return false;
    // Entry 0 is the index and pays no dividend; entries 1, 4, 7 and so on do.
    for (std::size_t i = 0; i < issues.size(); ++i) {
        const MetaStockIssue &issue = issues[i];
        const std::string name = (root / "ASCII" / (issue.symbol + ".TXT")).string();
        if (!writeFileAtomically(name, encodeTextPriceFile(issue.records), errorText))
            return false;
        // Every third issue pays a dividend, so its Adj Close differs from its Close.
        const double yield = i % 3 == 1 ? 0.01 : 0.0;
        const std::string csvName = (root / "CSV" / (issue.symbol + ".csv")).string();
        if (!writeFileAtomically(csvName, encodeDownloadForm(issue.records, yield), errorText))
            return false;
    }
    // Drawn last, so largeIssueCount has no effect on the other three directories.
    return writeLargeDirectory((root / "XMASTER").string(), options, dates, marketReturns, random,
                               errorText);
}

} // namespace winnow::demodata
