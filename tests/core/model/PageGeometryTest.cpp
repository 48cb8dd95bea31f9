/*
 * Checks the page geometry helpers on small layouts built by the Pages fixture. The tests cover
 * which page an origin's y falls on and the page count. They check how MoveItemWithinPage clamps
 * an item's origin into the margin rectangle of its own page, and the margin and layout-area
 * rectangles. They also cover per-kind item accessors that answer only for some kinds, and plain
 * rectangle arithmetic. Items are created and appended through Pages::Add, so the layout's item
 * list holds every item a test moves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "model/CCutLineObj.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/CLineObj.h"
#include "model/CTextObj.h"
#include "model/ObjectList.h"
#include "model/PageGeometry.h"

namespace vx {
namespace {

// A layout of pages 2000 x 1000 units.
struct Pages {
    CLayoutSetting layout{true};

    // Tests pass a page count of 0 and heights of 0 or below to reach the one-page and page-1
    // fallbacks.
    explicit Pages(int16_t pageCount = 3, int32_t height = 1000) {
        layout.SetPaper({2000, height});
        layout.SetPageNumber(pageCount);
    }
    template <class T = CImageObj>
    T* Add(double x, double y) {
        auto item = std::make_unique<T>(true);
        // The raw pointer is taken before the unique_ptr is handed to AppendObject; a failed
        // append is reported but does not stop the test.
        T* raw = item.get();
        raw->SetOwner(&layout);
        raw->SetPositionD(x, y);
        EXPECT_TRUE(AppendObject(layout.ItemListHead(), item));
        return raw;
    }
    // True when the y of the item's draw origin falls on the given 1-based page.
    bool OnPage(CLayoutObj* item, int page) { return PageOfY(layout, GetItemDrawOrigin(*item).y) == page; }
};

TEST(PageGeometry, EveryOriginLiesOnExactlyOnePage) {
    struct Case { double y; int32_t height; int page; };
    // A page boundary belongs to the lower page: 999 is page 1, 1000 is page 2. Origins above the
    // first page count as page 1 and those below the last as the last page. A paper height of 0 or
    // below puts every origin on page 1.
    for (const Case& c : {Case{-50, 1000, 1}, Case{0, 1000, 1}, Case{999, 1000, 1}, Case{1000, 1000, 2},
                          Case{2999, 1000, 3}, Case{3000, 1000, 3} /* below the last page */,
                          Case{1500, 0, 1}, Case{-1500, 0, 1}, Case{1500, -1000, 1}}) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " h " << c.height);
        Pages p(3, c.height);
        CLayoutObj* item = p.Add(500, c.y);
        EXPECT_EQ(PageOfY(p.layout, int32_t(c.y)), c.page);
        // Page 4, beyond the count of 3, is included so that a page past the last is never
        // reported.
        for (int page = 1; page <= 4; ++page) EXPECT_EQ(p.OnPage(item, page), page == c.page) << page;
        // A nudge sideways keeps the item on its page.
        MoveItemWithinPage(p.layout, *item, 10, 0);
        EXPECT_EQ(PageOfY(p.layout, item->GetPosition().y), c.page);
        // The 10 units are applied to x in full.
        EXPECT_EQ(item->GetPosition().x, 510);
    }
}

// A banner counts as 1 page even with 5 stored, and a stored count of 0 or below is read as 1.
TEST(PageGeometry, PageCountIsOneForBannersAndNeverBelowOne) {
    Pages p(5);
    EXPECT_EQ(GetPageCount(p.layout), 5);
    p.layout.SetBanner(1);
    EXPECT_EQ(GetPageCount(p.layout), 1);
    p.layout.SetBanner(0);
    p.layout.SetPageNumber(0);
    EXPECT_EQ(GetPageCount(p.layout), 1);
    p.layout.SetPageNumber(-4);
    EXPECT_EQ(GetPageCount(p.layout), 1);
}

