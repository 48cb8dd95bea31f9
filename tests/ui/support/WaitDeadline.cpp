/*
 * Keeps the steady-clock start of the process and of the current stretch, and turns the
 * VX_TEST_TIMEOUT limit into the budget that can shorten a WaitDeadline. A gtest listener,
 * registered during static initialisation, restarts the stretch and bumps its count at each test's
 * start and end. The constructor takes the earlier of the wait's own end and the budget's end, and
 * records whether the budget came first. Passed compares the stretch count with the one last
 * reported, so only the first budget-cut wait of a stretch adds a failure.
 */
#include "WaitDeadline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace vx::test {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Set during static initialisation, before any test runs; ProcessEnd counts the nine tenths from
// here.
const Clock::time_point gProcessStart = Clock::now();
// The stretch a budget is counted for: a test, or the suite's own work between tests.
Clock::time_point gStretchStart = gProcessStart;
// Counts the stretches begun so far; each test's start and end each add one.
int gStretch = 0;
// The stretch that last reported a cut wait; -1 matches no stretch, so the first cut in any
// stretch reports.
int gReportedIn = -1;

class StretchClock : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { Begin(); }
    void OnTestEnd(const testing::TestInfo&) override { Begin(); }
    static void Begin() {
        gStretchStart = Clock::now();
        ++gStretch;
    }
};

// Appending here puts the listener in place before main starts the tests; gtest's listener list
// owns the new object from then on.
[[maybe_unused]] const bool gListening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new StretchClock);
    return true;
}();

/// The limit of the suite's CTest entry; none when the suite runs without one.
std::optional<Seconds> EntryLimit() {
    const char* text = std::getenv("VX_TEST_TIMEOUT");
    double seconds = 0;
    // Unset, unparsable or non-positive text gives no budget; from_chars reads only a leading
    // number, so trailing text after it is ignored.
    if (!text || std::from_chars(text, text + std::strlen(text), seconds).ec != std::errc() || seconds <= 0)
        return std::nullopt;
    return Seconds(seconds);
}

Clock::time_point StretchEnd(Seconds limit) {
    // With a 60 s limit, a stretch that began at 100 s ends its budget at 130 s.
    return gStretchStart + std::chrono::duration_cast<Clock::duration>(limit / 2);
}

Clock::time_point ProcessEnd(Seconds limit) {
    // With a 60 s limit, the process budget ends 54 s after its start, whatever the test.
    return gProcessStart + std::chrono::duration_cast<Clock::duration>(limit * 0.9);
}

long long WholeSeconds(Clock::duration d) { return std::chrono::duration_cast<std::chrono::seconds>(d).count(); }

}  // namespace

WaitDeadline::WaitDeadline(std::chrono::milliseconds limit, std::source_location where)
    : mEnd(Clock::now() + limit), mLimit(limit), mWhere(where) {
    if (const std::optional<Seconds> entry = EntryLimit()) {
        // Example: limit 60 s, own limit 40 s, stretch started 10 s ago and process 50 s ago:
        // stretch end is 20 s from now, process end 4 s from now, so the wait ends in 4 s and the
        // budget is marked as first.
        const Clock::time_point budget = std::min(StretchEnd(*entry), ProcessEnd(*entry));
        if (budget < mEnd) {
            mEnd = budget;
            mBudgetFirst = true;
        }
    }
}

bool WaitDeadline::Passed() const {
    const Clock::time_point now = Clock::now();
    if (now < mEnd) return false;
    // A wait that ends by its own limit reports nothing here; its caller sees false from Await.
    if (mBudgetFirst && gReportedIn != gStretch) {
        gReportedIn = gStretch;
        const Seconds entry = EntryLimit().value_or(Seconds(0));
        // The message names whichever budget ended first: with limit 60 s, a process started at 0
        // and a stretch started at 30 s, the process end (54 s) comes before the stretch end (60
        // s), so it speaks of the suite.
        const bool suite = entry.count() > 0 && ProcessEnd(entry) < StretchEnd(entry);
        ADD_FAILURE_AT(mWhere.file_name(), int(mWhere.line()))
            << "this wait gave up before its own limit of " << WholeSeconds(mLimit) << " s: "
            << (suite ? "the suite has run " + std::to_string(WholeSeconds(now - gProcessStart)) +
                            " s, nine tenths of"
                      : "the test has run " + std::to_string(WholeSeconds(now - gStretchStart)) + " s, half")
            << " the limit of its CTest entry (" << entry.count()
            << " s); the test's later waits give up at once, so that it ends with its messages before that limit";
    }
    return true;
}

}  // namespace vx::test
