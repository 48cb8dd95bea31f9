#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "core/imaging/JpegFixtures.h"
#include "document/ArrangementCommands.h"
#include "document/LayoutDocument.h"
#include "dialogs/FrameTextSample.h"
#include "document/LayoutXmlWriter.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/CTextObj.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/controls/CDisabledItemCombo.h"
#include "ui/controls/CFontComboBox.h"
#include "ui/dialogs/CCaptionDlg.h"
#include "ui/dialogs/CCropDlg.h"
#include "ui/dialogs/CFrameTextDlg.h"
#include "ui/dialogs/CLabelDlg.h"
#include "ui/dialogs/GPTextDlg.h"
#include "ui/document/GPDocument.h"
#include "ui/shell/CommandIds.h"
#include "ui/support/RealInput.h"
#include "ui/support/ManagedProgramTest.h"
#include "view/LayoutViewCore.h"

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

// Every settings dialog driven by a user's keys and clicks through the X server, under a
// window manager (VX_WINDOW_MANAGER=openbox) and without one: each kind of control in the
// state a user leaves it in, then Enter, Escape, Tab or typed text.

namespace vx::test {
namespace {

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

/// Where a picture of the screen goes: the runs under each window manager apart.
std::string Output(const std::string& name) {
    const std::string manager = WindowManager::Wanted();
    return "realkeys/" + (manager.empty() ? std::string("no-window-manager") : manager) + "/" + name;
}

/// Opens a drop-down list as a user does: a click on its arrow. A list that has just
/// closed may still hold the pointer's grab while it goes and swallow the click; a user
/// clicks again, and so does this.
bool OpenList(wxWindow* control) {
    const wxSize size = control->GetSize();
    WaitUntil([&] { return !ListOpen(control); }, std::chrono::seconds(2));
    Settle(5);
    for (int attempt = 0; attempt < 3; ++attempt) {
        ClickInto(control, wxPoint(size.x - 8, size.y / 2));
        if (WaitUntil([&] { return ListOpen(control); }, std::chrono::seconds(3))) return true;
    }
    return false;
}

/// The selection of a drop-down of either kind.
int Selection(wxWindow* control) {
    if (auto* items = dynamic_cast<wxItemContainer*>(control)) return items->GetSelection();
    return wxNOT_FOUND;
}

/// The kinds of control a settings dialog holds, each in the state a user leaves it in.
enum class Kind { OpenList, MultiLine, OneLine, Spin, Button };

const char* Name(Kind kind) {
    switch (kind) {
        case Kind::OpenList: return "open drop-down list";
        case Kind::MultiLine: return "multi-line field";
        case Kind::OneLine: return "one-line field";
        case Kind::Spin: return "spin field";
        case Kind::Button: return "button";
    }
    return "?";
}

bool Usable(wxWindow* w) { return w->IsShownOnScreen() && w->IsEnabled(); }

/// The first usable control of a kind in the dialog (tab order), or null.
wxWindow* FirstOfKind(wxWindow* parent, Kind kind) {
    for (wxWindow* child : parent->GetChildren()) {
        if (Usable(child)) {
            bool match = false;
            auto* edit = dynamic_cast<wxTextCtrl*>(child);
            switch (kind) {
                case Kind::OpenList:
                    match = dynamic_cast<wxComboCtrl*>(child) || dynamic_cast<wxComboBox*>(child) ||
                            dynamic_cast<wxChoice*>(child);
                    break;
                case Kind::MultiLine: match = edit && edit->IsMultiLine() && edit->IsEditable(); break;
                case Kind::OneLine:
                    // The dialog's own fields, not the edit inside a drop-down.
                    match = edit && edit->GetId() > 0 && !edit->IsMultiLine() && edit->IsEditable() &&
                            !dynamic_cast<wxComboCtrl*>(parent);
                    break;
                case Kind::Spin: match = dynamic_cast<wxSpinButton*>(child) || dynamic_cast<wxSpinCtrl*>(child); break;
                case Kind::Button: {
                    auto* button = dynamic_cast<wxButton*>(child);
                    match = button && child->GetId() != wxID_OK && child->GetId() != wxID_CANCEL;
                    break;
                }
            }
            if (match) return child;
        }
        if (dynamic_cast<wxComboCtrl*>(child) || dynamic_cast<wxSpinCtrl*>(child)) continue;
        if (wxWindow* inner = FirstOfKind(child, kind)) return inner;
    }
    return nullptr;
}

/// A settings dialog as a menu command opens it.
struct DialogRow {
    const char* name;
    int command;
};

const std::vector<DialogRow>& SettingsDialogs() {
    static const std::vector<DialogRow> rows = {
        {"go-to-page", kCmdGoToPage},   {"cut-lines", 32914},     {"header-footer", 32919},
        {"image-size", 33100},          {"image-size-layout", 33000}, {"caption", 33104},
        {"caption-preset", 33007},      {"labels", 33103},        {"labels-preset", 33008},
        {"margins", 32926},             {"alignment", 32902},     {"image-colour", 33211},
        {"input-colours", 33009},       {"output-colours", 32808}, {"tint", 33600},
        {"stamp", 32922},               {"free-text", 33003},     {"free-line", 33005},
        {"duplicate", 32857},           {"preferences", 32802},   {"auto-rotate", 33614},
        {"print-presets", 32807},
    };
    return rows;
}

class RealKeysWindow : public ManagedProgramTest {
protected:
    static void SetUpTestSuite() {
        // The toolkit's assertions fail the test instead of asking on the screen.
        wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                              const wxString& msg) {
            ADD_FAILURE() << Utf8(file) << ":" << line << " " << Utf8(cond) << " " << Utf8(msg);
        });
        StartWindowManager();
        StartRunWithDialogs(wxSize(1100, 900));
    }
    static void TearDownTestSuite() {
        EndRun();
        EndWindowManager();
    }

