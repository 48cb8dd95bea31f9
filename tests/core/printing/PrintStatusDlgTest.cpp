/*
 * Tests CPrintStatusDlg, which drives a progress window through the PrintStatusWindow interface,
 * with RecordingStatusWindow recording every call. Create disables the owner and sets a range of 0
 * to 10. SetPos and StepIt move the bar and the percent text. Texts are sent only when they
 * change, and every call pumps the window's messages. Cancel only raises a flag. Destroying the
 * window, whether explicitly or through the destructor, happens once and enables the owner again
 * only if it was enabled before Create.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "printing/CPrintStatusDlg.h"

namespace vx {
namespace {

/// Records what reaches the window; the owner starts enabled.
struct RecordingStatusWindow : PrintStatusWindow {
    bool created = false;
    bool createAnswer = true;
    bool ownerEnabled = true;
    int destroys = 0;
    int pumps = 0;
    std::vector<std::string> percents;
    std::vector<std::string> statuses;
    std::vector<std::pair<int32_t, int32_t>> ranges;
    std::vector<int32_t> positions;

    // Holds the callback the dialog passes to Create, so a test can press the cancel button by
    // calling it.
    std::function<void()> cancel;
    bool Create(std::function<void()> onCancel) override {
        cancel = std::move(onCancel);
        // Records the answer as the window's created state and returns it; setting createAnswer to
        // false simulates a window that cannot be made.
        return created = createAnswer;
    }
    void Destroy() override {
        created = false;
        ++destroys;
    }
    bool IsOwnerEnabled() const override { return ownerEnabled; }
    void EnableOwner(bool enable) override { ownerEnabled = enable; }
    void SetBarRange(int32_t lower, int32_t upper) override { ranges.push_back({lower, upper}); }
    void SetBarPos(int32_t p) override { positions.push_back(p); }
    void SetPercentText(const std::string& t) override { percents.push_back(t); }
    void SetStatusText(const std::string& t) override { statuses.push_back(t); }
    // Counts the pumps and always returns true.
    bool Pump() override {
        ++pumps;
        return true;
    }
};

TEST(PrintStatus, PercentFollowsThePositionWithinTheBounds) {
    RecordingStatusWindow window;
    CPrintStatusDlg status(window);
    // Create returns 1 when the window is made and 0 when it is not.
    ASSERT_EQ(status.Create(), 1);
    EXPECT_EQ(window.ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, 10}}));
    status.SetPos(0);
    status.SetPos(5);
    status.SetPos(10);
    EXPECT_EQ(window.percents, (std::vector<std::string>{"0%", "50%", "100%"}));

    struct Case {
        int32_t position, lower, upper;
        const char* text;
    };
    // Within the bounds the percent is the share of the range, truncated: 3 of 7 is 300 / 7 =
    // 42.8, shown as 42%. The full 32-bit range must still read 100%.
    const Case cases[] = {
        {0, 0, 10, "0%"},          {10, 0, 10, "100%"},  {3, 0, 7, "42%"},
        {20, 0, 10, "0%"},          // 200 % wraps to 0 %
        {15, 0, 10, "50%"},         // 150 % wraps to 50 %
        {7, 7, 7, "0%"},            // equal bounds show 0 %
        {100000, 0, 200000, "50%"},  // bounds beyond 16 bits do not wrap
        {INT32_MAX, 0, INT32_MAX, "100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPrintStatusDlg::FormatPercent(c.position, c.lower, c.upper), c.text)
            << c.position << " in " << c.lower << ".." << c.upper;
}

TEST(PrintStatus, StepPastTheUpperBoundChangesNothing) {
    RecordingStatusWindow window;
    CPrintStatusDlg status(window);
    ASSERT_EQ(status.Create(), 1);
    status.SetRange(0, 3);
    status.SetPos(1);
    // StepIt returns the position before the step: from 1 it returns 1 and moves the bar to 2,
    // which is 2 of 3, truncated to 66%.
    EXPECT_EQ(status.StepIt(), 1);
    EXPECT_EQ(window.positions.back(), 2);
    EXPECT_EQ(window.percents.back(), "66%");
    EXPECT_EQ(status.StepIt(), 2);
    const size_t positions = window.positions.size();
    const size_t percents = window.percents.size();
    // At the upper bound a step returns 3 and sends nothing to the window, as the unchanged counts
    // below show.
    EXPECT_EQ(status.StepIt(), 3);  // 4 would pass 3
    EXPECT_EQ(status.StepIt(), 3);
    EXPECT_EQ(window.positions.size(), positions);
    EXPECT_EQ(window.percents.size(), percents);
    EXPECT_EQ(window.positions.back(), 3);
    EXPECT_EQ(window.percents.back(), "100%");

    // A range of more than 65,535 bands steps to its end.
    status.SetRange(0, 70000);
    status.SetPos(69999);
    status.StepIt();
    EXPECT_EQ(window.positions.back(), 70000);
    // SetPos returns the previous position, here the 70000 reached by the last step.
    EXPECT_EQ(status.SetPos(0), 70000);
    EXPECT_EQ(window.ranges.back(), (std::pair<int32_t, int32_t>{0, 70000}));
}

TEST(PrintStatus, UnchangedTextsAreNotSentAndEveryCallPumps) {
    RecordingStatusWindow window;
    CPrintStatusDlg status(window);
    ASSERT_EQ(status.Create(), 1);
    status.SetStatusText("Seite 1 /2 wird gespoolt.");
    // The repeated text is not sent again.
    status.SetStatusText("Seite 1 /2 wird gespoolt.");
    status.SetStatusText("Seite 2 /2 wird gespoolt.");
    EXPECT_EQ(window.statuses, (std::vector<std::string>{"Seite 1 /2 wird gespoolt.", "Seite 2 /2 wird gespoolt."}));

    status.SetRange(0, 1000);
    // Five steps of 1000 are 0.5%, truncated to 0%; the first 0% is sent and the same text is not
    // resent.
    for (int i = 0; i < 5; ++i) status.StepIt();  // 0.5 %: still 0 %
    EXPECT_EQ(window.percents, std::vector<std::string>{"0%"});

    const int before = window.pumps;
    status.SetPos(3);
    status.StepIt();
    status.IsCancelled();
    status.SetStatusText("x");
    // Each of the four calls pumps exactly once, whether or not it sends anything to the window.
    EXPECT_EQ(window.pumps, before + 4);
}

TEST(PrintStatus, CancelOnlySetsTheFlagAndTheOwnerComesBack) {
    RecordingStatusWindow window;
    {
        CPrintStatusDlg status(window);
        ASSERT_EQ(status.Create(), 1);
        EXPECT_FALSE(window.ownerEnabled);
        EXPECT_FALSE(status.IsCancelled());
        // The button callback and OnCancel both raise the same flag, and asking IsCancelled again
        // does not clear it.
        window.cancel();  // the button
        status.OnCancel();  // Escape
        EXPECT_TRUE(status.IsCancelled());
        EXPECT_TRUE(status.IsCancelled());
        EXPECT_TRUE(window.created) << "the job closes the window, not Cancel";
        EXPECT_EQ(window.destroys, 0);
    }
    // The destructor destroyed the window and enabled the owner.
    EXPECT_EQ(window.destroys, 1);
    EXPECT_TRUE(window.ownerEnabled);

    // An owner that was disabled already stays disabled.
    RecordingStatusWindow disabledOwner;
    disabledOwner.ownerEnabled = false;
    CPrintStatusDlg second(disabledOwner);
    ASSERT_EQ(second.Create(), 1);
    // A second DestroyWindow does nothing: the window is destroyed once, and an owner that was
    // already disabled is not enabled.
    second.DestroyWindow();
    second.DestroyWindow();
    EXPECT_FALSE(disabledOwner.ownerEnabled);
    EXPECT_EQ(disabledOwner.destroys, 1);

    // A window that cannot be made gives the owner back at once.
    RecordingStatusWindow failing;
    failing.createAnswer = false;
    CPrintStatusDlg third(failing);
    // When the window cannot be made, Create returns 0 and the owner is enabled again at once.
    EXPECT_EQ(third.Create(), 0);
    EXPECT_TRUE(failing.ownerEnabled);
}

}  // namespace
}  // namespace vx
