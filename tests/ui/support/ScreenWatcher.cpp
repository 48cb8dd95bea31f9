/*
 * A thread of its own, on its own X connection, grabs the screen over the window of a title at
 * every interval into mGrabs, and fakes a left click once a requested time has come. GrabNow grabs
 * from the caller's thread instead. Both take mMutex, so only one thread at a time uses the
 * connection or touches the click state. WindowGrab keeps a grab as packed RGB rows and compares
 * or converts them. An error handler drops the errors of the watcher's connection, because the
 * watched window may vanish between requests.
 */
#include "ScreenWatcher.h"

#include "RealInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>

namespace vx::test {
namespace {

// The watcher's connection may name a window the program has just destroyed; its errors
// are expected and dropped, every other connection's go to the handler before.
Display* gWatched = nullptr;
// The handler that was in place before the constructor; the destructor puts it back.
XErrorHandler gPrevious = nullptr;

// Returning 0 ignores the error; errors from other connections go to the earlier handler, or are
// ignored when there was none.
int OnXError(Display* display, XErrorEvent* error) {
    if (display == gWatched) return 0;
    return gPrevious ? gPrevious(display, error) : 0;
}

}  // namespace

// Pixels are row-major at 3 bytes each: with width 100, (2, 1) starts at (1 * 100 + 2) * 3 = 306.
// The result is 0xRRGGBB. x and y must lie inside the grab.
uint32_t WindowGrab::Pixel(int x, int y) const {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
}

// The part is clipped to the grab, and an empty clip counts as all black (1.0). A pixel counts
// when every channel is below 16: 25 such pixels in a 10 x 10 part give 0.25.
double WindowGrab::BlackShare(const wxRect& part) const {
    const wxRect r = part.Intersect(wxRect(0, 0, width, height));
    if (r.IsEmpty()) return 1.0;
    int64_t black = 0;
    // GetBottom is y + height - 1, so the + 1 takes in the last row; the same holds for GetRight
    // and the last column.
    for (int y = r.y; y < r.GetBottom() + 1; ++y)
        for (int x = r.x; x < r.GetRight() + 1; ++x) {
            const uint32_t p = Pixel(x, y);
            if ((p >> 16 & 0xFF) < 16 && (p >> 8 & 0xFF) < 16 && (p & 0xFF) < 16) ++black;
        }
    return double(black) / (double(r.width) * r.height);
}

// Only the area both grabs cover is compared, and pixels must match exactly; an empty overlap
// gives 0.
int64_t WindowGrab::Differing(const WindowGrab& other, const wxRect& part) const {
    const wxRect r = part.Intersect(wxRect(0, 0, std::min(width, other.width), std::min(height, other.height)));
    int64_t n = 0;
    for (int y = r.y; y < r.GetBottom() + 1; ++y)
        for (int x = r.x; x < r.GetRight() + 1; ++x) n += Pixel(x, y) != other.Pixel(x, y);
    return n;
}

wxImage WindowGrab::Image() const {
    if (Empty()) return wxImage();
    // The image is not cleared because the copy fills every byte; both use the same RGB row
    // layout.
    wxImage image(width, height, false);
    std::copy(rgb.begin(), rgb.end(), image.GetData());
    return image;
}

// Without a display the thread never starts, so Running is false and mDisplay stays null, which
// makes every Grab empty.
ScreenWatcher::ScreenWatcher(std::string title, std::chrono::milliseconds interval)
    : mTitle(std::move(title)), mInterval(interval) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    mDisplay = display;
    gWatched = display;
    gPrevious = XSetErrorHandler(OnXError);
    // The thread starts last, once the connection and the error handler are in place.
    mThread = std::thread([this] { Run(); });
}

ScreenWatcher::~ScreenWatcher() {
    // The thread is joined before the connection closes, so it is not used again after
    // XCloseDisplay.
    Stop();
    if (!mDisplay) return;
    XErrorHandler mine = XSetErrorHandler(gPrevious);
    if (mine != OnXError) XSetErrorHandler(mine);  // someone else's came since: theirs stays
    gWatched = nullptr;
    XCloseDisplay(static_cast<Display*>(mDisplay));
}

void ScreenWatcher::Stop() {
    // Run checks mStop once per round, so join may wait up to one interval plus a grab.
    mStop = true;
    if (mThread.joinable()) mThread.join();
}

