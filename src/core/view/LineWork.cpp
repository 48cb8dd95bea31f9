// The line work of a page: automatic cut lines, cut frames and corner marks, free lines
// with their arrow heads, selection handles and the template placeholders.
#include "view/LineWork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/CLineObj.h"
#include "model/CTextObj.h"
#include "model/PageGeometry.h"
#include "platform/gfx/Canvas.h"
#include "view/CGPView.h"
#include "view/ItemTracker.h"
#include "view/PassColours.h"
#include "view/RenderState.h"

namespace vx {
namespace {

constexpr double kRadiansPerDegree = 0.017453292522222223;

// The comparisons are strict, so rectangles that only share an edge do not overlap. Against a
// rectangle grown by S, this means two images meet only when they lie less than S apart on both
// axes.
bool Overlaps(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Adds in 64 bits and then clamps, so an offset added to a position near the int32 limits
// saturates instead of wrapping.
LayoutPoint Add(LayoutPoint a, LayoutPoint b) { return {ClampToInt32(int64_t(a.x) + b.x), ClampToInt32(int64_t(a.y) + b.y)}; }

/// Whether a value of the ascending cuts lies less than within from v.
bool Near(const std::vector<int32_t>& cuts, int64_t v, int64_t within) {
    // lower_bound gives the first cut not below v; only it and the cut before it can be nearest,
    // so two tests suffice. Example: cuts {10, 50}, v 45, within 7: 50 - 45 = 5 < 7 gives true.
    const auto above = std::lower_bound(cuts.begin(), cuts.end(), v, [](int32_t c, int64_t x) { return c < x; });
    if (above != cuts.end() && int64_t(*above) - v < within) return true;
    return above != cuts.begin() && v - int64_t(*(above - 1)) < within;
}

}  // namespace

AutoCutPlan PlanAutoCutLines(const std::vector<PixelRect>& images, double scale, int32_t spaceX, bool slack) {
    AutoCutPlan plan;
    // An empty list or a scale under 0.1 gives kind 0; the negated test also turns away a NaN
    // scale.
    if (images.empty() || !(scale * 10 >= 1)) return plan;
    // S is 70 layout units in device pixels, truncated; for example, scale 0.5 gives 35. It is the
    // least gap between images and the inset at the ends of segments.
    const int64_t s = int64_t(70 * scale);
    // The limits in device pixels. A device side is the item's side times the scale,
    // truncated: the printing scales keep the limits whole pixels, so that on paper the
    // limits hold exactly; a screen scale does not, and gets one pixel of slack.
    const double extra = slack ? 1 : 0;
    // The 1e-6 lets a side exactly equal to the limit pass despite rounding in the multiplication.
    const double least = 708 * scale - 1e-6, longSide = 1416 * scale - 1e-6;
    for (const PixelRect& r : images) {
        const double w = double(r.right) - r.left + extra, h = double(r.bottom) - r.top + extra;
        // One image that is too small empties the whole plan. At scale 1, 708 by 1416 passes, and
        // 708 by 1415 passes only with slack, which adds one pixel to each side.
        if (w < least || h < least || std::max(w, h) < longSide) return plan;
    }
    // Multiplies the line's stored angle, in degrees, into radians for std::cos, std::sin and the
    // arrow-head sines.
    int kind = 1;
    if (images.size() > 1) {
        // Sorted by top, each image meets only those starting less than S below its bottom.
        struct Sweep {
            int64_t top;
            PixelRect grown;  // grown by S on every side
            size_t index;
        };
        std::vector<Sweep> order;
        order.reserve(images.size());
        for (size_t i = 0; i < images.size(); ++i) {
            const PixelRect& o = images[i];
            order.push_back({o.top,
                             {ClampToInt32(int64_t(o.left) - s), ClampToInt32(int64_t(o.top) - s),
                              ClampToInt32(int64_t(o.right) + s), ClampToInt32(int64_t(o.bottom) + s)},
                             i});
        }
        // Sorting by top lets the inner loop stop early, and it checks each pair once, from its
        // upper image.
        std::sort(order.begin(), order.end(), [](const Sweep& a, const Sweep& b) { return a.top < b.top; });
        for (size_t i = 0; i < order.size(); ++i) {
            const PixelRect& a = images[order[i].index];
            // A later image whose grown top (top - S) is not above a's bottom cannot overlap a,
            // and neither can any image after it. Any pair closer than S on both axes returns an
            // empty plan.
            for (size_t j = i + 1; j < order.size() && order[j].top - s < a.bottom; ++j)
                if (Overlaps(a, order[j].grown)) return plan;
        }
        kind = 2;
    }

    PixelRect b = images.front();
    for (const PixelRect& r : images) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    // This is half the x spacing in pixels, truncated; for example, spacing 100 at scale 0.5 gives
    // 25 added on every side of the bounding box.
    const int32_t half = int32_t(double(spaceX) / 2 * scale);
    b = {b.left - half, b.top - half, b.right + half, b.bottom + half};
    // A negative spacing can shrink the box to nothing, which yields kind 0.
    if (b.right <= b.left || b.bottom <= b.top) return plan;
    plan.box = b;
    plan.kind = kind;
    const int64_t height = int64_t(b.bottom) - b.top;

    if (kind == 2) {
        // Rows covered by an image, counted from the box's second row, as runs in row
        // order; a row cut halves each gap between two runs.
        std::vector<std::pair<int64_t, int64_t>> runs;
        runs.reserve(images.size());
        for (const PixelRect& r : images) {
            // Row offsets are taken from the box top minus one and clamped to 0..height, so a run
            // is (from, to) in box rows.
            const int64_t from = std::max<int64_t>(int64_t(r.top) - b.top - 1, 0);
            const int64_t to = std::min<int64_t>(int64_t(r.bottom) - b.top - 1, height);
            if (from < to) runs.emplace_back(from, to);
        }
        std::sort(runs.begin(), runs.end());
        // This is a sweep over runs sorted by start. A run starting past everything covered so far
        // leaves a gap, cut at its midpoint plus one. For example, coveredTo 100 and next start
        // 140 give (241) / 2 + 1 = 121. Overlapping or touching runs give no cut.
        int64_t coveredTo = runs.empty() ? 0 : runs.front().second;
        for (size_t i = 1; i < runs.size(); ++i) {
            if (runs[i].first > coveredTo) plan.rowCuts.push_back(int32_t((coveredTo + runs[i].first + 1) / 2 + 1));
            coveredTo = std::max(coveredTo, runs[i].second);
        }

        // Each image belongs to the band its middle lies in; within a band the images
        // keep their order, which decides which of two near columns is kept.
        std::vector<int32_t> bands{0};
        // The band edges are 0, the row cuts, then the height; band k spans bands[k] to bands[k +
        // 1].
        bands.insert(bands.end(), plan.rowCuts.begin(), plan.rowCuts.end());
        bands.push_back(int32_t(height));
        // (band, image) pairs, in band order and then in the images' order.
        const size_t bandCount = bands.size() - 1;
        std::vector<std::pair<size_t, size_t>> members;
        members.reserve(images.size());
        for (size_t i = 0; i < images.size(); ++i) {
            const int64_t mid = (int64_t(images[i].top) + images[i].bottom) / 2 - b.top;
            if (mid < 0 || mid >= height) continue;
            // upper_bound minus one picks the band with bands[k] <= mid < bands[k + 1]. Since
            // bands[0] is 0 and mid is not negative, the subtraction cannot go below zero.
            const size_t band = size_t(std::upper_bound(bands.begin(), bands.end(), mid) - bands.begin()) - 1;
            if (band < bandCount) members.emplace_back(band, i);
        }
        // Sorting the pairs orders them by band and, within a band, by image index.
        std::sort(members.begin(), members.end());

        plan.columnCuts.reserve(bandCount);
        std::vector<int32_t> sorted;
        size_t columnCount = 0;
        for (size_t band = 0, m = 0; band < bandCount; ++band) {
            // The members are sorted by band, so the ones of this band form one run from m. A band
            // without members still pushes an empty list, which keeps columnCuts indexed by band.
            const size_t end = size_t(
                std::partition_point(members.begin() + m, members.end(), [&](const auto& p) { return p.first == band; }) -
                members.begin());
            std::vector<int32_t> columns;
            columns.reserve(2 * (end - m));
            sorted.clear();
            for (; m < end; ++m) {
                const PixelRect& r = images[members[m].second];
                // Each image proposes a column S/2 left of its left edge and one S/2 right of its
                // right edge, relative to the box left and at least 1. A candidate within S of a
                // column already kept in this band is dropped, so the earlier image wins.
                for (int64_t x : {int64_t(r.left) - b.left - s / 2, int64_t(r.right) - b.left + s / 2}) {
                    x = std::max<int64_t>(x, 1);
                    if (Near(sorted, x, s)) continue;
                    columns.push_back(int32_t(x));
                    // The sorted copy serves Near, while columns keeps the order of insertion.
                    sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), int32_t(x)), int32_t(x));
                }
                for (int64_t y : {int64_t(r.top) - b.top - s / 2, int64_t(r.bottom) - b.top + s / 2}) {
                    // A horizontal line S/2 outside an image's top or bottom edge is added unless
                    // it lies within S of a row cut or within half of S (rounded up) of the box's
                    // top or bottom. It spans only that image's width.
                    if (Near(plan.rowCuts, y, s) || y < (s + 1) / 2 || height - y < (s + 1) / 2) continue;
                    plan.narrowSegments.push_back(
                        {r.left, int32_t(b.top + y), r.right, int32_t(b.top + y)});
                }
            }
            columnCount += columns.size();
            plan.columnCuts.push_back(std::move(columns));
        }
        plan.segments.reserve(plan.rowCuts.size() + columnCount + 4);
        for (int32_t c : plan.rowCuts) plan.segments.push_back({b.left, b.top + c, b.right, b.top + c});
        // Column cuts run across their own band only, shortened by S/2 at each end.
        for (size_t band = 0; band + 1 < bands.size(); ++band)
            for (int32_t c : plan.columnCuts[band])
                plan.segments.push_back({b.left + c, int32_t(b.top + bands[band] + s / 2), b.left + c,
                                         int32_t(b.top + bands[band + 1] - s / 2)});
    }
    // The box's top and bottom edges are added for both kinds, each inset by S/2 at both ends.
    plan.segments.push_back({int32_t(b.left + s / 2), b.top, int32_t(b.right - s / 2), b.top});
    plan.segments.push_back({int32_t(b.left + s / 2), b.bottom, int32_t(b.right - s / 2), b.bottom});
    // Only a single image gets the box's left and right edges as segments.
    if (kind == 1) {
        plan.segments.push_back({b.left, int32_t(b.top + s / 2), b.left, int32_t(b.bottom - s / 2)});
        plan.segments.push_back({b.right, int32_t(b.top + s / 2), b.right, int32_t(b.bottom - s / 2)});
    }
    return plan;
}