TEST(PageGeometry, MoveItemWithinPageKeepsTheOriginInTheMarginRectangle) {
    struct Case {
        const char* what;
        LayoutRect printerMargin;
        double x, y;
        int32_t dx, dy;
        LayoutPoint expected;
        // KeepInside clamps the axis that does not move as well; Leave keeps it as it was, as the
        // cases with y 50 on the top edge and x 60 left of R show.
        StillAxis still = StillAxis::KeepInside;
    };
    // R = (100, 50, 1880, 920) on page 1, (100, 1050, 1880, 1920) on page 2.
    for (const Case& c : {
             // Right and bottom are exclusive without a printer margin: y 1000 stops at 919 and x
             // 2300 at 1879. With a printer margin of 30 at the bottom or 40 at the right, the
             // stop is 920 or 1880. The top edge is exclusive too: y -40 and y 50 both end at 51,
             // and page 2 uses its own top, 1050, giving 1051.
             Case{"left", {}, 110, 500, -50, 0, {100, 500}},
             Case{"inside", {}, 110, 500, 20, 30, {130, 530}},
             Case{"bottom, printer margin 0", {}, 500, 900, 0, 100, {500, 919}},
             Case{"bottom, printer margin 30", {0, 0, 0, 30}, 500, 900, 0, 100, {500, 920}},
             Case{"right, printer margin 0", {}, 1800, 500, 500, 0, {1879, 500}},
             Case{"right, printer margin 40", {0, 0, 40, 0}, 1800, 500, 500, 0, {1880, 500}},
             Case{"top", {}, 500, 60, 0, -100, {500, 51}},
             Case{"onto the top edge", {}, 500, 60, 0, -10, {500, 51}},
             Case{"top of page 2", {}, 500, 1100, 0, -200, {500, 1051}},
             Case{"page 2 top edge, sideways", {}, 500, 1000, 10, 0, {510, 1051}},
             Case{"on the top edge, sideways, y left", {}, 500, 50, 10, 0, {510, 50}, StillAxis::Leave},
             Case{"left of R, down, x left", {}, 60, 500, 0, 10, {60, 510}, StillAxis::Leave},
             Case{"left of R, left, y left", {}, 60, 20, -10, 0, {100, 20}, StillAxis::Leave},
             Case{"corner", {}, 1850, 900, 100, 100, {1879, 919}},
         }) {
        SCOPED_TRACE(c.what);
        Pages p;
        p.layout.SetLayoutAreaMgn({100, 50, 120, 80});
        p.layout.SetMargin(c.printerMargin);
        CLayoutObj* item = p.Add(c.x, c.y);
        // The fractional size is truncated to 300 x 200, and only the origin is clamped, so an
        // item at 1879 may reach past R.
        item->SetSizeD(300.6, 200.4);
        MoveItemWithinPage(p.layout, *item, c.dx, c.dy, c.still);
        EXPECT_EQ(item->GetPosition(), c.expected);
        EXPECT_EQ(item->GetSize(), (LayoutPoint{300, 200}));
    }
}

TEST(PageGeometry, MoveItemWithinPageOfASinglePageLayoutAndOfOtherOrigins) {
    Pages single(0);
    CLayoutObj* low = single.Add(500, 1500);  // no page count: it moves as on page 1
    MoveItemWithinPage(single.layout, *low, 0, 10);
    // A page count of 0 means one page 1000 high, whose exclusive bottom gives the limit 999.
    EXPECT_EQ(low->GetPosition(), (LayoutPoint{500, 999}));

    Pages p;
    p.layout.SetLayoutAreaMgn({100, 50, 120, 80});
    auto* line = p.Add<CLineObj>(500, 500);
    line->SetOffsetStart({-440, 0});  // its start point, at x 60, is what stays inside
    MoveItemWithinPage(p.layout, *line, -5, 0);
    // The start would land at 55, left of the area's 100, so the item shifts until its start sits
    // at 100: 100 + 440 = 540.
    EXPECT_EQ(line->GetPosition(), (LayoutPoint{540, 500}));

    CLayoutObj* cut = p.Add<CCutLineObj>(5, 5);
    MoveItemWithinPage(p.layout, *cut, 100, 100);
    // A cut line is not moved at all, not even partly.
    EXPECT_EQ(cut->GetPosition(), (LayoutPoint{5, 5}));
}

