#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glib.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "core/imaging/JpegFixtures.h"
#include "document/LayoutDocument.h"
#include "model/CLayoutSetting.h"
#include "model/Relayout.h"
#include "host/HostService.h"
#include "support/TestFolders.h"
#include "templates/TemplateFolders.h"
#include "templates/TemplateInfo.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/controls/CIconButton.h"
#include "ui/dialogs/CSelectTemplateDlg.h"
#include "ui/dialogs/CTemplateOrganizeDlg.h"
#include "ui/dialogs/TemplateListControls.h"
#include "ui/document/FileDialogs.h"
#include "ui/document/GPDocument.h"
#include "ui/document/WxSettingsDialogs.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/LayoutPane.h"
#include "ui/printpane/CMainFormView.h"
#include "ui/support/RealInput.h"
#include "ui/support/RunningProgramTest.h"
#include "ui/support/ToolkitComplaints.h"
#include "ui/support/WaitDeadline.h"

// Last: Xlib defines names such as Status as macros.
#include <X11/Xlib.h>

namespace fs = std::filesystem;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace {

using vx::test::Settle;
using vx::test::ToolkitComplaints;

CMainFrame* Frame() { return CMainFrame::Get(); }

/// The middle of the layout view on the screen.
wxPoint LayoutMiddle() {
    wxWindow* view = Frame()->LayoutWindow()->RightPane();
    return view->GetScreenRect().GetPosition() + view->GetClientSize() / 2;
}

/// Turns the wheel under the pointer: X button 4 up, 5 down.
void Wheel(unsigned button, int notches) { vx::test::ClickAt(wxDefaultPosition, button, notches); }

/// The main window in front with the layout view taking the keys: without a window
/// manager the keys go where the pointer is.
void FocusLayout() {
    Frame()->Raise();
    wxUIActionSimulator().MouseMove(LayoutMiddle());
    Frame()->LayoutWindow()->RightPane()->SetFocus();
    Settle();
}

/// Input played one step at a time from a timer, so that it goes on inside the menus'
/// and the dialogs' own loops as a user's keys do.
class Script : public wxTimer {
public:
    struct Step {
        std::string name;
        std::function<void(wxUIActionSimulator&)> play;
        std::function<bool()> ready;  // the step waits for it, when given
    };
    void Add(std::string name, std::function<void(wxUIActionSimulator&)> play, std::function<bool()> ready = {}) {
        mSteps.push_back({std::move(name), std::move(play), std::move(ready)});
    }
    void Key(int key, int modifiers = wxMOD_NONE) {
        Add("key " + std::to_string(key) + "+" + std::to_string(modifiers),
            [=](wxUIActionSimulator& sim) { sim.Char(key, modifiers); });
    }
    /// Plays every step, pausing between them; false when the steps did not all run
    /// within the time.
    bool Play(int pauseMs = 120, std::chrono::seconds limit = std::chrono::seconds(60)) {
        Start(pauseMs);
        const vx::test::WaitDeadline end(limit);
        while (mNext < mSteps.size() && !end.Passed()) Settle(1);
        Stop();
        Settle(20);
        return mNext == mSteps.size();
    }
    /// Plays every step inside an event loop of its own, as the program's main loop
    /// runs them; false when the steps did not all run within the time.
    bool PlayInLoop(int pauseMs = 120, std::chrono::seconds limit = std::chrono::seconds(60)) {
        wxGUIEventLoop loop;
        mLoop = &loop;
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.ScheduleExit(); });
        watchdog.StartOnce(int(std::chrono::milliseconds(limit).count()));
        Start(pauseMs);
        loop.Run();
        Stop();
        mLoop = nullptr;
        Settle(20);
        return mNext == mSteps.size();
    }
    std::string Last() const { return mNext ? mSteps[mNext - 1].name : std::string("none"); }

private:
    void Notify() override {
        if (mNext >= mSteps.size()) {
            // The last key may have opened a dialog or a menu whose loop runs now: it is
            // closed first, the script's own loop ends only from itself.
            if (mLoop && wxEventLoopBase::GetActive() != mLoop) {
                // Keys reach the window under the pointer here, which a dialog need not be.
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) {
                        d->EndModal(wxID_CANCEL);
                        return;
                    }
                mSim.Char(WXK_ESCAPE);
            } else if (mLoop) {
                mLoop->Exit();
            }
            return;
        }
        if (mSteps[mNext].ready && !mSteps[mNext].ready()) return;
        const size_t now = mNext++;
        mSteps[now].play(mSim);
    }

    wxUIActionSimulator mSim;
    wxGUIEventLoop* mLoop = nullptr;
    std::vector<Step> mSteps;
    size_t mNext = 0;
};

