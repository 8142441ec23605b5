#pragma once

#include <cstddef>
#include <functional>

namespace winnow {

class Sheet;
class SignalColumnsRun;
class SignalsRunThread;
class UserInteraction;

// Has a task done on the thread that started a threaded run, soon after; called from any
// thread. The desktop program's event loop is one.
using TaskPoster = std::function<void(std::function<void()>)>;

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

// What comes after a turn of writing: waiting for the run's thread to post again (it is still
// computing), writing again on the next turn (rows were written, so the run's end comes on a
// turn of its own), or the run's end (the thread has ended and every row is written).
enum class AfterWriting { Wait, WriteAgain, ThreadEnded };
AfterWriting afterWriting(const WrittenRows &written, const SignalsRunThread &thread);

// Joins a run's thread that has ended; a failure on it is shown to the user, and false
// returned.
bool joinRunThread(SignalsRunThread &thread, UserInteraction &user);

// Writes every row still waiting, in one go (the thread has ended).
void writeRemainingRows(SignalsRunThread &thread, SignalColumnsRun &run, Sheet &sheet);

} // namespace winnow
