#pragma once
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
    /// Fails when the window manager asked for did not start.
    void SetUp() override {
        ASSERT_TRUE(WindowManager::Wanted().empty() || (manager && manager->Running()))
            << WindowManager::Wanted() << " did not start";
        RunningProgramTest::SetUp();
    }
    /// The mode, for screenshot folders: "bare" or the window manager's name.
    static std::string Under() { return WindowManager::Wanted().empty() ? "bare" : WindowManager::Wanted(); }

private:
    static inline std::unique_ptr<WindowManager> manager;
};

}  // namespace vx::test