/// The toolkit's assertions while a test watches them.
std::vector<std::string>& Asserts() {
    static std::vector<std::string> seen;
    return seen;
}

/// The program's dialogs of a kind are shown instead of answered while it lives.
class ShownDialogs {
public:
    ShownDialogs(vx::test::AnsweringHook& hook, std::function<bool(wxDialog&)> show) : mHook(hook) {
        mHook.answer = [this, show = std::move(show)](wxDialog& dialog) -> std::optional<int> {
            if (!show(dialog)) return std::nullopt;
            titles.push_back(std::string(dialog.GetTitle().utf8_str()));
            return wxID_NONE;
        };
    }
    ~ShownDialogs() { mHook.answer = nullptr; }
    std::vector<std::string> titles;

private:
    vx::test::AnsweringHook& mHook;
};

template <class Dialog>
Dialog* OpenDialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<Dialog*>(w); d && d->IsShown()) return d;
    return nullptr;
}

/// Starts openbox, which manages the main window from then on while manager lives.
void ManageWithOpenbox(std::optional<vx::test::WindowManager>& manager) {
    manager.emplace("openbox");
    ASSERT_TRUE(manager->Running()) << "openbox does not run (scripts/setup installs it)";
    // Managing the main window takes it a moment more: its frame is put around it, and
    // then it is in the manager's own list.
    const unsigned long frame = vx::test::XWindowOf(Frame());
    const auto managed = [frame] {
        const std::vector<unsigned long> order = vx::test::ClientStacking();
        return std::find(order.begin(), order.end(), frame) != order.end();
    };
    ASSERT_TRUE(vx::test::WaitUntil(managed)) << "openbox never managed the main window";
    Frame()->Raise();
    ASSERT_TRUE(vx::test::WaitUntil([frame] {
        const std::vector<unsigned long> order = vx::test::ClientStacking();
        return !order.empty() && order.back() == frame;
    })) << "the main window did not come to the top";
}

class KeyboardWalkWindow : public vx::test::RunningProgramTest {
protected:
    static void SetUpTestSuite() { StartRunWithDialogs(wxSize(1000, 760)); }
    static void TearDownTestSuite() { EndRun(); }

    /// Counts the menus that open; a filter, so that the frame's own handlers stay as
    /// they were.
    struct MenuOpens : wxEventFilter {
        int count = 0;
        MenuOpens() { wxEvtHandler::AddFilter(this); }
        ~MenuOpens() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            if (event.GetEventType() == wxEVT_MENU_OPEN) ++count;
            return Event_Skip;
        }
    };
};

TEST_F(KeyboardWalkWindow, TheTemplateChooserClosedWithReturnStartsTheLayout) {
    // The chooser lists the user's templates: the run's own, under a name of its own.
    const fs::path folder = vx::GetTemplateFolder();
    fs::create_directories(folder);
    fs::copy_file(run->Root() / "Vorlage.kqt", folder / "Karte.kqt", fs::copy_options::overwrite_existing);
    vx::TemplateCatalog().SetSize(0);
    vx::WxSettingsDialogs real;
    vx::ScopedHostService<vx::SettingsDialogs> chooser(&real);
    ShownDialogs shown(*hook, [](wxDialog& d) { return dynamic_cast<vx::CSelectTemplateDlg*>(&d) != nullptr; });
    ToolkitComplaints complaints("uikeyboardwalk");
    std::string chosen;
    FocusLayout();
    Script script;
    script.Key('n', wxMOD_CONTROL);
    script.Add("choose the first template", [&](wxUIActionSimulator& sim) {
        vx::CSelectTemplateDlg* dialog = OpenDialog<vx::CSelectTemplateDlg>();
        ASSERT_NE(dialog, nullptr) << "Ctrl+N shows the chooser";
        ASSERT_GT(dialog->List()->GetItemCount(), 0);
        dialog->List()->SetFocus();
        dialog->List()->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        chosen = std::string(dialog->List()->GetItemText(0).utf8_str());
        dialog->Raise();
        sim.Char(WXK_DOWN);
        sim.Char(WXK_UP);
    }, [] { return OpenDialog<vx::CSelectTemplateDlg>() != nullptr; });
    script.Add("shot", [&](wxUIActionSimulator&) {
        if (auto* dialog = OpenDialog<vx::CSelectTemplateDlg>())
            vx::test::Shot(dialog, "uikeyboardwalk/1-chooser.png");
    });
    script.Key(WXK_RETURN);
    ASSERT_TRUE(script.Play(300)) << script.Last();
    EXPECT_EQ(OpenDialog<vx::CSelectTemplateDlg>(), nullptr) << "Return closes the chooser";
    EXPECT_EQ(shown.titles.size(), 1u);
    vx::GPDocument* opened = vx::test::OpenDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(chosen.empty());
    EXPECT_EQ(opened->Core().TemplateFileName(), chosen);
    vx::test::Repaint(Frame());
    vx::test::Shot(Frame(), "uikeyboardwalk/2-after-chooser.png");
    EXPECT_EQ(complaints.Take(), std::vector<std::string>{});
}

