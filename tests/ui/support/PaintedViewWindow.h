#pragma once
#include <wx/window.h>

#include "host/LayoutView.h"
#include "ui/ViewPainter.h"

namespace vx {
class CGPView;
}

namespace vx::test {

/// A bare window of 800 x 600 that paints a view as the program's layout window does,
/// answering for the layout view with a fixed page: (0, 0, 198, 280) at (301, 160), 96
/// pixels per inch. The view must outlive it.
class PaintedViewWindow : public wxWindow, public LayoutView {
public:
    PaintedViewWindow(wxWindow* parent, CGPView& view);

    int GetCurrentPage() const override;
    void SetCurrentPage(int index) override;
    PixelRect ClientToDocRect() const override;
    ViewPageRect GetPageRect() const override { return {{0, 0, 198, 280}, {301, 160}}; }
    PixelPoint GetPixelsPerInch() const override { return {96, 96}; }
    void ScrollTo(PixelPoint) override {}
    void Invalidate() override { Refresh(); }
    void Update() override { wxWindow::Update(); }
    void SetupObjectTracker(const CLayoutObj&) override {}

    const ViewPainter& Painter() const { return mPainter; }
    /// What the last paint did, and how many paints there were.
    PaintResult last = PaintResult::Busy;
    int paints = 0;

private:
    CGPView& mView;
    ViewPainter mPainter;
};

}  // namespace vx::test
