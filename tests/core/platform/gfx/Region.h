#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gfx/Geom.h"

// The union of polygons, each filled by the nonzero rule: what the hit tests of outlines
// are checked against, and what their benchmark hands cairo.

namespace vx::gfx::geom {

class Region {
public:
    Region() = default;
    explicit Region(Polygon polygon) { Add(std::move(polygon)); }
    void Add(Polygon polygon) { mPolygons.push_back(std::move(polygon)); }
    bool Contains(Point p) const {
        return std::any_of(mPolygons.begin(), mPolygons.end(), [p](const Polygon& poly) {
            return PolygonContains(poly.points.data(), poly.points.size(), p);
        });
    }
    const std::vector<Polygon>& Polygons() const { return mPolygons; }

private:
    std::vector<Polygon> mPolygons;
};

}  // namespace vx::gfx::geom
