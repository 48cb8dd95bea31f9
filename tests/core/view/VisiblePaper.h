#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>

#include "model/CLayoutSetting.h"
#include "view/LayoutViewCore.h"
#include "view/ViewZoom.h"

// The tests' own measure of the part of the page in view, from the scroll position and
// the zoom alone, which the placement of pasted and new items is checked against.

namespace vx {

/// The part of the paper the client area shows, in layout units (360 an inch) from the
/// page's top-left: (client rectangle - page offset) / (zoom x pixels per unit), cut to
/// the paper; a zoom with a part of 0 or below reads as 1/1.
inline LayoutRect VisiblePaperRect(const Viewport& v, LayoutPoint paper, ZoomRatio zoom) {
    if (zoom.numerator <= 0 || zoom.denominator <= 0) zoom = {1, 1};
    const ViewPageRect page = PageRectAt(v, paper, zoom);
    const auto units = [&](int64_t pixels, int32_t ppi) {
        if (ppi <= 0) return 0;
        const __int128 u = __int128(pixels) * 360 * zoom.denominator / (__int128(ppi) * zoom.numerator);
        return int32_t(std::clamp<__int128>(u, INT32_MIN, INT32_MAX));
    };
    const int64_t left = int64_t(v.scroll.x) - page.offset.x, top = int64_t(v.scroll.y) - page.offset.y;
    return {std::clamp(units(left, v.pixelsPerInch.x), 0, std::max(paper.x, 0)),
            std::clamp(units(top, v.pixelsPerInch.y), 0, std::max(paper.y, 0)),
            std::clamp(units(left + v.client.x, v.pixelsPerInch.x), 0, std::max(paper.x, 0)),
            std::clamp(units(top + v.client.y, v.pixelsPerInch.y), 0, std::max(paper.y, 0))};
}

/// The same for a view core's layout, scroll position and zoom; empty without a layout.
inline LayoutRect VisiblePaperOf(const LayoutViewCore& core) {
    if (!core.LayoutSetting()) return {};
    return VisiblePaperRect(core.CurrentViewport(), core.LayoutSetting()->GetPaper(), core.Zoom());
}

}  // namespace vx
