/*
 * Tests the image-stamp dialog controller against a layout. BuildStamp reads a picture file into a
 * stamp. ChooseFile and SizeEdited change the dialog's state, and Apply checks that state before
 * writing it into the layout with one undo entry. The fixture writes JPEG files under a temporary
 * root and records every message shown, so string ids can be compared. Sizes are in layout units:
 * a 300-pixel side at 300 per inch comes out as 360, so 1440 units show as 101.60 mm.
 */
#include <gtest/gtest.h>

#include "../imaging/JpegFixtures.h"
#include "dialogs/ImageStampController.h"
#include "imaging/DibBuffer.h"
#include "model/CImageBitmapLock.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/ObjectList.h"
#include "model/UndoStore.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

// Members are built in declaration order, so the message port exists before ports takes its
// address, and layout exists before dialog gets a pointer to it.
class ImageStampDialogTest : public testing::Test {
protected:
    test::TestRoot root;
    test::RecordingMessagePort messages;
    test::ScopedPorts ports{&messages};
    test::InstalledApplicationState app;
    UndoStore undo;
    CLayoutSetting layout{true};
    ImageStampController dialog{&layout};

    // The undo store goes into the application state before each test, so Apply has a store to
    // push into; the grey test later switches the colour setting to 1.
    void SetUp() override {
        app.undo = &undo;
        layout.SetUnit(1);
        layout.SetColor(2);
    }

    // Every pixel is 200, 40, 40, so a greyed stamp shows up as equal channels; the returned path
    // lies under the test root.
    fs::path Jpeg(const std::string& name, int width, int height) {
        test::JpegFixture fixture;
        fixture.width = width;
        fixture.height = height;
        fixture.densityUnit = 1;
        fixture.xDensity = fixture.yDensity = 300;
        fixture.pixel = [](int, int, uint8_t* c) { c[0] = 200, c[1] = 40, c[2] = 40; };
        const fs::path path = root.Path() / name;
        test::WriteBytes(path, test::EncodeJpeg(fixture));
        return path;
    }
};

TEST_F(ImageStampDialogTest, BuildStampTriesFilesWithinTheLimits) {
    // A .jpg name with plain text inside, for the unsupported case.
    const fs::path text = root.Path() / "kein-bild.jpg";
    test::WriteBytes(text, test::Bytes("nur Text"));
    EXPECT_EQ(dialog.BuildStamp(Jpeg("klein.jpg", 100, 100), 1), kStampSizeOutOfRange);
    EXPECT_EQ(dialog.BuildStamp(text, 1), kStampUnsupported);
    EXPECT_EQ(dialog.BuildStamp(Jpeg("gut.jpg", 300, 600), 1), kStampBuilt);
    // 300 by 600 pixels at 300 per inch make 1 by 2 inches, that is 360 by 720 layout units.
    EXPECT_EQ(dialog.Width(), 360);
    EXPECT_EQ(dialog.Height(), 720);
    // The picture's 1:2 holds the width's range to half the height's.
    EXPECT_DOUBLE_EQ(dialog.WidthRange().maximum * 2, dialog.HeightRange().maximum);
    EXPECT_EQ(layout.GetStampImage(), nullptr);  // mode 1 leaves the layout

    // An image object described as 20000 pixels square in the layout's item list makes both build
    // modes report kStampOutOfMemory, and neither sets a stamp image.
    auto big = std::make_unique<CImageObj>(true);
    ImageDescription huge;
    huge.width = huge.height = 20000;
    big->SetDescription(huge);
    AppendObject(layout.ItemListHead(), big);
    EXPECT_EQ(dialog.BuildStamp(Jpeg("gut.jpg", 300, 600), 1), kStampOutOfMemory);
    EXPECT_EQ(dialog.BuildStamp(Jpeg("gut.jpg", 300, 600), 0), kStampOutOfMemory);
    EXPECT_EQ(layout.GetStampImage(), nullptr);
    // A controller without a layout still classes the text file as unsupported.
    EXPECT_EQ(ImageStampController().BuildStamp(text, 1), kStampUnsupported);  // no layout
}

