/*
 * Paints a view through ViewPainter on each paint event and records the last result and the paint
 * count. Requests for the current page go straight to the view.
 */
#include "PaintedViewWindow.h"

#include <wx/dcclient.h>

#include "view/CGPView.h"

namespace vx::test {

PaintedViewWindow::PaintedViewWindow(wxWindow* parent, CGPView& view)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(800, 600)), mView(view), mPainter(*this, view) {
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        // The whole client area, starting at the origin, is the rectangle that gets painted.
        last = mPainter.Paint(dc, ClientToDocRect());
        ++paints;
    });
}

int PaintedViewWindow::GetCurrentPage() const { return mView.GetCurrentPage(); }

void PaintedViewWindow::SetCurrentPage(int index) { mView.SetCurrentPage(index); }

PixelRect PaintedViewWindow::ClientToDocRect() const {
    const wxSize s = GetClientSize();
    return {0, 0, s.x, s.y};
}

}  // namespace vx::test