TEST(PageGeometry, MarginAndLayoutAreaRectangles) {
    Pages p;
    p.layout.SetLayoutAreaMgn({100, 50, 120, 80});
    // The left printer margin of 110 exceeds the area margin of 100, and the larger value is used
    // both in the rectangle and in the stored area margins.
    p.layout.SetMargin({110, 0, 0, 0});
    p.layout.SetHeaderOffset(200);
    p.layout.SetFooterOffset(100);
    EXPECT_EQ(GetMarginRect(p.layout), (LayoutRect{110, 50, 1880, 920}));
    EXPECT_EQ(p.layout.GetLayoutAreaMgn(), (LayoutRect{110, 50, 120, 80}));  // stored normalised
    EXPECT_EQ(GetLayoutAreaRect(p.layout), (LayoutRect{110, 50, 1880, 920}));
    // The header offset of 200 moves the top from 50 to 250 only while the header is shown. The
    // footer offset of 100 then moves the bottom from 920 to 820.
    p.layout.SetHeaderShow(1);
    EXPECT_EQ(GetLayoutAreaRect(p.layout), (LayoutRect{110, 250, 1880, 920}));
    p.layout.SetFooterShow(1);
    EXPECT_EQ(GetLayoutAreaRect(p.layout), (LayoutRect{110, 250, 1880, 820}));
    // Width 1880 - 110 = 1770, height 820 - 250 = 570.
    EXPECT_EQ(GetLayoutAreaXYWH(p.layout), (LayoutXYWH{110, 250, 1770, 570}));
}

TEST(PageGeometry, ItemValuesAnswerForImagesTextsAndLinesOnly) {
    CImageObj image(true);
    CCutLineObj cut(true);
    for (CLayoutObj* item : {static_cast<CLayoutObj*>(&image), static_cast<CLayoutObj*>(&cut)}) {
        item->SetPositionD(10, 20);
        item->SetSizeD(30, 40);
        SetItemRectByKind(*item, {1, 2, 5, 8});
        SetItemPosition(*item, 3, 3);
        SetItemChanged(*item, 1);
    }
    // SetItemPosition moved the image's 4 x 6 rectangle to 3,3 while keeping its size, hence
    // 3,3,7,9.
    EXPECT_EQ(GetItemRectByKind(image), (LayoutRect{3, 3, 7, 9}));
    EXPECT_EQ(image.GetChanged(), 1);
    EXPECT_EQ(GetItemDrawOrigin(image), (LayoutPoint{3, 3}));
    // For a cut line the kind-based setters change nothing and the kind-based getters answer
    // zeros.
    EXPECT_EQ(cut.GetRect(), (LayoutRect{10, 20, 40, 60}));  // untouched
    EXPECT_EQ(cut.GetChanged(), 0);
    EXPECT_EQ(GetItemPosition(cut), LayoutPoint{});
    EXPECT_EQ(GetItemSize(cut), LayoutPoint{});
    EXPECT_EQ(GetItemRectByKind(cut), LayoutRect{});
    EXPECT_EQ(GetItemDrawOrigin(cut), LayoutPoint{});
}

TEST(PageGeometry, RectangleHelpers) {
    const LayoutRect r{10, 20, 110, 220};
    EXPECT_EQ(RectWidth(r), 100);
    EXPECT_EQ(RectHeight(r), 200);
    EXPECT_EQ(OffsetRectCopy(r, 5, -5), (LayoutRect{15, 15, 115, 215}));
    // An offset of 3,000,000,000 saturates at INT32_MAX instead of wrapping.
    EXPECT_EQ(OffsetRectCopy(r, INT64_C(3000000000), 0).right, INT32_MAX);
    // Left and top edges are inside; right and bottom edges are outside.
    EXPECT_TRUE(PtInRectByValue(r, {10, 20}));
    EXPECT_FALSE(PtInRectByValue(r, {110, 100}));
    EXPECT_FALSE(PtInRectByValue(r, {50, 220}));
    EXPECT_EQ(IntersectRects(r, {100, 0, 200, 30}), (LayoutRect{100, 20, 110, 30}));
    // Rectangles that only touch at x 110 intersect to an empty rectangle.
    EXPECT_EQ(IntersectRects(r, {110, 0, 200, 30}), LayoutRect{});
}

}  // namespace
}  // namespace vx
