/*
 * Hit-tests free lines and free texts at a client pixel, returning the tracker's hit codes. Item
 * corners are layout positions that are made page-relative by subtracting the page's top and then
 * mapped to client pixels. A line's end handles are tested before its outline, so a click on an
 * end grabs the handle, not the body.
 */
#include "view/HitTesting.h"

#include <array>
#include <cmath>

#include "model/CLineObj.h"
#include "model/CTextObj.h"
#include "model/PageGeometry.h"
#include "view/LineOutline.h"
#include "view/ViewMapping.h"

namespace vx {
namespace {

using gfx::geom::Point;

// The 5 x 5 handle squares of a free line's ends, placed as the view draws them.
constexpr PixelPoint kStartHandleOffset{-3, -3};
// The squares differ: the start spans centre-3 to centre+1 and the end spans centre-2 to centre+2.
constexpr PixelPoint kEndHandleOffset{-2, -2};
constexpr int kHandleSize = 5;

bool InSquare(PixelPoint centre, PixelPoint offset, PixelPoint p) {
    // Widened to 64 bits so that an offset added to a centre near the int limit cannot overflow.
    const int64_t left = int64_t(centre.x) + offset.x, top = int64_t(centre.y) + offset.y;
    return p.x >= left && p.x < left + kHandleSize && p.y >= top && p.y < top + kHandleSize;
}

PixelPoint EndToClient(const ViewMapping& m, const LinePlace& place, LayoutPoint offset) {
    return m.PageToClient(int64_t(place.position.x) + offset.x, int64_t(place.position.y) + offset.y - place.pageTop);
}

}  // namespace

int HitTestLineItem(const ViewMapping& m, const CLineObj& line, PixelPoint client) {
    const LinePlace place = PlaceOf(m, line);
    if (!place.shown) return kHitNothing;
    if (InSquare(EndToClient(m, place, line.GetOffsetStart()), kStartHandleOffset, client)) return kHitTopLeft;
    if (InSquare(EndToClient(m, place, line.GetOffsetEnd()), kEndHandleOffset, client)) return kHitBottomRight;
    const Point p{double(client.x), double(client.y)};
    const bool in = VisitLineOutline(m, line, place, [&](const Point* points, size_t n) {
        return gfx::geom::PolygonContains(points, n, p);
    });
    return in ? kHitMiddle : kHitNothing;
}

int HitTestTextItem(const ViewMapping& m, const CTextObj& text, PixelPoint client) {
    if (!m.Shows(text)) return kHitNothing;
    const LayoutPoint position = text.GetPosition();
    // The page's top is the page index times the paper height; a non-positive height yields 0.
    const int64_t pageTop = int64_t(m.PageOf(text)) * (m.paperHeight > 0 ? m.paperHeight : 0);
    std::array<Point, 4> frame;
    for (size_t i = 0; i < 4; ++i) {
        // Only the even box points (0, 2, 4, 6) are used as the four frame corners.
        const LayoutPoint corner = text.GetBoxPoints()[2 * i];
        const PixelPoint c = m.PageToClient(int64_t(position.x) + corner.x, int64_t(position.y) + corner.y - pageTop);
        frame[i] = {double(c.x), double(c.y)};
    }
    return gfx::geom::PolygonContains(frame.data(), frame.size(), {double(client.x), double(client.y)}) ? kHitMiddle
                                                                                                         : kHitNothing;
}

}  // namespace vx
