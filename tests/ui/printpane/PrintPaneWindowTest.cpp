/*
 * Checks the print pane's own controls and the pane itself inside a gallery window, saving a
 * screenshot at each stage. The triangle section button and the arrow spin are tested alone for
 * where clicks count, their state and their range. A fixture builds a CMainFormView without a
 * printer manager over a prepared layout and a current template. Later tests build a second pane
 * bound to a manager over fake queues and drive paper, orientation, profile and the two dialog
 * buttons through the pane's own controls. They check that the layout changes, that rows are
 * marked, and that no message appears. The presets dialog and output colour fakes are installed as
 * host services only for the scope of a test.
 */
#include "ui/support/GalleryFixture.h"

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/spinbutt.h>

#include "app/TemplateChangeMarks.h"
#include "host/HostService.h"
#include "host/PrintPresetsDialog.h"
#include "printing/PrinterSetupServices.h"
#include <wx/button.h>
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "platform/driver/DescribedModuleLocator.h"
#include "printing/CPrinterManager.h"
#include "ui/support/ProgramServices.h"
#include "support/RecordingPorts.h"
#include "support/printing/FakeQueueSource.h"
#include "printing/SectionButtonGeometry.h"
#include "ui/printpane/CMainFormView.h"
#include "ui/printpane/CArrowSpin.h"
#include "ui/printpane/CSectionButton.h"

namespace {

using PrintPaneWindow = Gallery;

TEST_F(PrintPaneWindow, SectionButtonIsAnEvenTriangleThatTakesClicksInside) {
    // The sizes asked for are adjusted: 13×11 gives a 10×10 client area, and 41×41 below gives
    // 40×40.
    auto* button = new CSectionButton(mPanel, wxID_ANY, wxPoint(20, 20), wxSize(13, 11));
    EXPECT_EQ(button->GetClientSize(), wxSize(10, 10));
    // A new button starts in state 3; the section test shows 3 as closed and 1 as open.
    EXPECT_EQ(button->GetState(), 3);
    button->SetSize(41, 41);
    EXPECT_EQ(button->GetSize(), wxSize(40, 40));
    // The pixel check below looks for this fill colour.
    button->SetFillColor(wxColour(0x28, 0x28, 0x28));
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    // A click is handled when its release has reached the button.
    int releases = 0;
    // Skip lets the button's own handler still get the release after it is counted.
    button->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent& e) {
        ++releases;
        e.Skip();
    });
    Pump(200);
    SavePng(mPanel, "CSectionButton-right.png");
    // Right: the top-right corner of the square is outside the triangle.
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(Grab(button), {10, 19}) == wxColour(0x28, 0x28, 0x28); }));
    // The top-right corner of the 40×40 square: the release arrives, but no button event fires.
    ClickAt(button, wxMOUSE_BTN_LEFT, wxPoint(36, 3));
    ASSERT_TRUE(PumpUntil([&] { return releases == 1; })) << "the click did not reach the button";
    EXPECT_EQ(clicks, 0);
    // A point inside the right-pointing triangle, so this click fires the button event.
    ClickAt(button, wxMOUSE_BTN_LEFT, wxPoint(10, 20));
    EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
    // State 1 points the triangle down, so the area that takes clicks changes.
    button->SetState(1);
    EXPECT_EQ(button->GetState(), 1);
    Pump();
    SavePng(mPanel, "CSectionButton-down.png");
    ClickAt(button, wxMOUSE_BTN_LEFT, wxPoint(3, 36));  // below-left: outside a downward triangle
    // Three releases, one for each click so far, whether or not it hit the triangle.
    ASSERT_TRUE(PumpUntil([&] { return releases == 3; })) << "the click did not reach the button";
    EXPECT_EQ(clicks, 1);
}

