/*
 * Builds a modal dialog with three rows of icon buttons (horizontal, vertical and row alignment)
 * and two spacing edits with unit choices, and hands every user action to an ImageAlignController.
 * Each handler calls the controller and then ShowState, which rewrites all buttons, edits and unit
 * selections from the controller, so the widgets never hold state of their own. RunImageAlign
 * calls SetLayout before ShowModal, and the controller's Init runs only on the init-dialog event,
 * so the layout is already set when Init runs. OK closes only when the controller's OnOK returns
 * true. Cancel and the window's close box both go through the controller's OnCancel. Every handler
 * body runs inside RunGuarded.
 */
#include "ui/dialogs/CImageAlignDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "host/FatalError.h"
#include "host/HostService.h"
#include "model/CLayoutSetting.h"
#include "model/CUndoEntry.h"
#include "model/Relayout.h"
#include "model/UndoStore.h"
#include "platform/system/StringTable.h"
#include "ui/controls/CIconButton.h"
#include "ui/controls/CNumEdit.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/dialogs/DialogTexts.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {
namespace {

using C = dialogs::ImageAlignController;
using namespace dialog_support;
// First argument to every DialogText call here: second argument 0 gives the title, the negative
// ones give the group and label texts.
constexpr int kDialog = 153;

// Pairs a button's control id with the icon id handed to SetIconsById.
struct RadioIcon {
    int control, icon;
};
// Array order is the left-to-right order of the buttons in their row. The control ids also become
// the keys of mRadios.
constexpr RadioIcon kHorizontalRadios[] = {{C::kHorizontalLeft, 226}, {C::kHorizontalCentre, 228},
                                           {C::kHorizontalRight, 227}, {C::kHorizontalJustify, 229}};
constexpr RadioIcon kVerticalRadios[] = {{C::kVerticalTop, 231}, {C::kVerticalCentre, 233}, {C::kVerticalBottom, 232}};
constexpr RadioIcon kRowRadios[] = {{C::kRowTop, 379}, {C::kRowCentre, 380}, {C::kRowBottom, 381}};

}  // namespace

CImageAlignDlg::CImageAlignDlg(wxWindow* parent, UndoStore& undo)
    : wxDialog(parent, wxID_ANY, DialogText(kDialog, 0)), mController(undo) {
    // A generic lambda, so it accepts all three tables even though their lengths differ. Every
    // button it makes is a 32×32 icon button in check-box mode, and all of them report to OnRadio.
    auto radioRow = [this](wxWindow* owner, const auto& radios) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (const RadioIcon& r : radios) {
            auto* b = new CIconButton(owner, r.control, wxString(), wxDefaultPosition, wxSize(32, 32));
            b->SetIconsById(r.icon, 0);
            b->SetCheckBoxMode(true);
            b->Bind(wxEVT_BUTTON, &CImageAlignDlg::OnRadio, this);
            // Keyed by control id, so ShowState can tick a button by comparing ids, and OnRadio
            // learns which one was hit from the event id.
            mRadios[r.control] = b;
            row->Add(b, 0, wxRIGHT, 4);
        }
        return row;
    };
    // Hands the new edit and choice back through the reference parameters. That is how the
    // constructor fills mHorizontal/mHorizontalUnit and mVertical/mVerticalUnit.
    auto spacingRow = [this](wxWindow* owner, int editId, int unitId, CNumEdit*& edit, wxChoice*& unit) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(owner, wxID_ANY, DialogText(kDialog, -4)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        edit = new CNumEdit(owner, editId, wxString(), wxDefaultPosition, wxSize(90, -1));
        row->Add(edit, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        unit = new wxChoice(owner, unitId);
        row->Add(unit, 0, wxALIGN_CENTER_VERTICAL);
        // wxEVT_TEXT fires on typing. ShowState writes through ChangeValue, which raises no text
        // event, so refreshing the edit does not re-enter this handler.
        edit->Bind(wxEVT_TEXT, &CImageAlignDlg::OnSpacingText, this);
        unit->Bind(wxEVT_CHOICE, &CImageAlignDlg::OnUnit, this);
        return row;
    };
    // Children of a wxStaticBoxSizer are parented to its static box, which is why each row below
    // is built with GetStaticBox() as owner.
    auto group = [this](const wxString& title) { return new wxStaticBoxSizer(wxVERTICAL, this, title); };

    auto* horizontal = group(DialogText(kDialog, -1));
    horizontal->Add(new wxStaticText(horizontal->GetStaticBox(), wxID_ANY, DialogText(kDialog, -3)), 0, wxBOTTOM, 4);
    horizontal->Add(radioRow(horizontal->GetStaticBox(), kHorizontalRadios), 0, wxBOTTOM, 8);
    horizontal->Add(spacingRow(horizontal->GetStaticBox(), C::kHorizontalSpacing, C::kHorizontalUnit, mHorizontal,
                               mHorizontalUnit));
    auto* vertical = group(DialogText(kDialog, -2));
    vertical->Add(new wxStaticText(vertical->GetStaticBox(), wxID_ANY, DialogText(kDialog, -3)), 0, wxBOTTOM, 4);
    vertical->Add(radioRow(vertical->GetStaticBox(), kVerticalRadios), 0, wxBOTTOM, 8);
    vertical->Add(spacingRow(vertical->GetStaticBox(), C::kVerticalSpacing, C::kVerticalUnit, mVertical, mVerticalUnit));
    // The row group holds only buttons and has no spacing edit.
    auto* row = group(DialogText(kDialog, -5));
    row->Add(radioRow(row->GetStaticBox(), kRowRadios));

    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(vx::dialog_support::DefaultOkButton(this, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Abbrechen"));
    buttons->Realize();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(horizontal, 0, wxEXPAND | wxALL, 10);
    top->Add(vertical, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);

    // ShowModal sends wxEVT_INIT_DIALOG, so controller initialisation waits until after SetLayout.
    Bind(wxEVT_INIT_DIALOG, &CImageAlignDlg::OnInitDialog, this);
    // Button events from the child buttons propagate up to the dialog, so binding by id here
    // catches the OK and Cancel buttons.
    Bind(wxEVT_BUTTON, &CImageAlignDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CImageAlignDlg::OnCancel, this, wxID_CANCEL);
    // The close event is not skipped, so default closing does not run. OnCancel both restores the
    // controller and ends the modal loop. The empty command event is only a placeholder, since
    // OnCancel ignores it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        wxCommandEvent cancel;
        OnCancel(cancel);
    });
}

