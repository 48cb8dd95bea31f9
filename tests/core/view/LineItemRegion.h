#pragma once
#include "core/platform/gfx/Region.h"
#include "model/CLineObj.h"
#include "view/LineOutline.h"
#include "view/ViewMapping.h"

namespace vx {

/// The region a free line is hit in, in client pixels: its body of half its thickness
/// each side, pulled back at a headed end, and its heads, as the drawer draws them.
inline gfx::geom::Region GetLineItemRegion(const ViewMapping& m, const CLineObj& line) {
    gfx::geom::Region region;
    VisitLineOutline(m, line, PlaceOf(m, line), [&](const gfx::geom::Point* points, size_t n) {
        region.Add(gfx::geom::Polygon{{points, points + n}});
        return false;
    });
    return region;
}

}  // namespace vx
