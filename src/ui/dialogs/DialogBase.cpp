/*
 * Shared window-side pieces for the settings dialogs. These are icons loaded from the data
 * folder's icon files, a drop-down filled from a profile list, and the SettingsDialog base. The
 * base runs the subclass's Commit when OK is pressed. A refusal keeps the dialog open and focuses
 * the control the check names; acceptance ends the dialog, modal or not.
 */
#include "ui/dialogs/DialogBase.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "dialogs/PrinterProfileText.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "platform/system/Folders.h"
#include "ui/controls/DataPictures.h"

namespace vx {

// Id 345, for example, maps to DataFolder()/icons/345.png.
std::filesystem::path IconPath(int id) { return DataFolder() / "icons" / (std::to_string(id) + ".png"); }

// Loads the picture and rescales it when it is not exactly size by size. A 32 by 32 file asked for
// at 16 comes back at 16 by 16.
wxBitmap ResourceIcon(int id, int size) {
    const auto path = IconPath(id);
    wxImage image;
    if (LoadDataPicture(path, image)) {
        if (image.GetWidth() != size || image.GetHeight() != size) image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
        return wxBitmap(image);
    }
    // A missing or unreadable picture gives a bitmap of the requested size with alpha 0 on every
    // pixel, so callers can always place it.
    wxImage blank(size, size);
    blank.InitAlpha();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) blank.SetAlpha(x, y, 0);
    return wxBitmap(blank);
}

wxBitmap PrinterModelPicture(std::string_view model, int size) { return ResourceIcon(PrinterModelIcon(model), size); }

ProfileChoice::ProfileChoice(wxWindow* parent, wxWindowID id)
    : wxChoice(parent, id, wxDefaultPosition, wxSize(260, -1)) {}

void ProfileChoice::Fill(const ProfileListModel& model, int selection) {
    std::vector<std::string> texts;
    for (const ProfileEntry& e : model.Entries()) texts.push_back(e.description);
    FillTexts(texts, selection);
}

void ProfileChoice::FillTexts(const std::vector<std::string>& texts, int selection) {
    Clear();
    for (const std::string& t : texts) Append(Text(t));
    // Clear has already removed the old selection, so a negative or too-large index leaves nothing
    // selected.
    if (selection >= 0 && unsigned(selection) < GetCount()) SetSelection(selection);
}

SettingsDialog::SettingsDialog(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    // Bound on the dialog for wxID_OK, so a button press reaching the dialog goes through PressOk
    // and its Commit.
    Bind(wxEVT_BUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) { PressOk(); }), wxID_OK);
}

wxSizer* SettingsDialog::MakeButtons() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(dialog_support::DefaultOkButton(this), 0, wxALL, 4);
    row->Add(new wxButton(this, wxID_CANCEL, "Abbrechen"), 0, wxALL, 4);
    return row;
}

// Returns false without closing when Commit refuses. The control named by the check is focused
// only if the dialog contains it.
bool SettingsDialog::PressOk() {
    const DialogCheck check = Commit();
    if (!check) {
        if (wxWindow* control = FindWindow(check.controlId)) {
            // Text fields also get their whole text selected so the user retypes the refused
            // value.
            if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) dialog_support::FocusAndSelect(*edit);
            else control->SetFocus();
        }
        return false;
    }
    // A dialog shown modeless is hidden rather than ended, with its return code still set to
    // wxID_OK.
    if (IsModal()) EndModal(wxID_OK);
    else {
        SetReturnCode(wxID_OK);
        Hide();
    }
    return true;
}

}  // namespace vx
