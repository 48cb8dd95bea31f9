/*
 * Runs the print presets dialog: a printer list and picture above two tab pages, all filled from a
 * PrintPresetsController. The controller's hooks send marked rows to the dialog's
 * TemplateChangeMarks and ask for a full refresh after a change. A full refresh redraws this
 * dialog, both pages and the active print-settings pane. The preset_controls helpers turn each
 * OptionControlState into wx control state, and the pages use them too. PrintPresetsDialogWindow
 * gives the host a single instance that opens the dialog only over the printer manager's own
 * layout.
 */
#include "ui/dialogs/CPrintPresetDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "app/TemplateChangeMarks.h"
#include "host/HostService.h"
#include "host/PrintPresetsDialog.h"
#include "host/PrintSettingsPane.h"
#include "host/Shell.h"
#include "model/CLayoutSetting.h"
#include "platform/system/StringTable.h"
#include "printing/CPrinterManager.h"
#include "ui/dialogs/CMediaPresetPage.h"
#include "ui/dialogs/CPaperPresetPage.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/DialogTexts.h"

namespace vx {

namespace preset_controls {

void ApplyCombo(wxChoice& choice, std::vector<int32_t>& data, const OptionControlState& state) {
    // An unfilled state leaves the items and selection as they are. Only the enabled flag is
    // applied.
    if (state.filled) {
        std::vector<int32_t> values;
        wxArrayString texts;
        for (const ComboItem& item : state.items) {
            texts.Add(Text(item.text));
            values.push_back(item.data);
        }
        // The toolkit's list drops the keys while it is empty: an unchanged list only
        // moves its choice, a changed one takes back the keys it held.
        if (values != data || texts != choice.GetStrings()) {
            // Focus is checked before Set, because replacing the items can take the focus away.
            // hadKeys records whether the focus has to be given back.
            const bool hadKeys = wxWindow::FindFocus() == &choice;
            choice.Freeze();
            choice.Set(texts);
            choice.Thaw();
            data = std::move(values);
            if (hadKeys) choice.SetFocus();
        }
        // A selection outside the new data, such as 3 with three items, clears the choice instead
        // of pointing at a missing row.
        choice.SetSelection(state.selection >= 0 && size_t(state.selection) < data.size() ? state.selection
                                                                                          : wxNOT_FOUND);
    }
    if (state.enabled) choice.Enable(*state.enabled);
}

void ApplyButton(wxWindow& button, const OptionControlState& state) {
    if (state.checked) {
        if (auto* radio = dynamic_cast<wxRadioButton*>(&button)) {
            // A false value is ignored for radio buttons: checking another member of the group is
            // what clears this one.
            if (*state.checked) radio->SetValue(true);  // a radio group clears the others itself
        } else if (auto* box = dynamic_cast<wxCheckBox*>(&button)) {
            box->SetValue(*state.checked);
        } else if (auto* toggle = dynamic_cast<wxToggleButton*>(&button)) {
            toggle->SetValue(*state.checked);
        }
    }
    if (state.enabled) button.Enable(*state.enabled);
}

std::optional<int32_t> ChosenValue(const wxChoice& choice, const std::vector<int32_t>& data) {
    const int i = choice.GetSelection();
    // A missing selection (-1) or an index past the stored values gives nullopt, so callers never
    // read a value for a row that has none.
    if (i < 0 || size_t(i) >= data.size()) return std::nullopt;
    return data[size_t(i)];
}

}  // namespace preset_controls

namespace {
constexpr int kDialog = 294;
constexpr int kPictureSize = 32;
}  // namespace

CPrintPresetDlg::CPrintPresetDlg(wxWindow* parent, CPrinterManager& manager, CLayoutSetting& layout,
                                 TemplateChangeMarks& marks)
    : wxDialog(parent, wxID_ANY, DialogText(kDialog, 0)), mLayout(layout), mMarks(marks) {
    // Marks left over from an earlier run are cleared, so after this dialog they hold only the
    // rows this dialog's changes marked.
    mMarks.Clear();
    PrintPresetsController::Hooks hooks;
    hooks.markRow = [this](int row) { mMarks.Mark(row); };
    hooks.refresh = [this] { RefreshAll(); };
    // The controller has to exist before the pages are built, because each page keeps a reference
    // to it.
    mController = std::make_unique<PrintPresetsController>(manager, layout, marks, std::move(hooks));

    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, DialogText(kDialog, -1)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    mPrinter = new wxChoice(this, kPrinterCombo, wxDefaultPosition, wxSize(260, -1));
    top->Add(mPrinter, 1, wxALIGN_CENTER_VERTICAL);
    mPicture = new wxStaticBitmap(this, kPrinterPicture, ResourceIcon(346, kPictureSize));
    top->Add(mPicture, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    outer->Add(top, 0, wxEXPAND | wxALL, 8);

    mTabs = new wxNotebook(this, kTabs);
    mPaperPage = new CPaperPresetPage(mTabs, *mController);
    mMediaPage = new CMediaPresetPage(mTabs, *mController);
    mTabs->AddPage(mPaperPage, Text(LoadString(IDS_PRESETS_PAPER_TAB)), true);
    mTabs->AddPage(mMediaPage, Text(LoadString(IDS_PRESETS_QUALITY_TAB)), false);
    outer->Add(mTabs, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(dialog_support::DefaultOkButton(this), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Abbrechen"), 0, wxALL, 4);
    outer->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(outer);
    SetEscapeId(wxID_CANCEL);

    // GTK has no close-up of its own: a choice applies when it is made.
    mPrinter->Bind(wxEVT_CHOICE, Guarded<wxCommandEvent>([this](wxCommandEvent&) { ApplyPrinterChange(); }));
    mTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, Guarded<wxBookCtrlEvent>([this](wxBookCtrlEvent& e) {
                    // A newly shown tab takes the focus so that keyboard input goes to its page.
                    // Skip lets the notebook handle the change as usual.
                    if (wxWindow* page = mTabs->GetPage(size_t(e.GetSelection()))) page->SetFocus();
                    e.Skip();
                }));
    // OK and Cancel both go through End, which also covers a dialog shown modeless.
    Bind(wxEVT_BUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) { End(wxID_OK); }), wxID_OK);
    Bind(wxEVT_BUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) { End(wxID_CANCEL); }), wxID_CANCEL);

    // The first fill runs after the sizers are set, so every control exists when the controller's
    // states are applied.
    RunGuarded([this] { RefreshControls(); });
    mPrinter->SetFocus();
    CentreOnParent();
}

