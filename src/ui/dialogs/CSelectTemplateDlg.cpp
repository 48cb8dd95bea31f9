/*
 * Runs the template chooser: a modal dialog that shows the catalogue's templates, filtered by
 * printer, paper size, paper source and a category or image-mask tree, and hands back the chosen
 * file's path. The TemplateChooserModel holds all state, and the dialog only mirrors it. Each
 * handler passes the user's choice to the model and then re-syncs the affected controls from it.
 * The mSyncing flag is raised around programmatic fills so that the guarded handlers ignore the
 * events those fills cause. ChooseTemplate builds the catalogue and model, runs the dialog and
 * stores the model's closing state for the next run.
 */
#include "ui/dialogs/CSelectTemplateDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/app.h>
#include <wx/utils.h>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "platform/system/StringTable.h"
#include "printing/CPrinterManager.h"
#include "templates/TemplateFolders.h"
#include "templates/UserCategories.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/dialogs/TemplateListControls.h"
#include "ui/dialogs/TemplatePages.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {
namespace {

// Converts UTF-8 text to wxString so that non-ASCII characters in loaded strings display
// correctly.
wxString U(const std::string& text) { return wxString::FromUTF8(text); }

// Replaces every entry of choice; the selection is set only when there is at least one entry, so
// an empty list is left with nothing selected.
void SetEntries(wxChoice* choice, const std::vector<std::string>& entries, int selected) {
    choice->Clear();
    for (const std::string& entry : entries) choice->Append(U(entry));
    if (!entries.empty()) choice->SetSelection(selected);
}

}  // namespace

