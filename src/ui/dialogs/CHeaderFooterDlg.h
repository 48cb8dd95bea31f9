/*
 * Declares the header and footer dialog, whose HeaderFooterController holds all edited state while
 * the controls only show it and feed it. Each area's controls sit in one AreaControls, and Of
 * picks header or footer by area, so every area routine serves both.
 */
#pragma once
#include <array>

#include <wx/dialog.h>

#include "dialogs/HeaderFooterController.h"

class CFontComboBox;
class CFontComboBoxBase;
class CIconButton;
class CNumEdit;
class ColourSwatchButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace vx {

class CLayoutSetting;

/// Dialog 154 "Kopf-/Fußzeile ": header and footer on the dialog's own copy of the
/// layout's settings; the opener takes the copy back after OK.
class CHeaderFooterDlg : public wxDialog {
public:
    explicit CHeaderFooterDlg(wxWindow* parent);

    // Both forward to the controller and pass its int result through.
    int SetSettings(const CLayoutSetting& layout) { return mController.SetSettings(layout); }
    int GetSettings(CLayoutSetting& layout) const { return mController.GetSettings(layout); }

private:
    using Area = dialogs::HeaderFooterController::Area;
    // Non-owning pointers to one area's controls, filled by MakeArea; the windows belong to their
    // group's static box.
    struct AreaControls {
        CNumEdit* height = nullptr;
        wxChoice* unit = nullptr;
        wxCheckBox* text = nullptr;
        wxTextCtrl* edit = nullptr;
        wxCheckBox* info = nullptr;
        wxCheckBox* datePage = nullptr;
        wxCheckBox* fixedDate = nullptr;
        wxStaticText* dateLabel = nullptr;
    };

    wxSizer* MakeArea(Area area, const wxString& title);
    void OnInitDialog(wxInitDialogEvent& event);
    void ShowArea(Area area);
    void ShowStyle();
    void OnOk(wxCommandEvent& event);
    // Any area other than Header maps to the footer controls.
    AreaControls& Of(Area a) { return a == Area::Header ? mHeader : mFooter; }

    dialogs::HeaderFooterController mController;
    AreaControls mHeader, mFooter;
    CFontComboBox* mFont = nullptr;
    CFontComboBoxBase* mSize = nullptr;
    CFontComboBoxBase* mLineHeight = nullptr;
    ColourSwatchButton* mColour = nullptr;
    std::array<CIconButton*, 3> mStyle{};    // B, I, U
    std::array<CIconButton*, 3> mJustify{};  // L, C, R
};

}  // namespace vx
