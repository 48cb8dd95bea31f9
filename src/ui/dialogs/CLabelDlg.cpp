/*
 * Extends the CFrameTextDlg base with a checkbox list of label rows and a combination combo. A
 * LabelsController is created here and handed to the base, and Controller() casts it back. Ticks,
 * activations and combo choices go to the controller, and ShowOwnState then mirrors the
 * controller's ticks and combination into the widgets. InitController and Accept override the
 * base's hooks. RunLabels opens the dialog only when ChooseEditedImage yields an item, and it sets
 * the preset flag and layout before ShowModal.
 */
#include "ui/dialogs/CLabelDlg.h"

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "host/FatalError.h"
#include "ui/controls/CDisabledItemCombo.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/dialogs/DialogTexts.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {
namespace {

using L = dialogs::LabelsController;
using namespace dialog_support;
constexpr int kDialog = 270;

}  // namespace

CLabelDlg::CLabelDlg(wxWindow* parent, UndoStore& undo)
    : CFrameTextDlg(parent, kDialog, std::make_unique<L>(undo)) {
    // The 300-pixel width is reused below to size the single column.
    mItems = new wxListCtrl(this, L::kItems, wxDefaultPosition, wxSize(300, 170),
                            wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxLC_HRULES | wxBORDER_SUNKEN);
    mItems->EnableCheckBoxes();
    // Column width is 300 minus two window edges and a vertical scrollbar, so the column fits
    // without horizontal scrolling. For example, with edges of 2 and a scrollbar of 17 pixels the
    // column is 279 wide.
    mItems->AppendColumn(wxString(), wxLIST_FORMAT_LEFT,
                         300 - 2 * wxSystemSettings::GetMetric(wxSYS_EDGE_X) - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X));
    const std::vector<std::string> rows = L::RowTexts();
    // Rows are inserted in RowTexts order, so a list index is the row number the controller uses.
    for (size_t i = 0; i < rows.size(); ++i) mItems->InsertItem(long(i), Wx(rows[i]));
    mCombination = new CDisabledItemCombo(this, L::kCombination, wxDefaultPosition, wxSize(300, -1));
    FillEntries(*mCombination, L::CombinationTexts());
    FitWidth(mCombination, L::CombinationTexts());

    // mShowing is true only while ShowOwnState calls CheckItem. The check events that raises are
    // dropped here instead of being fed back into SetRowTicked.
    auto ticked = [this](wxListEvent& e, bool on) {
        RunGuarded([&] {
            if (mShowing) return;
            Controller().SetRowTicked(int(e.GetIndex()), on);
            ShowOwnState();
        });
    };
    // Each binding holds its own copy of the lambda, which captures only this.
    mItems->Bind(wxEVT_LIST_ITEM_CHECKED, [ticked](wxListEvent& e) { ticked(e, true); });
    mItems->Bind(wxEVT_LIST_ITEM_UNCHECKED, [ticked](wxListEvent& e) { ticked(e, false); });
    // Activation toggles through the controller. The CheckItem that ShowOwnState then issues
    // raises a check event, which the mShowing guard ignores.
    mItems->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) {
        RunGuarded([&] {
            Controller().ToggleRow(int(e.GetIndex()));
            ShowOwnState();
        });
    });
    mCombination->Bind(wxEVT_COMBOBOX, &CLabelDlg::OnCombinationChosen, this);
    mCombination->Bind(wxEVT_COMBOBOX_CLOSEUP, &CLabelDlg::OnCombinationClosed, this);
    mCombination->Bind(wxEVT_COMBOBOX_DROPDOWN, &CLabelDlg::OnCombinationDropDown, this);

    auto* own = new wxBoxSizer(wxVERTICAL);
    own->Add(new wxStaticText(this, wxID_ANY, DialogText(kDialog, -2)), 0, wxBOTTOM, 4);
    own->Add(mItems, 0, wxEXPAND | wxBOTTOM, 6);
    own->Add(mCombination, 0, wxEXPAND);
    Finish(own, DialogText(kDialog, -3), DialogText(kDialog, -9), DialogText(kDialog, -11));
}

CLabelDlg::~CLabelDlg() {
    // The combination list closes its open list as it goes, after this part is gone.
    mCombination->Unbind(wxEVT_COMBOBOX, &CLabelDlg::OnCombinationChosen, this);
    mCombination->Unbind(wxEVT_COMBOBOX_CLOSEUP, &CLabelDlg::OnCombinationClosed, this);
    mCombination->Unbind(wxEVT_COMBOBOX_DROPDOWN, &CLabelDlg::OnCombinationDropDown, this);
}

void CLabelDlg::OnCombinationChosen(wxCommandEvent& event) {
    RunGuarded([&] {
        Controller().ChooseCombination(event.GetSelection());
        ShowOwnState();
    });
}

// Skipped so the combo's own close-up handling still runs after the controller has reacted.
void CLabelDlg::OnCombinationClosed(wxCommandEvent& event) {
    RunGuarded([&] {
        Controller().CombinationClosed();
        ShowOwnState();
    });
    event.Skip();
}

// The drop-down width is fitted each time just before the list opens. Skip lets it open.
void CLabelDlg::OnCombinationDropDown(wxCommandEvent& event) {
    FitComboDropDownWidth(mCombination);
    event.Skip();
}

// Returns false, leaving the combo untouched, when the controller's Init fails. Otherwise every
// combo entry gets item data 1, except the entry at index kCustom, which gets 0.
bool CLabelDlg::InitController(const std::vector<std::string>& faces) {
    if (!Controller().Init(faces)) return false;
    for (unsigned i = 0; i < mCombination->GetCount(); ++i)
        mCombination->SetItemData(i, int(i) == L::kCustom ? 0 : 1);
    return true;
}

void CLabelDlg::ShowOwnState() {
    mShowing = true;
    // Bounded by both kRows and the list's actual item count, so a shorter list is never indexed
    // past its end.
    for (int row = 0; row < L::kRows && row < mItems->GetItemCount(); ++row)
        if (mItems->IsItemChecked(row) != Controller().Ticked(row)) mItems->CheckItem(row, Controller().Ticked(row));
    mShowing = false;
    // This runs after mShowing is cleared, since the combo has no guard. The selection is written
    // only when it differs from the controller's combination.
    if (mCombination->GetSelection() != Controller().Combination()) mCombination->Select(Controller().Combination());
}

// Forwards to the controller's OnOK; no result comes back from Accept.
void CLabelDlg::Accept() { Controller().OnOK(); }

bool WxSettingsDialogs::RunLabels(CLayoutSetting& layout, bool preset) {
    if (!dialogs::ChooseEditedImage(layout, preset).item) return false;
    CLabelDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, Undo());
    dialog.SetPreset(preset);
    dialog.SetLayout(&layout);
    return dialog.ShowModal() == wxID_OK;
}

}  // namespace vx
