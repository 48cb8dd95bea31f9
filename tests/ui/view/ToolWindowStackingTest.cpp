#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

#include <wx/app.h>

#include "ui/support/RunningProgramTest.h"
#include "host/HostService.h"
#include "host/ToolWindows.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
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

/// The program started again with the image information window switched on: its
/// preferences say so, as the last run left them.
class ToolWindowStacking : public RunningProgramTest {
protected:
    static void SetUpTestSuite() {
        ProgramRun::Setup setup;
        setup.prepare = [](const fs::path& root) {
            fs::create_directories(root / "user");
            std::ofstream(root / "user" / "VellicorEX_Preferences.ini", std::ios::binary)
                << "User\r\n\tdefault\r\n\tinfoShow:true\r\n\tinfoOrigin:260,300\r\n\tscopeOrigin:300,520\r\n\tdone\r\n";
        };
        StartRun(setup, wxSize(1000, 760));
    }
    static void TearDownTestSuite() { EndRun(); }

    static FrameToolWindows* Tools() { return dynamic_cast<FrameToolWindows*>(HostService<ToolWindows>()); }
};

TEST_F(ToolWindowStacking, InformationAndPreviewStayAboveTheMainWindow) {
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

}  // namespace
}  // namespace vx::test