TEST_F(PrintPaneWindow, ArrowSpinStepsByItsHalvesWithinItsRange) {
    auto* spin = new CArrowSpin(mPanel, wxID_ANY, wxPoint(20, 20), wxSize(18, 27));
    // A range of two values, so one step up already reaches the top.
    spin->SetRange(1, 2);
    spin->SetValue(1);
    std::vector<int> steps;
    spin->Bind(wxEVT_SPIN_UP, [&](wxSpinEvent&) { steps.push_back(1); });
    spin->Bind(wxEVT_SPIN_DOWN, [&](wxSpinEvent&) { steps.push_back(-1); });
    // A click is handled when its release has reached the spin button.
    int releases = 0;
    spin->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent& e) {
        ++releases;
        e.Skip();
    });
    Pump();
    SavePng(mPanel, "CArrowSpin.png");
    // The upper half of the 18×27 spin steps up from 1 to 2.
    ClickAt(spin, wxMOUSE_BTN_LEFT, wxPoint(9, 5));
    ASSERT_TRUE(PumpUntil([&] { return steps.size() == 1; }));
    EXPECT_EQ(spin->GetValue(), 2);
    ClickAt(spin, wxMOUSE_BTN_LEFT, wxPoint(9, 5));  // at the top of the range
    // Waits on the release rather than a step, because at the top of the range no step event
    // comes.
    ASSERT_TRUE(PumpUntil([&] { return releases == 2; })) << "the click did not reach the spin button";
    EXPECT_EQ(steps, std::vector<int>{1});
    // The lower half steps down again, back to 1.
    ClickAt(spin, wxMOUSE_BTN_LEFT, wxPoint(9, 22));
    ASSERT_TRUE(PumpUntil([&] { return steps.size() == 2; }));
    EXPECT_EQ(steps.back(), -1);
    EXPECT_EQ(spin->GetValue(), 1);
}

struct PaneFixture : Gallery {
    void SetUp() override {
        Gallery::SetUp();
        // The frame is sized to hold the 380×700 pane.
        mFrame->SetSize(wxSize(420, 760));
        // Passed a null manager, so this pane is not bound to any printers.
        pane = new CMainFormView(mPanel, nullptr);
        pane->SetSize(0, 0, 380, 700);
        layout.SetBaseImage(std::make_unique<vx::CImageObj>(true, "BaseImage"));
        layout.SetOrientation(1);
        layout.SetColor(256);
        layout.Texts().printerName = "P44";
        // The template info is shared by the whole process, so it is emptied before and after each
        // test to keep the tests apart.
        vx::CurrentTemplateInfo().RemoveAll();
        vx::TemplateInfo info;
        info.Path = "/vorlagen/Karte.kqf";
        info.Comment = "Postkarte";
        // The pane's list shows this template; row 0 reads its file name.
        vx::SetCurrentTemplateInfo(info);
        Pump();
    }
    void TearDown() override {
        vx::CurrentTemplateInfo().RemoveAll();
        Gallery::TearDown();
    }
    CMainFormView* pane = nullptr;
    vx::CLayoutSetting layout{true};
};

using PrintPane = PaneFixture;