// The keys and the wheel that scroll the layout, and menus opened over a main window
// narrower than its status bar, leave the toolkit nothing to complain of.
TEST_F(KeyboardWalkWindow, ScrollKeysAndMenusOverANarrowWindowLeaveTheToolkitQuiet) {
    // A dozen pictures: the layout has pages to go through.
    vx::GPDocument* opened = vx::test::OpenDocument();
    ASSERT_NE(opened, nullptr);
    for (int i = 0; i < 12; ++i) {
        vx::test::JpegFixture jpeg;
        jpeg.width = 600 + 20 * i;
        jpeg.height = 400;
        jpeg.densityUnit = 1;
        jpeg.xDensity = jpeg.yDensity = 150;
        jpeg.pixel = [i](int x, int, uint8_t* c) {
            c[0] = uint8_t(20 * i);
            c[1] = uint8_t(x);
            c[2] = 120;
        };
        const fs::path file = run->Root() / "bilder" / ("bild" + std::to_string(i) + ".jpg");
        fs::create_directories(file.parent_path());
        vx::test::WriteBytes(file, vx::test::EncodeJpeg(jpeg));
        ASSERT_EQ(opened->Core().AddImageFile(file), 1);
    }
    vx::Relayout(*opened->Core().GetLayout());
    Settle(20);
    // Zoomed in, so that the page is larger than the view and scrolls.
    for (int i = 0; i < 4; ++i) vx::test::MenuCommand(33300);
    const wxSize before = Frame()->GetSize();
    struct Size {
        const char* name;
        wxSize size;
    };
    for (const Size& frame : {Size{"wide", before}, Size{"narrow", wxSize(430, 600)}}) {
        SCOPED_TRACE(frame.name);
        Frame()->SetSize(frame.size);
        Settle(20);
        ToolkitComplaints complaints("uikeyboardwalk");
        FocusLayout();
        Script keys;
        for (int key : {WXK_PAGEDOWN, WXK_HOME, WXK_PAGEUP, WXK_END}) keys.Key(key);
        for (int key : {WXK_HOME, WXK_DOWN, WXK_END, WXK_UP, WXK_PAGEDOWN}) keys.Key(key, wxMOD_CONTROL);
        keys.Add("shift wheel", [](wxUIActionSimulator& sim) {
            sim.MouseMove(LayoutMiddle());
            sim.KeyDown(WXK_SHIFT);
            Wheel(5, 3);
            Wheel(4, 2);
            sim.KeyUp(WXK_SHIFT);
        });
        // Menus opened and closed by their keys show their help in the status bar.
        keys.Key('d', wxMOD_ALT);
        for (int key : {WXK_DOWN, WXK_RIGHT, WXK_ESCAPE, WXK_ESCAPE}) keys.Key(key);
        keys.Key('l', wxMOD_ALT);
        keys.Key(WXK_ESCAPE);
        ASSERT_TRUE(keys.Play()) << keys.Last();
        vx::test::Shot(Frame(), std::string("uikeyboardwalk/3-scrolled-") + frame.name + ".png");
        EXPECT_EQ(complaints.Take(), std::vector<std::string>{});
    }
    Frame()->SetSize(before);
    Settle(20);
}

