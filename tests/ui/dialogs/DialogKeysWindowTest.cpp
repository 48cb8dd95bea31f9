#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "ui/support/RunningProgramTest.h"
#include "ui/support/RealInput.h"
#include "core/imaging/JpegFixtures.h"
#include "document/ArrangementCommands.h"
#include "document/LayoutDocument.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/Relayout.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/controls/CIconButton.h"
#include "ui/controls/ColourSwatchButton.h"
#include "ui/document/GPDocument.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CMainToolBar.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/LayoutPane.h"
#include "view/LayoutViewCore.h"

namespace fs = std::filesystem;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx::test {
namespace {

/// Reaches the colour dialog's copy of its data into the chooser.
struct Picker : wxColourDialog {
    using wxColourDialog::ColourDataToDialog;
};

/// A settings dialog as a menu command opens it, with what makes its OK acceptable.
struct DialogRow {
    const char* name;
    int command;
    std::function<void(wxDialog&)> prepare = {};
};

const std::vector<DialogRow>& SettingsDialogRows() {
    static const std::vector<DialogRow> rows = {
        {"go-to-page", kCmdGoToPage},
        {"cut-lines", 32914},
        {"header-footer", 32919},
        {"image-size", 33100},
        {"caption", 33104},
        {"labels", 33103},
        {"margins", 32926},
        {"alignment", 32902},
        {"image-colour", 33211},
        {"tint", 33600},
        {"crop", 33101},
        {"stamp", 32922},
        {"free-text", 33003,
         [](wxDialog& d) {
             if (auto* text = dynamic_cast<wxTextCtrl*>(d.FindWindow(1167))) text->SetValue("Hallo");
         }},
        {"free-line", 33005},
        {"duplicate", 32857},
        {"preferences", 32802},
    };
    return rows;
}

/// The first field a user types into: a shown, enabled single-line edit.
wxTextCtrl* FirstField(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        // The dialog's own fields, not the edit inside a drop-down.
        auto* edit = dynamic_cast<wxTextCtrl*>(child);
        if (edit && edit->GetId() > 0 && edit->IsShownOnScreen() && edit->IsEnabled() && edit->IsEditable() &&
            !edit->IsMultiLine())
            return edit;
        if (wxTextCtrl* inner = FirstField(child)) return inner;
    }
    return nullptr;
}

/// Every shown, enabled push button of a dialog but OK and Cancel.
void CollectButtons(wxWindow* window, std::vector<wxWindow*>& out) {
    for (wxWindow* child : window->GetChildren()) {
        const bool button = dynamic_cast<wxButton*>(child) || dynamic_cast<CIconButton*>(child);
        if (button && child->IsShownOnScreen() && child->IsEnabled() && child->GetId() != wxID_OK &&
            child->GetId() != wxID_CANCEL)
            out.push_back(child);
        CollectButtons(child, out);
    }
}

class DialogKeysWindow : public RunningProgramTest {
protected:
    static void SetUpTestSuite() { StartRunWithDialogs(wxSize(1100, 900)); }
    static void TearDownTestSuite() { EndRun(); }

    void SetUp() override {
        RunningProgramTest::SetUp();
        if (HasFatalFailure() || Images() > 0) return;
        // A free layout of four pages with two overlapping pictures on its first.
        MakeFreeLayoutWithTwoPictures(3);
    }

    /// Selects the image items, the first current.
    void SelectImages() {
        CLayoutObj* first = nullptr;
        for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) {
            const bool image = p->GetKind() == kKindImage;
            p->SetSelected(image ? 1 : 0);
            if (image && !first) first = p;
        }
        layout->SetCurrentItem(first);
    }

