#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "ui/support/RealInput.h"
#include "ui/support/RunningProgramTest.h"
#include "host/HostService.h"
#include "host/ToolWindows.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/dialogs/CPreferencesDlg.h"
#include "ui/document/GPDocument.h"
#include "ui/document/WxSettingsDialogs.h"
#include "ui/printpane/CMainFormView.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/LayoutPane.h"
#include "view/LayoutViewCore.h"
#include "ui/view/CImageInfoWnd.h"
#include "ui/view/CImagePreviewDlg.h"
#include "ui/view/FrameToolWindows.h"

namespace fs = std::filesystem;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx::test {
namespace {

/// The place of a top-level window in the screen's stacking order (higher is above);
/// -1 when it is not on the screen.
int StackPlace(wxWindow* window) {
    auto* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
    GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!gdk || !GDK_IS_X11_WINDOW(gdk)) return -1;
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(gdk));
    const ::Window wanted = GDK_WINDOW_XID(gdk);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return -1;
    int place = -1;
    for (unsigned i = 0; i < count; ++i)
        if (children[i] == wanted) place = int(i);
    if (children) XFree(children);
    return place;
}

/// Presses and releases a pointer button of the X server: 4 to 7 are the wheel's turns
/// up, down, left and right.
void XButton(unsigned button) {
    ClickAt(wxDefaultPosition, button);
    Settle(10);
}

/// The program started again with the image information window switched on: its
/// preferences say so, as the last run left them. Its settings dialogs are its own.
class MainWindowHabits : public RunningProgramTest {
protected:
    static void SetUpTestSuite() {
        dialogs = new WxSettingsDialogs;
        ProgramRun::Setup setup;
        setup.dialogs = dialogs;
        setup.prepare = [](const fs::path& root) {
            fs::create_directories(root / "user");
            std::ofstream(root / "user" / "VellicorEX_Preferences.ini", std::ios::binary)
                << "User\r\n\tdefault\r\n\tinfoShow:true\r\n\tinfoOrigin:260,300\r\n"
                   "\tscopeOrigin:300,520\r\n\tdone\r\n";
        };
        StartRun(setup, wxSize(1000, 760));
    }
    static void TearDownTestSuite() { EndRun(); }

    static FrameToolWindows* Tools() { return dynamic_cast<FrameToolWindows*>(HostService<ToolWindows>()); }
};

TEST_F(MainWindowHabits, InformationAndPreviewStayAboveTheMainWindow) {
    CMainFrame* frame = CMainFrame::Get();
    ASSERT_NE(Tools(), nullptr);
    CImageInfoWnd* info = Tools()->InfoWindow();
    ASSERT_NE(info, nullptr) << "shown as the preferences ask";
    Settle(10);
    ASSERT_GE(StackPlace(frame), 0);
    EXPECT_GT(StackPlace(info), StackPlace(frame)) << "after the start";
    Shot(wxRect(0, 0, 1280, 1024), "toolwindows/after-start.png");

    MenuCommand(FrameToolWindows::kToggleImagePreview);
    Settle(10);
    CImagePreviewDlg* preview = Tools()->PreviewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(StackPlace(info), StackPlace(frame)) << "after the preview opened";
    EXPECT_GT(StackPlace(preview), StackPlace(frame));

    // The frame brought to the front, as a drop or a later start does it.
    frame->Raise();
    Settle(10);
    EXPECT_GT(StackPlace(info), StackPlace(frame)) << "after the frame was raised";
    EXPECT_GT(StackPlace(preview), StackPlace(frame));
    Shot(wxRect(0, 0, 1280, 1024), "toolwindows/after-raise.png");
}

/// The sideways wheel (the touchpad's sideways swipe arrives as it) scrolls the page
/// sideways by the vertical wheel's step; the vertical wheel keeps its rule.
TEST_F(MainWindowHabits, SidewaysWheelScrollsTheLayoutSideways) {
    LayoutPane* pane = CMainFrame::Get()->LayoutWindow()->RightPane();
    for (int i = 0; i < 4; ++i) MenuCommand(kCmdViewZoomIn);
    ASSERT_GT(pane->Core().Sizes().total.x, pane->GetClientSize().x) << "wider than the window";
    pane->Core().ScrollTo({200, 200});
    Settle(5);
    wxUIActionSimulator sim;
    // Near the view's lower right corner, which the tool windows leave free.
    const wxPoint rest = pane->GetScreenRect().GetBottomRight() - wxPoint(40, 40);
    sim.MouseMove(rest);
    // The wheel turns come where the pointer is.
    ASSERT_TRUE(WaitUntil([&] { return wxGetMousePosition() == rest; })) << "the pointer reached the view";
    const PixelPoint start = pane->Core().ScrollPosition();
    XButton(7);
    EXPECT_EQ(pane->Core().ScrollPosition(), (PixelPoint{start.x + 12, start.y})) << "right";
    XButton(6);
    XButton(6);
    EXPECT_EQ(pane->Core().ScrollPosition(), (PixelPoint{start.x - 12, start.y})) << "left";
    XButton(5);
    EXPECT_EQ(pane->Core().ScrollPosition(), (PixelPoint{start.x - 12, start.y + 12})) << "down";
    Shot(pane, "habits/wheel.png");
}

/// Inch chosen in the preferences with a layout open: the open layout's pane and a new
/// layout's pane show their lengths in inches at once.
TEST_F(MainWindowHabits, PaneLengthsFollowTheProgramsUnitForANewLayoutToo) {
    hook->answer = [](wxDialog& dialog) -> std::optional<int> {
        if (!dynamic_cast<CPreferencesDlg*>(&dialog)) return std::nullopt;
        wxTheApp->CallAfter([d = &dialog] {
            Settle(5);
            auto* unit = dynamic_cast<wxChoice*>(d->FindWindow(CPreferencesDlg::kUnit));
            if (unit) {
                unit->SetSelection(1);
                wxCommandEvent chosen(wxEVT_CHOICE, CPreferencesDlg::kUnit);
                chosen.SetEventObject(unit);
                chosen.SetInt(1);
                unit->ProcessWindowEvent(chosen);
            }
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(d->FindWindow(wxID_OK));
            d->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
            if (d->IsModal()) d->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    };
    MenuCommand(kCmdPreferences);
    hook->answer = nullptr;
    const auto paneShowsInches = [](const char* when) {
        SCOPED_TRACE(when);
        auto* pane = dynamic_cast<CMainFormView*>(CMainFrame::Get()->LayoutWindow()->LeftPane());
        ASSERT_NE(pane, nullptr);
        auto* unit = dynamic_cast<wxChoice*>(pane->FindWindow(CMainFormView::kUnitCombo));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetStringSelection(), "Zoll") << "beside the paper length";
        auto* list = dynamic_cast<wxListCtrl*>(pane->FindWindow(CMainFormView::kTemplateList));
        ASSERT_NE(list, nullptr);
        for (long row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == wxString::FromUTF8("Bildgröße")) {
                EXPECT_NE(list->GetItemText(row, 1).Find("Zoll"), wxNOT_FOUND) << list->GetItemText(row, 1);
            }
    };
    paneShowsInches("the open layout");
    MenuCommand(kCmdNew);
    Settle(20);
    paneShowsInches("a new layout");
    Shot(CMainFrame::Get()->LayoutWindow()->LeftPane(), "habits/pane-in-inches.png");
}

}  // namespace
}  // namespace vx::test
