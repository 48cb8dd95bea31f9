/*
 * Tests Region's point containment and ArrowHeadPolygon. A Region is built from one polygon or
 * from several through Add, and Contains is checked inside each polygon, in the gap between two
 * polygons and near the corners of a turned square's bounding box. The arrow head is checked for
 * symmetry, base position and base width at four angles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Region.h"
#include "platform/gfx/Geom.h"

namespace vx::gfx::geom {
namespace {

// The four corners of an axis-aligned rectangle, in order around its edge.
Polygon Rectangle(double left, double top, double right, double bottom) {
    return Polygon{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
}

TEST(Region, ContainsATurnedQuadrilateralButNotItsBoundingCorners) {
    // A 20 × 20 square turned by 45° about (50, 50): its corners lie d = 10√2 from the
    // centre, on the axes.
    const double d = 10 * std::sqrt(2.0);
    const Polygon diamond{{{50, 50 - d}, {50 + d, 50}, {50, 50 + d}, {50 - d, 50}}};
    Region region(diamond);
    const Box b{50 - d, 50 - d, 50 + d, 50 + d};
    for (Point p : {Point{50, 50}, Point{50, 37}, Point{63, 50}, Point{45, 45}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_TRUE(region.Contains(p));
    }
    // Each point lies 1 inside a bounding-box corner, for example (36.86, 36.86). Its |x − 50| +
    // |y − 50| of about 26.3 exceeds d ≈ 14.14, so it is outside, while (50, 37) at 13 is inside.
    for (Point p : {Point{b.left + 1, b.top + 1}, Point{b.right - 1, b.top + 1}, Point{b.left + 1, b.bottom - 1},
                    Point{b.right - 1, b.bottom - 1}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_FALSE(region.Contains(p));
    }
}

TEST(Region, IsTheUnionOfItsPolygons) {
    Region region;
    region.Add(Rectangle(0, 0, 10, 10));
    region.Add(Rectangle(20, 0, 30, 10));
    EXPECT_TRUE(region.Contains({5, 5}));
    EXPECT_TRUE(region.Contains({25, 5}));
    // x = 15 falls in the gap between the two rectangles.
    EXPECT_FALSE(region.Contains({15, 5}));
    EXPECT_FALSE(Region().Contains({0, 0}));
}

TEST(ArrowHeadPolygon, IsSymmetricAboutItsDirection) {
    for (double degrees : {0.0, 30.0, 90.0, 200.0}) {
        SCOPED_TRACE(degrees);
        const double a = degrees * std::numbers::pi / 180;
        const Point tip{100, 100};
        // The last argument, 4, is the pen width the checks below scale by: 14 = 3.5 × 4 and 16 =
        // 2 × 2 × 4.
        const Polygon head = ArrowHeadPolygon(tip, a, 2, 3.5, true, 4);
        ASSERT_EQ(head.points.size(), 3u);
        EXPECT_EQ(head.points[0], tip);
        const Point l = head.points[1], r = head.points[2];
        EXPECT_NEAR(std::hypot(l.x - tip.x, l.y - tip.y), std::hypot(r.x - tip.x, r.y - tip.y), 1e-9);
        // Base centre lies 3.5 pen widths behind the tip; the base is 2 × 2 pen widths.
        EXPECT_NEAR((l.x + r.x) / 2, tip.x - std::cos(a) * 14, 1e-9);
        EXPECT_NEAR((l.y + r.y) / 2, tip.y - std::sin(a) * 14, 1e-9);
        EXPECT_NEAR(std::hypot(l.x - r.x, l.y - r.y), 16, 1e-9);
        // A point 7 behind the tip, halfway to the base centre, must lie inside the head.
        EXPECT_TRUE(Region(head).Contains({tip.x - std::cos(a) * 7, tip.y - std::sin(a) * 7}));
    }
}

}  // namespace
}  // namespace vx::gfx::geom