    /// Opens the row's dialog by its command and runs act inside its modal loop; the
    /// dialog is cancelled afterwards when act left it open. What act saw of the dialog's
    /// end: its return code, or none while it stays open.
    std::optional<int> WithDialog(const DialogRow& row, const std::function<void(wxDialog&)>& act) {
        std::optional<int> ended;
        bool opened = false;
        hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
            if (auto* picker = dynamic_cast<wxColourDialog*>(&dialog)) {
                ++nested;
                picker->GetColourData().SetColour(wxColour(200, 30, 30));
                (picker->*&Picker::ColourDataToDialog)();
                return wxID_OK;
            }
            if (dynamic_cast<wxMessageDialog*>(&dialog) || opened) {
                ++nested;
                return std::nullopt;
            }
            opened = true;
            wxTheApp->CallAfter([&, d = &dialog] {
                EXPECT_TRUE(WaitUntil([d] { return d->IsShownOnScreen(); })) << row.name << " did not show";
                Settle(5);
                if (row.prepare) row.prepare(*d);
                act(*d);
                if (!d->IsModal()) ended = d->GetReturnCode();
                else d->EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        };
        SelectImages();
        MenuCommand(row.command);
        hook->answer = nullptr;
        EXPECT_TRUE(opened) << row.name << " did not open";
        return ended;
    }
    // Both hand the program what the input caused before they return.
    void Key(int key, int modifiers = wxMOD_NONE) { PressKey(key, modifiers); }
    void ClickInto(wxWindow* window) {
        ClickAt(window->GetScreenRect().GetLeftTop() + wxPoint(6, window->GetSize().y / 2));
        // Where the window manager would have put the focus already.
        if (wxWindow::FindFocus() != window) window->SetFocus();
        Settle(2);
    }

    int nested = 0;
};

TEST_F(DialogKeysWindow, EnterInAFieldIsOkAndEscapeIsCancelInEverySettingsDialog) {
    for (const DialogRow& row : SettingsDialogRows()) {
        SCOPED_TRACE(row.name);
        bool field = false;
        const std::optional<int> enter = WithDialog(row, [&](wxDialog& d) {
            wxTextCtrl* edit = FirstField(&d);
            field = edit != nullptr;
            if (!edit) return;
            ClickInto(edit);
            Shot(&d, std::string("dialogkeys/") + row.name + ".png");
            Key(WXK_RETURN);
        });
        if (field) {
            EXPECT_EQ(enter, std::optional<int>(wxID_OK)) << "Enter in a field";
        }
        const std::optional<int> escape = WithDialog(row, [&](wxDialog& d) {
            if (wxTextCtrl* edit = FirstField(&d)) ClickInto(edit);
            else d.SetFocus();
            Settle(5);
            Key(WXK_ESCAPE);
        });
        EXPECT_EQ(escape, std::optional<int>(wxID_CANCEL)) << "Escape";
    }
}

TEST_F(DialogKeysWindow, EnterInTheGoToPageDialogShowsThatPageOrTheRange) {
    ASSERT_GE(Images(), 2);
    const DialogRow row{"go-to-page", kCmdGoToPage};
    vx::LayoutPane* pane = CMainFrame::Get()->LayoutWindow()->RightPane();
    pane->Core().SetCurrentPage(0);
    const size_t before = hook->shown.size();
    // The page number typed into the field, then Enter.
    const auto typeAndEnter = [&](int key) {
        return WithDialog(row, [&](wxDialog& d) {
            wxTextCtrl* edit = FirstField(&d);
            ASSERT_NE(edit, nullptr);
            ClickInto(edit);
            edit->SelectAll();
            Key(key);
            Key(WXK_RETURN);
        });
    };
    EXPECT_EQ(typeAndEnter('2'), std::optional<int>(wxID_OK));
    EXPECT_EQ(pane->GetCurrentPage(), 1);
    // Out of range: the range message, and the dialog stays.
    EXPECT_EQ(typeAndEnter('0'), std::nullopt);
    ASSERT_GT(hook->shown.size(), before);
    EXPECT_EQ(hook->shown.back().rfind("Der eingegebene Wert ist außerhalb des gültigen Bereiches.", 0), 0u)
        << hook->shown.back();
}

/// Every button of every settings dialog, pressed once, answers: a window comes, or the
/// dialog shows something else.
TEST_F(DialogKeysWindow, EveryButtonOfEverySettingsDialogAnswers) {
    for (const DialogRow& row : SettingsDialogRows()) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> silent;
        int pressed = 0;
        WithDialog(row, [&](wxDialog& d) {
            std::vector<wxWindow*> buttons;
            CollectButtons(&d, buttons);
            for (wxWindow* button : buttons) {
                if (!d.IsModal() || !button->IsEnabled() || !button->IsShownOnScreen()) continue;
                // The chosen button of a group answers a second press by staying chosen.
                if (auto* icon = dynamic_cast<CIconButton*>(button); icon && icon->IsChecked()) continue;
                Repaint(&d);
                const wxImage before = ScreenShot(d.GetScreenRect());
                const int dialogs = nested;
                ClickAt(button->GetScreenRect().GetLeftTop() + button->GetSize() / 2);
                ++pressed;
                if (!d.IsModal()) break;
                // A colour button answers with the chooser, and shows the colour chosen.
                if (auto* swatch = dynamic_cast<ColourSwatchButton*>(button)) {
                    EXPECT_GT(nested, dialogs) << "no colour chooser from " << button->GetId();
                    EXPECT_EQ(swatch->GetColour(), wxColour(200, 30, 30)) << button->GetId();
                    continue;
                }
                Repaint(&d);
                const wxImage after = ScreenShot(d.GetScreenRect());
                if (nested == dialogs && vx::test::DifferingPixels(before, after) < 4)
                    silent.push_back(std::to_string(button->GetId()) + " \"" +
                                     std::string(button->GetLabel().utf8_str()) + "\"");
            }
            Shot(&d, std::string("dialogbuttons/") + row.name + ".png");
        });
        std::string names;
        for (const std::string& s : silent) names += s + "; ";
        EXPECT_TRUE(silent.empty()) << pressed << " pressed, silent: " << names;
    }
}

