/*
 * Tests the crop dialog controller against a layout holding real JPEG images. Init reads the
 * current image's stored crop insets into pixel edits and a frame over a scaled preview. Typed
 * edits and frame drags update each other, and Ok writes the crop back after pushing an undo step.
 * Stored crops are insets from each side of the unturned picture, so the turned cases check the
 * translation through rotation. The failure cases check which message is shown and that nothing is
 * written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../imaging/JpegFixtures.h"
#include "../model/LayoutFixture.h"
#include "dialogs/CropController.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/ImageAdding.h"
#include "model/ImageGeometry.h"
#include "model/UndoStore.h"
#include "platform/system/StringTable.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Left half and right half get different colours: channels 40, 100, 160 left of the middle, and
// 200, 140, 80 right of it. The density unit is 1, so x and y density carry the given ppi.
std::vector<uint8_t> Jpeg(int width, int height, int ppi) {
    test::JpegFixture f;
    f.width = width;
    f.height = height;
    f.densityUnit = 1;
    f.xDensity = f.yDensity = ppi;
    f.pixel = [width](int x, int, uint8_t* c) {
        for (int i = 0; i < 3; ++i) c[i] = uint8_t(x < width / 2 ? 40 + 60 * i : 200 - 60 * i);
    };
    return test::EncodeJpeg(f);
}

/// A layout in colour with images of a 3000 x 2000 JPEG at 300 ppi (and of a second
/// file when asked), an undo store, recorded messages and a view.
struct CropFixture {
    test::TestRoot root;
    test::RecordingHost host;
    test::RecordingMessagePort messages;
    test::ScopedPorts ports{&messages};
    UndoStore undo;
    test::InstalledApplicationState app;
    test::TestLayout t{20000, 20000, 100};
    CLayoutSetting& layout = t.layout;
    // A 300 by 300 preview area. The 3000 by 2000 picture fits it at 300 by 200, so one preview
    // pixel spans ten picture pixels in the frame checks below.
    static constexpr PixelRect kArea{0, 0, 300, 300};

    CropFixture() {
        app.undo = &undo;
        layout.SetColor(2);
        layout.SetBaseImage(std::unique_ptr<CImageObj>(CreateImageObj(nullptr, nullptr, "BaseImage")));
    }
    // Encoded once through a function-local static and shared by every test.
    static const std::vector<uint8_t>& Picture() {
        static const std::vector<uint8_t> bytes = Jpeg(3000, 2000, 300);
        return bytes;
    }
    // The file is written only if missing, so adding the same name twice gives two images of one
    // file (used at 674). The new image is the last in the item list; it is selected and made
    // current.
    CImageObj* Add(const std::string& name, const std::vector<uint8_t>& bytes = Picture()) {
        const fs::path path = root.Path() / name;
        if (!fs::exists(path)) test::WriteBytes(path, bytes);
        EXPECT_EQ(AddImageFilesToLayout(&layout, path, undo), kAddDone);
        CLayoutObj* last = nullptr;
        for (CLayoutObj* p = layout.GetFirstItem(); p; p = p->NextItem()) last = p;
        auto* image = static_cast<CImageObj*>(last);
        image->SetSelected(1);
        layout.SetCurrentItem(image);
        return image;
    }
};

// Insets 100, 200, 300, 400 leave 3000 - 400 = 2600 by 2000 - 600 = 1400. Codes that exchange
// sides swap both the image width and the two edits.
TEST(CropController, StoredCropRoundTripsThroughEveryTurn) {
    // Insets of the stored picture: left, top, right, bottom.
    const LayoutRect stored{100, 200, 300, 400};
    for (int code : {0, 1, 2, 4, 8, 9, 10, 12}) {
        SCOPED_TRACE(code);
        CropFixture f;
        CImageObj* image = f.Add("a.jpg");
        image->SetRotate(int16_t(code));
        image->SetCrop(stored);
        CropController crop(f.layout, true);
        ASSERT_TRUE(crop.Init(CropFixture::kArea));
        const bool turned = ExchangesSides(code);
        EXPECT_EQ(crop.ImageWidth(), turned ? 2000 : 3000);
        EXPECT_EQ(crop.EditText(CropController::kWidth), turned ? "1400" : "2600");
        EXPECT_EQ(crop.EditText(CropController::kHeight), turned ? "2600" : "1400");
        LayoutRect shown, rect;
        GetRotatedCropRects(*image, shown, rect);

        // Back through the turn: the same insets, and the same rectangle shown.
        image->SetCrop({});
        CropController::StoreCropRect(*image, rect);
        EXPECT_EQ(image->GetCrop(), stored);

        // Puts the insets back, since the StoreCropRect check cleared and rewrote them.
        image->SetCrop(stored);
        CropController::Focus focus;
        ASSERT_TRUE(crop.Ok(&focus));
        EXPECT_EQ(image->GetCrop(), stored) << "the unchanged frame lands on the same part";
        EXPECT_EQ(image->GetCropRes(), 300);
        EXPECT_EQ(image->GetCropRatio(), (LayoutPoint{turned ? 1400 : 2600, turned ? 2600 : 1400}));
        EXPECT_EQ(f.undo.GetLastUndoCode(), 5);
        EXPECT_EQ(f.layout.GetDirty(), 1);
    }
}

// Insets 300, 200, 600, 400 leave 2100 by 1400, which is 210 by 140 preview pixels from (30, 20).
// Crop mode 1 turns on keep proportions, and the stored crop-out value 2 becomes the mode.
TEST(CropController, SetsUpThePreviewAndFrameInPreviewPixels) {
    CropFixture f;
    CImageObj* image = f.Add("a.jpg");
    image->SetCrop({300, 200, 600, 400});
    image->SetCropMode(1);
    image->SetCropOut(2);
    image->SetCropFrameColor(0x0000FF);
    CropController crop(f.layout, true);
    ASSERT_TRUE(crop.Init(CropFixture::kArea));
    EXPECT_EQ(crop.PreviewImageRect(), (PixelRect{0, 0, 300, 200}));
    EXPECT_EQ(crop.Tracker()->Rect(), (PixelRect{30, 20, 240, 160}));
    EXPECT_TRUE(crop.KeepProportions());
    EXPECT_EQ(crop.Mode(), 2);
    EXPECT_TRUE(crop.ColourEnabled());
    EXPECT_EQ(crop.Colour(), 0x0000FFu);
    ASSERT_NE(crop.PreviewBitmap(), nullptr);
    EXPECT_EQ(DibBuffer::GetRect(crop.PreviewBitmap()).Width(), 300);
    // The frame keeps the stored 2100:1400: a width typed takes the height along.
    crop.EditChanged(CropController::kWidth, "1050");
    EXPECT_EQ(crop.EditText(CropController::kHeight), "700");
    // The 1050 by 700 frame is 105 by 70 preview pixels, so it ends at (135, 90).
    EXPECT_EQ(crop.Tracker()->Rect(), (PixelRect{30, 20, 135, 90}));
    EXPECT_FALSE(f.undo.CanUndo()) << "nothing written before OK";
}

TEST(CropController, EditsDriveTheFrameAndTheFrameTheEdits) {
    CropFixture f;
    CImageObj* image = f.Add("a.jpg");
    CropController crop(f.layout, true);
    ASSERT_TRUE(crop.Init(CropFixture::kArea));
    crop.EditChanged(CropController::kWidth, "1000");
    // A width of 1000 is 100 preview pixels, and the height stays the full 2000, which is 200.
    EXPECT_EQ(crop.Tracker()->Rect(), (PixelRect{0, 0, 100, 200}));

    // A drag of the right handle writes both edits without feeding back.
    EXPECT_EQ(crop.ButtonDown({99, 100}), CropController::Cursor::SizeWE);
    // Dragging 50 preview pixels adds 500 picture pixels, giving 1500.
    crop.MouseMove({149, 100}, true);
    crop.ButtonUp({149, 100});
    EXPECT_EQ(crop.EditText(CropController::kWidth), "1500");
    EXPECT_EQ(crop.EditText(CropController::kHeight), "2000");
    EXPECT_EQ(crop.Tracker()->Rect(), (PixelRect{0, 0, 150, 200}));

    // Keep proportions: the width typed drives the height; past the picture both fit it.
    ASSERT_TRUE(crop.SetKeepProportions(true));
    // With the ratio 1500:2000, a width of 750 gives a height of 1000.
    crop.EditChanged(CropController::kWidth, "750");
    EXPECT_EQ(crop.EditText(CropController::kHeight), "1000");
    EXPECT_EQ(crop.Tracker()->Rect(), (PixelRect{0, 0, 75, 100}));
    // 2400 would need a height of 3200, past 2000, so both sides fall back to the 1500 by 2000
    // ratio that fits.
    crop.EditChanged(CropController::kWidth, "2400");
    EXPECT_EQ(crop.EditText(CropController::kWidth), "1500");
    EXPECT_EQ(crop.EditText(CropController::kHeight), "2000");

    // Moving the frame inside shows the grab cursor and writes nothing.
    EXPECT_EQ(crop.MouseMove({40, 100}, false), CropController::Cursor::OverFrame);
    EXPECT_EQ(crop.ButtonDown({40, 100}), CropController::Cursor::Dragging);
    // The release at x 400 is past the 300-pixel preview, so the frame stops against the right
    // edge at 150..300.
    crop.ButtonUp({400, 100});
    EXPECT_EQ(crop.Tracker()->Rect(), (PixelRect{150, 0, 300, 200}));
    EXPECT_EQ(crop.MouseMove({200, 100}, false), CropController::Cursor::OverFrame);  // the drag is over

    // OK writes the right half at the edits' size.
    CropController::Focus focus;
    ASSERT_TRUE(crop.Ok(&focus));
    EXPECT_EQ(image->GetCrop(), (LayoutRect{1500, 0, 0, 0}));
    EXPECT_EQ(image->GetCropRatio(), (LayoutPoint{1500, 2000}));
}

// A left inset of 2000 puts the frame at 200..300. One step left and three steps right must end at
// the right edge again, not past it.
TEST(CropController, ShiftRightStopsAtThePicturesRightEdge) {
    CropFixture f;
    CImageObj* image = f.Add("a.jpg");
    image->SetCrop({2000, 0, 0, 0});
    CropController crop(f.layout, true);
    ASSERT_TRUE(crop.Init(CropFixture::kArea));
    EXPECT_EQ(crop.Tracker()->Rect(), (PixelRect{200, 0, 300, 200}));
    crop.MoveFrame(-1, 0);
    EXPECT_EQ(crop.Tracker()->Rect(), (PixelRect{199, 0, 299, 200}));
    for (int i = 0; i < 3; ++i) crop.MoveFrame(1, 0);
    EXPECT_EQ(crop.Tracker()->Rect(), (PixelRect{200, 0, 300, 200}));
}

// Here the rectangle holds edges, not insets. The width grows or shrinks from the left edge, the
// left edge moves when the right edge would pass 3000, neither edge leaves 0..3000, and widths
// above 30000 are ignored.
TEST(CropController, FitsTheRectangleToTheTypedSize) {
    struct Case {
        const char* what;
        LayoutRect rect;
        int32_t typedWidth;
        LayoutRect expected;
    };
    const std::vector<Case> cases = {
        {"shrink", {100, 0, 1100, 500}, 600, {100, 0, 700, 500}},
        {"grow", {100, 0, 1100, 500}, 1500, {100, 0, 1600, 500}},
        {"grow past the right edge moves the left edge", {2000, 0, 2900, 500}, 1500, {1500, 0, 3000, 500}},
        {"never below 0", {500, 0, 2900, 500}, 3500, {0, 0, 3000, 500}},
        {"above 30000 ignored", {100, 0, 1100, 500}, 30001, {100, 0, 1100, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutRect r = c.rect;
        CropController::FitToTypedSize(r, c.typedWidth, 500, 3000, 2000);
        EXPECT_EQ(r, c.expected);
    }
}

TEST(CropController, RefusesZeroSidesAndKeepsTheDialogOpen) {
    CropFixture f;
    f.Add("a.jpg");
    CropController crop(f.layout, true);
    ASSERT_TRUE(crop.Init(CropFixture::kArea));
    // A zero width is refused on Ok, which moves focus to the width edit and shows the valid
    // range. It also blocks keep proportions and leaves the undo store empty.
    crop.EditChanged(CropController::kWidth, "0");
    CropController::Focus focus;
    EXPECT_FALSE(crop.Ok(&focus));
    EXPECT_EQ(focus, CropController::Focus::Width);
    ASSERT_EQ(f.messages.Ids(), std::vector<int>{IDS_VALUE_RANGE_INT});
    EXPECT_EQ(f.messages.shown[0].text,
              "Der eingegebene Wert ist außerhalb des gültigen Bereiches.\nGültiger Bereich: 1 Pixel - 3000 Pixel");
    EXPECT_FALSE(crop.SetKeepProportions(true));
    EXPECT_FALSE(crop.KeepProportions());
    EXPECT_EQ(f.messages.Ids().back(), IDS_KEEP_PROPORTIONS_ZERO);
    EXPECT_FALSE(f.undo.CanUndo());

    // Committing raises the width to the minimum.
    crop.EditCommitted(CropController::kWidth);
    EXPECT_EQ(crop.EditText(CropController::kWidth), "10");
}

TEST(CropController, AFailedUndoStepWritesNothingAndStaysOpen) {
    CropFixture f;
    CImageObj* image = f.Add("a.jpg");
    CropController crop(f.layout, true);
    ASSERT_TRUE(crop.Init(CropFixture::kArea));
    crop.EditChanged(CropController::kWidth, "1000");
    // No undo step can be had: stand in with no application state at all.
    ScopedHostService<ApplicationState> noApp(nullptr);
    CropController::Focus focus;
    EXPECT_FALSE(crop.Ok(&focus));
    EXPECT_EQ(f.messages.Ids(), std::vector<int>{IDS_NOT_ENOUGH_MEMORY});
    EXPECT_EQ(image->GetCrop(), (LayoutRect{0, 0, 0, 0}));
    EXPECT_EQ(f.layout.GetDirty(), 1) << "as adding left it";
}

// A controller built with false disables the edits, keep proportions and frame tracking. Ok gives
// every selected image the mode and colour. Images of the same file as the current one also get
// its resolution, while the other file keeps its own insets and resolution.
TEST(CropController, OtherPicturesTakeOnlyModeProportionsAndColour) {
    CropFixture f;
    CImageObj* other = f.Add("b.jpg", Jpeg(600, 400, 300));
    other->SetCrop({10, 10, 10, 10});
    const int32_t otherResolution = other->GetCropRes();
    CImageObj* image = f.Add("a.jpg");
    CImageObj* same = f.Add("a.jpg");
    f.layout.SetCurrentItem(image);
    CropController crop(f.layout, false);
    ASSERT_TRUE(crop.Init(CropFixture::kArea));
    EXPECT_FALSE(crop.EditsEnabled());
    EXPECT_FALSE(crop.KeepProportionsEnabled());
    EXPECT_EQ(crop.ButtonDown({150, 100}), CropController::Cursor::Arrow) << "the frame is fixed";
    EXPECT_FALSE(crop.Tracking());
    crop.SetMode(1);
    crop.SetColour(0x00FF00);
    CropController::Focus focus;
    ASSERT_TRUE(crop.Ok(&focus));
    EXPECT_EQ(other->GetCrop(), (LayoutRect{10, 10, 10, 10}));
    EXPECT_EQ(other->GetCropOut(), 1);
    EXPECT_EQ(other->GetCropFrameColor(), 0x00FF00u);
    EXPECT_EQ(other->GetCropRes(), otherResolution) << "no crop values beyond the three";
    for (CImageObj* p : {image, same}) {
        EXPECT_EQ(p->GetCropOut(), 1);
        EXPECT_EQ(p->GetCropRes(), 300);
        EXPECT_EQ(p->GetCropFrameColor(), 0x00FF00u);
    }
}

// A 25000 by 250 picture in a 40 by 40 area scales its short side to 250·40/25000 = 0.4 pixels.
// That must become 1, with the sides swapped when turned. The working bitmap is set directly and
// Setup is called instead of Init.
TEST(CropController, AnExtremePictureGetsAPreviewSideOfAtLeastOnePixel) {
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned);
        CropFixture f;
        CImageObj* image = f.t.Add(1000, 10);
        ImageDescription d;
        d.codecType = 0;
        d.width = 25000;
        d.height = 250;
        d.hRes = d.vRes = 300;
        image->SetDescription(d);
        image->SetRotate(turned ? 1 : 0);
        DibBuffer* dib = nullptr;
        Rect16 r;
        r.Set(0, 0, 100, 1);
        ASSERT_EQ(DibBuffer::Create(&dib, 0, r), 0);
        ASSERT_TRUE(image->SetWorkingBitmap(DibBufferPtr(dib)));
        f.layout.SetCurrentItem(image);
        CropController crop(f.layout, true);
        ASSERT_TRUE(crop.Setup({0, 0, 40, 40}));
        const PixelRect preview = crop.PreviewImageRect();
        EXPECT_EQ(preview.right - preview.left, turned ? 1 : 40);
        EXPECT_EQ(preview.bottom - preview.top, turned ? 40 : 1);
        // Each side has a minimum above zero: committing 0 raises it.
        for (CropController::Axis axis : {CropController::kWidth, CropController::kHeight}) {
            crop.EditChanged(axis, "0");
            crop.EditCommitted(axis);
            EXPECT_NE(crop.EditText(axis), "0") << axis;
        }
    }
}

// With nothing current the controller reports that there is no picture. An image whose path was
// set but whose file was never written reports an unreadable file, with the path as the argument.
// Both use the error icon, and a read image then initialises without any message.
TEST(CropController, AFailedSetUpNamesWhatIsWrong) {
    CropFixture f;
    CImageObj* read = f.Add("a.jpg");
    CImageObj* unread = f.t.Add(1000, 800);
    unread->SetFilePath(f.root.Path() / "b.jpg");
    unread->SetSelected(1);
    struct Case {
        const char* what;
        CLayoutObj* current;
        int message;
        std::string argument;
    };
    const Case cases[] = {
        {"nothing current", nullptr, IDS_CROP_NO_PICTURE, ""},
        {"a picture never read", unread, IDS_FILE_NOT_READABLE_REASON, (f.root.Path() / "b.jpg").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.messages.shown.clear();
        f.layout.SetCurrentItem(c.current);
        CropController crop(f.layout, true);
        EXPECT_FALSE(crop.Init(CropFixture::kArea));
        ASSERT_EQ(f.messages.Ids(), std::vector<int>{c.message});
        EXPECT_EQ(f.messages.shown[0].icon, Icon::Error);
        if (!c.argument.empty()) {
            EXPECT_EQ(f.messages.shown[0].args, (Args{c.argument}));
        }
    }
    f.messages.shown.clear();
    f.layout.SetCurrentItem(read);
    CropController crop(f.layout, true);
    EXPECT_TRUE(crop.Init(CropFixture::kArea));
    EXPECT_TRUE(f.messages.shown.empty());
}

}  // namespace
}  // namespace vx