// The order matters: Build creates the controls every later step uses, the thumbnails are handed
// to the list before it is filled, and the notebook tab is set before the pages are shown.
CSelectTemplateDlg::CSelectTemplateDlg(wxWindow* parent, TemplateChooserModel& model)
    : wxDialog(parent, 320, U(LoadString(IDS_CHOOSE_TEMPLATE_TITLE)), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      TemplateBrowser(model) {
    Build();
    // The fixed entries are appended with mSyncing raised, so any choice event they cause is
    // ignored by the handlers.
    mSyncing = true;
    mTreeMode->Append(U(LoadString(IDS_TREE_MODE_CATEGORY)));
    mTreeMode->Append(U(LoadString(IDS_TREE_MODE_IMAGE_MASK)));
    for (int id : {IDS_VIEW_LIST, IDS_VIEW_THUMBS_SMALL, IDS_VIEW_THUMBS_MEDIUM}) mView->Append(U(LoadString(id)));
    mSyncing = false;
    // The list gets the model's thumbnails first, so that SyncList can draw items in the thumbnail
    // views.
    mList->SetThumbnails(mModel.Thumbnails());
    SyncCombos();
    SyncTree();
    SyncList();
    // The model's tab index is used directly as the notebook page, so it must be a valid page
    // number.
    mTabs->SetSelection(static_cast<size_t>(mModel.Tab()));
    SyncPages();
    mList->SetFocus();
}

void CSelectTemplateDlg::Build() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* filters = new wxBoxSizer(wxHORIZONTAL);
    // Adds a label and a stretching choice to the filter row. A click first widens the drop-down
    // to fit its entries, and Skip then lets the choice open as usual.
    const auto combo = [&](int labelId, int id) {
        filters->Add(new wxStaticText(this, wxID_ANY, U(LoadString(labelId))), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        auto* choice = new wxChoice(this, id, wxDefaultPosition, wxSize(150, -1));
        filters->Add(choice, 1, wxRIGHT, 10);
        choice->Bind(wxEVT_LEFT_DOWN, [choice](wxMouseEvent& event) {
            FitComboDropDownWidth(choice);
            event.Skip();
        });
        return choice;
    };
    // The three filter combos get their own ids, which OnFilterChoice uses to tell them apart.
    mPrinter = combo(IDS_CHOOSE_TEMPLATE_PRINTER, kPrinterId);
    mPaperSize = combo(IDS_CHOOSE_TEMPLATE_PAPER_SIZE, kPaperSizeId);
    mPaperSource = combo(IDS_CHOOSE_TEMPLATE_PAPER_SOURCE, kPaperSourceId);
    top->Add(filters, 0, wxEXPAND | wxALL, 8);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    mTreeMode = new wxChoice(this, kTreeModeId);
    left->Add(mTreeMode, 0, wxEXPAND | wxBOTTOM, 4);
    mTree = new CTemplateTreeCtrl(this, kTreeId, wxSize(170, 300));
    left->Add(mTree, 1, wxEXPAND);
    body->Add(left, 0, wxEXPAND | wxRIGHT, 8);

    auto* middle = new wxBoxSizer(wxVERTICAL);
    mView = new wxChoice(this, kViewId);
    middle->Add(mView, 0, wxBOTTOM, 4);
    mList = new CTemplateListCtrl(this, kListId, wxSize(330, 300));
    // Dragging is off in the chooser, which only picks a template.
    mList->SetDragEnabled(false);
    middle->Add(mList, 1, wxEXPAND);
    body->Add(middle, 1, wxEXPAND | wxRIGHT, 8);

    body->Add(BuildPages(this, kTabId, wxSize(280, 330)), 0, wxEXPAND);
    top->Add(body, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    mOk = dialog_support::DefaultOkButton(this, U(LoadString(IDS_CHOOSE_TEMPLATE_OPEN)));
    buttons->Add(mOk, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("Abbrechen")));
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // Makes the OK button ("Öffnen") the affirmative button, so pressing Enter ends the dialog
    // through it.
    SetAffirmativeId(wxID_OK);

    // The three filters share one handler, which dispatches on the event's id.
    for (wxChoice* c : {mPrinter, mPaperSize, mPaperSource}) c->Bind(wxEVT_CHOICE, &CSelectTemplateDlg::OnFilterChoice, this);
    // The tree-mode and view choices get the same drop-down widening as the filter combos, bound
    // here because they are not made by the combo lambda.
    for (wxChoice* c : {mTreeMode, mView})
        c->Bind(wxEVT_LEFT_DOWN, [c](wxMouseEvent& event) {
            FitComboDropDownWidth(c);
            event.Skip();
        });
    mTreeMode->Bind(wxEVT_CHOICE, &CSelectTemplateDlg::OnTreeModeChoice, this);
    mView->Bind(wxEVT_CHOICE, &CSelectTemplateDlg::OnViewChoice, this);
    mTree->Bind(wxEVT_TREE_SEL_CHANGED, &CSelectTemplateDlg::OnTreeSelection, this);
    mTree->Bind(wxEVT_TREE_ITEM_EXPANDED, &CSelectTemplateDlg::OnTreeExpansion, this);
    mTree->Bind(wxEVT_TREE_ITEM_COLLAPSED, &CSelectTemplateDlg::OnTreeExpansion, this);
    mList->Bind(wxEVT_LIST_ITEM_SELECTED, &CSelectTemplateDlg::OnListSelected, this);
    mList->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CSelectTemplateDlg::OnListActivated, this);
    mList->Bind(wxEVT_LIST_COL_CLICK, &CSelectTemplateDlg::OnColumnClick, this);
    mList->Bind(wxEVT_LEFT_DOWN, &CSelectTemplateDlg::OnListClick, this);
    mTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CSelectTemplateDlg::OnTabChanged, this);
}

// Refills all three filter lists and reselects the tree mode and view from the model, with
// mSyncing raised so the resulting events are ignored.
void CSelectTemplateDlg::SyncCombos() {
    mSyncing = true;
    SetEntries(mPrinter, mModel.Printers(), mModel.PrinterSelection());
    SetEntries(mPaperSize, mModel.PaperSizes(), mModel.PaperSizeSelection());
    SetEntries(mPaperSource, mModel.PaperSources(), mModel.PaperSourceSelection());
    mTreeMode->SetSelection(mModel.TreeMode());
    mView->SetSelection(mModel.View());
    mSyncing = false;
}

// Rebuilds the tree from the model and reapplies its selection; selection events raised by Fill
// are ignored because mSyncing is set.
void CSelectTemplateDlg::SyncTree() {
    mSyncing = true;
    mTree->Fill(mModel.Tree(), mModel.TreeSelection());
    mSyncing = false;
}

