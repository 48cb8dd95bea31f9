/*
 * Drives the image-size dialog and the cut-line dialog through their real controls, then checks
 * what reached the model. Each test builds a WindowFixture, opens the dialog through
 * WxSettingsDialogs, and acts on it inside Drive while the dialog runs. That means typing,
 * clicking boxes, switching tabs and pressing OK or Cancel. The test then compares the shown
 * texts, the image or layout values, and the undo stack.
 */
#include "DialogWindowFixture.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/dialogs/ImageSizeFixture.h"
#include "dialogs/CutLineController.h"
#include "dialogs/ImageSizeController.h"
#include "model/CLayoutSetting.h"
#include "support/RecordingApplicationState.h"
#include "ui/dialogs/CCutLineDlg.h"
#include "ui/dialogs/CImageSizeDlg.h"
#include "ui/document/WxSettingsDialogs.h"

namespace {

using namespace vx;
using namespace vx::dialogs;

// Shares the image-size fixture's undo member with the installed application state, so the
// dialogs' commits are recorded where the tests read GetLastUndoCode and CanUndo.
struct WindowFixture : test::ImageSizeFixture {
    test::InstalledApplicationState app;
    WxSettingsDialogs dialogs;
    WindowFixture() { app.undo = &undo; }
};

// Finds a child control by id and casts it to T, recording a failure that names the id when it is
// absent or of another type; the possibly null result is still returned.
template <class T = wxWindow>
T* Control(wxWindow* parent, int id) {
    T* window = dynamic_cast<T*>(parent->FindWindow(id));
    EXPECT_NE(window, nullptr) << "control " << id;
    return window;
}

using ImageSizeWindow = DialogWindow;

TEST_F(ImageSizeWindow, TypedWidthAndAutomaticFrameReachTheImage) {
    WindowFixture f;
    std::string heightShown, sizeLine;
    bool ratioEnabledWithFrame = true;
    // Drive takes two callables: the first opens the dialog and yields its result, and the second
    // acts on the dialog while it is shown.
    const bool ok = Drive<CImageSizeDlg>(
        [&] { return f.dialogs.RunImageSizeDialog(f.layout, false); },
        [&](CImageSizeDlg& dialog) {
            EXPECT_EQ(dialog.GetTitle(), wxString::FromUTF8("Bildgröße (Bild)"));
            wxWindow* sizePage = dialog.Tabs()->GetPage(0);
            // The image keeps its proportion, so 150 typed as width on an image of 1800 by 1200
            // gives 150 * 1200 / 1800 = 100 as the height the field shows.
            TypeInto(Control(sizePage, kWidthEdit), "150");
            heightShown = Control<wxTextCtrl>(sizePage, kHeightEdit)->GetValue().utf8_str();
            SavePng(&dialog, "image-size-tab-size.png");

            // The frame page is selected and given time to lay out before its controls are used.
            dialog.Tabs()->SetSelection(1);
            Pump(300);
            wxWindow* framePage = dialog.Tabs()->GetPage(1);
            ClickBox(Control(framePage, kFrameAuto));
            sizeLine = Control<wxStaticText>(framePage, kSizeLine)->GetLabel().utf8_str();
            SavePng(&dialog, "image-size-tab-frame.png");
            // Read after the automatic frame is chosen: the ratio option is expected to be
            // disabled while a frame is set.
            ratioEnabledWithFrame = Control(sizePage, kRatioRadio)->IsEnabled();

            ClickAt(Control(&dialog, wxID_OK));
        });
    EXPECT_TRUE(ok);
    EXPECT_EQ(heightShown, "100.00");
    EXPECT_EQ(sizeLine, "Breite : 159.88 mm  Höhe : 109.85 mm");
    EXPECT_FALSE(ratioEnabledWithFrame);
    // The frame adds its 70 on each side: 2126 + 2 * 70 = 2266 and 1417 + 2 * 70 = 1557, the size
    // expected below.
    EXPECT_EQ(f.image->GetSizePixel(), (LayoutPoint{2126, 1417}));
    EXPECT_EQ(f.image->GetFrameMode(), 1);
    EXPECT_EQ(f.image->GetFrame(), (LayoutRect{70, 70, 70, 70}));
    EXPECT_EQ(f.image->GetSize(), (LayoutPoint{2266, 1557}));
    EXPECT_EQ(f.undo.GetLastUndoCode(), 159);
}

TEST_F(ImageSizeWindow, RefusedWidthKeepsTheDialogOpenOnTheField) {
    WindowFixture f;
    test::RecordingMessagePort messages;
    test::ScopedPorts ports(&messages);
    bool focused = false;
    const bool ok = Drive<CImageSizeDlg>(
        [&] { return f.dialogs.RunImageSizeDialog(f.layout, false); },
        [&](CImageSizeDlg& dialog) {
            wxWindow* sizePage = dialog.Tabs()->GetPage(0);
            // A width of 5 is refused by OK; the dialog must stay open with focus back on the
            // width field.
            TypeInto(Control(sizePage, kWidthEdit), "5");
            ClickAt(Control(&dialog, wxID_OK));
            // The refusal arrives as a message through the recording port, so events are pumped
            // until one has been shown.
            EXPECT_TRUE(PumpUntil([&] { return !messages.shown.empty(); })) << "OK did not refuse the width";
            focused = wxWindow::FindFocus() == sizePage->FindWindow(kWidthEdit);
            EXPECT_TRUE(dialog.IsShown());
            ClickAt(Control(&dialog, wxID_CANCEL));
        });
    // Cancel ends the run, so Drive reports false and neither the image size nor the undo stack
    // changes.
    EXPECT_FALSE(ok);
    EXPECT_EQ(messages.Ids(), std::vector<int>{10410});
    EXPECT_TRUE(focused);
    EXPECT_EQ(f.image->GetSize(), (LayoutPoint{1800, 1200}));
    EXPECT_FALSE(f.undo.CanUndo());
}

using CutLineWindow = DialogWindow;

TEST_F(CutLineWindow, OtherCornerMarksReachTheLayout) {
    WindowFixture f;
    // Starts from a cut-line setting whose mode leaves the length field disabled, as the first
    // check inside the dialog expects.
    f.layout.CutLine() = CutLineSettings{0, 1, 142, 0, 0x000000};
    bool lengthEnabledAroundImage = true;
    const bool ok = Drive<CCutLineDlg>(
        [&] { return f.dialogs.RunCutLineDialog(f.layout); },
        [&](CCutLineDlg& dialog) {
            EXPECT_FALSE(Control(&dialog, kLengthEdit)->IsEnabled());
            // Choosing the other cut mode alone still leaves the length disabled; only the
            // corners-only mark enables it for the typed 20.
            ClickBox(Control(&dialog, kCutModeOther));
            lengthEnabledAroundImage = Control(&dialog, kLengthEdit)->IsEnabled();
            ClickBox(Control(&dialog, kCutCornersOnly));
            TypeInto(Control(&dialog, kLengthEdit), "20");
            SavePng(&dialog, "cut-lines.png");
            ClickAt(Control(&dialog, wxID_OK));
        });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(lengthEnabledAroundImage);
    EXPECT_EQ(f.layout.CutLine().mode, 2);
    EXPECT_EQ(f.layout.CutLine().markType, 2);
    // The 20 typed into the length field is stored as 283 in the layout's units.
    EXPECT_EQ(f.layout.CutLine().cornerLength, 283);
    EXPECT_EQ(f.layout.CutLine().cornerPosition, 0);
    EXPECT_EQ(f.undo.GetLastUndoCode(), 19);
    EXPECT_EQ(f.layout.GetDirty(), 1);
}

}  // namespace