bool CutSegmentGeometry(const PixelRect& seg, double scale, bool narrow, CutSegmentStrokes& out) {
    const double gap = narrow ? 10 : 20;
    // d is the distance of each stroke from the centre line: (gap / 2 + 5) units, truncated. For
    // example, at scale 0.5, wide gives 15 * 0.5 = 7 and narrow gives 10 * 0.5 = 5.
    const int32_t d = int32_t((gap / 2 + 5) * scale);
    // The pen is 10 units wide in pixels, never under 1.
    out.width = std::max(int32_t(10 * scale), 1);
    // A point segment, with both ends equal, takes this horizontal branch.
    if (seg.top == seg.bottom) {
        out.first = {seg.left, seg.top - d, seg.right, seg.top - d};
        out.second = {seg.left, seg.top + d, seg.right, seg.top + d};
        return true;
    }
    if (seg.left == seg.right) {
        out.first = {seg.left - d, seg.top, seg.left - d, seg.bottom};
        out.second = {seg.left + d, seg.top, seg.left + d, seg.bottom};
        return true;
    }
    // For a slanted segment, only width has been written; first and second are left as they were.
    return false;
}

std::vector<MarkLine> CornerMarkLines(const PixelRect& image, double xs, double ys, int32_t length, int32_t offset) {
    // Length and offset are scaled and rounded half up to whole pixels.
    const double lx = std::trunc(xs * length + 0.5), ly = std::trunc(ys * length + 0.5);
    const double ox = std::trunc(xs * offset + 0.5), oy = std::trunc(ys * offset + 0.5);
    // The reference rectangle starts one pixel outside the image on the left and top and at its
    // right and bottom edges, and the offset pulls it inward. For example, left 0, right 100,
    // offset 0 give l = -1, r = 100 and hw = 50.
    const double l = image.left - 1 + ox, t = image.top - 1 + oy, r = image.right - ox, b = image.bottom - oy;
    const double hw = std::trunc((r - l) / 2), hh = std::trunc((b - t) / 2);
    // A reference rectangle under 2 pixels in either direction gives no marks.
    if (hw < 1 || hh < 1) return {};
    // Eight corner arms point outward along both axes, then four ticks at the edge centres point
    // outward: top, right, bottom, left.
    return {{l, t, l - lx, t},          {l, t, l, t - ly},          {r, t, r + lx, t},
            {r, t, r, t - ly},          {l, b, l - lx, b},          {l, b, l, b + ly},
            {r, b, r + lx, b},          {r, b, r, b + ly},          {l + hw, t, l + hw, t - ly},
            {r, t + hh, r + lx, t + hh}, {l + hw, b, l + hw, b + ly}, {l, t + hh, l - lx, t + hh}};
}

