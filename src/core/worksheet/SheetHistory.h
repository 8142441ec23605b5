// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// The undo and redo history of one worksheet. It keeps a copy of the sheet as it was at the
// last checkpoint; each checkpoint compares the sheet with that copy and records what
// changed as one step: the band of rows between the first and the last changed row (cells,
// formats, row headings and heights, before and after), the column headings, widths and
// formats when they changed, and the selection before and after (that of the view the
// document's commands came from, which undo and redo give back to the view that asks). Because
// the steps come from comparing states, every command that changes a sheet (an edit, a fill,
// a sort, a paste, a signal column, a ranking, an import) is undone the same way, whoever
// made the change.
//
// Memory is bounded two ways: at most MaxSteps steps are kept, and the steps together may
// hold at most a byte budget (estimated from the cells' and texts' storage); the oldest steps
// go first. A single step larger than the whole budget is not kept, and the history before it
// is dropped, since it could no longer be reached. The copy of the sheet costs one more sheet.
class SheetHistory {
public:
    static constexpr int DefaultMaxSteps = 100;
    static constexpr std::size_t DefaultByteBudget = std::size_t{64} << 20;

    explicit SheetHistory(int maxSteps = DefaultMaxSteps,
                          std::size_t byteBudget = DefaultByteBudget);
    ~SheetHistory();
    SheetHistory(const SheetHistory &) = delete;
    SheetHistory &operator=(const SheetHistory &) = delete;

    // Forgets every step and takes the sheet as it is now as the starting point (a new or
    // loaded worksheet, which is what its file holds).
    void reset(const Sheet &sheet, const SheetSelection &selection = {});

    // Records the changes made to the sheet since the last checkpoint as one step named
    // label ("Paste", say). Returns false when nothing changed (no step is made).
    bool checkpoint(const Sheet &sheet, const SheetSelection &selection, std::string_view label);

    // The user moved the selection: the next step starts from it, so that undoing that step
    // gives back the selection the user had before the command. Changes made since the last
    // checkpoint started from the selection before them, so then nothing is taken.
    void noteSelection(const Sheet &sheet, const SheetSelection &selection);

    // Whether the sheet differs from the state of the last checkpoint.
    bool hasPendingChanges(const Sheet &sheet) const;

    bool canUndo() const { return m_position > 0; }
    bool canRedo() const;
    // The name of the step Undo or Redo would take back or do again; empty when none.
    std::string undoLabel() const;
    std::string redoLabel() const;

    // Takes back the last step, or does the last undone step again. The sheet must be as the
    // last checkpoint left it (checkpoint first). The selection is set to the one the step
    // started or ended with. Returns the modified mark the document has after it, or nothing
    // when there was no step.
    std::optional<bool> undo(Sheet &sheet, SheetSelection &selection);
    std::optional<bool> redo(Sheet &sheet, SheetSelection &selection);

    // The modified mark of the current state: set unless it is the state the file holds.
    bool isModified() const;
    // The worksheet was saved: the current state is the one on disk, so undoing or redoing
    // back to it clears the modified mark and every other state sets it.
    void noteSaved();
    // Something the history does not keep changed what would be saved (a view option): no
    // state of the history is the saved one any more.
    void noteUnsavedChange();

    int stepCount() const;
    std::size_t bytesUsed() const { return m_bytes; }
    int maxSteps() const { return m_maxSteps; }
    std::size_t byteBudget() const { return m_byteBudget; }

private:
    struct Step;

    static std::size_t estimateBytes(const Step &step);
    void apply(const Step &step, bool forward, Sheet &sheet, SheetSelection &selection);
    void dropOldest();

    int m_maxSteps;
    std::size_t m_byteBudget;
    std::unique_ptr<Sheet> m_base;    // the sheet as of the last checkpoint
    SheetSelection m_baseSelection;   // the selection then
    std::uint64_t m_baseRevision = 0; // the sheet's revision then
    std::vector<Step> m_steps;
    std::size_t m_position = 0; // steps before this one are done
    std::size_t m_bytes = 0;
    // The position whose state is the saved file, or nothing when no kept state is.
    std::optional<std::size_t> m_savedPosition = 0;
};

} // namespace winnow
