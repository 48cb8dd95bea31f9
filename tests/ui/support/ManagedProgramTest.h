#pragma once
#include <cctype>
#include <memory>
#include <string>

#include "RealInput.h"
#include "RunningProgramTest.h"

namespace vx::test {

/// A suite over one run of the program under the window manager the environment names
/// (VX_WINDOW_MANAGER), or under none.
class ManagedProgramTest : public RunningProgramTest {
protected:
    /// Call before the run starts, so that the manager meets the program's windows as
    /// they first come on screen; end it after the run.
    static void StartWindowManager() { manager = WindowManager::FromEnvironment(); }
    static void EndWindowManager() { manager.reset(); }
    /// Fails when the display is not managed as the environment asks, before the test and
    /// after it. Asked of the X server each time: a manager may die in the middle of a
    /// suite, and the tests after would run bare.
    void SetUp() override {
        const std::string before = ManagementFault();
        ASSERT_TRUE(before.empty()) << before;
        mManagedAtStart = true;
        RunningProgramTest::SetUp();
    }
    void TearDown() override {
        const std::string after = mManagedAtStart ? ManagementFault() : std::string();
        EXPECT_TRUE(after.empty()) << after << " at the test's end";
        RunningProgramTest::TearDown();
    }
    /// The mode, for screenshot folders: "bare" or the window manager's name.
    static std::string Under() { return WindowManager::Wanted().empty() ? "bare" : WindowManager::Wanted(); }

private:
    /// What is wrong with the display's management now; empty when nothing is.
    static std::string ManagementFault() {
        const std::string wanted = WindowManager::Wanted();
        const std::string running = RunningWindowManager();
        if (wanted.empty()) return running.empty() ? std::string() : running + " manages a display meant to be bare";
        if (!manager || !manager->Running()) return wanted + " did not start";
        if (running.empty()) return wanted + " no longer manages the display";
        const auto lower = [](std::string s) {
            for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
            return s;
        };
        if (lower(running) != lower(wanted)) return running + " manages the display, not " + wanted;
        return {};
    }

    static inline std::unique_ptr<WindowManager> manager;
    bool mManagedAtStart = false;
};

}  // namespace vx::test
