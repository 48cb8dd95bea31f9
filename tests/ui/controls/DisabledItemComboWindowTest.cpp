/*
 * Tests a combo box in the gallery window whose entries count as disabled when their item data is
 * 0. MakeCombo builds three entries with only the middle one grey and the first selected, so a
 * refused pick has a selection to fall back to. Each test then drives the popup with real keys,
 * clicks and pointer moves, and waits with PumpUntil. The tests check that a grey entry is refused
 * both by keyboard and by mouse, and that the owner gets exactly one wxEVT_COMBOBOX.
 */
#include "ui/support/GalleryFixture.h"

#include <wx/combo.h>
#include <wx/vlbox.h>

#include "ui/controls/CDisabledItemCombo.h"

namespace {

using DisabledItemComboWindow = Gallery;

CDisabledItemCombo* MakeCombo(wxWindow* parent) {
    auto* combo = new CDisabledItemCombo(parent, wxID_ANY, wxPoint(10, 10), wxSize(200, -1));
    for (const char* s : {"Erster", "Zweiter (grau)", "Dritter"}) combo->Append(s);
    combo->SetItemData(0, 1);
    // Entries 0 and 2 get item data 1, so entry 1 is the only grey one.
    combo->SetItemData(2, 1);  // entry 1 keeps item data 0: disabled
    combo->SetSelection(0);
    return combo;
}

TEST_F(DisabledItemComboWindow, EntriesWithoutItemDataAreDisabled) {
    auto* combo = MakeCombo(mPanel);
    combo->Append("Neu");
    // The appended entry never got item data, so it is disabled; -1 (no entry) counts as enabled.
    EXPECT_FALSE(combo->IsItemEnabled(3));
    EXPECT_TRUE(combo->IsItemEnabled(-1));
    EXPECT_TRUE(combo->IsItemEnabled(0));
}

TEST_F(DisabledItemComboWindow, GreyEntryByKeyboardRestoresThePreviousAndNotifiesOnce) {
    auto* combo = MakeCombo(mPanel);
    int events = 0;
    int lastSelection = -2;
    mPanel->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& e) {
        ++events;
        lastSelection = combo->GetSelection();
        e.Skip();
    });
    combo->SetFocus();
    // Focus may land on the combo itself or on a child window of it, so any of these counts as
    // focused.
    ASSERT_TRUE(PumpUntil([&] { return combo->HasFocus() || wxWindow::FindFocus() == combo ||
                                       (wxWindow::FindFocus() && wxWindow::FindFocus()->GetParent() == combo); }));
    combo->Popup();
    ASSERT_TRUE(PumpUntil([&] { return combo->IsPopupShown(); }));
    auto* rows = static_cast<wxVListBox*>(combo->GetPopupControl()->GetControl());
    // Down moves the popup's row from 0 to 1, the grey entry.
    mSim.Char(WXK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return rows->GetSelection() == 1; })) << "Down did not reach the grey entry";
    mSim.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !combo->IsPopupShown(); }));
    // The owner is told after the restore, from the queue: once that has run, and a
    // call queued behind it too, no second notice can be on its way.
    ASSERT_TRUE(PumpUntil([&] { return events > 0; })) << "the owner was not told";
    bool behind = false;
    // This call is queued behind the owner's notice, so once it has run, any second notice would
    // already have arrived.
    combo->CallAfter([&] { behind = true; });
    ASSERT_TRUE(PumpUntil([&] { return behind; })) << "the queue did not run";
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_EQ(combo->GetValue(), "Erster");
    EXPECT_EQ(events, 1);
    EXPECT_EQ(lastSelection, 0);
}

TEST_F(DisabledItemComboWindow, ClickOnAGreyRowLeavesThePopupOpen) {
    auto* combo = MakeCombo(mPanel);
    int events = 0;
    mPanel->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent&) { ++events; });
    combo->Popup();
    ASSERT_TRUE(PumpUntil([&] { return combo->IsPopupShown(); }));
    Pump(200);
    wxWindow* list = combo->GetPopupControl()->GetControl();
    // Three entries open a list four rows high, so the row height is a quarter of it: a client
    // height of 80 gives rows of 20, and the click at y 30 falls on row 1, the grey one.
    const int rowHeight = list->GetClientSize().y / 4;
    EXPECT_EQ(list->GetClientSize().y / rowHeight, 4);  // three entries open four rows high
    ClickAt(list, wxMOUSE_BTN_LEFT, wxPoint(30, rowHeight + rowHeight / 2));
    // The pointer moved on to the third row after the click: once the list follows it,
    // the click has been handled.
    const wxPoint third(30, 2 * rowHeight + rowHeight / 2);
    MoveTo(list, third);
    ASSERT_TRUE(PumpUntil([&] { return static_cast<wxVListBox*>(list)->GetSelection() == 2; }))
        << "the open list does not follow the pointer";
    EXPECT_TRUE(combo->IsPopupShown());
    EXPECT_EQ(combo->GetSelection(), 0);
    SavePng(mFrame, "CDisabledItemCombo-open.png");
    // A click on the enabled third row closes the popup and selects that row, with one notice.
    ClickAt(list, wxMOUSE_BTN_LEFT, third);
    ASSERT_TRUE(PumpUntil([&] { return !combo->IsPopupShown(); }));
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_EQ(events, 1);
}

}  // namespace
