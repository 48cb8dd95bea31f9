/*
 * Builds the two notebook pages of the preferences dialog and keeps their controls in step with a
 * PreferencesController that holds the values. Each control handler passes its change to the
 * controller and then redraws what depends on it: ShowLengths for the units and lengths, ShowModel
 * and UpdateButtons for the printer lists. OK calls the controller's Apply, which either lets the
 * dialog close or names a length field it refused. RunPreferences collects the layout and the
 * printer list from the application state before it shows the dialog modally.
 */
#include "ui/dialogs/CPreferencesDlg.h"

#include <filesystem>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "platform/system/Folders.h"
#include "platform/system/StringTable.h"
#include "ui/controls/CNumEdit.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {
namespace {

wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }
wxString Wx(const char* text) { return wxString::FromUTF8(text); }

// String-table ids for the two unit names. Every unit list shows the kMm entry first and the kInch
// entry second.
constexpr int kMm = 10101, kInch = 10102;
constexpr int kGeneralTab = 33800, kDirectPrintTab = 33801;

// Each unit list in the dialog is built here, so entry 0 and entry 1 mean the same unit in all
// three lists. The handlers below depend on that when they map a selection to controller unit 1 or
// 2.
wxChoice* UnitList(wxWindow* parent, int id) {
    auto* list = new wxChoice(parent, id);
    list->Append(Wx(LoadString(kMm)));
    list->Append(Wx(LoadString(kInch)));
    return list;
}

// The error_code overload of is_regular_file does not throw. A missing file or a PNG that fails to
// load gives a blank 48 by 48 bitmap instead of an error.
wxBitmap ModelIcon(int id) {
    const auto path = DataFolder() / "icons" / (std::to_string(id) + ".png");
    wxImage image;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || !image.LoadFile(Wx(path.string()), wxBITMAP_TYPE_PNG))
        return wxBitmap(48, 48);
    // The picture is always 48 by 48, matching the placeholder bitmap, so a larger or smaller icon
    // never changes the printer page layout.
    if (image.GetWidth() != 48 || image.GetHeight() != 48) image.Rescale(48, 48, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

// Controls that belong in a group are created as children of the group's static box
// (GetStaticBox), not of the page.
wxStaticBoxSizer* Group(wxWindow* parent, const char* title) {
    return new wxStaticBoxSizer(wxVERTICAL, parent, Wx(title));
}

}  // namespace

CPreferencesDlg::CPreferencesDlg(wxWindow* parent, AppPreferences& preferences, CLayoutSetting& layout,
                                 bool documentOpen, std::vector<PrinterEntry> printers)
    : wxDialog(parent, wxID_ANY, Wx("Voreinstellungen")),
      mController(preferences, layout, documentOpen, std::move(printers)) {
    // The notebook is created before the pages are built, because both Build functions make it the
    // parent of their page.
    mTabs = new wxNotebook(this, kTabs);
    mGeneral = BuildGeneralPage();
    mPrinter = BuildPrinterPage();
    // The general page is added selected, so the dialog opens on it. OnOk depends on it being page
    // 0.
    mTabs->AddPage(mGeneral, Wx(LoadString(kGeneralTab)), true);
    mTabs->AddPage(mPrinter, Wx(LoadString(kDirectPrintTab)));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = dialog_support::DefaultOkButton(this);
    buttons->Add(ok);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Abbrechen"), 0, wxLEFT, 6);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(mTabs, 1, wxEXPAND | wxALL, 8);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(column);
    // This handler does not call Skip, so the dialog's default OK handling never runs. The dialog
    // ends only through OnOk's EndModal, after Apply has accepted every field.
    ok->Bind(wxEVT_BUTTON, &CPreferencesDlg::OnOk, this);
    CentreOnParent();
}

