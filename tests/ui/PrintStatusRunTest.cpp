#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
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

/// How long the calling thread has waited, ready to run, for a processor: the time a busy
/// machine took from it (zero where the kernel does not tell).
std::chrono::nanoseconds RunQueueWait() {
    std::ifstream stats("/proc/thread-self/schedstat");
    long long running = 0, waiting = 0;
    if (!(stats >> running >> waiting)) return {};
    return std::chrono::nanoseconds(waiting);
}

/// A pump the job asked for: when it began and ended, the status shown then, and the
/// thread's wait for a processor until then and until its end.
struct PumpEvent {
    Clock::time_point at;
    std::string status;
    std::chrono::nanoseconds waited{};
    Clock::time_point end{};
    std::chrono::nanoseconds waitedAtEnd{};
};

/// What a job showed on its status window.
struct JobLog {
    std::vector<JobEvent> events;
    std::vector<PumpEvent> pumps;
    Clock::time_point created{}, closing{}, destroyed{};
    Clock::time_point cancelled{};  // when the window told the job of Abbrechen
    std::chrono::nanoseconds waitedAtEnd{};  // the thread's wait for a processor until destroyed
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
        mLog.waitedAtEnd = RunQueueWait();
    }
    bool IsOwnerEnabled() const override { return mReal->IsOwnerEnabled(); }
    void EnableOwner(bool enable) override { mReal->EnableOwner(enable); }
    void SetBarRange(int32_t lower, int32_t upper) override { mReal->SetBarRange(lower, upper); }
    void SetBarPos(int32_t position) override {
        mReal->SetBarPos(position);
        mLog.events.push_back({Clock::now(), mLog.Status(), position});
    }
    void SetPercentText(const std::string& text) override { mReal->SetPercentText(text); }
    void SetStatusText(const std::string& text) override {
        mReal->SetStatusText(text);
        mLog.events.push_back({Clock::now(), text, mLog.events.empty() ? 0 : mLog.events.back().position});
        if (mOnStatus) mOnStatus(*this);
    }
    bool Pump() override {
        mLog.pumps.push_back({Clock::now(), mLog.Status(), RunQueueWait()});
        const bool going = mReal->Pump();
        mLog.pumps.back().end = Clock::now();
        mLog.pumps.back().waitedAtEnd = RunQueueWait();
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
        Settle(10);
    }
    ChosenPictures files;
    files.files = WriteCameraPictures(run->Root() / "Kamera", 4);
    {
        ScopedHostService<ToolWindows> dialog(&files);
        MenuCommand(kCmdLoadImage);
    }
    Settle(20);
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
    Settle(5);
    wxUIActionSimulator keys;
    keys.Char('p', wxMOD_CONTROL);
    for (int i = 0; i < 3000 && services.jobs == 0; ++i) Settle(1);
    for (int i = 0; i < 12000 && services.log.destroyed == Clock::time_point{}; ++i) Settle(1);
    Settle(5);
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
/// in the job's longest step the bar and the texts move; the program's loop runs at
/// least twice a second there.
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
        ASSERT_GT(stepEnd - stepStart, milliseconds(1500)) << "no long step to watch";
        std::vector<const WindowGrab*> inStep;
        for (const WindowGrab& g : grabs)
            if (g.at > stepStart && g.at < stepEnd) inStep.push_back(&g);
        ASSERT_GE(inStep.size(), 10u);
        inStep[inStep.size() / 2]->Image().SaveFile(
            (OutputFolder() / ("print-status-longest-step-" + queue + ".png")).string(), wxBITMAP_TYPE_PNG);
        const wxRect moving = where.bar.Union(where.percent);
        int barStates = 1;
        Clock::time_point lastChange = inStep.front()->at;
        milliseconds stillest{0};
        for (size_t i = 1; i < inStep.size(); ++i) {
            if (inStep[i]->Differing(*inStep[i - 1], moving) == 0) continue;
            ++barStates;
            stillest = std::max(stillest, std::chrono::duration_cast<milliseconds>(inStep[i]->at - lastChange));
            lastChange = inStep[i]->at;
        }
        stillest = std::max(stillest, std::chrono::duration_cast<milliseconds>(inStep.back()->at - lastChange));
        EXPECT_GE(barStates, 4) << "the bar hardly moved";
        // A band of the page takes about a second here, more on a busy machine.
        // The sanitizers slow one band's write several times over; the bar still has to move.
