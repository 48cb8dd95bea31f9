/*
 * Drives the X server as a user's keyboard and pointer would, through XTest on a display
 * connection of its own, and reads what the server and a window manager publish about top-level
 * windows. Each input call ends with Flush, which syncs that connection and, once the application
 * exists, calls Settle. PressKey finds a key and shift level for a keysym on the present map; for
 * a symbol the map lacks, it borrows an empty keycode for that one press and clears it again.
 * TypeText decodes UTF-8 and sends each character through PressKey. Window queries use the EWMH
 * properties when WindowManagerRuns finds a manager and the core protocol otherwise, and
 * WindowManagerSession starts the manager named in the environment and ends it when destroyed.
 */
#include "RealKeys.h"

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "Screen.h"

// Passed to posix_spawnp, so the spawned window manager gets the test's own environment.
extern char** environ;

namespace vx::test {
namespace {

// A connection of the input's own: it works before the program's toolkit starts and
// whatever the toolkit's connection is busy with.
Display* Input() {
    // Opened once on first use and kept for the whole process; it is null when no display opens,
    // and callers that check for null return early.
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

// XSync makes the server take every faked event before the toolkit runs; before the application
// exists, only the sync happens.
void Flush(int rounds = 4) {
    XSync(Input(), False);
    if (wxTheApp) Settle(rounds);
}

/// The key and shift level that give sym on the present map; keycode 0 when none.
std::pair<KeyCode, int> KeyOf(Display* d, KeySym sym) {
    // Only levels 0 and 1 of group 0 are tried (plain and Shift): 'A' on a US map gives the 'a'
    // key at level 1, while a symbol reached only through another level counts as missing.
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (!code) return {0, 0};
    for (int level = 0; level < 2; ++level)
        if (XkbKeycodeToKeysym(d, code, 0, level) == sym) return {code, level};
    return {0, 0};
}

/// A key that the map leaves without symbols.
KeyCode SpareKey(Display* d) {
    int low = 0, high = 0, perKey = 0;
    XDisplayKeycodes(d, &low, &high);
    KeySym* map = XGetKeyboardMapping(d, KeyCode(low), high - low + 1, &perKey);
    KeyCode spare = 0;
    // Scans from the highest keycode down and takes the first key whose every symbol slot is
    // NoSymbol; 0 when every key has a symbol.
    for (int code = high; code >= low && !spare; --code) {
        bool empty = true;
        for (int i = 0; i < perKey; ++i) empty = empty && map[(code - low) * perKey + i] == NoSymbol;
        if (empty) spare = KeyCode(code);
    }
    XFree(map);
    return spare;
}

// CurrentTime lets the server stamp the event itself.
void Key(Display* d, KeyCode code, bool down) { XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime); }

// Bit 0 of modifiers presses Left Shift, bit 1 Left Control and bit 2 Left Alt; higher bits are
// ignored.
void WithModifiers(unsigned modifiers, bool down) {
    Display* d = Input();
    const KeySym syms[] = {XK_Shift_L, XK_Control_L, XK_Alt_L};
    for (unsigned i = 0; i < 3; ++i)
        if (modifiers & (1u << i)) Key(d, XKeysymToKeycode(d, syms[i]), down);
}

KeySym SymOf(char32_t c) {
    if (c == '\n') return XK_Return;
    if (c == '\t') return XK_Tab;
    // Printable Latin-1 code points are their own keysyms ('ä', 0xE4, gives 0xE4); any other code
    // point uses the Unicode keysym form, so '€' (0x20AC) gives 0x010020AC.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return KeySym(c);
    return KeySym(0x01000000u | c);
}

std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, and the mask keeps its payload bits: "é" is C3 A9, so n
        // is 2, c starts at 0x03 and becomes 0x03 << 6 | 0x29 = 0xE9. A sequence cut short at the
        // end keeps the bits read so far.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + size_t(k) < s.size(); ++k) c = c << 6 | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        out.push_back(c);
        i += size_t(n);
    }
    return out;
}

// False makes the server create the atom when it does not exist yet.
Atom AtomOf(const char* name) { return XInternAtom(Input(), name, False); }

}  // namespace

void PressKey(unsigned long keysym, unsigned modifiers) {
    Display* d = Input();
    if (!d) return;
    auto [code, level] = KeyOf(d, keysym);
    KeyCode spare = 0;
    if (!code) {
        // As the user's input method would: the symbol on a free key for this press.
        spare = SpareKey(d);
        // With no free key, the press is dropped without a word.
        if (!spare) return;
        KeySym both[2] = {keysym, keysym};
        // The symbol goes on both levels, so an added Shift still yields it; the flush lets the
        // program see the new map before the press.
        XChangeKeyboardMapping(d, spare, 2, both, 1);
        Flush();
        code = spare;
        level = 0;
    }
    // A symbol on level 1 needs Shift held, as a user would hold it.
    if (level == 1) modifiers |= kShift;
    WithModifiers(modifiers, true);
    Key(d, code, true);
    Key(d, code, false);
    WithModifiers(modifiers, false);
    // The press must be handled while the borrowed key still carries the symbol, so the map is
    // restored only after this flush.
    Flush();
    if (spare) {
        KeySym none[2] = {NoSymbol, NoSymbol};
        // Emptying the key again lets SpareKey find it for the next missing symbol.
        XChangeKeyboardMapping(d, spare, 2, none, 1);
        Flush();
    }
}

void TypeText(const std::string& text) {
    for (char32_t c : Decode(text)) PressKey(SymOf(c));
}

