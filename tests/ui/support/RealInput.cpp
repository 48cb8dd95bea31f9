#include "RealInput.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/combo.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/wxcrt.h>
#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "Screen.h"
#include "WaitDeadline.h"

// Last, as X's headers define names that wx's use.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace vx::test {
namespace {

using Clock = std::chrono::steady_clock;

XErrorHandler gPrevious = nullptr;
Display* gInput = nullptr;

// The input's connection may ask after a window the program has just destroyed: its
// errors are expected and dropped, every other connection's go to the handler before.
int OnXError(Display* display, XErrorEvent* error) {
    if (display == gInput) return 0;
    return gPrevious ? gPrevious(display, error) : 0;
}

/// The connection the input goes through: one of the test's own, apart from the toolkit's.
Display* Input() {
    static Display* display = [] {
        gInput = XOpenDisplay(nullptr);
        if (gInput) gPrevious = XSetErrorHandler(OnXError);
        return gInput;
    }();
    return display;
}

/// Lets the server take what was sent and the program handle what it caused (Settle reads
/// every event the input made; a window manager's answers may still come later).
void Deliver(int rounds = 4) {
    if (Display* d = Input()) XSync(d, False);
    Settle(rounds);
}

/// A window's property of 32-bit items (windows, numbers); empty when it has none.
std::vector<unsigned long> Property(Display* d, Window w, const char* name, Atom type, long most) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, most, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data) {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        if (format == 32) items.assign(values, values + count);
        XFree(data);
    }
    return items;
}

