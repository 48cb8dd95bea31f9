#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "ui/support/BannerJob.h"
#include "ui/support/ProgramRun.h"
#include "ui/support/RealInput.h"
#include "ui/support/RunningProgramTest.h"
#include "ui/support/ScreenWatcher.h"
#include "document/LayoutDocument.h"
#include "host/HostService.h"
#include "model/CLayoutSetting.h"
#include "model/ObjectList.h"
#include "platform/system/Folders.h"
#include "platform/system/StringTable.h"
#include "support/printing/FileQueueOutput.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/PrintStatusDialog.h"
#include "ui/document/GPDocument.h"
#include "ui/shell/CommandIds.h"
#include "view/EditCommands.h"
#include "view/PrintJob.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx::test {
namespace {

constexpr const char* kRollQueue = "Proof 24 Datei";

/// What the job told its status window, and when.
struct JobEvent {
    Clock::time_point at;
    std::string status;  // the status text shown from then on
    int32_t position = 0;
};

/// A pump the job asked for: when it began and ended, and the status shown then.
struct PumpEvent {
    Clock::time_point at;
    std::string status;
    Clock::time_point end{};
};

/// A percentage the job showed beside its bar, and when.
struct PercentEvent {
    Clock::time_point at;
    std::string text;
};

/// What a job showed on its status window.
struct JobLog {
    std::vector<JobEvent> events;
    std::vector<PercentEvent> percents;
    std::vector<PumpEvent> pumps;
    Clock::time_point created{}, closing{}, destroyed{};
    Clock::time_point cancelled{};  // when the window told the job of Abbrechen
    std::string Status() const { return events.empty() ? std::string() : events.back().status; }
    long long Ms(Clock::time_point t) const {
        return (long long)std::chrono::duration_cast<milliseconds>(t - created).count();
    }
};

/// The program's own status window, telling the test what the job shows on it.
class ObservedWindow final : public PrintStatusWindow {
public:
    ObservedWindow(std::unique_ptr<PrintStatusWindow> real, JobLog& log, std::function<void(ObservedWindow&)> onStatus)
        : mReal(std::move(real)), mLog(log), mOnStatus(std::move(onStatus)) {}
    bool Create(std::function<void()> onCancel) override {
        mLog.created = Clock::now();
        return mReal->Create([this, onCancel = std::move(onCancel)] {
            if (mLog.cancelled == Clock::time_point{}) mLog.cancelled = Clock::now();
            if (onCancel) onCancel();
        });
    }
    void Destroy() override {
        mLog.closing = Clock::now();
        mReal->Destroy();
        mLog.destroyed = Clock::now();
    }
    bool IsOwnerEnabled() const override { return mReal->IsOwnerEnabled(); }
    void EnableOwner(bool enable) override { mReal->EnableOwner(enable); }
    void SetBarRange(int32_t lower, int32_t upper) override { mReal->SetBarRange(lower, upper); }
    void SetBarPos(int32_t position) override {
        mReal->SetBarPos(position);
        mLog.events.push_back({Clock::now(), mLog.Status(), position});
    }
    void SetPercentText(const std::string& text) override {
        mReal->SetPercentText(text);
        if (mLog.percents.empty() || mLog.percents.back().text != text) mLog.percents.push_back({Clock::now(), text});
    }
    void SetStatusText(const std::string& text) override {
        mReal->SetStatusText(text);
        mLog.events.push_back({Clock::now(), text, mLog.events.empty() ? 0 : mLog.events.back().position});
        if (mOnStatus) mOnStatus(*this);
    }
    bool Pump() override {
        mLog.pumps.push_back({Clock::now(), mLog.Status()});
        const bool going = mReal->Pump();
        mLog.pumps.back().end = Clock::now();
        return going;
    }

