#pragma once
#include <chrono>
#include <source_location>

// The wall time a window test's waits may take. A wait ends once its outcome shows, or once
// its own limit has passed on the steady clock: counted in rounds instead, a slow check (a
// screen grab under the sanitizers) would stretch a minute to many. The waits of a test also
// share a budget from the limit of the suite's CTest entry (VX_TEST_TIMEOUT, in seconds):
// once the test has run half of that limit, or the suite's process nine tenths, every wait
// gives up at once, and the first to give up fails the test at its own line. A failing test
// then says why before the entry's limit ends the run without its messages. Without
// VX_TEST_TIMEOUT (a suite run by hand) only the waits' own limits hold.

namespace vx::test {

/// When one wait gives up: its own limit from now, or the end of the test's budget if that
/// comes first.
class WaitDeadline {
public:
    explicit WaitDeadline(std::chrono::milliseconds limit,
                          std::source_location where = std::source_location::current());

    /// Whether the wait must give up now. The first wait of a test that the budget ends
    /// adds a failure at where, saying so.
    bool Passed() const;

private:
    std::chrono::steady_clock::time_point mEnd;
    std::chrono::milliseconds mLimit;
    bool mBudgetFirst = false;
    std::source_location mWhere;
};

/// Calls pump until done() holds or end passed; whether done() held.
template <class Done, class Pump>
bool Await(Done&& done, Pump&& pump, const WaitDeadline& end) {
    while (!done()) {
        if (end.Passed()) return false;
        pump();
    }
    return true;
}

}  // namespace vx::test
