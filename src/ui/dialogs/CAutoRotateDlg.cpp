/*
 * Runs the auto-rotate dialog, a group of one radio button per AutoRotateController mode plus OK
 * and Cancel, over the controller. SetSettings must come before ShowModal: it loads the layout
 * into the controller and checks the radio the controller picks first. mChecked follows each radio
 * click, and OK passes it to the controller and ends the dialog. RunAutoRotate writes the settings
 * and the rotate mode back into the layout only when the dialog ends with OK.
 */
#include "ui/dialogs/CAutoRotateDlg.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "host/FatalError.h"
#include "model/CLayoutSetting.h"
#include "ui/dialogs/CropDialogTexts.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {
namespace {

// The text id of the group's title, looked up through Text like the ids of the other controls.
constexpr int kIdGroup = 65535;

wxString Text(int control) { return cropdialogs::Text(CAutoRotateDlg::kDialogId, control); }

}  // namespace

CAutoRotateDlg::CAutoRotateDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, Text(0)) {
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, Text(kIdGroup));
    for (int i = 0; i < AutoRotateController::kModes; ++i) {
        mRadios[i] = new wxRadioButton(group->GetStaticBox(), kRadioIds[i], Text(kRadioIds[i]), wxDefaultPosition,
                                       wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        group->Add(mRadios[i], 0, wxALL, 4);
        mRadios[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { mChecked = i; });
    }
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(vx::dialog_support::DefaultOkButton(this, Text(1)));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Text(2)));
    buttons->Realize();
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CAutoRotateDlg::OnOk, this, wxID_OK);
}

int CAutoRotateDlg::SetSettings(const CLayoutSetting& layout, int flag) {
    const int result = mController.SetSettings(layout, flag);
    mChecked = mController.InitialRadio();
    // SetValue sends no radio event, so mChecked is set explicitly first.
    for (int i = 0; i < AutoRotateController::kModes; ++i) mRadios[i]->SetValue(i == mChecked);
    return result;
}

void CAutoRotateDlg::OnOk(wxCommandEvent&) {
    RunGuarded([&] {
        mController.Ok(mChecked);
        EndModal(wxID_OK);
    });
}

bool WxSettingsDialogs::RunAutoRotate(CLayoutSetting& layout) {
    CAutoRotateDlg dialog(cropdialogs::DialogParent());
    // The flag is 0 and the returned result is not used.
    dialog.SetSettings(layout, 0);
    if (dialog.ShowModal() != wxID_OK) return false;
    dialog.GetSettings(layout);
    // The chosen mode is stored as int16_t after GetSettings has copied the rest.
    layout.SetAutoRotate(int16_t(dialog.GetRotateMode()));
    return true;
}

}  // namespace vx
