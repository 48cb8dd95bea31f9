/*
 * Tests the controllers behind the caption and labels dialogs for image frames, and the free
 * functions they use: the font size list, font fallback, skipping the side the other text holds,
 * and the geometry and drawing of the sample picture. Each controller test builds a
 * CaptionExample, gives the controller the undo store, calls SetPreset and SetLayout before Init
 * with a face list, edits values, calls OnOK and checks the images or the base image. When several
 * images are selected those are edited; otherwise preset mode edits the base image and normal mode
 * the current item.
 */
#include "dialogs/FrameTextController.h"
#include "dialogs/LabelsController.h"

#include <gtest/gtest.h>

#include "core/model/LayoutFixture.h"
#include "model/RotationMap.h"
#include "platform/gfx/Canvas.h"
#include "platform/system/StringTable.h"
#include "model/UndoStore.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"

namespace vx::dialogs {
namespace {

const std::vector<std::string> kFaces = {"Arial", "DejaVu Sans", "DejaVu Serif"};

// Three images, the second current, with frames 90 on every side.
struct CaptionExample : test::TestLayout {
    test::RecordingHost host;
    UndoStore undo;
    // Member initializers run before the constructor body, so the three images already exist when
    // images[1] is made current below.
    std::vector<CImageObj*> images = AddImages(3);