TEST_F(PrintPane, ShowsThreeSectionsAndTheListWithPencils) {
    pane->LoadDocumentSettings(layout);
    // The mark is what makes the layout dirty and puts the pencil image on the marked row, which
    // the test expects at index 8.
    pane->Marks().Mark(vx::kRowInk);
    pane->UpdateTemplateSettingsText(layout);
    Pump(200);
    wxListCtrl* list = pane->TemplateList();
    // Thirteen rows, the first one holding the template's name.
    ASSERT_EQ(list->GetItemCount(), 13);
    EXPECT_EQ(list->GetItemText(0, 0), "Name");
    EXPECT_EQ(list->GetItemText(0, 1), "Karte.kqf");
    EXPECT_EQ(list->GetItemText(8, 1), "Greyvance Photo");
    wxListItem item;
    item.SetId(8);
    item.SetMask(wxLIST_MASK_IMAGE);
    ASSERT_TRUE(list->GetItem(item));
    EXPECT_EQ(item.GetImage(), 1);  // the pencil
    item.SetId(7);
    ASSERT_TRUE(list->GetItem(item));
    EXPECT_EQ(item.GetImage(), 0);
    // A marked row is unsaved work until the binding settles.
    EXPECT_EQ(layout.GetDirty(), 1);
    // Once the binding settles, the dirty flag that the mark set is cleared.
    pane->OnBindingSettled();
    EXPECT_EQ(layout.GetDirty(), 0);

    // The streamed id names the control when one of them is hidden.
    for (auto c : {vx::kPaneSection1Title, vx::kPaneSection2Title, vx::kPaneSection3Title, vx::kPanePrinterCombo,
                   vx::kPaneTemplateList})
        EXPECT_TRUE(pane->PaneControl(c)->IsShown()) << c;
    EXPECT_FALSE(pane->PaneControl(vx::kPaneProfileCombo)->IsShown());  // colour management starts closed
    // The roll's unit reads "mm", not "...": its drop-down has its room, inside its group
    // and clear of the spin buttons.
    wxWindow* unit = pane->PaneControl(vx::kPaneUnitCombo);
    // At least its best width, so the unit text is not cut short.
    EXPECT_GE(unit->GetSize().x, unit->GetBestSize().x);
    EXPECT_TRUE(pane->PaneControl(vx::kPaneLengthGroup)->GetRect().Contains(unit->GetRect()));
    EXPECT_FALSE(pane->PaneControl(vx::kPaneLengthSpin)->GetRect().Intersects(unit->GetRect()));
    SavePng(mFrame, "CMainFormView.png");
}

TEST_F(PrintPane, SectionButtonsHideAndShowTheirControls) {
    // Taken while every section is open, to show that the list moves up when section 1 closes.
    const int listTop = pane->PaneControl(vx::kPaneTemplateList)->GetPosition().y;
    // The first section starts open; a click closes it and it reports state 3.
    ClickAt(pane->SectionButton(0));
    ASSERT_TRUE(PumpUntil([&] { return pane->SectionButton(0)->GetState() == 3; }));
    EXPECT_FALSE(pane->PaneControl(vx::kPanePrinterCombo)->IsShown());
    EXPECT_FALSE(pane->PaneControl(vx::kPaneMorePrint)->IsShown());
    EXPECT_LT(pane->PaneControl(vx::kPaneTemplateList)->GetPosition().y, listTop);
    SavePng(mFrame, "CMainFormView-section1-closed.png");

    // Section 2 starts closed; opening it shows the profile list.
    ClickAt(pane->SectionButton(1));
    ASSERT_TRUE(PumpUntil([&] { return pane->SectionButton(1)->GetState() == 1; }));
    EXPECT_TRUE(pane->PaneControl(vx::kPaneProfileCombo)->IsShown());

    ClickAt(pane->SectionButton(0));
    ASSERT_TRUE(PumpUntil([&] { return pane->SectionButton(0)->GetState() == 1; }));
    EXPECT_TRUE(pane->PaneControl(vx::kPanePrinterCombo)->IsShown());
    SavePng(mFrame, "CMainFormView-all-open.png");
}