// Escape ends the organiser while the mouse still holds one of its buttons down: the
// button goes with its grab released, and the menus open afterwards.
TEST_F(KeyboardWalkWindow, TheOrganiserEndedWhileAButtonIsHeldLeavesNoGrab) {
    ShownDialogs shown(*hook, [](wxDialog& d) { return dynamic_cast<vx::CTemplateOrganizeDlg*>(&d) != nullptr; });
    std::vector<std::string> asserts;
    const wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            Asserts().push_back(std::string((cond + " " + msg).utf8_str()));
        });
    Asserts().clear();
    ToolkitComplaints complaints("uikeyboardwalk");
    FocusLayout();
    MenuOpens menus;
    Script walk;
    walk.Add("organiser", [](wxUIActionSimulator&) {
        wxCommandEvent open(wxEVT_MENU, vx::ToWxId(32806));
        Frame()->GetEventHandler()->AddPendingEvent(open);
    });
    walk.Add("press a button", [](wxUIActionSimulator& sim) {
        wxWindow* button = OpenDialog<vx::CTemplateOrganizeDlg>()->AddCategoryButton();
        sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        sim.MouseDown();
    }, [] { return OpenDialog<vx::CTemplateOrganizeDlg>() != nullptr; });
    walk.Key(WXK_ESCAPE);
    walk.Add("release", [](wxUIActionSimulator& sim) { sim.MouseUp(); },
             [] { return OpenDialog<vx::CTemplateOrganizeDlg>() == nullptr; });
    walk.Add("mouse on the layout", [](wxUIActionSimulator& sim) { sim.MouseMove(LayoutMiddle()); });
    walk.Key('d', wxMOD_ALT);
    walk.Key(WXK_ESCAPE);
    const bool played = walk.PlayInLoop(200);
    wxSetAssertHandler(previous);
    ASSERT_TRUE(played) << walk.Last();
    EXPECT_EQ(shown.titles, std::vector<std::string>{"Vorlagen organisieren"});
    EXPECT_EQ(Asserts(), std::vector<std::string>{});
    EXPECT_GE(menus.count, 1) << "Alt+D opens the file menu";
    EXPECT_EQ(complaints.Take(), std::vector<std::string>{});
}

// Page Down where the print-settings pane has the keys scrolls the pane, whose closed
// section holds hidden controls, and leaves the toolkit nothing to complain of: on a bare
// display and under a window manager.
TEST_F(KeyboardWalkWindow, PageDownScrollsThePrintSettingsPaneAndLeavesTheToolkitQuiet) {
    auto* pane = dynamic_cast<CMainFormView*>(Frame()->LayoutWindow()->LeftPane());
    ASSERT_NE(pane, nullptr);
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "under a window manager" : "on a bare display");
        std::optional<vx::test::WindowManager> manager;
        if (managed) {
            ASSERT_NO_FATAL_FAILURE(ManageWithOpenbox(manager));
        }
        pane->Scroll(0, 0);
        Settle(20);
        ASSERT_GT(pane->GetVirtualSize().y, pane->GetClientSize().y) << "the pane has to scroll";
        ASSERT_FALSE(pane->PaneControl(vx::kPaneProfileCombo)->IsShown()) << "colour management is closed";
        const int page = Frame()->LayoutWindow()->RightPane()->GetCurrentPage();
        wxWindow* landscape = pane->PaneControl(vx::kPaneLandscape);
        wxWindow* list = pane->PaneControl(vx::kPaneTemplateList);
        const int landscapeTop = landscape->GetPosition().y;
        const int listTop = list->GetPosition().y;

        ToolkitComplaints complaints("uikeyboardwalk");
        Script keys;
        keys.Add("the pane's orientation button takes the keys", [&](wxUIActionSimulator& sim) {
            sim.MouseMove(landscape->GetScreenRect().GetPosition() + landscape->GetSize() / 2);
            landscape->SetFocus();
        });
        for (int i = 0; i < 3; ++i) keys.Key(WXK_PAGEDOWN);
        ASSERT_TRUE(keys.Play()) << keys.Last();
        vx::test::Shot(Frame(), std::string("uikeyboardwalk/4-pane-paged-down") + (managed ? "-managed" : "") + ".png");
        EXPECT_EQ(complaints.Take(), std::vector<std::string>{});

        // The pane scrolled, its controls with it, and the layout stayed where it was.
        const int scrolled = pane->GetViewStart().y;
        EXPECT_GT(scrolled, 0) << "Page Down reached the pane";
        EXPECT_EQ(landscape->GetPosition().y, landscapeTop - scrolled);
        EXPECT_EQ(list->GetPosition().y, listTop - scrolled);
        EXPECT_EQ(Frame()->LayoutWindow()->RightPane()->GetCurrentPage(), page);
    }
    pane->Scroll(0, 0);
    FocusLayout();
}

