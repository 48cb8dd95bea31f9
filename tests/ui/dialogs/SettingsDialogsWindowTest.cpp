/*
 * Drives each dialog of the bound SettingsDialogs through its real controls in a shown modal
 * window, then checks what OK wrote into the layout and the undo store. The fixture installs a
 * recording message port, a recording application state and the WxSettingsDialogs as host services
 * for each test. Each test builds a Document and calls RunDriven, which queues a callback that
 * waits for the modal dialog, works its controls, saves a screenshot and clicks OK, and only then
 * enters the blocking open call. The checks after RunDriven read the model state the dialog left
 * behind.
 */
#include "ui/support/GalleryFixture.h"

#include <functional>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "core/model/LayoutFixture.h"
#include "host/HostService.h"
#include "model/CImageObj.h"
#include "model/Relayout.h"
#include "model/UndoStore.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"
#include "ui/controls/CDisabledItemCombo.h"
#include "ui/controls/CIconButton.h"
#include "ui/dialogs/CLabelDlg.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {
namespace {

// The bound dialogs, the application's undo store, a recording view and messages.
class SettingsDialogWindow : public Gallery {
protected:
    // Members initialise in declaration order and are destroyed in reverse, so each scoped
    // installer comes after the object it points to and is removed before that object goes away.
    test::RecordingHost host;
    test::RecordingMessagePort messages;
    test::ScopedPorts ports{&messages};
    UndoStore undo;
    test::RecordingApplicationState app;
    ScopedHostService<ApplicationState> installApp{&app};
    WxSettingsDialogs dialogs;
    ScopedHostService<SettingsDialogs> installDialogs{&dialogs};

    void SetUp() override {
        Gallery::SetUp();
        // Set after Gallery::SetUp so the dialogs' undo steps land in this test's own store, which
        // the tests read with GetLastUndoCode.
        app.undo = &undo;
    }

    // Returns the first top-level wxDialog that is modal, or nullptr when there is none; used both
    // to wait for the dialog to appear and to see it close.
    static wxDialog* ModalDialog() {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) return d;
        return nullptr;
    }
    // A missing control, or one of another type, records a non-fatal failure naming the id and
    // returns nullptr.
    template <class T> static T* Control(wxDialog* d, int id) {
        T* c = dynamic_cast<T*>(d->FindWindow(id));
        EXPECT_NE(c, nullptr) << "control " << id;
        return c;
    }

    /// Runs open (which shows a modal dialog) while drive works its controls; then OK is
    /// clicked. A dialog still open afterwards is cancelled, so no test hangs.
    bool RunDriven(const std::function<bool()>& open, const std::function<void(wxDialog*)>& drive,
                   const std::string& png) {
        // Set only once OK has been clicked, so a dialog that never appeared fails the check after
        // open returns instead of passing unnoticed.
        bool driven = false;
        // Queued before open enters its modal loop; that loop's event processing runs the
        // callback, which is how the drive code acts while open is blocked.
        wxTheApp->CallAfter([&] {
            // Waits until the dialog is on screen so clicks and the screenshot hit painted
            // controls.
            PumpUntil([] { return ModalDialog() && ModalDialog()->IsShownOnScreen(); });
            wxDialog* d = ModalDialog();
            if (!d) return;
            // Lets layout and pending events settle before the controls are worked, and again
            // before the screenshot.
            Pump(200);
            drive(d);
            Pump(200);
            SavePng(d, png);
            ClickAt(d->FindWindow(wxID_OK));
            driven = true;
            // If the dialog stays modal after OK, it is ended with Cancel so open returns.
            PumpUntil([&] { return !ModalDialog(); });
            if (wxDialog* still = ModalDialog()) still->EndModal(wxID_CANCEL);
        });
        const bool ok = open();
        EXPECT_TRUE(driven);
        return ok;
    }
};

// A 2976 x 4209 layout with unit 1, a base image and four 600 x 400 images, each framed 90 on
// every side, with the first image current and laid out once.
struct Document : test::TestLayout {
    std::vector<CImageObj*> images;
    Document() : TestLayout(2976, 4209, 100) {
        layout.SetUnit(1);
        layout.SetBaseImage(std::make_unique<CImageObj>(true, "BaseImage"));
        images = AddImages(4, 600, 400);
        for (CImageObj* p : images) p->SetFrame({90, 90, 90, 90});
        layout.SetCurrentItem(images[0]);
        EXPECT_EQ(Relayout(layout), 1);
    }
};

