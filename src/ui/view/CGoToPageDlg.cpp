/*
 * Builds the modal page-number dialog: a digits-only field, a page-count label, and OK and Cancel
 * buttons. SetPages hands the numbers to mController. TransferDataToWindow then fills the field
 * and the label from it as the dialog shows. OnOk passes the typed text to the controller's
 * Accept, and the dialog closes with wxID_OK only if Accept returns true.
 */
#include "ui/view/CGoToPageDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "ui/dialogs/DialogSupport.h"
#include "ui/view/CGPViewWindow.h"

namespace vx {

CGoToPageDlg::CGoToPageDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Angegebene Seite")) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Seitennummer:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    mNumber = new wxTextCtrl(this, kIdPageNumber, wxString(), wxDefaultPosition, wxSize(70, -1), 0,
                             wxTextValidator(wxFILTER_DIGITS));
    // The digits filter and this length cap bound the text that Accept receives.
    mNumber->SetMaxLength(GoToPageController::kTextLimit);
    row->Add(mNumber, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // SetSizerAndFit measures the dialog with this placeholder text; TransferDataToWindow puts in
    // the real count text and lays out again.
    mCount = new wxStaticText(this, kIdPageCount, wxString::FromUTF8("/ XXXX Seite"));
    row->Add(mCount, 0, wxALIGN_CENTER_VERTICAL);

    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(vx::dialog_support::DefaultOkButton(this, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Abbrechen"));
    buttons->Realize();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 0, wxALL, 12);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(top);
    // Only OK is bound. Cancel keeps the dialog's stock wxID_CANCEL handling.
    Bind(wxEVT_BUTTON, &CGoToPageDlg::OnOk, this, wxID_OK);
}

int CGoToPageDlg::SetPages(int currentPage, int pageCount) {
    mController.SetPages(currentPage, pageCount);
    return 1;
}

bool CGoToPageDlg::TransferDataToWindow() {
    mNumber->ChangeValue(wxString::FromUTF8(mController.InitialText()));
    mCount->SetLabel(wxString::FromUTF8(mController.CountText()));
    // The count text's width can differ from the placeholder's, so the row is laid out again.
    Layout();
    mNumber->SetFocus();
    // With the whole number selected, typing replaces it.
    mNumber->SelectAll();
    return true;
}

void CGoToPageDlg::OnOk(wxCommandEvent&) {
    GuardedHandler([&] {
        // No Skip runs, so the dialog's default OK handling never runs and Accept alone decides.
        // On rejection the dialog stays open with the field refocused and selected.
        if (mController.Accept(mNumber->GetValue().utf8_string())) {
            EndModal(wxID_OK);
            return;
        }
        dialog_support::FocusAndSelect(*mNumber);
    });
}

}  // namespace vx