/// Shift+Ctrl+] and Shift+Ctrl+[ restack the chosen picture as the menu items do.
TEST_F(DialogKeysWindow, ShiftCtrlBracketsBringToFrontAndSendToBack) {
    ASSERT_GE(Images(), 2);
    CLayoutObj* bottom = layout->GetFirstItem();
    for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) p->SetSelected(p == bottom ? 1 : 0);
    layout->SetCurrentItem(bottom);
    vx::LayoutPane* pane = CMainFrame::Get()->LayoutWindow()->RightPane();
    ClickInto(pane);  // gives the view the keys; a click on empty paper keeps nothing chosen
    for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) p->SetSelected(p == bottom ? 1 : 0);
    layout->SetCurrentItem(bottom);
    pane->SetFocus();
    Settle(5);
    const auto last = [&] {
        CLayoutObj* end = nullptr;
        for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem())
            if (p->GetKind() == kKindImage) end = p;
        return end;
    };
    Key(']', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(last(), bottom) << "on top: last in the list";
    Key('[', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(layout->GetFirstItem(), bottom) << "at the bottom: first in the list";
}

TEST_F(DialogKeysWindow, OpenLastButtonHasItsTooltip) {
    std::function<wxToolBar*(wxWindow*)> find = [&](wxWindow* w) -> wxToolBar* {
        if (auto* bar = dynamic_cast<CMainToolBar*>(w)) return bar;
        for (wxWindow* child : w->GetChildren())
            if (wxToolBar* bar = find(child)) return bar;
        return nullptr;
    };
    wxToolBar* bar = find(CMainFrame::Get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetToolShortHelp(ToWxId(kCmdOpenLast)), wxString::FromUTF8("Letzte öffnen"));
    for (int command : {kCmdLoadImage, kCmdPrint, kCmdNew, kCmdOpen, kCmdSave})
        EXPECT_FALSE(bar->GetToolShortHelp(ToWxId(command)).empty()) << command;
}

}  // namespace
}  // namespace vx::test
