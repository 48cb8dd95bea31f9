/*
 * Opens the print-presets and output-colour dialogs without a modal loop against a printer manager
 * fed by two fake queues, and checks that each user action lands in the shared layout and in the
 * template change marks. The fixture prepares the queues, binds the manager to the program
 * services and to the layout, then syncs layout and driver before any test runs. Tests act with
 * real clicks (ClickAt, then PumpUntil for the result) or with hand-built events (Choose, Click)
 * and save screenshots along the way. Each test shows its dialog, waits until it is on the screen,
 * and destroys it at the end.
 */
#include "ui/support/GalleryFixture.h"

#include <wx/choice.h>
#include <wx/notebook.h>

#include "app/TemplateChangeMarks.h"
#include "model/CLayoutSetting.h"
#include "platform/driver/DescribedModuleLocator.h"
#include "printing/CPrinterManager.h"
#include "support/RecordingPorts.h"
#include "support/printing/FakeQueueSource.h"
#include "ui/dialogs/CMediaPresetPage.h"
#include "ui/dialogs/COutputColorDlg.h"
#include "ui/dialogs/CPaperPresetPage.h"
#include "ui/dialogs/CPrintPresetDlg.h"
#include "ui/support/ProgramServices.h"
#include "ui/support/RealInput.h"

namespace {

// Two queues of the shipped models and a reconciled portrait sheet bound to the manager.
struct PresetsWindow : Gallery {
    // The order matters: the queues must exist before the manager is built from them, and the
    // layout is set up and bound before the printer is selected and the sync runs.
    void SetUp() override {
        Gallery::SetUp();
        queues.Add("P44", "TEVRA Proof 44").isDefault = true;
        queues.Add("PA3", "TEVRA Proof A3");
        manager = std::make_unique<vx::CPrinterManager>(queues, vx::SystemDriverModules());
        services.Bind(*manager);
        layout.SetOrientation(1);
        layout.SetColor(2);
        layout.SetMediaType(1);
        layout.SetAutoMode(1);
        layout.SetUnit(1);
        layout.Texts().printerName = "P44";
        manager->BindLayout(&layout);
        manager->SelectPrinter("P44", -1);
        vx::SettingsChangeRecord record;
        // A failed sync aborts SetUp, so no test runs against a layout the driver has not
        // reconciled.
        ASSERT_TRUE(manager->SyncLayoutAndDriver(&record, true, 0, false, true));
    }
    void TearDown() override {
        // The layout is unbound before the manager is released, so the manager holds no pointer to
        // the layout while it is being destroyed.
        manager->BindLayout(nullptr);
        manager.reset();
        Gallery::TearDown();
    }
    static void Choose(wxChoice* choice, int index) {
        choice->SetSelection(index);
        wxCommandEvent e(wxEVT_CHOICE, choice->GetId());
        e.SetEventObject(choice);
        e.SetInt(index);
        // Unlike the preferences test, this sends the event straight to the choice's handler
        // chain; SetSelection alone notifies no handler.
        choice->GetEventHandler()->ProcessEvent(e);
    }
    static void Click(wxWindow* button, wxEventType type) {
        wxCommandEvent e(type, button->GetId());
        e.SetEventObject(button);
        // The int of 1 is what a checkbox event reads as checked; button events ignore it.
        e.SetInt(1);
        button->GetEventHandler()->ProcessEvent(e);
    }
    static int IndexOf(wxChoice* choice, const std::string& text) {
        // wxNOT_FOUND (-1) when the entry is missing, which is why callers check the index against
        // 0 before using it.
        return choice->FindString(wxString::FromUTF8(text));
    }

