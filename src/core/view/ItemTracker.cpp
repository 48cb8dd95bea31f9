/*
 * Builds the selection tracker for a layout item in client pixels and answers where its eight
 * handle squares lie and which one a point hits. SetupObjectTracker maps the item's layout
 * rectangle through the view's scale, its page's top, the page offset and the scroll position. It
 * then hands the pixel rectangle to ItemTracker, which orders its sides and enforces a minimum
 * size before HandleSquare, HitTest and TrueRect read it. RectHandleSquare and HandleHitCode share
 * one handle numbering: 1 to 8 clockwise from the top-left corner, odd numbers on corners and even
 * ones on edge midpoints.
 */
#include "view/ItemTracker.h"

#include <algorithm>
#include <cmath>

#include "model/CImageObj.h"
#include "model/PageGeometry.h"
#include "view/HitTesting.h"
#include "view/ViewMapping.h"

namespace vx {
namespace {

// The handle offsets from their points, as the view draws them (rows 1 to 8).
constexpr PixelPoint kHandleOffsets[8] = {{-3, -3}, {-2, -3}, {-2, -3}, {-2, -2},
                                          {-2, -2}, {-2, -2}, {-3, -2}, {-3, -2}};
// Corners before edges, where the squares of a small rectangle overlap.
constexpr int kHandleOrder[8] = {1, 3, 5, 7, 2, 4, 6, 8};

// Cuts toward zero and saturates at the int32 range: 2.9 gives 2, -2.9 gives -2, and NaN fails
// both comparisons and gives INT32_MIN.
int32_t Truncated(double v) {
    v = std::trunc(v);
    if (!(v > double(INT32_MIN))) return INT32_MIN;
    if (!(v < double(INT32_MAX))) return INT32_MAX;
    return int32_t(v);
}

}  // namespace

// Out-of-range indices are clamped to 1..8, and the midpoints are computed in 64 bits so wide
// rectangles cannot overflow. Example: r = {10, 20, 30, 40} and index 2 give mx = 20 and the point
// (20, 20), which offset {-2, -3} moves to (18, 17).
PixelPoint RectHandleSquare(const PixelRect& r, int index) {
    index = std::clamp(index, 1, 8);
    const int32_t mx = ClampToInt32(int64_t(r.left) + (int64_t(r.right) - r.left) / 2);
    const int32_t my = ClampToInt32(int64_t(r.top) + (int64_t(r.bottom) - r.top) / 2);
    const int32_t xs[8] = {r.left, mx, r.right, r.right, r.right, mx, r.left, r.left};
    const int32_t ys[8] = {r.top, r.top, r.top, my, r.bottom, r.bottom, r.bottom, my};
    const PixelPoint off = kHandleOffsets[index - 1];
    return {ClampToInt32(int64_t(xs[index - 1]) + off.x), ClampToInt32(int64_t(ys[index - 1]) + off.y)};
}

// Uses the same numbering as RectHandleSquare; any index outside 1..8 maps to kHitNothing.
int HandleHitCode(int index) {
    static constexpr int kCodes[8] = {kHitTopLeft, kHitTop,         kHitTopRight,   kHitRight,
                                      kHitBottomRight, kHitBottom, kHitBottomLeft, kHitLeft};
    return index >= 1 && index <= 8 ? kCodes[index - 1] : kHitNothing;
}

// Swaps reversed sides first, then grows right and bottom, never left or top, so the rectangle is
// at least kMinSize wide and high, saturating at INT32_MAX.
ItemTracker::ItemTracker(const PixelRect& rect) : mRect(rect) {
    if (mRect.right < mRect.left) std::swap(mRect.left, mRect.right);
    if (mRect.bottom < mRect.top) std::swap(mRect.top, mRect.bottom);
    mRect.right = ClampToInt32(std::max<int64_t>(mRect.right, int64_t(mRect.left) + kMinSize));
    mRect.bottom = ClampToInt32(std::max<int64_t>(mRect.bottom, int64_t(mRect.top) + kMinSize));
}

PixelRect ItemTracker::TrueRect() const {
    // A square's outline is stroked on its edge, half a pixel beyond the square: the
    // first handles reach 4 pixels out, and every pixel they touch is redrawn.
    constexpr int32_t kReach = 4;
    return {ClampToInt32(int64_t(mRect.left) - kReach), ClampToInt32(int64_t(mRect.top) - kReach),
            ClampToInt32(int64_t(mRect.right) + kReach), ClampToInt32(int64_t(mRect.bottom) + kReach)};
}

PixelPoint ItemTracker::HandleSquare(int index) const { return RectHandleSquare(mRect, index); }

// Handle squares are half-open [s, s + kHandleSize) and are tested before the rectangle itself, so
// a handle wins even where it hangs outside the rectangle. The interior is half-open as well: a
// point on right or bottom hits nothing.
int ItemTracker::HitTest(PixelPoint p) const {
    for (int index : kHandleOrder) {
        const PixelPoint s = HandleSquare(index);
        if (p.x >= s.x && int64_t(p.x) < int64_t(s.x) + kHandleSize && p.y >= s.y &&
            int64_t(p.y) < int64_t(s.y) + kHandleSize)
            return HandleHitCode(index);
    }
    if (p.x >= mRect.left && p.x < mRect.right && p.y >= mRect.top && p.y < mRect.bottom) return kHitMiddle;
    return kHitNothing;
}

// Right and bottom are derived from the already truncated left and top plus the scaled size, not
// from r's far sides. Example: r.left = 100, xs = 0.5, size.x = 41 give left 50 and right
// trunc(70.5) = 70; pageOffset.x = 10 and scroll.x = 5 then give client 55..75.
ItemTracker SetupObjectTracker(const ViewMapping& m, const CLayoutObj& item, PixelRect* trueRect) {
    // The drawer's rectangle, so that the handles lie where the view draws them.
    const double xs = m.scale.XPerUnit(), ys = m.scale.YPerUnit();
    const LayoutRect r = GetItemRectByKind(item);
    const LayoutPoint size = GetItemSize(item);
    // A negative paper height counts as 0, so pageTop is then 0 and top stays unshifted.
    const int64_t pageTop = int64_t(m.PageOf(item)) * std::max(m.paperHeight, 0);
    const int32_t left = Truncated(r.left * xs);
    const int32_t top = Truncated(double(r.top - pageTop) * ys);
    const int64_t dx = int64_t(m.pageOffset.x) - m.scroll.x, dy = int64_t(m.pageOffset.y) - m.scroll.y;
    const PixelRect client{ClampToInt32(left + dx), ClampToInt32(top + dy),
                           ClampToInt32(Truncated(left + xs * size.x) + dx),
                           ClampToInt32(Truncated(top + ys * size.y) + dy)};
    ItemTracker tracker(client);
    if (trueRect) {
        PixelRect t = tracker.TrueRect();
        // Lines and text get 2 more pixels on every side of the area to repaint.
        if (item.GetKind() == kKindLine || item.GetKind() == kKindText)
            t = {ClampToInt32(int64_t(t.left) - 2), ClampToInt32(int64_t(t.top) - 2),
                 ClampToInt32(int64_t(t.right) + 2), ClampToInt32(int64_t(t.bottom) + 2)};
        *trueRect = t;
    }
    return tracker;
}

PixelPoint GetMinTrackSize(const ViewMapping& m, const CLayoutObj& item) {
    LayoutRect frame;
    if (item.GetKind() == kKindImage) frame = static_cast<const CImageObj&>(item).GetFrame();
    // Items other than images use a default-constructed frame; the frame's four sides plus 142
    // layout units are converted to pixels, and each result is at least 1.
    const int32_t w = m.scale.ToPixelsX(int64_t(frame.left) + frame.right + 142);
    const int32_t h = m.scale.ToPixelsY(int64_t(frame.top) + frame.bottom + 142);
    return {std::max(w, 1), std::max(h, 1)};
}

}  // namespace vx