FreeLineShape ComputeFreeLineShape(const CLineObj& line, gfx::geom::Point origin, double xs, double ys) {
    FreeLineShape shape;
    shape.heads.reserve(2);
    const double t = line.GetThickness();
    const double a = line.GetAngle() * kRadiansPerDegree;
    const double ux = std::cos(a), uy = std::sin(a);
    const int mark = line.GetArrowMark();
    const bool filled = line.GetArrowFill() != 0;
    const bool right = line.GetArrowAngle() == 90;
    // Mark 1 puts a head at the start only and mark 2 at both ends; any other value draws no head.
    const bool headStart = mark == 1 || mark == 2, headEnd = mark == 2;

    const LayoutPoint os = line.GetOffsetStart(), oe = line.GetOffsetEnd();
    gfx::geom::Point s{origin.x + os.x * xs, origin.y + os.y * ys};
    gfx::geom::Point e{origin.x + oe.x * xs, origin.y + oe.y * ys};
    // When both ends fall in the same pixel, the end is moved one pixel right so that a line is
    // still stroked.
    if (std::floor(s.x) == std::floor(e.x) && std::floor(s.y) == std::floor(e.y)) e.x += 1;
    shape.penWidth = std::max(xs * t, 0.0);
    shape.dashed = line.GetLineStyle() != 0;

    // The model's head: half base 2 x size x thickness, √3 times that long (equal at 90°).
    double half = 2.0 * line.GetArrowSize() * t;
    // For example, size 2 and thickness 3 give half 12; a non-90 head is trunc(20.78) = 20 long.
    double length = right ? half : std::trunc(std::sqrt(3.0) * half);
    // Open heads are drawn smaller and pulled back, so that the mitre of their two
    // strokes reaches the stored end.
    const double pull = (headStart && !filled) ? (t / 2) / std::sin((right ? 45 : 30) * kRadiansPerDegree) : 0;
    if (!filled) {
        const double shrink = right ? 0.82 : 0.88;
        half *= shrink;
        length *= shrink;
    }
    // sign +1 steps from the start toward the end along (ux, uy), and -1 steps back from the end.
    // A filled head keeps its tip at the end and the line stops at its base. An open head moves
    // the line end and its tip back by pull. Head sizes use the x scale on both axes.
    const auto head = [&](gfx::geom::Point tip, double direction, gfx::geom::Point& lineEnd, double sign) {
        FreeLineShape::Head h;
        h.filled = filled;
        if (filled) {
            h.polygon = gfx::geom::ArrowHeadPolygon(tip, direction, half * xs, length * xs, true, 1.0);
            lineEnd = {tip.x + sign * ux * length * xs, tip.y + sign * uy * length * ys};
        } else {
            lineEnd = {tip.x + sign * ux * pull * xs, tip.y + sign * uy * pull * ys};
            h.polygon = gfx::geom::ArrowHeadPolygon(lineEnd, direction, half * xs, length * xs, false, 1.0);
        }
        shape.heads.push_back(std::move(h));
    };
    shape.from = s;
    shape.to = e;
    // The start head points along a + π, away from the line.
    if (headStart) head(s, a + M_PI, shape.from, 1);
    if (headEnd) head(e, a, shape.to, -1);
    return shape;
}

