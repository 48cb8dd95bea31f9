// Starts of the program, each in a process of its own, one after another on the same
// user folder: what the start-up warnings' "do not show again" leaves for the next
// start, and a start whose data folder lacks its pictures.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/init.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "platform/system/FreeSpace.h"
#include "support/TestFolders.h"
#include "ui/CGPApp.h"
#include "ui/dialogs/CSelectTemplateDlg.h"
#include "ui/shell/CSplashWnd.h"
#include "ui/shell/CStartupWarningDlg.h"
#include "ui/support/ChildTest.h"
#include "ui/support/ProgramRun.h"
#include "ui/support/SecondStart.h"
#include "ui/support/WaitDeadline.h"

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace fs = std::filesystem;

namespace vx::test {
namespace {

constexpr char kSettings[] = "VellicorEX_Settings.ini";
constexpr char kDiskText[] = "Es ist nicht genügend freier Speicherplatz";
constexpr char kRightsText[] = "Einige Funktionen von TEVRA Vellicor EX";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// ---- one start, in the child process ----

/// Ticks the warning's box when asked, then presses its first button, as a user does:
/// through the X server, once the dialog is on the screen.
class WarningAnswerer {
public:
    WarningAnswerer(CStartupWarningDlg& dialog, bool tick, std::string shot)
        : mDialog(dialog), mTick(tick), mShot(std::move(shot)) {
        mTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
        mTimer.Start(100);
    }

private:
    static wxPoint Middle(wxWindow* window) {
        const wxRect r = window->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Click(wxWindow* window) {
        mSim.MouseMove(Middle(window));
        mSim.MouseClick();
    }
    void Step() {
        if (!mDialog.IsShownOnScreen()) return;
        switch (mStep++) {
        case 0: break;  // one more round: the window manager's placement settles
        case 1:
            Shot(&mDialog, mShot);
            if (mTick) Click(mDialog.CheckBox());
            break;
        default:
            if (mTick && !mDialog.CheckBox()->GetValue() && mStep < 300) return;
            mTimer.Stop();
            Click(mDialog.FindWindow(wxID_OK));
        }
    }

    CStartupWarningDlg& mDialog;
    bool mTick;
    std::string mShot;
    wxUIActionSimulator mSim;
    wxTimer mTimer;
    int mStep = 0;
};

/// The texts of a dialog's static texts, one after another.
std::string DialogText(wxWindow& dialog) {
    std::string text;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child)) text += std::string(label->GetLabel().utf8_str());
    return text;
}

/// Runs one start as the parent set it up (VX_START_* in the environment) and writes
/// what the user saw to VX_START_REPORT: "warning <text>", "message <text>" for the
/// toolkit's and the program's message boxes, "splash <w> <h> <picture>" and
/// "started <0|1>".
void RunOneStart() {
    std::ofstream report(Env("VX_START_REPORT"));
    // 5 GB free draws the warning; otherwise plenty, whatever this machine has.
    FakeFreeBytesForTests(uint64_t(Env("VX_START_LOW_DISK").empty() ? 1000 : 5) << 30);
    if (!Env("VX_START_RESTRICTED").empty()) {
        // The user-folder probe of this process finds its name taken: the folder reads as
        // one the user may not write, while the settings file in it stays writable.
        fs::create_directories(fs::path(Env("VELLICOREX_USER_DIR")) / (".write-probe-" + std::to_string(getpid())));
    }
    const bool tick = !Env("VX_START_TICK").empty();
    AnsweringHook hook;
    std::unique_ptr<WarningAnswerer> answerer;
    int warnings = 0;
    hook.answer = [&](wxDialog& dialog) -> std::optional<int> {
        if (dynamic_cast<CSelectTemplateDlg*>(&dialog)) return wxID_CANCEL;
        if (auto* warning = dynamic_cast<CStartupWarningDlg*>(&dialog)) {
            report << "warning " << DialogText(*warning) << "\n";
            answerer = std::make_unique<WarningAnswerer>(
                *warning, tick, "startupruns/" + Env("VX_START_NAME") + "-" + std::to_string(++warnings) + ".png");
            return wxID_NONE;  // shown as it is, answered through the screen
        }
        return std::nullopt;
    };
    static int argc = 1;
    static char arg0[] = "vellicorex";
    static char* argv[] = {arg0, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(wxTheApp->CallOnInit());
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* splash = dynamic_cast<CSplashWnd*>(window)) {
            Settle(5);
            const wxSize size = splash->GetSize();
            report << "splash " << size.x << " " << size.y << " " << splash->HasPicture() << "\n";
            if (splash->IsShownOnScreen()) Shot(splash, "startupruns/" + Env("VX_START_NAME") + "-splash.png");
        }
    const WaitDeadline end(std::chrono::seconds(60));
    while (!RunningApp().StartupComplete() && RunningApp().ExitStatus() == 0 && !end.Passed()) Settle(1);
    Settle(20);
    report << "started " << (RunningApp().StartupComplete() && RunningApp().ExitStatus() == 0) << "\n";
    hook.answer = nullptr;
    answerer.reset();
    EndProgram();
    for (const std::string& text : hook.shown) report << "message " << text << "\n";
}

[[maybe_unused]] const bool kChildTest =
    RegisterChildTest("VX_START_REPORT", "StartChild", "RunsOneStart", __FILE__, __LINE__, RunOneStart);

// ---- the suite, in the parent process ----

/// What one start showed.
struct Start {
    std::vector<std::string> warnings;
    std::vector<std::string> messages;
    std::optional<wxSize> splash;
    bool splashPicture = false;
    bool started = false;
    std::string failure;  // the child's own trouble, empty when it ran
};

/// The folders of a user who starts the program again and again.
class StartsTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"user", "temp", "home", "config", "cache", "share"})
            fs::create_directories(root.Path() / folder);
    }

    fs::path User() const { return root.Path() / "user"; }
    std::string SettingsText() const { return ReadFileBytes(User() / kSettings); }

    /// One start under name: with a temporary folder on a file system of 5 GB, with a
    /// user folder the user may not write, the warnings' box ticked, another data folder.
    Start Run(const std::string& name, bool lowDisk, bool restricted, bool tick,
              const std::optional<fs::path>& data = std::nullopt) {
        const fs::path report = root.Path() / (name + ".report");
        std::vector<std::string> env = {
            "VX_START_REPORT=" + report.string(),
            "VX_START_NAME=" + name,
            "GTEST_FILTER=StartChild.*",
            "VELLICOREX_USER_DIR=" + User().string(),
            "VELLICOREX_TEMP_DIR=" + (root.Path() / "temp").string(),
            "HOME=" + (root.Path() / "home").string(),
            "XDG_CONFIG_HOME=" + (root.Path() / "config").string(),
            "XDG_CACHE_HOME=" + (root.Path() / "cache").string(),
            "XDG_DATA_HOME=" + (root.Path() / "share").string(),
            "VX_START_LOW_DISK=" + std::string(lowDisk ? "1" : ""),
            "VX_START_RESTRICTED=" + std::string(restricted ? "1" : ""),
            "VX_START_TICK=" + std::string(tick ? "1" : ""),
        };
        if (data) env.push_back("VELLICOREX_DATA_DIR=" + data->string());
        Start start;
        const pid_t pid = SpawnProgram(fs::read_symlink("/proc/self/exe"), {}, root.Path(), env);
        if (pid <= 0) {
            start.failure = "the start could not be made";
            return start;
        }
        const WaitDeadline end(std::chrono::seconds(240));
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (end.Passed()) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                start.failure = "the start hung";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (start.failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            start.failure = "the start's own checks failed (status " + std::to_string(status) + ")";
        std::istringstream in(ReadFileBytes(report));
        for (std::string line; std::getline(in, line);) {
            const std::string kind = line.substr(0, line.find(' '));
            const std::string rest = line.size() > kind.size() ? line.substr(kind.size() + 1) : "";
            if (kind == "warning") start.warnings.push_back(rest);
            if (kind == "message") start.messages.push_back(rest);
            if (kind == "started") start.started = rest == "1";
            if (kind == "splash") {
                std::istringstream values(rest);
                int w = 0, h = 0, picture = 0;
                values >> w >> h >> picture;
                start.splash = wxSize(w, h);
                start.splashPicture = picture != 0;
            }
        }
        return start;
    }

    TestRoot root;
};

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) all += "\n  " + text;
    return all;
}

