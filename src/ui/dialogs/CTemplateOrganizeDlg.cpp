/*
 * Runs the template organizer: a modal dialog whose tree of categories selects which templates the
 * list shows, with preview and information pages and buttons that add or delete user categories or
 * delete templates. The OrganizerModel carries out each change on the files and holds the state.
 * After each change, the dialog re-syncs the tree, the list, the pages and the buttons' enabled
 * state from the model. Handlers are bound through Guarded, and the mSyncing flag keeps
 * fill-caused events away from the model. Rebuilds requested from inside the tree's own handlers
 * are deferred with CallAfter. RunOrganizeTemplates builds the model, shows the dialog and stores
 * the model's closing state.
 */
#include "ui/dialogs/CTemplateOrganizeDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "templates/CategoryNames.h"
#include "templates/TemplateFolders.h"
#include "templates/TemplatePropertyRows.h"
#include "templates/UserCategories.h"
#include "ui/controls/CIconButton.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/dialogs/CategoryDialogs.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/DialogTexts.h"
#include "ui/dialogs/TemplateListControls.h"
#include "ui/dialogs/TemplatePages.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {
namespace {

// Icon ids for CIconButton; the delete icon is shared by the category and template delete buttons.
constexpr int kAddIcon = 323;
constexpr int kDeleteIcon = 322;

// A successful status shows nothing; a failed one shows its string id and arguments in an error
// box with a single OK button.
void ShowStatus(const Status& status) {
    if (!status) Messages().Show(status.stringId, status.args, Icon::Error, Buttons::Ok);
}

}  // namespace

CTemplateOrganizeDlg::CTemplateOrganizeDlg(wxWindow* parent, OrganizerModel& model)
    : wxDialog(parent, kResourceId, DialogText(kResourceId, 0), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      TemplateBrowser(model) {
    Build();
    mSyncing = true;
    // The view entries are appended and selected with mSyncing raised, so OnViewChoice does not
    // react to this setup.
    for (int id : {IDS_VIEW_LIST, IDS_VIEW_THUMBS_SMALL, IDS_VIEW_THUMBS_MEDIUM}) mView->Append(Text(LoadString(id)));
    mView->SetSelection(mModel.View());
    mSyncing = false;
    // Thumbnails are set before the list is first filled, and the keyboard focus starts on the
    // tree.
    mList->SetThumbnails(mModel.Thumbnails());
    SyncTree();
    SyncList();
    mTabs->SetSelection(static_cast<size_t>(mModel.Tab()));
    SyncPages();
    mTree->SetFocus();
}

void CTemplateOrganizeDlg::Build() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* body = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* categoryButtons = new wxBoxSizer(wxHORIZONTAL);
    // Every icon button is made the same way, with the grey-idle look.
    const auto iconButton = [this](int id, int icon) {
        auto* button = new CIconButton(this, id);
        button->SetIconsById(icon, CIconButton::kGreyIdle);
        return button;
    };
    mAddCategory = iconButton(kAddCategoryId, kAddIcon);
    mDeleteCategory = iconButton(kDeleteCategoryId, kDeleteIcon);
    categoryButtons->Add(mAddCategory, 0, wxRIGHT, 4);
    categoryButtons->Add(mDeleteCategory);
    left->Add(categoryButtons, 0, wxBOTTOM, 4);
    // wxTR_EDIT_LABELS allows renaming tree items in place, and wxLC_EDIT_LABELS does the same for
    // list rows. OnCharHook drives both edits with F2, Return and Escape.
    mTree = new CTemplateTreeCtrl(this, kTreeId, wxSize(190, 420), wxTR_EDIT_LABELS);
    left->Add(mTree, 1, wxEXPAND);
    body->Add(left, 0, wxEXPAND | wxRIGHT, 8);

    auto* middle = new wxBoxSizer(wxVERTICAL);
    auto* listBar = new wxBoxSizer(wxHORIZONTAL);
    mView = new wxChoice(this, kViewId);
    listBar->Add(mView, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    listBar->AddStretchSpacer();
    mDeleteTemplate = iconButton(kDeleteTemplateId, kDeleteIcon);
    listBar->Add(mDeleteTemplate, 0, wxALIGN_CENTER_VERTICAL);
    middle->Add(listBar, 0, wxEXPAND | wxBOTTOM, 4);
    mList = new CTemplateListCtrl(this, kListId, wxSize(340, 340), wxLC_EDIT_LABELS);
    middle->Add(mList, 1, wxEXPAND);
    body->Add(middle, 1, wxEXPAND | wxRIGHT, 8);

    body->Add(BuildPages(this, kTabId, wxSize(280, 370)), 0, wxEXPAND);
    top->Add(body, 1, wxEXPAND | wxALL, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* close = new wxButton(this, wxID_OK, DialogText(kResourceId, 1));
    buttons->Add(close);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
    SetAffirmativeId(wxID_OK);
    // The only button is "Schließen", so both the affirmative id and the Escape id map to wxID_OK.
    SetEscapeId(wxID_OK);

    // Lets list items be dropped onto the tree, with this dialog as the owner whose
    // RefreshAfterDrop and rename callbacks are overridden below.
    mTree->RegisterDropTarget(mList, this);
    // The char hook sees keys before the focused control, which lets it route them to an open
    // label edit first.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) { OnCharHook(e); });
    // The title bar's close box, or any close request, closes at once as "Schließen" does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseNow(); });
    mView->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        FitComboDropDownWidth(mView);
        event.Skip();
    });
    // Every handler is bound through Guarded.
    mView->Bind(wxEVT_CHOICE, Guarded<wxCommandEvent>([this](wxCommandEvent& e) { OnViewChoice(e); }));
    mTree->Bind(wxEVT_TREE_SEL_CHANGED, Guarded<wxTreeEvent>([this](wxTreeEvent& e) { OnTreeSelection(e); }));
    mTree->Bind(wxEVT_TREE_ITEM_EXPANDED, Guarded<wxTreeEvent>([this](wxTreeEvent& e) { OnTreeExpansion(e); }));
    mTree->Bind(wxEVT_TREE_ITEM_COLLAPSED, Guarded<wxTreeEvent>([this](wxTreeEvent& e) { OnTreeExpansion(e); }));
    mList->Bind(wxEVT_LIST_ITEM_SELECTED, Guarded<wxListEvent>([this](wxListEvent& e) { OnListSelected(e); }));
    mList->Bind(wxEVT_LIST_COL_CLICK, Guarded<wxListEvent>([this](wxListEvent& e) { OnColumnClick(e); }));
    mList->Bind(wxEVT_LEFT_DOWN, Guarded<wxMouseEvent>([this](wxMouseEvent& e) { OnListClick(e); }));
    mTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, Guarded<wxBookCtrlEvent>([this](wxBookCtrlEvent& e) { OnTabChanged(e); }));
    mAddCategory->Bind(wxEVT_BUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) { OnAddCategory(); }));
    mDeleteCategory->Bind(wxEVT_BUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) { OnDeleteCategory(); }));
    mDeleteTemplate->Bind(wxEVT_BUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) { OnDeleteTemplate(); }));
}

