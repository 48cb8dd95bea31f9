/*
 * Computes the layout view's zoom steps, the fitted zoom, the page's pixel placement and the
 * scroll ranges from a Viewport, and turns partial wheel deltas into whole pixels or zoom steps.
 * Zooms are exact numerator/denominator pairs, compared by cross-multiplication, and a ratio with
 * a zero or negative part is read as 1/1 before anything divides by it. PageRectAt gives the
 * page's size and offset. ScrollSizesFor turns that into scroll totals, which ClampScroll and
 * CentreKeptScroll then keep the scroll position within. WheelAccumulator keeps signed remainders
 * between calls, one per wheel use.
 */
#include "view/ViewZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vx {

// The rows must stay in descending order: the zoom-in scan stops at the first row at or below the
// ratio, and the zoom-out scan stops at the first row not above it. Row 9 must stay 1/1 for
// kZoomRow100.
const std::array<ZoomRow, 21> ZoomTable = {{
    {"1600%", 16, 1}, {"1200%", 12, 1}, {"800%", 8, 1},    {"700%", 7, 1},    {"600%", 6, 1},
    {"500%", 5, 1},   {"400%", 4, 1},   {"300%", 3, 1},    {"200%", 2, 1},    {"100%", 1, 1},
    {"66.67%", 2, 3}, {"50%", 1, 2},    {"33.33%", 1, 3},  {"25%", 1, 4},     {"16.67%", 1, 6},
    {"12.5%", 1, 8},  {"8.33%", 1, 12}, {"6.25%", 1, 16},  {"5%", 1, 20},     {"4%", 1, 25},
    {"3%", 1, 33},
}};

namespace {

// Layout units per inch: at 96 pixels per inch and 1/1, 3600 units become 960 pixels.
constexpr int64_t kUnitsPerInch = 360;

// A ratio that can be divided by: zero or negative parts read as 1/1.
ZoomRatio Usable(ZoomRatio z) {
    if (z.numerator <= 0 || z.denominator <= 0) return {1, 1};
    return z;
}

// a compared with b by cross-multiplication: negative, 0 or positive.
int Compare(ZoomRatio a, ZoomRatio b) {
    // The 64-bit products cannot overflow int32 parts. For example, 2/3 against 1/2 gives 4
    // against 3, so the result is positive.
    const int64_t l = int64_t(a.numerator) * b.denominator, r = int64_t(b.numerator) * a.denominator;
    return l < r ? -1 : l > r ? 1 : 0;
}

// length units x pixels per inch x zoom / 360, truncated, saturated to int32.
int32_t ToPixels(int64_t units, int32_t ppi, ZoomRatio z) {
    // The 128-bit product keeps units x ppi x numerator from overflowing. Division truncates
    // toward zero: 3060 units at 96 ppi and 2/3 give 587520 / 1080 = 544.
    const __int128 v = __int128(units) * ppi * z.numerator / (__int128(kUnitsPerInch) * z.denominator);
    return int32_t(std::clamp<__int128>(v, INT32_MIN, INT32_MAX));
}

// With more than 20 spare pixels the page is centred, otherwise it gets a 10-pixel margin. The
// ruler band is taken out first and added back, so the page starts past it. For example, client
// 1000 and page 600 give 200 without rulers, and 190 + 20 = 210 with them.
int32_t Offset(int32_t client, int32_t page, bool rulers) {
    const int64_t spare = int64_t(client) - page - (rulers ? kRulerBand : 0);
    const int32_t offset = spare > 20 ? int32_t(spare / 2) : 10;
    return rulers ? offset + kRulerBand : offset;
}

// A total of 0 means the axis has no scroll bar, so the position is pinned at 0.
int32_t ClampAxis(int32_t pos, int32_t client, int32_t total) {
    const int32_t most = total > 0 ? std::max(0, total - client) : 0;
    return std::clamp(pos, 0, most);
}

int32_t CentreAxis(int32_t pos, int32_t client, double ratio, int32_t total) {
    if (total <= 0) return 0;
    const int32_t half = client / 2;
    // The logical point at the client's centre scales by the ratio, and half the client is taken
    // off again. For example, pos 100, client 400 and ratio 2 give (100 + 200) x 2 - 200 = 400.
    const double kept = (double(pos) + half) * ratio - half;
    return ClampAxis(int32_t(std::clamp(kept, double(INT32_MIN), double(INT32_MAX))), client, total);
}

}  // namespace