// The shipped file queue's model behind two queues, driven through the pane's own controls.
TEST_F(PrintPane, PaperAndLandscapeOnTheControlsChangeTheLayout) {
    // Ports and services are scoped to this test and removed when their objects go out of scope.
    vx::test::RecordingMessagePort messages;
    vx::test::ScopedPorts ports{&messages};
    vx::test::FakeQueueSource queues;
    queues.Add("P44", "TEVRA Proof 44").isDefault = true;
    queues.Add("P24", "TEVRA Proof 24");
    vx::CPrinterManager manager(queues, vx::SystemDriverModules());
    vx::test::ProgramServices services;
    // Binds the manager as the program service that the pane looks up.
    services.Bind(manager);

    // The fixture's unbound pane is hidden so that the bound one is what the screenshot shows.
    pane->Hide();
    auto* bound = new CMainFormView(mPanel, &manager);
    bound->SetSize(0, 0, 380, 700);
    // Model and name match the default queue, so the pane finds its printer without a message.
    layout.Texts().printerModel = "TEVRA Proof 44";
    layout.Texts().printerName = "P44";
    bound->LoadDocumentSettings(layout);
    Pump();
    EXPECT_TRUE(messages.shown.empty());
    auto* paper = static_cast<wxChoice*>(bound->PaneControl(vx::kPanePaperCombo));
    ASSERT_GT(paper->GetCount(), 1u);
    const int16_t paperBefore = layout.GetPaperSize();
    // Picks whichever of the first two entries is not selected now.
    const int target = paper->GetSelection() == 0 ? 1 : 0;
    paper->SetSelection(target);
    wxCommandEvent chosen(wxEVT_CHOICE, paper->GetId());
    chosen.SetEventObject(paper);
    chosen.SetInt(target);
    // SetSelection alone sends no event, so the choice event is built and processed by hand, as a
    // user's pick would send it.
    paper->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_NE(layout.GetPaperSize(), paperBefore);
    EXPECT_EQ(paper->GetSelection(), target);
    EXPECT_TRUE(bound->Marks().IsMarked(vx::kRowPaperSize));

    ClickAt(bound->PaneControl(vx::kPaneLandscape));
    // The fixture set orientation 1; the landscape control turns it to 2, whose list text is
    // checked below.
    EXPECT_TRUE(PumpUntil([&] { return layout.GetOrientation() == 2; }));
    EXPECT_TRUE(bound->Marks().IsMarked(vx::kRowOrientation));
    EXPECT_EQ(bound->TemplateList()->GetItemText(vx::kRowOrientation, 1), "Querformat");
    SavePng(mFrame, "CMainFormView-bound.png");
    EXPECT_TRUE(messages.shown.empty());
    // Destroyed while the manager on the stack, which the pane holds a pointer to, is still alive.
    bound->Destroy();
    Pump();
}

// Presets dialog that counts its runs, sets colour 1, marks the ink row and returns ok as its
// answer.
struct FakePresets : vx::PrintPresetsDialog {
    bool ok = true;
    int runs = 0;
    bool Run(vx::CLayoutSetting& layout, vx::TemplateChangeMarks& marks) override {
        ++runs;
        layout.SetColor(1);
        marks.Mark(vx::kRowInk);
        return ok;
    }
};

// Output colour dialog whose answer the test chooses; when it answers yes and has a layout, it
// turns printer colour matching on.
struct FakeOutputColour : vx::PrinterSetupServices {
    bool answer = true;
    int runs = 0;
    vx::CLayoutSetting* layout = nullptr;
    bool RunOutputColorDialog() override {
        ++runs;
        if (answer && layout) layout->SetColorMatchPrinter(1);
        return answer;
    }
    // The paper query is not used in this test and answers 0.
    int QueryPrinterPaperCaps(int32_t, int32_t, bool, int32_t, vx::LayoutPoint) override { return 0; }
};