PixelPoint HandleSquareOffset(int row) {
    static constexpr PixelPoint kOffsets[8] = {{-3, -3}, {-2, -3}, {-2, -3}, {-2, -2},
                                               {-2, -2}, {-2, -2}, {-3, -2}, {-3, -2}};
    // Rows 1..8 map to table entries 0..7, and the double modulo keeps other rows in range: row 0
    // takes entry 7, and row -1 takes entry 6.
    return kOffsets[((row - 1) % 8 + 8) % 8];
}

int FreeTextHandleRow(int handle, int angle) {
    int shift;
    // The shift depends on the angle range; 180 is grouped with angles below -90.
    if (angle < -90 || angle == 180) shift = 3;
    else if (angle < 0) shift = 5;
    else if (angle < 90) shift = -1;
    else shift = 1;
    // For example, handle 1 at 45 degrees has shift -1 and gives 0, which is returned as row 8, so
    // rows are always 1..8.
    const int row = ((handle + shift) % 8 + 8) % 8;
    return row == 0 ? 8 : row;
}

std::vector<LayoutRect> TemplatePlaceholderSlots(const CLayoutSetting& layout) {
    std::vector<LayoutRect> slots;
    const CImageObj* base = layout.GetBaseImage();
    // A free layout, a missing base image or a size method other than 1 gives no slots.
    if (layout.GetFree() || !base || base->GetSizeMethod() != 1) return slots;
    int64_t w = base->GetSize().x, h = base->GetSize().y;
    int64_t sx = layout.GetSpace().x, sy = layout.GetSpace().y;
    // A spacing under one unit is raised to 1, and the slot side is shortened by one unit to make
    // up for it.
    if (sx < 1) sx = 1, --w;
    if (sy < 1) sy = 1, --h;
    if (w <= 0 || h <= 0) return slots;

    const LayoutRect m = layout.GetLayoutAreaMgn();
    const LayoutPoint paper = GetPaperSize(layout);
    int64_t paperW = paper.x, paperH = paper.y;
    if (layout.GetBanner() && layout.GetPageNum() > 0) {
        // A banner over several pages divides the paper width (orientation 2) or height
        // (orientation 1) by the page count, rounded.
        if (layout.GetOrientation() == 2) paperW = std::llround(double(paperW) / layout.GetPageNum());
        else if (layout.GetOrientation() == 1) paperH = std::llround(double(paperH) / layout.GetPageNum());
    }
    const int64_t left = m.left, right = paperW - m.right;
    int64_t top = m.top, bottom = paperH - m.bottom;
    if (layout.GetHeaderShow()) top += layout.GetHeaderOffset();
    // The footer reduces the area unless the layout is a banner of more than one page.
    if (layout.GetFooterShow() && !(layout.GetBanner() && layout.GetPageNum() > 1)) bottom -= layout.GetFooterOffset();
    const int64_t aw = right - left, ah = bottom - top;
    // From here on, at least one slot fits each way, so cols and rows are at least 1.
    if (aw < w || ah < h) return slots;

    // For example, area 1000, slot 300 and spacing 50 give (1050) / 350 = 3 columns and restX 1000
    // - (900 + 100) = 0.
    const int64_t cols = (aw + sx) / (w + sx), rows = (ah + sy) / (h + sy);
    const int64_t restX = aw - (cols * w + (cols - 1) * sx), restY = ah - (rows * h + (rows - 1) * sy);
    const int ax = layout.GetAlign().x, ay = layout.GetVerticalAlign();
    // Align 1 puts the slots at the start. Horizontal 4..6 and vertical 4 centre them. Any other
    // value pushes them to the far side by the whole remainder.
    const int64_t offX = ax == 1 ? 0 : (ax >= 4 && ax <= 6) ? restX / 2 : restX;
    const int64_t offY = ay == 1 ? 0 : ay == 4 ? restY / 2 : restY;
    if (cols * rows > 100000) return slots;  // a damaged size: nothing sensible to show
    for (int64_t j = 0; j < rows; ++j)
        for (int64_t i = 0; i < cols; ++i) {
            const int64_t x = left + offX + i * (w + sx), y = top + offY + j * (h + sy);
            slots.push_back({ClampToInt32(x), ClampToInt32(y), ClampToInt32(x + w), ClampToInt32(y + h)});
        }
    return slots;
}