int FindZoomRow(ZoomRatio ratio) {
    for (size_t i = 0; i < ZoomTable.size(); ++i)
        if (ZoomTable[i].numerator == ratio.numerator && ZoomTable[i].denominator == ratio.denominator) return int(i);
    return -1;
}

// Walks from 1600% down, remembering the last row above the ratio. A fitted 45% therefore steps to
// 50%.
std::optional<ZoomRatio> ZoomInStepRatio(ZoomRatio current) {
    current = Usable(current);
    ZoomRatio candidate{ZoomTable[0].numerator, ZoomTable[0].denominator};
    for (const ZoomRow& row : ZoomTable) {
        const ZoomRatio r{row.numerator, row.denominator};
        if (Compare(r, current) <= 0) break;
        candidate = r;
    }
    if (candidate == current) return std::nullopt;
    return candidate;
}

std::optional<ZoomRatio> ZoomOutStepRatio(ZoomRatio current, int32_t paperHeight, const FitMetrics& metrics) {
    current = Usable(current);
    // The step after the first row at or below the ratio: a ratio between two rows
    // skips the lower one (a fitted 45% goes to 25%); the last row stays.
    size_t first = 0;
    // Finds the first row at or below the ratio. The min on the next line keeps 3% when that row
    // is already the last.
    while (first < ZoomTable.size() &&
           Compare({ZoomTable[first].numerator, ZoomTable[first].denominator}, current) > 0)
        ++first;
    if (first == ZoomTable.size()) return std::nullopt;  // below 3%: no row to step to
    const ZoomRow& row = ZoomTable[std::min(first + 1, ZoomTable.size() - 1)];
    const ZoomRatio candidate{row.numerator, row.denominator};
    // The paper height is scaled by the candidate ratio and must reach three scroll-bar widths,
    // which is 51 with the default 17.
    const int64_t height = int64_t(paperHeight) * candidate.numerator / candidate.denominator;
    if (height < 3 * int64_t(metrics.scrollBar) || candidate == current) return std::nullopt;
    return candidate;
}

std::optional<ZoomRatio> FitZoomRatio(const Viewport& v, LayoutPoint paper) {
    const FitMetrics& m = v.metrics;
    const int ruler = v.rulers ? kRulerBand : 0;
    // Both edges and frames, one scroll bar, 2 pixels and the ruler band are left out. For
    // example, a 1000 x 800 client with the default metrics and no rulers leaves 969 x 769.
    const int64_t availableWidth = int64_t(v.client.x) - 2 * (m.edge + m.frame) - m.scrollBar - 2 - ruler;
    const int64_t availableHeight = int64_t(v.client.y) - 2 * (m.edge + m.frame) - m.scrollBar - 2 - ruler;
    const double xPerUnit = v.pixelsPerInch.x / double(kUnitsPerInch);
    const double yPerUnit = v.pixelsPerInch.y / double(kUnitsPerInch);
    int64_t num, den;
    // The cross-products pick the tighter axis. For a paper of 1800 x 2000 units at 180 ppi in the
    // space above, 2000 x 969 is not below 1800 x 769, so the height decides: 769 / 1000.
    if (int64_t(paper.y) * availableWidth < int64_t(paper.x) * availableHeight) {
        num = availableWidth;
        den = int64_t(paper.x * xPerUnit);
    } else {
        num = availableHeight;
        den = int64_t(paper.y * yPerUnit);
    }
    // Falls back to 1/33 when the page has no pixel size, the ratio is below 3%, or a part does
    // not fit int32.
    ZoomRatio z{1, 33};
    if (den > 0 && double(num) / double(den) >= 0.03 && num <= INT32_MAX && den <= INT32_MAX)
        z = {int32_t(num), int32_t(den)};
    if (double(int64_t(paper.x) * z.numerator / z.denominator) * xPerUnit >= 32768.0 ||
        double(int64_t(paper.y) * z.numerator / z.denominator) * yPerUnit >= 32768.0)
        return std::nullopt;
    return z;
}

