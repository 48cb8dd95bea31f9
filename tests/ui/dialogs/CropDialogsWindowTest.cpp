/*
 * Drives the crop, tint, auto-rotate and duplicate dialogs on a test layout and checks what each
 * one writes back into the images, the layout and the undo store. The CropDialogs fixture builds a
 * layout, adds one generated JPEG through the normal image-adding path, and installs a recording
 * message port, an undo store and a settings-dialog service whose colour chooser returns a fixed
 * value. Each interactive test queues its clicks, drags and key presses with CallAfter, then
 * enters ShowModal. The queued code therefore runs inside the dialog's modal loop and ends it,
 * either with Return, a synthesized OK click or EndModal. After that the test checks the stored
 * results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "core/imaging/JpegFixtures.h"
#include "core/model/LayoutFixture.h"
#include "ui/support/GalleryFixture.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/ImageAdding.h"
#include "model/ObjectList.h"
#include "model/UndoStore.h"
#include "platform/system/FourCC.h"
#include "platform/system/StringTable.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"
#include "host/FatalError.h"
#include "platform/system/Folders.h"
#include "ui/dialogs/CAutoRotateDlg.h"
#include "ui/dialogs/CCropDlg.h"
#include "ui/dialogs/CDuplicateDlg.h"
#include "ui/dialogs/CTintDlg.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

/// The dialogs over a layout of images, with recorded messages, an undo store and a
/// colour dialog that answers blue.
class CropDialogs : public Gallery {
protected:
    // Settings service for these tests. It reports no dialog as available, refuses auto-rotate and
    // template choice, and always answers the colour chooser with 0xFF0000 whatever colour it was
    // given.
    struct BlueColour : SettingsDialogs {
        bool Has(Dialog) override { return false; }
        bool RunAutoRotate(CLayoutSetting&) override { return false; }
        std::optional<fs::path> ChooseTemplate() override { return std::nullopt; }
        std::optional<uint32_t> ChooseColour(uint32_t) override { return 0xFF0000; }
    };

    // Installs a hook that turns any FatalError into a test failure. It links the undo store into
    // the application state so the undo codes checked below land in `undo`. It also gives the
    // layout a base image before any picture is added.
    void SetUp() override {
        Gallery::SetUp();
        ASSERT_TRUE(CreateTempFolder());
        // A fatal error inside a dialog would otherwise not show up as a test failure here; the
        // hook reports its code instead.
        SetFatalErrorHook([](int code) { ADD_FAILURE() << "FatalError(" << code << ")"; });
        app.undo = &undo;
        layout.SetColor(2);
        layout.SetBaseImage(std::unique_ptr<CImageObj>(CreateImageObj(nullptr, nullptr, "BaseImage")));
    }
    // Adds the test picture to the layout and makes it the selected, current item, so the dialogs
    // act on it.
    CImageObj* AddPicture() {
        const fs::path path = root.Path() / "picture.jpg";
        // The JPEG is encoded only once per temp root; later calls in the same test reuse the
        // file.
        if (!fs::exists(path)) {
            test::JpegFixture f;
            f.width = 3000;
            f.height = 2000;
            // JFIF density unit 1 is dots per inch, so the picture is 3000 x 2000 pixels at 300
            // dpi.
            f.densityUnit = 1;
            f.xDensity = f.yDensity = 300;
            // Red rises across the width, green down the height, and blue switches at x = 1500, so
            // each region of a shot is recognisable.
            f.pixel = [](int x, int y, uint8_t* c) {
                c[0] = uint8_t(x * 255 / 3000);
                c[1] = uint8_t(y * 255 / 2000);
                c[2] = uint8_t(x < 1500 ? 60 : 200);
            };
            test::WriteBytes(path, test::EncodeJpeg(f));
        }
        EXPECT_EQ(AddImageFilesToLayout(&layout, path, undo), kAddDone);
        CLayoutObj* last = nullptr;
        // The newly added image is taken to be the last item in the layout's list.
        for (CLayoutObj* p = layout.GetFirstItem(); p; p = p->NextItem()) last = p;
        auto* image = static_cast<CImageObj*>(last);
        image->SetSelected(1);
        layout.SetCurrentItem(image);
        return image;
    }
    // Polls the top-level windows until one of type D is shown on screen. If several are shown,
    // the last one found wins. The extra 200 ms pump lets its layout settle before controls are
    // used. `found` stays null if none shows while PumpUntil polls.
    template <class D> static D* OpenDialog() {
        D* found = nullptr;
        PumpUntil([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<D*>(w); d && d->IsShownOnScreen()) found = d;
            return found != nullptr;
        });
        Pump(200);
        return found;
    }
    // Sends a button or radio event straight to the control's handler, without moving the mouse.
    static void Click(wxWindow* control) {
        wxCommandEvent click(control->IsKindOf(wxCLASSINFO(wxRadioButton)) ? wxEVT_RADIOBUTTON : wxEVT_BUTTON,
                             control->GetId());
        click.SetEventObject(control);
        // A radio is checked before its event is processed, so the handler reads it as chosen.
        if (auto* radio = dynamic_cast<wxRadioButton*>(control)) radio->SetValue(true);
        control->GetEventHandler()->ProcessEvent(click);
    }

    void TearDown() override {
        Gallery::TearDown();
        SetFatalErrorHook({});
        RemoveTempFolder();
    }

    // Declaration order matters. `temp` needs `root`'s path, `layout` binds to `t.layout`, and the
    // colour service is installed only after `colours` exists.
    test::TestRoot root;
    test::ScopedEnv temp{"VELLICOREX_TEMP_DIR", (root.Path() / "temp").string()};
    test::RecordingHost host;
    test::RecordingMessagePort messages;
    test::ScopedPorts ports{&messages};
    UndoStore undo;
    test::InstalledApplicationState app;
    BlueColour colours;
    ScopedHostService<SettingsDialogs> installColours{&colours};
    test::TestLayout t{20000, 20000, 100};
    CLayoutSetting& layout = t.layout;
};

TEST_F(CropDialogs, DraggingTheRightHandleAndTypingAHeightCropsThePicture) {
    CImageObj* image = AddPicture();
    CCropDlg dialog(mFrame, layout, true);
    ASSERT_TRUE(dialog.Init());
    CropController& ctl = dialog.Controller();
    // A 3000 x 2000 picture fitted to 320 preview pixels is 2000 * 320 / 3000 = 213 pixels high,
    // so one preview pixel stands for 9.375 picture pixels.
    ASSERT_EQ(ctl.PreviewImageRect(), (PixelRect{0, 0, 320, 213}));
    auto* height = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CCropDlg::kIdHeight));
    ASSERT_NE(height, nullptr);
    // Runs once ShowModal's event loop is going. ShowModal does not return until this code closes
    // the dialog.
    wxTheApp->CallAfter([&] {
        PumpUntil([&] { return dialog.IsShownOnScreen(); });
        Pump(300);
        // Crop mode: the edits take input.
        ClickAt(dialog.FindWindow(CCropDlg::kIdModeCrop), wxMOUSE_BTN_LEFT, wxPoint(8, 8));
        ASSERT_TRUE(PumpUntil([&] { return height->IsEnabled(); })) << "the click on crop mode did not enable the edits";
        // Frame and framed picture; the right handle lies 4 pixels inside the right edge.
        MoveTo(dialog.Preview(), wxPoint(318, 106));
        mSim.MouseDown();
        Pump(100);
        // The handle moves in steps of 20 to x = 200. The wait below accepts the frame's right
        // edge anywhere under 215, because mouse events may arrive coalesced.
        for (int x = 300; x >= 200; x -= 20) MoveTo(dialog.Preview(), wxPoint(x, 106));
        EXPECT_TRUE(PumpUntil([&] { return ctl.Tracking() && ctl.Tracker()->Rect().right < 215; }))
            << "the drag did not reach the preview";
        EXPECT_TRUE(ctl.Tracking());
        SavePng(&dialog, "crop-dialog-mid-drag.png");
        mSim.MouseUp();
        EXPECT_TRUE(PumpUntil([&] { return !ctl.Tracking(); })) << "the release did not end the drag";
        ClickAt(height);
        height->SelectAll();
        Pump(100);
        Type("1000");
        EXPECT_TRUE(PumpUntil([&] { return height->GetValue() == "1000"; })) << "the typed height did not reach the field";
        EXPECT_EQ(height->GetValue(), "1000");
        // Return in the height field is expected to close the dialog with OK, as the ShowModal
        // assertion checks.
        mSim.Char(WXK_RETURN);
        Pump(200);
    });
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    const int32_t width = image->GetCropRatio().x;
    // A right edge near 202 of 320 preview pixels gives about 202 * 9.375 ≈ 1893 picture pixels,
    // with ±40 for mouse granularity.
    EXPECT_NEAR(width, 1893, 40) << "the right edge went to about 202 of 320 preview pixels";
    EXPECT_EQ(image->GetCropRatio().y, 1000);
    // The stored crop's third value is the picture width minus the kept width. The test pins this
    // relation, not a right-edge coordinate.
    EXPECT_EQ(image->GetCrop(), (LayoutRect{0, 0, 3000 - width, 1000}));
    EXPECT_EQ(image->GetCropOut(), 1);
    EXPECT_EQ(undo.GetLastUndoCode(), 5);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CropDialogs, WithProportionsKeptTheRightHandleDraggedPastTheLeftEdgeTurnsTheFrameOver) {
    AddPicture();
    CCropDlg dialog(mFrame, layout, true);
    ASSERT_TRUE(dialog.Init());
    CropController& ctl = dialog.Controller();
    ASSERT_EQ(ctl.PreviewImageRect(), (PixelRect{0, 0, 320, 213}));
    // Presses at `from` and moves horizontally in `step` increments, stopping before passing
    // `toX`, without releasing the button. For example, from x = 1 to 120 in steps of 20 visits
    // 21, 41, 61, 81 and 101.
    const auto drag = [&](wxPoint from, int toX, int step) {
        MoveTo(dialog.Preview(), from);
        mSim.MouseDown();
        Pump(100);
        for (int x = from.x + step; step > 0 ? x <= toX : x >= toX; x += step)
            MoveTo(dialog.Preview(), wxPoint(x, from.y));
        Pump(150);
    };
    PixelRect narrowed, turned, released;
    int32_t ratioX = 0, ratioY = 0;
    wxTheApp->CallAfter([&] {
        PumpUntil([&] { return dialog.IsShownOnScreen(); });
        Pump(300);
        ClickAt(dialog.FindWindow(CCropDlg::kIdModeCrop), wxMOUSE_BTN_LEFT, wxPoint(8, 8));
        // The left handle (at mid height, inside the left edge) to a third of the width.
        drag(wxPoint(1, 106), 120, 20);
        mSim.MouseUp();
        EXPECT_TRUE(PumpUntil([&] { return !ctl.Tracking(); })) << "the release did not end the drag";
        narrowed = ctl.Tracker()->Rect();
        ClickAt(dialog.FindWindow(CCropDlg::kIdKeepProportions), wxMOUSE_BTN_LEFT, wxPoint(8, 8));
        ASSERT_TRUE(PumpUntil([&] { return ctl.KeepProportions(); })) << "the click did not keep the proportions";
        // The lock takes the edits' sizes as its ratio.
        ratioX = std::stoi(ctl.EditText(CropController::kWidth));
        ratioY = std::stoi(ctl.EditText(CropController::kHeight));
        // The right handle across the frame and on past the picture's left edge.
        drag(wxPoint(318, 106), -40, -20);
        EXPECT_TRUE(PumpUntil([&] { return ctl.Tracking() && ctl.Tracker()->Rect().left == 0; }))
            << "the dragged handle did not reach the picture's left edge";
        turned = ctl.Tracker()->Rect();
        SavePng(&dialog, "crop-dialog-turned-over.png");
        mSim.MouseUp();
        EXPECT_TRUE(PumpUntil([&] { return !ctl.Tracking(); })) << "the release did not end the drag";
        released = ctl.Tracker()->Rect();
        dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    ASSERT_GT(ratioX, 0);
    EXPECT_NEAR(narrowed.left, 100, 3);
    for (const PixelRect& r : {turned, released}) {
        SCOPED_TRACE(testing::Message() << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom);
        // The left edge stayed and became the right one; the handle stopped at the bound.
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.right, narrowed.left);
        EXPECT_EQ(r.top, narrowed.top) << "the frame went up";
        // The height follows the ratio read from the width and height edits when the lock was
        // turned on, within one pixel of rounding.
        EXPECT_NEAR(r.bottom - r.top, double(r.right - r.left) * ratioY / ratioX, 1.0) << "the ratio kept";
    }
}

TEST_F(CropDialogs, ModesEnableTheEditsAndTheColourButton) {
    AddPicture();
    CCropDlg dialog(mFrame, layout, true);
    ASSERT_TRUE(dialog.Init());
    wxWindow* width = dialog.FindWindow(CCropDlg::kIdWidth);
    wxWindow* colour = dialog.FindWindow(CCropDlg::kIdColour);
    ASSERT_TRUE(width && colour);
    // With cropping off, the size edits and the colour button are disabled. Frame mode enables
    // both.
    Click(dialog.FindWindow(CCropDlg::kIdModeOff));
    EXPECT_FALSE(width->IsEnabled());
    EXPECT_FALSE(colour->IsEnabled());
    Click(dialog.FindWindow(CCropDlg::kIdModeFrame));
    EXPECT_TRUE(width->IsEnabled());
    ASSERT_TRUE(colour->IsEnabled());
    Click(colour);
    // The colour comes from BlueColour's chooser, which this fixture's service provides.
    EXPECT_EQ(dialog.Controller().Colour(), 0xFF0000u);
    EXPECT_EQ(dialog.Controller().Mode(), 2);
}

TEST_F(CropDialogs, TintDialogWritesTheCustomSliders) {
    std::vector<CImageObj*> images = t.AddImages(2);
    for (CImageObj* p : images) {
        p->SetSelected(1);
        // Both images are marked RGB and selected, so the tint written by the dialog is expected
        // on each of them.
        p->SetColorSpace(FourCC("RGB "));
    }
    layout.SetCurrentItem(images[0]);
    CTintDlg dialog(mFrame, layout);
    ASSERT_TRUE(dialog.Init());
    auto* brightness = dynamic_cast<wxSlider*>(dialog.FindWindow(CTintDlg::kIdBrightness));
    ASSERT_NE(brightness, nullptr);
    EXPECT_FALSE(brightness->IsEnabled()) << "off shows no sliders";
    wxTheApp->CallAfter([&] {
        PumpUntil([&] { return dialog.IsShownOnScreen(); });
        ClickAt(dialog.FindWindow(CTintDlg::kIdCustom), wxMOUSE_BTN_LEFT, wxPoint(8, 8));
        EXPECT_TRUE(PumpUntil([&] { return brightness->IsEnabled(); })) << "the click on custom did not show the sliders";
        brightness->SetFocus();
        Pump(100);
        const int start = brightness->GetValue();
        // Two right-arrow presses move the focused slider by two steps. The later check of a
        // stored brightness of 2 therefore expects the slider to start at 0.
        mSim.Char(WXK_RIGHT);
        mSim.Char(WXK_RIGHT);
        EXPECT_TRUE(PumpUntil([&] { return brightness->GetValue() == start + 2; })) << "the keys did not move the slider";
        SavePng(&dialog, "tint-dialog.png");
        Click(dialog.FindWindow(wxID_OK));
    });
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    for (CImageObj* p : images) {
        EXPECT_EQ(p->GetTuneMode(), 2);
        EXPECT_EQ(p->GetTuneBright(), 2);
        EXPECT_EQ(p->GetTuneContrast(), 0);
    }
    // The layout is marked dirty once the tint is written.
    EXPECT_EQ(layout.GetDirty(), 1);
}

TEST_F(CropDialogs, AutoRotateDialogRunsThroughTheSettingsService) {
    // Stored mode 1 is expected to show as the radio with id 3855 checked. Choosing the radio with
    // id 3537 and pressing OK is expected to store 4.
    layout.SetAutoRotate(1);
    WxSettingsDialogs dialogs;
    EXPECT_TRUE(dialogs.Has(SettingsDialogs::Dialog::AutoRotate));
    wxTheApp->CallAfter([&] {
        auto* dialog = OpenDialog<CAutoRotateDlg>();
        ASSERT_NE(dialog, nullptr);
        auto* exif = dynamic_cast<wxRadioButton*>(dialog->FindWindow(3855));
        ASSERT_NE(exif, nullptr);
        EXPECT_TRUE(exif->GetValue());
        ClickAt(dialog->FindWindow(3537), wxMOUSE_BTN_LEFT, wxPoint(8, 8));
        auto* chosen = dynamic_cast<wxRadioButton*>(dialog->FindWindow(3537));
        ASSERT_NE(chosen, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return chosen->GetValue(); })) << "the click did not choose the mode";
        SavePng(dialog, "auto-rotate-dialog.png");
        Click(dialog->FindWindow(wxID_OK));
    });
    // Blocks in the dialog's modal loop until the queued code presses OK.
    ASSERT_TRUE(dialogs.RunAutoRotate(layout));
    EXPECT_EQ(layout.GetAutoRotate(), 4);
}

TEST_F(CropDialogs, AutoRotateOkWithoutAChoiceKeepsAnInvalidStoredMode) {
    // Stored mode 9 matches no radio. Pressing OK without a choice must leave 9 untouched rather
    // than write a default.
    layout.SetAutoRotate(9);
    WxSettingsDialogs dialogs;
    wxTheApp->CallAfter([&] {
        auto* dialog = OpenDialog<CAutoRotateDlg>();
        ASSERT_NE(dialog, nullptr);
        Click(dialog->FindWindow(wxID_OK));
    });
    ASSERT_TRUE(dialogs.RunAutoRotate(layout));
    EXPECT_EQ(layout.GetAutoRotate(), 9);
}

TEST_F(CropDialogs, DuplicateDialogRefusesZeroThenMakesTheCopies) {
    // Three images, with only the middle one selected, so exactly one item is duplicated.
    t.AddImages(3)[1]->SetSelected(1);
    WxSettingsDialogs dialogs;
    EXPECT_TRUE(dialogs.Has(SettingsDialogs::Dialog::DuplicateSeveralTimes));
    wxTheApp->CallAfter([&] {
        auto* dialog = OpenDialog<CDuplicateDlg>();
        ASSERT_NE(dialog, nullptr);
        auto* count = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CDuplicateDlg::kIdCount));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->GetValue(), "1");
        // The count field opens with its text selected, so typing replaces it instead of
        // appending.
        EXPECT_EQ(count->GetStringSelection(), "1");
        count->SetFocus();
        count->SelectAll();
        Type("0");
        EXPECT_TRUE(PumpUntil([&] { return count->GetValue() == "0"; })) << "the typed count did not reach the field";
        Click(dialog->FindWindow(wxID_OK));
        // A count of 0 is refused with the integer-range message, and the dialog stays open. The
        // field keeps its text selected, so the next keystroke replaces the 0.
        EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_VALUE_RANGE_INT});
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(count->GetStringSelection(), "0");
        Type("3");
        EXPECT_TRUE(PumpUntil([&] { return count->GetValue() == "3"; })) << "the typed count did not reach the field";
        SavePng(dialog, "duplicate-dialog.png");
        Click(dialog->FindWindow(wxID_OK));
    });
    ASSERT_TRUE(dialogs.RunDuplicateSeveralTimes(layout));
    // Three existing items plus three copies of the selected one give 6 objects.
    EXPECT_EQ(CountObjects(layout.ItemListHead()), 6);
    EXPECT_EQ(undo.GetLastUndoCode(), 15);
}

}  // namespace
}  // namespace vx