// ---- drawers of the view -------------------------------------------------------------

gfx::geom::Point CGPView::ItemDeviceOrigin(const CLayoutObj& item, LayoutPoint at) const {
    const RenderState& rs = Pass();
    const PixelPoint o = rs.GetPageOrigin();
    const PixelPoint d = rs.PageToDevicePoint({0, 0});
    // Only y is taken relative to the item's page top; x is the layout x scaled. Both then add the
    // page origin and the device point of page (0, 0).
    const double y = double(at.y) - rs.GetItemPageTop(item);
    return {double(at.x) * rs.GetScaleX() + o.x + d.x, y * rs.GetScaleY() + o.y + d.y};
}

void CGPView::DrawCutFrameStyle1(const PixelRect& r) {
    RenderState& rs = Pass();
    gfx::Canvas& c = *rs.GetCanvas();
    const gfx::Pen pen{PassRgba(rs, mLayout, mLayout->CutLine().color), rs.GetScaleY()};
    // The frame lies one pixel outside the image on each side: its left is left - 1 and its width
    // is right - left + 1, with a pen of the y scale.
    const double w = double(r.right) - r.left + 2, h = double(r.bottom) - r.top + 2;
    c.StrokeRect({double(r.left) - 1, double(r.top) - 1, w - 1, h - 1}, pen);
}

