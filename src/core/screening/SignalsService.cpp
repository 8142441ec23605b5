// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/SignalsService.h"

#include "app/UserInteraction.h"
#include "engine/RowOperationDriver.h"
#include "engine/SignalColumnsRun.h"
#include "screening/FieldText.h"
#include "screening/IndexLabel.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <cctype>

namespace winnow {

namespace {

// Where the settings keep the period and data points of each statistical signal, in run
// order (the settings put Rating before Standard Deviation).
static_assert(StatisticalSignalCount == static_cast<int>(Settings::StatisticalSignalCount),
              "the settings keep a period and data points for each statistical signal");
// Indexed by the numeric value of RankingSignal, so the entries must stay in that enum's order.
// The assertion above compares only the counts: two entries swapped here would still compile, and
// each signal would then use the other's period and data points.
constexpr std::array<Settings::Signal, StatisticalSignalCount> SettingsSlot = {
    Settings::Alpha,
    Settings::Beta,
    Settings::BuyVolumeSignal,
    Settings::SellVolumeSignal,
    Settings::StandardDeviation,
    Settings::Rating,
    Settings::Volatility};

// Copies field by field from the driver's result. Whatever else an OperationResult holds stops
// here, so a field added to SignalsResult has to be copied here as well to reach the callers.
SignalsResult resultOf(const OperationResult &operation) {
    SignalsResult result;
    result.status = operation.status;
    result.navigation = operation.navigation;
    result.columns = operation.columns;
    result.stoppedEarly = operation.stoppedEarly;
    return result;
}

} // namespace

const std::array<RankingSignalInfo, RankingSignalCount> &rankingSignalTable() {
    // Lookups use the signal's numeric value as the position, so each row must stand at the index
    // of its own enumerator. The table is built on the first call and lives until the program
    // ends, so references to its rows stay valid.
    static const std::array<RankingSignalInfo, RankingSignalCount> Table = {{
        {RankingSignal::Alpha, "Alpha", "Alpha", 5, 40,
         "Please wait - Generating Alpha for all rows."},
        {RankingSignal::Beta, "Beta", "Beta", 5, 40, "Please wait - Generating Beta for all rows."},
        {RankingSignal::BuyVolume, "Buy Volume Signal", "BuyVol", 5, 40,
         "Please wait - Generating Buy Volume Signal for all rows."},
        {RankingSignal::SellVolume, "Sell Volume Signal", "SellVol", 5, 40,
         "Please wait - Generating Sell Volume Signal for all rows."},
        {RankingSignal::StandardDeviation, "Standard Deviation", "Std", 40, 40,
         "Please wait - Generating Standard Deviation for all rows."},
        {RankingSignal::Rating, "Rating", "Rating", 30, 80,
         "Please wait - Generating Rating for all rows."},
        {RankingSignal::Volatility, "Volatility", "Volatility", 5, 40,
         "Please wait - Generating Volatility for all rows."},
        {RankingSignal::ClosePrice, "Closing Price", "ClosePrice", 0, 0,
         "Please wait - Retrieving Closing Price for all rows."},
        {RankingSignal::Volume, "Volume", "Volume", 0, 0,
         "Please wait - Retrieving Volume for all rows."},
        {RankingSignal::HighPrice, "High Price", "HighPrice", 0, 0,
         "Please wait - Retrieving High Price for all rows."},
        {RankingSignal::LowPrice, "Low Price", "LowPrice", 0, 0,
         "Please wait - Retrieving Low Price for all rows."},
        {RankingSignal::PriceRange, "Price Range", "Range", 0, 0,
         "Please wait - Retrieving Price Range for all rows."},
    }};
    return Table;
}

// The index is not range-checked, so the signal must be a real enumerator, not a number cast from
// outside.
const RankingSignalInfo &rankingSignalInfo(RankingSignal signal) {
    return rankingSignalTable()[static_cast<std::size_t>(signal)];
}

// Compares whole names, not parts: "Volume" finds Volume and not Buy Volume Signal. Either name of
// an entry will do: "closeprice" misses the caption "Closing Price" but matches the operation name
// "ClosePrice".
std::optional<RankingSignal> findRankingSignal(std::string_view name) {
    const std::string wanted = lettersOf(name);
    if (wanted.empty())
        return std::nullopt;
    for (const RankingSignalInfo &entry : rankingSignalTable()) {
        if (wanted == lettersOf(entry.caption) || wanted == lettersOf(entry.operation))
            return entry.signal;
    }
    return std::nullopt;
}

// Valid for the seven statistical signals only. ClosePrice and those after it would index past the
// end of the array, so callers test isStatisticalSignal first.
Settings::Signal settingsSlotOf(RankingSignal signal) {
    return SettingsSlot[static_cast<std::size_t>(signal)];
}

// Returns the message for the first bad field and looks no further. The order is the as-of date,
// N, then each selected signal's period and data points in run order, and last the index row. It
// only reads the texts, so a failed check changes nothing.
std::optional<std::string> invalidSignalsField(const SignalsFields &fields, bool periodsAgo) {
    if (auto message = checkAsOfField(fields.asOfText))
        return message;
    // N is checked only for a run that uses it, so unusable text left in that field does not block
    // a run of current values.
    if (periodsAgo) {
        if (auto message = checkIntegerField(fields.periodsAgoText, "N of Periods Ago"))
            return message;
    }
    for (const RankingSignalInfo &entry : rankingSignalTable()) {
        const RankingSignal signal = entry.signal;
        // Deselected signals are skipped, so a bad number in their fields does not matter. The
        // second test also keeps i below seven, the range of signals that have period and data
        // points texts.
        if (!fields.isSelected(signal) || !isStatisticalSignal(signal))
            continue;
        const std::string caption = entry.caption;
        const auto i = static_cast<std::size_t>(signal);
        // A number below 1 is raised to 1, and one above the engine's limits is questioned
        // by the engine; a field without a number stops the run here.
        if (auto message = checkIntegerField(fields.periodTexts[i], "Period of " + caption))
            return message;
        if (auto message = checkIntegerField(fields.dataPointsTexts[i], "DataPoints of " + caption))
            return message;
    }
    // An empty Index Row field lets the run look for the row labelled "index".
    if ((fields.isSelected(RankingSignal::Alpha) || fields.isSelected(RankingSignal::Beta)) &&
        fields.indexRowText.find_first_not_of(" \t") != std::string::npos)
        return checkIntegerField(fields.indexRowText, "Index Row", 1, Sheet::MaxRows);
    return std::nullopt;
}

// Returns the index row, or 0 after a beep and a status message when there is none; callers must
// not run Alpha or Beta on 0. On success the field text, the driver and the worksheet have all
// been brought in line with the row returned.
int chooseSignalsIndexRow(const ActiveWorksheet &active, std::string &indexRowText,
                          UserInteraction &user,
                          const std::function<void(const std::string &)> &status) {
    Sheet &sheet = active.sheet;
    const int rowCount = sheet.lastUsedRow();
    active.driver.setRowCount(rowCount);
    // Text without a number counts as 0, which leads to the search for the labelled row below.
    int candidate = readFieldInteger(indexRowText).value_or(0);
    // A row typed in that the worksheet does not have is a mistake to point out, not a
    // reason to take another row.
    if (candidate > rowCount) {
        // With 100 rows in use, a typed 120 ends here: the field keeps its text and the driver's
        // index row is not touched.
        user.beep();
        status("Index row " + std::to_string(candidate) + " is outside the worksheet, which has " +
               std::to_string(rowCount) + (rowCount == 1 ? " row." : " rows."));
        return 0;
    }
    if (candidate < 1 || candidate > rowCount)
        candidate = findIndexRow(sheet, rowCount, IndexLabelCase::LowerCaseOnly);
    // After a search the field holds the row found, so the next run reads that number instead of
    // searching again.
    indexRowText = std::to_string(candidate);
    // Tests the outcome of the search. When rowCount is 0 no candidate can pass, so an empty
    // worksheet ends here too.
    if (candidate < 1 || candidate > rowCount) {
        user.beep();
        status("Alpha and Beta requie a valid index file.  Enter the index row number below, "
               "or double-click on index row label and enter 'index'.");
        return 0;
    }
    // Reached only with a row from 1 to rowCount, so the driver and makeIndexRow get a row within
    // the used part of the sheet.
    active.driver.setIndexRow(candidate);
    makeIndexRow(sheet, candidate, rowCount);
    return candidate;
}

// The single translation into a driver request, shared by runSignals, scheduleSignals and
// startSignals; a setting passed on here reaches all three. The sign of periodsAgo goes through
// unchanged: 0 for current values, 5 for values five periods ago, -5 for the difference.
OperationRequest signalsOperationRequest(const SignalsRequest &request) {
    EngineParameters parameters;
    parameters.PeriodsAgo = request.periodsAgo;
    parameters.useAdjustedClose = request.useAdjustedClose;
    OperationRequest operation = OperationRequest::ofColumns(request.columns, parameters);
    operation.indexRow = request.indexRow;
    operation.asOf = request.asOf;
    operation.threads = request.threads;
    operation.stop = request.stop;
    operation.progress = request.progress;
    return operation;
}

SignalsResult runSignals(const SignalsRequest &request, RowOperationDriver &driver) {
    return resultOf(driver.run(signalsOperationRequest(request)));
}

// Instead of returning a result, this passes it to done, which must hold a callable. The result is
// a temporary that lasts only for that call, so done has to copy what it wants to keep.
void scheduleSignals(const SignalsRequest &request, RowOperationDriver &driver,
                     const TaskPoster &poster, std::function<void(const SignalsResult &)> done) {
    scheduleOperation(
        driver, signalsOperationRequest(request), poster,
        [done = std::move(done)](const OperationResult &result) { done(resultOf(result)); });
}

// The caller owns the run returned. Its result argument is overwritten whatever the outcome, so
// nothing from an earlier run survives in it.
std::unique_ptr<SignalColumnsRun> startSignals(const SignalsRequest &request,
                                               RowOperationDriver &driver, SignalsResult &result) {
    OperationResult started;
    std::unique_ptr<SignalColumnsRun> steps =
        driver.start(signalsOperationRequest(request), started);
    result = resultOf(started);
    return steps;
}

// The order of the tests matters: a stopped run says "Pause." even if some columns were done. A
// negative runCount, which marks a failed run, is treated like 0. For example, (false, 3, 12)
// gives "Done. The current index row is 12", while index row 0 gives plain "Done."
std::string signalsEndStatus(bool stopped, int runCount, int indexRow) {
    if (stopped)
        return "Pause.";
    if (runCount <= 0)
        return "Click to select the signals, or select all.";
    if (indexRow >= 1)
        return "Done. The current index row is " + std::to_string(indexRow);
    return "Done.";
}

} // namespace winnow