// Button 3822 checked and 3826 unchecked after one click show the buttons act as one choice; the
// typed spacing reaches the layout while the dialog is still open, and OK keeps the same value.
TEST_F(SettingsDialogWindow, AlignmentFollowsARadioAndATypedSpacing) {
    Document doc;
    ASSERT_TRUE(dialogs.Has(SettingsDialogs::Dialog::ImageAlign));
    const bool ok = RunDriven([&] { return dialogs.RunImageAlign(doc.layout); },
                              [&](wxDialog* d) {
                                  ClickAt(Control<CIconButton>(d, 3822));
                                  // The click is handled asynchronously, so the state is awaited
                                  // first; the message says which step failed.
                                  EXPECT_TRUE(PumpUntil([&] { return Control<CIconButton>(d, 3822)->IsChecked(); }))
                                      << "the click did not reach the button";
                                  EXPECT_TRUE(Control<CIconButton>(d, 3822)->IsChecked());
                                  EXPECT_FALSE(Control<CIconButton>(d, 3826)->IsChecked());
                                  auto* spacing = Control<wxTextCtrl>(d, 1151);
                                  ClickAt(spacing);
                                  spacing->SelectAll();
                                  Type("5");
                                  EXPECT_TRUE(PumpUntil([&] { return spacing->GetValue() == "5"; }))
                                      << "the typed spacing did not reach the field";
                                  EXPECT_EQ(doc.layout.GetSpace().x, 71);  // live
                              },
                              "alignment_dialog.png");
    EXPECT_TRUE(ok);
    // After OK the alignment chosen by the button is stored and the last undo step has code 18.
    EXPECT_EQ(doc.layout.GetAlign().x, 1);
    EXPECT_EQ(doc.layout.GetSpace().x, 71);
    EXPECT_EQ(undo.GetLastUndoCode(), 18);
}

// Area mode 0 starts with the top margin field disabled; the radio click must enable it before
// typing is possible.
TEST_F(SettingsDialogWindow, MarginsTakeATypedTopMargin) {
    Document doc;
    doc.layout.SetLayoutAreaMode(0);
    const bool ok = RunDriven([&] { return dialogs.RunMargins(doc.layout); },
                              [&](wxDialog* d) {
                                  auto* top = Control<wxTextCtrl>(d, 3804);
                                  EXPECT_FALSE(top->IsEnabled());
                                  ClickAt(Control<wxRadioButton>(d, 3711));
                                  EXPECT_TRUE(PumpUntil([&] { return top->IsEnabled(); }))
                                      << "the click on the radio did not enable the margin";
                                  ClickAt(top);
                                  top->SelectAll();
                                  Type("20");
                              },
                              "margins_dialog.png");
    EXPECT_TRUE(ok);
    // No message was shown, so the typed margin was accepted; it then appears as 283 in both the
    // area margin and the page top.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(doc.layout.GetLayoutAreaMode(), 1);
    EXPECT_EQ(doc.layout.GetLayoutAreaMgn().top, 283);
    EXPECT_EQ(doc.layout.GetPage().top, 283);
    EXPECT_EQ(undo.GetLastUndoCode(), 23);
}

// With the label placed on side 3 beforehand, the caption combo offers item 3 disabled; the dialog
// then stores the typed text, side 2 and the checked box.
TEST_F(SettingsDialogWindow, CaptionTakesTextAndSide) {
    Document doc;
    doc.images[0]->SetLabelLocation(3);
    const bool ok = RunDriven([&] { return dialogs.RunCaption(doc.layout, false); },
                              [&](wxDialog* d) {
                                  // The title is compared from UTF-8 so the umlaut matches on
                                  // every platform.
                                  EXPECT_EQ(d->GetTitle(), wxString::FromUTF8("Bildunter-/überschrift(Bild)"));
                                  auto* combo = Control<CDisabledItemCombo>(d, 3817);
                                  EXPECT_FALSE(combo->IsItemEnabled(3));
                                  auto* text = Control<wxTextCtrl>(d, 1148);
                                  ClickAt(text);
                                  Type("Strand");
                                  EXPECT_TRUE(PumpUntil([&] { return text->GetValue() == "Strand"; }))
                                      << "the typed caption did not reach the field";
                                  // wxComboBox::Select does not emit wxEVT_COMBOBOX, so the event
                                  // is built and processed by hand to run the dialog's handler as
                                  // a user choice would.
                                  combo->SetFocus();
                                  combo->Select(2);
                                  wxCommandEvent chosen(wxEVT_COMBOBOX, 3817);
                                  chosen.SetInt(2);
                                  chosen.SetEventObject(combo);
                                  combo->ProcessWindowEvent(chosen);
                                  ClickAt(Control<wxCheckBox>(d, 3818));
                                  EXPECT_TRUE(PumpUntil([&] {
                                      // The sample is grabbed repeatedly until it has repainted;
                                      // the pixel at 120,80 turning grey 128 is taken as the sign
                                      // of the checked side.
                                      return PixelAt(Grab(d->FindWindow(3826)), {120, 80}) == wxColour(128, 128, 128);
                                  })) << "the sample does not show the checked side";
                                  const wxImage sample = Grab(d->FindWindow(3826));
                                  EXPECT_EQ(PixelAt(sample, {120, 80}), wxColour(128, 128, 128));
                              },
                              "caption_dialog.png");
    EXPECT_TRUE(ok);
    EXPECT_EQ(doc.images[0]->GetCaptionText(), "Strand");
    EXPECT_EQ(doc.images[0]->GetCaptionLocation(), 2);
    EXPECT_EQ(doc.images[0]->GetCaptionUpsideDown(), 1);
    EXPECT_EQ(undo.GetLastUndoCode(), 34);
}