void CGPView::DrawCutFrameStyle2(const PixelRect& r) {
    RenderState& rs = Pass();
    gfx::Canvas& c = *rs.GetCanvas();
    const CutLineSettings& cut = mLayout->CutLine();
    const std::vector<MarkLine> lines =
        CornerMarkLines(r, rs.GetScaleX(), rs.GetScaleY(), cut.cornerLength, cut.cornerPosition);
    if (lines.empty()) return;
    const gfx::Pen pen{PassRgba(rs, mLayout, cut.color), rs.GetScaleY()};
    for (const MarkLine& l : lines) c.DrawLine(l.x1, l.y1, l.x2, l.y2, pen);
}

void CGPView::DrawAutoCutLines(const std::vector<PixelRect>& images, double scale) {
    // Slack, the one-pixel allowance in the size limits, applies only when not printing.
    const AutoCutPlan plan = PlanAutoCutLines(images, scale, GetSpace(*mLayout).x, !Pass().IsPrinting());
    if (plan.kind == 0) return;
    // The strokes of one width go into one path: the same pixels, one stroke. A segment
    // that is neither horizontal nor vertical ends the drawing there.
    gfx::Canvas& c = *Pass().GetCanvas();
    // The wide list is drawn first, then the narrow one. Each becomes one path stroked with the
    // width of its last segment; that width depends only on the scale and the list.
    for (const auto* list : {&plan.segments, &plan.narrowSegments}) {
        gfx::Path path;
        path.Reserve(list->size() * 4);
        int32_t width = 1;
        bool stop = false;
        for (const PixelRect& seg : *list) {
            CutSegmentStrokes strokes;
            if (!CutSegmentGeometry(seg, scale, list == &plan.narrowSegments, strokes)) {
                stop = true;
                break;
            }
            width = strokes.width;
            for (const PixelRect& l : {strokes.first, strokes.second})
                path.MoveTo(l.left, l.top).LineTo(l.right, l.bottom);
        }
        // The cut lines are always stroked in opaque black, not in the layout's cut-line colour.
        if (!path.Empty()) c.StrokePath(path, gfx::Pen{{0, 0, 0, 1}, double(width)});
        // A slanted segment in the wide list also stops the narrow list; the strokes already
        // collected are drawn first.
        if (stop || !c.Ok()) return;
    }
}