void PointerTo(wxPoint screen) {
    Display* d = Input();
    if (!d) return;
    // A screen of -1 moves the pointer on the screen it is on now.
    XTestFakeMotionEvent(d, -1, screen.x, screen.y, CurrentTime);
    Flush();
}

void ClickAt(wxPoint screen, int button) {
    Display* d = Input();
    if (!d) return;
    PointerTo(screen);
    // A hand's press lasts a moment: the button comes up in a later event round.
    XTestFakeButtonEvent(d, unsigned(button), True, CurrentTime);
    // The flush between press and release makes the toolkit see them as two separate events, not
    // one instant click.
    Flush(3);
    XTestFakeButtonEvent(d, unsigned(button), False, CurrentTime);
    Flush();
}

bool TakesKeys(wxWindow* control) {
    wxWindow* top = control ? wxGetTopLevelParent(control) : nullptr;
    auto* widget = control ? static_cast<GtkWidget*>(control->GetHandle()) : nullptr;
    if (!top || !widget) return false;
    // This is the focus inside that GtkWindow, whichever X window is active; it also counts when
    // the focus lies in a widget inside control's widget.
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
    return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

bool WindowManagerRuns() {
    Display* d = Input();
    if (!d) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool runs = false;
    if (XGetWindowProperty(d, DefaultRootWindow(d), AtomOf("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        // A manager counts as running only when the root window names exactly one check window.
        runs = count == 1;
        XFree(data);
    }
    return runs;
}

std::string WindowTitle(unsigned long window) {
    Display* d = Input();
    std::string title;
    if (!d || !window) return title;
    XTextProperty text{};
    // _NET_WM_NAME is tried first, and the core WM_NAME is read only when it is absent.
    if (XGetTextProperty(d, window, &text, AtomOf("_NET_WM_NAME")) && text.value) {
        title.assign(reinterpret_cast<const char*>(text.value), text.nitems);
        XFree(text.value);
    } else if (char* name = nullptr; XFetchName(d, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

long WindowProcess(unsigned long window) {
    Display* d = Input();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (d && window &&
        XGetWindowProperty(d, window, AtomOf("_NET_WM_PID"), 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        // Xlib returns 32-bit property items as longs.
        if (count == 1) pid = *reinterpret_cast<const long*>(data);
        XFree(data);
    }
    return pid;
}

wxRect WindowRect(unsigned long window) {
    Display* d = Input();
    XWindowAttributes a{};
    int x = 0, y = 0;
    ::Window child = 0;
    // The result is empty when any call fails; its origin is the client window's corner in root
    // coordinates, without the manager's frame.
    if (!d || !window || !XGetWindowAttributes(d, window, &a) ||
        !XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return {};
    return {x, y, a.width, a.height};
}

unsigned long XWindowOf(wxWindow* window) {
    auto* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
    GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
    // A widget that is not realized or not on X11 yields 0.
    return gdk && GDK_IS_X11_WINDOW(gdk) ? GDK_WINDOW_XID(gdk) : 0;
}

void RequestClose(wxWindow* window) {
    Display* d = Input();
    const ::Window target = XWindowOf(window);
    if (!d || !target) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.format = 32;
    if (WindowManagerRuns()) {
        // As a pager or the title bar's box asks the manager to close it.
        e.xclient.message_type = AtomOf("_NET_CLOSE_WINDOW");
        e.xclient.data.l[0] = CurrentTime;
        // Source indication 2 marks a request from a pager or a direct user action, as EWMH
        // defines it.
        e.xclient.data.l[1] = 2;
        // EWMH requests go to the root window with these masks, so that the manager receives them.
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        e.xclient.message_type = AtomOf("WM_PROTOCOLS");
        e.xclient.data.l[0] = long(AtomOf("WM_DELETE_WINDOW"));
        e.xclient.data.l[1] = CurrentTime;
        // Without a manager the protocol message goes straight to the client's window.
        XSendEvent(d, target, False, NoEventMask, &e);
    }
    Flush();
}

std::vector<unsigned long> ClientStacking() {
    std::vector<unsigned long> order;
    Display* d = Input();
    if (!d) return order;
    if (WindowManagerRuns()) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads at most 1024 entries, so any windows beyond that are cut off.
        if (XGetWindowProperty(d, DefaultRootWindow(d), AtomOf("_NET_CLIENT_LIST_STACKING"), 0, 1024, False,
                               XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            data) {
            const auto* windows = reinterpret_cast<const unsigned long*>(data);
            order.assign(windows, windows + count);
            XFree(data);
        }
        return order;
    }
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) && children) {
        // XQueryTree lists the root's children from bottom to top, the same order the EWMH list
        // uses.
        order.assign(children, children + count);
        XFree(children);
    }
    return order;
}

WindowManagerSession::WindowManagerSession() {
    const char* name = std::getenv("VX_WINDOW_MANAGER");
    // An empty or unset variable means no manager; mName is kept even if the display or the spawn
    // fails below.
    if (!name || !*name) return;
    mName = name;
    if (!Input()) return;
    std::string program = mName;
    char arg1[] = "--sm-disable";
    char* argv[] = {program.data(), arg1, nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return;
    // Polls every 50 ms, for up to 10 seconds, until the manager has claimed the display.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!WindowManagerRuns() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A manager that never claimed the display is ended and reaped, leaving mPid at -1.
    if (!WindowManagerRuns()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    mPid = pid;
}

WindowManagerSession::~WindowManagerSession() {
    // Only a manager that came up has a pid here, so nothing else is killed.
    if (mPid <= 0) return;
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
}

}  // namespace vx::test
