#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/CLineObj.h"
#include "platform/gfx/Geom.h"
#include "view/LineWork.h"
#include "view/ViewMapping.h"

// The outline a free line is hit in, polygon by polygon, as the drawer draws it: the hit
// test walks it without allocating.

namespace vx {

// Where a free line lies in the view: its position's page, and whether it is shown.
struct LinePlace {
    LayoutPoint position;
    int64_t pageTop = 0;
    bool shown = false;
};

inline LinePlace PlaceOf(const ViewMapping& m, const CLineObj& line) {
    LinePlace place;
    place.position = line.GetPosition();
    // A line is drawn from its start point: that decides its page.
    const int page = m.PageOfY(int64_t(place.position.y) + line.GetOffsetStart().y);
    place.pageTop = int64_t(page) * (m.paperHeight > 0 ? m.paperHeight : 0);
    place.shown = page == m.currentPage || (line.GetSelected() == 1 && m.dragState == 2);
    return place;
}

namespace outline_detail {

inline gfx::geom::Point Sum(gfx::geom::Point a, gfx::geom::Point b, double k) { return {a.x + b.x * k, a.y + b.y * k}; }

// The unit normal of a to b; false for a segment without length.
inline bool UnitNormal(gfx::geom::Point a, gfx::geom::Point b, gfx::geom::Point& n) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0)) return false;
    n = {-dy / len, dx / len};
    return true;
}

// A segment widened by h on both sides.
inline bool WidenedSegment(gfx::geom::Point a, gfx::geom::Point b, double h, std::array<gfx::geom::Point, 4>& out) {
    gfx::geom::Point n;
    if (!UnitNormal(a, b, n)) return false;
    out = {Sum(a, n, h), Sum(b, n, h), Sum(b, n, -h), Sum(a, n, -h)};
    return true;
}

}  // namespace outline_detail

// Hands each polygon of the line's hit region to visit (points, count), body first;
// stops when visit returns true. An open head is stroked wing, apex, wing with the
// line's pen: its region is the two strokes widened by h and the mitre out to the tip.
template <class Visit>
bool VisitLineOutline(const ViewMapping& m, const CLineObj& line, const LinePlace& place, Visit&& visit) {
    const gfx::geom::Point origin = m.PageToClientD(place.position.x, double(place.position.y) - double(place.pageTop));
    const double xs = m.scale.XPerUnit(), ys = m.scale.YPerUnit();
    // The drawer's own outline, so that what is drawn is what is hit.
    const FreeLineShape shape = ComputeFreeLineShape(line, origin, xs, ys);
    const double h = shape.penWidth / 2;
    std::array<gfx::geom::Point, 4> quad;
    if (outline_detail::WidenedSegment(shape.from, shape.to, h, quad) && visit(quad.data(), quad.size())) return true;
    const LayoutPoint os = line.GetOffsetStart(), oe = line.GetOffsetEnd();
    const gfx::geom::Point tips[2] = {{origin.x + os.x * xs, origin.y + os.y * ys}, {origin.x + oe.x * xs, origin.y + oe.y * ys}};
    for (size_t i = 0; i < shape.heads.size(); ++i) {
        const FreeLineShape::Head& head = shape.heads[i];
        const std::vector<gfx::geom::Point>& p = head.polygon.points;
        if (head.filled) {
            if (visit(p.data(), p.size())) return true;
            continue;
        }
        if (p.size() != 3) continue;
        const gfx::geom::Point apex = p[0];
        for (size_t k = 1; k <= 2; ++k) {
            const gfx::geom::Point wing = p[k], other = p[3 - k];
            gfx::geom::Point n;
            if (!outline_detail::WidenedSegment(apex, wing, h, quad) || !outline_detail::UnitNormal(apex, wing, n)) continue;
            if (visit(quad.data(), quad.size())) return true;
            // The stroke's outer side at the apex: the normal facing away from the other wing.
            if (n.x * (other.x - apex.x) + n.y * (other.y - apex.y) > 0) n = {-n.x, -n.y};
            const gfx::geom::Point mitre[3] = {tips[i], outline_detail::Sum(apex, n, h), apex};
            if (visit(mitre, 3)) return true;
        }
    }
    return false;
}

}  // namespace vx
