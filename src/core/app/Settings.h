// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"
#include "app/FileOperations.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace winnow {

// What the program keeps from one run to the next in "winnow.set" in its program directory:
// the current data type, the eight remembered data directories, and the periods and data
// points of the signal and filter dialogs.
//
// The file is text: a header line, then the current data type less DataTypeOffset and the
// reserved number ReservedValue, the eight directories one a line, the seven signal periods,
// the two filter periods and the seven data points. Values are separated by blanks and line
// ends. Two further lines, written only when either differs from its default (so a file of a
// program that never used them keeps its old form), carry the remembered CSV directory and
// whether CSV issues are computed on their adjusted close (1) or their close (0). A directory is
// one word, so blanks and other white space in it, and the escape character "%" itself, are written
// as "%20", "%09", "%0A", "%0D", "%0B", "%0C" and "%25"; any other "%" reads as it stands, so a
// file without blanks or "%" reads as it always did.
class Settings {
public:
    static constexpr std::string_view FileName = "winnow.set";
    static constexpr std::string_view Header = "//Winnow initialization file.  Do not modify.";
    // Line 2 holds the current data type less this offset, then this reserved number, which
    // nothing reads.
    static constexpr int DataTypeOffset = 0;
    static constexpr int ReservedValue = 0;

    // The current data type at start-up when the file gives none: the state File Open
    // leaves.
    static constexpr int DefaultDataType = 100;

    enum Directory : std::size_t {
        MetaStock,
        Computrac,
        Csi,
        Data,
        Dedavida,
        Ascii,
        FutureSource,
        Excel,
        DirectoryCount
    };
    // The signals, in the order of the period and data-point lines.
    enum Signal : std::size_t {
        Alpha,
        Beta,
        BuyVolumeSignal,
        SellVolumeSignal,
        Rating,
        StandardDeviation,
        Volatility,
        StatisticalSignalCount
    };
    enum FilterPeriod : std::size_t {
        VolatilityPeriodsAgo,
        ClosePricePeriodsAgo,
        FilterPeriodCount
    };

    // The subdirectory names of the default directories, in Directory order.
    static constexpr std::array<std::string_view, DirectoryCount> DirectoryNames{
        "MS", "CPT", "CSI", "DATA", "DEDAVIDA", "ASCII", "FSDATA", "EXCEL"};
    static constexpr std::array<int, StatisticalSignalCount> DefaultPeriods{5, 5, 5, 5, 30, 40, 5};
    static constexpr std::array<int, FilterPeriodCount> DefaultFilterPeriods{1, 1};
    static constexpr std::array<int, StatisticalSignalCount> DefaultDataPoints{40, 40, 40, 40,
                                                                               80, 40, 40};

    int currentDataType = DefaultDataType;
    std::array<std::string, DirectoryCount> directories;
    std::array<int, StatisticalSignalCount> periods = DefaultPeriods;
    std::array<int, FilterPeriodCount> filterPeriods = DefaultFilterPeriods;
    std::array<int, StatisticalSignalCount> dataPoints = DefaultDataPoints;
    // The directory last chosen for CSV files, by default the program directory's "CSV".
    std::string csvDirectory;
    // Whether the engine takes a CSV issue's Adj Close column as its close.
    bool useAdjustedClose = false;

    static constexpr std::string_view CsvDirectoryName = "CSV";
    // The threads a signal run computes its rows on; 0 for every core. It follows the CSV
    // settings in the file only when it is not 0, so files that never set it stay as they were.
    int workerThreads = 0;
    static constexpr int MaximumWorkerThreads = 256;
    // The journal screen runs are recorded in; empty for the default one. It follows the
    // thread count (written as 0 then, if need be) only when set, so older files stay as
    // they were and older programs read a newer file as before.
    std::string journalPath;

    // Every value at its default; the directories are the program directory's
    // subdirectories "MS", "CPT", and so on (named only, never created).
    static Settings defaults(const std::filesystem::path &programDirectory);
    static std::string defaultDirectory(const std::filesystem::path &programDirectory,
                                        Directory directory);

    // The remembered directory of a data type (MetaStock, Computrac, CSI, ASCII,
    // FutureSource, EXCEL), if the type has one.
    static std::optional<Directory> directoryOfDataType(DataType type);

    // Takes the values from a settings file's text. Fails, leaving the settings as they were,
    // when the text has no first line or the second line lacks its two integers. Otherwise a
    // directory the text lacks takes its default, and a number it lacks (or that is not a
    // number, which ends the numbers) is 0, or 1 for the filter periods, until
    // bringIntoRange gives it its default.
    bool parse(std::string_view text, const std::filesystem::path &programDirectory);

    // The file's text; no line end after the last line. An empty directory, which the file
    // cannot carry, is written as its default.
    std::string toText(const std::filesystem::path &programDirectory) const;

    // The most a settings file may hold; a larger one is not read.
    static constexpr std::size_t MaximumFileBytes = std::size_t{64} * 1024;

    // Reads the program directory's settings file; false when it is missing, unreadable, no
    // regular file or larger than MaximumFileBytes.
    bool read(const std::filesystem::path &programDirectory,
              FileOperations &files = systemFileOperations());

    // Writes the settings file through a temporary file, so a failed write keeps the old one.
    bool write(const std::filesystem::path &programDirectory, std::string *errorText = nullptr,
               FileOperations &files = systemFileOperations()) const;

    // A current data type above 200 or below 0 becomes 100; a period, filter period or data
    // points value below 1 takes its default.
    void bringIntoRange();

    // The settings at start-up: the file's values, or the defaults when it cannot be read,
    // brought into range. wasRead tells which.
    static Settings load(const std::filesystem::path &programDirectory, bool *wasRead = nullptr,
                         FileOperations &files = systemFileOperations());

    // The directory word as written, and back.
    static std::string encodeDirectory(std::string_view directory);
    static std::string decodeDirectory(std::string_view word);

    bool operator==(const Settings &) const = default;
};

} // namespace winnow
