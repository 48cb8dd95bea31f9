/*
 * Drives each settings dialog, as its menu command opens it, against a layout of two generated
 * pictures and checks that the layout view repaints what the dialog changed once OK closes it. The
 * fixture's modal hook gets every dialog. A colour chooser is answered at once with a fixed red.
 * Message dialogs and later dialogs are let through, and the first dialog gets a script queued
 * with CallAfter that sets its controls and presses OK inside its own modal loop. Screenshots of
 * the view are taken before the dialog, after a short settle with no forced paint, and after a
 * forced repaint, and these three are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "ui/support/RunningProgramTest.h"
#include "ui/support/RealInput.h"
#include "core/imaging/JpegFixtures.h"
#include "document/LayoutDocument.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/Relayout.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/controls/CDisabledItemCombo.h"
#include "ui/dialogs/ImageStampDlg.h"
#include "ui/document/GPDocument.h"
#include "ui/document/WxSettingsDialogs.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/GPView.h"
#include "ui/shell/LayoutPane.h"

namespace fs = std::filesystem;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace {

using vx::test::MenuCommand;
using vx::test::Settle;

// Shorthand for the program's main frame, which the running-program fixture has created.
CMainFrame* Frame() { return CMainFrame::Get(); }

/// A picture in shades of blue, green and violet; with a colour, in that colour alone.
std::vector<uint8_t> Jpeg(int width, int height, const wxColour* solid = nullptr) {
    // With a 600-pixel width, red runs from 60 at x 0 to 60 + 599 * 120 / 600 = 179 at the right
    // edge; green does the same for y, over 90 to 189; blue stays 150.
    vx::test::JpegFixture j;
    j.width = width;
    j.height = height;
    j.densityUnit = 1;
    j.xDensity = j.yDensity = 150;
    // A default wxColour is not IsOk(), so a null solid gives the gradient and a given colour
    // fills every pixel.
    const wxColour colour = solid ? *solid : wxColour();
    j.pixel = [=](int x, int y, uint8_t* c) {
        if (colour.IsOk()) {
            c[0] = colour.Red(), c[1] = colour.Green(), c[2] = colour.Blue();
            return;
        }
        c[0] = uint8_t(60 + x * 120 / width);
        c[1] = uint8_t(90 + y * 100 / height);
        c[2] = 150;
    };
    return vx::test::EncodeJpeg(j);
}

// The user's ways into a control: the value, then the event the toolkit sends with it.
void Click(wxDialog& d, int id) {
    // Each helper below sets the control's value and then sends the event a user's action would
    // raise, so the dialog's handlers react as they would to real input; an absent or mistyped id
    // fails the test at that id.
    auto* radio = dynamic_cast<wxRadioButton*>(d.FindWindow(id));
    ASSERT_NE(radio, nullptr) << id;
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->ProcessWindowEvent(event);
}

void Check(wxDialog& d, int id) {
    auto* box = dynamic_cast<wxCheckBox*>(d.FindWindow(id));
    ASSERT_NE(box, nullptr) << id;
    box->SetValue(!box->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(box->GetValue());
    box->ProcessWindowEvent(event);
}

void Type(wxDialog& d, int id, const char* text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    // wxTextCtrl::SetValue, unlike ChangeValue, emits wxEVT_TEXT, so no event is built here.
    edit->SetValue(wxString::FromUTF8(text));  // sends the change event typing sends
}

void Slide(wxDialog& d, int id, int value) {
    auto* slider = dynamic_cast<wxSlider*>(d.FindWindow(id));
    ASSERT_NE(slider, nullptr) << id;
    slider->SetValue(value);
    wxCommandEvent event(wxEVT_SLIDER, id);
    event.SetEventObject(slider);
    event.SetInt(value);
    slider->ProcessWindowEvent(event);
}

void Tick(wxDialog& d, int id, long row) {
    auto* list = dynamic_cast<wxListCtrl*>(d.FindWindow(id));
    ASSERT_NE(list, nullptr) << id;
    // The event carries the row in m_itemIndex, the field the list's checked handler reads.
    list->CheckItem(row, true);
    wxListEvent event(wxEVT_LIST_ITEM_CHECKED, id);
    event.m_itemIndex = row;
    event.SetEventObject(list);
    list->ProcessWindowEvent(event);
}

void Choose(wxDialog& d, int id, int entry) {
    auto* combo = dynamic_cast<CDisabledItemCombo*>(d.FindWindow(id));
    ASSERT_NE(combo, nullptr) << id;
    combo->Select(entry);
    wxCommandEvent event(wxEVT_COMBOBOX, id);
    event.SetEventObject(combo);
    event.SetInt(entry);
    combo->ProcessWindowEvent(event);
}

void Press(wxDialog& d, int id) {
    wxWindow* button = d.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    // Only a key-down of Space is sent, with no key-up or char event, so this reaches handlers
    // that act on the key-down.
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    space.SetEventObject(button);
    button->ProcessWindowEvent(space);
}

/// Reaches the colour dialog's copy of its data into the chooser.
struct Picker : wxColourDialog {
    using wxColourDialog::ColourDataToDialog;
};

class DialogRedrawWindow : public vx::test::RunningProgramTest {
protected:
    static void SetUpTestSuite() {
        StartRunWithDialogs(wxSize(1100, 900));
    }
    static void TearDownTestSuite() { EndRun(); }

    /// The layout view's client area on the screen.
    wxRect ViewRect() const {
        // Client origin mapped to the screen plus the client size, so screenshots exclude the
        // pane's border.
        vx::LayoutPane* pane = Frame()->LayoutWindow()->RightPane();
        return {pane->ClientToScreen(wxPoint(0, 0)), pane->GetClientSize()};
    }
    void SelectImages() {
        // Every image item is selected and every other item unselected, and the first image
        // becomes current; with no image, the current item becomes null.
        vx::CLayoutObj* first = nullptr;
        for (vx::CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) {
            const bool image = p->GetKind() == vx::kKindImage;
            p->SetSelected(image ? 1 : 0);
            if (image && !first) first = p;
        }
        layout->SetCurrentItem(first);
    }

};

// One dialog of the redraw check: set is null only for the row whose command opens a colour
// chooser directly, and shows false skips the before-and-after difference for changes the view
// does not paint.
struct Row {
    const char* name;
    int command;
    std::function<void(wxDialog&)> set;  // none: the colour dialog, answered
    // Source colours and tint show on screen only in the colour-matched view.
    bool shows = true;
};

TEST_F(DialogRedrawWindow, TheViewShowsWhatEachSettingsDialogChangedOnceItsOkCloses) {
    for (const char* name : {"a.jpg", "b.jpg"}) {
        // Both pictures are 600 by 400 gradients; AddImageFile must report one picture added for
        // each.
        vx::test::WriteBytes(run->Root() / name, Jpeg(600, 400));
        ASSERT_EQ(doc->Core().AddImageFile(run->Root() / name), 1);
    }
    const fs::path stamp = run->Root() / "Stempel.jpg";
    const wxColour red(200, 20, 20);
    vx::test::WriteBytes(stamp, Jpeg(400, 300, &red));
    layout->SetSpace({700, 700});
    // Relayout must report 1 before the view is zoomed to fit, so the baseline shot shows both
    // pictures.
    ASSERT_EQ(vx::Relayout(*layout), 1);
    Frame()->LayoutWindow()->RightPane()->Core().ZoomToFit();
    Settle();

    const std::vector<Row> rows = {
        {"cut-lines", 32914, [](wxDialog& d) { Click(d, 3815); }},
        {"header-footer", 32919,
         [](wxDialog& d) {
             Check(d, 1081);
             Check(d, 1033);
         }},
        // A frame, in which captions and labels show.
        {"image-size", 33100,
         [](wxDialog& d) {
             Type(d, 1074, "150");
             Click(d, 3801);
         }},
        {"caption", 33104,
         [](wxDialog& d) {
             Type(d, 1148, "Strand");
             Choose(d, 3817, 2);
         }},
        {"labels", 33103,
         [](wxDialog& d) {
             Tick(d, 3819, 0);
             Choose(d, 3817, 1);
         }},
        {"margins", 32926,
         [](wxDialog& d) {
             Click(d, 3711);
             Type(d, 3804, "40");
         }},
        {"alignment", 32902, [](wxDialog& d) { Press(d, 3822); }},
        {"image-colour", 33211, [](wxDialog& d) { Click(d, 3834); }, false},
        {"tint", 33600,
         [](wxDialog& d) {
             Click(d, 3857);
             Slide(d, 1034, 0);
         },
         false},
        {"stamp", 32922,
         [&](wxDialog& d) {
             Click(d, 3859);
             if (auto* dialog = dynamic_cast<vx::CImageStampDlg*>(&d)) dialog->ChooseFile(stamp);
         }},
        {"free-text", 33003, [](wxDialog& d) { Type(d, 1167, "Hallo"); }},
        {"free-line", 33005, [](wxDialog&) {}},
        {"background-colour", 32925, nullptr},
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The running number keeps the saved pictures in row order, for example 1-cut-lines.png,
        // then 2-header-footer.png.
        const std::string png = "dialogredraw/" + std::to_string(++number) + "-" + row.name;
        SelectImages();
        vx::test::Repaint(Frame());
        const wxImage before = vx::test::ScreenShot(ViewRect());

        // The dialog shows modally, as the user gets it; its controls are set and its OK
        // pressed from within its own event loop.
        std::vector<std::string> opened;
        bool pressed = false;
        hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
            if (auto* picker = dynamic_cast<wxColourDialog*>(&dialog)) {
                opened.push_back("colour");
                // The member pointer named through Picker has wxColourDialog as its class, so it
                // applies to the chooser without a cast and copies the new colour into the
                // chooser's own controls.
                picker->GetColourData().SetColour(wxColour(200, 30, 30));
                (picker->*&Picker::ColourDataToDialog)();
                return wxID_OK;
            }
            // opened is filled first by the row's dialog, so any later dialog, like a message, is
            // let through unhandled. A colour chooser is tested before this and is always
            // recorded, so a chooser opened under any row other than background-colour makes the
            // count check below fail.
            if (dynamic_cast<wxMessageDialog*>(&dialog) || !opened.empty()) return std::nullopt;
            opened.push_back(std::string(dialog.GetTitle().utf8_str()));
            // The script captures the test's locals by reference; it runs within MenuCommand, in
            // the dialog's modal loop, while they still exist.
            wxTheApp->CallAfter([&, d = &dialog] {
                EXPECT_TRUE(vx::test::WaitUntil([d] { return d->IsShownOnScreen(); })) << opened[0] << " did not show";
                Settle(5);
                row.set(*d);
                Settle(5);
                vx::test::Shot(d, png + "-dialog.png");
                wxWindow* ok = d->FindWindow(wxID_OK);
                if (!ok) return;
                wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
                press.SetEventObject(ok);
                ok->ProcessWindowEvent(press);
                // The OK handler counts as accepting only if it ended the modal loop; a dialog
                // that refuses stays modal and is cancelled here so MenuCommand can return.
                pressed = !d->IsModal();
                if (d->IsModal()) d->EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        };
        MenuCommand(row.command);
        hook->answer = nullptr;
        ASSERT_EQ(opened.size(), 1u) << "the command opened its dialog";
        // The background-colour row has no set and no OK press of its own, so only the count check
        // applies to it.
        if (row.set) {
            EXPECT_TRUE(pressed) << "OK closed " << opened[0];
        }

        // Only what is pending runs before the shot: the view must have painted by itself.
        Settle(10);
        const wxImage shown = vx::test::Shot(ViewRect(), png + ".png");
        vx::test::Repaint(Frame());
        const wxImage full = vx::test::ScreenShot(ViewRect());
        // Rows with shows false change only source colours or tint, which this view does not
        // paint, so only the second comparison is made for them.
        if (row.shows) {
            EXPECT_GT(vx::test::DifferingPixels(before, full), 50) << "the dialog changed the page";
        }
        // Up to 10 differing pixels are tolerated between what the view painted by itself after OK
        // and what a forced repaint gives.
        EXPECT_LE(vx::test::DifferingPixels(shown, full), 10) << "the page as painted after OK is the page as it is";
    }
}

}  // namespace
