#include "ui/view/ToolWindowPlace.h"

#include <gtk/gtk.h>

#include <wx/toplevel.h>

namespace vx {

wxPoint ToolWindowOrigin(wxTopLevelWindow& window) {
    auto* widget = static_cast<GtkWidget*>(window.GetHandle());
    // Asked of the X server: the toolkit's own idea may be the inner window's corner.
    GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!gdk || !gtk_widget_get_mapped(widget)) return window.GetPosition();
    int x = 0, y = 0;
    gdk_window_get_root_origin(gdk, &x, &y);
    return {x, y};
}

}  // namespace vx
