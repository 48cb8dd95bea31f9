#include "Screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cairo.h>
#include <gdk/gdk.h>

#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace vx::test {

void Settle(int rounds) {
    // A round trip on the program's own connection first: every event the X server made
    // before, for input sent on another connection too, is then in the program's queue.
    if (GdkDisplay* program = gdk_display_get_default()) gdk_display_sync(program);
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(15);
    }
}

void Repaint(wxWindow* window) {
    window->Refresh();
    window->Update();
    Settle();
}

wxImage ScreenShot(const wxRect& r) {
    wxBitmap shot(r.width, r.height, 24);
    {
        wxMemoryDC mem(shot);
        wxScreenDC screen;
        // cairo keeps a picture of the root window it read once; later paints must show.
        if (auto* cr = static_cast<cairo_t*>(screen.GetImpl()->GetCairoContext()))
            cairo_surface_mark_dirty(cairo_get_target(cr));
        mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    }
    return shot.ConvertToImage();
}

wxImage Shot(const wxRect& rect, const std::string& name) {
    wxImage image = ScreenShot(rect);
    const fs::path out = OutputFolder() / name;
    fs::create_directories(out.parent_path());
    EXPECT_TRUE(image.SaveFile(out.string(), wxBITMAP_TYPE_PNG)) << out;
    return image;
}

wxImage Shot(wxWindow* window, const std::string& name) { return Shot(window->GetScreenRect(), name); }

int DifferingPixels(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return a.GetWidth() * a.GetHeight();
    int n = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0, count = a.GetWidth() * a.GetHeight(); i < count; ++i, p += 3, q += 3)
        n += std::abs(p[0] - q[0]) > 12 || std::abs(p[1] - q[1]) > 12 || std::abs(p[2] - q[2]) > 12;
    return n;
}

}  // namespace vx::test
