/*
 * Draws the layout view off screen and copies it to the window. Paint makes the kept surface anew
 * when it has no valid image or the viewport's size changed, has the view draw into a canvas over
 * it, then copies it out with the rubber band on top. PaintRulers and PaintCached reuse that
 * surface and fall back to Paint when the sizes no longer match. A failed paint posts the memory
 * message once, and not again until a later paint has drawn.
 */
#include "ui/ViewPainter.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/window.h>

#include "platform/gfx/Canvas.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "ui/SurfacePainter.h"

namespace vx {

ViewPainter::ViewPainter(wxWindow& window, CGPView& view) : mWindow(window), mView(view) {
    PrepareSurfaceWindow(window);
}

PaintResult ViewPainter::Paint(wxDC& dc, const PixelRect& viewport) {
    // A zero or negative viewport still gets a 1 by 1 surface: left 10 and right 10 give width 1.
    const int width = std::max(viewport.right - viewport.left, 1);
    const int height = std::max(viewport.bottom - viewport.top, 1);
    if (!mSurface.Valid() || mSurface.Width() != width || mSurface.Height() != height)
        mSurface = gfx::ImageSurface(width, height, true);
    if (!mSurface.Valid()) return PaintResult::Failed;

    PaintResult result;
    {
        // The block ends the canvas before PaintSurface reads the surface.
        gfx::Canvas canvas(mSurface.Native(), gfx::kScreenPixelsPerInch);
        result = mView.PaintView(canvas, viewport);
    }
    PaintSurface(dc, mSurface, 0, 0);
    PaintOverlay(dc);

    if (result == PaintResult::Drawn) {
        mFailureShown = false;
    } else if (result == PaintResult::Failed && !mFailureShown) {
        mFailureShown = true;
        // A message box inside the paint would paint again beneath it.
        mWindow.CallAfter([] { Messages().Show(IDS_NOT_ENOUGH_MEMORY, {}, Icon::Error, Buttons::Ok); });
    }
    return result;
}

PaintResult ViewPainter::PaintRulers(wxDC& dc, const PixelRect& viewport) {
    const int width = viewport.right - viewport.left, height = viewport.bottom - viewport.top;
    if (!mSurface.Valid() || mSurface.Width() != width || mSurface.Height() != height) return Paint(dc, viewport);
    PaintResult result;
    {
        gfx::Canvas canvas(mSurface.Native(), gfx::kScreenPixelsPerInch);
        result = mView.PaintRulers(canvas, viewport);
    }
    PaintSurface(dc, mSurface, 0, 0);
    PaintOverlay(dc);
    return result;
}

PaintResult ViewPainter::PaintCached(wxDC& dc, const PixelRect& viewport) {
    // Without the clamp in Paint, a zero-sized viewport never matches the 1-pixel surface, so each
    // such call goes through a full Paint.
    const int width = viewport.right - viewport.left, height = viewport.bottom - viewport.top;
    if (!mSurface.Valid() || mSurface.Width() != width || mSurface.Height() != height) return Paint(dc, viewport);
    PaintSurface(dc, mSurface, 0, 0);
    PaintOverlay(dc);
    return PaintResult::Drawn;
}

void ViewPainter::PaintOverlay(wxDC& dc) const {
    if (!mBand) return;
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Plus one because the band's right and bottom edges are inclusive: left 2 and right 5 give an
    // outline 4 pixels wide.
    dc.DrawRectangle(mBand->left, mBand->top, mBand->right - mBand->left + 1, mBand->bottom - mBand->top + 1);
}

}  // namespace vx
