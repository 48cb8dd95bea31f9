#pragma once
#include <cstddef>
#include <vector>

namespace vx::gfx::geom {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

/// A closed polygon (the last point joins the first).
struct Polygon {
    std::vector<Point> points;
};

/// Whether the closed polygon of n points holds p by the nonzero winding rule, points on
/// the edge inside; the points are kept by the caller, so that outlines are tested
/// without allocating.
bool PolygonContains(const Point* points, size_t n, Point p);

/// The triangle of an arrow head whose tip lies at tip and which points along direction
/// (radians, y down): its length and half base are in pen widths, as the heads of a pen
/// scale with it. Open heads (filled false) are stroked along the two sides that meet
/// at the tip; the triangle is still their hit region. The free-line drawer and the hit
/// test of free lines share it, so what is drawn is what is hit.
Polygon ArrowHeadPolygon(Point tip, double direction, double halfBase, double length, bool filled,
                         double penWidth);

}  // namespace vx::gfx::geom
