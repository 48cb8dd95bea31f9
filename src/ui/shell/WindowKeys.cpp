#include "ui/shell/WindowKeys.h"

#include <algorithm>
#include <functional>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace vx {
namespace {

constexpr const char* kWatched = "vx-takes-keys-when-shown";

/// Whether a window manager hands the keys to new windows: not on an X server that runs
/// none.
bool ManagerGivesKeys(GtkWidget* widget) {
#ifdef GDK_WINDOWING_X11
    GdkScreen* screen = gtk_widget_get_screen(widget);
    if (screen && GDK_IS_X11_SCREEN(screen))
        return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
#endif
    return true;
}

gboolean OnMapped(GtkWidget* widget, GdkEvent*, gpointer) {
    // Only now is the window viewable, and can the X server give it the keys.
    if (!ManagerGivesKeys(widget)) gtk_window_present(GTK_WINDOW(widget));
    return FALSE;
}

/// The control of a window that holds the keys. The toolkit's own part of a control (a
/// drop-down's open list) may hold them without the program knowing: the control it
/// belongs to then.
wxWindow* KeysHolder(wxTopLevelWindow* window) {
    wxWindow* focus = wxWindow::FindFocus();
    if (!window || (focus && wxGetTopLevelParent(focus) == window)) return focus;
    auto* widget = GTK_IS_WINDOW(window->GetHandle()) ? GTK_WINDOW(window->GetHandle()) : nullptr;
    GtkWidget* inner = widget ? gtk_window_get_focus(widget) : nullptr;
    if (!inner) return nullptr;
    std::function<wxWindow*(wxWindow*)> find = [&](wxWindow* parent) -> wxWindow* {
        for (wxWindow* child : parent->GetChildren()) {
            auto* handle = static_cast<GtkWidget*>(child->GetHandle());
            if (!handle || (inner != handle && !gtk_widget_is_ancestor(inner, handle))) continue;
            wxWindow* deeper = find(child);
            return deeper ? deeper : child;
        }
        return nullptr;
    };
    return find(window);
}

wxTopLevelWindow* TopLevelOf(wxWindow* window) {
    return window ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window)) : nullptr;
}

// Counts the modal dialogs that came, so that keys handed back late go nowhere once another
// dialog has come meanwhile.
unsigned gDialogsCome = 0;

/// The window and control that hold the keys as coming is about to show: the window that
/// has the focus, else the window coming stands over, else the main window.
KeysPlace CurrentKeysPlace(wxWindow* coming) {
    wxTopLevelWindow* window = TopLevelOf(wxWindow::FindFocus());
    if (!window || window == coming) window = coming ? TopLevelOf(coming->GetParent()) : nullptr;
    if (!window && wxTheApp) window = dynamic_cast<wxTopLevelWindow*>(wxTheApp->GetTopWindow());
    if (!window || window == coming) return {};
    auto* dialog = dynamic_cast<wxDialog*>(window);
    return {window, KeysHolder(window), dialog && dialog->IsModal()};
}

/// The window of place if it can take the keys back: still there, and still modal when it
/// was; a window the user has put away stays away.
wxTopLevelWindow* TakesKeysBack(const KeysPlace& place) {
    wxTopLevelWindow* window = place.window.get();
    if (!window || window->IsBeingDeleted() || !window->IsShown() || window->IsIconized()) return nullptr;
    if (auto* dialog = dynamic_cast<wxDialog*>(window); place.modal && !(dialog && dialog->IsModal())) return nullptr;
    return window;
}

/// Puts the keys of place's window on its control, if that is still there and usable.
void FocusControl(const KeysPlace& place) {
    wxTopLevelWindow* window = TakesKeysBack(place);
    wxWindow* control = place.control.get();
    if (window && control && wxGetTopLevelParent(control) == window && control->IsShownOnScreen() &&
        control->IsEnabled())
        control->SetFocus();
}

}  // namespace

void TakeKeysWhenShown(wxTopLevelWindow& window) {
    auto* widget = static_cast<GtkWidget*>(window.GetHandle());
    if (!widget || !GTK_IS_WINDOW(widget) || g_object_get_data(G_OBJECT(widget), kWatched)) return;
    g_object_set_data(G_OBJECT(widget), kWatched, widget);
    g_signal_connect(widget, "map-event", G_CALLBACK(OnMapped), nullptr);
}

int ModalDialogKeys::Enter(wxDialog* dialog) {
    if (!dialog) return wxID_NONE;
    ++gDialogsCome;
    // A file chooser enters twice, as itself and as a dialog: the entry is made again.
    std::erase_if(mOpened, [&](const Opened& o) { return o.dialog == dialog; });
    mOpened.push_back({dialog, CurrentKeysPlace(dialog)});
    // A message box makes its window only when it runs; the toolkit's own boxes take the
    // keys that reach the program while they are up.
    TakeKeysWhenShown(*dialog);
    return wxID_NONE;
}

void ModalDialogKeys::Exit(wxDialog* dialog) {
    const auto it = std::find_if(mOpened.rbegin(), mOpened.rend(), [&](const Opened& o) { return o.dialog == dialog; });
    if (it == mOpened.rend()) return;
    const KeysPlace place = it->place;
    mOpened.erase(std::prev(it.base()), mOpened.end());
    // The window at once: without a window manager nobody else gives it the keys, which
    // the user may press right away.
    if (wxTopLevelWindow* window = TakesKeysBack(place)) window->Raise();
    FocusControl(place);
    // The control again once the command that opened the dialog has done with it: what it
    // does after the dialog (a control greyed and back, a pane filled anew) may have taken
    // the focus off it.
    if (wxTheApp)
        wxTheApp->CallAfter([place, come = gDialogsCome] {
            if (come == gDialogsCome) FocusControl(place);
        });
}

}  // namespace vx