/// The title the window manager shows (_NET_WM_NAME, UTF-8), else the window's WM_NAME.
std::string TitleOf(Display* d, Window w) {
    std::string title;
    XTextProperty text{};
    if (XGetTextProperty(d, w, &text, XInternAtom(d, "_NET_WM_NAME", False)) && text.value) {
        title.assign(reinterpret_cast<const char*>(text.value), text.nitems);
        XFree(text.value);
    } else if (char* name = nullptr; XFetchName(d, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

}  // namespace

bool HasTitle(_XDisplay* d, unsigned long w, const std::string& title) {
    return !title.empty() && TitleOf(d, w) == title;
}

namespace {

Window FindNamed(Display* d, Window parent, const std::string& title, int depth) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    // The topmost first: a newer window of the same title is the one shown.
    for (unsigned i = count; i-- > 0 && !found;) {
        if (HasTitle(d, children[i], title)) found = children[i];
        else if (depth > 0) found = FindNamed(d, children[i], title, depth - 1);
    }
    if (children) XFree(children);
    return found;
}

/// The window manager's check window, when one manages the display now: the root names
/// it and it names itself. A manager that died leaves its name on the root, but its
/// window went with its connection (or the number names another client's window).
Window ManagerCheckWindow(Display* d) {
    const std::vector<unsigned long> check =
        Property(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    if (check.size() != 1) return 0;
    const std::vector<unsigned long> self = Property(d, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    return self.size() == 1 && self[0] == check[0] ? check[0] : 0;
}

KeySym KeySymOf(int key) {
    switch (key) {
        case WXK_RETURN: return XK_Return;
        case WXK_NUMPAD_ENTER: return XK_KP_Enter;
        case WXK_ESCAPE: return XK_Escape;
        case WXK_TAB: return XK_Tab;
        case WXK_BACK: return XK_BackSpace;
        case WXK_DELETE: return XK_Delete;
        case WXK_INSERT: return XK_Insert;
        case WXK_SPACE: return XK_space;
        case WXK_UP: return XK_Up;
        case WXK_DOWN: return XK_Down;
        case WXK_LEFT: return XK_Left;
        case WXK_RIGHT: return XK_Right;
        case WXK_HOME: return XK_Home;
        case WXK_END: return XK_End;
        case WXK_PAGEUP: return XK_Prior;
        case WXK_PAGEDOWN: return XK_Next;
        default: break;
    }
    if (key >= WXK_F1 && key <= WXK_F12) return XK_F1 + (key - WXK_F1);
    if (key > 0 && key < 0x100) return KeySym(key);  // Latin-1 characters are their own key symbols
    if (key >= 0x100) return KeySym(0x01000000 | unsigned(key));
    return NoSymbol;
}

/// Where a key symbol lies on the keyboard: its key and whether Shift reaches it.
struct KeyPlace {
    KeyCode code = 0;
    bool shift = false;
};

KeyPlace FindKey(Display* d, KeySym sym) {
    int low = 0, high = 0;
    XDisplayKeycodes(d, &low, &high);
    for (int code = low; code <= high; ++code)
        for (int level = 0; level < 2; ++level)
            if (XkbKeycodeToKeysym(d, KeyCode(code), 0, level) == sym) return {KeyCode(code), level == 1};
    return {};
}

/// A key without symbols, lent to a character the map lacks for the length of its press.
class SpareKey {
public:
    SpareKey(Display* d, KeySym sym) : mDisplay(d) {
        int low = 0, high = 0;
        XDisplayKeycodes(d, &low, &high);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(d, KeyCode(low), high - low + 1, &perCode);
        if (!map) return;
        for (int code = high; code >= low && !mCode; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i) empty = empty && map[(code - low) * perCode + i] == NoSymbol;
            if (empty) mCode = KeyCode(code);
        }
        XFree(map);
        if (!mCode) return;
        std::vector<KeySym> syms(size_t(perCode), sym);
        XChangeKeyboardMapping(d, mCode, perCode, syms.data(), 1);
        mPerCode = perCode;
        // The toolkit reads the changed map before the key comes.
        Deliver(6);
    }
    ~SpareKey() {
        if (!mCode) return;
        std::vector<KeySym> none(size_t(mPerCode), NoSymbol);
        XChangeKeyboardMapping(mDisplay, mCode, mPerCode, none.data(), 1);
        Deliver(2);
    }
    SpareKey(const SpareKey&) = delete;
    SpareKey& operator=(const SpareKey&) = delete;
    KeyCode Code() const { return mCode; }

private:
    Display* mDisplay;
    KeyCode mCode = 0;
    int mPerCode = 0;
};

void Hold(Display* d, KeySym sym, bool down) {
    if (const KeyCode code = XKeysymToKeycode(d, sym)) XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
}

void Press(Display* d, KeyCode code, bool shift, int modifiers) {
    if (modifiers & wxMOD_CONTROL) Hold(d, XK_Control_L, true);
    if (modifiers & wxMOD_ALT) Hold(d, XK_Alt_L, true);
    if (shift || (modifiers & wxMOD_SHIFT)) Hold(d, XK_Shift_L, true);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (shift || (modifiers & wxMOD_SHIFT)) Hold(d, XK_Shift_L, false);
    if (modifiers & wxMOD_ALT) Hold(d, XK_Alt_L, false);
    if (modifiers & wxMOD_CONTROL) Hold(d, XK_Control_L, false);
}

/// The frame the window manager put around a top-level X window: the child of the root
/// that holds it (the window itself without a window manager).
Window FrameOf(Display* d, Window w) {
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) return w;
        if (children) XFree(children);
        if (!parent || parent == root) return w;
        w = parent;
    }
}

bool Contains(Display* d, Window outer, Window inner) {
    for (Window w = inner; w;) {
        if (w == outer) return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        w = parent;
    }
    return false;
}

}  // namespace

WindowManager::WindowManager(const std::string& program) {
    Display* d = Input();
    if (!d) return;
    const std::string name = program;
    char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
    if (posix_spawnp(&mPid, name.c_str(), nullptr, nullptr, argv, environ) != 0) {
        mPid = -1;
        return;
    }
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid) {
            mPid = -1;  // it ended: another manager holds the display, or it cannot start
            return;
        }
        if (ManagerCheckWindow(d)) {
            mRunning = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (wxTheApp) Settle(10);
}