// Save As cancelled the moment it opens, then Delete, as the soak played them. Setting the
// save dialog's name arms a timer in the toolkit's chooser that its destruction does not
// cancel; whatever holds the chooser a moment past the dialog's end (a folder query on a
// busy machine, the test here) lets the timer clear and re-read the file list of a destroyed
// chooser. The dialog stays until the timer ran, and the toolkit has nothing to complain of.
TEST_F(KeyboardWalkWindow, SaveAsCancelledWhileItsChooserIsHeldThenDeleteLeavesTheToolkitQuiet) {
    GtkWidget* held = nullptr;
    bool timerArmed = false;
    hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
        if (!dynamic_cast<wxFileDialog*>(&dialog) || held) return std::nullopt;
        held = vx::ToolkitChooser(static_cast<wxFileDialog&>(dialog));
        if (held) {
            g_object_ref(held);
            timerArmed = g_main_context_find_source_by_user_data(nullptr, held) != nullptr;
        }
        return wxID_CANCEL;
    };
    ToolkitComplaints complaints("uikeyboardwalk");
    FocusLayout();
    Script keys;
    keys.Key('d', wxMOD_ALT);
    keys.Key('a');
    keys.Add("Delete", [](wxUIActionSimulator& sim) { sim.Char(WXK_DELETE); }, [&] { return held != nullptr; });
    const bool played = keys.Play();
    // The dialog is gone and nothing the toolkit scheduled on its chooser is left.
    const bool settled = vx::test::WaitUntil(
        [&] {
            return held && !gtk_widget_get_parent(held) && !g_main_context_find_source_by_user_data(nullptr, held);
        },
        std::chrono::seconds(60));
    hook->answer = nullptr;
    const bool opened = held != nullptr;
    if (held) g_object_unref(held);
    Settle(20);
    ASSERT_TRUE(played) << keys.Last();
    ASSERT_TRUE(opened) << "Alt+D, A opens Save As";
    EXPECT_TRUE(timerArmed) << "the chooser arms its timer when the dialog sets the name";
    EXPECT_TRUE(settled) << "the dialog ends";
    EXPECT_EQ(complaints.Take(), std::vector<std::string>{});
}

// The main window made smaller and smaller, down to 1 x 1 asked for: whatever size it takes,
// its bars and the layout window's panes are laid out without the toolkit's complaints. Asked
// through wx and through the X server, as another client resizes it, on a bare display (where
// the program holds the window at its least size itself) and under a window manager.
TEST_F(KeyboardWalkWindow, TheMainWindowAtAnySmallSizeLeavesTheToolkitQuiet) {
    const wxSize before = Frame()->GetSize();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const wxSize sizes[] = {{430, 700}, {424, 700}, {400, 600}, {360, 500}, {300, 400}, {200, 300}, {120, 200},
                            {60, 100},  {1, 700},   {1000, 1}, {300, 1},   {1, 1},     {424, 120}, {250, 60}};
    for (const bool managed : {false, true}) {
        std::optional<vx::test::WindowManager> manager;
        if (managed) {
            ASSERT_NO_FATAL_FAILURE(ManageWithOpenbox(manager));
        }
        for (const bool throughX : {false, true}) {
            for (const wxSize& size : sizes) {
                SCOPED_TRACE(std::string(managed ? "under a window manager, " : "on a bare display, ") +
                             (throughX ? "through the X server " : "through wx ") + std::to_string(size.x) + "x" +
                             std::to_string(size.y));
                ToolkitComplaints complaints("uikeyboardwalk");
                if (throughX) {
                    XResizeWindow(display, vx::test::XWindowOf(Frame()), unsigned(size.x), unsigned(size.y));
                    XSync(display, False);
                } else {
                    Frame()->SetSize(size);
                }
                Settle(30);
                vx::test::Repaint(Frame());
                Settle(10);
                const wxSize taken = Frame()->GetSize();
                EXPECT_EQ(complaints.Take(), std::vector<std::string>{}) << "at " << taken.x << "x" << taken.y;
            }
        }
        Frame()->SetSize(before);
        Settle(20);
        vx::test::Shot(Frame(), std::string("uikeyboardwalk/7-after-resizes") + (managed ? "-managed" : "") + ".png");
    }
    XCloseDisplay(display);
    FocusLayout();
}

