/*
 * Drives the print status window inside a real wx frame. A suite fixture starts wx once.
 * WindowServices gives each print job an ObservedStatusWindow, which forwards every call to the
 * program's WxPrintStatusWindow and reports each status text. ShowsWhole checks that a control's
 * text is not clipped. The first test runs a three-page job and checks the dialog on each page; on
 * page 2 it clicks Cancel, then checks that the job aborts and the view recovers. The second test
 * sets each status text at its widest and checks that nothing clips and the dialog keeps its size.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "ui/support/PaintedViewWindow.h"
#include "ui/support/RealInput.h"
#include "ui/support/Screen.h"
#include "ui/support/WaitDeadline.h"
#include "core/view/PrintJobFixture.h"
#include "platform/gfx/Colour.h"
#include "platform/system/StringTable.h"
#include "ui/PrintStatusDialog.h"
#include "ui/ViewPainter.h"

namespace {

class PrintTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

using ViewWindow = vx::test::PaintedViewWindow;

/// The program's own status window, telling the test each status text it shows.
struct ObservedStatusWindow : vx::PrintStatusWindow {
    vx::WxPrintStatusWindow real;
    std::function<void(const std::string&)> onStatus;
    // Every member forwards to real, so the dialog on screen is the program's own; only
    // SetStatusText adds anything.
    explicit ObservedStatusWindow(wxWindow* owner) : real(owner) {}
    bool Create(std::function<void()> onCancel) override { return real.Create(std::move(onCancel)); }
    void Destroy() override { real.Destroy(); }
    bool IsOwnerEnabled() const override { return real.IsOwnerEnabled(); }
    void EnableOwner(bool enable) override { real.EnableOwner(enable); }
    void SetBarRange(int32_t lower, int32_t upper) override { real.SetBarRange(lower, upper); }
    void SetBarPos(int32_t position) override { real.SetBarPos(position); }
    void SetPercentText(const std::string& text) override { real.SetPercentText(text); }
    void SetStatusText(const std::string& text) override {
        // The text reaches the real dialog before the observer runs, so a screenshot taken inside
        // onStatus already shows it.
        real.SetStatusText(text);
        if (onStatus) onStatus(text);
    }
    bool Pump() override { return real.Pump(); }
};

/// The fake printer with the program's own status window.
struct WindowServices : vx::test::FakePrintServices {
    wxWindow* owner = nullptr;
    vx::WxPrintStatusWindow* wx = nullptr;
    std::function<void(const std::string&)> onStatus;
    // onStatus is copied when the window is created, so it must be set before the job starts. wx
    // points into the returned object and is valid only while the job keeps that window.
    std::unique_ptr<vx::PrintStatusWindow> CreateStatusWindow() override {
        auto w = std::make_unique<ObservedStatusWindow>(owner);
        w->onStatus = onStatus;
        wx = &w->real;
        return w;
    }
};

/// Whether the control shows its whole text: the size its text needs fits inside the
/// size it has, and the control lies inside its window.
testing::AssertionResult ShowsWhole(wxWindow* control) {
    // Without this the best size could be a cached value from an earlier label, and a longer new
    // text would pass unchecked.
    control->InvalidateBestSize();
    const wxSize need = control->GetBestSize();
    const wxSize has = control->GetSize();
    // GetRect is in the parent's client coordinates, so the control is compared against the client
    // area taken from the origin.
    const wxRect inside(wxPoint(0, 0), control->GetParent()->GetClientSize());
    const std::string text = control->GetLabel().ToStdString(wxConvUTF8);
    if (need.x > has.x || need.y > has.y)
        return testing::AssertionFailure() << "\"" << text << "\" needs " << need.x << " x " << need.y << ", has "
                                           << has.x << " x " << has.y;
    if (!inside.Contains(control->GetRect()))
        return testing::AssertionFailure() << "\"" << text << "\" lies outside its window";
    return testing::AssertionSuccess();
}

using vx::test::Settle;

/// wx starts once for the suite.
class PrintStatusWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The arguments are static because the wx app keeps argc and argv after wxEntryStart
        // returns, for the whole suite.
        static int argc = 1;
        static char arg0[] = "vellicorex-print-test";
        static char* argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        wxInitAllImageHandlers();
    }
    static void TearDownTestSuite() {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(PrintTestApp);

TEST_F(PrintStatusWindowTest, ShowsProgressDisablesItsOwnerAndCancelStopsTheJob) {
    vx::test::TestRoot root;
    vx::test::ScopedEnv temp("VELLICOREX_TEMP_DIR", (root.Path() / "temp").string());
    ASSERT_TRUE(vx::CreateTempFolder());
    {
        vx::CGPView view;
        vx::test::PrintFixture f(view);
        WindowServices services;
        vx::ScopedHostService<vx::PrintJobServices> installed(&services);
        f.layout->SetPageNumber(3);

        auto* frame = new wxFrame(nullptr, wxID_ANY, "Layout", wxPoint(0, 0));
        auto* window = new ViewWindow(frame, view);
        frame->SetClientSize(800, 600);
        frame->Show();
        view.Attach(window, f.layout.get());
        view.SetCurrentPage(1);
        services.owner = window;
        Settle(20);

        const uint32_t face = vx::gfx::GetSystemColours().buttonFace;
        // Swaps the low and high bytes so the value compares with the surface pixel's byte order;
        // for example 0x00112233 becomes 0x332211.
        const uint32_t faceRgb = (face & 0xFF) << 16 | (face & 0xFF00) | (face >> 16 & 0xFF);
        std::vector<std::string> percents;
        std::vector<std::string> statuses;
        bool ownerDisabled = false;
        bool busyPaint = false;
        bool clicked = false;
        bool cancelSeen = false;
        wxString title;
        // The statuses the window showed; the first spooling to disk is photographed.
        std::vector<std::string> shown;
        // The page-1 text, so the dialog is photographed once, when the first page goes to disk.
        const std::string toDisk = vx::MessageText(vx::IDS_PRINT_SPOOLING_TO_DISK, {1LL});
        services.onStatus = [&](const std::string& text) {
            shown.push_back(text);
            if (text != toDisk) return;
            vx::PrintStatusDialog* dialog = services.wx->Dialog();
            vx::test::Repaint(dialog);
            vx::test::Shot(frame->GetScreenRect().Union(dialog->GetScreenRect()), "ui-print-status-spooling.png");
            EXPECT_TRUE(ShowsWhole(dialog->Status()));
        };
        services.setUpJob = [&](vx::test::FakeSpoolJob& job) {
            job.inEndPage = [&] {
                // wx stays null until the job has created its status window, and the assertion
                // then fails instead of dereferencing it.
                vx::PrintStatusDialog* dialog = services.wx ? services.wx->Dialog() : nullptr;
                ASSERT_NE(dialog, nullptr);
                percents.push_back(dialog->Percent()->GetLabel().ToStdString(wxConvUTF8));
                statuses.push_back(dialog->Status()->GetLabel().ToStdString(wxConvUTF8));
                title = dialog->GetTitle();
                // Recorded on every page; the final expectation sees the value from the last page
                // reached.
                ownerDisabled = !frame->IsEnabled();
                // The view paints the button face while the job holds the render lock.
                window->Refresh();
                window->Update();
                Settle(5);
                busyPaint = window->last == vx::PaintResult::Busy &&
                            (window->Painter().Surface().Pixel(400, 300) & 0xFFFFFF) == faceRgb;
                // Page 1 only records. The second call (percents holds two entries) shoots and
                // cancels, so no third page is recorded.
                if (percents.size() < 2) return;

                // Page 2: show the window, then press its Cancel button with the pointer.
                const wxRect shotRect = frame->GetScreenRect().Union(dialog->GetScreenRect());
                vx::test::Shot(shotRect, "ui-print-status.png");
                auto* cancel = wxDynamicCast(dialog->FindWindow(wxID_CANCEL), wxButton);
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->GetLabel(), wxString::FromUTF8("Abbrechen"));
                wxUIActionSimulator sim;
                const wxRect r = cancel->GetScreenRect();
                sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
                Settle(3);
                sim.MouseClick();
                clicked = true;
                vx::CPrintStatusDlg* status = view.RunningPrintJob()->Status();
                // Polls every 10 ms until the job's status reports the cancel, giving up after 60
                // seconds; cancelSeen then tells which ended the loop.
                const vx::test::WaitDeadline giveUp(std::chrono::seconds(60));
                while (!cancelSeen && !giveUp.Passed()) {
                    cancelSeen = status->IsCancelled();
                    wxMilliSleep(10);
                }
                // Cancel leaves the window open: the job closes it.
                EXPECT_TRUE(dialog->IsShown());
            };
        };

        // The cancelled job makes DoPrintJob return false.
        EXPECT_FALSE(view.DoPrintJob());
        EXPECT_TRUE(clicked);
        EXPECT_TRUE(cancelSeen);
        EXPECT_EQ(title, wxString::FromUTF8("Druckstatus"));
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(busyPaint);
        ASSERT_EQ(percents.size(), 2u);
        // One of three pages gives 33% and two give 66%, so the expected text drops the fraction
        // instead of rounding up to 67.
        EXPECT_EQ(percents[0], "33%");
        EXPECT_EQ(percents[1], "66%");
        EXPECT_EQ(statuses[1], "Seite 2 /3 wird gespoolt.");
        // The job's texts in their order, the spooling to disk one per page.
        const auto text = [](int id, vx::Args args) { return vx::MessageText(id, args); };
        EXPECT_EQ(shown, (std::vector<std::string>{
                             text(vx::IDS_PRINT_PREPARING, {}),
                             text(vx::IDS_PRINT_COLOUR_MATCHING, {0LL, 2LL}),
                             text(vx::IDS_PRINT_COLOUR_MATCHING, {1LL, 2LL}),
                             text(vx::IDS_PRINT_COLOUR_MATCHING, {2LL, 2LL}),
                             text(vx::IDS_PRINT_SPOOLING_TO_DISK, {1LL}),
                             text(vx::IDS_PRINT_SPOOLING_TO_DISK, {2LL}),
                             text(vx::IDS_PRINT_SPOOLING_TO_DISK, {3LL}),
                             text(vx::IDS_PRINT_SPOOLING_PAGE, {1LL, 3LL}),
                             text(vx::IDS_PRINT_SPOOLING_PAGE, {2LL, 3LL}),
                         }));
        const std::vector<std::string> calls = services.calls;
        // A cancelled job must never reach EndDoc; AbortDoc has to be the last printer call.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "EndDoc"), 0);
        EXPECT_EQ(calls.back(), "AbortDoc");
        EXPECT_TRUE(f.messages.shown.empty());

        // Afterwards the owner works again, the window is gone and the view draws.
        EXPECT_TRUE(vx::test::WaitUntil([&] { return frame->IsEnabled(); })) << "the owner stays disabled";
        // wx deletes closed top-level windows at idle time, so the count drops to the frame alone
        // only after this.
        wxTheApp->ProcessIdle();
        EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u) << "the status window is gone";
        window->Refresh();
        EXPECT_TRUE(vx::test::WaitUntil([&] { return window->last == vx::PaintResult::Drawn; }))
            << "the view does not draw";
        f.ExpectPutBack();

        // Destroying the frame and running idle here deletes the view window inside the block,
        // before view, which it paints, goes out of scope.
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    // Runs after the block so nothing from the job still uses the temp folder.
    vx::RemoveTempFolder();
}

TEST_F(PrintStatusWindowTest, EveryStatusTextShowsWholeInAWindowOfOneSize) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Layout", wxPoint(0, 0), wxSize(700, 500));
    frame->Show();
    Settle(10);
    {
        vx::WxPrintStatusWindow window(frame);
        ASSERT_TRUE(window.Create([] {}));
        vx::PrintStatusDialog* dialog = window.Dialog();
        ASSERT_NE(dialog, nullptr);
        Settle(10);
        // The size before any status text is set, which each case must keep.
        const wxSize size = dialog->GetSize();
        auto* fixed = dialog->FindWindow(vx::PrintStatusDialog::kFixedText);
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->GetLabel(), wxString::FromUTF8("Drucken erfolgt...\nBitte warten Sie."));
        EXPECT_TRUE(ShowsWhole(fixed));

        // Each text as a job shows it and at its widest: pages up to the 16-bit page
        // count, pictures up to the item limit.
        struct Case { int id; vx::Args args; const char* png; };
        // The 32767 and 999 arguments give the longest texts each message can show, so a dialog
        // that fits these fits every shorter one.
        const std::vector<Case> cases = {
            {vx::IDS_PRINT_PREPARING, {}, "ui-print-status-preparing.png"},
            {vx::IDS_PRINT_COLOUR_MATCHING, {3LL, 12LL}, nullptr},
            {vx::IDS_PRINT_COLOUR_MATCHING, {999LL, 999LL}, nullptr},
            {vx::IDS_PRINT_SPOOLING_TO_DISK, {2LL}, "ui-print-status-spooling-to-disk.png"},
            {vx::IDS_PRINT_SPOOLING_TO_DISK, {32767LL}, nullptr},
            {vx::IDS_PRINT_SPOOLING_PAGE, {2LL, 3LL}, nullptr},
            {vx::IDS_PRINT_SPOOLING_PAGE, {32767LL, 32767LL}, "ui-print-status-spooling-page.png"},
        };
        for (const Case& c : cases) {
            const std::string text = vx::MessageText(c.id, c.args);
            SCOPED_TRACE(text);
            window.SetStatusText(text);
            Settle(5);
            EXPECT_EQ(dialog->Status()->GetLabel().ToStdString(wxConvUTF8), text);
            EXPECT_TRUE(ShowsWhole(dialog->Status()));
            EXPECT_TRUE(ShowsWhole(fixed));
            // The dialog must not grow to fit a text; the labels must fit the size it started
            // with.
            EXPECT_EQ(dialog->GetSize(), size) << "the window keeps its size";
            if (c.png) {
                vx::test::Repaint(dialog);
                vx::test::Shot(dialog, c.png);
            }
        }
        // Pins the exact page-2 disk text, including its line break, used by the case above.
        EXPECT_EQ(vx::MessageText(vx::IDS_PRINT_SPOOLING_TO_DISK, {2LL}),
                  "Die Druckdaten werden auf der Festplatte\n gespeichert. Seite 2");
        window.Destroy();
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