WindowManager::~WindowManager() {
    if (mPid <= 0) return;
    kill(mPid, SIGTERM);
    int status = 0;
    waitpid(mPid, &status, 0);
}

std::string WindowManager::Wanted() {
    const char* wanted = std::getenv("VX_WINDOW_MANAGER");
    return wanted && *wanted && std::string(wanted) != "none" ? wanted : "";
}

std::unique_ptr<WindowManager> WindowManager::FromEnvironment() {
    const std::string wanted = Wanted();
    if (wanted.empty()) return nullptr;
    return std::make_unique<WindowManager>(wanted);
}

std::string RunningWindowManager() {
    Display* d = Input();
    if (!d) return {};
    const Window check = ManagerCheckWindow(d);
    if (!check) return {};
    const std::string name = TitleOf(d, check);
    return name.empty() ? "?" : name;
}

void PressKey(int key, int modifiers) {
    Display* d = Input();
    const KeySym sym = KeySymOf(key);
    if (!d || sym == NoSymbol) return;
    // A letter with Ctrl or Alt is its key: Ctrl+N is not Ctrl+Shift+N.
    const KeySym lower = key < 0x100 && (modifiers & (wxMOD_CONTROL | wxMOD_ALT)) ? KeySym(wxTolower(key)) : sym;
    if (const KeyPlace place = FindKey(d, lower); place.code) {
        Press(d, place.code, place.shift, modifiers);
        Deliver();
        return;
    }
    const SpareKey spare(d, lower);
    if (!spare.Code()) return;
    Press(d, spare.Code(), false, modifiers);
    Deliver();
}

void TypeText(std::string_view utf8) {
    const wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
    for (wxUniChar c : text) PressKey(int(c.GetValue()));
}

void MovePointer(wxPoint screen) {
    Display* d = Input();
    if (!d) return;
    XTestFakeMotionEvent(d, -1, screen.x, screen.y, CurrentTime);
    Deliver(2);
}

void PointerButton(unsigned button, bool down) {
    Display* d = Input();
    if (!d) return;
    XTestFakeButtonEvent(d, button, down ? True : False, CurrentTime);
    Deliver(2);
}

void ClickAt(wxPoint screen, unsigned button, int count) {
    Display* d = Input();
    if (!d) return;
    if (screen != wxDefaultPosition) MovePointer(screen);
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(d, button, True, CurrentTime);
        XTestFakeButtonEvent(d, button, False, CurrentTime);
        XSync(d, False);
    }
    Deliver(6);
}

void ClickInto(wxWindow* window, wxPoint offset) {
    if (!window) return;
    const wxRect r = window->GetScreenRect();
    if (offset == wxDefaultPosition) offset = wxPoint(r.width / 2, r.height / 2);
    ClickAt(r.GetTopLeft() + offset);
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, std::source_location where) {
    return Await(done, [] { Deliver(2); }, WaitDeadline(limit, where));
}

bool QueuedWorkDone(std::source_location where) {
    // Shared: a call that comes after the hang limit still finds its flag.
    auto done = std::make_shared<bool>(false);
    wxTheApp->CallAfter([done] { *done = true; });
    return WaitUntil([done] { return *done; }, kHangLimit, where);
}

unsigned long FindTopWindow(_XDisplay* display, const std::string& title) {
    return display ? FindNamed(display, DefaultRootWindow(display), title, 2) : 0;
}

unsigned long WaitForWindow(const std::string& title, std::chrono::milliseconds limit, std::source_location where) {
    Display* d = Input();
    Window found = 0;
    WaitUntil([&] {
        found = FindTopWindow(d, title);
        XWindowAttributes a{};
        return found && XGetWindowAttributes(d, found, &a) && a.map_state == IsViewable;
    }, limit, where);
    return found;
}