wxPanel* CPreferencesDlg::BuildGeneralPage() {
    auto* page = new wxPanel(mTabs);
    PreferencesController& c = mController;
    // Both numeric edits and their unit lists must exist before ShowLengths runs near the end of
    // this function, because it dereferences all of them.
    mUnit = UnitList(page, kUnit);
    mGrid = new CNumEdit(page, kGrid);
    mGridUnit = UnitList(page, kGridUnit);

    // Three columns: label, control, and either a unit list or an empty spacer. The unit row has
    // no third control, so AddSpacer(0) fills the cell and keeps the grid row below aligned.
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    grid->Add(new wxStaticText(page, wxID_ANY, Wx("Einheit:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mUnit);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(page, wxID_ANY, Wx("Rasterlinie alle:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mGrid);
    grid->Add(mGridUnit);

    wxStaticBoxSizer* fine = Group(page, "Feinsteuerung der Objektposition:");
    auto* fineRow = new wxBoxSizer(wxHORIZONTAL);
    fineRow->Add(new wxStaticText(fine->GetStaticBox(), wxID_ANY, Wx("Pfeiltasten-Inkrement:")), 0,
                 wxALIGN_CENTER_VERTICAL);
    mArrowStep = new CNumEdit(fine->GetStaticBox(), kArrowStep);
    mArrowStepUnit = UnitList(fine->GetStaticBox(), kArrowStepUnit);
    fineRow->Add(mArrowStep, 0, wxLEFT, 8);
    fineRow->Add(mArrowStepUnit, 0, wxLEFT, 6);
    fine->Add(fineRow, 0, wxALL, 6);

    wxStaticBoxSizer* start = Group(page, "Anwendung starten mit:");
    wxWindow* startBox = start->GetStaticBox();
    wxRadioButton* startButtons[] = {
        new wxRadioButton(startBox, kStartNew, Wx("Neuem Dokument"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
        new wxRadioButton(startBox, kStartLast, Wx("Letztem Dokument")),
        new wxRadioButton(startBox, kStartNone, Wx("Keinem Dokument")),
    };
    // The array position is the value the controller stores. The loop uses it both to check the
    // current button and to report a click. For example, clicking "Letztem Dokument" calls
    // SetStartChoice(1).
    for (int i = 0; i < 3; ++i) {
        start->Add(startButtons[i], 0, wxALL, 3);
        startButtons[i]->SetValue(c.StartChoice() == i);
        startButtons[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { mController.SetStartChoice(i); });
    }

    wxStaticBoxSizer* quick = Group(page, "Schnelldruckfunktion im Automatischen Layoutmodus:");
    wxWindow* quickBox = quick->GetStaticBox();
    auto* on = new wxRadioButton(quickBox, kQuickPrintOn, Wx("Aktiviert"), wxDefaultPosition, wxDefaultSize,
                                 wxRB_GROUP);
    // The confirmation check box sits between the two quick-print radios with a 20-pixel left
    // indent, so it reads as an option of "Aktiviert". The two radio handlers below enable it only
    // while that choice is on.
    mConfirmation = new wxCheckBox(quickBox, kConfirmation, Wx("Bestätigungsdialogfeld anzeigen"));
    auto* off = new wxRadioButton(quickBox, kQuickPrintOff, Wx("Deaktiviert"));
    quick->Add(on, 0, wxALL, 3);
    quick->Add(mConfirmation, 0, wxLEFT | wxBOTTOM, 20);
    quick->Add(off, 0, wxALL, 3);
    on->SetValue(c.QuickPrintChoice() == 0);
    off->SetValue(c.QuickPrintChoice() == 1);
    mConfirmation->SetValue(c.Confirmation());
    // The starting enabled state comes from the controller, not from the radio that is checked.
    // After that, only the radio handlers change it.
    mConfirmation->Enable(c.ConfirmationEnabled());
    on->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        mController.SetQuickPrintChoice(0);
        mConfirmation->Enable(true);
    });
    off->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        mController.SetQuickPrintChoice(1);
        mConfirmation->Enable(false);
    });
    mConfirmation->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { mController.SetConfirmation(e.IsChecked()); });

    auto* thumbnails = new wxCheckBox(page, kThumbnails, Wx("Miniaturansichten in hoher Qualität"));
    thumbnails->SetValue(c.Thumbnails());
    thumbnails->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { mController.SetThumbnails(e.IsChecked()); });

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 8);
    column->Add(fine, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    column->Add(start, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    column->Add(quick, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    column->Add(thumbnails, 0, wxALL, 8);
    page->SetSizer(column);

    // The controller uses unit 2 for the second list entry and 1 for every other value. For
    // example, Unit() == 2 selects entry 1, and Unit() == 1 selects entry 0.
    mUnit->SetSelection(c.Unit() == 2 ? 1 : 0);
    // This first fill runs before the wxEVT_TEXT handlers below are bound, so writing the starting
    // texts does not echo them back to the controller.
    ShowLengths();
    mUnit->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        // Each unit handler stores the new unit and then calls ShowLengths. ShowLengths resets the
        // edit's range and format, and shows the text the controller now holds for that unit.
        mController.SetUnit(e.GetSelection() == 1 ? 2 : 1);
        ShowLengths();
    });
    mGridUnit->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        mController.SetGridUnit(e.GetSelection() == 1 ? 2 : 1);
        ShowLengths();
    });
    mArrowStepUnit->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        mController.SetArrowStepUnit(e.GetSelection() == 1 ? 2 : 1);
        ShowLengths();
    });
    mGrid->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        mController.EditGridText(std::string(mGrid->GetValue().utf8_str()));
        // Skip lets the text event continue to any other handler, such as the edit control's own.
        e.Skip();
    });
    mArrowStep->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        mController.EditArrowStepText(std::string(mArrowStep->GetValue().utf8_str()));
        e.Skip();
    });
    return page;
}