    PrintStatusDialog* Dialog() const {
        auto* wx = dynamic_cast<WxPrintStatusWindow*>(mReal.get());
        return wx ? wx->Dialog() : nullptr;
    }
    std::string Status() const { return mLog.Status(); }

private:
    std::unique_ptr<PrintStatusWindow> mReal;
    JobLog& mLog;
    std::function<void(ObservedWindow&)> mOnStatus;
};

/// The program's print services, with its status window observed; installed in their
/// place while it lives.
class ObservingServices final : public PrintJobServices {
public:
    ObservingServices() : mReal(HostService<PrintJobServices>()), mInstalled(this) {}
    /// Whether the program had print services to observe.
    bool Observing() const { return mReal != nullptr; }

    std::optional<PrintSetup> ProvideDevice(CLayoutSetting& layout) override { return mReal->ProvideDevice(layout); }
    std::unique_ptr<SpoolJob> CreateJob(const PrintSetup& setup, MessagePort& messages, SpoolPump pump) override {
        return mReal->CreateJob(setup, messages, std::move(pump));
    }
    std::unique_ptr<PrintStatusWindow> CreateStatusWindow() override {
        ++jobs;
        return std::make_unique<ObservedWindow>(mReal->CreateStatusWindow(), log, onStatus);
    }

    std::function<void(ObservedWindow&)> onStatus;
    JobLog log;
    int jobs = 0;

private:
    PrintJobServices* mReal;
    ScopedHostService<PrintJobServices> mInstalled;
};

/// Where the dialog's controls lie in a grab of it.
struct StatusLayout {
    wxRect fixed, bar, percent, status, cancel;
    wxPoint cancelOnScreen;
};

StatusLayout LayoutOf(PrintStatusDialog& dialog, const wxPoint& windowOnScreen) {
    const auto at = [&](wxWindow* w) {
        wxRect r = w->GetScreenRect();
        r.Offset(-windowOnScreen.x, -windowOnScreen.y);
        return r;
    };
    StatusLayout l;
    l.fixed = at(dialog.FindWindow(PrintStatusDialog::kFixedText));
    l.bar = at(dialog.Progress());
    l.percent = at(dialog.Percent());
    l.status = at(dialog.Status());
    wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
    l.cancel = at(cancel);
    const wxRect c = cancel->GetScreenRect();
    l.cancelOnScreen = wxPoint(c.x + c.width / 2, c.y + c.height / 2);
    return l;
}

/// The program with a file queue for the sheet printer (its default) and one for the roll
/// printer, printing into a folder of the suite's own.
class PrintStatusRun : public FileQueueSuite {
protected:
    static void SetUpTestSuite() {
        run = new FileQueueRun([](const fs::path& user, const fs::path& output) {
            WriteShippedFileQueue(user, output, {{kRollQueue, "TEVRA Proof 24"}});
        });
        if (CMainFrame* frame = CMainFrame::Get()) frame->SetSize(wxSize(1100, 900));
        Settle(20);
    }

    /// New from "Banner_Rolle" made for queue, with four camera pictures on the roll.
    static CLayoutSetting* NewBanner(const std::string& queue);
};

/// The print-settings pane's printer list: the choice of the main window that lists queue.
wxChoice* PrinterChoice(wxWindow* window, const std::string& queue) {
    if (auto* choice = dynamic_cast<wxChoice*>(window); choice && choice->FindString(wxString::FromUTF8(queue)) >= 0)
        return choice;
    for (wxWindow* child : window->GetChildren())
        if (wxChoice* found = PrinterChoice(child, queue)) return found;
    return nullptr;
}

CLayoutSetting* PrintStatusRun::NewBanner(const std::string& queue) {
    ChosenTemplate banner;
    banner.path = UserFolder() / "Templates" / "Banner_Rolle.kqt";
    {
        ScopedHostService<SettingsDialogs> chooser(&banner);
        MenuCommand(kCmdNew);
    }
    GPDocument* doc = OpenDocument();
    CLayoutSetting* layout = doc ? doc->Core().GetLayout() : nullptr;
    if (!layout) return nullptr;
    if (layout->Texts().printerName != queue) {
        // The user picks the printer in the print-settings pane.
        wxChoice* printers = PrinterChoice(CMainFrame::Get(), queue);
        if (!printers) return nullptr;
        printers->SetSelection(printers->FindString(wxString::FromUTF8(queue)));
        wxCommandEvent chosen(wxEVT_CHOICE, printers->GetId());
        chosen.SetEventObject(printers);
        chosen.SetInt(printers->GetSelection());
        printers->GetEventHandler()->ProcessEvent(chosen);
        EXPECT_TRUE(WaitUntil([&] { return layout->Texts().printerName == queue; })) << "the printer was not taken";
    }
    ChosenPictures files;
    files.files = WriteCameraPictures(run->Root() / "Kamera", 4);
    {
        ScopedHostService<ToolWindows> dialog(&files);
        MenuCommand(kCmdLoadImage);
    }
    const int placed = int(files.files.size());
    EXPECT_TRUE(WaitUntil([&] { return CountObjectsOfKind(layout->ItemListHead(), kKindImage) == placed; }))
        << "the pictures were not placed";
    return layout;
}

/// The files of folder, named relative to it.
std::set<fs::path> FilesIn(const fs::path& folder) {
    std::set<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) files.insert(e.path().filename());
    return files;
}

