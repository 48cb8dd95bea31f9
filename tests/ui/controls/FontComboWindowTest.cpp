/*
 * Window tests for the font combo, the plain combo's text selection, the drop-down width helpers
 * and a panel that holds one of each custom control. Each test builds its controls on mPanel and
 * lets events run with Pump or PumpUntil. It then checks control state or pixels grabbed from the
 * screen, writing PNG pictures along the way. Controls are created with new and parented to
 * mPanel, so wx destroys them with the panel.
 */
#include "ui/support/GalleryFixture.h"

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/vlbox.h>
#include <wx/stattext.h>

#include "dialogs/FontList.h"
#include "ui/controls/CDisabledItemCombo.h"
#include "ui/controls/CFontComboBox.h"
#include "ui/controls/CFontComboBoxBase.h"
#include "ui/controls/CIconButton.h"
#include "ui/controls/CNumEdit.h"
#include "ui/controls/COwnerDrawListCtrl.h"
#include "ui/controls/ColourSwatchButton.h"
#include "ui/controls/ControlUtilities.h"

namespace {

using FontComboWindow = Gallery;
using ControlGallery = Gallery;

// FillFonts with no arguments lists the machine's fonts, so this test needs "DejaVu Sans"
// installed. After a fill the first entry is selected.
TEST_F(FontComboWindow, ListsTheMachinesOutlineFontsWithTheirPicture) {
    auto* combo = new CFontComboBox(mPanel, wxID_ANY, wxPoint(10, 10), wxSize(220, -1));
    combo->FillFonts();
    const int dejaVu = combo->FindString("DejaVu Sans", true);
    ASSERT_NE(dejaVu, wxNOT_FOUND);
    ASSERT_NE(combo->Entry(static_cast<unsigned>(dejaVu)), nullptr);
    EXPECT_EQ(combo->Entry(static_cast<unsigned>(dejaVu))->kind, vx::dialogs::kFontKindOutline);
    EXPECT_EQ(combo->GetSelection(), 0);

    // With false, a lower-case prefix still finds "DejaVu Sans", so this match ignores case and
    // needs no full name. A plain refill then keeps that choice.
    combo->SelectByText("dejavu s", false);
    wxString text;
    combo->GetCurText(text);
    EXPECT_EQ(text, "DejaVu Sans");
    combo->FillFonts();  // a refill keeps the choice
    combo->GetCurText(text);
    EXPECT_EQ(text, "DejaVu Sans");
    // Only the entry flagged true stays in the list (count 1). The current text "DejaVu Sans" is
    // not in it, so no entry is selected, but the text is kept.
    combo->FillFonts({{"Liberation Serif", true}, {"Fixed", false}});
    EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);
    combo->GetCurText(text);
    EXPECT_EQ(text, "DejaVu Sans");
    EXPECT_EQ(combo->GetCount(), 1u);

    // The full list and an exact selection come back, so the popup opens on DejaVu Sans's row.
    combo->FillFonts();
    combo->SelectByText("DejaVu Sans", true);
    combo->Popup();
    // The popup appears only after events run, so the test waits for it before reading its
    // control.
    ASSERT_TRUE(PumpUntil([&] { return combo->IsPopupShown(); }));
    wxWindow* list = combo->GetPopupControl()->GetControl();
    // The picture of an outline font: its dark strokes in the first 16 pixels of a row.
    const int rowHeight = vx::dialogs::FontListEntryHeight();
    // Counts near-black pixels in the row's first 16 columns of a fresh grab. It is called again
    // each time PumpUntil polls, so late painting is caught.
    const auto darkInRow = [&] {
        const wxImage shot = Grab(list);
        // The row is relative to the first visible row. It goes negative when the list is scrolled
        // past it, and the loop condition then yields 0.
        const int row = dejaVu - static_cast<wxVListBox*>(list)->GetVisibleRowsBegin();
        int dark = 0;
        // The y limit stops at the grab's bottom, so a row cut off by the popup's edge counts only
        // its visible part.
        for (int y = row * rowHeight; row >= 0 && y < (row + 1) * rowHeight && y < shot.GetHeight(); ++y)
            for (int x = 0; x < 16; ++x)
                if (shot.GetRed(x, y) < 60 && shot.GetGreen(x, y) < 60 && shot.GetBlue(x, y) < 60) ++dark;
        return dark;
    };
    // More than 5 dark pixels is taken as the font's picture being drawn; an empty row stays at 0.
    EXPECT_TRUE(PumpUntil([&] { return darkInRow() > 5; })) << "no picture on the font's row";
    // Checked after the wait: a row scrolled out of view would also have given 0 dark pixels, and
    // this names that cause apart from a missing picture.
    ASSERT_GE(dejaVu - static_cast<wxVListBox*>(list)->GetVisibleRowsBegin(), 0);
    SavePng(list, "CFontComboBox-open.png");
    // The popup is closed before the fixture takes the panel down.
    combo->Dismiss();
}