unsigned long XWindowOf(wxWindow* topLevel) {
    auto* widget = topLevel ? static_cast<GtkWidget*>(topLevel->GetHandle()) : nullptr;
    GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
    return gdk && GDK_IS_X11_WINDOW(gdk) ? GDK_WINDOW_XID(gdk) : 0;
}

bool Viewable(wxWindow* topLevel) {
    Display* d = Input();
    const Window w = XWindowOf(topLevel);
    XWindowAttributes a{};
    return d && w && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

std::vector<unsigned long> ClientStacking() {
    Display* d = Input();
    if (!d) return {};
    const Window root = DefaultRootWindow(d);
    if (ManagerCheckWindow(d)) return Property(d, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW, 1024);
    // No window manager: the root's children are the top-level windows, the lowest first.
    Window up = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> order;
    if (XQueryTree(d, root, &up, &up, &children, &count) && children) order.assign(children, children + count);
    if (children) XFree(children);
    return order;
}

namespace {

void CollectLabelTexts(GtkWidget* widget, std::vector<std::string>& out) {
    if (!gtk_widget_get_visible(widget)) return;
    if (GTK_IS_LABEL(widget)) out.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer texts) {
                CollectLabelTexts(child, *static_cast<std::vector<std::string>*>(texts));
            },
            &out);
}

}  // namespace

std::vector<std::string> ShownLabelTexts(wxWindow* topLevel) {
    std::vector<std::string> texts;
    if (topLevel && topLevel->GetHandle()) CollectLabelTexts(topLevel->GetHandle(), texts);
    return texts;
}

std::string WindowTitle(unsigned long window) {
    Display* d = Input();
    return d && window ? TitleOf(d, window) : std::string();
}

long WindowProcess(unsigned long window) {
    Display* d = Input();
    if (!d || !window) return 0;
    const std::vector<unsigned long> pid = Property(d, window, "_NET_WM_PID", XA_CARDINAL, 1);
    return pid.size() == 1 ? long(pid[0]) : 0;
}