// Rebuilds both length fields from the controller. For each field it takes the range for the
// field's unit, selects the unit list entry and writes the controller's text into the edit.
void CPreferencesDlg::ShowLengths() {
    const struct {
        CNumEdit* edit;
        wxChoice* list;
        int unit;
        const std::string& text;
    } fields[] = {{mGrid, mGridUnit, mController.GridUnit(), mController.GridText()},
                  {mArrowStep, mArrowStepUnit, mController.ArrowStepUnit(), mController.ArrowStepText()}};
    for (const auto& f : fields) {
        // The upper bound and the format code change with the unit, so they are reapplied before
        // the text is written. Otherwise the edit would judge the new text against the old unit's
        // range.
        const PreferencesController::FieldRange range = PreferencesController::RangeFor(f.unit);
        f.edit->SetParams(0, range.maximum, false, range.formatCode, 9);
        f.list->SetSelection(f.unit == 2 ? 1 : 0);
        const std::string text = f.text;  // SetValue reports the text back to the controller
        // When the edit already shows the text, SetValue is skipped, so an unchanged field raises
        // no text event.
        if (f.edit->GetValue() != Wx(text)) f.edit->SetValue(Wx(text));
    }
    // The main unit list is reselected as well, so all three unit lists show what the controller
    // holds after any change.
    mUnit->SetSelection(mController.Unit() == 2 ? 1 : 0);
}