TEST_F(ImageStampDialogTest, ApplyModeBuildsAsideAndTurnsGreyForGreyLayouts) {
    // Mode 0 stores the built image in the layout; 300 pixels square at 300 per inch give 360 by
    // 360.
    ASSERT_EQ(dialog.BuildStamp(Jpeg("farbe.jpg", 300, 300), 0), kStampBuilt);
    CImageObj* first = layout.GetStampImage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSize(), (LayoutPoint{360, 360}));
    EXPECT_EQ(dialog.BuildStamp(Jpeg("klein.jpg", 100, 100), 0), kStampSizeOutOfRange);
    EXPECT_EQ(layout.GetStampImage(), first);  // a failed build keeps the old stamp

    // With colour setting 1 the built stamp comes out grey, though the file's pixels are 200, 40,
    // 40.
    layout.SetColor(1);
    ASSERT_EQ(dialog.BuildStamp(Jpeg("farbe.jpg", 300, 300), 0), kStampBuilt);
    CImageBitmapLock lock(*layout.GetStampImage(), TempBuffer::kMapReadOnly);
    ASSERT_NE(lock.Bitmap(), nullptr);
    // Reads the bytes at offset 4 * 10 into the bitmap bits; three equal bytes mean the colour was
    // removed.
    const uint8_t* px = DibBuffer::GetBits(lock.Bitmap()) + 4 * 10;
    EXPECT_EQ(px[0], px[1]);
    EXPECT_EQ(px[1], px[2]);
}

TEST_F(ImageStampDialogTest, KeptProportionsFollowAndClampAtFifteenMetres) {
    layout.SetImageStampSize({1440, 720});
    layout.SetImageStampConstrainPropotion(1);
    layout.SetImageStampSettings(1);
    layout.SetImageStampInUse(1);
    dialog.Load();
    // A size with no zero side loads without any message.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(dialog.WidthText(), "101.60");
    // Typing 203.2 mm doubles the width, so under the 2:1 ratio the height follows to 1440 units,
    // shown as 101.60; the typed field itself is not reported as changed.
    ImageStampController::SizeFollow f = dialog.SizeEdited(true, "203.2", dialog.HeightText());
    EXPECT_TRUE(f.heightChanged);
    EXPECT_FALSE(f.widthChanged);
    EXPECT_EQ(dialog.FollowText(dialog.Height()), "101.60");
    // With 2:1 kept, the 15000 mm cap on the width limits the height to 7500 mm.
    EXPECT_DOUBLE_EQ(dialog.WidthRange().maximum, 15000.0);
    EXPECT_DOUBLE_EQ(dialog.HeightRange().maximum, 7500.0);

    // A 10000 mm height would need a 20000 mm width, so the width clamps to 15000 mm (212598
    // units) and the height follows back to half, 106299 units.
    f = dialog.SizeEdited(false, dialog.WidthText(), "10000");
    EXPECT_TRUE(f.widthChanged);
    EXPECT_TRUE(f.heightChanged);
    EXPECT_EQ(dialog.Width(), 212598);
    EXPECT_EQ(dialog.Height(), 106299);

    // 590.55 is 15000 mm in inches, halved for the height; 720 units are two inches, shown with
    // three decimals.
    dialog.SetSizeUnit(2);
    EXPECT_DOUBLE_EQ(dialog.HeightRange().maximum, 590.55 * 0.5);
    EXPECT_EQ(dialog.FollowText(720), "2.000");
}

TEST_F(ImageStampDialogTest, ZeroSidesRefuseKeptProportions) {
    // A zero width gives no ratio to keep, so Load shows message 10525.
    layout.SetImageStampSize({0, 720});
    layout.SetImageStampSettings(1);
    layout.SetImageStampInUse(1);
    dialog.Load();
    EXPECT_EQ(messages.Ids(), (std::vector<int>{10525}));
    // Keeping proportions is then refused with the same message, and the chain icon stays free.
    dialog.SetKeep(true);
    EXPECT_FALSE(dialog.Keep());
    EXPECT_EQ(messages.Ids(), (std::vector<int>{10525, 10525}));
    EXPECT_EQ(dialog.ChainIcon(), ImageStampController::kIconFree);
}

