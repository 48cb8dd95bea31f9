#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>

// What the X server shows of a top-level window while the program's own thread is busy:
// a thread of the test's own, on a display connection of its own, grabs it as a user's
// screen tool would, and can click into it as the user's mouse does.

namespace vx::test {

/// One grab of the watched window.
struct WindowGrab {
    std::chrono::steady_clock::time_point at;
    wxRect screen;  // where the window was, in screen pixels
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width x height x 3

    bool Empty() const { return rgb.empty(); }
    uint32_t Pixel(int x, int y) const;
    /// The share of pixels (0..1) of the rectangle (window pixels) that are all but black.
    double BlackShare(const wxRect& part) const;
    /// How many pixels of the rectangle differ from other's.
    int64_t Differing(const WindowGrab& other, const wxRect& part) const;
    wxImage Image() const;
};

/// Watches the top-level window of a title from the moment it is mapped until Stop:
/// a grab every interval, and a pointer click at a screen point once its time came.
class ScreenWatcher {
public:
    ScreenWatcher(std::string title, std::chrono::milliseconds interval);
    ~ScreenWatcher();
    ScreenWatcher(const ScreenWatcher&) = delete;
    ScreenWatcher& operator=(const ScreenWatcher&) = delete;

    /// False when the display cannot be opened (the thread does not run).
    bool Running() const { return mThread.joinable(); }
    /// A grab taken now, from the calling thread's wait: what the screen shows at this
    /// moment whatever the program's thread does. Empty while the window is not mapped.
    WindowGrab GrabNow();
    /// Clicks the left button at point (screen pixels) once after is reached.
    void ClickAt(wxPoint point, std::chrono::steady_clock::time_point after);
    /// When the click was made, if it was.
    std::optional<std::chrono::steady_clock::time_point> Clicked() const;
    /// Ends the thread; the grabs stay.
    void Stop();
    const std::vector<WindowGrab>& Grabs() const { return mGrabs; }

private:
    void Run();
    WindowGrab Grab();

    std::string mTitle;
    std::chrono::milliseconds mInterval;
    void* mDisplay = nullptr;
    unsigned long mWindow = 0;
    std::atomic<bool> mStop{false};
    mutable std::mutex mMutex;
    std::vector<WindowGrab> mGrabs;
    std::optional<std::pair<wxPoint, std::chrono::steady_clock::time_point>> mClick;
    std::optional<std::chrono::steady_clock::time_point> mClicked;
    std::thread mThread;
};

}  // namespace vx::test