    void SetUp() override {
        ManagedProgramTest::SetUp();
        if (HasFatalFailure() || Images() > 0) return;
        // A free layout of two pages with two pictures on its first.
        MakeFreeLayoutWithTwoPictures(1);
    }

    CImageObj* FirstImage() const {
        for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem())
            if (p->GetKind() == kKindImage) return static_cast<CImageObj*>(p);
        return nullptr;
    }
    /// Selects the first image item alone, current.
    void SelectFirstImage() {
        CImageObj* first = FirstImage();
        for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) p->SetSelected(p == first ? 1 : 0);
        layout->SetCurrentItem(first);
    }
    /// What the layout holds, as its file would.
    std::string Snapshot() const { return SerializeLayoutXml(*layout, LayoutXmlWriteOptions{}).value_or(""); }

    /// Opens a dialog by its command and runs act inside its modal loop once it is on the
    /// screen and takes the keys; cancels it afterwards when act left it open. What act
    /// saw of its end: the return code, or none while it stays open.
    std::optional<int> WithDialog(int command, const std::function<void(wxDialog&)>& act) {
        std::optional<int> ended;
        bool opened = false;
        hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
            if (auto* picker = dynamic_cast<wxColourDialog*>(&dialog)) {
                nested.push_back("colour");
                (void)picker;
                return wxID_CANCEL;
            }
            if (auto* message = dynamic_cast<wxMessageDialog*>(&dialog)) {
                nested.push_back(Utf8(message->GetMessage()));
                return wxID_OK;
            }
            if (opened) {
                nested.push_back(Utf8(dialog.GetTitle()));
                return wxID_CANCEL;
            }
            opened = true;
            wxTheApp->CallAfter([&, d = &dialog] {
                const bool shown = WaitForWindow(Utf8(d->GetTitle())) != 0;
                EXPECT_TRUE(shown) << Utf8(d->GetTitle()) << " not on the screen";
                EXPECT_TRUE(shown && BringKeysTo(d)) << "the keys do not reach " << Utf8(d->GetTitle());
                if (shown) act(*d);
                Settle(5);
                if (!d->IsModal()) ended = d->GetReturnCode();
                else d->EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        };
        SelectFirstImage();
        MenuCommand(command);
        hook->answer = nullptr;
        EXPECT_TRUE(opened) << command << " opened no dialog";
        Settle(5);
        return ended;
    }

    std::vector<std::string> nested;
};