TEST_F(ImageStampDialogTest, OkChecksBeforeWriting) {
    layout.SetImageStampInUse(1);
    layout.SetImageStampSettings(1);
    layout.SetImageStampSize({1440, 720});
    dialog.Load();
    // 0.5 mm lies below the 1.00 mm minimum, so Apply names the width field and shows the valid
    // range.
    dialog.SizeEdited(true, "0.5", dialog.HeightText());
    EXPECT_EQ(dialog.Apply().controlId, ImageStampController::kIdWidth);
    EXPECT_EQ(messages.shown.back().text,
              "Der eingegebene Wert ist außerhalb des gültigen Bereiches.\nGültiger Bereich: 1.00 mm - 15000.00 mm");

    dialog.SizeEdited(true, "100", "50");
    // The chosen picture's own size replaces the typed 100 by 50 mm, which is why 360 by 360 is
    // stored later.
    ASSERT_EQ(dialog.ChooseFile(Jpeg("stempel.jpg", 300, 300)), kStampBuilt);
    const fs::path path = dialog.Path();
    // The file vanishes between choosing and OK, so Apply shows 10417 and writes neither the path
    // nor an undo entry.
    fs::remove(path);
    messages.shown.clear();
    EXPECT_FALSE(dialog.Apply());
    EXPECT_EQ(messages.Ids(), (std::vector<int>{10417}));
    EXPECT_EQ(layout.Texts().imageStampPath, "");
    EXPECT_FALSE(undo.CanUndo());

    // Once the file is written again, the same Apply succeeds and stores path, size and stamp
    // image under undo code 20.
    Jpeg("stempel.jpg", 300, 300);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(layout.Texts().imageStampPath, path.string());
    EXPECT_EQ(layout.GetImageStampSize(), (LayoutPoint{360, 360}));
    EXPECT_NE(layout.GetStampImage(), nullptr);
    EXPECT_EQ(undo.GetLastUndoCode(), 20);
}

TEST_F(ImageStampDialogTest, AFailedBuildOnOkKeepsEverything) {
    dialog.SetOn(true);
    ASSERT_EQ(dialog.ChooseFile(Jpeg("alt.jpg", 300, 300)), kStampBuilt);
    ASSERT_TRUE(dialog.Apply());
    CImageObj* old = layout.GetStampImage();
    // The file is valid when chosen and corrupted before OK, so only the build inside Apply fails.
    const fs::path bad = Jpeg("neu.jpg", 300, 300);
    ASSERT_EQ(dialog.ChooseFile(bad), kStampBuilt);
    test::WriteBytes(bad, test::Bytes("verdorben"));
    messages.shown.clear();
    EXPECT_FALSE(dialog.Apply());
    // That failure ends with message 10526 and leaves the earlier stamp image and path in the
    // layout.
    EXPECT_EQ(messages.Ids().back(), 10526);
    EXPECT_EQ(layout.GetStampImage(), old);
    EXPECT_EQ(layout.Texts().imageStampPath, (root.Path() / "alt.jpg").string());
}

TEST_F(ImageStampDialogTest, ChoosingAnUnreadableFileRestoresThePreviousOne) {
    ASSERT_EQ(dialog.ChooseFile(Jpeg("alt.jpg", 300, 600)), kStampBuilt);
    // A rejected file shows 10444, and the dialog returns to the previous file and its 720-unit
    // height.
    EXPECT_EQ(dialog.ChooseFile(Jpeg("klein.jpg", 100, 100)), kStampSizeOutOfRange);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{10444}));
    EXPECT_EQ(dialog.Path(), (root.Path() / "alt.jpg").string());
    EXPECT_EQ(dialog.Height(), 720);
}

TEST_F(ImageStampDialogTest, SwitchingTheStampOffTakesNoUndoStepAndNeedsNotItsFile) {
    dialog.SetOn(true);
    ASSERT_EQ(dialog.ChooseFile(Jpeg("stempel.jpg", 300, 300)), kStampBuilt);
    ASSERT_TRUE(dialog.Apply());
    ASSERT_EQ(layout.GetImageStampInUse(), 1);
    // Clears the first Apply's entry so the loop can show that neither case adds one.
    undo.ClearUndo();
    // The file moved away meanwhile: only a stamp that stays on needs it.
    const std::string path = dialog.Path();
    fs::remove(path);
    // Each pass loads a fresh controller from the same layout, first keeping the stamp on, then
    // switching it off.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        messages.shown.clear();
        ImageStampController again(&layout);
        again.Load();
        again.SetOn(on);
        EXPECT_TRUE(again.OkEnabled());
        EXPECT_EQ(bool(again.Apply()), !on);
        EXPECT_EQ(messages.Ids(), on ? std::vector<int>{10417} : std::vector<int>{});
        EXPECT_EQ(layout.GetImageStampInUse(), on ? 1 : 0);
        EXPECT_EQ(layout.Texts().imageStampPath, path) << "the file stays named for a later switch on";
        EXPECT_FALSE(undo.CanUndo());
    }
}

}  // namespace
}  // namespace vx