// Root index, then child index, with -1 meaning the root itself.
wxTreeItemId CTemplateOrganizeDlg::TreeItem(int root, int child) const {
    return mTree->ItemOf({root, child});
}

// The roots are copied into a vector for Fill. Freeze and Thaw avoid a redraw per item. mSyncing
// keeps the expansion and selection events raised by Fill from reaching the model.
void CTemplateOrganizeDlg::SyncTree() {
    const auto& roots = mModel.Tree();
    mSyncing = true;
    mTree->Freeze();
    mTree->Fill(std::vector<TemplateTreeRoot>(roots.begin(), roots.end()), mModel.TreeSelection());
    mTree->Thaw();
    mSyncing = false;
    // The buttons' enabled state depends on the tree selection, so it is refreshed after every
    // fill.
    SyncButtons();
}

void CTemplateOrganizeDlg::SyncList() {
    FillList();
    SyncPages();
}

void CTemplateOrganizeDlg::SyncPages() {
    ShowPages();
    SyncButtons();
}

// Each button mirrors its model flag, and the On... handlers check the same flags again before
// acting.
void CTemplateOrganizeDlg::SyncButtons() {
    mAddCategory->Enable(mModel.AddCategoryEnabled());
    mDeleteCategory->Enable(mModel.DeleteCategoryEnabled());
    mDeleteTemplate->Enable(mModel.DeleteTemplateEnabled());
}

// Reloads the model from the files, then redraws everything from it.
void CTemplateOrganizeDlg::Reload() {
    mModel.Reload();
    ShowReloaded();
}

// Thumbnails first, then the tree, then the list, which fills from the tree's selection.
void CTemplateOrganizeDlg::ShowReloaded() {
    mList->SetThumbnails(mModel.Thumbnails());
    SyncTree();
    SyncList();
}

void CTemplateOrganizeDlg::RefreshAfterRename(const std::string& newPath) {
    // The renamed line stays chosen, so that F2 edits it again.
    mModel.TemplateRenamed(newPath);
    ShowReloaded();
}

void CTemplateOrganizeDlg::RefreshAfterDrop() {
    // The drop target still works on the tree's items: rebuild once it has returned.
    CallAfter([this] {
        Reload();
    });
}

void CTemplateOrganizeDlg::UserCategoryRenamed(const std::string& oldName, const std::string& newName) {
    // Called from the tree's own end-of-edit handler, which still uses the item.
    CallAfter([this, oldName, newName] {
        mModel.UserCategoryRenamed(oldName, newName);
        ShowReloaded();
    });
}

// Escape is always consumed: it cancels a list edit, else a tree edit, else closes the dialog.
// Return ends an open edit, or otherwise falls through to the default handling. Unmodified F2
// starts an edit only when none is open, on the focused list row or else the selected tree item.
void CTemplateOrganizeDlg::OnCharHook(wxKeyEvent& event) {
    // An open in-place edit takes Escape and Return before the dialog would close.
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        if (!mList->CancelLabelEdit() && !mTree->CancelLabelEdit()) CloseNow();
        return;
    }
    // If no edit was open, Return is skipped on, and the dialog's affirmative id closes it.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && (mList->EndLabelEditNow() || mTree->EndLabelEditNow())) return;
    if (key == WXK_F2 && !event.HasAnyModifiers() && !mList->GetEditControl() && !mTree->GetEditControl() &&
        (mList->EditFocusedLabel() || mTree->EditSelectedLabel()))
        return;
    // Any key not handled above goes on to the focused control.
    event.Skip();
}

