/*
 * Checks the geometry helpers that turn an image item's pixel description, resolution, crop,
 * rotation and size settings into layout sizes. Each test builds an item through Described and
 * sets only the fields it needs. It then compares the returned LayoutPoint or LayoutRect with
 * numbers worked from a 3000 x 2000 picture at 300 ppi. That picture prints as 3600 x 2400 units,
 * since the expectations count 360 units per inch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/CImageObj.h"
#include "model/ImageGeometry.h"

namespace vx {

// In vx itself, not the unnamed namespace, so that the test macros find them by the
// argument's namespace; static keeps them out of other suites' way.
static std::ostream& operator<<(std::ostream& s, const LayoutPoint& p) { return s << '(' << p.x << ", " << p.y << ')'; }
static std::ostream& operator<<(std::ostream& s, const LayoutRect& r) {
    return s << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}

namespace {

// A vRes of 0 takes hRes, so the case without resolution on one axis zeroes hRes and passes vRes
// as 300.
std::unique_ptr<CImageObj> Described(int16_t width, int16_t height, uint32_t hRes, uint32_t vRes = 0) {
    auto item = std::make_unique<CImageObj>(true);
    ImageDescription d;
    d.width = width;
    d.height = height;
    d.hRes = hRes;
    d.vRes = vRes ? vRes : hRes;
    item->SetDescription(d);
    return item;
}

// Print size is the pixels, less both insets when cropOut is 1, at 360 units per inch of
// resolution, rounded up and swapped on a quarter turn: 1001 px at 300 ppi is 1201.2 and is
// expected as 1202, and 2960 cropped pixels give 2960 * 1.2 = 3552.
TEST(ImagePrintSize, IsPixelsLessCropRoundedUpToUnitsAndTurned) {
    struct Case {
        const char* what;
        int16_t width, height;
        uint32_t hRes, vRes;
        int16_t rotate, cropOut;
        bool inUnits;
        LayoutPoint size;
    };
    // Codes 1 and 4 swap the sides and 10 does not; cropOut 2 keeps the whole pixel size. 30000 px
    // at 72 ppi is exactly 150000 units and is kept, while 30001 px gives 150005 and is expected
    // as 0.
    const Case cases[] = {
        {"the example", 3000, 2000, 300, 300, 0, 0, true, {3600, 2400}},
        {"a quarter turn", 3000, 2000, 300, 300, 1, 0, true, {2400, 3600}},
        {"mirrored with a half turn", 3000, 2000, 300, 300, 10, 0, true, {3600, 2400}},
        {"in pixels, turned", 3000, 2000, 300, 300, 4, 0, false, {2000, 3000}},
        {"cropped", 3000, 2000, 300, 300, 0, 1, false, {2960, 1940}},
        {"the crop only drawn", 3000, 2000, 300, 300, 0, 2, false, {3000, 2000}},
        {"cropped, in units", 3000, 2000, 300, 300, 0, 1, true, {3552, 2328}},
        {"rounded up", 1001, 1000, 300, 300, 0, 0, true, {1202, 1200}},
        {"exact at 360 ppi", 29, 58, 360, 360, 0, 0, true, {29, 58}},
        {"150000 units is still a size", 30000, 30001, 72, 72, 0, 0, true, {150000, 0}},
        {"no resolution on one axis", 3000, 2000, 0, 300, 0, 0, true, {0, 2400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = Described(c.width, c.height, c.hRes, c.vRes);
        item->SetRotate(c.rotate);
        item->SetCropOut(c.cropOut);
        // Every case has the same insets, so only cropOut decides whether they count.
        item->SetCrop({10, 20, 30, 40});
        EXPECT_EQ(GetImagePrintSize(*item, c.inUnits), c.size);
    }
    EXPECT_EQ(GetImagePrintSize(CImageObj(true), true), (LayoutPoint{0, 0})) << "no description";
}

// The same conversion as the print size in units, but as a double that is not rounded up.
TEST(ImageNaturalSize, IsTheCroppedTurnedImageAtItsResolution) {
    auto item = Described(3000, 2000, 300);
    EXPECT_DOUBLE_EQ(GetImageNaturalSize(*item).x, 3600);
    EXPECT_DOUBLE_EQ(GetImageNaturalSize(*item).y, 2400);
    item->SetCrop({10, 20, 30, 40});
    item->SetCropOut(1);
    EXPECT_DOUBLE_EQ(GetImageNaturalSize(*item).x, 2960 * 360.0 / 300) << "less both side insets";
    EXPECT_DOUBLE_EQ(GetImageNaturalSize(*item).y, 1940 * 360.0 / 300);
    item->SetRotate(1);  // displayed insets (40, 10, 20, 30)
    EXPECT_DOUBLE_EQ(GetImageNaturalSize(*item).x, (2000 - 60) * 360.0 / 300);
    item->SetCropOut(0);
    EXPECT_DOUBLE_EQ(GetImageNaturalSize(*item).x, 2400);
    EXPECT_DOUBLE_EQ(GetImageNaturalSize(*Described(1001, 7, 300)).x, 1201.2) << "not made whole";
    EXPECT_EQ(GetImageNaturalSize(*Described(3000, 2000, 0)), (LayoutPointD{0, 0}));
    EXPECT_EQ(GetImageNaturalSize(CImageObj(true)), (LayoutPointD{0, 0}));
}

// ComputeImageItemSize answers -1, -1 when it gives no size. In method 2 a ratio of 500 halves
// 3600 x 2400, and a zero side gives no size. Method 1 fits the item's own 300 x 200 proportions
// to the prototype's 1260 width: 1260 * 200 / 300 = 840.
TEST(ImageItemSize, FollowsTheSizeMethod) {
    CImageObj prototype(true);
    prototype.SetSize(1260, 1260);
    auto item = Described(3000, 2000, 300);
    item->SetSizeRatioMode(1);
    item->SetSizeMethod(2);
    item->SetSizeRatio({500, 500});
    EXPECT_EQ(ComputeImageItemSize(*item, prototype), (LayoutPoint{1800, 1200}));
    item->SetSizeRatio({0, 500});
    EXPECT_EQ(ComputeImageItemSize(*item, prototype), (LayoutPoint{-1, -1})) << "a zero side";

    item->SetSizeMethod(1);
    item->SetSize(300, 200);  // its own proportions
    EXPECT_EQ(ComputeImageItemSize(*item, prototype), (LayoutPoint{1260, 840}));
    item->SetSizeMethod(3);
    EXPECT_EQ(ComputeImageItemSize(*item, prototype), (LayoutPoint{-1, -1}));
}

// The box is cut on one side to the picture's 3:2 shape: 1000 * 2000 / 3000 = 666.7, expected as
// 667. Frame mode 1 then sets 5 % of that height on each side.
TEST(FitImageSize, KeepsTheImageProportionsInsideTheBox) {
    auto item = Described(3000, 2000, 300);
    item->SetSizeMethod(2);
    item->SetSizeRatioMode(1);
    EXPECT_EQ(FitImageSize(*item, 1000, 1000), (LayoutPoint{1000, 667}));
    EXPECT_EQ(FitImageSize(*item, 6000, 1000), (LayoutPoint{1500, 1000})) << "the height bounds it";
    EXPECT_EQ(item->GetFrame(), (LayoutRect{})) << "no automatic frame";

    item->SetFrameMode(1);
    EXPECT_EQ(FitImageSize(*item, 1000, 1000), (LayoutPoint{1000, 667}));
    EXPECT_EQ(item->GetFrame(), (LayoutRect{33, 33, 33, 33})) << "5 % of 667, truncated";
}

// Each case stops the proportional fit, so the box comes back as asked. The frame case fills the
// item's 300-unit width with 150 + 150, and the crop case leaves 3000 - 4000 pixels.
TEST(FitImageSize, UsesTheBoxUnchangedWhenAsked) {
    struct Case {
        const char* what;
        void (*set)(CImageObj&);
    };
    const Case cases[] = {
        {"a frame without keeping proportions",
         [](CImageObj& i) {
             i.SetSizeRatioMode(0);
             i.SetFrameMode(2);
         }},
        {"an image option without keeping proportions",
         [](CImageObj& i) {
             i.SetSizeRatioMode(0);
             i.SetImageOptionDimens(1);
         }},
        {"sized with the shift key", [](CImageObj& i) { i.SetResizeWithShiftkey(1); }},
        {"a frame as wide as the item",
         [](CImageObj& i) {
             i.SetSizeMethod(1);
             i.SetSize(300, 200);
             i.SetFrame({150, 0, 150, 0});
         }},
        {"a crop wider than the image",
         [](CImageObj& i) {
             i.SetCropOut(1);
             i.SetCrop({2000, 0, 2000, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = Described(3000, 2000, 300);
        item->SetSizeMethod(2);
        item->SetSizeRatioMode(1);
        c.set(*item);
        EXPECT_EQ(FitImageSize(*item, 1000, 1000), (LayoutPoint{1000, 1000}));
    }
    // 3000 x 1 pixels fit as (1000, 0): the box stays, and the scale limit then holds the
    // one pixel at 6000 % of its 1.2 units.
    auto line = Described(3000, 1, 300);
    line->SetSizeMethod(2);
    line->SetSizeRatioMode(1);
    EXPECT_EQ(FitImageSize(*line, 1000, 1000), (LayoutPoint{1000, 72}));
}

// 1000 px at 300 ppi prints 1200 units, so 6000 % allows 72000. 3000 px in 5 units needs 3000 *
// 360 / 150000 = 7.2 units, expected as 8. With both set, the other side follows the picture's
// shape: 8 * 2000 / 3000 = 5.3 gives 5. Without it, only the side over the limit changes.
TEST(LimitImageScale, HoldsTheSizeWithin6000PercentAnd150000PixelsPerInch) {
    struct Case {
        const char* what;
        int16_t width, height;
        LayoutPoint asked;
        bool both;
        LayoutPoint size;
    };
    const Case cases[] = {
        {"15 m from 1000 x 800 pixels", 1000, 800, {212598, 170078}, true, {72000, 57600}},
        {"15 m from 300 x 200 pixels", 300, 200, {212598, 141732}, true, {21600, 14400}},
        {"within the limits", 3000, 2000, {3600, 2400}, true, {3600, 2400}},
        {"only the axis that broke it", 1000, 800, {212598, 800}, false, {72000, 800}},
        {"too many pixels per inch", 3000, 2000, {5, 6}, true, {8, 5}},
        {"too many pixels per inch on one axis", 3000, 2000, {5, 6}, false, {8, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = Described(c.width, c.height, 300);
        EXPECT_EQ(LimitImageScale(*item, c.asked, c.both), c.size);
    }
}

// Every case divides by zero or by a negative length if the code lets it; each answer
// must be defined (run under UBSan).
TEST(ImageGeometry, ZeroAndNegativeLengthsGiveDefinedResults) {
    // Without a resolution the print size is zero and the scale limit lets any size through, but
    // the fit still uses the pixel proportions.
    auto noResolution = Described(3000, 2000, 0);
    noResolution->SetSizeMethod(2);
    noResolution->SetSizeRatioMode(1);
    EXPECT_EQ(GetImagePrintSize(*noResolution, true), (LayoutPoint{0, 0}));
    EXPECT_EQ(LimitImageScale(*noResolution, {5, 5}, true), (LayoutPoint{5, 5}));
    EXPECT_EQ(FitImageSize(*noResolution, 1000, 1000), (LayoutPoint{1000, 667}));
    EXPECT_EQ(ComputeImageItemSize(*noResolution, CImageObj(true)), (LayoutPoint{-1, -1}));

    // Insets wider than the picture give a negative width, -1000 pixels or -1200 units, and the
    // scale limit leaves it alone.
    auto wideCrop = Described(3000, 2000, 300);
    wideCrop->SetCropOut(1);
    wideCrop->SetCrop({2000, 0, 2000, 0});
    EXPECT_EQ(GetImagePrintSize(*wideCrop, false), (LayoutPoint{-1000, 2000}));
    EXPECT_EQ(LimitImageScale(*wideCrop, {100000, 5}, true), (LayoutPoint{100000, 5}));
    EXPECT_DOUBLE_EQ(GetImageNaturalSize(*wideCrop).x, -1200);

    // Frames of 150 on left and right take the whole 300-wide item, and the box comes back
    // unchanged.
    auto fullFrame = Described(4000, 3000, 300);
    fullFrame->SetSize(300, 200);
    fullFrame->SetFrame({150, 100, 150, 100});
    fullFrame->SetSizeMethod(1);
    EXPECT_EQ(FitImageSize(*fullFrame, 500, 500), (LayoutPoint{500, 500}));

    EXPECT_EQ(LimitImageScale(*Described(3000, 2000, 300), {0, 0}, true), (LayoutPoint{0, 0}));
    EXPECT_EQ(LimitImageScale(*Described(3000, 2000, 300), {-10, 50}, true), (LayoutPoint{-10, 50}));
}

// The image rect is the displayed picture, with its sides swapped when ExchangesSides holds. The
// crop rect is moved in by the stored insets carried round to the displayed sides, so code 1 puts
// the stored bottom 40 on the left. Code 3 is expected to give no insets.
TEST(RotatedCropRects, CarryTheInsetsIntoTheDisplayedOrientation) {
    struct Case {
        int16_t code;
        LayoutRect inset;  // displayed left, top, right, bottom
    };
    const Case cases[] = {
        {0, {10, 20, 30, 40}}, {1, {40, 10, 20, 30}}, {2, {30, 40, 10, 20}}, {4, {20, 30, 40, 10}},
        {8, {30, 20, 10, 40}}, {9, {40, 30, 20, 10}}, {10, {10, 40, 30, 20}}, {12, {20, 10, 40, 30}},
        {3, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto item = Described(3000, 2000, 300);
        item->SetCrop({10, 20, 30, 40});
        item->SetRotate(c.code);
        LayoutRect image, crop;
        GetRotatedCropRects(*item, image, crop);
        const bool turned = ExchangesSides(c.code);
        const int32_t w = turned ? 2000 : 3000, h = turned ? 3000 : 2000;
        EXPECT_EQ(image, (LayoutRect{0, 0, w, h}));
        EXPECT_EQ(crop, (LayoutRect{c.inset.left, c.inset.top, w - c.inset.right, h - c.inset.bottom}));
    }
}

}  // namespace
}  // namespace vx
