#include "ui/shell/ToolkitSizes.h"

#include <algorithm>

#include <wx/window.h>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#include <X11/Xutil.h>
#endif

namespace vx {

wxSize ScrollBarsRoom(wxWindow* window) {
    GtkWidget* handle = window ? window->GetHandle() : nullptr;
    if (!handle || !GTK_IS_SCROLLED_WINDOW(handle)) return {0, 0};
    int hLength = 0, hThickness = 0, vLength = 0, vThickness = 0;
    if (GtkWidget* bar = gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(handle))) {
        gtk_widget_get_preferred_width(bar, &hLength, nullptr);
        gtk_widget_get_preferred_height(bar, &hThickness, nullptr);
    }
    if (GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(handle))) {
        gtk_widget_get_preferred_width(bar, &vThickness, nullptr);
        gtk_widget_get_preferred_height(bar, &vLength, nullptr);
    }
    const wxSize border = window->GetWindowBorderSize();
    return {hLength + vThickness + border.x, vLength + hThickness + border.y};
}

wxSize ToolkitLeastSize(wxWindow* topLevel) {
    GtkWidget* handle = topLevel ? topLevel->GetHandle() : nullptr;
    if (!handle) return {0, 0};
    int width = 0, height = 0;
    gtk_widget_get_preferred_width(handle, &width, nullptr);
    gtk_widget_get_preferred_height(handle, &height, nullptr);
    return {width, height};
}

namespace {

#ifdef GDK_WINDOWING_X11
/// A new size of one of the program's top-level windows below the least size the window
/// gives the window manager never reaches the toolkit, which would lay the window out in
/// it: the X server is asked for the least size instead.
GdkFilterReturn HoldLeastSize(GdkXEvent* native, GdkEvent*, gpointer) {
    const auto* event = static_cast<XEvent*>(native);
    if (event->type != ConfigureNotify || event->xconfigure.send_event) return GDK_FILTER_CONTINUE;
    const XConfigureEvent& configure = event->xconfigure;
    // Told to the window itself, not to its parent about it.
    if (configure.event != configure.window) return GDK_FILTER_CONTINUE;
    GdkDisplay* display = gdk_x11_lookup_xdisplay(configure.display);
    GdkWindow* window = display ? gdk_x11_window_lookup_for_display(display, configure.window) : nullptr;
    if (!window || gdk_window_get_window_type(window) != GDK_WINDOW_TOPLEVEL) return GDK_FILTER_CONTINUE;
    // Moves keep the size; only a window made smaller can be below its least size.
    const int scale = gdk_window_get_scale_factor(window);
    if (configure.width >= gdk_window_get_width(window) * scale &&
        configure.height >= gdk_window_get_height(window) * scale)
        return GDK_FILTER_CONTINUE;
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(configure.display, configure.window, &hints, &supplied) || !(hints.flags & PMinSize))
        return GDK_FILTER_CONTINUE;
    const int width = std::max(configure.width, hints.min_width);
    const int height = std::max(configure.height, hints.min_height);
    if (width == configure.width && height == configure.height) return GDK_FILTER_CONTINUE;
    // A window manager that gave the window less has its reasons, and would only answer
    // the program's request with the same size again.
    XWindowAttributes root{};
    if (!XGetWindowAttributes(configure.display, DefaultRootWindow(configure.display), &root) ||
        (root.all_event_masks & SubstructureRedirectMask))
        return GDK_FILTER_CONTINUE;
    XResizeWindow(configure.display, configure.window, unsigned(width), unsigned(height));
    return GDK_FILTER_REMOVE;
}
#endif

}  // namespace

LeastSizeKeeper::LeastSizeKeeper() {
#ifdef GDK_WINDOWING_X11
    if (GdkDisplay* display = gdk_display_get_default(); display && GDK_IS_X11_DISPLAY(display)) {
        gdk_window_add_filter(nullptr, &HoldLeastSize, nullptr);
        mInstalled = true;
    }
#endif
}

LeastSizeKeeper::~LeastSizeKeeper() {
#ifdef GDK_WINDOWING_X11
    if (mInstalled) gdk_window_remove_filter(nullptr, &HoldLeastSize, nullptr);
#endif
}

}  // namespace vx