// Enter in the open combination list takes the highlighted combination and leaves the
// dialog open, a grey one is put back; Escape there closes the list alone; what the
// list took is what OK writes.
TEST_F(RealKeysWindow, TheLabelsCombinationListTakesEnterAndEscapeItself) {
    uint32_t chosenMask = 0;
    const std::optional<int> end = WithDialog(33103, [&](wxDialog& d) {
        auto& dialog = dynamic_cast<CLabelDlg&>(d);
        CDisabledItemCombo* list = dialog.Combinations();
        list->Select(1);  // "Nummer"
        dialog.Controller().ChooseCombination(1);
        ASSERT_TRUE(OpenList(list));
        PressKey(WXK_DOWN);
        PressKey(WXK_RETURN);
        ASSERT_TRUE(d.IsModal()) << "Enter in the open list closed the dialog";
        EXPECT_FALSE(ListOpen(list));
        EXPECT_EQ(list->GetSelection(), 2) << "the highlighted entry is taken";
        EXPECT_EQ(dialog.Controller().Combination(), 2);

        // Down to the grey "Benutzerdefiniert" at the end: Enter puts "Name" back.
        ASSERT_TRUE(OpenList(list));
        PressKey(WXK_END);
        PressKey(WXK_RETURN);
        ASSERT_TRUE(d.IsModal()) << "Enter on the grey entry closed the dialog";
        EXPECT_FALSE(ListOpen(list));
        WaitUntil([&] { return list->GetSelection() == 2; });
        EXPECT_EQ(list->GetSelection(), 2) << "the grey entry is not taken";

        // The list takes the next click once its put-back has been told to the dialog.
        Settle(20);
        ASSERT_TRUE(OpenList(list));
        PressKey(WXK_DOWN);
        PressKey(WXK_ESCAPE);
        ASSERT_TRUE(d.IsModal()) << "Escape in the open list closed the dialog";
        EXPECT_FALSE(ListOpen(list));
        EXPECT_EQ(list->GetSelection(), 2) << "Escape chooses nothing";
        Shot(&d, Output("labels-after-lists.png"));
        chosenMask = dialogs::LabelsController::MaskForCombination(2);
        ClickInto(d.FindWindow(wxID_OK));
    });
    EXPECT_EQ(end, std::optional<int>(wxID_OK));
    ASSERT_NE(FirstImage(), nullptr);
    EXPECT_EQ(uint32_t(FirstImage()->GetLabelSelection()), chosenMask);
}

