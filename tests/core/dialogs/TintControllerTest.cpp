/*
 * Tests TintController. It reads the current image's tint settings into a choice and three
 * sliders, and on Ok writes the chosen settings into every selected image with one undo entry.
 * Init refuses the whole selection when any selected image cannot be tinted. Ok re-decodes
 * colour-matched images so their view shows the new tint at once. Each test starts from three
 * selected RGB images, the first one current.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "../model/LayoutFixture.h"
#include "DialogFixtures.h"
#include "dialogs/TintController.h"
#include "model/CImageObj.h"
#include "model/CPropertyMember.h"
#include "model/CTextObj.h"
#include "model/PictureLoader.h"
#include "model/UndoStore.h"
#include "platform/system/FourCC.h"
#include "platform/system/StringTable.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"

namespace vx {
namespace {

// Members initialise in declaration order, so images is filled from t after the layout exists, and
// ports takes the already built message port.
struct TintFixture {
    test::RecordingHost host;
    test::RecordingMessagePort messages;
    test::ScopedPorts ports{&messages};
    UndoStore undo;
    test::InstalledApplicationState app;
    test::TestLayout t;
    std::vector<CImageObj*> images = t.AddImages(3);

    TintFixture() {
        // Puts the undo store into the application state so Ok can push its entry.
        app.undo = &undo;
        for (CImageObj* image : images) {
            image->SetSelected(1);
            image->SetColorSpace(FourCC("RGB "));
        }
        t.layout.SetCurrentItem(images[0]);
    }
};

TEST(TintController, ShowsTheCurrentImagesTintAndWritesTheChoiceIntoEverySelectedImage) {
    struct Case {
        const char* what;
        int16_t mode, bright, contrast, vivid;  // stored in the current image
        TintController::Choice shown;
        // Slider positions run 0 to 6 with 3 as the middle. The custom case shows stored -3, 1, 3
        // as 0, 4, 6, and writes positions 0, 6, 2 back as -3, 3, -1.
        int positions[3];
        TintController::Choice chosen;
        int set[3];       // slider positions before OK
        int16_t stored[4];  // mode, bright, contrast, vivid written
    };
    using C = TintController;
    // Off and automatic store zeros whatever the sliders say, and stored mode 7 shows as
    // automatic. Checking no choice writes mode 0.
    const std::vector<Case> cases = {
        {"off", 0, 2, 2, 2, C::kOff, {3, 3, 3}, C::kOff, {0, 6, 1}, {0, 0, 0, 0}},
        {"automatic", 1, 0, 0, 0, C::kAutomatic, {3, 3, 3}, C::kAutomatic, {3, 3, 3}, {1, 0, 0, 0}},
        {"custom", 2, -3, 1, 3, C::kCustom, {0, 4, 6}, C::kCustom, {0, 6, 2}, {2, -3, 3, -1}},
        {"custom in the middle stores zeros", 0, 0, 0, 0, C::kOff, {3, 3, 3}, C::kCustom, {3, 3, 3}, {2, 0, 0, 0}},
        {"stored 7 shows automatic", 7, 1, 1, 1, C::kAutomatic, {3, 3, 3}, C::kOff, {3, 3, 3}, {0, 0, 0, 0}},
        {"none checked writes off", 2, 1, 1, 1, C::kCustom, {4, 4, 4}, C::kNone, {5, 5, 5}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TintFixture f;
        CImageObj& current = *f.images[0];
        current.SetTuneMode(c.mode);
        current.SetTuneBright(c.bright);
        current.SetTuneContrast(c.contrast);
        current.SetTuneVivid(c.vivid);
        // An unselected third image with mode 1 and a selected free text check that Ok touches
        // only selected images.
        f.images[2]->SetSelected(0);
        f.images[2]->SetTuneMode(1);
        CTextObj* text = f.t.Add<CTextObj>(100, 100, 500, 500);
        text->SetSelected(1);
        // Collects every property value of the text, so any change Ok made to it would show.
        const auto describe = [](CTextObj& item) {
            std::vector<PropertyValue> values;
            for (const CPropertyMember& m : item.InitPropertyNames()) values.push_back(m.Get());
            return values;
        };
        const std::vector<PropertyValue> textBefore = describe(*text);

        TintController tint(f.t.layout);
        ASSERT_TRUE(tint.Init());
        EXPECT_EQ(tint.Checked(), c.shown);
        EXPECT_EQ(tint.SlidersEnabled(), c.shown == C::kCustom);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(tint.Position(C::Slider(s)), c.positions[s]);
        tint.Check(c.chosen);
        for (int s = 0; s < 3; ++s) tint.SetPosition(C::Slider(s), c.set[s]);
        ASSERT_TRUE(tint.Ok());
        for (CImageObj* image : {f.images[0], f.images[1]}) {
            EXPECT_EQ(image->GetTuneMode(), c.stored[0]);
            EXPECT_EQ(image->GetTuneBright(), c.stored[1]);
            EXPECT_EQ(image->GetTuneContrast(), c.stored[2]);
            EXPECT_EQ(image->GetTuneVivid(), c.stored[3]);
        }
        EXPECT_EQ(f.images[2]->GetTuneMode(), 1) << "not selected";
        EXPECT_EQ(describe(*text), textBefore) << "free texts are left alone";
        EXPECT_EQ(f.t.layout.GetDirty(), 1);
        EXPECT_EQ(f.undo.GetLastUndoCode(), 31);
        EXPECT_TRUE(f.undo.CanUndo());
        EXPECT_TRUE(f.messages.shown.empty());
    }
}

TEST(TintController, OneImageThatCannotBeTintedRefusesTheWholeSelection) {
    struct Case { const char* what; uint32_t space; int16_t zel; int message; };
    // A single unsuitable image among the three makes Init fail with its own message: greyscale
    // and Zel level 4 each have one, while level 2 passes silently.
    const std::vector<Case> cases = {
        {"greyscale", FourCC("GRAY"), 0, IDS_GREYSCALE_NO_COLOUR},
        {"Zel level 4", FourCC("RGB "), 4, IDS_TINT_NOT_POSSIBLE},
        {"Zel level 2 is fine", FourCC("RGB "), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TintFixture f;
        f.images[1]->SetColorSpace(c.space);
        f.images[1]->SetUseZelFile(c.zel);
        TintController tint(f.t.layout);
        EXPECT_EQ(tint.Init(), c.message == 0);
        EXPECT_EQ(f.messages.Ids(), c.message ? std::vector<int>{c.message} : std::vector<int>{});
        // A refused Init leaves no undo entry and the layout not dirty.
        EXPECT_FALSE(f.undo.CanUndo());
        EXPECT_EQ(f.t.layout.GetDirty(), 0);
    }
}

TEST(TintController, TheColourMatchedViewShowsTheNewTintAtOnce) {
    TintFixture f;
    // Each colour-management call is recorded with the image, the mode passed and the image's tune
    // mode at that moment.
    struct Decode {
        const CImageObj* item;
        int mode;
        int16_t tint;
        bool operator==(const Decode&) const = default;
    };
    std::vector<Decode> decodes;
    PictureLoaderHooks hooks;
    // A blank picture stands in for TIFF decoding, so no real file is needed; the earlier hooks
    // are put back after Ok.
    hooks.decodeTiff = test::BlankPicture;
    hooks.colorManage = [&](DibBuffer*, CImageObj& item, int mode) {
        decodes.push_back({&item, mode, item.GetTuneMode()});
        return true;
    };
    const PictureLoaderHooks previous = SetPictureLoaderHooks(hooks);
    for (CImageObj* image : f.images) {
        image->SetDescription(ImageDescription{FourCC("tiff"), 20, 10, 72, 72, 24, std::nullopt});
        image->SetTuneMode(2);
        image->SetTuneBright(2);
    }
    // The first two are shown colour-matched; the third from its preview, without tint.
    for (CImageObj* image : {f.images[0], f.images[1]}) {
        image->SetEnableColorMatch(1);
        image->SetColorMatched(1);
    }
    // The third image's working buffer, compared after Ok to show that image was not reloaded.
    const TempBuffer* previewBitmap = f.images[2]->GetWorkingTempBuffer();
    TintController tint(f.t.layout);
    ASSERT_TRUE(tint.Init());
    tint.Check(TintController::kOff);
    ASSERT_TRUE(tint.Ok());
    SetPictureLoaderHooks(previous);
    // Each colour-matched image is decoded once with mode 2, and its tune mode was already 0, so
    // Ok writes the new setting before decoding.
    EXPECT_EQ(decodes, (std::vector<Decode>{{f.images[0], 2, 0}, {f.images[1], 2, 0}}));
    EXPECT_EQ(f.images[2]->GetWorkingTempBuffer(), previewBitmap) << "the normal view keeps its preview";
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST(TintController, NoUndoStepWritesNothing) {
    TintFixture f;
    // Removes the application state for this scope, leaving no undo store; Ok then fails with the
    // not-enough-memory message and writes nothing.
    ScopedHostService<ApplicationState> none(nullptr);
    TintController tint(f.t.layout);
    ASSERT_TRUE(tint.Init());
    tint.Check(TintController::kAutomatic);
    EXPECT_FALSE(tint.Ok());
    EXPECT_EQ(f.messages.Ids(), std::vector<int>{IDS_NOT_ENOUGH_MEMORY});
    EXPECT_EQ(f.images[0]->GetTuneMode(), 0);
    EXPECT_EQ(f.t.layout.GetDirty(), 0);
}

}  // namespace
}  // namespace vx
