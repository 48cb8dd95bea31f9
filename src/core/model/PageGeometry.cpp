/*
 * Computes page and item geometry for a layout: rectangle arithmetic saturated to int32, page
 * rectangles built from paper, margins, header and footer, and item access that only images, texts
 * and lines answer. MoveItemWithinPage ties these together: it finds the page of the item's draw
 * origin, shifts the first page's margin rectangle down to that page, clamps the move so the
 * origin stays inside, and writes the shifted rectangle back through the kind-checked setters.
 * Sums run in 64 bits and are clamped, so long strips do not wrap.
 */
#include "model/PageGeometry.h"

#include <algorithm>

#include "model/CLayoutSetting.h"
#include "model/CLineObj.h"
#include "model/CTextObj.h"

namespace vx {
namespace {

// Only these three kinds reach the item getters and setters below; all other kinds read as zero
// and ignore writes.
bool AnswersByKind(const CLayoutObj& item) {
    const int16_t k = item.GetKind();
    return k == kKindImage || k == kKindText || k == kKindLine;
}

// Takes 64-bit coordinates so callers can test unclamped sums; left and top are inside, right and
// bottom outside.
bool Inside(const LayoutRect& r, int64_t x, int64_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The top of page p, in 64 bits: pages times paper height leave int32 on long strips.
int64_t PageTop(const CLayoutSetting& layout, int page) {
    // A paper height of 0 or less gives every page the top 0; page 3 of height 4000 starts at
    // 8000.
    return int64_t(page - 1) * std::max<int64_t>(layout.GetPaper().y, 0);
}

}  // namespace

int32_t RectWidth(const LayoutRect& r) { return ClampToInt32(int64_t(r.right) - r.left); }
int32_t RectHeight(const LayoutRect& r) { return ClampToInt32(int64_t(r.bottom) - r.top); }

// Each edge clamps on its own, so a rectangle pushed past the int32 range loses width instead of
// wrapping.
LayoutRect OffsetRectCopy(const LayoutRect& r, int64_t dx, int64_t dy) {
    return {ClampToInt32(r.left + dx), ClampToInt32(r.top + dy), ClampToInt32(r.right + dx),
            ClampToInt32(r.bottom + dy)};
}

bool PtInRectByValue(const LayoutRect& r, LayoutPoint p) { return Inside(r, p.x, p.y); }

LayoutRect IntersectRects(const LayoutRect& a, const LayoutRect& b) {
    LayoutRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    // Rectangles that only touch (a.right == b.left) give all zero, as right edges are exclusive.
    return r.left < r.right && r.top < r.bottom ? r : LayoutRect{};
}

LayoutPoint GetPaperSize(const CLayoutSetting& layout) { return layout.GetPaper(); }

int GetPageCount(const CLayoutSetting& layout) {
    // A page number of 0 or below reads as 1.
    return layout.GetBanner() ? 1 : std::max<int>(layout.GetPageNumber(), 1);
}

LayoutPoint GetSpace(const CLayoutSetting& layout) { return layout.GetSpace(); }

int PageOfY(const CLayoutSetting& layout, int64_t y) {
    const int64_t h = layout.GetPaper().y;
    if (h <= 0 || y < 0) return 1;
    // With h 4000, y 8000 gives 8000 / 4000 + 1 = 3; a y below the last page is clamped to the
    // page count.
    return int(std::min<int64_t>(y / h + 1, GetPageCount(layout)));
}

LayoutRect GetMarginRect(CLayoutSetting& layout) {
    const LayoutRect m = layout.GetLayoutAreaMargin();
    const LayoutPoint paper = layout.GetPaper();
    // Margins are distances from each paper edge, so right and bottom are paper size minus margin.
    return {m.left, m.top, ClampToInt32(int64_t(paper.x) - m.right), ClampToInt32(int64_t(paper.y) - m.bottom)};
}

LayoutRect GetLayoutAreaRect(CLayoutSetting& layout) {
    LayoutRect r = GetMarginRect(layout);
    if (layout.GetHeaderShow()) r.top = ClampToInt32(int64_t(r.top) + layout.GetHeaderOffset());
    if (layout.GetFooterShow()) r.bottom = ClampToInt32(int64_t(r.bottom) - layout.GetFooterOffset());
    return r;
}

LayoutXYWH GetLayoutAreaXYWH(CLayoutSetting& layout) {
    const LayoutRect r = GetLayoutAreaRect(layout);
    return {r.left, r.top, RectWidth(r), RectHeight(r)};
}

LayoutPoint GetItemPosition(const CLayoutObj& item) {
    return AnswersByKind(item) ? item.GetPosition() : LayoutPoint{};
}

LayoutPoint GetItemSize(const CLayoutObj& item) {
    return AnswersByKind(item) ? item.GetSize() : LayoutPoint{};
}

void SetItemPosition(CLayoutObj& item, int32_t x, int32_t y) {
    if (AnswersByKind(item)) item.SetPosition(x, y);
}

void SetItemChanged(CLayoutObj& item, int32_t changed) {
    if (AnswersByKind(item)) item.SetChanged(changed);
}

LayoutRect GetItemRectByKind(const CLayoutObj& item) {
    return AnswersByKind(item) ? item.GetRect() : LayoutRect{};
}

void SetItemRectByKind(CLayoutObj& item, const LayoutRect& r) {
    if (AnswersByKind(item)) item.SetRect(r.left, r.top, r.right, r.bottom);
}

LayoutPoint GetItemDrawOrigin(const CLayoutObj& item) {
    // Most items of a page are images, and a kind is fixed by the class: no cast.
    if (item.GetKind() == kKindImage) return item.GetPosition();
    // Texts and lines are told apart by class; an item of neither class gives (0, 0).
    if (const auto* text = dynamic_cast<const CTextObj*>(&item)) return text->GetOrigin();
    if (const auto* line = dynamic_cast<const CLineObj*>(&item)) {
        const LayoutPoint p = line->GetPosition(), offset = line->GetOffsetStart();
        return {ClampToInt32(int64_t(p.x) + offset.x), ClampToInt32(int64_t(p.y) + offset.y)};
    }
    return {};
}

void MoveItemWithinPage(CLayoutSetting& layout, CLayoutObj& item, int32_t dx, int32_t dy, StillAxis still) {
    if (!AnswersByKind(item)) return;
    const LayoutPoint origin = GetItemDrawOrigin(item);
    // The page comes from the origin before the move, so a move across a page boundary is held on
    // the starting page.
    const int page = PageOfY(layout, origin.y);
    const LayoutRect r = OffsetRectCopy(GetMarginRect(layout), 0, PageTop(layout, page));
    const LayoutRect printerMargin = layout.GetMargin();
    int64_t moveX = dx, moveY = dy;
    const int64_t x = int64_t(origin.x) + dx, y = int64_t(origin.y) + dy;
    // With StillAxis::Leave an axis with no motion is never corrected, even when it lies outside.
    const bool fixX = dx != 0 || still == StillAxis::KeepInside;
    const bool fixY = dy != 0 || still == StillAxis::KeepInside;
    // An origin exactly on the top edge counts as outside: top 500, origin.y 480, dy 20 gives
    // moveY = 500 + 1 - 480 = 21, landing at 501.
    if (!Inside(r, x, y) || y == r.top) {
        if (fixX && x < r.left) moveX = int64_t(r.left) - origin.x;
        if (fixY && y <= r.top) moveY = int64_t(r.top) + 1 - origin.y;
        // Right 2000, origin.x 1900, dx 200: with printer margin 0 moveX is 99 (origin 1999);
        // otherwise 100, on the edge itself.
        if (fixX && x >= r.right) moveX = int64_t(r.right) - origin.x - (printerMargin.right == 0 ? 1 : 0);
        if (fixY && y >= r.bottom) moveY = int64_t(r.bottom) - origin.y - (printerMargin.bottom == 0 ? 1 : 0);
    }
    // The whole rectangle shifts, so the item keeps its size.
    SetItemRectByKind(item, OffsetRectCopy(GetItemRectByKind(item), moveX, moveY));
}

}  // namespace vx
