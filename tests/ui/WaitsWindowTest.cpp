#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/TestFolders.h"
#include "ui/support/GalleryFixture.h"
#include "ui/support/RealInput.h"

// The window tests' waits: they end on the wall clock, and once a test has used its share of
// its suite's time they give up at once, the first of them failing the test at its own line.

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

class Waits : public Gallery {};

// A slow check (a screen grab under the sanitizers) does not stretch a wait: with each check
// taking 100 ms a wait of a second makes at most nine, where rounds of 20 ms would make fifty.
TEST_F(Waits, EndOnTheWallClockHoweverLongTheirCheckTakes) {
    struct Wait {
        const char* name;
        std::function<bool(const std::function<bool()>&)> wait;
    };
    const std::vector<Wait> waits = {
        {"PumpUntil", [](const std::function<bool()>& done) { return PumpUntil(done, 1000); }},
        {"WaitUntil", [](const std::function<bool()>& done) { return vx::test::WaitUntil(done, 1s); }},
    };
    for (const Wait& w : waits) {
        SCOPED_TRACE(w.name);
        int checks = 0;
        EXPECT_FALSE(w.wait([&] {
            ++checks;
            std::this_thread::sleep_for(100ms);
            return false;
        }));
        EXPECT_LE(checks, 9);
    }
}

// With the suite's limit at one second the test's budget is soon used: a wait of a minute
// gives up and fails the test once, at its line, saying why; later waits give up at their
// first check without more failures, and an outcome that shows still counts.
TEST_F(Waits, GiveUpAtOnceWhenTheTestsBudgetIsUsed) {
    testing::TestPartResultArray failures;
    int line = 0, laterChecks = 0;
    bool first = true, later = true, shown = false;
    {
        const vx::test::ScopedEnv limit("VX_TEST_TIMEOUT", "1");
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        line = __LINE__ + 1;
        first = PumpUntil([] { return false; });
        const auto never = [&] {
            ++laterChecks;
            return false;
        };
        later = PumpUntil(never) || vx::test::WaitUntil(never);
        shown = vx::test::WaitUntil([] { return true; });
    }
    EXPECT_FALSE(first);
    EXPECT_FALSE(later);
    EXPECT_EQ(laterChecks, 2);
    EXPECT_TRUE(shown);
    ASSERT_EQ(failures.size(), 1);
    const testing::TestPartResult& failure = failures.GetTestPartResult(0);
    EXPECT_TRUE(failure.nonfatally_failed());
    EXPECT_EQ(failure.line_number(), line);
    EXPECT_THAT(failure.message(), HasSubstr("this wait gave up before its own limit of 60 s"));
    EXPECT_THAT(failure.message(), HasSubstr("the limit of its CTest entry (1 s)"));
}

}  // namespace
