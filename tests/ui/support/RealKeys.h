#pragma once
#include <string>
#include <vector>

#include <wx/gdicmn.h>

class wxWindow;

// Keys and clicks through the X server (XTest), as a user's keyboard and mouse give
// them: they reach whatever window the server, or its window manager, gives them to.

namespace vx::test {

/// The modifier keys held with a key.
enum RealModifier : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };

/// Presses and releases the key of an X key symbol (XK_F2, XK_Return, 'a'), modifiers
/// held; a symbol the keyboard map lacks is put on a spare key for the time.
void PressKey(unsigned long keysym, unsigned modifiers = kNoModifier);
/// Types UTF-8 text key by key, German letters and capitals included.
void TypeText(const std::string& text);
/// Moves the pointer to a screen point and clicks a button there.
void ClickAt(wxPoint screen, int button = 1);
/// Moves the pointer to a screen point.
void PointerTo(wxPoint screen);

/// Whether the keys that reach control's top-level window go to control: the toolkit's
/// focus inside that window, whichever window of the screen is active.
bool TakesKeys(wxWindow* control);

/// Whether a window manager runs on the display (it announces itself on the root).
bool WindowManagerRuns();
/// Asks for window's close as the title bar's close box does: through the window
/// manager when one runs, else as one would send it (WM_DELETE_WINDOW).
void RequestClose(wxWindow* window);
/// The top-level windows of the program from bottom to top as the screen stacks them
/// (the window manager's own list when one runs); each as its X window id.
std::vector<unsigned long> ClientStacking();
/// The title of a top-level window of the screen by its X window id.
std::string WindowTitle(unsigned long window);
/// The process that owns a top-level window of the screen (as it says), 0 when unknown.
long WindowProcess(unsigned long window);
/// Where a top-level window of the screen lies, in screen pixels.
wxRect WindowRect(unsigned long window);
/// The X window id of a top-level window (0 while it is not realised).
unsigned long XWindowOf(wxWindow* window);

/// Starts the window manager named by VX_WINDOW_MANAGER (e.g. "openbox") on the display
/// for its lifetime; nothing when the variable is empty. Ready() says whether it runs.
class WindowManagerSession {
public:
    WindowManagerSession();
    ~WindowManagerSession();
    WindowManagerSession(const WindowManagerSession&) = delete;
    WindowManagerSession& operator=(const WindowManagerSession&) = delete;

    /// The manager asked for, empty for none.
    const std::string& Name() const { return mName; }
    /// False when one was asked for and did not come up.
    bool Ready() const { return mName.empty() || mPid > 0; }

private:
    std::string mName;
    int mPid = -1;
};

}  // namespace vx::test