/// Presses Ctrl+P on the main window as the user does and lets the program run until
/// the job's window is gone.
void PrintWithCtrlP(const ObservingServices& services) {
    CMainFrame::Get()->Raise();
    ASSERT_TRUE(WaitUntil([] { return KeysReach(CMainFrame::Get()); })) << "the keys do not reach the main window";
    wxUIActionSimulator keys;
    keys.Char('p', wxMOD_CONTROL);
    ASSERT_TRUE(WaitUntil([&] { return services.jobs > 0; })) << "Ctrl+P started no job";
    // The job runs on the program's loop: what it does after its window went is done
    // when the wait sees it gone.
    ASSERT_TRUE(WaitUntil([&] { return services.log.destroyed != Clock::time_point{}; })) << "the job did not end";
}

/// The window as it looks at rest, for comparing its fixed parts.
WindowGrab RestingLook() {
    WxPrintStatusWindow window(CMainFrame::Get());
    if (!window.Create([] {})) return {};
    Repaint(window.Dialog());
    ScreenWatcher watcher("Druckstatus", milliseconds(1000));
    WindowGrab look = watcher.GrabNow();
    window.Destroy();
    Settle(5);
    return look;
}

double Share(int64_t pixels, const wxRect& r) { return double(pixels) / (double(r.width) * r.height); }