wxRect WindowRect(unsigned long window) {
    Display* d = Input();
    XWindowAttributes a{};
    int x = 0, y = 0;
    Window child = 0;
    if (!d || !window || !XGetWindowAttributes(d, window, &a) ||
        !XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return {};
    return {x, y, a.width, a.height};
}

wxPoint FrameOrigin(unsigned long window) {
    const wxRect client = WindowRect(window);
    Display* d = Input();
    if (!d || client.IsEmpty()) return client.GetPosition();
    // Left, right, top, bottom.
    const std::vector<unsigned long> extents = Property(d, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (extents.size() != 4) return client.GetPosition();
    return {client.x - int(extents[0]), client.y - int(extents[2])};
}

void RequestClose(wxWindow* topLevel) {
    Display* d = Input();
    const Window target = XWindowOf(topLevel);
    if (!d || !target) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.format = 32;
    if (ManagerCheckWindow(d)) {
        // As a pager or the title bar's box asks the manager to close it.
        e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
        e.xclient.data.l[0] = CurrentTime;
        e.xclient.data.l[1] = 2;
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, target, False, NoEventMask, &e);
    }
    Deliver();
}

unsigned long ActiveWindow() {
    Display* d = Input();
    if (!d) return 0;
    const std::vector<unsigned long> active = Property(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW, 1);
    return active.empty() ? 0 : active.front();
}

namespace {

/// Asks the window manager for a top-level window's new place or size as a pager or a drag
/// of its frame does (flags: which of x, y, width, height count); false when none runs.
bool AskManagerToMoveResize(Display* d, Window window, long flags, const wxRect& rect) {
    if (!ManagerCheckWindow(d)) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.format = 32;
    e.xclient.message_type = XInternAtom(d, "_NET_MOVERESIZE_WINDOW", False);
    e.xclient.data.l[0] = NorthWestGravity | flags | (2 << 12);
    e.xclient.data.l[1] = rect.x;
    e.xclient.data.l[2] = rect.y;
    e.xclient.data.l[3] = rect.width;
    e.xclient.data.l[4] = rect.height;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    return true;
}

}  // namespace

void MoveTopWindow(unsigned long window, wxPoint place) {
    Display* d = Input();
    if (!d || !window) return;
    // The frame's corner to place.
    if (!AskManagerToMoveResize(d, window, (1 << 8) | (1 << 9), wxRect(place, wxSize())))
        XMoveWindow(d, window, place.x, place.y);
    Deliver();
}

void ResizeTopWindow(unsigned long window, wxSize size) {
    Display* d = Input();
    if (!d || !window) return;
    if (!AskManagerToMoveResize(d, window, (1 << 10) | (1 << 11), wxRect(wxPoint(), size)))
        XResizeWindow(d, window, unsigned(size.x), unsigned(size.y));
    Deliver();
}

bool ListOpen(wxWindow* control) {
    if (auto* combo = dynamic_cast<wxComboCtrl*>(control)) return combo->IsPopupShown();
    auto* widget = static_cast<GtkWidget*>(control->GetHandle());
    if (!widget || !GTK_IS_COMBO_BOX(widget)) return false;
    gboolean shown = FALSE;
    g_object_get(widget, "popup-shown", &shown, nullptr);
    return shown;
}

bool TakesKeys(wxWindow* control) {
    wxWindow* top = control ? wxGetTopLevelParent(control) : nullptr;
    auto* widget = control ? static_cast<GtkWidget*>(control->GetHandle()) : nullptr;
    if (!top || !widget) return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
    return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

bool KeysReach(wxWindow* topLevel) {
    Display* d = Input();
    const Window own = XWindowOf(topLevel);
    if (!d || !own) return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // The keys go to the focus window, or to the window under the pointer when that lies
    // inside the focus (the root, with no window manager) or the focus follows the pointer.
    if (focus == None) return false;
    if (focus != PointerRoot && Contains(d, own, focus)) return true;
    // The toolkit hands the keys that reach any of the program's windows to its modal one.
    if (auto* dialog = dynamic_cast<wxDialog*>(topLevel); dialog && dialog->IsModal() && focus != PointerRoot)
        for (wxWindow* other : wxTopLevelWindows)
            if (const Window w = XWindowOf(other); w && other->IsShown() && Contains(d, w, focus)) return true;
    if (focus != PointerRoot && !Contains(d, focus, own)) return false;
    Window root = 0, child = 0;
    int rx = 0, ry = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &x, &y, &mask) || !child) return false;
    // The window under the pointer on the root: the top-level one or its frame.
    return child == own || child == FrameOf(d, own);
}

bool BringKeysTo(wxWindow* topLevel, std::source_location where) {
    Display* d = Input();
    const Window own = XWindowOf(topLevel);
    if (!d || !own) return false;
    if (KeysReach(topLevel)) return true;
    int x = 0, y = 0;
    Window child = 0;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, own, &a) || !XTranslateCoordinates(d, own, a.root, 0, 0, &x, &y, &child))
        return false;
    const Window frame = FrameOf(d, own);
    int fx = x, fy = y;
    if (frame != own) XTranslateCoordinates(d, frame, a.root, 0, 0, &fx, &fy, &child);
    if (frame != own && y - fy >= 6) {
        // The title bar, between the frame's top and the window's: a click there gives
        // the window the focus and leaves its controls as they are.
        ClickAt(wxPoint(x + a.width / 2, (fy + y) / 2));
    } else {
        // No window manager: the keys follow the pointer. It rests on the window's edge,
        // away from its controls.
        MovePointer(wxPoint(x + a.width / 2, y + 2));
    }
    return WaitUntil([&] { return KeysReach(topLevel); }, std::chrono::seconds(30), where);
}

}  // namespace vx::test