void CGPView::DrawFreeLine(const CLayoutObj& item) {
    RenderState& rs = Pass();
    // Nothing is drawn without a canvas or for an item that is not a line.
    if (!rs.GetCanvas() || item.GetKind() != kKindLine) return;
    const CLineObj& line = static_cast<const CLineObj&>(item);
    const FreeLineShape shape =
        ComputeFreeLineShape(line, ItemDeviceOrigin(item, item.GetPosition()), rs.GetScaleX(), rs.GetScaleY());
    gfx::Canvas& c = *rs.GetCanvas();
    const gfx::Rgba colour = PassRgba(rs, mLayout, line.GetLineColor());
    c.DrawLine(shape.from.x, shape.from.y, shape.to.x, shape.to.y, gfx::Pen{colour, shape.penWidth, shape.dashed});
    for (const FreeLineShape::Head& h : shape.heads) {
        if (h.filled) {
            c.FillPolygon(h.polygon, colour);
        } else {
            const auto& p = h.polygon.points;
            gfx::Path path;
            // Stroking wing, tip, wing makes the two strokes join at the tip.
            path.MoveTo(p[1].x, p[1].y).LineTo(p[0].x, p[0].y).LineTo(p[2].x, p[2].y);
            c.StrokePath(path, gfx::Pen{colour, shape.penWidth});
        }
    }
}

std::optional<PixelPoint> CGPView::HandlePoint(const CLayoutObj& item, const PixelRect& r, int index) {
    // Only handles 1..8 exist; other indexes have no point.
    if (index < 1 || index > 8) return std::nullopt;
    const auto at = [](gfx::geom::Point p, PixelPoint off) {
        return PixelPoint{int32_t(std::floor(p.x)) + off.x, int32_t(std::floor(p.y)) + off.y};
    };
    if (item.GetKind() == kKindLine) {
        const CLineObj& line = static_cast<const CLineObj&>(item);
        const LayoutPoint p = item.GetPosition();
        // A line has handles only at its start (1) and end (2), with fixed square offsets; 3..8
        // give none.
        if (index == 1) return at(ItemDeviceOrigin(item, Add(p, line.GetOffsetStart())), {-3, -3});
        if (index == 2) return at(ItemDeviceOrigin(item, Add(p, line.GetOffsetEnd())), {-2, -2});
        return std::nullopt;
    }
    if (item.GetKind() == kKindText) {
        const CTextObj& text = static_cast<const CTextObj&>(item);
        // Text handle n sits at box point n - 1, and its square offset follows the table row
        // chosen by the item's angle.
        const LayoutPoint p = Add(item.GetPosition(), text.GetBoxPoints()[size_t(index - 1)]);
        return at(ItemDeviceOrigin(item, p), HandleSquareOffset(FreeTextHandleRow(index, item.GetAngle())));
    }
    // The tracker's own squares: the user grabs what he sees.
    return RectHandleSquare(r, index);
}

void CGPView::DrawImagePlaceholders() {
    RenderState& rs = Pass();
    gfx::Canvas& c = *rs.GetCanvas();
    const PixelPoint o = rs.GetPageOrigin();
    const PixelPoint d = rs.PageToDevicePoint({0, 0});
    const double xs = rs.GetScaleX(), ys = rs.GetScaleY();
    const gfx::Rgba grey = gfx::Rgba::FromColorRef(0x555555);
    for (const LayoutRect& s : TemplatePlaceholderSlots(*mLayout)) {
        // Position and size are each scaled and truncated on their own, in device pixels, then
        // grey rectangles are filled.
        const double x = std::trunc(s.left * xs) + o.x + d.x, y = std::trunc(s.top * ys) + o.y + d.y;
        c.FillRect({x, y, std::trunc(double(int64_t(s.right) - s.left) * xs), std::trunc(double(int64_t(s.bottom) - s.top) * ys)},
                   grey);
    }
}

}  // namespace vx
