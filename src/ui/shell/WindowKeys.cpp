#include "ui/shell/WindowKeys.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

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

}  // namespace

void TakeKeysWhenShown(wxTopLevelWindow& window) {
    auto* widget = static_cast<GtkWidget*>(window.GetHandle());
    if (!widget || !GTK_IS_WINDOW(widget) || g_object_get_data(G_OBJECT(widget), kWatched)) return;
    g_object_set_data(G_OBJECT(widget), kWatched, widget);
    g_signal_connect(widget, "map-event", G_CALLBACK(OnMapped), nullptr);
}

int ModalDialogKeys::Enter(wxDialog* dialog) {
    // A message box makes its window only when it runs; the toolkit's own boxes take the
    // keys that reach the program while they are up.
    if (dialog) TakeKeysWhenShown(*dialog);
    return wxID_NONE;
}

}  // namespace vx