// Fills the list and then refreshes the pages, which also sets the OK button's enabled state from
// the model.
void CSelectTemplateDlg::SyncList() {
    FillList();
    mOk->Enable(mModel.OkEnabled());
    SyncPages();
}

void CSelectTemplateDlg::SyncPages() {
    ShowPages();
    mOk->Enable(mModel.OkEnabled());
}

// Ignored while a sync is filling the combos. Any id other than the printer or paper-size id is
// taken as the paper-source combo.
void CSelectTemplateDlg::OnFilterChoice(wxCommandEvent& event) {
    if (mSyncing) return;
    if (event.GetId() == kPrinterId) mModel.SelectPrinter(event.GetSelection());
    else if (event.GetId() == kPaperSizeId) mModel.SelectPaperSize(event.GetSelection());
    else mModel.SelectPaperSource(event.GetSelection());
    // All three combos are refilled from the model after a filter change, and then the list is
    // refilled.
    SyncCombos();
    SyncList();
}

// A new tree mode rebuilds the tree first and then the list, which shows the items of the new tree
// selection.
void CSelectTemplateDlg::OnTreeModeChoice(wxCommandEvent& event) {
    if (mSyncing) return;
    mModel.SetTreeMode(event.GetSelection());
    SyncTree();
    SyncList();
}

// Only roots (child < 0) record their expanded state in the model, and child items are ignored.
// Skip lets the tree's own handling continue.
void CSelectTemplateDlg::OnTreeExpansion(wxTreeEvent& event) {
    const TemplateTreeSelection at = mTree->SelectionOf(event.GetItem());
    if (at.root >= 0 && at.child < 0) mModel.SetRootExpanded(at.root, mTree->IsExpanded(event.GetItem()));
    event.Skip();
}

void CSelectTemplateDlg::OnListSelected(wxListEvent& event) {
    if (mSyncing) return;
    // The model is updated only when the event names a different item, or when the model has no
    // current item yet, so a repeated event for the same row causes no page refresh.
    if (event.GetIndex() != mModel.SelectedItem() || mModel.CurrentIndex() < 0) {
        mModel.SelectItem(static_cast<int>(event.GetIndex()));
        SyncPages();
    }
}

// A double-click or Enter on a row selects it and closes the dialog with OK, but only when the
// model then allows OK.
void CSelectTemplateDlg::OnListActivated(wxListEvent& event) {
    mModel.SelectItem(static_cast<int>(event.GetIndex()));
    SyncPages();
    if (mModel.OkEnabled()) EndModal(wxID_OK);
}

// Returns nullopt on cancel or when nothing was chosen. When no templates exist at all, it returns
// an empty path instead.
std::optional<std::filesystem::path> WxSettingsDialogs::ChooseTemplate() {
    CTemplateInfoArray& catalog = TemplateCatalog();
    if (catalog.IsEmpty()) {
        // The catalogue is filled at start-up; a run without it still finds the folder.
        ScanTemplateFolders(GetTemplateFolder(), "kqt", 0, catalog);
        // The scanned catalogue is sorted before use.
        SortTemplateInfoArray(catalog);
        // If the folder holds no templates either, the function returns before any dialog is
        // built.
        if (catalog.IsEmpty()) return std::filesystem::path();
    }
    ApplicationState* app = HostService<ApplicationState>();
    // Without an application state, a default-constructed chooser state is used and nothing is
    // saved afterwards.
    const ChooseTemplateState state = app ? app->GetChooseTemplateState() : ChooseTemplateState();
    std::vector<PrinterEntry> printers;
    // Without a printer manager, the printer list stays empty.
    if (CPrinterManager* manager = CPrinterManager::GetInstance()) printers = manager->Printers();
    wxBusyCursor busy;
    TemplateChooserModel model(catalog, SupportedPrinterModels(printers), UserCategoryList(), state);
    // Open must come before the dialog, whose constructor reads the model's lists and selections.
    model.Open();
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    CSelectTemplateDlg dialog(parent, model);
    const int answer = dialog.ShowModal();
    // The closing state is stored whether the dialog ended with OK or with cancel.
    if (app) app->SetChooseTemplateState(model.Closing());
    if (answer != wxID_OK || model.ChosenPath().empty()) return std::nullopt;
    return std::filesystem::path(model.ChosenPath());
}

}  // namespace vx
