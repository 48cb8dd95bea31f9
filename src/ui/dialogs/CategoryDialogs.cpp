/*
 * Two modal dialogs built from the texts of their resource id. CAddCategoryDlg asks for a new
 * category name and closes with OK only when CheckCategoryName accepts the typed text against a
 * copy of the user's existing categories. It then keeps the checked name in mName.
 * CConfirmDeletionDlg shows one name to confirm a deletion and starts with Cancel as the default
 * button and focus.
 */
#include "ui/dialogs/CategoryDialogs.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "templates/CategoryNames.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/DialogTexts.h"

namespace vx {

// Index 0 of the resource's texts becomes the title. The category list is kept so that OnOK can
// check the name without the caller.
CAddCategoryDlg::CAddCategoryDlg(wxWindow* parent, const std::vector<std::string>& userCategories)
    : wxDialog(parent, kResourceId, DialogText(kResourceId, 0)), mUserCategories(userCategories) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, DialogText(kResourceId, -1)), 0, wxALL, 10);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, DialogText(kResourceId, -2));
    mEdit = new wxTextCtrl(group->GetStaticBox(), kNameId, wxString(), wxDefaultPosition, wxSize(260, -1));
    group->Add(mEdit, 0, wxEXPAND | wxALL, 6);
    top->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = dialog_support::DefaultOkButton(this, DialogText(kResourceId, 1));
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, DialogText(kResourceId, 2)));
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    // Bound on the button itself. DefaultOkButton's Enter handling sends its press event to this
    // button, so Return in the field runs the same check.
    ok->Bind(wxEVT_BUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent& e) { OnOK(e); }));
    mEdit->SetFocus();
}

// Only an accepted name ends the dialog. Every other outcome leaves it open.
void CAddCategoryDlg::OnOK(wxCommandEvent&) {
    const CategoryNameCheck check = CheckCategoryName(Utf8(mEdit->GetValue()), mUserCategories);
    if (check.outcome == CategoryNameCheck::Outcome::Accept) {
        // Stores the name the check returns, not the raw field text.
        mName = check.name;
        EndModal(wxID_OK);
        return;
    }
    if (check.outcome == CategoryNameCheck::Outcome::Refuse) {
        // An overlong name is shown as an error and any other refusal as a warning. An outcome
        // that is neither Accept nor Refuse shows no message.
        const Icon icon = check.message.stringId == IDS_TOO_MANY_CHARS ? Icon::Error : Icon::Warning;
        Messages().Show(check.message.stringId, check.message.args, icon, Buttons::Ok);
    }
    // Selecting the whole text lets the user's next typing replace the refused name.
    mEdit->SetFocus();
    mEdit->SelectAll();
}

// The caller chooses the resource and the name label's id, so the layout serves more than one kind
// of deletion.
CConfirmDeletionDlg::CConfirmDeletionDlg(wxWindow* parent, int resourceId, int nameId, const std::string& name)
    : wxDialog(parent, resourceId, DialogText(resourceId, 0)) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 3889, DialogText(resourceId, 3889)), 0, wxALL, 10);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, DialogText(resourceId, 3869));
    // Gives the group box an id, so it can be found by that id like the other controls.
    group->GetStaticBox()->SetId(3869);
    // Middle ellipsizing keeps a long name within the 260-pixel width while showing both ends.
    mName = new wxStaticText(group->GetStaticBox(), nameId, Text(name), wxDefaultPosition, wxSize(260, -1),
                             wxST_ELLIPSIZE_MIDDLE);
    group->Add(mName, 0, wxEXPAND | wxALL, 6);
    top->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    // A plain OK button, not DefaultOkButton, so no key hook turns Enter into OK here.
    buttons->Add(new wxButton(this, wxID_OK, DialogText(resourceId, 1)), 0, wxRIGHT, 8);
    auto* cancel = new wxButton(this, wxID_CANCEL, DialogText(resourceId, 2));
    buttons->Add(cancel);
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    // Return cancels: a deletion needs a deliberate OK.
    cancel->SetDefault();
    // Sets the dialog's default item as well as the button's own default flag, so Return goes to
    // Cancel.
    SetDefaultItem(cancel);
    cancel->SetFocus();
}

}  // namespace vx