// Entries "8", "10", "12", "120": an exact "12" picks index 2, not "120". A non-exact "1" picks
// the first entry starting with it, "10" at index 1. An exact "13" matches nothing, leaving no
// selection but the typed text.
TEST_F(FontComboWindow, PlainComboSelectsByTextAndKeepsUnknownText) {
    auto* combo = new CFontComboBoxBase(mPanel, wxID_ANY, wxPoint(10, 10), wxSize(120, -1));
    for (const char* s : {"8", "10", "12", "120"}) combo->Append(s);
    ComboSelectByText(*combo, *combo, "12", true);
    EXPECT_EQ(combo->GetSelection(), 2);
    ComboSelectByText(*combo, *combo, "1", false);
    EXPECT_EQ(combo->GetSelection(), 1);
    ComboSelectByText(*combo, *combo, "13", true);
    EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(ComboCurText(*combo, *combo), "13");
}

// With only a short entry, WidenComboDropDown keeps the combo's own width, and
// SetComboDroppedWidth gives 16 more. A longer entry widens the list to its text extent plus a
// vertical scrollbar, and FitComboDropDownWidth agrees. A native wxChoice is not handled and gives
// 0.
TEST_F(FontComboWindow, DropDownWidthFollowsTheLongestEntry) {
    auto* combo = new CDisabledItemCombo(mPanel, wxID_ANY, wxPoint(10, 10), wxSize(150, -1));
    combo->Append("kurz");
    Pump();
    EXPECT_EQ(WidenComboDropDown(combo), combo->GetSize().x);
    EXPECT_EQ(SetComboDroppedWidth(combo), combo->GetSize().x + 16);
    const wxString longText = "Ein sehr langer Eintrag, der breiter ist als das Feld";
    combo->Append(longText);
    const int wide = WidenComboDropDown(combo);
    EXPECT_EQ(wide, combo->GetTextExtent(longText).x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, combo));
    EXPECT_EQ(FitComboDropDownWidth(combo), wide);
    auto* native = new wxChoice(mPanel, wxID_ANY, wxPoint(10, 60));
    native->Append(longText);
    EXPECT_EQ(WidenComboDropDown(native), 0);

    // Next to the screen's right edge the list ends at the edge.
    mFrame->Move(1280 - 200, 40);
    // The window manager moves the frame later, so the test waits until the combo's screen
    // position shows the move.
    ASSERT_TRUE(PumpUntil([&] { return combo->GetScreenRect().x > 1280 - 200; })) << "the window did not move";
    const int atEdge = WidenComboDropDown(combo);
    // The test takes the screen's right edge at x 1280. The width comes back shortened so that the
    // list's left plus its width ends exactly there.
    EXPECT_EQ(combo->GetScreenRect().x + atEdge, 1280);
}