/// The window's grabs of the job show it drawn whenever they were taken: on the screen
/// with its texts, bar and button before the first picture is matched, never black, and
/// in the job's longest step the bar and the texts move, each percentage the job gives
/// is shown, and the job hands the program's loop turns between the bar's steps.
TEST_F(PrintStatusRun, TheWindowIsDrawnFromTheStartAndMovesThroughTheLongestStep) {
    for (const std::string& queue : {std::string(kRollQueue), std::string(kShippedFileQueue)}) {
        SCOPED_TRACE(queue);
        CLayoutSetting* layout = NewBanner(queue);
        ASSERT_NE(layout, nullptr);
        ASSERT_TRUE(layout->GetBanner());
        ASSERT_EQ(layout->Texts().printerName, queue);
        const WindowGrab resting = RestingLook();
        ASSERT_FALSE(resting.Empty()) << "no display to watch";

        ObservingServices services;
        ASSERT_TRUE(services.Observing());
        ScreenWatcher watcher("Druckstatus", milliseconds(100));
        ASSERT_TRUE(watcher.Running());

        // What the screen shows the moment the first picture's matching begins.
        const std::string matchingFirst = MessageText(IDS_PRINT_COLOUR_MATCHING, {0LL, 4LL});
        WindowGrab atStart;
        StatusLayout where;
        services.onStatus = [&](ObservedWindow& window) {
            if (window.Status() != matchingFirst || !atStart.Empty()) return;
            atStart = watcher.GrabNow();
            if (PrintStatusDialog* dialog = window.Dialog(); dialog && !atStart.Empty())
                where = LayoutOf(*dialog, dialog->GetScreenPosition());
        };
        const std::set<fs::path> printedBefore = FilesIn(run->Output());
        run->Hook().shown.clear();
        PrintWithCtrlP(services);
        watcher.Stop();
        ASSERT_EQ(services.jobs, 1) << "no print job ran";
        const JobLog& log = services.log;
        ASSERT_NE(log.destroyed, Clock::time_point{}) << "the job did not end";
        EXPECT_TRUE(run->Hook().shown.empty()) << run->Hook().shown.front();
        EXPECT_EQ(FilesIn(run->Output()).size(), printedBefore.size() + 1) << "one proof printed";

        ASSERT_FALSE(atStart.Empty()) << "the window was not on the screen when the first picture was matched";
        ASSERT_FALSE(where.cancel.IsEmpty());
        atStart.Image().SaveFile((OutputFolder() / ("print-status-start-" + queue + ".png")).string(),
                                 wxBITMAP_TYPE_PNG);
        const wxRect whole(0, 0, atStart.width, atStart.height);
        EXPECT_LT(atStart.BlackShare(whole), 0.02) << "black at the start";
        for (const wxRect& part : {where.fixed, where.cancel, where.bar})
            EXPECT_LT(Share(atStart.Differing(resting, part), part), 0.02) << "not drawn at the start";
        EXPECT_GT(atStart.Differing(resting, where.status), 0) << "the job's first status text is not shown";

        // Every grab from then on while the job ran shows the window drawn, its button whole.
        const std::vector<WindowGrab>& grabs = watcher.Grabs();
        ASSERT_GT(grabs.size(), 20u);
        int undrawn = 0;
        for (const WindowGrab& g : grabs)
            if (g.at > atStart.at && g.at < log.closing &&
                (g.BlackShare(whole) > 0.02 || Share(g.Differing(resting, where.cancel), where.cancel) > 0.02))
                ++undrawn;
        EXPECT_EQ(undrawn, 0) << "of " << grabs.size() << " grabs";

        // The first picture's matching shows its own status text while it runs.
        Clock::time_point firstMatched = log.destroyed;
        for (const JobEvent& e : log.events)
            if (e.status == MessageText(IDS_PRINT_COLOUR_MATCHING, {1LL, 4LL})) {
                firstMatched = e.at;
                break;
            }
        bool statusShown = false;
        for (const WindowGrab& g : grabs)
            if (g.at > atStart.at && g.at < firstMatched && g.Differing(atStart, where.status) > 0) statusShown = true;
        EXPECT_TRUE(statusShown) << "the matching's text did not appear while the first picture was matched";

        // The longest step: the longest time one status text was shown.
        Clock::time_point stepStart{}, stepEnd{};
        std::string stepText;
        for (size_t i = 0; i < log.events.size(); ++i) {
            size_t j = i;
            while (j < log.events.size() && log.events[j].status == log.events[i].status) ++j;
            const Clock::time_point end = j < log.events.size() ? log.events[j].at : log.destroyed;
            if (end - log.events[i].at > stepEnd - stepStart) {
                stepStart = log.events[i].at;
                stepEnd = end;
                stepText = log.events[i].status;
            }
            i = j - 1;
        }
        SCOPED_TRACE("the longest step: \"" + stepText + "\", " + std::to_string(log.Ms(stepEnd) - log.Ms(stepStart)) +
                     " ms");
        std::vector<const WindowGrab*> inStep;
        for (const WindowGrab& g : grabs)
            if (g.at > stepStart && g.at < stepEnd) inStep.push_back(&g);
        // Enough grabs to watch the bar move, however long the step took.
        ASSERT_GE(inStep.size(), 10u) << "no long step to watch";
        inStep[inStep.size() / 2]->Image().SaveFile(
            (OutputFolder() / ("print-status-longest-step-" + queue + ".png")).string(), wxBITMAP_TYPE_PNG);
        const wxRect moving = where.bar.Union(where.percent);
        int barStates = 1;
        for (size_t i = 1; i < inStep.size(); ++i) barStates += inStep[i]->Differing(*inStep[i - 1], moving) != 0;
        EXPECT_GE(barStates, 4) << "the bar hardly moved";
        // The window shows each percentage the job gives it: once two pumps began after the
        // job set it (the first paints it, the second's look at the X queue hands the paint
        // to the server), the second grab after that (the first may have been asked for
        // before) differs from the last grab before. A percentage the job replaced sooner
        // is left out: counted, not timed.
        int watched = 0, missed = 0;
        for (size_t i = 0; i < log.percents.size(); ++i) {
            const Clock::time_point set = log.percents[i].at;
            const Clock::time_point until = i + 1 < log.percents.size() ? log.percents[i + 1].at : log.destroyed;
            if (set <= stepStart || set >= stepEnd) continue;
            int pumpsAfter = 0;
            Clock::time_point handedOn{};
            for (const PumpEvent& p : log.pumps)
                if (p.at > set && p.end < until && ++pumpsAfter == 2) {
                    handedOn = p.at;
                    break;
                }
            if (pumpsAfter < 2) continue;
            const WindowGrab* before = nullptr;
            std::vector<const WindowGrab*> after;
            for (const WindowGrab& g : grabs) {
                if (g.at < set) before = &g;
                else if (g.at > handedOn && g.at < until) after.push_back(&g);
            }
            if (!before || after.size() < 2) continue;
            ++watched;
            if (after[1]->Differing(*before, moving) == 0) {
                ++missed;
                ADD_FAILURE() << "\"" << log.percents[i].text << "\" was not shown, " << log.Ms(set) << " ms";
            }
        }
        EXPECT_GT(watched, 0) << "the job held no percentage long enough to watch";
        EXPECT_EQ(missed, 0) << "of " << watched << " percentages";
        // The loop runs while the job works, not only when the bar moves: the job hands it
        // a turn at least twice between two steps of its bar.
        std::vector<Clock::time_point> steps;
        for (size_t i = 1; i < log.events.size(); ++i)
            if (log.events[i].at > stepStart && log.events[i].at < stepEnd &&
                log.events[i].position != log.events[i - 1].position)
                steps.push_back(log.events[i].at);
        ASSERT_GE(steps.size(), 3u) << "the bar hardly moved";
        int fewest = -1;
        for (size_t i = 1; i < steps.size(); ++i) {
            const int pumps = int(std::count_if(log.pumps.begin(), log.pumps.end(), [&](const PumpEvent& p) {
                return p.at > steps[i - 1] && p.at < steps[i];
            }));
            if (fewest < 0 || pumps < fewest) fewest = pumps;
        }
        EXPECT_GE(fewest, 2) << "pumps between two steps of the bar, of " << log.pumps.size() << " in the job";
    }
}

