#pragma once

#include <cstddef>

namespace winnow {

class Sheet;
class SignalColumnsRun;
class SignalsRunThread;

// What one turn of writing a threaded run's computed rows did: the rows written, and whether
// more wait, so that the owning thread should come back on its next turn.
struct WrittenRows {
    std::size_t written = 0;
    bool more = false;
};

// Writes the rows the run's thread has computed into the run's worksheet, in batches whose
// changes the worksheet's views hear of at once, until no row waits or the writing time of
// one turn (about 20 ms) is spent; then the event loop gets its turn. A worksheet of few rows
// is written a small batch a turn, so that its progress shows in steps.
WrittenRows writeComputedRows(SignalsRunThread &thread, SignalColumnsRun &run, Sheet &sheet);

// Writes every row still waiting, in one go (the thread has ended).
void writeRemainingRows(SignalsRunThread &thread, SignalColumnsRun &run, Sheet &sheet);

} // namespace winnow