// The caption's position list takes Enter; Escape in the position or font list closes
// that list alone and keeps every edit; Tab goes from the caption text on in the order
// the dialog shows its controls.
TEST_F(RealKeysWindow, TheCaptionListsKeepTheDialogAndTabFollowsTheLayout) {
    int position = -1;
    const std::optional<int> end = WithDialog(33104, [&](wxDialog& d) {
        auto& dialog = dynamic_cast<CCaptionDlg&>(d);
        // Tab from the text goes the way the dialog shows its controls, round to the text.
        std::vector<int> expected = {1148, 3817, 3818, 3823, 3824, 3825, 1162, 1163, 3816};
        wxWindow* ok = d.FindWindow(wxID_OK);
        wxWindow* cancel = d.FindWindow(wxID_CANCEL);
        const bool okFirst = ok->GetScreenPosition().x < cancel->GetScreenPosition().x;
        expected.push_back(okFirst ? wxID_OK : wxID_CANCEL);
        expected.push_back(okFirst ? wxID_CANCEL : wxID_OK);
        expected.push_back(1148);
        ClickInto(dialog.TextEdit());
        std::vector<int> visited = {wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : 0};
        for (int i = 0; i < 20 && visited.size() < expected.size(); ++i) {
            PressKey(WXK_TAB);
            // The toolkit's drop-down with a text field stops at its arrow too, unnamed.
            if (wxWindow* focus = wxWindow::FindFocus(); focus && focus->GetId() != visited.back())
                visited.push_back(focus->GetId());
        }
        EXPECT_EQ(visited, expected) << "Tab from the caption text";
        PressKey(WXK_TAB, wxMOD_SHIFT);
        EXPECT_EQ(wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : 0, expected[expected.size() - 2])
            << "Shift+Tab goes back";
        ClickInto(dialog.TextEdit());
        PressKey('a', wxMOD_CONTROL);
        TypeText("Am Strand");
        auto* positions = dynamic_cast<CDisabledItemCombo*>(d.FindWindow(dialogs::FrameTextController::kPosition));
        ASSERT_NE(positions, nullptr);
        const int before = positions->GetSelection();
        ASSERT_TRUE(OpenList(positions));
        PressKey(WXK_DOWN);
        PressKey(WXK_RETURN);
        ASSERT_TRUE(d.IsModal()) << "Enter in the open position list closed the dialog";
        EXPECT_FALSE(ListOpen(positions));
        EXPECT_NE(positions->GetSelection(), before) << "the highlighted side is taken";
        position = positions->GetSelection();

        for (int id : {int(dialogs::FrameTextController::kPosition), int(dialogs::FrameTextController::kFont)}) {
            SCOPED_TRACE(id);
            wxWindow* list = d.FindWindow(id);
            const int chosen = Selection(list);
            ASSERT_TRUE(OpenList(list));
            PressKey(WXK_DOWN);
            PressKey(WXK_ESCAPE);
            ASSERT_TRUE(d.IsModal()) << "Escape in an open list cancelled the dialog";
            EXPECT_FALSE(ListOpen(list));
            EXPECT_EQ(Selection(list), chosen);
        }
        EXPECT_EQ(dialog.TextEdit()->GetValue(), "Am Strand");

        Shot(&d, Output("caption-after-lists.png"));
        ClickInto(d.FindWindow(wxID_OK));
    });
    EXPECT_EQ(end, std::optional<int>(wxID_OK));
    ASSERT_NE(FirstImage(), nullptr);
    EXPECT_EQ(FirstImage()->GetCaptionText(), "Am Strand");
    EXPECT_EQ(FirstImage()->GetCaptionLocation(), position) << "the side Enter took (the frame is not turned)";
}

/// The id of the control that has the keys, 0 when none.
int FocusId() {
    wxWindow* focus = wxWindow::FindFocus();
    return focus ? focus->GetId() : 0;
}

/// How a user closes an open list.
struct CloseRow {
    const char* name;
    std::function<void(wxWindow*)> close;
};

const std::vector<CloseRow>& ListCloses() {
    static const std::vector<CloseRow> rows = {
        {"Enter", [](wxWindow*) { PressKey(WXK_RETURN); }},
        {"Escape", [](wxWindow*) { PressKey(WXK_ESCAPE); }},
        {"a click on its arrow", [](wxWindow* list) {
             const wxSize size = list->GetSize();
             ClickInto(list, wxPoint(size.x - 8, size.y / 2));
         }},
    };
    return rows;
}