// The two "Mehr..." buttons run their dialogs on the bound layout; without a presets
// dialog the first stays disabled.
TEST_F(PrintPane, MoreButtonsRunTheirDialogsAndTheProfileListFollows) {
    vx::test::RecordingMessagePort messages;
    vx::test::ScopedPorts ports{&messages};
    vx::test::FakeQueueSource queues;
    queues.Add("P44", "TEVRA Proof 44").isDefault = true;
    vx::CPrinterManager manager(queues, vx::SystemDriverModules());
    vx::test::ProgramServices services;
    services.Bind(manager);
    FakeOutputColour output;
    output.layout = &layout;
    // Installed for the whole test; the presets dialog is installed later, once the first button
    // has been seen disabled.
    vx::ScopedHostService<vx::PrinterSetupServices> installOutput{&output};

    pane->Hide();
    auto* bound = new CMainFormView(mPanel, &manager);
    bound->SetSize(0, 0, 380, 700);
    // Opens section 2 so that the profile list is shown; ArrangeSections lays out the change at
    // once.
    bound->SectionButton(1)->SetState(1);
    bound->ArrangeSections();
    layout.Texts().printerModel = "TEVRA Proof 44";
    // Colour 2 with printer matching off and the recommendation on: the profile list starts
    // enabled, on entry 0.
    layout.SetColor(2);
    layout.SetColorMatchPrinter(0);
    layout.SetRecommend(1);
    bound->LoadDocumentSettings(layout);
    Pump();
    wxWindow* more = bound->PaneControl(vx::kPaneMorePrint);
    wxWindow* moreColour = bound->PaneControl(vx::kPaneMoreColour);
    auto* profiles = static_cast<wxChoice*>(bound->PaneControl(vx::kPaneProfileCombo));
    // No presets dialog is installed yet, so the first button is grey.
    EXPECT_FALSE(more->IsEnabled());
    EXPECT_TRUE(moreColour->IsEnabled());
    ASSERT_GE(profiles->GetCount(), 2u);
    EXPECT_EQ(profiles->GetString(0), "Von TEVRA empfohlen");
    EXPECT_EQ(profiles->GetSelection(), 0);
    EXPECT_TRUE(profiles->IsEnabled());

    // Another profile chosen on the list is the layout's, and unsaved.
    layout.SetDirty(0);
    // The dirty flag was cleared just before, so the check below shows only the effect of this
    // pick.
    profiles->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, profiles->GetId());
    chosen.SetEventObject(profiles);
    chosen.SetInt(1);
    profiles->GetEventHandler()->ProcessEvent(chosen);
    // Choosing a named profile turns the recommendation off and stores that profile's text in the
    // layout.
    EXPECT_EQ(layout.GetRecommend(), 0);
    EXPECT_EQ(wxString::FromUTF8(layout.Texts().printerProfile), profiles->GetString(1));
    EXPECT_EQ(layout.GetDirty(), 1);

    // The output colour dialog lets the printer match colours: the list shows the
    // recommendation and is closed; a cancelled dialog changes nothing.
    output.answer = false;
    ClickAt(moreColour);
    // The pane reads the dialog's answer as it returns: once it ran, the click is done.
    ASSERT_TRUE(PumpUntil([&] { return output.runs == 1; })) << "the button did not run the dialog";
    // The cancelled dialog left the earlier pick, entry 1, in place.
    EXPECT_EQ(profiles->GetSelection(), 1);
    output.answer = true;
    ClickAt(moreColour);
    // An accepted dialog turns matching on: the list is disabled and returns to the
    // recommendation.
    EXPECT_TRUE(PumpUntil([&] { return !profiles->IsEnabled(); }));
    EXPECT_EQ(profiles->GetSelection(), 0);

    FakePresets presets;
    vx::ScopedHostService<vx::PrintPresetsDialog> installPresets{&presets};
    // The refresh is what makes the pane see the presets dialog installed just above.
    bound->RefreshControls(true);
    EXPECT_TRUE(more->IsEnabled());
    ClickAt(more);
    ASSERT_TRUE(PumpUntil([&] { return presets.runs == 1; }));
    // The fake dialog set colour 1, and the ink row's text follows it.
    EXPECT_EQ(layout.GetColor(), 1);
    EXPECT_TRUE(bound->Marks().IsMarked(vx::kRowInk));
    EXPECT_EQ(bound->TemplateList()->GetItemText(vx::kRowInk, 1), "Schwarz");

    // The spin button is large enough to hit its two halves.
    auto* spin = static_cast<CArrowSpin*>(bound->PaneControl(vx::kPaneLengthSpin));
    EXPECT_GE(spin->GetSize().y, 20);
    EXPECT_GE(spin->GetSize().x, 12);
    SavePng(mFrame, "CMainFormView-colour.png");
    EXPECT_TRUE(messages.shown.empty());
    bound->Destroy();
    Pump();
}

}  // namespace
