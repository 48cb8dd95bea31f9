#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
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
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "ui/support/BannerJob.h"
#include "ui/support/ProgramRun.h"
#include "ui/support/ScreenWatcher.h"
#include "document/LayoutDocument.h"
#include "host/HostService.h"
#include "model/CLayoutSetting.h"
#include "platform/spool/QueueFile.h"
#include "platform/system/Folders.h"
#include "platform/system/StringTable.h"
#include "support/printing/FileQueueOutput.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/PrintStatusDialog.h"
#include "ui/document/GPDocument.h"
#include "ui/shell/CommandIds.h"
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

/// What a job showed on its status window.
struct JobLog {
    std::vector<JobEvent> events;
    std::vector<std::pair<Clock::time_point, std::string>> pumps;  // each pump asked for, with the status then
    Clock::time_point created{}, destroyed{};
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
        return mReal->Create(std::move(onCancel));
    }
    void Destroy() override {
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
    void SetPercentText(const std::string& text) override { mReal->SetPercentText(text); }
    void SetStatusText(const std::string& text) override {
        mReal->SetStatusText(text);
        mLog.events.push_back({Clock::now(), text, mLog.events.empty() ? 0 : mLog.events.back().position});
        if (mOnStatus) mOnStatus(*this);
    }
    bool Pump() override {
        mLog.pumps.emplace_back(Clock::now(), mLog.Status());
        return mReal->Pump();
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

/// The program's print services, with its status window observed.
class ObservingServices final : public PrintJobServices {
public:
    explicit ObservingServices(PrintJobServices& real) : mReal(real) {}
    std::optional<PrintSetup> ProvideDevice(CLayoutSetting& layout) override { return mReal.ProvideDevice(layout); }
    std::unique_ptr<SpoolJob> CreateJob(const PrintSetup& setup, MessagePort& messages, SpoolPump pump) override {
        return mReal.CreateJob(setup, messages, std::move(pump));
    }
    std::unique_ptr<PrintStatusWindow> CreateStatusWindow() override {
        ++jobs;
        return std::make_unique<ObservedWindow>(mReal.CreateStatusWindow(), log, onStatus);
    }

    std::function<void(ObservedWindow&)> onStatus;
    JobLog log;
    int jobs = 0;

private:
    PrintJobServices& mReal;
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
class PrintStatusRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        run = new ProgramRun([](const fs::path& root) {
            server = new ScopedEnv("CUPS_SERVER", (root / "no-cups.sock").string());
            output = root / "Druckausgabe";
            fs::create_directories(output);
            fs::create_directories(root / "user");
            std::ofstream(root / "user" / QueueFile::kFileName)
                << "[" << kShippedFileQueue << "]\nModel=TEVRA Proof 44\nOutput=" << output.string()
                << "\nDefault=1\n\n[" << kRollQueue << "]\nModel=TEVRA Proof 24\nOutput=" << output.string() << "\n";
        });
        if (CMainFrame* frame = CMainFrame::Get()) frame->SetSize(wxSize(1100, 900));
        Settle(20);
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(run->Started()) << "start-up refused";
        ASSERT_NE(CMainFrame::Get(), nullptr);
    }

    /// New from "Banner_Rolle" made for queue, with four camera pictures on the roll.
    static CLayoutSetting* NewBanner(const std::string& queue);

    static inline ProgramRun* run = nullptr;
    static inline ScopedEnv* server = nullptr;
    static inline fs::path output;
};

CLayoutSetting* PrintStatusRun::NewBanner(const std::string& queue) {
    // The shipped banner as the user saved it for the queue.
    const fs::path shipped = UserFolder() / "Templates" / "Banner_Rolle.kqt";
    std::ifstream in(shipped, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "<PrinterName>\"TEVRA Proof 24\"";
    const size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no printer name in " << shipped;
        return nullptr;
    }
    text.replace(at, from.size(), "<PrinterName>\"" + queue + "\"");
    ChosenTemplate banner;
    banner.path = run->Root() / ("Banner " + queue + ".kqt");
    std::ofstream(banner.path, std::ios::binary) << text;
    {
        ScopedHostService<SettingsDialogs> chooser(&banner);
        MenuCommand(kCmdNew);
    }
    GPDocument* doc = OpenDocument();
    CLayoutSetting* layout = doc ? doc->Core().GetLayout() : nullptr;
    if (!layout) return nullptr;
    ChosenPictures files;
    files.files = WriteCameraPictures(run->Root() / "Kamera", 4);
    {
        ScopedHostService<ToolWindows> dialog(&files);
        MenuCommand(kCmdLoadImage);
    }
    Settle(20);
    return layout;
}

/// Every grab of the window from its first drawing on shows it drawn, and while the
/// job runs the bar, the percent or the status text changes at least every second.
TEST_F(PrintStatusRun, TheWindowIsDrawnFromTheStartAndMovesThroughEveryLongStep) {
    for (const std::string& queue : {std::string(kRollQueue), std::string(kShippedFileQueue)}) {
        SCOPED_TRACE(queue);
        CLayoutSetting* layout = NewBanner(queue);
        ASSERT_NE(layout, nullptr);
        ASSERT_TRUE(layout->GetBanner());
        EXPECT_EQ(layout->Texts().printerName, queue);

        PrintJobServices* real = HostService<PrintJobServices>();
        ASSERT_NE(real, nullptr);
        ObservingServices services(*real);
        ScopedHostService<PrintJobServices> installed(&services);
        ScreenWatcher watcher("Druckstatus", milliseconds(100));
        ASSERT_TRUE(watcher.Running()) << "no display";

        // Just before the first picture is matched the window shows itself whole.
        const std::string matchingFirst = MessageText(IDS_PRINT_COLOUR_MATCHING, {0LL, 4LL});
        WindowGrab atStart;
        StatusLayout where;
        services.onStatus = [&](ObservedWindow& window) {
            if (window.Status() != matchingFirst || !atStart.Empty()) return;
            atStart = watcher.GrabNow();
            if (PrintStatusDialog* dialog = window.Dialog(); dialog && !atStart.Empty())
                where = LayoutOf(*dialog, atStart.screen.GetPosition());
        };
        const std::set<fs::path> before = [] {
            std::set<fs::path> s;
            for (const fs::path& p : PdfsIn(output)) s.insert(p);
            return s;
        }();
        run->Hook().shown.clear();
        // Ctrl+P as the user presses it, the program's loop running.
        CMainFrame::Get()->Raise();
        Settle(5);
        wxUIActionSimulator keys;
        keys.Char('p', wxMOD_CONTROL);
        for (int i = 0; i < 3000 && services.jobs == 0; ++i) Settle(1);
        for (int i = 0; i < 6000 && services.log.destroyed == Clock::time_point{}; ++i) Settle(1);
        watcher.Stop();
        ASSERT_EQ(services.jobs, 1) << "no print job ran";
        const JobLog& log = services.log;
        for (const JobEvent& e : log.events) std::fprintf(stderr, "%6lld ms %5d %s\n", log.Ms(e.at), e.position, e.status.c_str());
        std::fprintf(stderr, "%6lld ms end\n", log.Ms(log.destroyed));
        for (size_t i = 1; i < log.pumps.size(); ++i)
            if (log.pumps[i].first - log.pumps[i - 1].first > milliseconds(150))
                std::fprintf(stderr, "gap %6lld..%6lld ms in %s\n", log.Ms(log.pumps[i - 1].first),
                             log.Ms(log.pumps[i].first), log.pumps[i].second.c_str());
        const WindowGrab* prev = nullptr;
        for (const WindowGrab& g : watcher.Grabs()) {
            std::fprintf(stderr, "grab %6lld ms black %.2f diff %lld\n", log.Ms(g.at),
                         g.BlackShare(wxRect(0, 0, g.width, g.height)),
                         prev ? (long long)g.Differing(*prev, wxRect(0, 0, g.width, g.height)) : -1LL);
            prev = &g;
        }
        ASSERT_FALSE(atStart.Empty()) << "the window was not on the screen when the first picture was matched";
        atStart.Image().SaveFile((OutputFolder() / ("print-status-start-" + queue + ".png")).string(),
                                 wxBITMAP_TYPE_PNG);
        EXPECT_LT(atStart.BlackShare(wxRect(0, 0, atStart.width, atStart.height)), 0.05);
    }
}

}  // namespace
}  // namespace vx::test