// A drop-down list opened and closed again by Enter, Escape or a click keeps the keys, and
// Tab and Shift+Tab go on from it in the order the dialog shows its controls, as before
// any list was opened.
TEST_F(RealKeysWindow, AfterAListClosesTabGoesOnFromIt) {
    using F = dialogs::FrameTextController;
    WithDialog(33104, [&](wxDialog& d) {
        auto& dialog = dynamic_cast<CCaptionDlg&>(d);
        // Each list with the controls before and after it in the order the dialog shows
        // them (the order Tab follows before any list was opened).
        const std::vector<std::vector<int>> lists = {
            {1148, F::kPosition, F::kUpsideDown},
            {F::kAlignRight, F::kFont, F::kSize},
        };
        ClickInto(dialog.TextEdit());
        for (const auto& around : lists) {
            wxWindow* list = d.FindWindow(around[1]);
            ASSERT_NE(list, nullptr);
            for (const CloseRow& row : ListCloses()) {
                SCOPED_TRACE(std::to_string(around[1]) + ", closed by " + row.name);
                ASSERT_TRUE(OpenList(list));
                if (std::string(row.name) == "Escape") PressKey(WXK_DOWN);
                row.close(list);
                EXPECT_TRUE(WaitUntil([&] { return !ListOpen(list); }));
                ASSERT_TRUE(d.IsModal()) << "closing the list ended the dialog";
                EXPECT_TRUE(WaitUntil([&] { return FocusId() == around[1]; })) << "the focus does not come back";
                EXPECT_EQ(FocusId(), around[1]) << "the closed list has the focus";
                EXPECT_TRUE(TakesKeys(list)) << "the keys go to the closed list";
                if (&row == &ListCloses().back()) {
                    Repaint(&d);
                    Shot(&d, Output("caption-closed-list-" + std::to_string(around[1]) + ".png"));
                }
                PressKey(WXK_TAB);
                EXPECT_EQ(FocusId(), around[2]) << "Tab from the closed list";
                PressKey(WXK_TAB, wxMOD_SHIFT);
                EXPECT_EQ(FocusId(), around[1]) << "Shift+Tab back to the list";
                PressKey(WXK_TAB, wxMOD_SHIFT);
                EXPECT_EQ(FocusId(), around[0]) << "Shift+Tab before the list";
                PressKey(WXK_TAB);
                EXPECT_EQ(FocusId(), around[1]) << "Tab to the list again";
            }
        }
    });

    // The labels dialog's combination list, the controls around it as Tab finds them
    // before the list was opened.
    WithDialog(33103, [&](wxDialog& d) {
        auto& dialog = dynamic_cast<CLabelDlg&>(d);
        CDisabledItemCombo* list = dialog.Combinations();
        list->SetFocus();
        ASSERT_TRUE(WaitUntil([&] { return TakesKeys(list); }));
        PressKey(WXK_TAB);
        const int after = FocusId();
        PressKey(WXK_TAB, wxMOD_SHIFT);
        ASSERT_EQ(FocusId(), list->GetId()) << "Shift+Tab back to the list before it was opened";
        PressKey(WXK_TAB, wxMOD_SHIFT);
        const int before = FocusId();
        ASSERT_NE(after, list->GetId());
        ASSERT_NE(before, list->GetId());
        for (const CloseRow& row : ListCloses()) {
            SCOPED_TRACE(std::string("labels, closed by ") + row.name);
            ASSERT_TRUE(OpenList(list));
            row.close(list);
            EXPECT_TRUE(WaitUntil([&] { return !ListOpen(list); }));
            ASSERT_TRUE(d.IsModal()) << "closing the list ended the dialog";
            EXPECT_TRUE(WaitUntil([&] { return FocusId() == list->GetId(); })) << "the focus does not come back";
            EXPECT_EQ(FocusId(), list->GetId()) << "the closed list has the focus";
            if (&row == &ListCloses().back()) {
                Repaint(&d);
                Shot(&d, Output("labels-closed-list.png"));
            }
            PressKey(WXK_TAB);
            EXPECT_EQ(FocusId(), after) << "Tab from the closed list";
            PressKey(WXK_TAB, wxMOD_SHIFT);
            EXPECT_EQ(FocusId(), list->GetId()) << "Shift+Tab back to the list";
            PressKey(WXK_TAB, wxMOD_SHIFT);
            EXPECT_EQ(FocusId(), before) << "Shift+Tab before the list";
        }
    });
}

