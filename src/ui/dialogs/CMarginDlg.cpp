/*
 * Margin dialog: a pair of radios chooses the printer's margins or manual ones, and four edits sit
 * in a 3×3 grid around a unit choice. MarginsController holds the values. ReadEdits copies the
 * typed texts into it before any step that needs them, and FillEdits writes its texts back.
 * EnableManual switches the whole manual block on or off from ManualEnabled. Each edit's allowed
 * range is refreshed when it gains focus and after a unit change. OK reads the edits and lets the
 * controller decide. On refusal, focus goes to the side the controller names.
 */
#include "ui/dialogs/CMarginDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "host/FatalError.h"
#include "platform/system/StringTable.h"
#include "ui/controls/CNumEdit.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/dialogs/DialogTexts.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {
namespace {

using M = dialogs::MarginsController;
using namespace dialog_support;
constexpr int kDialog = 268;
// The frame's static box gets this fixed id.
constexpr int kFrameId = 3812;
// Loops go over the sides in this order. Side values also index kLabelIds, mLabels and mEdits, so
// they must stay 0 to 3.
constexpr M::Side kSides[] = {M::kSideLeft, M::kSideTop, M::kSideRight, M::kSideBottom};
constexpr int kLabelIds[] = {3808, 3809, 3807, 3810};  // by side

}  // namespace

CMarginDlg::CMarginDlg(wxWindow* parent, UndoStore& undo)
    : wxDialog(parent, wxID_ANY, DialogText(kDialog, 0)), mController(undo) {
    // wxRB_GROUP starts the group, so these two radios exclude each other.
    mPrinter = new wxRadioButton(this, M::kPrinter, DialogText(kDialog, M::kPrinter), wxDefaultPosition,
                                 wxDefaultSize, wxRB_GROUP);
    mManual = new wxRadioButton(this, M::kManual, DialogText(kDialog, M::kManual));
    auto* frame = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    mFrame = frame->GetStaticBox();
    mFrame->SetId(kFrameId);
    // Label and edit are parented to the frame's static box, which EnableManual enables and
    // disables along with them.
    auto cell = [this](Side side) {
        auto* s = new wxBoxSizer(wxHORIZONTAL);
        mLabels[side] = new wxStaticText(mFrame, kLabelIds[side], DialogText(kDialog, kLabelIds[side]));
        mEdits[side] = new CNumEdit(mFrame, M::ControlOf(side), wxString(), wxDefaultPosition, wxSize(80, -1));
        // The range is set from the current texts each time an edit gains focus. Skip keeps the
        // normal focus handling.
        mEdits[side]->Bind(wxEVT_SET_FOCUS, [this, side](wxFocusEvent& e) {
            RunGuarded([&] { SetRange(side); });
            e.Skip();
        });
        s->Add(mLabels[side], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        s->Add(mEdits[side], 0, wxALIGN_CENTER_VERTICAL);
        return s;
    };
    // 3 columns, with row gap 6 and column gap 10. Top sits in the middle of row 1, then left,
    // unit and right fill row 2, and bottom sits in the middle of row 3. Spacers fill the four
    // corners.
    auto* grid = new wxFlexGridSizer(3, 3, 6, 10);
    grid->AddSpacer(0);
    grid->Add(cell(M::kSideTop), 0, wxALIGN_CENTER);
    grid->AddSpacer(0);
    grid->Add(cell(M::kSideLeft), 0, wxALIGN_CENTER_VERTICAL);
    mUnit = new wxChoice(mFrame, M::kUnit);
    grid->Add(mUnit, 0, wxALIGN_CENTER);
    grid->Add(cell(M::kSideRight), 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(0);
    grid->Add(cell(M::kSideBottom), 0, wxALIGN_CENTER);
    grid->AddSpacer(0);
    frame->Add(grid, 0, wxALL, 8);

    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(vx::dialog_support::DefaultOkButton(this, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Abbrechen"));
    buttons->Realize();
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(mPrinter, 0, wxALL, 10);
    top->Add(mManual, 0, wxLEFT | wxRIGHT, 10);
    top->Add(frame, 0, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);

    Bind(wxEVT_INIT_DIALOG, &CMarginDlg::OnInitDialog, this);
    // Choosing the printer margins reloads the edits with the controller's texts before they are
    // disabled.
    mPrinter->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        RunGuarded([&] {
            mController.ChoosePrinterMargins();
            FillEdits();
            EnableManual();
        });
    });
    // Switching to manual keeps whatever texts the edits hold and only enables them.
    mManual->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        RunGuarded([&] {
            mController.ChooseManualMargins();
            EnableManual();
        });
    });
    // The edits are read before the unit changes, so the controller converts the texts the user
    // typed. All four edits are then refilled and re-ranged in the new unit.
    mUnit->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        RunGuarded([&] {
            ReadEdits();
            mController.UnitChanged(e.GetSelection());
            FillEdits();
            for (Side s : kSides) SetRange(s);
        });
    });
    Bind(wxEVT_BUTTON, &CMarginDlg::OnOk, this, wxID_OK);
}

void CMarginDlg::OnInitDialog(wxInitDialogEvent&) {
    RunGuarded([&] {
        mUnit->Clear();
        mUnit->Append(Wx(LoadString(IDS_UNIT_MM)));
        mUnit->Append(Wx(LoadString(IDS_UNIT_INCH)));
        // Mm is index 0 and inch index 1, so unit 1 selects mm and unit 2 inch. The unit is read
        // before Initialise runs.
        mUnit->SetSelection(mController.Unit() - 1);
        mController.Initialise();
        FillEdits();
        for (Side s : kSides) SetRange(s);
        (mController.Mode() == 0 ? mPrinter : mManual)->SetValue(true);
        EnableManual();
    });
}

void CMarginDlg::ReadEdits() {
    for (Side s : kSides) mController.SetText(s, Utf8(mEdits[s]->GetValue()));
}

void CMarginDlg::FillEdits() {
    for (Side s : kSides) mEdits[s]->ChangeValue(Wx(mController.Text(s)));
}

void CMarginDlg::EnableManual() {
    const bool on = mController.ManualEnabled();
    for (Side s : kSides) {
        mEdits[s]->Enable(on);
        mLabels[s]->Enable(on);
    }
    mUnit->Enable(on);
    mFrame->Enable(on);
}

// Reads all four edits first, so Range works from what is currently typed in every side.
void CMarginDlg::SetRange(Side side) {
    ReadEdits();
    SetFieldRange(*mEdits[side], mController.Range(side), mController.Unit());
}

void CMarginDlg::OnOk(wxCommandEvent&) {
    RunGuarded([&] {
        ReadEdits();
        if (mController.OnOK()) {
            EndModal(wxID_OK);
            return;
        }
        // If the controller names no side, the dialog stays open without moving focus.
        if (std::optional<Side> side = mController.FocusSide()) FocusAndSelect(*mEdits[*side]);
    });
}

bool WxSettingsDialogs::RunMargins(CLayoutSetting& layout) {
    CMarginDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, Undo());
    dialog.SetLayout(&layout);
    return dialog.ShowModal() == wxID_OK;
}

}  // namespace vx
