#pragma once
#include <wx/gdicmn.h>

#include "host/LayoutView.h"

namespace vx {
class CLayoutObj;
class LayoutPane;
}  // namespace vx

// Where the layout window shows a point of its page, measured the window tests' own way
// from the page's place, the zoom of the layout's view state and the scroll position.

namespace vx::test {

/// Where a point of the shown page (in layout units) lies in the view's picture, before
/// scrolling.
PixelPoint PageToPicture(LayoutPane& pane, double x, double y);
/// Where a point of the shown page (in layout units) shows on the screen.
wxPoint PageToScreen(LayoutPane& pane, double x, double y);
/// Where the middle of an item's rectangle lies in the view's picture, before scrolling.
PixelPoint ItemCentreInPicture(LayoutPane& pane, const CLayoutObj& item);
/// Where the middle of an item's rectangle shows on the screen.
wxPoint ItemCentreOnScreen(LayoutPane& pane, const CLayoutObj& item);

}  // namespace vx::test
