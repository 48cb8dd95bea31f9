/*
 * Sets up wx once per test process for the control suites and gives each test a frame with a panel
 * that is shown, and active when a window manager runs. TearDown checks that no top-level window
 * stays open. Tests send real input through the RealInput helpers, then use Pump and PumpUntil to
 * run the event loop until the display has caught up. Grab reads a window's pixels off the screen
 * through GDK functions looked up at run time; SavePng and pixel checks build on it.
 * SetUpTestSuite must have run before SetUp, which asserts that an application exists.
 */
#include "GalleryFixture.h"

#include <dlfcn.h>

#include <chrono>
#include <thread>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "RealInput.h"
#include "Screen.h"
#include "support/TestFolders.h"

namespace {

// An application whose start does nothing, so wxEntryStart and CallOnInit bring wx up without
// opening a program window.
class GalleryApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

// Makes GalleryApp the application wxEntryStart creates, while gtest keeps the process's main.
wxIMPLEMENT_APP_NO_MAIN(GalleryApp);

void Gallery::SetUpTestSuite() {
    // A second suite finds the application the first one made and reuses it, since wx starts only
    // once per process.
    if (wxTheApp) return;
    // Static, so argc and argv stay valid for as long as wx holds on to them.
    static int argc = 1;
    static char arg0[] = "vellicorex-controls-test";
    static char* argv[] = {arg0, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(wxTheApp->CallOnInit());
    // Registers the image handlers, without which SavePng could not write PNG files.
    wxInitAllImageHandlers();
}

void Gallery::SetUp() {
    ASSERT_NE(wxTheApp, nullptr);
    // wx owns the frame; TearDown ends it with Destroy, not delete.
    mFrame = new wxFrame(nullptr, wxID_ANY, "Gallery", wxPoint(40, 40), wxSize(520, 420));
    mPanel = new wxPanel(mFrame);
    vx::test::MovePointer(wxPoint(1250, 1000));  // away from where the last test left the pointer
    mFrame->Show();
    mFrame->Raise();
    ASSERT_TRUE(PumpUntil([this] { return vx::test::Viewable(mFrame); })) << "the frame did not come on the screen";
    // Only a window manager makes a frame active; without one the keys follow the pointer.
    if (!vx::test::RunningWindowManager().empty()) {
        ASSERT_TRUE(PumpUntil([this] { return mFrame->IsActive(); })) << "the frame did not become active";
    }
}

void Gallery::TearDown() {
    while (wxWindow* captured = wxWindow::GetCapture()) captured->ReleaseMouse();
    if (mFrame) mFrame->Destroy();
    // Destroy defers deleting a top-level window until idle time; this idle pass lets the deletion
    // happen.
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.IsEmpty(); })) << "a window of the test stayed open";
}

void Gallery::Pump(int ms) {
    // Settle(0) first, so input already sent reaches the queue before the timed loop starts.
    vx::test::Settle(0);  // every event of input already sent into the program's queue
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        // Sleeping 5 ms per round keeps the loop from spinning, so Pump(150) runs at most about 30
        // rounds.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

wxImage Gallery::Grab(wxWindow* window) {
    // Read from the root window through the toolkit (wx has loaded it): painting from a
    // screen device context stops the later drawing of the process's windows from
    // reaching the display.
    using RootFn = void* (*)();
    using GrabFn = void* (*)(void*, int, int, int, int);
    using IntFn = int (*)(const void*);
    using PixelsFn = unsigned char* (*)(const void*);
    using UnrefFn = void (*)(void*);
    // RTLD_DEFAULT searches the libraries already loaded by the process. The statics make each
    // lookup happen only on the first call.
    static auto root = reinterpret_cast<RootFn>(dlsym(RTLD_DEFAULT, "gdk_get_default_root_window"));
    static auto grab = reinterpret_cast<GrabFn>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
    static auto channels = reinterpret_cast<IntFn>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_n_channels"));
    static auto stride = reinterpret_cast<IntFn>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_rowstride"));
    static auto pixels = reinterpret_cast<PixelsFn>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_pixels"));
    static auto unref = reinterpret_cast<UnrefFn>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    // Runs pending paints so that the screen shows the window's current state before it is read.
    window->Update();
    const wxRect r = window->GetScreenRect();
    // Returned as it is on failure, so the caller still gets an image of the window's size.
    wxImage image(r.width, r.height);
    if (!root || !grab || !channels || !stride || !pixels || !unref) {
        ADD_FAILURE() << "toolkit functions not found";
        return image;
    }
    void* pixbuf = grab(root(), r.x, r.y, r.width, r.height);
    if (!pixbuf) {
        ADD_FAILURE() << "screen not readable";
        return image;
    }
    // Rows can be padded, so each row starts at y * rowBytes and not at y * width * n. Only the
    // first three bytes of each pixel are used. For example, with n = 4 and rowBytes = 2080, pixel
    // (2, 1) starts at byte 2088.
    const int n = channels(pixbuf), rowBytes = stride(pixbuf);
    const unsigned char* data = pixels(pixbuf);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const unsigned char* p = data + y * rowBytes + x * n;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    unref(pixbuf);
    return image;
}

void Gallery::SavePng(wxWindow* window, const std::string& name) {
    const auto path = vx::test::OutputFolder() / name;
    // The path is streamed into the failure message, so a failed save names the file.
    EXPECT_TRUE(Grab(window).SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG)) << path;
}

void Gallery::MoveTo(wxWindow* window, wxPoint p) {
    const wxRect r = window->GetScreenRect();
    // Without p, the pointer goes to the centre. A screen rect of (100, 50, 200, 80) gives (200,
    // 90).
    const wxPoint at = p == wxDefaultPosition ? wxPoint(r.x + r.width / 2, r.y + r.height / 2)
                                               : window->ClientToScreen(p);
    vx::test::MovePointer(at);
}

void Gallery::ClickAt(wxWindow* window, int button, wxPoint p) {
    MoveTo(window, p);
    // The toolkit's numbers of the left, middle and right button are the X server's.
    vx::test::ClickAt(wxDefaultPosition, unsigned(button));
}

void Gallery::Type(const char* keys) { vx::test::TypeText(keys); }