void CImageAlignDlg::OnInitDialog(wxInitDialogEvent&) {
    RunGuarded([&] {
        mController.Init();
        // Clearing first keeps a repeated init from appending the units twice. Mm is index 0 and
        // inch index 1, which ShowState relies on.
        for (wxChoice* unit : {mHorizontalUnit, mVerticalUnit}) {
            unit->Clear();
            unit->Append(Wx(LoadString(IDS_UNIT_MM)));
            unit->Append(Wx(LoadString(IDS_UNIT_INCH)));
        }
        ShowState();
        // std::map iterates in id order, so this focuses the button with the smallest control id,
        // not necessarily the first one laid out.
        mRadios.begin()->second->SetFocus();
    });
}

void CImageAlignDlg::ShowState() {
    // A button is ticked exactly when its id equals one of the controller's three current choices.
    // For example, if CheckedHorizontal() returns kHorizontalCentre, that button is ticked and the
    // other three in its row are cleared, unless one of them matches another choice.
    for (auto& [control, button] : mRadios)
        button->SetChecked(control == mController.CheckedHorizontal() || control == mController.CheckedVertical() ||
                           control == mController.CheckedRow());
    for (Field f : {Field::Horizontal, Field::Vertical}) {
        CNumEdit* edit = EditOf(f);
        // The range and unit are set before the text, so the edit shows the text under the current
        // unit.
        SetFieldRange(*edit, mController.Range(f), mController.Unit(f));
        const wxString text = Wx(mController.Text(f));
        // The text is rewritten only when it differs. While the user's typing is accepted as
        // typed, the edit and its caret are left alone.
        if (edit->GetValue() != text) edit->ChangeValue(text);
        (f == Field::Horizontal ? mHorizontalUnit : mVerticalUnit)->SetSelection(mController.Unit(f) - 1);
    }
    // When the controller reports a field it had to correct, that edit is focused with its text
    // selected so the user sees the replaced value.
    if (std::optional<Field> corrected = mController.TakeCorrectedField()) FocusAndSelect(*EditOf(*corrected));
}

// The event id is the control id from the radio tables, which is what ClickRadio receives.
void CImageAlignDlg::OnRadio(wxCommandEvent& event) {
    RunGuarded([&] {
        mController.ClickRadio(event.GetId());
        ShowState();
    });
}

void CImageAlignDlg::OnSpacingText(wxCommandEvent& event) {
    RunGuarded([&] {
        // Any id other than kHorizontalSpacing is treated as the vertical field.
        const Field f = event.GetId() == C::kHorizontalSpacing ? Field::Horizontal : Field::Vertical;
        mController.TextChanged(f, Utf8(EditOf(f)->GetValue()));
        ShowState();
    });
}

void CImageAlignDlg::OnUnit(wxCommandEvent& event) {
    RunGuarded([&] {
        const Field f = event.GetId() == C::kHorizontalUnit ? Field::Horizontal : Field::Vertical;
        // Passes the raw zero-based selection. ShowState later writes back Unit(f) - 1, so any
        // conversion between the two is up to the controller.
        mController.UnitChanged(f, event.GetSelection());
        ShowState();
    });
}

// When the controller's OnOK returns false, the dialog stays open with its widgets as they were.
void CImageAlignDlg::OnOk(wxCommandEvent&) {
    RunGuarded([&] {
        if (mController.OnOK()) EndModal(wxID_OK);
    });
}

void CImageAlignDlg::OnCancel(wxCommandEvent&) {
    RunGuarded([&] {
        mController.OnCancel();
        EndModal(wxID_CANCEL);
    });
}

// The parent is the app's top window, or none when there is no wxApp. The dialog is modal and
// returns true only for the OK code.
bool WxSettingsDialogs::RunImageAlign(CLayoutSetting& layout) {
    UndoStore& undo = Undo();
    CImageAlignDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, undo);
    dialog.SetLayout(&layout);
    return dialog.ShowModal() == wxID_OK;
}

}  // namespace vx
