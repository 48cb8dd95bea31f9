/*
 * Window tests for CIconButton. They cover the grey icon at rest and its colour under the mouse,
 * read from grabbed pixels, plus passive and disabled buttons, double clicks and the space key as
 * clicks, check-box mode, and where the focus goes when a button is disabled. Input reaches the
 * windows in order, so a click on a later button that has arrived shows that the input before it
 * was handled.
 */
#include "ui/support/GalleryFixture.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "ui/controls/CIconButton.h"

namespace {

using IconButtonWindow = Gallery;

// Gives a 24 × 24 red square with a one-pixel black outline, so the centre pixel is pure red.
wxBitmap RedSquare() {
    wxBitmap bitmap(24, 24, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, 24, 24);
    return bitmap;
}

// The centre of a 40 × 40 button is (20, 20). With kGreyIdle it shows grey 76,76,76 at rest and
// pure red while the mouse is over it, and the colours are compared exactly.
TEST_F(IconButtonWindow, IconIsGreyAtRestAndColouredUnderTheMouse) {
    auto* button = new CIconButton(mPanel, wxID_ANY, "", wxPoint(20, 20), wxSize(40, 40));
    // SetIcons returns 0 for a real bitmap here; the check-box test pins other return values.
    ASSERT_EQ(button->SetIcons(RedSquare(), CIconButton::kGreyIdle), 0);
    auto* labelled = new CIconButton(mPanel, wxID_ANY, "Drucker am Fenster", wxPoint(80, 20), wxSize(120, 44));
    labelled->SetIcons(RedSquare(), CIconButton::kGreyIdle);
    auto* passive = new CIconButton(mPanel, wxID_ANY, "Passiv", wxPoint(220, 20), wxSize(100, 44));
    passive->SetIcons(RedSquare(), CIconButton::kGreyIdle);
    passive->SetColor(0, wxColour(180, 180, 180));
    passive->SetPassive(true);
    auto* disabled = new CIconButton(mPanel, wxID_ANY, "Aus", wxPoint(340, 20), wxSize(80, 44));
    disabled->SetIcons(RedSquare());
    disabled->Enable(false);
    // The four buttons are painted before any pixel is read.
    Pump(200);

    const wxPoint centre(20, 20);
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(Grab(button), centre) == wxColour(76, 76, 76); }));
    SavePng(mPanel, "CIconButton-rest.png");
    MoveTo(button);
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(Grab(button), centre) == *wxRED; }));
    // The raised border shows while hovered.
    EXPECT_EQ(PixelAt(Grab(button), {0, 10}), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    SavePng(mPanel, "CIconButton-hover.png");

    // A passive button shows the normal icon and never sends clicks. A click on the
    // labelled button after it shows when both have been handled.
    int passiveClicks = 0;
    int labelledClicks = 0;
    passive->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++passiveClicks; });
    labelled->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++labelledClicks; });
    ClickAt(passive);
    ClickAt(labelled);
    // Waiting on the labelled button's click proves the passive click before it was handled, so
    // the zero count below is final.
    ASSERT_TRUE(PumpUntil([&] { return labelledClicks == 1; })) << "the click after it was not handled";
    EXPECT_EQ(passiveClicks, 0);
}

// A double click must count as two clicks. Space on a focused button must count as a third.
TEST_F(IconButtonWindow, DoubleClickCountsTwoClicksAndKeysClickToo) {
    auto* button = new CIconButton(mPanel, wxID_ANY, "", wxPoint(20, 20), wxSize(40, 40));
    button->SetIcons(RedSquare());
    auto* other = new CIconButton(mPanel, wxID_ANY, "", wxPoint(80, 20), wxSize(40, 40));
    other->SetIcons(RedSquare());
    int clicks = 0;
    int otherClicks = 0;
    // The conditional picks which counter, by reference, gets the increment.
    mPanel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { ++(e.GetEventObject() == button ? clicks : otherClicks); });
    Pump();
    MoveTo(button);
    mSim.MouseDblClick();
    EXPECT_TRUE(PumpUntil([&] { return clicks == 2; }));
    // A click on the other button shows when the double click has been handled whole.
    ClickAt(other);
    ASSERT_TRUE(PumpUntil([&] { return otherClicks == 1; })) << "the click after it was not handled";
    // Checked again after the later click, so no third click from the double click came late.
    EXPECT_EQ(clicks, 2);

    button->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == button; }));
    mSim.Char(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return clicks == 3; }));
}

TEST_F(IconButtonWindow, CheckBoxModeKeepsTheCheck) {
    auto* button = new CIconButton(mPanel, wxID_ANY, "", wxPoint(20, 20), wxSize(40, 40));
    button->SetChecked(true);
    // Outside check-box mode SetChecked has no effect.
    EXPECT_FALSE(button->IsChecked());  // only in check-box mode
    button->SetCheckBoxMode(true);
    for (bool checked : {true, false, true}) {
        button->SetChecked(checked);
        EXPECT_EQ(button->IsChecked(), checked);
    }
    // An index of 6 and a null bitmap give 3 and 1, unlike the 0 of a successful SetIcons.
    EXPECT_EQ(button->SetColor(6, *wxBLUE), 3);
    EXPECT_EQ(button->SetIcons(wxNullBitmap), 1);
}

// Tab order is field, button, next. Disabling the button leaves the focus where it is unless the
// button had it; then it moves to the next window in tab order.
TEST_F(IconButtonWindow, DisablingMovesTheFocusOnlyWhenTheButtonHadIt) {
    auto* field = new wxTextCtrl(mPanel, wxID_ANY, "", wxPoint(20, 80), wxSize(120, -1));
    auto* button = new CIconButton(mPanel, wxID_ANY, "Los", wxPoint(20, 20), wxSize(60, 40));
    auto* next = new wxTextCtrl(mPanel, wxID_ANY, "", wxPoint(20, 130), wxSize(120, -1));
    button->MoveAfterInTabOrder(field);
    next->MoveAfterInTabOrder(button);
    field->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == field; }));
    button->Enable(false);
    // A pump lets any focus change happen before the check, so an unchanged focus is meaningful.
    Pump();
    EXPECT_EQ(wxWindow::FindFocus(), field);

    button->Enable(true);
    button->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == button; }));
    button->Enable(false);
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == next; }));
}

}  // namespace