/// Abbrechen clicked at a random moment of a job stops it: the job takes at most one
/// more step of its bar, the window goes, nothing is printed and no file of the job is
/// left.
TEST_F(PrintStatusRun, AbbrechenAtARandomMomentStopsTheJobAndLeavesNoFile) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (const std::string& queue : {std::string(kRollQueue), std::string(kShippedFileQueue)}) {
        SCOPED_TRACE(queue);
        CLayoutSetting* layout = NewBanner(queue);
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(layout->Texts().printerName, queue);

        ObservingServices services;
        ASSERT_TRUE(services.Observing());
        ScreenWatcher watcher("Druckstatus", milliseconds(50));
        ASSERT_TRUE(watcher.Running());
        const milliseconds delay(std::uniform_int_distribution<int>(200, 5000)(random));
        SCOPED_TRACE("Abbrechen after " + std::to_string(delay.count()) + " ms");
        services.onStatus = [&](ObservedWindow& window) {
            if (window.Status() != MessageText(IDS_PRINT_PREPARING)) return;
            PrintStatusDialog* dialog = window.Dialog();
            ASSERT_NE(dialog, nullptr);
            const StatusLayout at = LayoutOf(*dialog, dialog->GetScreenPosition());
            watcher.ClickAt(at.cancelOnScreen, services.log.created + delay);
        };
        const std::set<fs::path> printedBefore = FilesIn(run->Output());
        const std::set<fs::path> tempBefore = FilesIn(TempFolder());
        run->Hook().shown.clear();
        PrintWithCtrlP(services);
        watcher.Stop();
        ASSERT_EQ(services.jobs, 1) << "no print job ran";
        const JobLog& log = services.log;
        ASSERT_NE(log.destroyed, Clock::time_point{}) << "the job did not end";
        const std::optional<Clock::time_point> clicked = watcher.Clicked();
        ASSERT_TRUE(clicked.has_value()) << "the job ended before the click";
        // The job ends the step it is in and starts no other: what it does after Abbrechen
        // is counted, not timed, as a busy machine may take any time over it.
        ASSERT_NE(log.cancelled, Clock::time_point{}) << "the job was not told of Abbrechen";
        int stepsAfter = 0;
        for (size_t i = 1; i < log.events.size(); ++i)
            stepsAfter += log.events[i].at > log.cancelled && log.events[i].position > log.events[i - 1].position;
        EXPECT_LE(stepsAfter, 1) << "the job went on after Abbrechen";
        EXPECT_EQ(FilesIn(run->Output()), printedBefore) << "a proof or a part of one is left";
        EXPECT_EQ(FilesIn(TempFolder()), tempBefore) << "a file of the job is left";
        EXPECT_TRUE(run->Hook().shown.empty()) << run->Hook().shown.front();
        Shot(CMainFrame::Get(), "print-status-cancelled-" + queue + ".png");
    }
}

