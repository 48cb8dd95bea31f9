/*
 * Tests PdfDocument from start to end. Pages are drawn through the Canvas that BeginPage returns,
 * each page is closed with EndPage, and the document is closed with Finish, with every byte going
 * to a write callback. Lazy pictures supply their pixels through an acquire callback and are then
 * given back through a release callback, and the counts of both calls are checked. The output is
 * checked with the poppler tools pdfinfo, pdftoppm and pdfimages through RunCommand, and a test
 * skips when they are missing, after its file is written. Each file is written inside its own
 * block so its stream is closed before a tool reads it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "platform/gfx/Colour.h"
#include "platform/gfx/PdfDocument.h"
#include "support/RunCommand.h"
#include "support/TestFolders.h"

namespace vx::gfx {
namespace {
using namespace vx::gfx::test;
using vx::test::RunCommand;

// Asks the shell whether pdfinfo is on the path; the tests then use pdftoppm and pdfimages on that
// one check alone.
bool HavePoppler() { return std::system("command -v pdfinfo >/dev/null 2>&1") == 0; }

/// Counts what the lazy pictures of a page were asked.
struct LazyCounts {
    int acquired = 0;
    int released = 0;
    int failOn = 0;  // the acquire (from 1) that fails
};

// Builds a 64 × 64 picture whose acquire fills each pixel with one colour and an alpha rising with
// x (x * 4, so 0 to 252), and whose release adds to a count; counts must outlive the picture.
std::unique_ptr<LazyImage> MakeLazy(PdfDocument& doc, LazyCounts& counts, Opacity opacity = Opacity::Opaque) {
    return std::make_unique<LazyImage>(
        doc.Lazy(), 64, 64, opacity,
        [&counts](const LazyPixels& out) {
            // acquired is at least 1 after its increment, so a failOn of 0 never matches and no
            // acquire fails by default.
            if (++counts.acquired == counts.failOn) return false;
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x) {
                    // Each row starts stride bytes after the one before it, and each pixel takes 4
                    // bytes.
                    uint8_t* p = out.data + size_t(y) * size_t(out.stride) + size_t(x) * 4;
                    p[0] = 200, p[1] = 120, p[2] = 40, p[3] = uint8_t(x * 4);
                }
            return true;
        },
        [&counts] { ++counts.released; });
}

TEST(PdfDocument, EachPageKeepsItsOwnSize) {
    const auto path = OutputFolder() / "gfx-two-pages.pdf";
    {
        std::ofstream file(path, std::ios::binary);
        PdfDocument doc([&](const uint8_t* d, size_t n) { return bool(file.write(reinterpret_cast<const char*>(d), n)); });
        for (auto [w, h] : {std::pair{595.3, 841.9}, std::pair{841.9, 595.3}}) {
            // At 360 pixels per inch a point is 5 pixels, so the page is w × 5 pixels wide and 360
            // pixels make one inch.
            Canvas* page = doc.BeginPage(w, h, 360);
            ASSERT_NE(page, nullptr);
            // In pixels of 360 per inch: a frame 1 inch inside the page, and a title.
            page->StrokeRect({360, 360, w * 5 - 720, h * 5 - 720}, Pen{kBlack, 4});
            page->DrawText(w < h ? "Hochformat" : "Querformat", Font{"DejaVu Sans", 120}, {}, {400, 400, 0, 0},
                           kRed);
            EXPECT_EQ(doc.EndPage(), PdfStatus::Ok);
        }
        EXPECT_EQ(doc.Finish(), PdfStatus::Ok);
    }
    if (!HavePoppler()) GTEST_SKIP() << "pdfinfo is not installed";
    const std::string info = RunCommand("pdfinfo -f 1 -l 2 '" + path.string() + "'");
    // pdfinfo prints a label followed by a size such as 595.3 x 841.9 pts; sizeOf returns the text
    // between the spaces after the label and " pts".
    auto sizeOf = [&](const char* page) {
        const size_t at = info.find(page);
        // A missing label gives an empty string, which fails the comparison below and prints the
        // whole output.
        if (at == std::string::npos) return std::string();
        const size_t from = info.find_first_not_of(' ', at + std::strlen(page));
        return info.substr(from, info.find(" pts", from) - from);
    };
    EXPECT_EQ(sizeOf("Page    1 size:"), "595.3 x 841.9") << info;
    EXPECT_EQ(sizeOf("Page    2 size:"), "841.9 x 595.3") << info;
}

TEST(PdfDocument, ReleasesEveryLazyPictureItAcquires) {
    LazyCounts counts;
    size_t bytes = 0;
    // The sink only counts bytes, so the test can check that something was written.
    PdfDocument doc([&](const uint8_t*, size_t n) { bytes += n; return true; });
    Canvas* page = doc.BeginPage(841.9, 595.3, 72);
    ASSERT_NE(page, nullptr);
    // Kept in a vector so every picture stays alive until after Finish.
    std::vector<std::unique_ptr<LazyImage>> images;
    // 44 pictures in 4 rows of 11, 70 points apart; even i are transparent and odd i opaque.
    for (int i = 0; i < 44; ++i) {
        images.push_back(MakeLazy(doc, counts, i % 2 ? Opacity::Opaque : Opacity::Transparent));
        page->DrawLazyImage(*images.back(), {double(i % 11) * 70, double(i / 11) * 70, 64, 64}, Filter::Good);
    }
    EXPECT_EQ(doc.EndPage(), PdfStatus::Ok);
    // Each picture is read once, and given back before the next is read.
    EXPECT_EQ(counts.acquired, 44);
    EXPECT_EQ(counts.acquired, counts.released);
    EXPECT_EQ(doc.Finish(), PdfStatus::Ok);
    // Checked again after Finish, so Finish leaves no picture acquired without being released.
    EXPECT_EQ(counts.acquired, counts.released);
    EXPECT_GT(bytes, 1000u);
}

/// A page rendered by poppler at the page's own density.
struct Rendered {
    int width = 0, height = 0;
    std::string rgb;
    std::array<int, 3> At(int x, int y) const {
        // Three bytes a pixel, row after row, and each char is read through uint8_t so values
        // above 127 stay positive.
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {uint8_t(rgb[at]), uint8_t(rgb[at + 1]), uint8_t(rgb[at + 2])};
    }
};

Rendered Render(const std::string& path, int dpi) {
    const std::string ppm = RunCommand("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 '" + path + "'");
    Rendered r;
    int max = 0, used = 0;
    // %n stores how many characters the header used, and + 1 skips the single whitespace byte
    // after the maximum value, where the pixels begin. A failed parse leaves width 0, which the
    // callers' size checks catch.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &r.width, &r.height, &max, &used) == 3)
        r.rgb = ppm.substr(size_t(used) + 1);
    return r;
}

int PicturesOnPage(const std::string& path) {
    const std::string list = RunCommand("pdfimages -list '" + path + "'");
    int n = 0;
    // The scan starts after the first newline, so the heading line is skipped, and a line that
    // does not begin with a number fails sscanf and is not counted.
    for (size_t at = list.find('\n'); at != std::string::npos; at = list.find('\n', at + 1)) {
        int page = 0;
        if (std::sscanf(list.c_str() + at + 1, "%d", &page) == 1 && page == 1) ++n;
    }
    return n;
}

// Opaque alpha, red 2x, green 4y and blue (x + y) mod 256. In the 100 × 50 picture red reaches at
// most 198 and green 196, so no channel overflows a byte; (10, 5) gives red 20, green 20 and blue
// 15.
uint32_t Gradient(int x, int y) { return 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 4) << 8 | uint32_t((x + y) & 0xFF); }

TEST(PdfDocument, PicturesArriveLosslessUprightAndClipped) {
    const auto path = OutputFolder() / "gfx-lossless.pdf";
    {
        std::ofstream file(path, std::ios::binary);
        PdfDocument doc([&](const uint8_t* d, size_t n) { return bool(file.write(reinterpret_cast<const char*>(d), n)); });
        // 120 x 60 points at 72 pixels per inch: one pixel a point.
        Canvas* page = doc.BeginPage(120, 60, 72);
        ASSERT_NE(page, nullptr);
        LazyImage picture(doc.Lazy(), 100, 50, Opacity::Opaque, [](const LazyPixels& out) {
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x) {
                    const uint32_t pixel = Gradient(x, y);
                    std::memcpy(out.data + size_t(y) * size_t(out.stride) + size_t(x) * 4, &pixel, 4);
                }
            return true;
        }, nullptr);
        page->Translate(10, 5);
        page->ClipRect({0, 0, 80, 50});  // the right 20 pixels are cut off
        page->DrawLazyImage(picture, {0, 0, 100, 50}, Filter::Nearest);
        EXPECT_EQ(doc.EndPage(), PdfStatus::Ok);
        EXPECT_EQ(doc.Finish(), PdfStatus::Ok);
    }
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    auto expected = [](int x, int y) {
        const uint32_t want = Gradient(x, y);
        return std::array<int, 3>{int(want >> 16 & 0xFF), int(want >> 8 & 0xFF), int(want & 0xFF)};
    };
    // The stored picture holds every pixel exactly.
    const auto prefix = OutputFolder() / "gfx-lossless-picture";
    // pdfimages writes the stored picture to prefix-000.ppm, which must hold the full 100 × 50
    // pixels, clipped columns included, each one exact.
    RunCommand("pdfimages -f 1 -l 1 '" + path.string() + "' '" + prefix.string() + "'");
    std::ifstream extracted(prefix.string() + "-000.ppm", std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(extracted)), std::istreambuf_iterator<char>());
    Rendered picture;
    int max = 0, used = 0;
    ASSERT_EQ(std::sscanf(stored.c_str(), "P6 %d %d %d%n", &picture.width, &picture.height, &max, &used), 3);
    picture.rgb = stored.substr(size_t(used) + 1);
    ASSERT_EQ(picture.width, 100);
    ASSERT_EQ(picture.height, 50);
    int wrong = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) wrong += picture.At(x, y) != expected(x, y);
    EXPECT_EQ(wrong, 0);

    // On the page: upright, at its place (poppler's scaler may shift a row or column).
    const Rendered r = Render(path.string(), 72);
    // At 72 pixels per inch the render is one pixel a point, so 120 × 60.
    ASSERT_EQ(r.width, 120);
    ASSERT_EQ(r.height, 60);
    // The sample points are in picture coordinates, moved by the (10, 5) translation, and x stays
    // below the clip at 80.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{77, 2}, std::pair{2, 47}, std::pair{77, 47}, std::pair{40, 25}})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(r.At(x + 10, y + 5)[size_t(c)], expected(x, y)[size_t(c)], 8) << x << "," << y;
    // Page x 95 is picture x 85, past the clip.
    EXPECT_EQ(r.At(95, 20), (std::array<int, 3>{255, 255, 255})) << "clipped";
    // Page x 5 lies to the left of the translated picture.
    EXPECT_EQ(r.At(5, 20), (std::array<int, 3>{255, 255, 255}));
}

TEST(PdfDocument, DrawingBeneathOpaquePicturesIsLeftOutOnlyWhereTheyCoverIt) {
    struct Case {
        const char* name;
        RectD fill;      // drawn first, in pixels of 72 per inch
        int pictures;    // in the file: the opaque picture, and the drawing if it shows
    };
    // The picture covers page x 10 to 90 and y 10 to 50. The first fill (x 20 to 80, y 20 to 40)
    // lies wholly under it, while the second starts at x 0 and shows on the left.
    const Case cases[] = {
        {"covered", {20, 20, 60, 20}, 1},
        {"showing beside", {0, 20, 60, 20}, 2},
        {"nothing drawn", {0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = OutputFolder() / (std::string("gfx-beneath-") + c.name + ".pdf");
        {
            std::ofstream file(path, std::ios::binary);
            PdfDocument doc([&](const uint8_t* d, size_t n) { return bool(file.write(reinterpret_cast<const char*>(d), n)); });
            Canvas* page = doc.BeginPage(120, 60, 72);
            ASSERT_NE(page, nullptr);
            // A zero width marks the case with nothing drawn; Rgba{0, 0, 1, 1} is opaque blue, as
            // the check at (5, 30) expects.
            if (c.fill.w > 0) page->FillRect(c.fill, Rgba{0, 0, 1, 1});
            LazyImage picture(doc.Lazy(), 80, 40, Opacity::Opaque, [](const LazyPixels& out) {
                // Every byte is 0x40, alpha included, yet the page must show exactly 0x40 grey, so
                // the alpha of a picture declared opaque is not applied.
                for (int y = 0; y < out.height; ++y) std::memset(out.data + size_t(y) * size_t(out.stride), 0x40, size_t(out.width) * 4);
                return true;
            }, nullptr);
            page->DrawLazyImage(picture, {10, 10, 80, 40}, Filter::Nearest);
            EXPECT_EQ(doc.EndPage(), PdfStatus::Ok);
            EXPECT_EQ(doc.Finish(), PdfStatus::Ok);
        }
        // A skip inside the loop ends the whole test after the first case's file is written.
        if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
        EXPECT_EQ(PicturesOnPage(path.string()), c.pictures);
        const Rendered r = Render(path.string(), 72);
        ASSERT_EQ(r.width, 120);
        EXPECT_EQ(r.At(50, 30), (std::array<int, 3>{0x40, 0x40, 0x40})) << "the picture lies on top";
        // Only a fill that starts left of the picture's x of 10 shows at page (5, 30).
        const bool blueBeside = c.fill.w > 0 && c.fill.x < 10;
        EXPECT_EQ(r.At(5, 30), blueBeside ? (std::array<int, 3>{0, 0, 255}) : (std::array<int, 3>{255, 255, 255}));
    }
}

// In grey, each colour is its grey, a translucent picture's taken of its straight colour
// before it covers what lies beneath.
TEST(PdfDocument, TranslucentPicturesKeepTheirCoverageInColourAndInGrey) {
    struct Case {
        const char* name;
        PdfColours colours;
        std::array<int, 3> red, blue;  // as the page shows them
    };
    const int red = PrintedGreyOf(255, 0, 0), blue = PrintedGreyOf(0, 0, 255);
    const Case cases[] = {
        {"as drawn", PdfColours::AsDrawn, {255, 0, 0}, {0, 0, 255}},
        {"grey", PdfColours::Grey, {red, red, red}, {blue, blue, blue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = OutputFolder() / (std::string("gfx-translucent-") + c.name + ".pdf");
        {
            std::ofstream file(path, std::ios::binary);
            PdfDocument doc([&](const uint8_t* d, size_t n) { return bool(file.write(reinterpret_cast<const char*>(d), n)); },
                            c.colours);
            Canvas* page = doc.BeginPage(120, 60, 72);
            ASSERT_NE(page, nullptr);
            // Opaque blue under the whole page, which the half-covered part must let through.
            page->FillRect({0, 0, 120, 60}, Rgba{0, 0, 1, 1});
            // Straight red at half coverage on the left, opaque red on the right.
            LazyImage picture(doc.Lazy(), 100, 40, Opacity::Transparent, [](const LazyPixels& out) {
                for (int y = 0; y < out.height; ++y)
                    for (int x = 0; x < out.width; ++x) {
                        uint8_t* p = out.data + size_t(y) * size_t(out.stride) + size_t(x) * 4;
                        p[0] = 0, p[1] = 0, p[2] = 255, p[3] = x < 50 ? 128 : 255;
                    }
                return true;
            }, nullptr);
            page->DrawLazyImage(picture, {10, 10, 100, 40}, Filter::Nearest);
            EXPECT_EQ(doc.EndPage(), PdfStatus::Ok);
            EXPECT_EQ(doc.Finish(), PdfStatus::Ok);
        }
        if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
        const Rendered r = Render(path.string(), 72);
        ASSERT_EQ(r.width, 120);
        const std::array<int, 3> half = r.At(30, 30);
        // Half coverage is 128/255: in colour the red channel gives 255 × 128 / 255 = 128 and the
        // blue 255 × 127 / 255 = 127, each within 2 of the render.
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(half[i], (c.red[i] * 128 + c.blue[i] * 127) / 255, 2) << i;
        // Page x 90 is picture x 80, in its opaque half; page x 5 lies outside the picture.
        EXPECT_EQ(r.At(90, 30), c.red);
        EXPECT_EQ(r.At(5, 30), c.blue);
    }
}

// A grey page is the weighted sum of each colour, rounded: the paper's white stays 255,
// black 0, and no grey comes out darker than its colour.
TEST(PdfDocument, GreyPagesAreTheRoundedWeightedSum) {
    struct Patch {
        std::array<int, 3> rgb;
        int grey;  // 0.30 R + 0.59 G + 0.11 B rounded
    };
    std::vector<Patch> patches = {
        {{255, 0, 0}, 77}, {{0, 255, 0}, 150}, {{0, 0, 255}, 28}, {{200, 230, 255}, 224}, {{128, 64, 32}, 80},
    };
    // The weights sum to one, so every neutral grey prints as itself; rounding each
    // weighted channel on its own would move many of them (50 to 51).
    for (int v = 0; v <= 255; ++v) patches.push_back({{v, v, v}, v});
    // 5 colour patches plus 256 neutral greys give n = 261, with 10 points of page width for each
    // patch.
    const int n = int(patches.size());
    const auto path = OutputFolder() / "gfx-grey-weights.pdf";
    {
        std::ofstream file(path, std::ios::binary);
        PdfDocument doc([&](const uint8_t* d, size_t size) { return bool(file.write(reinterpret_cast<const char*>(d), size)); },
                        PdfColours::Grey);
        // One pixel a point: the patches side by side in a picture, white paper drawn below.
        Canvas* page = doc.BeginPage(10.0 * n, 30, 72);
        ASSERT_NE(page, nullptr);
        // White paper under rows 20 to 30; rows 10 to 20 are left empty.
        page->FillRect({0, 20, 10.0 * n, 10}, Rgba{1, 1, 1, 1});
        LazyImage picture(doc.Lazy(), 10 * n, 10, Opacity::Opaque, [&](const LazyPixels& out) {
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x) {
                    // Bytes go blue, green, red, alpha, so the patch's red channel is written
                    // third.
                    const std::array<int, 3>& c = patches[x / 10].rgb;
                    uint8_t* p = out.data + size_t(y) * size_t(out.stride) + size_t(x) * 4;
                    p[0] = uint8_t(c[2]), p[1] = uint8_t(c[1]), p[2] = uint8_t(c[0]), p[3] = 255;
                }
            return true;
        }, nullptr);
        page->DrawLazyImage(picture, {0, 0, 10.0 * n, 10}, Filter::Nearest);
        EXPECT_EQ(doc.EndPage(), PdfStatus::Ok);
        EXPECT_EQ(doc.Finish(), PdfStatus::Ok);
    }
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    const Rendered r = Render(path.string(), 72);
    ASSERT_EQ(r.width, 10 * n);
    ASSERT_EQ(r.height, 30);
    for (int i = 0; i < n; ++i) {
        const Patch& p = patches[i];
        SCOPED_TRACE(testing::Message() << p.rgb[0] << "," << p.rgb[1] << "," << p.rgb[2]);
        // Each patch is sampled at its centre column on row 5, away from its edges.
        EXPECT_EQ(r.At(10 * i + 5, 5), (std::array<int, 3>{p.grey, p.grey, p.grey}));
    }
    int notWhite = 0;
    for (int y = 20; y < 30; ++y)
        for (int x = 0; x < r.width; ++x) notWhite += r.At(x, y) != std::array<int, 3>{255, 255, 255};
    EXPECT_EQ(notWhite, 0) << "pixels of the white paper that are not 255";
}

TEST(PdfDocument, AFailedAcquirePutsThePageInError) {
    LazyCounts counts;
    // The third acquire returns false.
    counts.failOn = 3;
    PdfDocument doc([](const uint8_t*, size_t) { return true; });
    Canvas* page = doc.BeginPage(595.3, 841.9, 72);
    ASSERT_NE(page, nullptr);
    std::vector<std::unique_ptr<LazyImage>> images;
    for (int i = 0; i < 5; ++i) {
        images.push_back(MakeLazy(doc, counts));
        page->DrawLazyImage(*images.back(), {double(i) * 70, 10, 64, 64}, Filter::Good);
    }
    // After the failure the document accepts no new page, and Finish reports an error as well.
    EXPECT_NE(doc.EndPage(), PdfStatus::Ok);
    EXPECT_EQ(doc.BeginPage(595.3, 841.9, 72), nullptr);
    EXPECT_NE(doc.Finish(), PdfStatus::Ok);
    EXPECT_EQ(counts.acquired - 1, counts.released);  // the failed one was never handed out
}

TEST(PdfDocument, AWriteErrorEndsTheDocument) {
    size_t room = 600;  // a disk that fills up after the header
    PdfDocument doc([&](const uint8_t*, size_t n) {
        // A write larger than the room left fails and uses none of it, so a later smaller write
        // could still fit; Finish must report the failure anyway.
        if (n > room) return false;
        room -= n;
        return true;
    });
    for (int i = 0; i < 3; ++i) {
        // BeginPage can return null once writing has failed, so a page is drawn only when one is
        // given.
        if (Canvas* page = doc.BeginPage(595.3, 841.9, 72)) {
            page->DrawText("Seite", Font{}, {}, {10, 10, 0, 0}, kBlack);
            doc.EndPage();
        }
    }
    EXPECT_EQ(doc.Finish(), PdfStatus::WriteFailed);
}

}  // namespace
}  // namespace vx::gfx
