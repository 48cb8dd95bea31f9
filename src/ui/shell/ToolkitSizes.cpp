#include "ui/shell/ToolkitSizes.h"

#include <wx/window.h>

#include <gtk/gtk.h>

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

}  // namespace vx