// A new free text: OK is grey while the text is empty, and Enter in the open font list
// still takes the highlighted font. Return in the text starts a new line; the dialog
// stays, and OK writes both lines.
TEST_F(RealKeysWindow, FreeTextKeepsEnterForItsFontListAndItsLines) {
    const std::optional<int> end = WithDialog(kCmdInsertFreeText, [&](wxDialog& d) {
        wxWindow* ok = d.FindWindow(wxID_OK);
        ASSERT_FALSE(ok->IsEnabled()) << "no text yet";
        auto* fonts = dynamic_cast<CFontComboBox*>(d.FindWindow(1162));
        ASSERT_NE(fonts, nullptr);
        ASSERT_GT(fonts->GetCount(), 1u);
        const int before = fonts->GetSelection();
        ASSERT_TRUE(OpenList(fonts));
        PressKey(before + 1 < int(fonts->GetCount()) ? WXK_DOWN : WXK_UP);
        PressKey(WXK_RETURN);
        EXPECT_FALSE(ListOpen(fonts)) << "Enter closes the list";
        EXPECT_NE(fonts->GetSelection(), before) << "Enter takes the highlighted font";
        ASSERT_TRUE(d.IsModal());

        auto* text = dynamic_cast<wxTextCtrl*>(d.FindWindow(1167));
        ASSERT_NE(text, nullptr);
        ClickInto(text);
        TypeText("A");
        PressKey(WXK_RETURN);
        ASSERT_TRUE(d.IsModal()) << "Return in the text closed the dialog";
        TypeText("B");
        EXPECT_EQ(text->GetValue(), "A\nB");
        Shot(&d, Output("free-text-two-lines.png"));
        ClickInto(ok);
    });
    EXPECT_EQ(end, std::optional<int>(wxID_OK));
    const CTextObj* written = nullptr;
    for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem())
        if (p->GetKind() == kKindText) written = static_cast<const CTextObj*>(p);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->GetText().find("A"), 0u) << written->GetText();
    EXPECT_NE(written->GetText().find("B"), std::string::npos) << written->GetText();
    EXPECT_NE(written->GetText().size(), 2u) << "a line break between";
}

/// What a key does to a dialog in a state: it stays open, OK or Cancel ends it.
enum class Outcome { Open, Ok, Cancel };

const char* Name(Outcome o) { return o == Outcome::Open ? "stays open" : o == Outcome::Ok ? "OK" : "Cancel"; }

/// A key pressed, and what it must do with the control in its state.
struct KeyRow {
    const char* name;
    std::function<void()> press;
    Outcome outcome;
};

/// The keys of each kind of control: an open list and a button keep Enter, a multi-line
/// field breaks its line, a one-line and a spin field leave it to OK; Escape closes an open
/// list alone and cancels elsewhere; Tab and typed text never end the dialog.
std::vector<KeyRow> KeysOf(Kind kind) {
    const auto key = [](int code) { return [code] { PressKey(code); }; };
    const auto text = [] { TypeText("7x"); };
    const bool list = kind == Kind::OpenList;
    const Outcome enter = kind == Kind::OneLine || kind == Kind::Spin ? Outcome::Ok : Outcome::Open;
    return {
        {"text", text, Outcome::Open},
        {"Tab", key(WXK_TAB), Outcome::Open},
        {"Escape", key(WXK_ESCAPE), list ? Outcome::Open : Outcome::Cancel},
        {"Enter", key(WXK_RETURN), enter},
    };
}

/// Puts a control in the state a user leaves it in; false when that did not work.
bool PutInState(wxWindow* control, Kind kind) {
    if (kind == Kind::OpenList) return ListOpen(control) || OpenList(control);
    if (kind == Kind::Spin) {
        // The lower arrow: the value goes down a step, and the field has the focus.
        const wxSize size = control->GetSize();
        ClickInto(control, wxPoint(size.x - 6, size.y * 3 / 4));
        return true;
    }
    ClickInto(control);
    return true;
}