CPrintPresetDlg::~CPrintPresetDlg() = default;

void CPrintPresetDlg::RefreshControls() {
    // The picture follows the layout's printer model on every refresh, so a printer change also
    // updates it.
    mPicture->SetBitmap(PrinterModelPicture(mLayout.Texts().printerModel, kPictureSize));
    const OptionControls controls = mController->Controls(PresetPart::Dialog);
    preset_controls::ApplyCombo(*mPrinter, mPrinterData, controls[OptionControl::Printer]);
    mPaperPage->RefreshControls();
    mMediaPage->RefreshControls();
}

void CPrintPresetDlg::RefreshAll() {
    RefreshControls();
    if (Shell* shell = HostService<Shell>())
        if (PrintSettingsPane* pane = shell->GetActivePrintSettingsPane()) pane->OnUpdate(kHintLayoutChanged);
}

void CPrintPresetDlg::ApplyPrinterChange() {
    const int i = mPrinter->GetSelection();
    if (i < 0) return;
    // When the controller refuses the printer, a refresh returns the list to the printer the
    // layout still has.
    if (!mController->ApplyPrinter(Utf8(mPrinter->GetString(unsigned(i))))) RefreshControls();
}

void CPrintPresetDlg::End(int code) {
    if (IsModal()) EndModal(code);
    else {
        SetReturnCode(code);
        Hide();
    }
}

namespace {

class WxPrintPresetsDialog final : public PrintPresetsDialog {
public:
    bool Run(CLayoutSetting& layout, TemplateChangeMarks& marks) override {
        CPrinterManager* manager = CPrinterManager::GetInstance();
        // The dialog works only on the layout the printer manager holds. Any other layout, or no
        // manager, returns false without showing it.
        if (!manager || manager->GetLayout() != &layout) return false;
        CPrintPresetDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, *manager, layout, marks);
        return dialog.ShowModal() == wxID_OK;
    }
};

}  // namespace

PrintPresetsDialog& PrintPresetsDialogWindow() {
    // A single function-local instance is returned on every call.
    static WxPrintPresetsDialog dialog;
    return dialog;
}

}  // namespace vx