    // messages is declared before ports so that it exists when ports is built with its address,
    // and it outlives ports on destruction.
    vx::test::RecordingMessagePort messages;
    vx::test::ScopedPorts ports{&messages};
    vx::test::FakeQueueSource queues;
    vx::test::ProgramServices services;
    std::unique_ptr<vx::CPrinterManager> manager;
    vx::CLayoutSetting layout{true};
};

TEST_F(PresetsWindow, PaperTabChangesReachTheLayout) {
    vx::TemplateChangeMarks marks;
    // Marked beforehand so that the check after Show can prove the dialog cleared it.
    marks.Mark(vx::kRowName);  // the dialog starts its own marks afresh
    auto* dialog = new vx::CPrintPresetDlg(mFrame, *manager, layout, marks);
    dialog->Show();
    // WaitForWindow returns 0 when no window with this title appears, so everything below runs on
    // a mapped dialog.
    ASSERT_NE(vx::test::WaitForWindow(std::string(dialog->GetTitle().utf8_str())), 0u) << "the dialog is not on the screen";
    EXPECT_FALSE(marks.IsMarked(vx::kRowName));
    vx::CPaperPresetPage* paper = dialog->PaperPage();
    EXPECT_EQ(dialog->PrinterCombo()->GetStringSelection(), "P44");
    EXPECT_FALSE(paper->Spin()->IsEnabled());  // a sheet has no roll length
    SavePng(dialog, "CPrintPresetDlg-paper.png");

    // A real click arrives through the event loop, so the orientation is polled instead of read at
    // once.
    ClickAt(paper->Landscape());
    EXPECT_TRUE(PumpUntil([&] { return layout.GetOrientation() == 2; }));
    EXPECT_TRUE(paper->Landscape()->GetValue());
    EXPECT_FALSE(paper->Portrait()->GetValue());
    EXPECT_TRUE(marks.IsMarked(vx::kRowOrientation));

    const int a3 = IndexOf(paper->Size(), "A3 (297 x 420 mm)");
    ASSERT_GE(a3, 0);
    // Choosing the entry found by its text writes paper size 8 to the layout and marks the
    // paper-size row.
    Choose(paper->Size(), a3);
    EXPECT_EQ(layout.GetPaperSize(), 8);
    EXPECT_TRUE(marks.IsMarked(vx::kRowPaperSize));

    ASSERT_TRUE(paper->Centred()->IsEnabled());
    ClickAt(paper->Centred());
    EXPECT_TRUE(PumpUntil([&] { return layout.GetCentered() == 1; }));

    // The roll: the spin adds a page, the unit only reformats.
    const int roll = IndexOf(paper->Source(), "Rollenpapier");
    ASSERT_GE(roll, 0);
    // Choosing the roll source turns on banner mode and enables the spin that a sheet kept off.
    Choose(paper->Source(), roll);
    EXPECT_EQ(layout.GetBanner(), 1);
    EXPECT_TRUE(paper->Spin()->IsEnabled());
    const int32_t pages = layout.GetPageNum();
    // A single spin-up event adds one page to both the layout and the spin's value.
    wxSpinEvent up(wxEVT_SPIN_UP, paper->Spin()->GetId());
    up.SetEventObject(paper->Spin());
    paper->Spin()->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(layout.GetPageNum(), pages + 1);
    EXPECT_EQ(paper->Spin()->GetValue(), pages + 1);
    // The banner length is written straight into the layout, so the two unit choices after it only
    // change how the length label reads ("50.000" vs "1270.00"); the layout unit stays 1
    // throughout.
    layout.SetBannerLength(12700);
    Choose(paper->Unit(), 1);
    EXPECT_EQ(paper->Length()->GetLabel(), "50.000");
    Choose(paper->Unit(), 0);
    EXPECT_EQ(paper->Length()->GetLabel(), "1270.00");
    EXPECT_EQ(layout.GetUnit(), 1);
    Pump();
    SavePng(dialog, "CPrintPresetDlg-paper-roll.png");
    EXPECT_TRUE(messages.shown.empty());
    // The dialog was shown modeless and created with new, so Destroy frees it and the following
    // Pump lets the deletion run.
    dialog->Destroy();
    Pump();
}

TEST_F(PresetsWindow, PrinterAndMediaTabReachTheLayout) {
    vx::TemplateChangeMarks marks;
    auto* dialog = new vx::CPrintPresetDlg(mFrame, *manager, layout, marks);
    dialog->Show();
    ASSERT_NE(vx::test::WaitForWindow(std::string(dialog->GetTitle().utf8_str())), 0u) << "the dialog is not on the screen";

    // The media page is only shown after switching to its tab.
    dialog->Tabs()->SetSelection(1);
    Pump();
    vx::CMediaPresetPage* media = dialog->MediaPage();
    EXPECT_TRUE(media->IsShown());
    EXPECT_EQ(media->InkIcon(), vx::kIconInkColour);
    SavePng(dialog, "CPrintPresetDlg-quality.png");
    const int matt = IndexOf(media->Media(), "Proofpapier Halbmatt");
    ASSERT_GE(matt, 0);
    Choose(media->Media(), matt);
    EXPECT_EQ(layout.GetMediaType(), 3);
    EXPECT_TRUE(marks.IsMarked(vx::kRowMedia));
    // The ink choice turns colour to 1, marks the ink row and swaps the ink icon.
    ClickAt(media->Ink(vx::CMediaPresetPage::kBlack));
    EXPECT_TRUE(PumpUntil([&] { return layout.GetColor() == 1; }));
    EXPECT_TRUE(marks.IsMarked(vx::kRowInk));
    EXPECT_EQ(media->InkIcon(), vx::kIconInkBlack);
    // Sent as a checkbox event with the checked state, not as a real click.
    Click(media->VeryFast(), wxEVT_CHECKBOX);
    ClickAt(media->Optimise());
    EXPECT_TRUE(PumpUntil([&] { return layout.GetPreProcessing() == 1; }));
    Pump();
    SavePng(dialog, "CPrintPresetDlg-quality-black.png");

    dialog->Tabs()->SetSelection(0);
    // Switching to the printer tab and choosing PA3 moves the manager, the layout's printer name
    // and the printer mark together.
    Choose(dialog->PrinterCombo(), IndexOf(dialog->PrinterCombo(), "PA3"));
    EXPECT_EQ(manager->CurrentPrinter(), "PA3");
    EXPECT_EQ(layout.Texts().printerName, "PA3");
    EXPECT_TRUE(marks.IsMarked(vx::kRowPrinter));
    Pump();
    SavePng(dialog, "CPrintPresetDlg-PA3.png");
    EXPECT_TRUE(messages.shown.empty());
    dialog->Destroy();
    Pump();
}

TEST_F(PresetsWindow, OutputColourDialogWritesTheChosenProfile) {
    // Both flags start at 1 so that OK can be seen clearing them.
    layout.SetColorMatchPrinter(1);
    layout.SetRecommend(1);
    auto* dialog = new vx::COutputColorDlg(mFrame, layout, manager.get(),
                                           manager->List(vx::CPrinterManager::OptionList::MediaProfile));
    dialog->Show();
    ASSERT_NE(vx::test::WaitForWindow(std::string(dialog->GetTitle().utf8_str())), 0u) << "the dialog is not on the screen";
    auto* printer = static_cast<wxChoice*>(dialog->FindWindow(vx::COutputColorDlg::kPrinterProfile));
    auto* path = dialog->FindWindow(vx::COutputColorDlg::kPathText);
    ASSERT_TRUE(printer && path);
    // While the driver handles colour, the printer profile choice is disabled at index 0 and a
    // path is shown.
    EXPECT_FALSE(printer->IsEnabled());
    EXPECT_EQ(printer->GetSelection(), 0);
    EXPECT_FALSE(path->GetLabel().empty());
    SavePng(dialog, "COutputColorDlg-driver.png");

    // Switching to application matching enables the profile list; at least two entries are needed
    // to choose index 1.
    ClickAt(dialog->FindWindow(vx::COutputColorDlg::kApplication));
    ASSERT_TRUE(PumpUntil([&] { return printer->IsEnabled(); }));
    ASSERT_GT(printer->GetCount(), 1u);
    Choose(printer, 1);
    EXPECT_TRUE(path->GetLabel().empty());
    Pump();
    SavePng(dialog, "COutputColorDlg-application.png");
    // Read from the controller at the same index the choice took, so it can be compared with what
    // OK writes.
    const std::string chosen = dialog->Controller().PrinterList().At(1).description;
    ClickAt(dialog->FindWindow(wxID_OK));
    EXPECT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    // OK clears both flags, stores the chosen profile's description and marks the layout dirty.
    EXPECT_EQ(layout.GetColorMatchPrinter(), 0);
    EXPECT_EQ(layout.GetRecommend(), 0);
    EXPECT_EQ(layout.Texts().printerProfile, chosen);
    EXPECT_EQ(layout.GetDirty(), 1);
    EXPECT_TRUE(messages.shown.empty());
    dialog->Destroy();
    Pump();
}

}  // namespace