WindowGrab ScreenWatcher::GrabNow() {
    std::lock_guard<std::mutex> lock(mMutex);
    return Grab();
}

void ScreenWatcher::ClickAt(wxPoint point, std::chrono::steady_clock::time_point after) {
    std::lock_guard<std::mutex> lock(mMutex);
    // A new request replaces one that has not run yet; each request gives at most one click.
    mClick.emplace(point, after);
}

std::optional<std::chrono::steady_clock::time_point> ScreenWatcher::Clicked() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mClicked;
}

// Callers hold mMutex. The cached window is looked up again by title whenever it is unset or its
// title no longer matches.
WindowGrab ScreenWatcher::Grab() {
    WindowGrab grab;
    if (!mDisplay) return grab;
    auto* d = static_cast<Display*>(mDisplay);
    const Window root = DefaultRootWindow(d);
    if (!mWindow || !HasTitle(d, mWindow, mTitle)) mWindow = FindTopWindow(d, mTitle);
    if (!mWindow) return grab;
    XWindowAttributes a{};
    // Unmapped, unviewable or zero-sized windows give an empty grab. XSync waits until the server
    // has answered every request sent so far.
    if (!XGetWindowAttributes(d, mWindow, &a) || a.map_state != IsViewable || a.width <= 0 || a.height <= 0) {
        XSync(d, False);
        return grab;
    }
    int x = 0, y = 0;
    Window child = 0;
    // Gives the window's origin in root coordinates.
    if (!XTranslateCoordinates(d, mWindow, root, 0, 0, &x, &y, &child)) return grab;
    // The root window's pixels there: what the screen shows, whatever lies on top.
    const int screenW = DisplayWidth(d, DefaultScreen(d)), screenH = DisplayHeight(d, DefaultScreen(d));
    // Clipping keeps the read on the screen: a window at x = -50 with width 300 on a 1024-wide
    // screen gives x 0 and width 250.
    const wxRect on = wxRect(x, y, a.width, a.height).Intersect(wxRect(0, 0, screenW, screenH));
    if (on.IsEmpty()) return grab;
    // Reading the root rather than the window means any window lying on top shows in the grab.
    XImage* image = XGetImage(d, root, on.x, on.y, unsigned(on.width), unsigned(on.height), AllPlanes, ZPixmap);
    if (!image) return grab;
    grab.at = std::chrono::steady_clock::now();
    grab.screen = on;
    grab.width = on.width;
    grab.height = on.height;
    grab.rgb.resize(size_t(on.width) * size_t(on.height) * 3);
    uint8_t* out = grab.rgb.data();
    for (int row = 0; row < on.height; ++row)
        for (int col = 0; col < on.width; ++col) {
            // Each channel is masked and shifted down by the mask's lowest set bit: with red_mask
            // 0xFF0000 the shift is 16, so p = 0x336699 gives red 0x33.
            const unsigned long p = XGetPixel(image, col, row);
            *out++ = uint8_t((p & image->red_mask) >> __builtin_ctzl(image->red_mask));
            *out++ = uint8_t((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
            *out++ = uint8_t((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
        }
    XDestroyImage(image);
    return grab;
}

void ScreenWatcher::Run() {
    auto* d = static_cast<Display*>(mDisplay);
    while (!mStop) {
        // The next round starts one interval after this one began, so the time a grab takes counts
        // toward the interval.
        const auto next = std::chrono::steady_clock::now() + mInterval;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            WindowGrab grab = Grab();
            if (!grab.Empty()) mGrabs.push_back(std::move(grab));
            if (mClick && std::chrono::steady_clock::now() >= mClick->second) {
                // Screen -1 means the current screen; the pointer moves to the point, then button
                // 1 is pressed and released.
                XTestFakeMotionEvent(d, -1, mClick->first.x, mClick->first.y, 0);
                XTestFakeButtonEvent(d, 1, True, 0);
                XTestFakeButtonEvent(d, 1, False, 0);
                // XFlush sends the events without waiting for the server; the click time is taken
                // once they are sent.
                XFlush(d);
                mClicked = std::chrono::steady_clock::now();
                mClick.reset();
            }
        }
        std::this_thread::sleep_until(next);
    }
}

}  // namespace vx::test