/// A command that reaches the main window while a job prints (from a timer, an event
/// queued earlier) is dropped: run inside the job it would free the pictures being
/// printed. Afterwards commands run again.
TEST_F(PrintStatusRun, CommandsReachingTheMainWindowDuringAJobAreDropped) {
    CLayoutSetting* layout = NewBanner(kShippedFileQueue);
    ASSERT_NE(layout, nullptr);
    const auto pictures = [&] { return CountObjectsOfKind(layout->ItemListHead(), kKindImage); };
    ASSERT_EQ(pictures(), 4);
    const auto send = [](int command) {
        wxCommandEvent event(wxEVT_MENU, ToWxId(command));
        event.SetEventObject(CMainFrame::Get());
        CMainFrame::Get()->GetEventHandler()->ProcessEvent(event);
    };

    ObservingServices services;
    ASSERT_TRUE(services.Observing());
    send(kCmdSelectNone);
    ASSERT_EQ(layout->GetSelected(), 0);
    // Sent while the job matches the first picture's colours.
    const std::string matchingFirst = MessageText(IDS_PRINT_COLOUR_MATCHING, {0LL, 4LL});
    int sent = 0;
    services.onStatus = [&](ObservedWindow& window) {
        if (window.Status() != matchingFirst || sent++ > 0) return;
        send(kCmdSelectAll);
        send(kCmdEditClear);
    };
    const std::set<fs::path> printedBefore = FilesIn(run->Output());
    run->Hook().shown.clear();
    PrintWithCtrlP(services);
    ASSERT_EQ(services.jobs, 1) << "no print job ran";
    ASSERT_GT(sent, 0);
    EXPECT_EQ(layout->GetSelected(), 0) << "a command ran inside the job";
    EXPECT_EQ(pictures(), 4) << "a command ran inside the job";
    EXPECT_TRUE(run->Hook().shown.empty()) << run->Hook().shown.front();
    EXPECT_EQ(FilesIn(run->Output()).size(), printedBefore.size() + 1) << "one proof printed";

    send(kCmdSelectAll);
    EXPECT_EQ(layout->GetSelected(), 4) << "commands run again once the job ended";
}

}  // namespace
}  // namespace vx::test