    CaptionExample() {
        // The base image is what preset mode edits when only one image is current.
        layout.SetBaseImage(std::make_unique<CImageObj>(true, "BaseImage"));
        layout.SetCurrentItem(images[1]);
        for (CImageObj* p : images) {
            p->SetFrame({90, 90, 90, 90});
            // Caption on side 1 and labels on side 0, so each dialog opens with the other text's
            // side disabled.
            p->SetCaptionLocation(1);
            p->SetLabelLocation(0);
        }
    }
};

TEST(FrameTextRules, SizesShowTheNearestListedSize) {
    const std::vector<std::string> entries = FontSizeEntries();
    ASSERT_EQ(entries.size(), 17u);
    EXPECT_EQ(entries[0], "Automatisch");
    struct Case { int32_t units; bool automatic; const char* shown; };
    // Units are a fifth of a point, as SelectSize(4) storing 35 for 7 points shows: 185 is 37
    // points and shows 40, 150 is 30 and shows 28, 50 shows 10; 1 takes the smallest entry and
    // 5000 the largest; automatic shows entry 0 whatever the units.
    for (const Case& c : {Case{185, false, "40"}, Case{150, false, "28"}, Case{185, true, "Automatisch"},
                          Case{1, false, "4"}, Case{5000, false, "40"}, Case{50, false, "10"}}) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(entries[size_t(FontSizeIndex(c.units, c.automatic))], c.shown);
    }
}

TEST(FrameTextRules, FontFallsBackToTahomaItsStandInThenTheFirstEntry) {
    EXPECT_EQ(FontIndexFor(kFaces, "dejavu serif"), 2);
    EXPECT_EQ(FontIndexFor(kFaces, "Missing"), 1);  // "Tahoma" is not installed: its stand-in
    EXPECT_EQ(FontIndexFor({"Tahoma", "DejaVu Sans"}, "Missing"), 0);
    EXPECT_EQ(FontIndexFor({"Zapf", "Tahoma"}, "Missing"), 1);
    EXPECT_EQ(FontIndexFor({"Zapf", "Arial"}, "Missing"), 0);
    EXPECT_EQ(FontIndexFor({}, "Missing"), -1);
}

TEST(FrameTextRules, ThePositionSkipsTheOtherTextsSide) {
    // Direction comes from comparing chosen with previous, larger meaning down. A step onto the
    // disabled entry goes one further the same way, or one back at either end of the four entries;
    // when chosen equals previous nothing moves.
    struct Case { int chosen, previous, disabled, taken; };
    const std::vector<Case> cases = {
        {2, 1, 2, 3},  // down onto it: one further
        {3, 1, 3, 2},  // down onto the last entry: the second to last
        {1, 3, 1, 0},  // up onto it: one further up
        {0, 2, 0, 1},  // up onto the first entry: entry 1
        {2, 2, 2, 2},  // the same entry stays
        {3, 0, 1, 3},  // not the other side's entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << " after " << c.previous << ", " << c.disabled << " taken");
        EXPECT_EQ(SkipDisabledSide(c.chosen, c.previous, c.disabled), c.taken);
    }
}

TEST(FrameTextSample, GeometryFollowsSideAndUpsideDown) {
    // Area 200 x 160: frame (20, 20, 180, 140), image (40, 40, 160, 120).
    struct Case { int side; bool upsideDown; double angle; std::optional<std::pair<int, int>> pivot; int x, y, w; };
    using P = std::pair<int, int>;
    // Bands are 20 high and as long as the image: 120 on sides 0 and 1, 80 on sides 2 and 3. Side
    // 0 sits at y 20 and side 1 at y 120, side 2 turns 90 or 270 at x 40 and side 3 at x 160. Side
    // -1 draws unturned, at side 1's place or, upside down, at side 0's.
    const std::vector<Case> cases = {
        {0, false, 180, P{160, 30}, 160, 20, 120}, {0, true, 0, std::nullopt, 40, 20, 120},
        {1, false, 0, std::nullopt, 40, 120, 120}, {1, true, 180, P{160, 130}, 160, 120, 120},
        {2, false, 90, P{40, 40}, 40, 40, 80},     {2, true, 270, P{40, 120}, 40, 100, 80},
        {3, false, 270, P{160, 120}, 160, 120, 80}, {3, true, 90, P{160, 40}, 160, 20, 80},
        {-1, false, 0, std::nullopt, 40, 120, 120}, {-1, true, 0, std::nullopt, 40, 20, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << (c.upsideDown ? " upside down" : ""));
        const SampleGeometry g = FrameTextSampleGeometry(200, 160, c.side, c.upsideDown);
        EXPECT_EQ(g.frame, (PixelBox{20, 20, 180, 140}));
        EXPECT_EQ(g.image, (PixelBox{40, 40, 160, 120}));
        EXPECT_EQ(g.angle, c.angle);
        EXPECT_EQ(g.pivot, c.pivot);
        EXPECT_EQ(g.x, c.x);
        EXPECT_EQ(g.y, c.y);
        EXPECT_EQ(g.width, c.w);
        EXPECT_EQ(g.height, 20);
    }
}

// Pixel checks: the corner is white background, the centre grey image, (30, 60) lies between frame
// and image, and text is counted in the side 1 band, y 120 to 140 by x 40 to 160.
TEST(FrameTextSample, DrawsFrameImageAndTextInTheBand) {
    SampleLook look;
    look.side = 1;
    // Colours go in low byte red while Pixel returns ARGB words, so this red reads back in bits 16
    // to 23, and the green frame colour is the same either way.
    look.textColour = 0x0000FF;  // red
    look.frameColour = 0x00FF00;
    look.text = "Bildunter-/überschrift";
    const gfx::ImageSurface s = RenderFrameTextSample(200, 160, look);
    ASSERT_TRUE(s.Valid());
    EXPECT_EQ(s.Pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(100, 100) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(s.Pixel(30, 60) & 0xFFFFFF, 0x00FF00u);  // frame colour (ARGB word)
    int red = 0;
    for (int y = 120; y < 140; ++y)
        for (int x = 40; x < 160; ++x)
            if (((s.Pixel(x, y) >> 16) & 0xFF) > 200 && ((s.Pixel(x, y) >> 8) & 0xFF) < 80) ++red;
    // Only a count is checked, so the glyph shapes and the font chosen do not matter.
    EXPECT_GT(red, 20);
}

// The sample area the dialogs make holds the text whole in the band of every side, in the
// font the system has for it; the former 260 x 200 cut it on the short sides.
TEST(FrameTextSample, TheSampleSizeHoldsTheTextWholeOnEverySide) {
    // A 1 x 1 surface is enough, as the canvas is used only to measure text.
    gfx::ImageSurface scratch(1, 1, true);
    ASSERT_TRUE(scratch.Valid());
    gfx::Canvas canvas(scratch.Native(), 96);
    gfx::Font font;
    font.family = LoadString(IDS_SUBSTITUTE_FONT);
    font.size = 15;
    gfx::TextFormat format;
    format.lineAlign = gfx::TextAlign::Centre;
    const auto shownWhole = [&](const std::string& text, int width, int height) {
        for (int side = 0; side < 4; ++side) {
            // Unturned geometry for each of the four sides; the left and right bands are the short
            // ones, 80 against 120 at 200 x 160.
            const SampleGeometry g = FrameTextSampleGeometry(width, height, side, false);
            // A line longer than its band is cut at the band's ends.
            if (canvas.MeasureText(text, font, format).width > g.width) return false;
        }
        return true;
    };
    for (const std::string& text : {LoadString(IDS_SAMPLE_CAPTION), LoadString(IDS_SAMPLE_LABELS)}) {
        SCOPED_TRACE(text);
        // The size may only grow from 260 x 200, and it must give every side's band room for the
        // whole line.
        const auto [width, height] = FrameTextSampleSize(text, 260, 200);
        EXPECT_GE(width, 260);
        EXPECT_GE(height, 200);
        EXPECT_TRUE(shownWhole(text, width, height));
    }
    // Shows the check can fail: at 260 x 200 the caption is cut on some side, so a size function
    // that returned its input would not pass.
    EXPECT_FALSE(shownWhole(LoadString(IDS_SAMPLE_CAPTION), 260, 200)) << "the fixture shows the fault";
}

TEST(CaptionController, ShowsTheCurrentItemAndTheTitleOfItsMode) {
    for (bool preset : {false, true}) {
        CaptionExample e;
        e.images[1]->SetCaptionText("Hallo");
        e.images[1]->SetCaptionFontName("DejaVu Serif");
        e.images[1]->SetCaptionFontSize(0);
        e.images[1]->SetCaptionAlign(2);
        e.layout.GetBaseImage()->SetCaptionText("Vorlage");
        // In preset mode the title gains "(Layout)" and the text comes from the base image;
        // otherwise "(Bild)" and the current item.
        CaptionController dialog(e.undo);
        dialog.SetPreset(preset);
        dialog.SetLayout(&e.layout);
        ASSERT_TRUE(dialog.Init(kFaces));
        EXPECT_EQ(dialog.Text(), preset ? "Vorlage" : "Hallo");  // the item it edits
        EXPECT_EQ(dialog.Title("Bildunter-/überschrift"), preset ? "Bildunter-/überschrift(Layout)" : "Bildunter-/überschrift(Bild)");
        if (!preset) {
            EXPECT_EQ(dialog.FontIndex(), 2);
            // Init writes to the item as well: a stored size of 0 comes back as 1.
            EXPECT_EQ(e.images[1]->GetCaptionFontSize(), 1);  // corrected when it opens
            EXPECT_EQ(dialog.Align(), 2);
            EXPECT_EQ(dialog.Position(), 1);
            EXPECT_EQ(dialog.DisabledPosition(), 0);
        }
    }
}

TEST(CaptionController, PresetEditsBaseImageOrTheSelectedImages) {
    for (bool several : {false, true}) {
        SCOPED_TRACE(several ? "several selected" : "one current");
        CaptionExample e;
        if (several) {
            e.images[0]->SetSelected(1);
            e.images[2]->SetSelected(1);
        }
        CaptionController dialog(e.undo);
        dialog.SetPreset(true);
        dialog.SetLayout(&e.layout);
        ASSERT_TRUE(dialog.Init(kFaces));
        dialog.SetText("Vorgabe");
        dialog.OnOK();
        // With one current image, preset edits only the base image; with several selected, only
        // the selected ones, never the unselected current one.
        EXPECT_EQ(e.layout.GetBaseImage()->GetCaptionText(), several ? "" : "Vorgabe");
        EXPECT_EQ(e.images[0]->GetCaptionText(), several ? "Vorgabe" : "");
        EXPECT_EQ(e.images[1]->GetCaptionText(), "");
    }
}

TEST(CaptionController, AutomaticSizeIsAThirdOfTheFrameSideWithinLimits) {
    // Automatic size is a third of the frame's fourth value held within limits: 90 gives 30, 30
    // gives 10 raised to 20, and 900 gives 300 lowered to 200.
    for (auto [side, stored] : std::vector<std::pair<int32_t, int16_t>>{{90, 30}, {30, 20}, {900, 200}}) {
        SCOPED_TRACE(side);
        CaptionExample e;
        e.images[1]->SetFrame({0, 0, 0, side});
        CaptionController dialog(e.undo);
        dialog.SetLayout(&e.layout);
        ASSERT_TRUE(dialog.Init(kFaces));
        // Entry 0 is the automatic size, so OnOK stores the computed size and sets the auto flag.
        dialog.SelectSize(0);
        dialog.OnOK();
        EXPECT_EQ(e.images[1]->GetCaptionFontSize(), stored);
        EXPECT_EQ(e.images[1]->GetCaptionFontSizeAuto(), 1);
        EXPECT_EQ(e.undo.GetLastUndoCode(), 34);
        EXPECT_EQ(e.layout.GetDirty(), 1);
    }
}

TEST(CaptionController, SeveralSelectedChangeOnlyTheirImages) {
    CaptionExample e;
    e.layout.FreeViewState();  // no relayout, which would move the text and clear the marks
    auto* text = e.Add<CTextObj>(100, 100, 0, 0);
    for (CLayoutObj* p : {static_cast<CLayoutObj*>(e.images[0]), static_cast<CLayoutObj*>(e.images[2]),
                          static_cast<CLayoutObj*>(text)})
        p->SetSelected(1);
    // The layout description from its last "\nid" record on, compared after OnOK to show that the
    // selected text item is left as it was.
    const std::string textBefore = test::DescribeByName(e.layout).substr(test::DescribeByName(e.layout).rfind("\nid"));
    CaptionController dialog(e.undo);
    dialog.SetLayout(&e.layout);
    ASSERT_TRUE(dialog.Init(kFaces));
    dialog.SetText("Neu");
    // Entry 4 is 7 points, stored as 35 at five units a point.
    dialog.SelectSize(4);  // 7 points
    dialog.OnOK();
    EXPECT_EQ(e.images[0]->GetCaptionText(), "Neu");
    EXPECT_EQ(e.images[2]->GetCaptionText(), "Neu");
    EXPECT_EQ(e.images[2]->GetCaptionFontSize(), 35);
    EXPECT_EQ(e.images[1]->GetCaptionText(), "");  // current, not selected
    EXPECT_EQ(e.images[0]->GetChanged(), 1);
    EXPECT_EQ(test::DescribeByName(e.layout).substr(test::DescribeByName(e.layout).rfind("\nid")), textBefore);
}

TEST(CaptionController, ATurnedFrameShowsTheMappedSideAndStoresItMappedBack) {
    CaptionExample e;
    // With the frame turned, the dialog shows the stored sides through MapRotation and OnOK stores
    // the chosen side through MapRotationInverse.
    e.images[1]->SetFrameRotate(1);
    e.images[1]->SetCaptionLocation(0);
    e.images[1]->SetLabelLocation(1);
    CaptionController dialog(e.undo);
    dialog.SetLayout(&e.layout);
    ASSERT_TRUE(dialog.Init(kFaces));
    EXPECT_EQ(dialog.Position(), MapRotation(1, 0));
    EXPECT_EQ(dialog.DisabledPosition(), MapRotation(1, 1));
    EXPECT_EQ(dialog.ChoosePosition(0), 0);
    dialog.OnOK();
    EXPECT_EQ(e.images[1]->GetCaptionLocation(), MapRotationInverse(1, 0));
}

TEST(LabelsController, TicksAndCombinationsFollowEachOther) {
    CaptionExample e;
    LabelsController dialog(e.undo);
    dialog.SetLayout(&e.layout);
    ASSERT_TRUE(dialog.Init(kFaces));
    const std::vector<std::string> combinations = LabelsController::CombinationTexts();
    // Fourteen combinations over twenty-five rows; ticking rows selects the combination whose mask
    // matches, and a set no combination matches shows "Benutzerdefiniert".
    ASSERT_EQ(combinations.size(), 14u);
    ASSERT_EQ(LabelsController::RowTexts().size(), 25u);
    EXPECT_EQ(LabelsController::RowTexts()[24], "Blitz");
    EXPECT_EQ(combinations[size_t(dialog.Combination())], "Aus");
    dialog.SetRowTicked(0, true);
    dialog.SetRowTicked(1, true);
    EXPECT_EQ(combinations[size_t(dialog.Combination())], "Nummer - Name");
    dialog.SetRowTicked(24, true);
    EXPECT_EQ(combinations[size_t(dialog.Combination())], "Benutzerdefiniert");
    // Closing the combination list keeps the custom choice.
    dialog.CombinationClosed();
    EXPECT_EQ(dialog.Combination(), LabelsController::kCustom);

    dialog.ChooseCombination(12);  // "Alle Elemente"
    EXPECT_EQ(dialog.Combination(), 12);
    for (int row = 0; row < 25; ++row) EXPECT_TRUE(dialog.Ticked(row)) << row;
    // Choosing the custom entry changes neither the ticks nor the combination shown.
    dialog.ChooseCombination(LabelsController::kCustom);
    EXPECT_EQ(dialog.Combination(), 12);
    const auto ticks = [&] {
        std::string rows;
        for (int row = 0; row < 25; ++row) rows += dialog.Ticked(row) ? '1' : '0';
        return rows;
    };
    dialog.ToggleRow(24);
    EXPECT_EQ(ticks(), std::string(24, '1') + "0");
    // A row index out of range is ignored.
    dialog.ToggleRow(-1);
    EXPECT_EQ(ticks(), std::string(24, '1') + "0");

    // Combinations 0 to 12 map to a mask and back to themselves.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(LabelsController::CombinationForMask(LabelsController::MaskForCombination(i)), i);
}

TEST(LabelsController, LabelTextIsRebuiltOnlyWhereItShows) {
    struct Case { bool preset; bool several; uint32_t mask; bool rebuilt; };
    // The label text is rebuilt only for images that show it: not for the base image in preset
    // mode and not when the mask is 0, but for the selected images even in preset mode.
    const std::vector<Case> cases = {
        {false, false, 0x1, true}, {false, false, 0x0, false}, {true, false, 0x1, false},
        {true, true, 0x1, true},   {false, true, 0x0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preset " << c.preset << " several " << c.several << " mask " << c.mask);
        CaptionExample e;
        CImageObj* base = e.layout.GetBaseImage();
        for (CImageObj* p : {e.images[0], e.images[1], e.images[2], base}) p->SetLabelText("alt");
        if (c.several) {
            e.images[0]->SetSelected(1);
            e.images[2]->SetSelected(1);
        }
        LabelsController dialog(e.undo);
        dialog.SetPreset(c.preset);
        dialog.SetLayout(&e.layout);
        ASSERT_TRUE(dialog.Init(kFaces));
        dialog.ChooseCombination(LabelsController::CombinationForMask(c.mask));
        dialog.OnOK();
        // Where OnOK wrote: the last selected image, the base image in preset mode, else the
        // current item.
        CImageObj* edited = c.several ? e.images[2] : c.preset ? base : e.images[1];
        EXPECT_EQ(edited->GetLabelSelection(), c.mask);
        EXPECT_EQ(edited->GetLabelText() != "alt", c.rebuilt);
        EXPECT_EQ(e.undo.GetLastUndoCode(), 33);
    }
}

TEST(LabelsController, CaptionAndLabelSidesExcludeEachOther) {
    CaptionExample e;
    e.images[1]->SetCaptionLocation(2);
    e.images[1]->SetLabelLocation(3);
    LabelsController labels(e.undo);
    labels.SetLayout(&e.layout);
    ASSERT_TRUE(labels.Init(kFaces));
    CaptionController caption(e.undo);
    caption.SetLayout(&e.layout);
    ASSERT_TRUE(caption.Init(kFaces));
    EXPECT_EQ(labels.Position(), 3);
    EXPECT_EQ(labels.DisabledPosition(), 2);
    EXPECT_EQ(caption.Position(), 2);
    EXPECT_EQ(caption.DisabledPosition(), 3);
    // Choosing 2 while on 3 moves up onto the caption's side, so the step goes one further, to 1.
    EXPECT_EQ(labels.ChoosePosition(2), 1);  // up onto the caption's side
}

}  // namespace
}  // namespace vx::dialogs
