#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include <wx/defs.h>
#include <wx/gdicmn.h>

class wxWindow;
struct _XDisplay;

// A user's keys and clicks for a window test in the program's own process, sent through
// the X server (XTest): they take the path a user's input takes, through the window
// manager, the keyboard focus and the toolkit's grabs, to whatever control holds the
// focus then. Every call lets the program handle what it caused before it returns.

namespace vx::test {

/// The window manager a suite runs under: the one VX_WINDOW_MANAGER names ("openbox"),
/// started on the test's display; none when the variable is empty or unset.
class WindowManager {
public:
    /// Starts program and waits until it manages the display; Running() tells.
    explicit WindowManager(const std::string& program);
    /// Ends the process it started.
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    /// The window manager the environment asks for, started; null when it asks for none.
    static std::unique_ptr<WindowManager> FromEnvironment();
    /// What the environment asks for: a program's name, or empty for none.
    static std::string Wanted();
    bool Running() const { return mRunning; }

private:
    pid_t mPid = -1;
    bool mRunning = false;
};

/// The name the managing window manager gives itself; empty when none manages the display.
std::string RunningWindowManager();

/// Presses and releases key with modifiers (wxMOD_SHIFT, wxMOD_CONTROL, wxMOD_ALT): a WXK_
/// code (Return, Escape, Tab, the arrows, F1-F12, ...) or a character (Unicode).
void PressKey(int key, int modifiers = wxMOD_NONE);
/// Types UTF-8 text key by key. A character the keyboard map lacks (German letters on
/// the test server's map) is put on a spare key for its press, as a user's layout has it.
void TypeText(std::string_view utf8);
/// Moves the pointer to a point on the screen.
void MovePointer(wxPoint screen);
/// Clicks pointer button (1 left, 3 right; 4 to 7 the wheel's turns up, down, left and
/// right) at a point on the screen (wxDefaultPosition: where the pointer is), count times
/// in a row (2: a double click).
void ClickAt(wxPoint screen, unsigned button = 1, int count = 1);
/// Clicks the left button into window, at offset from its top left corner (its middle
/// when not given).
void ClickInto(wxWindow* window, wxPoint offset = wxDefaultPosition);
/// Presses or releases a pointer button where the pointer is.
void PointerButton(unsigned button, bool down);

/// How long a wait for an outcome goes on before the test counts the program as hung:
/// long enough for a busy machine, as every wait ends once its outcome shows.
inline constexpr std::chrono::seconds kHangLimit{60};

/// Lets the program run until done() holds or limit passed on the wall clock (or the test's
/// budget, WaitDeadline.h); whether it held.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kHangLimit,
               std::source_location where = std::source_location::current());
/// Waits until the program has handled the work its handlers queued so far (events they
/// posted, work called after): a check for what a key must not do looks after it.
bool QueuedWorkDone(std::source_location where = std::source_location::current());
/// Whether the X window's title is title.
bool HasTitle(_XDisplay* display, unsigned long window, const std::string& title);
/// The top-level X window whose title is title (the topmost of several), 0 when none.
unsigned long FindTopWindow(_XDisplay* display, const std::string& title);
/// Waits, letting the program run, until a window of title is shown on the screen; its
/// X window, or 0 when none came within limit.
unsigned long WaitForWindow(const std::string& title, std::chrono::milliseconds limit = kHangLimit,
                            std::source_location where = std::source_location::current());
/// The X window of a top-level window of the program, 0 when it has none.
unsigned long XWindowOf(wxWindow* topLevel);
/// Whether the X server shows a top-level window of the program: mapped, not only shown
/// to the toolkit (which says so at once).
bool Viewable(wxWindow* topLevel);
/// The top-level windows of the screen from bottom to top as it stacks them (the window
/// manager's own list when one runs), each as its X window.
std::vector<unsigned long> ClientStacking();
/// The texts of the visible labels in a top-level window's widgets, buttons' included,
/// as the screen shows them: for the toolkit's own dialogs, whose texts are no window
/// of ours.
std::vector<std::string> ShownLabelTexts(wxWindow* topLevel);
/// The title of a top-level X window of the screen.
std::string WindowTitle(unsigned long window);
/// The process that owns a top-level X window of the screen (as it says), 0 when unknown.
long WindowProcess(unsigned long window);
/// Where a top-level X window of the screen lies, in screen pixels.
wxRect WindowRect(unsigned long window);
/// The top left corner of a top-level X window with the frame its window manager puts
/// around it (the corner a program places it by); the window's own without a manager.
wxPoint FrameOrigin(unsigned long window);
/// The window the window manager calls active (_NET_ACTIVE_WINDOW on the root window); 0
/// when none is, or no window manager says.
unsigned long ActiveWindow();
/// Moves a top-level X window of the screen as a user drags it: through the window manager
/// when one runs (the corner of its frame to place), else as the X server moves it.
void MoveTopWindow(unsigned long window, wxPoint place);
/// Resizes a top-level X window of the screen as a user's drag of its frame does: through
/// the window manager when one runs, else as the X server resizes it. The size is the
/// window's own, without the manager's frame.
void ResizeTopWindow(unsigned long window, wxSize size);
/// Asks for the window's close as the title bar's close box does: through the window
/// manager when one runs, else as one would send it (WM_DELETE_WINDOW).
void RequestClose(wxWindow* topLevel);
/// Whether a drop-down's list is open: a combo control's popup, or the toolkit's combo
/// box's menu.
bool ListOpen(wxWindow* control);
/// Whether the keys that reach control's top-level window go to control: the toolkit's
/// focus inside that window, whichever window of the screen is active.
bool TakesKeys(wxWindow* control);
/// Whether the keys pressed now reach the top-level window: the X focus is in it, or the
/// focus follows the pointer (no window manager) and the pointer is over it.
bool KeysReach(wxWindow* topLevel);
/// Puts the keys where a user puts them before typing into window: a click into the
/// window's top-level window at a point away from its controls with a window manager
/// (which gives it the focus), the pointer over it without one (the keys follow the
/// pointer); waits until the keys reach it. Whether they do.
bool BringKeysTo(wxWindow* topLevel, std::source_location where = std::source_location::current());

}  // namespace vx::test
