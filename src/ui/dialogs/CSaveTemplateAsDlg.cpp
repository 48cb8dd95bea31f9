/*
 * Shows the save-as-template dialog for a SaveTemplateAsController, with the template name, a
 * category, a note and the save-with-images option. The controller supplies every starting value
 * and the category names, and its Ok call checks the entries when OK is pressed. Ok either closes
 * the dialog or names the field to correct. RunSaveTemplateAs builds the controller from the
 * caller's fields, the template catalog, the user categories, the active document's path and the
 * template folder.
 */
#include "ui/dialogs/CSaveTemplateAsDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "model/CLayoutSetting.h"
#include "templates/TemplateFolders.h"
#include "templates/UserCategories.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/dialogs/CategoryDialogs.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/DialogTexts.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {

CSaveTemplateAsDlg::CSaveTemplateAsDlg(wxWindow* parent, SaveTemplateAsController& controller)
    : wxDialog(parent, kResourceId, DialogText(kResourceId, 0)), mController(controller) {
    // Labels take their texts from the dialog's text table by negative ids. Labels inside the
    // group box must have the box as their parent.
    const auto label = [this](wxWindow* parent, int id) { return new wxStaticText(parent, wxID_ANY, DialogText(kResourceId, id)); };
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(label(this, -1), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    mName = new wxTextCtrl(this, kNameId, wxString(), wxDefaultPosition, wxSize(300, -1));
    nameRow->Add(mName, 1);
    top->Add(nameRow, 0, wxEXPAND | wxALL, 10);

    auto* info = new wxStaticBoxSizer(wxVERTICAL, this, DialogText(kResourceId, -2));
    wxWindow* box = info->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    // Column 1 and row 1 grow, so when the dialog is resized the category list widens and the note
    // box takes the extra height.
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(1);
    grid->Add(label(box, -3), 0, wxALIGN_CENTER_VERTICAL);
    mCategory = new wxChoice(box, kCategoryId);
    grid->Add(mCategory, 1, wxEXPAND);
    grid->Add(label(box, -4), 0, wxALIGN_TOP);
    mNote = new wxTextCtrl(box, kNoteId, wxString(), wxDefaultPosition, wxSize(280, 90), wxTE_MULTILINE);
    grid->Add(mNote, 1, wxEXPAND);
    info->Add(grid, 1, wxEXPAND | wxALL, 6);
    top->Add(info, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* options = new wxStaticBoxSizer(wxVERTICAL, this, DialogText(kResourceId, -5));
    mWithImages = new wxCheckBox(options->GetStaticBox(), kWithImagesId, DialogText(kResourceId, kWithImagesId));
    options->Add(mWithImages, 0, wxALL, 6);
    top->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = dialog_support::DefaultOkButton(this, DialogText(kResourceId, 1));
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, DialogText(kResourceId, 2)));
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);

    mName->SetValue(Text(mController.InitialName()));
    mNote->SetValue(Text(mController.InitialNote()));
    mWithImages->SetValue(mController.InitialSaveWithImages());
    for (const std::string& name : mController.Categories()) mCategory->Append(Text(name));
    // A negative starting category leaves the list with no selection.
    if (mController.InitialCategory() >= 0) mCategory->SetSelection(mController.InitialCategory());

    mCategory->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // The drop-down width is fitted on each click before the list opens, so long category
        // names are not cut off. Skip lets the choice open as usual.
        FitComboDropDownWidth(mCategory);
        event.Skip();
    });
    ok->Bind(wxEVT_BUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent& e) { OnOK(e); }));
    mName->SetFocus();
}

void CSaveTemplateAsDlg::OnOK(wxCommandEvent&) {
    using Field = SaveTemplateAsController::Field;
    // The controller gets the raw selection index, so -1 when no category is chosen. It decides
    // whether the entries can be saved.
    const auto result = mController.Ok(Utf8(mName->GetValue()), mCategory->GetSelection(), Utf8(mNote->GetValue()),
                                       mWithImages->GetValue());
    if (result.close) {
        EndModal(wxID_OK);
        return;
    }
    // Any refused field other than the note is treated as the name.
    wxTextCtrl* field = result.focus == Field::Note ? mNote : mName;
    dialog_support::FocusAndSelect(*field);
}

bool WxSettingsDialogs::RunSaveTemplateAs(SaveTemplateAsFields& fields) {
    std::string documentPath;
    // The document path stays empty when there is no application state or no active layout.
    if (ApplicationState* app = HostService<ApplicationState>())
        if (const CLayoutSetting* layout = app->ActiveLayoutSlot()) documentPath = layout->Texts().documentPath;
    SaveTemplateAsController controller(fields, TemplateCatalog(), UserCategoryList(), documentPath, GetTemplateFolder());
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    CSaveTemplateAsDlg dialog(parent, controller);
    return dialog.ShowModal() == wxID_OK;
}

}  // namespace vx