void CTemplateOrganizeDlg::CloseNow() {
    // Closing drops a name being typed, as Escape does; the files stay as they are.
    mList->CancelLabelEdit();
    mTree->CancelLabelEdit();
    // A modal run ends with wxID_OK. Otherwise the dialog is only hidden.
    if (IsModal()) EndModal(wxID_OK);
    else Hide();
}

void CTemplateOrganizeDlg::KeepFocusUsable(wxWindow* fallback) {
    // A button greyed under the focus would leave the keys nowhere, Escape included;
    // the toolkit lets the focus go once it has greyed the button.
    CallAfter([this, fallback] {
        const wxWindow* focus = FindFocus();
        // The focus is replaced when nothing has it, when the focused window is disabled, or when
        // it belongs to another top-level window. The const_cast only satisfies
        // wxGetTopLevelParent's non-const parameter.
        if (!focus || !focus->IsEnabled() || wxGetTopLevelParent(const_cast<wxWindow*>(focus)) != this)
            fallback->SetFocus();
    });
}

void CTemplateOrganizeDlg::OnTreeExpansion(wxTreeEvent& event) {
    const TemplateTreeSelection at = mTree->SelectionOf(event.GetItem());
    // Expansion changes made by a fill are ignored, and only root items record theirs in the
    // model.
    if (!mSyncing && at.root >= 0 && at.child < 0) mModel.SetRootExpanded(at.root, mTree->IsExpanded(event.GetItem()));
    event.Skip();
}

void CTemplateOrganizeDlg::OnListSelected(wxListEvent& event) {
    if (mSyncing) return;
    // Every selection event outside a sync goes to the model, followed by a page and button
    // refresh.
    mModel.SelectItem(static_cast<int>(event.GetIndex()));
    SyncPages();
}

void CTemplateOrganizeDlg::OnAddCategory() {
    // The model flag is checked again here, since the handler can run while the button state is
    // out of date.
    if (!mModel.AddCategoryEnabled()) return;
    // The keys stay with the tree the button acts on, whether or not it greys afterwards.
    mTree->SetFocus();
    CAddCategoryDlg dialog(this, UserCategoryList());
    if (dialog.ShowModal() != wxID_OK) return;
    // A failed add shows its message, but the tree and list are rebuilt either way.
    ShowStatus(mModel.AddCategory(dialog.GetCategoryName()));
    SyncTree();
    SyncList();
    KeepFocusUsable(mTree);
}

void CTemplateOrganizeDlg::OnDeleteCategory() {
    const std::string name = mModel.SelectedUserCategory();
    // An empty name means the tree selection is no user category, so nothing is deleted.
    if (name.empty() || !mModel.DeleteCategoryEnabled()) return;
    mTree->SetFocus();
    CDeleteCategoryDlg dialog(this, name);
    if (dialog.ShowModal() != wxID_OK) return;
    // The model deletes the selected category, and the name shown only served the confirmation.
    ShowStatus(mModel.DeleteSelectedCategory());
    SyncTree();
    SyncList();
    KeepFocusUsable(mTree);
}

void CTemplateOrganizeDlg::OnDeleteTemplate() {
    if (!mModel.DeleteTemplateEnabled()) return;
    mList->SetFocus();
    // The open layout's template is refused before anything is asked.
    if (Status refused = mModel.CanDeleteSelectedTemplate(); !refused) return ShowStatus(refused);
    // The confirmation shows only the file-name part of the current template's path.
    CDeleteTemplateDlg dialog(this, TemplateFileNamePart(mModel.CurrentRecord().Path));
    if (dialog.ShowModal() != wxID_OK) return;
    const Status deleted = mModel.DeleteSelectedTemplate();
    ShowStatus(deleted);
    // The thumbnails are reloaded only after a successful delete. The tree is not rebuilt, only
    // the list.
    if (deleted) mList->SetThumbnails(mModel.Thumbnails());
    SyncList();
    KeepFocusUsable(mList);
}

// Always returns true, whatever the dialog ended with. The organizer's state is stored on every
// close when an application state exists.
bool WxSettingsDialogs::RunOrganizeTemplates() {
    CTemplateInfoArray& catalog = TemplateCatalog();
    ApplicationState* app = HostService<ApplicationState>();
    const OrganizeTemplatesState state = app ? app->GetOrganizeTemplatesState() : OrganizeTemplatesState();
    wxBusyCursor busy;
    OrganizerModel model(catalog, UserCategoryList(), BuiltinCategoryKeys(), state, UserCategoryFile());
    model.Open();
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    CTemplateOrganizeDlg dialog(parent, model);
    dialog.ShowModal();
    if (app) app->SetOrganizeTemplatesState(model.Closing());
    return true;
}

}  // namespace vx
