/*
 * Checks how a view draws a page, both on screen at full zoom and in a printer pass, using canvas
 * text traces and sampled pixels. TestPage and BlankPage each build a layout, attach a PictureView
 * to a paint host, and then either paint into an ImageSurface through PaintView or spool through
 * DrawPage. During a print pass, each band arrives at SpoolPageBand, which can save it and samples
 * one probe pixel. On screen, a layout unit maps to units * 96 / 360 pixels, offset by the page's
 * origin at (20, 20). The tests cover cut lines, dashed lines, turned and columnar text, frame
 * captions and how header lines are fitted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "model/CLineObj.h"
#include "model/FreeLineItem.h"
#include "model/FreeTextItem.h"
#include "model/GreyConversion.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/spool/PrintDevice.h"
#include "support/TestFolders.h"
#include "view/HeaderFooterText.h"
#include "view/LineWork.h"
#include "view/RenderState.h"
#include "view/TextWork.h"

namespace vx {
namespace {

// Drops the top byte so that only the three colour bytes take part in comparisons.
uint32_t Rgb(const gfx::ImageSurface& s, int x, int y) { return s.Pixel(x, y) & 0xFFFFFF; }
// Swaps the lowest and third bytes so a ColorRef can be compared with Rgb's result; for example,
// 0x20C040 becomes 0x40C020.
constexpr uint32_t Surface(ColorRef c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

/// A view whose printed bands are kept as pictures, with the texts drawn traced.
struct PictureView : CGPView {
    // When this is set, the canvas records the drawing of each RenderPageContent call into it;
    // when it is null, nothing is recorded.
    std::vector<std::string>* trace = nullptr;
    std::string bandName;
    // Colour at probe, in band pixels with the top byte dropped, taken from the last band that was
    // spooled.
    uint32_t bandProbe = 0;
    PixelPoint probe{0, 0};
    // Receives every band of a print pass, saves it as a PNG only when bandName is set, and
    // returns true for every band.
    bool SpoolPageBand(const gfx::ImageSurface& surface, const PixelRect&, int, int) override {
        if (!bandName.empty()) surface.WritePng(test::OutputFolder() / bandName);
        bandProbe = surface.Pixel(probe.x, probe.y) & 0xFFFFFF;
        return true;
    }
    void RenderPageContent(const PixelRect* band, unsigned mask) override {
        // Tracing is switched on only around the base rendering and reset to null afterwards, so
        // any later drawing on the same canvas adds nothing to the vector.
        if (trace) Pass().GetCanvas()->SetTrace(trace);
        CGPView::RenderPageContent(band, mask);
        Pass().GetCanvas()->SetTrace(nullptr);
    }
};

constexpr ColorRef kBackground = 0x20C040;  // of the first free text

// Adds a free line from a to b with a fixed thickness, arrow shape and colour; dashed selects line
// style 1 instead of 0. The angle is rounded to whole degrees, so (400, 1900) to (1400, 2100)
// gives atan2(200, 1000) ≈ 11.3°, which becomes 11.
CLineObj* AddLine(CLayoutSetting& layout, LayoutPoint a, LayoutPoint b, int mark, int fill, bool dashed) {
    CLineObj* line = test::AppendItem<CLineObj>(layout);
    line->SetThickness(20);
    line->SetArrowSize(2);
    line->SetArrowAngle(60);
    line->SetArrowMark(int16_t(mark));
    line->SetArrowFill(fill);
    line->SetLineStyle(dashed ? 1 : 0);
    line->SetLineColor(0xC00000);
    line->SetPosition(0, 0);
    line->SetOffsetStart(a);
    line->SetOffsetEnd(b);
    line->SetAngle(int16_t(std::lround(std::atan2(double(b.y) - a.y, double(b.x) - a.x) * 180 / M_PI)));
    // Runs last, after every field it might read has been set.
    ComputeFreeLineGeometry(*line);
    return line;
}

// Adds a free text with size 80 and line height 100. A "\r" splits the text into lines, and the
// tests expect each line to be traced on its own.
CTextObj* AddText(CLayoutSetting& layout, int x, int y, std::string text, int angle, LayoutPoint size) {
    CTextObj* t = test::AppendItem<CTextObj>(layout);
    t->SetText(std::move(text));
    t->SetFont({"DejaVu Sans", 0, 80, 0x000080});
    t->SetTextLineHeight(100);
    t->SetAngle(int16_t(angle));
    t->SetPosition(x, y);
    t->SetOrgSize(size);
    t->SetOffsetOrgPos({0, 0});
    // Fills in the box points that GetBoxPoints returns later; this needs the angle, position and
    // size to be set first.
    ComputeRotatedTextBox(*t);
    return t;
}

/// The test page: 2000 x 2800 units, three pages; an image with corner marks, a caption
/// on its top frame and a label on its right frame; two free lines; three free texts;
/// a header of three lines.
struct TestPage {
    test::PaintHost host;
    std::unique_ptr<CLayoutSetting> layout = test::MakeA4Layout();
    CImageObj* image;
    CTextObj* turned;
    CTextObj* back;
    PictureView view;
    std::vector<std::string> trace;
    // Replaces the header clock during construction so the header text does not depend on the real
    // day; the destructor puts the old clock back.
    TodaySource previous = SetHeaderFooterClock([] { return CivilDate{2005, 3, 9}; });

    TestPage() {
        layout->SetPaper({2000, 2800});
        layout->SetPageNumber(3);
        layout->SetPageMax(3);
        layout->SetFree(1);
        // A denominator of 1 draws at 100 %, so 2000 x 2800 units become about 533 x 747 pixels.
        layout->GetViewState()->zoomDenominator = 1;
        layout->CutLine() = {2, 2, 60, 0, 0x0000FF};
        image = test::AddPictureItem(*layout, 400, 900, 800, 600, test::kPictureColour);
        image->SetFrame({120, 120, 120, 120});
        image->SetCaptionText("Bildunterschrift");
        image->SetCaptionFontName("DejaVu Sans");
        image->SetCaptionFontSize(60);
        image->SetCaptionLocation(0);
        image->SetLabelSelection(1);
        image->SetLabelText("Nr. 1");
        image->SetLabelFontName("DejaVu Sans");
        image->SetLabelFontSize(60);
        image->SetLabelLocation(3);
        // Selected items get handles drawn on screen; the first test checks these handles at the
        // image's top-left corner.
        image->SetSelected(1);
        AddLine(*layout, {400, 1700}, {1400, 1700}, 2, 1, true);
        AddLine(*layout, {400, 1900}, {1400, 2100}, 1, 0, false)->SetSelected(1);
        back = AddText(*layout, 1300, 500, "Zwei\rZeilen", 45, {500, 200});
        // Turns on the background fill; BackgroundProbe and both TestPage tests sample its colour.
        back->SetBackgroundColor(1);
        back->SetBackgroundColorValue(kBackground);
        CTextObj* vertical = AddText(*layout, 1450, 900, "Senkrecht", 0, {100, 800});
        vertical->SetColumnarWriting(1);
        turned = AddText(*layout, 1300, 2200, "Gedreht", 30, {500, 100});
        turned->SetSelected(1);
        layout->SetHeaderShow(1);
        layout->SetHeaderOffset(330);
        layout->SetHeaderText(1);
        layout->SetHeaderPrintInfo(1);
        layout->SetHeaderDatePage(1);
        layout->SetHeaderUseFixedDate(1);
        layout->SetHeaderFixedDate_Year(2005);
        layout->SetHeaderFixedDate_Month(3);
        layout->SetHeaderFixedDate_Day(9);
        layout->SetHeaderFooterFontSizeAuto(1);
        layout->SetHeaderFooterLineHeightPercent(110);
        layout->HeaderFooterFont() = {"DejaVu Sans", 0, 40, 0x000000};
        layout->Texts().headerText = "Kopfzeile info@example.de";
        host.app.active = layout.get();
        // At 100 %: 533 x 747 pixels at (20, 20).
        host.view.client = {0, 0, 580, 800};
        // 2000 * 96 / 360 = 533.3 and 2800 * 96 / 360 = 746.7, which round to the 533 x 747
        // rectangle placed at (20, 20).
        host.view.pageRect = {{0, 0, 533, 747}, {20, 20}};
        view.Attach(&host.view, layout.get());
        view.trace = &trace;
    }
    ~TestPage() { SetHeaderFooterClock(previous); }

    PaintResult Paint(gfx::ImageSurface& surface) {
        gfx::Canvas canvas(surface.Native(), gfx::kScreenPixelsPerInch);
        return view.PaintView(canvas, host.view.client);
    }
    // Sets the band name before drawing, so SpoolPageBand writes each band under that name.
    PassResult Print(const std::string& name) {
        view.bandName = name;
        // The device is 360 per inch in both directions and 2000 x 2800 in size, matching the
        // paper, so the grey test can probe band pixels using layout coordinates.
        const DeviceCaps caps{360, 360, 2000, 2800, 0, 0, 2000, 2800};
        DrawDevice device;
        device.printer = &caps;
        return view.DrawPage(device, kDrawPrinter, kRender360 | kSpoolPass);
    }
    /// A point inside the first free text's background that no glyph covers.
    LayoutPoint BackgroundProbe() const {
        // Starts from the centre of the unturned box: for pos (1300, 500) and size (500, 200),
        // that is (1550, 600).
        const LayoutPoint pos = back->GetPosition(), o = back->GetOffsetOrgPos(), size = back->GetOrgSize();
        const double cx = pos.x + o.x + size.x / 2.0, cy = pos.y + o.y + size.y / 2.0;
        const LayoutPoint c4 = back->GetBoxPoints()[4];
        // Moves 80 % of the way toward box corner 4, which stays inside the turned background but
        // away from the centred glyphs.
        return {int32_t(cx + 0.8 * (pos.x + c4.x - cx)), int32_t(cy + 0.8 * (pos.y + c4.y - cy))};
    }
    // A trace line must match exactly; substrings do not count.
    bool Traced(const std::string& line) const { return std::find(trace.begin(), trace.end(), line) != trace.end(); }
};

TEST(TestPage, ScreenAtFullSizeAndPrinterAt360) {
    TestPage p;
    gfx::ImageSurface screen(580, 800);
    ASSERT_EQ(p.Paint(screen), PaintResult::Drawn);
    EXPECT_TRUE(screen.WritePng(test::OutputFolder() / "view-test-page-screen.png"));
    EXPECT_TRUE(p.Traced("text Bildunterschrift"));
    EXPECT_TRUE(p.Traced("text Nr. 1"));
    EXPECT_TRUE(p.Traced("text Zwei"));
    EXPECT_TRUE(p.Traced("text Zeilen"));
    EXPECT_TRUE(p.Traced("text Senkrecht"));
    EXPECT_TRUE(p.Traced("text Kopfzeile info@example.de"));
    EXPECT_TRUE(p.Traced("text 09.03.2005  Page 1 / 3"));
    // Eight handles for the image and the turned text, two for the selected line: each
    // a white square outlined in black; the image's first at its top-left corner.
    const PixelPoint corner{20 + 400 * 96 / 360 - 3, 20 + 900 * 96 / 360 - 3};
    EXPECT_EQ(Rgb(screen, corner.x + 2, corner.y + 2), 0xFFFFFFu);
    EXPECT_EQ(Rgb(screen, corner.x, corner.y + 2), 0x000000u);
    const LayoutPoint b = p.BackgroundProbe();
    // Maps the probe to screen pixels the same way the page does and expects the unchanged
    // background colour.
    EXPECT_EQ(Rgb(screen, 20 + int(b.x * 96 / 360), 20 + int(b.y * 96 / 360)), Surface(kBackground));

    // Clearing the trace ensures the print pass is checked on its own lines only.
    p.trace.clear();
    // The page index counts from zero, so index 1 makes the header read page 2 of 3.
    p.view.SetCurrentPage(1);
    ASSERT_EQ(p.Print("view-test-page-printer.png"), PassResult::Done);
    EXPECT_TRUE(p.Traced("text 09.03.2005  Page 2 / 3"));
}

TEST(TestPage, MonochromeGreysOnScreenAndPrintsTheColours) {
    TestPage p;
    // With this flag set, the screen shows the grey form of the background, while the printed band
    // keeps the colour.
    p.layout->SetColor(1);
    gfx::ImageSurface screen(580, 800);
    ASSERT_EQ(p.Paint(screen), PaintResult::Drawn);
    EXPECT_TRUE(screen.WritePng(test::OutputFolder() / "view-test-page-grey.png"));
    const LayoutPoint b = p.BackgroundProbe();
    EXPECT_EQ(Rgb(screen, 20 + int(b.x * 96 / 360), 20 + int(b.y * 96 / 360)), Surface(GreyFromRGB(kBackground)));
    // The band origin is the printer margin, so the probe is shifted back 100 units.
    p.view.probe = {b.x - 100, b.y - 100};  // the printer margin is the device origin
    ASSERT_EQ(p.Print("view-test-page-grey-printer.png"), PassResult::Done);
    EXPECT_EQ(p.view.bandProbe, Surface(kBackground));
}

/// A blank free page of 2000 x 2800 units at 100 %, drawn at (20, 20), with no margins.
struct BlankPage {
    test::PaintHost host;
    std::unique_ptr<CLayoutSetting> layout = test::MakeA4Layout();
    PictureView view;
    std::vector<std::string> trace;
    BlankPage() {
        layout->SetPaper({2000, 2800});
        // Zero margins put layout units directly at the page rectangle's origin, which is what Px
        // assumes.
        layout->SetLayoutAreaMgn({0, 0, 0, 0});
        layout->SetMargin({0, 0, 0, 0});
        layout->SetPaperColor(0xFFFFFF);
        layout->SetFree(1);
        layout->GetViewState()->zoomDenominator = 1;
        host.view.client = {0, 0, 580, 800};
        host.view.pageRect = {{0, 0, 533, 747}, {20, 20}};
        view.Attach(&host.view, layout.get());
        view.trace = &trace;
    }
    void Paint(gfx::ImageSurface& surface, const std::string& name) {
        gfx::Canvas canvas(surface.Native(), gfx::kScreenPixelsPerInch);
        ASSERT_EQ(view.PaintView(canvas, host.view.client), PaintResult::Drawn);
        surface.WritePng(test::OutputFolder() / name);
    }
    // Converts layout units to screen pixels at 100 % with the page at (20, 20); for example, 1000
    // units become 286.7.
    static double Px(double units) { return 20 + units * 96 / 360; }
};

bool Ink(const gfx::ImageSurface& s, int x, int y) {
    const uint32_t c = Rgb(s, x, y);
    // Counts a pixel as ink when its channel sum is below 480. White (765) and the 0xE0E0E0
    // pictures (672) are not ink, but 0x808080 (384) is.
    return ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) < 3 * 160;
}

TEST(AutoCutLinesPage, TwoRowsGetDoubleLinesAcrossTheGaps) {
    BlankPage p;
    // Turns off free layout, so the pictures are arranged in rows with 100-unit spacing and cut
    // lines between them.
    p.layout->SetFree(0);
    p.layout->SetSpace({100, 100});
    p.layout->CutLine() = {1, 0, 0, 0, 0};
    // Three rows of one landscape picture each, the middle one a little lower.
    for (int row = 0; row < 3; ++row)
        test::AddPictureItem(*p.layout, 275, 150 + row * 850, 1450, row == 1 ? 720 : 750, 0xE0E0E0);
    // The first two rows span 150 to 900 and 1000 to 1720, which leaves a gap from 900 to 1000.
    gfx::ImageSurface s(580, 800);
    p.Paint(s, "view-auto-cut-lines.png");
    // In the gap between the first two rows (900 to 1000 units) a double line across the
    // box: two strokes with white between them.
    const int x = int(BlankPage::Px(1000));
    std::string column;
    // Builds a column of '#' (ink) and '.' (no ink) from pixel 260 to 285 at x = 286.
    for (int y = int(BlankPage::Px(900)); y < int(BlankPage::Px(1000)); ++y) column += Ink(s, x, y) ? '#' : '.';
    EXPECT_NE(column.find("#."), std::string::npos) << column;
    EXPECT_NE(column.find(".#"), std::string::npos) << column;
    // The pictures themselves are not crossed.
    EXPECT_FALSE(Ink(s, int(BlankPage::Px(1000)), int(BlankPage::Px(500))));
}

TEST(FreeLineDrawing, DashedLinesHaveGapsAndSolidOnesNone) {
    for (bool dashed : {true, false}) {
        BlankPage p;
        // A colour of 0 makes the line black so that Ink sees it.
        AddLine(*p.layout, {200, 1000}, {1800, 1000}, 0, 0, dashed)->SetLineColor(0);
        gfx::ImageSurface s(580, 800);
        p.Paint(s, dashed ? "view-line-dashed.png" : "view-line-solid.png");
        const int y = int(BlankPage::Px(1000));
        int gaps = 0;
        // Scans from 300 to 1700 units (pixels 100 to 472), which leaves out the line's ends.
        for (int x = int(BlankPage::Px(300)); x < int(BlankPage::Px(1700)); ++x) gaps += !Ink(s, x, y);
        if (dashed) EXPECT_GT(gaps, 20);
        else EXPECT_EQ(gaps, 0);
    }
}

TEST(FreeTextDrawing, TurnedTextStaysInItsBoxAndLinesStandSideBySide) {
    for (int angle : {30, 90}) {
        BlankPage p;
        CTextObj* t = AddText(*p.layout, 600, 800, "Erste Zeile\rZweite Zeile", angle, {700, 200});
        t->SetFont({"DejaVu Sans", 0, 80, 0x000000});
        gfx::ImageSurface s(580, 800);
        p.Paint(s, "view-free-text-" + std::to_string(angle) + ".png");
        gfx::geom::Polygon box;
        // The even box points 0, 2, 4 and 6 are the corners; polygon points 0 and 2 are therefore
        // opposite corners, and their midpoint is the centre.
        for (int i : {0, 2, 4, 6}) {
            const LayoutPoint q = t->GetBoxPoints()[size_t(i)];
            box.points.push_back({BlankPage::Px(t->GetPosition().x + q.x), BlankPage::Px(t->GetPosition().y + q.y)});
        }
        const gfx::geom::Point c{(box.points[0].x + box.points[2].x) / 2, (box.points[0].y + box.points[2].y) / 2};
        gfx::geom::Polygon grown;
        // Grows the box by 10 % around its centre so that antialiased glyph edges still count as
        // inside.
        for (const auto& q : box.points) grown.points.push_back({c.x + (q.x - c.x) * 1.1, c.y + (q.y - c.y) * 1.1});
        int ink = 0, outside = 0;
        double minX = 1e9, maxX = -1e9;
        // Starts two pixels inside the page origin so the page's own edge is not counted as ink.
        for (int y = 22; y < 765; ++y)
            for (int x = 22; x < 551; ++x)
                if (Ink(s, x, y)) {
                    ++ink;
                    outside += !gfx::geom::PolygonContains(grown.points.data(), grown.points.size(), {x + 0.5, y + 0.5});
                    minX = std::min(minX, double(x));
                    maxX = std::max(maxX, double(x));
                }
        EXPECT_GT(ink, 100) << angle;
        EXPECT_EQ(outside, 0) << angle;
        // At 90° the two lines stand side by side, more than one line step wide together.
        if (angle == 90) { EXPECT_GT(maxX - minX, 100 * 96 / 360.0 * 1.3); }
    }
}

TEST(FrameTextDrawing, NothingWithoutFrameForATallFontOrBelowOnePixelOfZoom) {
    struct Case {
        LayoutRect frame;
        int16_t size;
        int zoomDenominator;
        bool drawn;
    } cases[] = {
        {{100, 100, 100, 100}, 60, 1, true},
        {{100, 0, 100, 100}, 60, 1, false},    // caption on top: no top frame
        {{100, 100, 100, 100}, 150, 1, false}, // taller than the strip
        {{100, 100, 100, 100}, 60, 100, false} // 60 x 1/100 is below one
    };
    // Each case builds a fresh page, so the zoom and the trace do not carry over from one case to
    // the next.
    for (const Case& c : cases) {
        BlankPage p;
        p.layout->GetViewState()->zoomDenominator = c.zoomDenominator;
        CImageObj* image = test::AddPictureItem(*p.layout, 400, 400, 800, 600, 0x808080);
        image->SetFrame(c.frame);
        image->SetCaptionText("Titel");
        image->SetCaptionFontSize(c.size);
        gfx::ImageSurface s(580, 800);
        p.Paint(s, "view-caption.png");
        // The trace shows whether the caption was drawn at all.
        EXPECT_EQ(std::find(p.trace.begin(), p.trace.end(), "text Titel") != p.trace.end(), c.drawn) << c.size;
    }
}

TEST(HeaderDrawing, AutomaticSizeIsWrittenBackAndOnlyWholeLinesShow) {
    BlankPage p;
    p.layout->SetHeaderShow(1);
    p.layout->SetHeaderText(1);
    p.layout->SetHeaderDatePage(1);
    p.layout->SetHeaderOffset(10);  // too small for anything
    p.layout->SetHeaderFooterFontSizeAuto(1);
    p.layout->SetHeaderFooterLineHeightPercent(125);
    p.layout->Texts().headerText = "Oben";
    gfx::ImageSurface s(580, 800);
    p.Paint(s, "view-header-small.png");
    // With automatic sizing, the chosen size is stored in the layout's font, and the line height
    // follows the percentage: 20 x 125 % = 25.
    EXPECT_EQ(p.layout->HeaderFooterFont().size, 20);
    EXPECT_EQ(p.layout->GetHeaderFooterLineHeight(), 25);
    EXPECT_TRUE(std::none_of(p.trace.begin(), p.trace.end(), [](const std::string& l) { return l == "text Oben"; }));

    // Room for one line of two: the text line only.
    p.trace.clear();
    p.layout->SetHeaderFooterFontSizeAuto(0);
    p.layout->HeaderFooterFont().size = 60;
    p.layout->SetHeaderFooterLineHeight(75);
    // A 120-unit offset fits one 75-unit line but not two (150), so the text line shows and the
    // page line does not.
    p.layout->SetHeaderOffset(120);
    p.Paint(s, "view-header-one-line.png");
    EXPECT_TRUE(std::any_of(p.trace.begin(), p.trace.end(), [](const std::string& l) { return l == "text Oben"; }));
    EXPECT_TRUE(std::none_of(p.trace.begin(), p.trace.end(),
                             [](const std::string& l) { return l.find("Page") != std::string::npos; }));
}

}  // namespace
}  // namespace vx