bool StartsWith(const std::vector<std::string>& texts, const std::string& prefix) {
    return texts.size() == 1 && texts.front().rfind(prefix, 0) == 0;
}

struct SwitchCase {
    const char* name;
    bool lowDisk;
    bool restricted;
    const char* text;    // how the warning begins
    const char* line;    // what a ticked box leaves in the settings file
};

class StartupWarningSwitches : public StartsTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(StartupWarningSwitches, TheTickedBoxSilencesTheWarningAtTheNextStart) {
    const SwitchCase& c = GetParam();
    const Start first = Run(std::string(c.name) + "-first", c.lowDisk, c.restricted, true);
    ASSERT_EQ(first.failure, "");
    EXPECT_TRUE(first.started);
    EXPECT_TRUE(StartsWith(first.warnings, c.text)) << Joined(first.warnings);
    EXPECT_TRUE(first.splashPicture) << "the shipped data folder has its splash picture";
    EXPECT_NE(SettingsText().find(std::string(c.line) + "\n"), std::string::npos)
        << "the settings file holds:\n" << SettingsText();

    const Start second = Run(std::string(c.name) + "-second", c.lowDisk, c.restricted, true);
    ASSERT_EQ(second.failure, "");
    EXPECT_TRUE(second.started);
    EXPECT_EQ(second.warnings, std::vector<std::string>{}) << "the switch stored at the first start is read";
    EXPECT_NE(SettingsText().find(std::string(c.line) + "\n"), std::string::npos) << "a later start keeps it";
}