// Builds one of each control for the gallery picture, then checks that a click on the colour
// swatch takes the chooser's answer.
TEST_F(ControlGallery, OneOfEachControl) {
    int y = 10;
    new wxStaticText(mPanel, wxID_ANY, "Breite (mm):", wxPoint(10, y + 4));
    auto* edit = new CNumEdit(mPanel, wxID_ANY, "210.00", wxPoint(130, y), wxSize(120, -1));
    edit->SetParams(0, 812.8, false, 1, 9);
    y += 40;
    auto* combo = new CDisabledItemCombo(mPanel, wxID_ANY, wxPoint(130, y), wxSize(200, -1));
    for (const char* s : {"Fotopapier glänzend", "Matt (nicht verfügbar)", "Seidenmatt"}) combo->Append(wxString::FromUTF8(s));
    combo->SetItemData(0, 1);
    combo->SetItemData(2, 1);
    combo->SetSelection(0);
    y += 40;
    auto* fonts = new CFontComboBox(mPanel, wxID_ANY, wxPoint(130, y), wxSize(200, -1));
    fonts->FillFonts();
    fonts->SelectByText("DejaVu Sans", true);
    y += 40;
    auto* button = new CIconButton(mPanel, wxID_ANY, "Drucken", wxPoint(130, y), wxSize(110, 40));
    // A 24 × 24 bitmap of depth 24 is filled green. The block ends the memory DC, so the bitmap is
    // no longer selected into it when SetIcons takes it.
    wxBitmap icon(24, 24, 24);
    {
        wxMemoryDC dc(icon);
        dc.SetBackground(*wxGREEN_BRUSH);
        dc.Clear();
    }
    button->SetIcons(icon, CIconButton::kGreyIdle);
    // The chooser callback always answers blue, which the click at the end must store.
    auto* swatch = new ColourSwatchButton(mPanel, wxID_ANY, wxColour(200, 30, 30),
                                          [](wxWindow*, const wxColour&) { return std::optional<wxColour>(*wxBLUE); },
                                          wxPoint(260, y + 8));
    y += 50;
    auto* list = new COwnerDrawListCtrl(mPanel, wxID_ANY, wxPoint(10, y), wxSize(480, 150));
    list->AppendColumn("Einstellung", wxLIST_FORMAT_LEFT, 160);
    list->AppendColumn("Wert", wxLIST_FORMAT_LEFT, 200);
    const char* rows[][2] = {{"Papier", "A4 (210 × 297 mm)"}, {"Ränder", "5 mm"}, {"Profil", "Glanz 260"}};
    for (long i = 0; i < 3; ++i) {
        list->InsertItem(i, wxString::FromUTF8(rows[i][0]));
        list->SetItem(i, 1, wxString::FromUTF8(rows[i][1]));
    }
    AddListCellTips(list);
    // A longer pump lets every control paint before the picture is taken.
    Pump(500);
    SavePng(mPanel, "ControlGallery.png");

    // The swatch button takes the chosen colour and tells its dialog.
    int pressed = 0;
    // The comparison adds 1 only for button events whose object is the swatch; events from other
    // controls add 0.
    mPanel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { pressed += e.GetEventObject() == swatch; });
    ClickAt(swatch);
    EXPECT_TRUE(PumpUntil([&] { return pressed == 1; }));
    EXPECT_EQ(swatch->GetColour(), *wxBLUE);
}

// A chooser that returns an empty optional counts as cancelled. The swatch then sends no button
// event and keeps its red.
TEST_F(ControlGallery, SwatchKeepsItsColourWhenTheChooserIsCancelled) {
    int asked = 0;
    auto* swatch = new ColourSwatchButton(mPanel, wxID_ANY, wxColour(200, 30, 30),
                                          [&](wxWindow*, const wxColour&) {
                                              ++asked;
                                              return std::optional<wxColour>();
                                          },
                                          wxPoint(20, 20));
    int pressed = 0;
    mPanel->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++pressed; });
    Pump();
    ClickAt(swatch);
    // The chooser runs inside the click's handling: once it was asked, the click is done.
    ASSERT_TRUE(PumpUntil([&] { return asked == 1; })) << "the click did not open the chooser";
    // Valid only because the chooser ran within the click's handling: any button event from that
    // click would already have come.
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(swatch->GetColour(), wxColour(200, 30, 30));
}

}  // namespace