// Every settings dialog, each kind of control it holds in the state a user leaves it in,
// then Enter, Escape, Tab or typed text: the dialog stays open or ends as a user expects,
// and a dialog cancelled or left open leaves the layout as it was.
TEST_F(RealKeysWindow, EveryControlKindTakesItsKeysInEverySettingsDialog) {
    std::vector<std::string> covered;
    for (const DialogRow& row : SettingsDialogs()) {
        for (Kind kind : {Kind::OpenList, Kind::MultiLine, Kind::OneLine, Kind::Spin, Kind::Button}) {
            const std::vector<KeyRow> keys = KeysOf(kind);
            size_t next = 0;
            bool present = true;
            while (present && next < keys.size()) {
                const std::string before = Snapshot();
                bool okEnabled = true;
                const std::optional<int> end = WithDialog(row.command, [&](wxDialog& d) {
                    wxWindow* control = FirstOfKind(&d, kind);
                    if (!control) {
                        present = false;
                        return;
                    }
                    if (next == 0) covered.push_back(std::string(row.name) + ": " + Name(kind));
                    for (; next < keys.size(); ++next) {
                        const KeyRow& key = keys[next];
                        SCOPED_TRACE(std::string(row.name) + ", " + Name(kind) + " " +
                                     std::to_string(control->GetId()) + ", " + key.name);
                        wxWindow* ok = d.FindWindow(wxID_OK);
                        okEnabled = ok && ok->IsEnabled();
                        if (!PutInState(control, kind)) {
                            ADD_FAILURE() << "the list does not open";
                            continue;
                        }
                        key.press();
                        const Outcome expected = key.outcome == Outcome::Ok && !okEnabled ? Outcome::Open : key.outcome;
                        if (expected == Outcome::Open) {
                            // No outcome shows that the key ended nothing: press() returns once
                            // it is handled, and what it queued has run once a call queued now has.
                            EXPECT_TRUE(QueuedWorkDone()) << "the queue did not run";
                            EXPECT_TRUE(d.IsModal()) << "the dialog ended";
                            if (!d.IsModal()) {
                                ++next;
                                return;
                            }
                            if (kind == Kind::OpenList && key.outcome == Outcome::Open &&
                                (std::string(key.name) == "Enter" || std::string(key.name) == "Escape")) {
                                EXPECT_TRUE(WaitUntil([&] { return !ListOpen(control); })) << "the list stays open";
                            }
                            continue;
                        }
                        EXPECT_TRUE(WaitUntil([&] { return !d.IsModal(); }))
                            << "the dialog stays open, " << Name(expected) << " expected";
                        if (!d.IsModal()) {
                            EXPECT_EQ(d.GetReturnCode(), expected == Outcome::Ok ? wxID_OK : wxID_CANCEL);
                        }
                        ++next;
                        return;
                    }
                });
                if (!present) break;
                // Ended by Cancel or left open and cancelled: the layout is as it was.
                if (end != std::optional<int>(wxID_OK)) {
                    EXPECT_EQ(Snapshot(), before) << row.name << ", " << Name(kind) << ": the layout changed";
                }
            }
        }
    }
    std::string list;
    for (const std::string& c : covered) list += c + "\n";
    RecordProperty("covered", list);
    std::printf("Covered:\n%s", list.c_str());
    EXPECT_GE(covered.size(), 30u);
}

/// Whether the drop-down's text field shows its text whole.
bool ShowsWhole(wxWindow* combo) {
    auto* widget = static_cast<GtkWidget*>(combo->GetHandle());
    GtkWidget* entry = widget && GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
    if (!entry || !GTK_IS_ENTRY(entry)) return false;
    GdkRectangle area{};
    gtk_entry_get_text_area(GTK_ENTRY(entry), &area);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(gtk_entry_get_layout(GTK_ENTRY(entry)), &width, &height);
    return width <= area.width;
}

// The size field of the caption and labels dialogs shows "Automatisch" whole, and the
// sample its text on every side.
TEST_F(RealKeysWindow, TheSizeFieldAndTheSampleShowTheirTextsWhole) {
    for (const DialogRow& row : {DialogRow{"caption", 33104}, DialogRow{"labels", 33103}}) {
        SCOPED_TRACE(row.name);
        WithDialog(row.command, [&](wxDialog& d) {
            auto* size = dynamic_cast<wxComboBox*>(d.FindWindow(dialogs::FrameTextController::kSize));
            ASSERT_NE(size, nullptr);
            size->SetSelection(0);
            Settle(5);
            EXPECT_EQ(size->GetValue(), "Automatisch");
            EXPECT_TRUE(ShowsWhole(size)) << "the size field cuts \"Automatisch\"";
            auto& frameText = dynamic_cast<CFrameTextDlg&>(d);
            const wxSize sample = frameText.SamplePanel()->GetClientSize();
            const auto [width, height] = dialogs::FrameTextSampleSize(frameText.Base().Sample().text, 0, 0);
            EXPECT_GE(sample.x, width);
            EXPECT_GE(sample.y, height);
            Repaint(&d);
            Shot(&d, Output(std::string("texts-whole-") + row.name + ".png"));
        });
    }
}