TEST_P(StartupWarningSwitches, AnUntickedBoxShowsTheWarningAgain) {
    const SwitchCase& c = GetParam();
    for (const char* start : {"-unticked-first", "-unticked-second"}) {
        const Start run = Run(std::string(c.name) + start, c.lowDisk, c.restricted, false);
        ASSERT_EQ(run.failure, "");
        EXPECT_TRUE(run.started);
        EXPECT_TRUE(StartsWith(run.warnings, c.text)) << start << Joined(run.warnings);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Warnings, StartupWarningSwitches,
    testing::Values(SwitchCase{"disk-space", true, false, kDiskText, "HideHDDSpaceAlert=1"},
                    SwitchCase{"user-rights", false, true, kRightsText, "HideUsersAlert=1"}),
    [](const testing::TestParamInfo<SwitchCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

TEST_F(StartsTest, SwitchesWrittenByHandAreHonoured) {
    WriteFileBytes(User() / kSettings, "HideHDDSpaceAlert=1\nHideUsersAlert=1\n");
    const Start start = Run("by-hand", true, true, false);
    ASSERT_EQ(start.failure, "");
    EXPECT_TRUE(start.started);
    EXPECT_EQ(start.warnings, std::vector<std::string>{});

    // Set back to 0 by hand, each warning is shown again.
    WriteFileBytes(User() / kSettings, "HideHDDSpaceAlert=0\nHideUsersAlert=0\n");
    const Start again = Run("by-hand-cleared", true, true, false);
    ASSERT_EQ(again.failure, "");
    ASSERT_EQ(again.warnings.size(), 2u) << Joined(again.warnings);
    EXPECT_EQ(again.warnings[0].rfind(kDiskText, 0), 0u) << again.warnings[0];
    EXPECT_EQ(again.warnings[1].rfind(kRightsText, 0), 0u) << again.warnings[1];
}

/// The build's data folder with its pictures taken out or replaced by damaged files:
/// every other entry is a link to the real one.
fs::path DataFolderWithout(const fs::path& place, bool damaged) {
    const fs::path real = fs::read_symlink("/proc/self/exe").parent_path() / ".." / "share" / "vellicorex";
    const fs::path data = place / (damaged ? "data-damaged" : "data-bare");
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(real)) {
        const std::string name = entry.path().filename().string();
        const bool pictures = name == "VellicorEX.bmp" || name == "icons" || name == "bitmaps" || name == "cursors";
        if (!pictures) {
            fs::create_directory_symlink(fs::canonical(entry.path()), data / name);
        } else if (damaged) {
            // Every picture file there, with the same name and a few bytes that are none.
            if (entry.is_directory()) {
                for (const auto& file : fs::recursive_directory_iterator(entry.path()))
                    if (file.is_regular_file())
                        WriteFileBytes(data / fs::relative(file.path(), real), "kein Bild\n");
            } else {
                WriteFileBytes(data / name, "BM kein Bild\n");
            }
        }
    }
    return data;
}

TEST_F(StartsTest, MissingOrDamagedPicturesOfTheDataFolderHoldNothingUp) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged pictures" : "no pictures");
        const Start start = Run(damaged ? "pictures-damaged" : "pictures-missing", false, false, false,
                                DataFolderWithout(root.Path(), damaged));
        ASSERT_EQ(start.failure, "");
        EXPECT_TRUE(start.started);
        EXPECT_EQ(start.messages, std::vector<std::string>{}) << "no message box stands in the way";
        ASSERT_TRUE(start.splash.has_value()) << "the splash window opens";
        EXPECT_FALSE(start.splashPicture);
        // Its own size (96 x 60 dialog units), not a picture's.
        EXPECT_EQ(*start.splash, wxSize(144, 98));
    }
}

}  // namespace
}  // namespace vx::test
