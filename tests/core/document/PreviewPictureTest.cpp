/*
 * Checks the pieces of a layout's preview picture: PlacePreviewPage fits a page into a 128-pixel
 * square, PreviewViewGeometry gives the page rectangle a layout is drawn in, ComposePreviewPicture
 * draws the page into 128 by 128 four-byte pixels, EncodeJpegToMemory makes a baseline JPEG, and
 * MakePreviewText returns that JPEG as Base64 text. DecodeJpeg reads the encoder's output back
 * through libjpeg so the tests can check size, frame type and pixel colours.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "../view/ViewFixture.h"
#include "DocumentFixtures.h"
#include "document/PreviewPicture.h"
#include "host/Shell.h"
#include "imaging/JpegEncoder.h"
#include "platform/system/Base64.h"
#include "support/RecordingHost.h"
#include "view/PreviewGeometry.h"

namespace vx {
namespace {

struct PlacementCase {
    int width;
    int height;
    bool portrait;
    bool banner;
    PreviewPlacement expected;
};

TEST(PreviewPlacement, ScalesAndCentresThePage) {
    // A banner adds 14/115 of its side before fitting: 128 / (100 + 12.17) = 1.141, and 0.7 of the
    // 114.1-pixel side rounds to 80, placed at x 24.
    const double bannerScale = 128.0 / (100 + 100 * 14.0 / 115.0);
    const int bannerSide = int(100 * bannerScale * 0.7 + 0.5);
    // An A4-shaped portrait page is scaled by its height, 2976 x 128 / 4209 = 90 wide and centred
    // at x 19; a square page is drawn at 0.7 of 128, 89 pixels, and landscape centres vertically
    // instead.
    const PlacementCase cases[] = {
        {2976, 4209, true, false, {19, 0, 90, 128}},
        {4209, 2976, false, false, {0, 19, 128, 90}},
        {100, 100, true, false, {19, 0, 89, 89}},
        {100, 100, false, false, {0, 19, 89, 89}},
        {100, 100, true, true, {(128 - bannerSide) / 2, 0, bannerSide, bannerSide}},
        // A portrait page that lies wide is drawn at 0.7 of its width-limited size.
        {200, 100, true, false, {(128 - 179) / 2, 0, 179, 89}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.portrait << c.banner);
        std::optional<PreviewPlacement> p = PlacePreviewPage(c.width, c.height, c.portrait, c.banner);
        ASSERT_TRUE(p);
        EXPECT_EQ(*p, c.expected);
    }
    // A zero-sized page has no placement.
    EXPECT_FALSE(PlacePreviewPage(0, 100, true, false));
}

TEST(PreviewGeometry, ShowsOnePageLengthOfABanner) {
    CLayoutSetting layout(true);
    layout.SetPaper({3600, 36000});
    layout.SetOrientation(1);
    std::optional<ViewGeometry> g = PreviewViewGeometry(layout, 96 / 360.0, 96 / 360.0);
    ASSERT_TRUE(g);
    // Without the banner flag the whole 3600 by 36000 paper fits the height: 3600 x 128 / 36000 =
    // 12.8, cut to 12.
    EXPECT_EQ(g->page, (PixelRect{0, 0, 12, 128}));
    layout.SetBanner(1);
    layout.SetPageNum(4);
    g = PreviewViewGeometry(layout, 96 / 360.0, 96 / 360.0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->page, (PixelRect{0, 0, 51, 128}));  // 3600 x 9000 zoomed by the height
    layout.SetPageNum(0);
    // A banner with no pages and a page of zero width both give no geometry.
    EXPECT_FALSE(PreviewViewGeometry(layout, 96 / 360.0, 96 / 360.0));
    layout.SetBanner(0);
    layout.SetPaper({0, 100});
    EXPECT_FALSE(PreviewViewGeometry(layout, 96 / 360.0, 96 / 360.0));
}

// The decoded picture: its size, whether the frame is baseline, and three bytes per pixel, top row
// first.
struct Decoded {
    int width = 0;
    int height = 0;
    bool baseline = false;
    std::vector<uint8_t> rgb;
};

// The error manager comes first so the err pointer libjpeg hands back can be cast to the whole
// struct to reach jump.
struct DecodeErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

bool DecodeJpeg(const std::vector<uint8_t>& bytes, Decoded& out) {
    jpeg_decompress_struct info{};
    DecodeErrors errors{};
    info.err = jpeg_std_error(&errors.pub);
    // error_exit must not return into libjpeg, so it jumps back to the setjmp below instead of
    // ending the process.
    errors.pub.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<DecodeErrors*>(c->err)->jump, 1); };
    // A decoding error lands here and frees the decoder before reporting failure.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    // Baseline here means a sequential, 8-bit frame.
    out.baseline = !info.progressive_mode && info.data_precision == 8;
    out.rgb.resize(size_t(out.width) * size_t(out.height) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &out.rgb[size_t(info.output_scanline) * size_t(out.width) * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

TEST(EncodeJpegToMemory, KeepsTheTopRowOnTop) {
    // Pixels are four bytes each, with byte 0 read back as red and byte 2 as blue.
    std::vector<uint8_t> pixels(128 * 128 * 4, 0);
    for (int i = 0; i < 128 * 128; ++i) pixels[size_t(i) * 4 + 2] = 255;  // blue
    for (int x = 0; x < 128 * 8; ++x) {                                   // eight red rows on top
        pixels[size_t(x) * 4 + 0] = 255;
        pixels[size_t(x) * 4 + 2] = 0;
    }
    std::optional<std::vector<uint8_t>> jpeg = EncodeJpegToMemory(128, 128, pixels.data());
    ASSERT_TRUE(jpeg);
    // A baseline frame: SOF0.
    bool sof0 = false;
    // The marker bytes FF C0 may appear anywhere in the stream.
    for (size_t i = 0; i + 1 < jpeg->size(); ++i) sof0 = sof0 || ((*jpeg)[i] == 0xFF && (*jpeg)[i + 1] == 0xC0);
    EXPECT_TRUE(sof0);
    Decoded d;
    ASSERT_TRUE(DecodeJpeg(*jpeg, d));
    EXPECT_EQ(d.width, 128);
    EXPECT_EQ(d.height, 128);
    EXPECT_GT(d.rgb[0], 200);   // top left red
    EXPECT_LT(d.rgb[2], 60);
    const size_t bottom = (size_t(127) * 128) * 3;
    // Red staying at the top and blue at the bottom shows the encoder does not flip the rows.
    EXPECT_LT(d.rgb[bottom], 60);  // bottom left blue
    EXPECT_GT(d.rgb[bottom + 2], 200);
    EXPECT_FALSE(EncodeJpegToMemory(0, 128, pixels.data()));
}

struct PreviewCase {
    const char* name;
    bool windowView;  // a view answering for the layout, as the program's window does
    bool templateWithoutImages;
};

// The preview is drawn by the page drawing itself: the pictures show where the page puts
// them whether a view answers for the layout or not; a template saved without its images
// shows no picture.
TEST(PreviewPicture, ShowsEachPictureWhereThePagePutsIt) {
    const PreviewCase cases[] = {
        {"no view", false, false},
        {"a window's view", true, false},
        {"a template without images", true, true},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = test::MakeSavableLayout();
        layout->SetMargin({0, 0, 0, 0});
        layout->SetLayoutAreaMgn({0, 0, 0, 0});
        // Pictures are placed by x, y, width and height in layout units with the colour last.
        test::AddPictureItem(*layout, 360, 360, 1080, 1080, 0x0000FF);     // red
        test::AddPictureItem(*layout, 1440, 2520, 1080, 1080, 0xFF0000);   // blue
        if (c.templateWithoutImages) layout->SetTemplate(1);
        test::RecordingLayoutView view;
        test::RecordingShell shell;
        // Without a window's view the shell answers no view, yet the page drawing still places the
        // pictures.
        shell.view = c.windowView ? &view : nullptr;
        ScopedHostService<Shell> installed(&shell);

        std::optional<std::vector<uint8_t>> picture = ComposePreviewPicture(*layout);
        ASSERT_TRUE(picture);
        // The A4 page lies at x 19..108, 128 high: a unit is 1/32.9 pixel.
        auto px = [&](int x, int y) { return &(*picture)[(size_t(y) * 128 + size_t(x)) * 4]; };
        const uint8_t* red = px(19 + 27, 27);
        const uint8_t* blue = px(19 + 60, 93);
        const uint8_t* paper = px(19 + 60, 27);
        // Grey 170 fills the square beside the page in every case.
        EXPECT_EQ(px(5, 64)[0], 170);  // grey beside the page
        EXPECT_EQ(paper[0], 255);
        EXPECT_EQ(paper[2], 255);
        if (c.templateWithoutImages) {
            EXPECT_FALSE(red[0] > 200 && red[2] < 60) << "no picture in a template without images";
            EXPECT_FALSE(blue[2] > 200 && blue[0] < 60);
            // The template case stops after the paper and grey checks.
            continue;
        }
        EXPECT_GT(red[0], 200);
        EXPECT_LT(red[1], 60);
        EXPECT_LT(red[2], 60);
        EXPECT_LT(blue[0], 60);
        EXPECT_LT(blue[1], 60);
        EXPECT_GT(blue[2], 200);
    }
}

TEST(PreviewPicture, PlainPageTakesThePaperColourOrItsGrey) {
    auto layout = test::MakeSavableLayout();
    layout->SetPaperColor(0x0000FF);  // red
    std::string text = MakePreviewText(*layout);
    std::optional<std::vector<uint8_t>> jpeg = Base64Decode(text);
    ASSERT_TRUE(jpeg);
    Decoded d;
    ASSERT_TRUE(DecodeJpeg(*jpeg, d));
    ASSERT_EQ(d.width, 128);
    // The JPEG is lossy, so decoded colours are checked against ranges, not exact values.
    const uint8_t* centre = &d.rgb[(64 * 128 + 64) * 3];
    EXPECT_GT(centre[0], 220);
    EXPECT_LT(centre[1], 40);
    const uint8_t* side = &d.rgb[(64 * 128 + 3) * 3];
    EXPECT_NEAR(side[0], 170, 6);

    // Colour mode 1 draws the paper colour as grey.
    layout->SetColor(1);
    std::optional<std::vector<uint8_t>> grey = ComposePreviewPicture(*layout);
    ASSERT_TRUE(grey);
    const uint8_t* g = &(*grey)[(64 * 128 + 64) * 4];
    EXPECT_EQ(g[0], 76);  // 0.30 x 255 truncated
    EXPECT_EQ(g[0], g[1]);

    layout->SetPaper({0, 0});
    // A page with no size gives empty text.
    EXPECT_EQ(MakePreviewText(*layout), "");
}

TEST(PreviewPicture, BannerLeavesItsRollMarkBesideThePage) {
    auto layout = test::MakeSavableLayout();
    layout->SetPaper({3000, 3000});
    layout->SetBanner(1);
    layout->SetPageNum(1);
    std::optional<std::vector<uint8_t>> picture = ComposePreviewPicture(*layout);
    ASSERT_TRUE(picture);
    // Portrait: the page at the top, the roll below it, grey to the sides.
    auto px = [&](int x, int y) { return (*picture)[(size_t(y) * 128 + size_t(x)) * 4]; };
    // Paper white at the top, the roll mark below the page, and grey at the sides where the page
    // does not reach.
    EXPECT_EQ(px(40, 40), 255);
    EXPECT_NE(px(40, 120), 170);
    EXPECT_EQ(px(2, 120), 170);
}

}  // namespace
}  // namespace vx