// Ticking rows 0 and 1 fills the label combo with "Nummer - Name" and, after OK, sets the first
// image's label selection to 0x3, one bit for each ticked row.
TEST_F(SettingsDialogWindow, LabelsTakeTickedItems) {
    Document doc;
    const bool ok = RunDriven([&] { return dialogs.RunLabels(doc.layout, false); },
                              [&](wxDialog* d) {
                                  auto* list = Control<wxListCtrl>(d, 3819);
                                  auto* combos = Control<CDisabledItemCombo>(d, 3813);
                                  EXPECT_FALSE(combos->IsItemEnabled(13));
                                  for (long row : {0L, 1L}) {
                                      wxRect r;
                                      list->GetItemRect(row, r);
                                      ClickAt(list, wxMOUSE_BTN_LEFT, wxPoint(r.x + 10, r.y + r.height / 2));
                                      // The click aims at the row's left edge; where the toolkit
                                      // draws the box elsewhere, the item is checked directly and
                                      // the check event sent so the dialog still sees it.
                                      if (!list->IsItemChecked(row)) {  // the toolkit's box lies elsewhere
                                          list->CheckItem(row, true);
                                          wxListEvent e(wxEVT_LIST_ITEM_CHECKED, list->GetId());
                                          e.m_itemIndex = row;
                                          list->ProcessWindowEvent(e);
                                      }
                                  }
                                  EXPECT_EQ(combos->GetValue(), "Nummer - Name");
                              },
                              "labels_dialog.png");
    EXPECT_TRUE(ok);
    EXPECT_EQ(doc.images[0]->GetLabelSelection(), 0x3u);
    EXPECT_FALSE(doc.images[0]->GetLabelText().empty());
    EXPECT_EQ(undo.GetLastUndoCode(), 33);
}

// The dialog edits a copy: header text stays 0 while it is open, and only OK writes the typed
// height, the ticked boxes and undo code 21 into the layout.
TEST_F(SettingsDialogWindow, HeaderFooterTakesATypedHeightOnlyAfterOk) {
    Document doc;
    doc.layout.SetHeaderOffset(100);
    doc.layout.SetFooterOffset(100);
    const bool ok = RunDriven([&] { return dialogs.RunHeaderFooter(doc.layout); },
                              [&](wxDialog* d) {
                                  auto* height = Control<wxTextCtrl>(d, 1154);
                                  ClickAt(height);
                                  height->SelectAll();
                                  Type("12");
                                  ClickAt(Control<wxCheckBox>(d, 1081));
                                  ClickAt(Control<wxCheckBox>(d, 1033));
                                  // Clicking box 1033 enables 1034; waiting for that shows the
                                  // click was handled.
                                  EXPECT_TRUE(PumpUntil([&] { return Control<wxCheckBox>(d, 1034)->IsEnabled(); }))
                                      << "the click on the footer box did not enable its neighbour";
                                  EXPECT_EQ(doc.layout.GetHeaderText(), 0);  // only the copy changes
                              },
                              "header_footer_dialog.png");
    EXPECT_TRUE(ok);
    EXPECT_EQ(doc.layout.GetHeaderOffset(), 170);
    EXPECT_EQ(doc.layout.GetHeaderText(), 1);
    EXPECT_EQ(doc.layout.GetHeaderShow(), 1);
    EXPECT_EQ(undo.GetLastUndoCode(), 21);
}

}  // namespace
}  // namespace vx
