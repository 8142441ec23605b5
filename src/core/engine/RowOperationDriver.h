#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace winnow {

struct EngineState;
class Sheet;
class UserInteraction;

// Runs one named operation over the issue rows of a worksheet: a signal column, a filter, a
// histogram or a single-issue graph. There is one driver per worksheet view; it works on that
// view's sheet with the shared engine state, and reaches the user only through the given
// interaction (questions, messages, beeps, the wait cursor, one event between rows).
//
// The three view members below persist between operations. Dialogs read and set them: the
// signals dialog sets IndexRow before Alpha or Beta, the graph commands read GraphRow and
// RowCount after a graph operation.
class RowOperationDriver {
public:
    RowOperationDriver(Sheet &sheet, EngineState &state, UserInteraction &user);

    // Runs the operation named (matched by its leading characters, ignoring case) and returns
    // 1 when it ran to its end, 0 when it was stopped, failed or found nothing to do (a filter
    // nobody passes returns 0).
    int RunRowOperation(const std::string &name);

    // The number of issue rows: the sheet's last used row, less one when column 1 of that row
    // is empty. Stores it in RowCount and returns it.
    int CountIssueRows();

    Sheet &sheet() const { return *m_sheet; }
    EngineState &state() const { return *m_state; }
    UserInteraction &user() const { return *m_user; }

    // The index row last found or chosen; -1 when a lookup found none.
    int IndexRow = -1;
    // The row a single-issue graph is about.
    int GraphRow = 1;
    // The number of issue rows in use, refreshed at the start of every operation.
    int RowCount = 10;
    // The directory that a relative data file path in a row is taken in (the program
    // directory); empty leaves such paths as they are.
    std::filesystem::path RelativePathBase;

private:
    enum class Family { SignalColumn, SignalFilter, ComparisonFilter, Histogram, SingleIssueGraph };

    static Family familyOf(const std::string &name);
    static bool needsIndex(const std::string &name);

    bool chooseGraphRow(const std::string &name);
    bool readIssueRow(int row, const std::string &name);
    std::string dataFilePath(int row) const;
    bool findIndexRow();
    bool readIndexRecordCount();
    void computeRow(int row, const std::string &name);
    void computeDifference(int row, const std::string &name);
    void runSignalColumn(const std::string &name);
    int runFilter(const std::string &name, Family family);
    void sortKeepingPassingRowsFirst(const std::vector<bool> &passed, bool hasIndexRow,
                                     int filterColumn, int sortKey);
    void moveRowToTop(int row);
    void runHistogram(const std::string &name);
    int finish();

    Sheet *m_sheet;
    EngineState *m_state;
    UserInteraction *m_user;
    int m_resultColumn = 0;
};

} // namespace winnow