#if defined(__SANITIZE_ADDRESS__)
        constexpr long kStillest = 15000;
#else
        constexpr long kStillest = 3000;
#endif
        // On a loaded machine the job itself may give the bar nothing new for longer: the
        // window is held to showing each new position soon after the job set it.
        milliseconds jobStillest{0};
        Clock::time_point jobMoved = stepStart;
        for (size_t i = 1; i < log.events.size(); ++i) {
            const JobEvent& e = log.events[i];
            if (e.at <= stepStart || e.at >= stepEnd || e.position == log.events[i - 1].position) continue;
            jobStillest = std::max(jobStillest, std::chrono::duration_cast<milliseconds>(e.at - jobMoved));
            jobMoved = e.at;
        }
        jobStillest = std::max(jobStillest, std::chrono::duration_cast<milliseconds>(stepEnd - jobMoved));
        const long stillestAllowed = std::max<long>(kStillest, jobStillest.count() + 2000);
        EXPECT_LE(stillest.count(), stillestAllowed) << "the bar stood still that long";
        // The loop runs at least twice a second: the window repaints and Cancel answers.
        // A gap is the job's work from one pump's end to the next pump, without the time a
        // busy machine left it waiting for a processor (the pump itself waits on the X
        // server, which a busy machine slows too); it may be held up now and then, never
        // for long.
        int gaps = 0, slow = 0;
        milliseconds longestGap{0};
        for (size_t i = 1; i < log.pumps.size(); ++i) {
            if (log.pumps[i].at <= stepStart || log.pumps[i].at >= stepEnd) continue;
            const PumpEvent& before = log.pumps[i - 1];
            const auto gap = std::chrono::duration_cast<milliseconds>(log.pumps[i].at - before.end -
                                                                      (log.pumps[i].waited - before.waitedAtEnd));
            ++gaps;
            slow += gap > milliseconds(500);
            longestGap = std::max(longestGap, gap);
        }
        EXPECT_LE(slow * 20, gaps) << slow << " of " << gaps << " gaps between pumps took over half a second";
        EXPECT_LE(longestGap.count(), 1500);
    }
}

/// Abbrechen clicked at a random moment of a job stops it: the window goes within
/// moments, nothing is printed and no file of the job is left.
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
        // The program's own time from the click to the window's end, the time a busy machine
        // left it waiting for a processor left out (as of the last pump before the click).
        std::chrono::nanoseconds waitedAtClick{};
        for (const PumpEvent& pump : log.pumps)
            if (pump.at <= *clicked) waitedAtClick = pump.waited;
        // The job ends the step it is in and starts no other; the sanitizers slow each step
        // several times over, so the time a step may take grows with them.
        ASSERT_NE(log.cancelled, Clock::time_point{}) << "the job was not told of Abbrechen";
        int stepsAfter = 0;
        for (size_t i = 1; i < log.events.size(); ++i)
            stepsAfter += log.events[i].at > log.cancelled && log.events[i].position > log.events[i - 1].position;
        EXPECT_LE(stepsAfter, 1) << "the job went on after Abbrechen";
#if defined(__SANITIZE_ADDRESS__)
        constexpr milliseconds kStopsWithin{6000};
#else
        constexpr milliseconds kStopsWithin{2000};
#endif
        EXPECT_LT(log.destroyed - *clicked - (log.waitedAtEnd - waitedAtClick), kStopsWithin)
            << "the job took that long to stop after Abbrechen";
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
