#pragma once

namespace winnow {
class Sheet;
}

namespace winnow::gui {

// Follows one signal column of a generation run from outside the driver, which reports no
// progress of its own: the column it fills is the one after the last used column when the
// signal starts, the rows to do are the worksheet's issue rows, and a row is done once its
// cell in that column holds a result. The rows are counted each time the run lets an event
// through; each count goes on from where the last one stopped, so a whole column costs one
// pass over it.
class SignalRunProgress {
public:
    // How far a count looks past a row without a result, for rows that the driver leaves
    // empty (an issue whose value has no text).
    static constexpr int LookAhead = 64;

    // A signal starts on this worksheet.
    void start(const Sheet &sheet);
    // Counts the rows done so far.
    void update(const Sheet &sheet);
    // The signal ended: whatever it left, its rows are done with.
    void finish() { m_rowsDone = m_rowsToDo; }

    bool isActive() const { return m_column > 0; }
    int column() const { return m_column; }
    int rowsToDo() const { return m_rowsToDo; }
    int rowsDone() const { return m_rowsDone; }

private:
    int m_column = 0;
    int m_rowsToDo = 0;
    int m_rowsDone = 0;
};

} // namespace winnow::gui