// A walk through the menus and the template organiser, as a user's keys went, leaves a
// program that still opens its menus and ends with Ctrl+Q. It ends the run: it comes last.
TEST_F(KeyboardWalkWindow, AfterAWalkThroughTheOrganiserTheMenusOpenAndCtrlQEndsTheProgram) {
    // The organiser is the user's to drive; a dialog the last Return opens is answered by
    // the run, as its keys cannot reach a window away from the pointer here.
    ShownDialogs shown(*hook, [](wxDialog& d) { return dynamic_cast<vx::CTemplateOrganizeDlg*>(&d) != nullptr; });
    ToolkitComplaints complaints("uikeyboardwalk");
    FocusLayout();
    Script walk;
    walk.Key(WXK_TAB, wxMOD_SHIFT);
    walk.Key('a', wxMOD_ALT);
    // The recorded walk went Down three times in the Extras menu, past its greyed
    // auto-rotation; with that command enabled one Down reaches the organiser.
    for (int key : {WXK_UP, WXK_DOWN, WXK_UP, WXK_DOWN, WXK_UP, WXK_LEFT, WXK_DOWN}) walk.Key(key);
    walk.Key(WXK_RETURN);
    // The organiser is open: Alt+D, arrows, Escape.
    walk.Add("organiser open", [](wxUIActionSimulator& sim) { sim.Char('d', wxMOD_ALT); },
             [] { return OpenDialog<vx::CTemplateOrganizeDlg>() != nullptr; });
    for (int key : {WXK_UP, WXK_DOWN, WXK_LEFT, WXK_LEFT, WXK_DOWN, WXK_ESCAPE}) walk.Key(key);
    walk.Add("typed text", [](wxUIActionSimulator& sim) { sim.Text("\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f\xe2\x82\xac"); });
    walk.Key(WXK_RETURN);
    walk.Key(WXK_RETURN);
    walk.Add("click", [](wxUIActionSimulator& sim) {
        sim.MouseMove(LayoutMiddle());
        sim.MouseClick();
    });
    walk.Key('-', wxMOD_CONTROL);
    walk.Key('l', wxMOD_ALT);
    for (int key : {WXK_LEFT, WXK_UP, WXK_RETURN}) walk.Key(key);
    ASSERT_TRUE(walk.PlayInLoop()) << walk.Last();
    EXPECT_EQ(shown.titles, std::vector<std::string>{"Vorlagen organisieren"});
    EXPECT_EQ(OpenDialog<vx::CTemplateOrganizeDlg>(), nullptr);
    vx::test::Shot(Frame(), "uikeyboardwalk/5-after-walk.png");

    // Whatever the walk left open is closed; then a menu opens by its key.
    MenuOpens menus;
    Script check;
    check.Key(WXK_ESCAPE);
    check.Key(WXK_ESCAPE);
    check.Add("mouse on the layout", [](wxUIActionSimulator& sim) { sim.MouseMove(LayoutMiddle()); });
    check.Key('d', wxMOD_ALT);
    check.Add("shot", [](wxUIActionSimulator&) { vx::test::Shot(Frame(), "uikeyboardwalk/6-file-menu.png"); });
    check.Key(WXK_ESCAPE);
    ASSERT_TRUE(check.Play(200)) << check.Last();
    EXPECT_GE(menus.count, 1) << "Alt+D opens the file menu";

    Script quit;
    quit.Key('q', wxMOD_CONTROL);
    quit.Add("ended", [](wxUIActionSimulator&) {}, [] { return !Frame() || Frame()->IsBeingDeleted(); });
    EXPECT_TRUE(quit.Play(200)) << "Ctrl+Q ends the program";
    EXPECT_EQ(complaints.Take(), std::vector<std::string>{});
}

}  // namespace
