/*
 * Runs the two-tab image size dialog (a size page and a frame page) over an ImageSizeController
 * that the caller owns. The controller produces ImageSizeView values. ShowView pushes each one
 * into both pages and, when the view names a control, moves focus there. Switching tabs rebuilds
 * the view from that tab's sub-controller and refocuses. OK passes the undo store to the
 * controller; on failure the dialog stays open and shows the view the controller returned.
 * RunImageSizeDialog opens nothing when there is no ApplicationState or the controller cannot load
 * from the layout.
 */
#include "ui/dialogs/CImageSizeDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "host/ApplicationState.h"
#include "host/FatalError.h"
#include "host/HostService.h"
#include "platform/system/StringTable.h"
#include "ui/dialogs/CImageFramePage.h"
#include "ui/dialogs/CImageSizePage.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/document/WxSettingsDialogs.h"

using namespace vx::dialogs;

// The title is fixed text followed by the controller's TitleSuffix, converted from UTF-8.
CImageSizeDlg::CImageSizeDlg(wxWindow* parent, ImageSizeController& controller, vx::UndoStore& undo)
    : wxDialog(parent, wxID_ANY,
               wxString::FromUTF8("Bildgröße " + controller.TitleSuffix()), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      mCtl(controller),
      mUndo(undo) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    mTabs = new wxNotebook(this, kTabControl);
    // Both pages get the dialog itself so they can call back into it.
    mSizePage = new CImageSizePage(mTabs, *this);
    mFramePage = new CImageFramePage(mTabs, *this);
    mTabs->AddPage(mSizePage, wxString::FromUTF8(vx::LoadString(vx::IDS_IMAGE_SIZE_TAB)), true);
    mTabs->AddPage(mFramePage, wxString::FromUTF8(vx::LoadString(vx::IDS_IMAGE_FRAME_TAB)));
    top->Add(mTabs, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(vx::dialog_support::DefaultOkButton(this, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Abbrechen"));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);

    // The first view comes from the size part, matching the size page that AddPage selected above.
    ShowView(mCtl.Size().InitControls());
    mTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CImageSizeDlg::OnPageChanged, this);
    Bind(wxEVT_BUTTON, &CImageSizeDlg::OnOK, this, wxID_OK);
    // Skip lets the default init-dialog processing run as well. Focus then goes to tab 0's chosen
    // control.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) {
        e.Skip();
        FocusTab(0);
    });
    CentreOnParent();
}

void CImageSizeDlg::ShowView(const ImageSizeView& view) {
    mSizePage->Apply(view.size);
    // The frame colour is read from the controller's values, not from the view.
    mFramePage->Apply(view.frame, mCtl.Values().frameColour);
    // A focus id of 0 means the view asks for no focus change.
    if (view.focus) Focus(view.tab, view.focus, view.selectAll);
}

void CImageSizeDlg::OnPageChanged(wxBookCtrlEvent& event) {
    vx::RunGuarded([&] { ShowTab(event.GetSelection()); });
}

// GTK has no dependable show event for a tab: the page is brought up to date here.
void CImageSizeDlg::ShowTab(int tab) {
    // Tab 0 takes the size controller's view; any other tab index takes the frame controller's
    // view.
    ShowView(tab == 0 ? mCtl.Size().InitControls() : mCtl.Frame().InitControls());
    FocusTab(tab);
}

void CImageSizeDlg::FocusTab(int tab) {
    const ImageSizeValues& v = mCtl.Values();
    int control = kFrameCustom;
    // The control to focus comes from the current values. On tab 0, sizeMethod 1 picks the
    // dimensions radio and anything else the ratio radio. On the frame tab, frameMode 0 picks Off,
    // 1 picks Auto, and any other value picks Custom.
    if (tab == 0) control = v.sizeMethod == 1 ? kDimensionsRadio : kRatioRadio;
    else if (v.frameMode == 0) control = kFrameOff;
    else if (v.frameMode == 1) control = kFrameAuto;
    Focus(tab, control, false);
}

void CImageSizeDlg::Focus(int tab, int control, bool selectAll) {
    // A negative tab keeps the current page. ChangeSelection raises no page-changed event, so this
    // does not re-enter OnPageChanged.
    if (tab >= 0 && mTabs->GetSelection() != tab) mTabs->ChangeSelection(tab);
    wxWindow* page = mTabs->GetCurrentPage();
    // The control is looked up by id among the current page's children. If it is not found,
    // nothing is focused.
    wxWindow* window = page ? page->FindWindow(control) : nullptr;
    if (!window) return;
    // Only text controls get their contents selected. Every other control, or a text control with
    // selectAll false, just takes focus.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window); edit && selectAll) vx::dialog_support::FocusAndSelect(*edit);
    else window->SetFocus();
}

void CImageSizeDlg::OnOK(wxCommandEvent&) {
    vx::RunGuarded([&] {
        // The view is filled by OnOK and shown only when OnOK refuses.
        ImageSizeView view;
        if (mCtl.OnOK(mUndo, view)) {
            EndModal(wxID_OK);
            return;
        }
        ShowView(view);
    });
}

namespace vx {

bool WxSettingsDialogs::RunImageSizeDialog(CLayoutSetting& layout, bool preset) {
    ApplicationState* app = HostService<ApplicationState>();
    if (!app) return false;
    dialogs::ImageSizeController controller;
    if (!controller.LoadFromLayout(layout, preset, app->Preferences().unit)) return false;
    CImageSizeDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, controller, app->GetUndoStore());
    return dialog.ShowModal() == wxID_OK;
}

}  // namespace vx
