/*
 * Checks the pass that draws a layout on screen, into offscreen previews and to the printer,
 * mostly through RecordingView. RecordingView records the names of the layers drawn, the bands
 * spooled and the aborts. Screen tests paint the A4 fixture into an 800 x 600 surface and read
 * pixels back. Print tests build pages of a given pixel size at 360 pixels per inch and follow how
 * each page is cut into bands of at most 4096 pixels, then spooled, refused or cancelled.
 * BandStore tests keep bands in memory or in temporary files under a memory budget; the
 * temp-folder file count shows that each band is replayed once and then removed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <set>

#include "RecordingView.h"
#include "ViewFixture.h"
#include "model/CLineObj.h"
#include "platform/gfx/PdfDocument.h"
#include "platform/spool/PrintDevice.h"
#include "platform/system/Folders.h"
#include "platform/system/StringTable.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"
#include "view/ItemTracker.h"
#include "view/PreviewGeometry.h"
#include "view/RenderState.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

// Compares colours without the alpha byte.
uint32_t Rgb(const gfx::ImageSurface& s, int x, int y) { return s.Pixel(x, y) & 0xFFFFFF; }

/// COLORREF to the surface's 0xRRGGBB.
constexpr uint32_t Surface(ColorRef c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

// Counts the regular files in the temp folder, so a test can compare the counts before and after
// and see band files removed.
size_t TempFiles() {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(TempFolder())) n += e.is_regular_file();
    return n;
}

/// The fixture: the A4 layout with its picture (60 x 40 pixels at (381, 320) on
/// screen) and a free text.
struct Fixture {
    test::PaintHost host;
    // This member is declared before the picture and the text because members are initialised in
    // declaration order, and both of those are built from this layout.
    std::unique_ptr<CLayoutSetting> layout = test::MakeA4Layout();
    CImageObj* picture = test::AddPictureItem(*layout, 1200, 2400, 900, 600, test::kPictureColour);
    CTextObj* text = test::AppendItem<CTextObj>(*layout);
    test::RecordingView view;

    Fixture() {
        text->SetPosition(800, 800);
        text->SetSize(700, 200);
        view.Attach(&host.view, layout.get());
    }

    PaintResult Paint(gfx::ImageSurface& surface) {
        // Paints the whole client of the fake host view at screen resolution.
        gfx::Canvas canvas(surface.Native(), gfx::kScreenPixelsPerInch);
        return view.PaintView(canvas, host.view.client);
    }
};

TEST(PagePass, ScreenShowsPageDeskShadowMarginsAndPicture) {
    Fixture f;
    gfx::ImageSurface surface(800, 600);
    ASSERT_EQ(f.Paint(surface), PaintResult::Drawn);
    EXPECT_TRUE(surface.WritePng(test::OutputFolder() / "view-page-pass.png"));

    // The expected values are desk grey at both corners, shadow to the right of and below the
    // page, a black border, white margin inside it, then the background and the picture at its
    // pixel. All of these positions follow from the fixture's A4 page on the 800 x 600 client.
    EXPECT_EQ(Rgb(surface, 5, 5), 0xB4B4B4u);     // desk
    EXPECT_EQ(Rgb(surface, 795, 595), 0xB4B4B4u);
    EXPECT_EQ(Rgb(surface, 501, 300), 0x4D4D4Du);  // shadow right
    EXPECT_EQ(Rgb(surface, 400, 442), 0x4D4D4Du);  // shadow below
    EXPECT_EQ(Rgb(surface, 301, 300), 0x000000u);  // border
    EXPECT_EQ(Rgb(surface, 400, 160), 0x000000u);
    EXPECT_EQ(Rgb(surface, 310, 300), 0xFFFFFFu);  // inside the layout-area margin
    EXPECT_EQ(Rgb(surface, 400, 170), 0xFFFFFFu);
    EXPECT_EQ(Rgb(surface, 400, 300), 0xC0E0FFu);  // (192, 224, 255): the background
    EXPECT_EQ(Rgb(surface, 411, 340), Surface(test::kPictureColour));
    // The window's title follows the layout.
    EXPECT_EQ(f.host.shell.titles, std::vector<std::string>{"Untitled-0"});
    // After the paint no one holds the render lock, and the mode is back to screen drawing.
    EXPECT_EQ(InstallRenderState().LockOwner(), 0);
    EXPECT_EQ(InstallRenderState().GetMode(), kDrawScreen);
}

TEST(PagePass, MonochromeGreysTheBackgroundOnScreenAndInPreviewsOnly) {
    Fixture f;
    f.layout->SetColor(1);
    gfx::ImageSurface surface(800, 600);
    ASSERT_EQ(f.Paint(surface), PaintResult::Drawn);
    EXPECT_EQ(Rgb(surface, 400, 300), 0xD9D9D9u);  // 217, truncated from 217.8

    // A preview at 96/360 gives a 90 x 128 buffer. The pixel at row 30, column 45 is read as four
    // bytes in the order blue, green, red, alpha, so 217 in bytes 0 and 2 shows grey, and 255
    // shows it fully opaque.
    std::optional<ViewGeometry> g = PreviewViewGeometry(*f.layout, 96 / 360.0, 96 / 360.0);
    ASSERT_TRUE(g);
    DibBufferPtr preview = f.view.DrawPageOffscreen(kDrawPreview, *g);
    ASSERT_TRUE(preview);
    const Rect16 r = DibBuffer::GetRect(preview.get());
    EXPECT_EQ(r.right - r.left, 90);
    EXPECT_EQ(r.bottom - r.top, 128);
    const uint8_t* px = DibBuffer::GetBits(preview.get()) + (size_t(30) * 90 + 45) * 4;
    EXPECT_EQ(px[0], 217);
    EXPECT_EQ(px[2], 217);
    EXPECT_EQ(px[3], 255);

    // The printer gets the stored colour.
    DeviceCaps caps{360, 360, 2976, 4209, 0, 0, 2976, 4209};
    DrawDevice device;
    device.printer = &caps;
    f.view.probe = {2000, 1000};
    // The printer page is 2976 x 4209 at 360 dpi, taller than 4096, so it spools as two bands. The
    // probed pixel of the first band keeps the stored 0xC0E0FF rather than the grey.
    EXPECT_EQ(f.view.DrawPage(device, kDrawPrinter, kRender360 | kSpoolPass), PassResult::Done);
    ASSERT_EQ(f.view.spooled.size(), 2u);
    EXPECT_EQ(f.view.spooled[0].pixel, 0xC0E0FFu);
}

TEST(PagePass, ItemsOfOtherPagesStayOffExceptInABanner) {
    Fixture f;
    f.layout->SetPageNumber(2);  // the screen shows no page past the count
    // One page height of 4209 below its old place puts the picture on the second page.
    f.picture->SetPosition(1200, 4209 + 2400);  // page 2
    gfx::ImageSurface surface(800, 600);
    ASSERT_EQ(f.Paint(surface), PaintResult::Drawn);
    // On page 0 the picture's pixel shows the background, and no picture layer is drawn.
    EXPECT_EQ(Rgb(surface, 411, 340), 0xC0E0FFu);
    EXPECT_EQ(std::count(f.view.calls.begin(), f.view.calls.end(), "picture"), 0);

    f.view.SetCurrentPage(1);
    ASSERT_EQ(f.Paint(surface), PaintResult::Drawn);
    EXPECT_EQ(Rgb(surface, 411, 340), Surface(test::kPictureColour));

    // A banner's items are drawn whatever their page.
    f.view.SetCurrentPage(0);
    f.layout->SetBanner(1);
    f.layout->SetPageNum(2);
    // Cleared so that only this paint's layers are counted.
    f.view.calls.clear();
    ASSERT_EQ(f.Paint(surface), PaintResult::Drawn);
    EXPECT_EQ(std::count(f.view.calls.begin(), f.view.calls.end(), "picture"), 1);
}

// What a change of an item redraws (its tracker's true rectangle) holds every pixel its
// handles touch, the outline's outer pixels too: else pieces of them stay on the page.
TEST(PagePass, TheHandlesLieInsideWhatAChangeOfTheItemRedraws) {
    test::PaintHost host;
    std::unique_ptr<CLayoutSetting> layout = test::MakeA4Layout();
    std::vector<CLayoutObj*> items{test::AddPictureItem(*layout, 1200, 2400, 900, 600, test::kPictureColour),
                                   test::AddPictureItem(*layout, 181, 3001, 737, 419, 0x20A040)};
    auto* line = test::AppendItem<CLineObj>(*layout);
    line->SetPosition(900, 900);
    line->SetSize(400, 400);
    items.push_back(line);
    CGPView view;
    view.Attach(&host.view, layout.get());
    gfx::ImageSurface plain(800, 600), chosen(800, 600);
    const auto paint = [&](gfx::ImageSurface& surface) {
        gfx::Canvas canvas(surface.Native(), gfx::kScreenPixelsPerInch);
        EXPECT_EQ(view.PaintView(canvas, host.view.client), PaintResult::Drawn);
    };
    // For each item, paint without and then with selection, and ask the tracker setup for the
    // rectangle that a change of the item redraws. Every differing pixel must fall inside that
    // rectangle, with the right and bottom edges excluded.
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        paint(plain);
        items[i]->SetSelected(1);
        paint(chosen);
        items[i]->SetSelected(0);
        PixelRect redrawn;
        view.SetupObjectTracker(*items[i], &redrawn);
        int changed = 0, outside = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                if (plain.Pixel(x, y) == chosen.Pixel(x, y)) continue;
                ++changed;
                outside += x < redrawn.left || x >= redrawn.right || y < redrawn.top || y >= redrawn.bottom;
            }
        EXPECT_GT(changed, 0) << "no handles drawn";
        EXPECT_EQ(outside, 0) << "handle pixels outside " << redrawn.left << ',' << redrawn.top << ','
                              << redrawn.right << ',' << redrawn.bottom;
    }
}

TEST(PagePass, LayersComeInTheirOrder) {
    Fixture f;
    // Turns on every optional layer: free layout, both margin frames, cut frame mode 2 with mark
    // type 1, grid, rulers, label and caption, a selection, a free line and a marked item.
    f.layout->SetFree(1);
    f.layout->SetMarginShow(1);
    f.layout->SetLayoutMarginShow(1);
    f.layout->CutLine().mode = 2;
    f.layout->CutLine().markType = 1;
    f.host.app.preferences.gridShown = 1;
    f.host.app.preferences.ruler = 1;
    f.picture->SetLabelSelection(1);
    f.picture->SetCaptionText("Bildunterschrift");
    f.picture->SetSelected(1);
    auto* line = test::AppendItem<CLineObj>(*f.layout);
    line->SetPosition(900, 900);
    line->SetSize(400, 400);
    f.view.SetMarkedItem(f.picture);
    gfx::ImageSurface surface(800, 600);
    ASSERT_EQ(f.Paint(surface), PaintResult::Drawn);
    // The order is background and margins first, then the picture with its label, caption, overlay
    // and mark, then the cut frame and the eight handles of the selected picture. The free text
    // and line follow, then the headers and footers, then the frames, desk, border, shadow and
    // rulers on top. The white margins are drawn twice, before and after the items.
    const std::vector<std::string> expected{
        "background", "white margins", "grid",
        "picture", "label", "caption", "overlay", "marked", "cut frame 1",
        "handle 1", "handle 2", "handle 3", "handle 4", "handle 5", "handle 6", "handle 7", "handle 8",
        "free text", "free line",
        "header text", "header and footer",
        "white margins", "layout-area frame", "margin frame", "desk", "border", "shadow", "rulers"};
    EXPECT_EQ(f.view.calls, expected);

    // Automatic layout with cut lines for the roll cutter: after the items.
    f.layout->SetFree(0);
    f.layout->SetSpace({70, 70});
    f.layout->CutLine().mode = 1;
    f.view.SetMarkedItem(nullptr);
    f.picture->SetSelected(0);
    f.view.calls.clear();
    ASSERT_EQ(f.Paint(surface), PaintResult::Drawn);
    const std::vector<std::string> automatic{
        "background", "white margins", "picture", "label", "caption", "overlay", "free text", "free line",
        "auto cut lines 1", "header text", "header and footer", "white margins", "layout-area frame",
        "margin frame", "desk", "border", "shadow", "rulers"};
    EXPECT_EQ(f.view.calls, automatic);
}

TEST(PagePass, PaintWhileAnotherPassHoldsTheLockFillsTheButtonFace) {
    Fixture f;
    RenderState& rs = InstallRenderState();
    // A printing pass holds the lock, so the screen paint is refused as busy. The paint fills the
    // whole client with the button face, draws no layer and leaves the lock with its owner.
    ASSERT_TRUE(rs.Acquire(kRenderPrinting, false));
    gfx::ImageSurface surface(800, 600);
    EXPECT_EQ(f.Paint(surface), PaintResult::Busy);
    EXPECT_EQ(rs.LockOwner(), kRenderPrinting);
    rs.Release();
    const uint32_t face = Surface(gfx::GetSystemColours().buttonFace);
    for (PixelPoint p : {PixelPoint{5, 5}, PixelPoint{400, 300}, PixelPoint{799, 599}})
        EXPECT_EQ(Rgb(surface, p.x, p.y), face);
    EXPECT_TRUE(f.view.calls.empty());
}

TEST(PagePass, FailedPaintIsReportedNotShown) {
    test::RecordingMessagePort messages;
    test::ScopedPorts ports(&messages);
    Fixture f;
    gfx::ImageSurface surface(800, 600);
    const uint32_t face = Surface(gfx::GetSystemColours().buttonFace);
    struct Case {
        const char* what;
        std::function<void(const CImageObj&, unsigned)> fail;
    };
    // There are two ways to fail while drawing the image: an exception thrown from the image call,
    // or the pass's bitmap-drawn mark set to true.
    const auto raise = [](const CImageObj&, unsigned) { throw std::bad_alloc(); };
    const auto flag = [&](const CImageObj&, unsigned) { f.view.Pass().MarkBitmapDrawn(true); };
    for (const Case& c : {Case{"exception", raise}, Case{"image failure", flag}}) {
        SCOPED_TRACE(c.what);
        f.view.onImage = c.fail;
        // Either way the paint reports Failed and shows the button face instead of a part-drawn
        // page. It also leaves no lock or geometry behind.
        EXPECT_EQ(f.Paint(surface), PaintResult::Failed);
        EXPECT_EQ(Rgb(surface, 400, 300), face);
        EXPECT_EQ(InstallRenderState().LockOwner(), 0);
        EXPECT_EQ(InstallRenderState().GetGeometry(), nullptr);
    }
    // On screen, neither failure shows a message.
    EXPECT_TRUE(messages.shown.empty());
    f.view.onImage = nullptr;
    // With the image call cleared, the same view paints normally again.
    EXPECT_EQ(f.Paint(surface), PaintResult::Drawn);
}

TEST(PagePass, GridLinesFollowTheSnapGrid) {
    Fixture f;
    f.layout->SetFree(1);
    f.layout->GetViewState()->zoomDenominator = 2;
    f.host.view.pageRect = {{0, 0, 396, 561}, {10, 10}};
    f.host.app.preferences.gridShown = 1;
    gfx::ImageSurface surface(800, 600);
    ASSERT_EQ(f.Paint(surface), PaintResult::Drawn);
    // 70 units at 96 / 720 pixels each: 9.33, truncated from the page top.
    std::set<int> expected;
    // Line i lies at 10 + trunc(i x 28 / 3), where 28/3 is 70 x 96 / 720. That gives 9, 18, 28 and
    // so on, so the gaps are 9 or 10 pixels.
    for (int i = 1; i * 28 / 3 < 561; ++i) expected.insert(10 + i * 28 / 3);
    std::set<int> found;
    const int x = 10 + 100;  // inside the layout area, off every item
    // Only rows 60 to 519, away from the page edges, are compared, and only the grid grey 0x808080
    // counts.
    for (int y = 60; y < 520; ++y)
        if (Rgb(surface, x, y) == 0x808080) found.insert(y);
    std::set<int> inside;
    for (int y : expected)
        if (y >= 60 && y < 520) inside.insert(y);
    EXPECT_EQ(found, inside);
    int previous = 0;
    for (int y : inside) {
        if (previous) {
            EXPECT_TRUE(y - previous == 9 || y - previous == 10) << y;
        }
        previous = y;
    }
}

// Printer capabilities at 360 dpi for a page of width x height pixels; the pair is given twice and
// the offsets are zero.
DeviceCaps PagePrinter(int width, int height) { return DeviceCaps{360, 360, width, height, 0, 0, width, height}; }

/// A layout whose page is width x height pixels when printed at 360 pixels per inch.
std::unique_ptr<CLayoutSetting> PixelPage(int width, int height) {
    // Zero margins and zero layout-area margins, so that the paper in units is the pixel page.
    auto layout = test::MakeA4Layout();
    layout->SetPaper({width, height});
    layout->SetMargin({0, 0, 0, 0});
    layout->SetLayoutAreaMgn({0, 0, 0, 0});
    return layout;
}

TEST(PrintBands, PageRunsInBandsOfAtMost4096) {
    auto layout = PixelPage(5000, 3000);
    test::RecordingView view;
    view.Attach(nullptr, layout.get());
    const DeviceCaps caps = PagePrinter(5000, 3000);
    DrawDevice device;
    device.printer = &caps;
    // A page 5000 wide is cut into bands 4096 and 904 wide, both 3000 high. Each band is spooled
    // for page 0 with smoothing on at 360 pixels per inch.
    EXPECT_EQ(view.DrawPage(device, kDrawPrinter, kRender360 | kSpoolPass), PassResult::Done);
    ASSERT_EQ(view.spooled.size(), 2u);
    EXPECT_EQ(view.spooled[0].clipped, (PixelRect{0, 0, 4096, 3000}));
    EXPECT_EQ(view.spooled[1].clipped, (PixelRect{4096, 0, 5000, 3000}));
    EXPECT_EQ(view.spooled[1].band, 1);
    EXPECT_EQ(view.spooled[1].page, 0);
    EXPECT_EQ(view.smoothing, (std::vector<bool>{true, true}));
    // At 720 pixels per inch nothing is smoothed.
    const DeviceCaps fine = PagePrinter(10000, 6000);
    device.printer = &fine;
    view.smoothing.clear();
    auto small = PixelPage(360, 360);
    view.Attach(nullptr, small.get());
    EXPECT_EQ(view.DrawPage(device, kDrawPrinter, kRender720 | kSpoolPass), PassResult::Done);
    EXPECT_EQ(view.smoothing, std::vector<bool>{false});
    view.Attach(nullptr, layout.get());
    device.printer = &caps;

    // The measuring pass counts the same bands and draws nothing.
    view.spooled.clear();
    view.calls.clear();
    gfx::ImageSurface target(16, 16);
    gfx::Canvas canvas(target.Native(), 360);
    // The canvas is cleared to green so the test can show that the measuring pass leaves it
    // untouched.
    canvas.Clear({0, 1, 0, 1});
    device.canvas = &canvas;
    PassCounters counters;
    EXPECT_EQ(view.DrawPage(device, kDrawPrinter, kRender360 | kMeasurePass, &counters), PassResult::Done);
    // The area is 5000 x 3000 = 15,000,000, spread over two bands.
    EXPECT_EQ(counters.area, 15'000'000);
    EXPECT_EQ(counters.bands, 2);
    EXPECT_EQ(counters.hits, 2);
    EXPECT_TRUE(view.spooled.empty());
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(Rgb(target, 8, 8), 0x00FF00u);

    // Rows of bands: 9000 x 5000 gives three across and two down, counted row by row.
    auto big = PixelPage(9000, 5000);
    view.Attach(nullptr, big.get());
    const DeviceCaps bigCaps = PagePrinter(9000, 5000);
    device.printer = &bigCaps;
    // A width of 9000 needs three bands of at most 4096 across, and a height of 5000 needs two
    // down: six bands in all, covering 9000 x 5000 = 45,000,000.
    EXPECT_EQ(view.DrawPage(device, kDrawPrinter, kRender360 | kMeasurePass, &counters), PassResult::Done);
    EXPECT_EQ(counters.bands, 6);
    EXPECT_EQ(counters.area, 45'000'000);
}

TEST(PrintBands, BannerSlicesOverlapTheNextPage) {
    auto layout = PixelPage(3000, 9000);
    layout->SetBanner(1);
    layout->SetPageNum(3);
    test::RecordingView view;
    view.Attach(nullptr, layout.get());
    const DeviceCaps caps = PagePrinter(3000, 3000);
    DrawDevice device;
    device.printer = &caps;
    // Each of the three 3000-high pages is printed in turn. The first two are clipped 10 pixels
    // into the next page, and the last stops at its own height.
    for (int page : {0, 1, 2}) {
        view.SetCurrentPage(page);
        EXPECT_EQ(view.DrawPage(device, kDrawPrinter, kRender360 | kSpoolPass), PassResult::Done);
    }
    ASSERT_EQ(view.spooled.size(), 3u);
    EXPECT_EQ(view.spooled[0].clipped, (PixelRect{0, 0, 3000, 3010}));
    EXPECT_EQ(view.spooled[1].clipped, (PixelRect{0, 0, 3000, 3010}));
    EXPECT_EQ(view.spooled[2].clipped, (PixelRect{0, 0, 3000, 3000}));
    EXPECT_EQ(view.spooled[2].page, 2);
}

TEST(PrintBands, RefusedBandAbortsWithAMessageAndCancelAbortsQuietly) {
    test::RecordingMessagePort messages;
    test::ScopedPorts ports(&messages);
    auto layout = PixelPage(5000, 3000);
    const DeviceCaps caps = PagePrinter(5000, 3000);
    DrawDevice device;
    device.printer = &caps;

    test::RecordingView refused;
    refused.Attach(nullptr, layout.get());
    // The spooler refuses the first band. The page stops there with one abort and the
    // not-enough-memory message.
    refused.spoolAnswer = false;
    EXPECT_EQ(refused.DrawPage(device, kDrawPrinter, kRender360 | kSpoolPass), PassResult::Failed);
    EXPECT_EQ(refused.spooled.size(), 1u);
    EXPECT_EQ(refused.aborts, 1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_NOT_ENOUGH_MEMORY});

    messages.shown.clear();
    test::RecordingView cancelled;
    cancelled.Attach(nullptr, layout.get());
    // Cancelling after the first band also aborts once, but the pass reports Cancelled and shows
    // no message.
    cancelled.cancelAfterBands = 1;
    EXPECT_EQ(cancelled.DrawPage(device, kDrawPrinter, kRender360 | kSpoolPass), PassResult::Cancelled);
    EXPECT_EQ(cancelled.spooled.size(), 1u);
    EXPECT_EQ(cancelled.aborts, 1);
    EXPECT_TRUE(messages.shown.empty());

    // An image that cannot be drawn while printing: the message and the abort.
    test::RecordingView failing;
    auto withPicture = PixelPage(5000, 3000);
    test::AddPictureItem(*withPicture, 100, 100, 500, 500, 0x0000FF);
    failing.Attach(nullptr, withPicture.get());
    // The image fails before any band is spooled. The pass aborts, shows the message and clears
    // the render geometry.
    failing.onImage = [&](const CImageObj&, unsigned) { failing.Pass().MarkBitmapDrawn(true); };
    EXPECT_EQ(failing.DrawPage(device, kDrawPrinter, kRender360 | kSpoolPass), PassResult::Failed);
    EXPECT_TRUE(failing.spooled.empty());
    EXPECT_EQ(failing.aborts, 1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_NOT_ENOUGH_MEMORY});
    EXPECT_EQ(InstallRenderState().GetGeometry(), nullptr);
}

/// size x size pixels of one colour, B,G,R,x.
std::vector<uint8_t> Solid(int w, int h, uint32_t rgb) {
    // Four bytes per pixel in blue, green, red order, with alpha 255.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = uint8_t(rgb);
        px[i + 1] = uint8_t(rgb >> 8);
        px[i + 2] = uint8_t(rgb >> 16);
        px[i + 3] = 255;
    }
    return px;
}

TEST(PrintBands, StoredBandIsReplayedOnceAndGoes) {
    // In a file (no memory budget) and in memory: the same pixels, and nothing left.
    for (const bool inFile : {true, false}) {
        SCOPED_TRACE(inFile ? "file" : "memory");
        test::RecordingView view;
        BandStore& bands = view.Bands();
        // A budget of 0 forces the band into a temporary file.
        if (inFile) bands.SetMemoryBudget(0);
        const size_t before = TempFiles();
        // Far beyond 100 bands a page and 300 pages.
        std::vector<uint8_t> px = Solid(30, 20, 0x2080F0);
        px[0] = 0;  // the top-left pixel 0x208000: rows stay in order
        // Page 400, band 150, made from 30 x 20 pixels at a stride of 120 bytes.
        ASSERT_TRUE(bands.Store(400, 150, px.data(), 30, 20, 30 * 4));
        EXPECT_EQ(bands.HasFile(400, 150), inFile);
        EXPECT_EQ(bands.InMemory(400, 150), !inFile);
        EXPECT_EQ(TempFiles(), before + (inFile ? 1 : 0));

        gfx::ImageSurface target(40, 30);
        gfx::Canvas canvas(target.Native(), 360);
        canvas.Clear({1, 1, 1, 1});
        // The band is replayed into the 30 x 20 rectangle at (5, 5). The changed pixel lands top
        // left, the rest fills out to (34, 24), the pixels just outside stay white, and afterwards
        // the band and its file are gone.
        EXPECT_TRUE(view.DrawCachedTile(canvas, {5, 5, 35, 25}, 400, 150));
        EXPECT_EQ(Rgb(target, 5, 5), 0x208000u);
        EXPECT_EQ(Rgb(target, 34, 24), 0x2080F0u);
        EXPECT_EQ(Rgb(target, 4, 4), 0xFFFFFFu);
        EXPECT_EQ(Rgb(target, 35, 25), 0xFFFFFFu);
        EXPECT_EQ(TempFiles(), before);
        EXPECT_EQ(bands.Count(), 0u);
        // A band that was never spooled, or was replayed already, draws nothing and succeeds.
        EXPECT_TRUE(view.DrawCachedTile(canvas, {0, 0, 10, 10}, 400, 150));
        EXPECT_TRUE(view.DrawCachedTile(canvas, {0, 0, 10, 10}, 1, 1));
        // Each of the three replay calls counts as a step, the empty ones included.
        EXPECT_EQ(view.steps, 3);
        EXPECT_EQ(Rgb(target, 0, 0), 0xFFFFFFu);
        // A band of width 0 is refused.
        EXPECT_FALSE(bands.Store(1, 1, px.data(), 0, 20, 0));
    }
}

TEST(PrintBands, BandsOnAPdfPageLiveUntilThePageIsWritten) {
    for (const bool inFile : {true, false}) {
        SCOPED_TRACE(inFile ? "file" : "memory");
        test::RecordingView view;
        BandStore& bands = view.Bands();
        if (inFile) bands.SetMemoryBudget(0);
        const size_t before = TempFiles();
        const size_t perBand = inFile ? 1 : 0;
        std::vector<uint8_t> px = Solid(64, 48, 0x3366CC);
        // Two bands are stored for page 0, and only band 0 is drawn on the PDF page.
        ASSERT_TRUE(bands.Store(0, 0, px.data(), 64, 48, 64 * 4));
        ASSERT_TRUE(bands.Store(0, 1, px.data(), 64, 48, 64 * 4));
        std::string pdf;
        gfx::PdfDocument doc([&](const uint8_t* d, size_t n) {
            pdf.append(reinterpret_cast<const char*>(d), n);
            return true;
        });
        gfx::Canvas* page = doc.BeginPage(200, 100, 360);
        ASSERT_TRUE(page);
        EXPECT_TRUE(view.DrawCachedTile(*page, {0, 0, 64, 48}, 0, 0));
        // The drawn band stays pending while the PDF page is open, so in file mode both files are
        // still present.
        EXPECT_EQ(bands.Pending(), 1u);
        EXPECT_EQ(TempFiles(), before + 2 * perBand);
        EXPECT_EQ(doc.EndPage(), gfx::PdfStatus::Ok);
        // Once the page is written, the pending band and its file go. Band 1, never replayed,
        // keeps its file until Clear.
        EXPECT_TRUE(bands.PageWritten());
        EXPECT_EQ(bands.Pending(), 0u);
        EXPECT_EQ(TempFiles(), before + perBand);
        EXPECT_EQ(doc.Finish(), gfx::PdfStatus::Ok);
        // The band went into the file as a picture of its own size.
        EXPECT_NE(pdf.find("/Subtype /Image /Width 64 /Height 48"), std::string::npos);
        bands.Clear();
        EXPECT_EQ(TempFiles(), before);
    }
}

TEST(PrintBands, BandsBeyondTheMemoryBudgetGoToFiles) {
    test::RecordingView view;
    BandStore& bands = view.Bands();
    const size_t before = TempFiles();
    std::vector<uint8_t> px = Solid(16, 8, 0x102030);
    // A budget of 16 x 4 x 8 = 512 bytes holds exactly one 16 x 8 band, so the second band goes to
    // a file.
    bands.SetMemoryBudget(16 * 4 * 8);
    ASSERT_TRUE(bands.Store(0, 0, px.data(), 16, 8, 16 * 4));
    ASSERT_TRUE(bands.Store(0, 1, px.data(), 16, 8, 16 * 4));
    EXPECT_TRUE(bands.InMemory(0, 0));
    EXPECT_TRUE(bands.HasFile(0, 1));
    // Storing a band again gives its memory back first.
    ASSERT_TRUE(bands.Store(0, 0, px.data(), 16, 8, 16 * 4));
    EXPECT_TRUE(bands.InMemory(0, 0));
    // A replayed band frees its share of the budget for the next page.
    gfx::ImageSurface target(16, 8);
    gfx::Canvas canvas(target.Native(), 360);
    EXPECT_TRUE(view.DrawCachedTile(canvas, {0, 0, 16, 8}, 0, 0));
    // Replaying band 0 gave back its 512 bytes, so the band for page 1 fits in memory; only one
    // file was ever made.
    ASSERT_TRUE(bands.Store(1, 0, px.data(), 16, 8, 16 * 4));
    EXPECT_TRUE(bands.InMemory(1, 0));
    EXPECT_EQ(Rgb(target, 15, 7), 0x102030u);
    EXPECT_EQ(TempFiles(), before + 1);
    bands.Clear();
    EXPECT_EQ(TempFiles(), before);
}

TEST(PrintBands, AnOpaqueBandOfItsOwnSizeIsKeptWithoutACopy) {
    test::RecordingView view;
    BandStore& bands = view.Bands();
    gfx::ImageSurface own(16, 8, true);
    gfx::ImageSurface wider(32, 8, true);
    gfx::ImageSurface translucent(16, 8);
    // All three surfaces are cleared to the same colour. The own surface is opaque and exactly the
    // band's size, the wider one is 32 pixels wide, and the translucent one has alpha.
    for (gfx::ImageSurface* s : {&own, &wider, &translucent}) {
        gfx::Canvas c(s->Native(), 360);
        c.Clear({0.5, 0.25, 1, 1});
    }
    ASSERT_TRUE(bands.Store(0, 0, own, 16, 8));
    ASSERT_TRUE(bands.Store(0, 1, wider, 16, 8));
    ASSERT_TRUE(bands.Store(0, 2, translucent, 16, 8));
    // Only the opaque surface of the band's own size is kept by reference, which raises its count
    // to 2; the other two are copied.
    EXPECT_EQ(cairo_surface_get_reference_count(own.Native()), 2u);
    EXPECT_EQ(cairo_surface_get_reference_count(wider.Native()), 1u);
    EXPECT_EQ(cairo_surface_get_reference_count(translucent.Native()), 1u);
    for (int band = 0; band < 3; ++band) {
        gfx::ImageSurface target(16, 8);
        gfx::Canvas canvas(target.Native(), 360);
        EXPECT_TRUE(view.DrawCachedTile(canvas, {0, 0, 16, 8}, 0, band));
        EXPECT_EQ(Rgb(target, 15, 7), Rgb(own, 15, 7)) << band;
    }
    // Replaying the band dropped the stored reference.
    EXPECT_EQ(cairo_surface_get_reference_count(own.Native()), 1u);
}

TEST(PrintBands, ReplayDrawsLinesAsVectorsThenTheBandsAtDeviceScale) {
    // 120 pixels per inch on a 600-dpi device: five device pixels per render pixel.
    auto layout = PixelPage(360, 360);  // 120 x 120 render pixels
    test::RecordingView view;
    view.Attach(nullptr, layout.get());
    const DeviceCaps caps{600, 600, 600, 600, 0, 0, 600, 600};
    std::vector<uint8_t> px = Solid(120, 120, 0x0000FF);
    ASSERT_TRUE(view.Bands().Store(0, 0, px.data(), 120, 120, 120 * 4));
    gfx::ImageSurface target(600, 600);
    gfx::Canvas canvas(target.Native(), 600);
    canvas.Clear({1, 1, 1, 1});
    DrawDevice device;
    device.canvas = &canvas;
    device.printer = &caps;
    // Lines are drawn as vectors at scale 5. The one stored 120 x 120 band is then scaled up to
    // cover the whole 600 x 600 target, corner to corner.
    EXPECT_EQ(view.DrawPage(device, kDrawPrinter, kRender120 | kScaleToDevice), PassResult::Done);
    EXPECT_EQ(view.lineScales, std::vector<double>{5.0});
    EXPECT_EQ(view.steps, 1);
    EXPECT_EQ(Rgb(target, 599, 599), 0x0000FFu);
    EXPECT_EQ(Rgb(target, 0, 0), 0x0000FFu);
    cairo_matrix_t m;
    cairo_get_matrix(canvas.Native(), &m);
    EXPECT_EQ(m.xx, 1.0);  // the device's canvas is given back as it came
}

TEST(PageOffscreen, DrawsPageOneAtThePreviewScale) {
    Fixture f;
    // The offscreen draw shows the first page even though page 2 is current, and it leaves page 2
    // current. Only the page is drawn, with no desk.
    f.view.SetCurrentPage(2);
    std::optional<ViewGeometry> g = PreviewViewGeometry(*f.layout, 96 / 360.0, 96 / 360.0);
    ASSERT_TRUE(g);
    DibBufferPtr page = f.view.DrawPageOffscreen(kDrawPreview, *g);
    ASSERT_TRUE(page);
    EXPECT_EQ(f.view.GetCurrentPage(), 2);
    EXPECT_EQ(std::count(f.view.calls.begin(), f.view.calls.end(), "picture"), 1);
    EXPECT_EQ(std::count(f.view.calls.begin(), f.view.calls.end(), "desk"), 0);

    // A template saved without its images shows placeholders, no items.
    f.view.calls.clear();
    // A template preview draws the placeholders in place of the picture and the free text.
    ASSERT_TRUE(f.view.DrawPageOffscreen(kDrawTemplatePreview, *g));
    EXPECT_EQ(std::count(f.view.calls.begin(), f.view.calls.end(), "picture"), 0);
    EXPECT_EQ(std::count(f.view.calls.begin(), f.view.calls.end(), "free text"), 0);
    EXPECT_EQ(std::count(f.view.calls.begin(), f.view.calls.end(), "placeholders"), 1);

    // No paper, no picture; no layout, no picture.
    f.layout->SetPaper({2976, 0});
    EXPECT_FALSE(f.view.DrawPageOffscreen(kDrawPreview, *g));
    // A view with no layout attached gives nothing either.
    CGPView empty;
    EXPECT_FALSE(empty.DrawPageOffscreen(kDrawPreview, *g));
}

}  // namespace
}  // namespace vx