/// Every one-line field of a window, in tab order.
void Fields(wxWindow* parent, std::vector<wxTextCtrl*>& out) {
    for (wxWindow* child : parent->GetChildren()) {
        auto* edit = dynamic_cast<wxTextCtrl*>(child);
        if (edit && edit->GetId() > 0 && Usable(edit) && edit->IsEditable() && !edit->IsMultiLine())
            out.push_back(edit);
        if (!dynamic_cast<wxComboCtrl*>(child)) Fields(child, out);
    }
}

/// After a refused OK: the focus is in a field (the one expected, when given) and the
/// next key replaces its text.
void TypingReplaces(wxDialog& d, wxTextCtrl* expected, const std::string& name,
                    const std::vector<std::string>& nested) {
    auto* focus = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    ASSERT_NE(focus, nullptr) << nested.back();
    if (expected) {
        EXPECT_EQ(focus, expected) << "the refused field has the focus";
    }
    TypeText("5");
    EXPECT_EQ(Utf8(focus->GetValue()), "5") << "after \"" << nested.back() << "\" in field " << focus->GetId();
    Shot(&d, Output("refused-" + name + ".png"));
}

// A value OK refuses: its message comes, the field it names gets the focus with its whole
// text selected, so that what the user types next replaces it. In every settings dialog
// whose fields can be refused.
TEST_F(RealKeysWindow, AfterARefusedOkTheFieldsTextIsSelected) {
    int refusedDialogs = 0;
    for (const DialogRow& row : SettingsDialogs()) {
        SCOPED_TRACE(row.name);
        bool refused = false;
        for (size_t attempt = 0; !refused; ++attempt) {
            bool tried = false;
            nested.clear();
            WithDialog(row.command, [&](wxDialog& d) {
                std::vector<wxTextCtrl*> fields;
                Fields(&d, fields);
                const std::vector<std::string> values = {"0", "999999"};
                if (attempt >= fields.size() * values.size()) return;
                tried = true;
                wxTextCtrl* field = fields[attempt / values.size()];
                // The refused value is put there as a paste would; the rest is the user's.
                field->ChangeValue(wxString::FromUTF8(values[attempt % values.size()]));
                if (auto* text = dynamic_cast<wxTextCtrl*>(d.FindWindow(1167)); text && text->IsEmpty())
                    text->SetValue("Hallo");
                ClickInto(d.FindWindow(wxID_OK));
                if (!d.IsModal() || nested.empty()) return;
                refused = true;
                TypingReplaces(d, nullptr, row.name, nested);
            });
            if (!tried) break;
        }
        refusedDialogs += refused;
    }
    // Crop's fields take sizes once "Zuschneiden" is chosen, and only from the keys: a size
    // of 0 typed into either, then a quick click on OK. OK comes first; the field puts its
    // smallest size in for the focus it lost only after the refusal.
    for (const int id : {CCropDlg::kIdWidth, CCropDlg::kIdHeight}) {
        const std::string name = id == CCropDlg::kIdWidth ? "crop-width" : "crop-height";
        SCOPED_TRACE(name);
        nested.clear();
        bool refused = false;
        WithDialog(kCmdCrop, [&](wxDialog& d) {
            auto* field = dynamic_cast<wxTextCtrl*>(d.FindWindow(id));
            ASSERT_NE(field, nullptr);
            ClickInto(d.FindWindow(CCropDlg::kIdModeCrop));
            ASSERT_TRUE(WaitUntil([&] { return field->IsEnabled(); }));
            ClickInto(field);
            ASSERT_TRUE(WaitUntil([&] { return TakesKeys(field); }));
            PressKey(WXK_END);
            PressKey(WXK_HOME, wxMOD_SHIFT);
            TypeText("0");
            ASSERT_EQ(field->GetValue(), "0");
            ClickInto(d.FindWindow(wxID_OK));
            ASSERT_TRUE(d.IsModal() && !nested.empty()) << "OK took a size of 0";
            refused = true;
            TypingReplaces(d, field, name, nested);
        });
        refusedDialogs += refused;
    }
    // Go to page, header and footer, free text, free line, duplicate, crop.
    EXPECT_GE(refusedDialogs, 7) << "the dialogs and fields that refuse a value";
}

}  // namespace
}  // namespace vx::test