wxPanel* CPreferencesDlg::BuildPrinterPage() {
    auto* page = new wxPanel(mTabs);
    wxStaticBoxSizer* printers = Group(page, "Drucker:");
    wxWindow* printerBox = printers->GetStaticBox();
    // Both lists are sorted (wxLB_SORT), so row indexes do not follow the controller's order. The
    // handlers therefore pass the chosen string to the controller, not an index.
    mPrinterList = new wxListBox(printerBox, kPrinters, wxDefaultPosition, wxSize(220, 140), 0, nullptr,
                                 wxLB_SINGLE | wxLB_SORT | wxLB_ALWAYS_SB);
    for (const PrinterEntry& entry : mController.Printers()) mPrinterList->Append(Wx(entry.printer));
    auto* modelColumn = new wxBoxSizer(wxVERTICAL);
    modelColumn->Add(new wxStaticText(printerBox, wxID_ANY, Wx("Druckermodell")), 0, wxBOTTOM, 8);
    mModelPicture = new wxStaticBitmap(printerBox, kModelPicture, wxBitmap(48, 48));
    // The picture stays hidden until ShowModel finds a model icon for the chosen printer.
    mModelPicture->Hide();
    modelColumn->Add(mModelPicture, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 8);
    mModelText = new wxStaticText(printerBox, kModelText, wxString(), wxDefaultPosition, wxSize(110, -1));
    modelColumn->Add(mModelText);
    auto* printerRow = new wxBoxSizer(wxHORIZONTAL);
    printerRow->Add(mPrinterList, 0, wxALL, 6);
    printerRow->Add(modelColumn, 0, wxALL, 6);
    printers->Add(printerRow);

    mDeleteButton = new wxButton(page, kDelete, Wx("Drucker löschen"));
    mAddButton = new wxButton(page, kAdd, Wx("Drucker hinzufügen"));
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(mDeleteButton);
    buttonRow->Add(mAddButton, 0, wxLEFT, 8);

    wxStaticBoxSizer* store = Group(page, "Druckerablage:");
    mStoreList = new wxListBox(store->GetStaticBox(), kStore, wxDefaultPosition, wxSize(-1, 90), 0, nullptr,
                               wxLB_SINGLE | wxLB_SORT | wxLB_ALWAYS_SB);
    for (const std::string& name : mController.StoreEntries()) mStoreList->Append(Wx(name));
    store->Add(mStoreList, 1, wxEXPAND | wxALL, 6);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(printers, 0, wxEXPAND | wxALL, 8);
    column->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 8);
    column->Add(store, 1, wxEXPAND | wxALL, 8);
    page->SetSizer(column);

    // Both buttons start disabled, because no printer or store entry is selected yet.
    // UpdateButtons asks the controller to enable them after each choice.
    mAddButton->Disable();
    mDeleteButton->Disable();
    mPrinterList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
        mController.ChoosePrinter(std::string(e.GetString().utf8_str()));
        ShowModel();
        UpdateButtons();
    });
    mStoreList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
        mController.ChooseStoreEntry(std::string(e.GetString().utf8_str()));
        UpdateButtons();
    });
    mAddButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The store list changes only when the controller accepts the addition. The new row is the
        // chosen printer's name, placed by the list's sort order.
        if (!mController.Add()) return;
        mStoreList->Append(Wx(mController.ChosenPrinter()));
        UpdateButtons();
        mStoreList->SetFocus();
    });
    mDeleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const int at = mStoreList->GetSelection();
        // Deleting needs both a selected row and the controller's consent. The row is removed by
        // its index in the sorted list.
        if (at == wxNOT_FOUND || !mController.Delete()) return;
        mStoreList->Delete(unsigned(at));
        UpdateButtons();
    });
    return page;
}

void CPreferencesDlg::ShowModel() {
    mModelText->SetLabel(Wx(mController.ModelText()));
    mShownIcon = mController.ModelIconId();
    // An icon id of 0 means no picture, so the bitmap is hidden rather than replaced with a blank
    // one.
    if (mShownIcon) {
        mModelPicture->SetBitmap(ModelIcon(mShownIcon));
        mModelPicture->Show();
    } else {
        mModelPicture->Hide();
    }
    // Showing or hiding the picture changes the column's size, so the printer page is laid out
    // again.
    mPrinter->Layout();
}

void CPreferencesDlg::UpdateButtons() {
    mAddButton->Enable(mController.CanAdd());
    // The controller is told whether a store row is selected, because deleting depends on that as
    // well as on its own state.
    mDeleteButton->Enable(mController.CanDelete(mStoreList->GetSelection() != wxNOT_FOUND));
}

void CPreferencesDlg::OnOk(wxCommandEvent&) {
    // Apply returns 0 when every field is accepted. Otherwise it returns the id of the length
    // field it refused.
    const int failed = mController.Apply();
    if (failed == 0) {
        EndModal(wxID_OK);
        return;
    }
    // The refused field: its page, the focus and its whole text selected.
    mTabs->SetSelection(0);
    // Any failed value other than kGridEdit is treated as the arrow-step field.
    CNumEdit* edit = failed == PreferencesController::kGridEdit ? mGrid : mArrowStep;
    dialog_support::FocusAndSelect(*edit);
}

bool WxSettingsDialogs::RunPreferences() {
    ApplicationState* app = HostService<ApplicationState>();
    // Without an application state there is nothing to edit, and the dialog is not shown.
    if (!app) return false;
    CLayoutSetting* active = app->ActiveLayoutSlot();
    // With no active layout slot, the default layout setting is edited, and the dialog is told no
    // document is open.
    CLayoutSetting& layout = active ? *active : app->DefaultLayoutSetting();
    std::vector<PrinterEntry> printers;
    {
        // The busy cursor lasts only for this block, so it is restored before the dialog appears.
        wxBusyCursor wait;
        printers = PreferencesPrinterList(active != nullptr, app->DefaultLayoutSetting());
    }
    CPreferencesDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, app->Preferences(), layout,
                           active != nullptr, std::move(printers));
    return dialog.ShowModal() == wxID_OK;
}

}  // namespace vx
