/*
 * Starts wx once per process and gives dialog tests the means to drive a modal dialog from inside
 * its event loop. A one-shot timer runs a script after 50 ms, while the dialog's modal loop is
 * running. Pump turns the loop for a wall-clock span. Clicks and typing go through
 * wxUIActionSimulator, and each waits until the control shows the result. SavePng reads the
 * window's pixels off the screen through GDK functions looked up at run time and writes them as
 * PNG.
 */
#include "DialogWindowFixture.h"

#include <dlfcn.h>

#include <chrono>
#include <thread>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "ui/support/Screen.h"
#include "support/TestFolders.h"

namespace {

class DialogTestApp : public wxApp {
public:
    // No window is made at start; each test creates the dialogs it drives.
    bool OnInit() override { return true; }
};

// Fires once from the modal dialog's event loop.
class OneShot : public wxTimer {
public:
    explicit OneShot(std::function<void()> f) : mF(std::move(f)) {}
    void Notify() override {
        // The timer owns itself: the function is moved out before delete this so it outlives the
        // timer, and the timer is gone before f runs its own modal loop or schedules another
        // OneShot.
        auto f = std::move(mF);
        delete this;
        f();
    }

private:
    std::function<void()> mF;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(DialogTestApp);

void DialogWindow::SetUpTestSuite() {
    // wx is started only once per process; later suites reuse the running app.
    if (wxTheApp) return;
    // wxEntryStart takes argc by reference and keeps argv, so both are static and live as long as
    // the process.
    static int argc = 1;
    static char arg0[] = "vellicorex-imagesize-test";
    static char* argv[] = {arg0, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(wxTheApp->CallOnInit());
    // The handlers are needed for SavePng's PNG output.
    wxInitAllImageHandlers();
}

void DialogWindow::TearDown() {
    // Idle processing is where wx deletes windows that were Destroy()ed, so this clears what one
    // test left before the next starts.
    Pump(50);
    wxTheApp->ProcessIdle();
}

void DialogWindow::Pump(int ms) {
    vx::test::Settle(0);  // every event of input already sent into the program's queue
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        // With true, Yield returns at once instead of failing when it is already running, which
        // happens when Pump is called from a script that a modal loop runs.
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Allocated with new and deleted by its own Notify, once the 50 ms have passed in whichever event
// loop is running.
void DialogWindow::CallSoon(std::function<void()> f) { (new OneShot(std::move(f)))->StartOnce(50); }

void DialogWindow::SavePng(wxWindow* window, const std::string& name) {
    // Read from the root window through the toolkit wx has loaded.
    using RootFn = void* (*)();
    using GrabFn = void* (*)(void*, int, int, int, int);
    using IntFn = int (*)(const void*);
    using PixelsFn = unsigned char* (*)(const void*);
    using UnrefFn = void (*)(void*);
    // Looked up once in the already-loaded process; when wx is not built on GDK they stay null and
    // the assertion below fails the test.
    static auto root = reinterpret_cast<RootFn>(dlsym(RTLD_DEFAULT, "gdk_get_default_root_window"));
    static auto grab = reinterpret_cast<GrabFn>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
    static auto channels = reinterpret_cast<IntFn>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_n_channels"));
    static auto stride = reinterpret_cast<IntFn>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_rowstride"));
    static auto pixels = reinterpret_cast<PixelsFn>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_pixels"));
    static auto unref = reinterpret_cast<UnrefFn>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    // The window paints and the loop turns before the grab, so pending drawing reaches the screen.
    window->Update();
    Pump(100);
    ASSERT_TRUE(root && grab && channels && stride && pixels && unref) << "toolkit functions not found";
    const wxRect r = window->GetScreenRect();
    void* pixbuf = grab(root(), r.x, r.y, r.width, r.height);
    ASSERT_NE(pixbuf, nullptr) << "screen not readable";
    wxImage image(r.width, r.height);
    const int n = channels(pixbuf), rowBytes = stride(pixbuf);
    const unsigned char* data = pixels(pixbuf);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            // Rows are stepped by the pixbuf's row stride, which can exceed width times channels;
            // only the first three bytes of each pixel are kept, so a fourth alpha channel is
            // dropped.
            const unsigned char* p = data + y * rowBytes + x * n;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    unref(pixbuf);
    const auto path = vx::test::OutputFolder() / name;
    EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG)) << path;
}

void DialogWindow::ClickAt(wxWindow* window, wxPoint p) {
    const wxRect r = window->GetScreenRect();
    // A given p is in client coordinates and is mapped to the screen; the default is the middle of
    // the whole screen rectangle, frame included.
    const wxPoint at = p == wxDefaultPosition ? wxPoint(r.x + r.width / 2, r.y + r.height / 2)
                                               : window->ClientToScreen(p);
    mSim.MouseMove(at);
    Pump(100);
    mSim.MouseClick();
    Pump(200);
}

void DialogWindow::ClickBox(wxWindow* window) {
    const auto checked = [window] {
        if (auto* box = dynamic_cast<wxCheckBox*>(window)) return box->GetValue();
        if (auto* radio = dynamic_cast<wxRadioButton*>(window)) return radio->GetValue();
        return false;
    };
    const bool before = checked();
    // Nine pixels in from the left at half height hits the indicator. The wait needs a click that
    // changes the state: a radio button already on, or a window that is neither box nor radio,
    // never changes, so it waits until its limit and fails.
    ClickAt(window, wxPoint(9, window->GetSize().y / 2));
    EXPECT_TRUE(PumpUntil([&] { return checked() != before; })) << "the click did not reach the box " << window->GetId();
}

void DialogWindow::TypeInto(wxWindow* edit, const char* keys) {
    ClickAt(edit);
    auto* text = dynamic_cast<wxTextCtrl*>(edit);
    // Selecting all makes the typed keys replace the old text instead of adding to it.
    if (text) text->SelectAll();
    Pump(50);
    mSim.Text(keys);
    if (text) {
        EXPECT_TRUE(PumpUntil([&] { return text->GetValue() == keys; }))
            << "the typed \"" << keys << "\" did not reach the field, it shows " << text->GetValue();
    } else {
        // A control that is not a wxTextCtrl cannot be checked, so it only gets a fixed 250 ms.
        Pump(250);
    }
}
