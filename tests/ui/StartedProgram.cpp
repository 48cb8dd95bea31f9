/*
 * Starts the real program once for the whole test binary, as a gtest global environment. SetUp
 * creates a test root, points the temp and user folder variables below it and installs a hook that
 * cancels the template chooser that start-up opens. It then starts wx, waits for start-up to
 * finish or fail, and clears the hook. TearDown ends the program before it restores the variables
 * and deletes the folders. The three free functions read this single instance.
 */
#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <wx/app.h>
#include <wx/init.h>

#include "ui/support/ProgramRun.h"
#include "ui/support/RealInput.h"
#include "support/TestFolders.h"
#include "ui/CGPApp.h"
#include "ui/dialogs/CSelectTemplateDlg.h"

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx::test {
namespace {

class StartedProgram : public testing::Environment {
public:
    void SetUp() override {
        root = std::make_unique<TestRoot>();
        temp = std::make_unique<ScopedEnv>("VELLICOREX_TEMP_DIR", (root->Path() / "temp").string());
        user = std::make_unique<ScopedEnv>("VELLICOREX_USER_DIR", (root->Path() / "user").string());
        hook = std::make_unique<AnsweringHook>();
        // Start-up opens New: this user cancels the template chooser.
        hook->answer = [](wxDialog& dialog) -> std::optional<int> {
            if (dynamic_cast<CSelectTemplateDlg*>(&dialog)) return wxID_CANCEL;
            return std::nullopt;
        };
        static int argc = 1;
        static char arg0[] = "vellicorex";
        static char* argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        // The splash pause runs out on the program's own timer.
        EXPECT_TRUE(WaitUntil([] { return RunningApp().StartupComplete() || RunningApp().ExitStatus() != 0; }))
            << "the start-up never completed";
        // True only when start-up completed and the status is 0; a timed-out wait leaves it false.
        started = RunningApp().StartupComplete() && RunningApp().ExitStatus() == 0;
        hook->answer = nullptr;
        Settle(20);
    }
    void TearDown() override {
        // The program ends while its folder variables and root still exist; the members are then
        // released in reverse order of creation.
        EndProgram();
        hook.reset();
        user.reset();
        temp.reset();
        root.reset();
    }

    std::unique_ptr<TestRoot> root;
    std::unique_ptr<ScopedEnv> temp;
    std::unique_ptr<ScopedEnv> user;
    std::unique_ptr<AnsweringHook> hook;
    bool started = false;
};

// gtest takes ownership of the environment. The typed pointer is kept so the accessors below can
// reach its members.
StartedProgram* const gRun =
    static_cast<StartedProgram*>(testing::AddGlobalTestEnvironment(new StartedProgram));

}  // namespace

bool ProgramStarted() { return gRun->started; }
const std::filesystem::path& RunFolder() { return gRun->root->Path(); }
AnsweringHook& RunHook() { return *gRun->hook; }

}  // namespace vx::test
