/*
 * Maps a point on a LayoutPane's page, given in layout units, to pixels. The point is scaled by
 * the view's pixels per unit and by the zoom of the layout's view state, then shifted by the
 * page's offset to give the picture position. For the screen position, the scroll position is
 * subtracted and the result mapped from client to screen coordinates.
 */
#include "LayoutOnScreen.h"

#include "model/CLayoutObj.h"
#include "model/CLayoutSetting.h"
#include "model/ViewStateBlock.h"
#include "ui/shell/LayoutPane.h"

namespace vx::test {
namespace {

double Zoom(LayoutPane& pane) {
    const CLayoutSetting* layout = pane.Core().LayoutSetting();
    const ViewStateBlock* vs = layout ? layout->GetViewState() : nullptr;
    // Gives 1.0 when there is no layout, no view state, or a numerator that is not positive. A
    // numerator of 3 over a denominator of 2 gives 1.5.
    return vs && vs->zoomNumerator > 0 ? double(vs->zoomNumerator) / vs->zoomDenominator : 1.0;
}

}  // namespace

PixelPoint PageToPicture(LayoutPane& pane, double x, double y) {
    const ViewPageRect page = pane.GetPageRect();
    const double zoom = Zoom(pane);
    // With offset.x 301, x = 10, 4 pixels per unit and zoom 1.5, the result is 301 + 60 = 361. The
    // int32_t cast truncates fractions.
    return {int32_t(page.offset.x + x * pane.View().GetXPerUnit() * zoom),
            int32_t(page.offset.y + y * pane.View().GetYPerUnit() * zoom)};
}

wxPoint PageToScreen(LayoutPane& pane, double x, double y) {
    const PixelPoint at = PageToPicture(pane, x, y);
    const PixelPoint scroll = pane.Core().ScrollPosition();
    return pane.ClientToScreen(wxPoint(at.x - scroll.x, at.y - scroll.y));
}

PixelPoint ItemCentreInPicture(LayoutPane& pane, const CLayoutObj& item) {
    const LayoutRect r = item.GetRect();
    // Halved as doubles, so an odd sum keeps its half unit until PageToPicture truncates.
    return PageToPicture(pane, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
}

wxPoint ItemCentreOnScreen(LayoutPane& pane, const CLayoutObj& item) {
    const LayoutRect r = item.GetRect();
    return PageToScreen(pane, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
}

}  // namespace vx::test