ViewPageRect PageRectAt(const Viewport& v, LayoutPoint paper, ZoomRatio zoom) {
    zoom = Usable(zoom);
    ViewPageRect r;
    r.page = {0, 0, ToPixels(paper.x, v.pixelsPerInch.x, zoom), ToPixels(paper.y, v.pixelsPerInch.y, zoom)};
    r.offset = {Offset(v.client.x, r.page.right, v.rulers), Offset(v.client.y, r.page.bottom, v.rulers)};
    return r;
}

ScrollSizes ScrollSizesFor(const Viewport& v, const ViewPageRect& page) {
    const int ruler = v.rulers ? kRulerBand : 0;
    ScrollSizes s;
    // The offset is counted on both sides, but the ruler band only once. For example, a page 900
    // wide with offset 10 gives a total of 920, which scrolls in an 800-pixel client with a page
    // step of 400.
    const int64_t totalX = int64_t(page.page.right) + 2 * int64_t(page.offset.x) - ruler;
    const int64_t totalY = int64_t(page.page.bottom) + 2 * int64_t(page.offset.y) - ruler;
    if (v.client.x < totalX) {
        s.total.x = int32_t(std::min<int64_t>(totalX, INT32_MAX));
        s.page.x = v.client.x / 2;
        s.line.x = kScrollLine;
    }
    if (v.client.y < totalY) {
        s.total.y = int32_t(std::min<int64_t>(totalY, INT32_MAX));
        s.page.y = v.client.y / 2;
        s.line.y = kScrollLine;
    }
    return s;
}

PixelPoint ClampScroll(PixelPoint scroll, PixelPoint client, const ScrollSizes& sizes) {
    return {ClampAxis(scroll.x, client.x, sizes.total.x), ClampAxis(scroll.y, client.y, sizes.total.y)};
}

PixelPoint CentreKeptScroll(PixelPoint scroll, PixelPoint client, ZoomRatio previous, ZoomRatio current,
                            const ScrollSizes& sizes) {
    previous = Usable(previous);
    current = Usable(current);
    // The ratio is the new scale over the old, so 1/1 to 2/1 gives 2.
    const double ratio = (double(current.numerator) / current.denominator) /
                         (double(previous.numerator) / previous.denominator);
    return {CentreAxis(scroll.x, client.x, ratio, sizes.total.x), CentreAxis(scroll.y, client.y, ratio, sizes.total.y)};
}

PixelRect ClientToDoc(const Viewport& v, PixelRect r) {
    return {r.left + v.scroll.x, r.top + v.scroll.y, r.right + v.scroll.x, r.bottom + v.scroll.y};
}
PixelPoint ClientToDoc(const Viewport& v, PixelPoint p) { return {p.x + v.scroll.x, p.y + v.scroll.y}; }

namespace {

// Whole pixels in the direction of the delta; a turn back drops the other direction's rest.
int TakeWheelPixels(int& rest, int delta) {
    // A reversal drops the leftover, so it cannot cancel the first part of the new turn.
    if ((delta > 0 && rest < 0) || (delta < 0 && rest > 0)) rest = 0;
    rest += delta;
    // A notch of 120 scrolls 12 pixels.
    const int pixels = rest / (kWheelNotch / kScrollLine);
    // The rest keeps its sign because division truncates: rest 25 gives 2 pixels and 5 left, and
    // rest -25 gives -2 and -5.
    rest -= pixels * (kWheelNotch / kScrollLine);
    return pixels;
}

}  // namespace

// The sign is flipped: a positive delta gives negative pixels, scrolling up.
int WheelAccumulator::Scroll(int delta) { return -TakeWheelPixels(mScrollRest, delta); }

int WheelAccumulator::ScrollSideways(int delta) { return TakeWheelPixels(mSidewaysRest, delta); }

// The same scheme counts whole notches: two deltas of 60 give 0 steps, then 1 step.
int WheelAccumulator::Zoom(int delta) {
    if ((delta > 0 && mZoomRest < 0) || (delta < 0 && mZoomRest > 0)) mZoomRest = 0;
    mZoomRest += delta;
    const int steps = mZoomRest / kWheelNotch;
    mZoomRest -= steps * kWheelNotch;
    return steps;
}

}  // namespace vx
