/*
 * Implements the template list and the category tree. The list shows templates in a report view or
 * an icon view, and each line keeps its catalogue index as item data, from which drag and rename
 * find the record. Its image lists are rebuilt so that picture i belongs to catalogue index i. The
 * tree records its root and child ids on each Fill, and SelectionOf and ItemOf map only items of
 * the latest Fill. A list drag puts the path into a custom data object and into a process-wide
 * store that is read during the drag loop. In-place renames veto the toolkit's text change, rename
 * through the catalogue and report to the TemplateOrganizerOwner that RegisterDropTarget gives
 * both controls.
 */
#include "ui/dialogs/TemplateListControls.h"

#include <algorithm>
#include <filesystem>

#include <wx/bitmap.h>
#include <wx/dnd.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "platform/system/Folders.h"
#include "platform/system/StringTable.h"
#include "templates/TemplateCatalogLookup.h"
#include "templates/TemplateOrganizing.h"
#include "templates/UserCategories.h"
#include "templates/UserCategoryFile.h"
#include "ui/dialogs/TemplateDropTarget.h"

namespace vx {
namespace {

wxString U(const std::string& text) { return wxString::FromUTF8(text); }

// Copies a 4-byte-per-pixel surface into an RGB image, taking bytes 2, 1 and 0 as red, green and
// blue and skipping the fourth; rows are stepped by stride, not width. For x = 5 the pixel reads
// row[22], row[21], row[20]. An invalid or wrongly sized surface gives a white square, so the
// image list still gets one picture per thumbnail.
wxBitmap BitmapOf(const gfx::ImageSurface& surface, int side) {
    wxImage image(side, side, false);
    if (surface.Valid() && surface.Width() == side && surface.Height() == side) {
        unsigned char* rgb = image.GetData();
        for (int y = 0; y < side; ++y) {
            const uint8_t* row = surface.Data() + static_cast<size_t>(y) * static_cast<size_t>(surface.Stride());
            for (int x = 0; x < side; ++x, rgb += 3) {
                rgb[0] = row[4 * x + 2];
                rgb[1] = row[4 * x + 1];
                rgb[2] = row[4 * x + 0];
            }
        }
    } else {
        image.SetRGB(wxRect(0, 0, side, side), 255, 255, 255);
    }
    return wxBitmap(image);
}

// Tree item data carrying one int32 value; Fill gives roots their TemplateTreeRoot data and
// children 0, and DataOf reads it back.
class RootData : public wxTreeItemData {
public:
    explicit RootData(int32_t data) : data(data) {}
    int32_t data;
};

/// Whether the focus is on window or on a window inside it (the list's rows window).
bool HasFocusWithin(const wxWindow* window) {
    for (const wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent()) {
        if (w == window) return true;
        // Stops at the first top-level window, so focus in a dialog whose parent chain passes
        // through window does not count.
        if (w->IsTopLevel()) break;
    }
    return false;
}

/// The typed keys go to a name edit just opened, replacing the old name.
void FocusEdit(wxTextCtrl* edit) {
    if (!edit) return;
    edit->SetFocus();
    edit->SelectAll();
}

// A function-local static, so one path is shared by every list in the process and exists before
// any drag starts.
std::string& DraggedPathStore() {
    static std::string path;
    return path;
}

}  // namespace

const wxDataFormat& TemplateDragFormat() {
    static const wxDataFormat format("application/x-vellicorex-template");
    return format;
}

CTemplateListCtrl::CTemplateListCtrl(wxWindow* parent, wxWindowID id, const wxSize& size, long extraStyle)
    : wxListCtrl(parent, id, wxDefaultPosition, size, wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN | extraStyle) {
    Bind(wxEVT_LIST_BEGIN_DRAG, &CTemplateListCtrl::OnBeginDrag, this);
    Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, &CTemplateListCtrl::OnBeginLabelEdit, this);
    Bind(wxEVT_LIST_END_LABEL_EDIT, &CTemplateListCtrl::OnEndLabelEdit, this);
    Bind(wxEVT_LEFT_DOWN, &CTemplateListCtrl::OnLeftDown, this);
}

void CTemplateListCtrl::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    // A click into the list from elsewhere only chooses; the next click on the chosen
    // name edits it. The toolkit's list would edit at once when the line was chosen
    // before, and the second click would end that edit again.
    if (!HasFlag(wxLC_EDIT_LABELS) || GetEditControl() || HasFocusWithin(this)) return;
    int flags = 0;
    const long line = HitTest(event.GetPosition(), flags);
    // Unselecting the hit line makes the toolkit treat this click as a first choice rather than a
    // click on a chosen line, so it selects without opening an edit.
    if (line >= 0 && GetItemState(line, wxLIST_STATE_SELECTED)) SetItemState(line, 0, wxLIST_STATE_SELECTED);
}

void CTemplateListCtrl::SetOrganizer(TemplateOrganizerOwner* owner, CTemplateTreeCtrl* tree) {
    mOwner = owner;
    mTree = tree;
}

bool CTemplateListCtrl::CancelLabelEdit() {
    if (!GetEditControl()) return false;
    // true cancels, keeping the old name; the focus goes back to the list because the closed edit
    // field held it.
    EndEditLabel(true);
    SetFocus();
    return true;
}

bool CTemplateListCtrl::EndLabelEditNow() {
    if (!GetEditControl()) return false;
    EndEditLabel(false);
    SetFocus();
    return true;
}

bool CTemplateListCtrl::EditFocusedLabel() {
    if (!HasFocusWithin(this)) return false;
    long line = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // Without a selection the focused line is used; with neither nothing opens, yet true is still
    // returned because the list had the focus.
    if (line < 0) line = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (line >= 0) FocusEdit(EditLabel(line));
    return true;
}

void CTemplateListCtrl::RefreshOwner(const std::string& newPath) {
    if (mOwner) mOwner->RefreshAfterRename(newPath);
}

const std::string& CTemplateListCtrl::DraggedPath() { return DraggedPathStore(); }

void CTemplateListCtrl::OnBeginDrag(wxListEvent& event) {
    if (mDragEnabled) BeginDragOf(event.GetIndex());
}

void CTemplateListCtrl::BeginDragOf(long line) {
    if (line < 0 || line >= GetItemCount()) return;
    // The item data is the catalogue index; lines whose record is missing or refused by
    // RefuseOpenTemplate are not dragged.
    const TemplateInfo* record = TemplateAtIndex(TemplateCatalog(), static_cast<int>(GetItemData(line)));
    if (!record || RefuseOpenTemplate(*record)) return;
    const std::string path = record->Path;
    wxCustomDataObject data(TemplateDragFormat());
    data.SetData(path.size(), path.data());
    // Published before the drag loop starts, because the drop target reads it while the data is
    // still in flight; it is cleared whatever the result.
    DraggedPathStore() = path;
    wxDropSource source(data, this);
    const wxDragResult result = source.DoDragDrop(wxDrag_AllowMove);
    DraggedPathStore().clear();
    // Only when the result is neither copy nor move does the list clear the tree's drop highlight
    // itself; a null tree is skipped.
    if (result != wxDragCopy && result != wxDragMove && mTree) mTree->SetDropHighlight({});
}

void CTemplateListCtrl::OnBeginLabelEdit(wxListEvent& event) {
    mLabelBeforeEdit = GetItemText(event.GetIndex()).utf8_string();
    const wxTreeItemId category = mTree ? mTree->GetSelection() : wxTreeItemId();
    // Renaming is vetoed without a tree, without a selected category, or when
    // CanRenameTemplatesUnder refuses the selected category's text; the validity test comes first,
    // so a null tree is never used.
    if (!category.IsOk() || !CanRenameTemplatesUnder(mTree->GetItemText(category).utf8_string())) event.Veto();
}

void CTemplateListCtrl::OnEndLabelEdit(wxListEvent& event) {
    if (event.IsEditCancelled()) return;
    const long line = event.GetIndex();
    // The control shows no typed text: only a name the files were renamed to.
    event.Veto();
    // The index and the folder are taken before RenameTemplate, which sorts the catalogue again,
    // so record may no longer be this template afterwards.
    const int index = static_cast<int>(GetItemData(line));
    const TemplateInfo* record = TemplateAtIndex(TemplateCatalog(), index);
    if (!record) return;
    const std::filesystem::path folder = std::filesystem::path(record->Path).parent_path();
    const std::optional<std::string> name = RenameTemplate(TemplateCatalog(), index, event.GetLabel().utf8_string());
    // A refused rename leaves the line's old text, as the event was vetoed.
    if (!name) return;
    SetItemText(line, U(*name));
    // The catalogue was sorted again: lines and thumbnails follow once the edit is over,
    // the renamed template still the chosen one.
    CallAfter([this, newPath = (folder / *name).string()] { RefreshOwner(newPath); });
}

void CTemplateListCtrl::SetThumbnails(const TemplateThumbnails& thumbnails) {
    // Both lists are emptied first so that picture i is thumbnail i; Fill uses the catalogue index
    // as picture index, so the thumbnails must be indexed the same way.
    mSmall.RemoveAll();
    mMedium.RemoveAll();
    for (int i = 0; i < thumbnails.Count(); ++i) {
        mSmall.Add(BitmapOf(thumbnails.Small(i), TemplateThumbnails::kSmallSide));
        mMedium.Add(BitmapOf(thumbnails.Medium(i), TemplateThumbnails::kMediumSide));
    }
}

void CTemplateListCtrl::Fill(const std::vector<TemplateListItem>& items, int view, int selected) {
    Freeze();
    ClearAll();
    if (view == 0) {
        SetSingleStyle(wxLC_REPORT);
        // The width is at least 60 pixels and split two thirds to one third: a 300-pixel client
        // gives columns of 200 and 100, a collapsed one 40 and 20.
        const int usable = std::max(60, GetClientSize().x);
        AppendColumn(U(LoadString(IDS_COLUMN_FILE_NAME)), wxLIST_FORMAT_LEFT, usable * 2 / 3);
        AppendColumn(U(LoadString(IDS_COLUMN_MODIFIED)), wxLIST_FORMAT_LEFT, usable / 3);
    } else {
        SetSingleStyle(wxLC_ICON);
        SetImageList(view == 1 ? &mSmall : &mMedium, wxIMAGE_LIST_NORMAL);
    }
    mView = view;
    for (size_t i = 0; i < items.size(); ++i) {
        const TemplateListItem& item = items[i];
        const long line = view == 0 ? InsertItem(static_cast<long>(i), U(item.name))
                                    : InsertItem(static_cast<long>(i), U(item.name), item.catalogIndex);
        if (view == 0) SetItem(line, 1, U(item.modified));
        SetItemData(line, item.catalogIndex);
    }
    Thaw();
    // An empty list asks for line -1, which only clears the selection.
    ShowSelected(items.empty() ? -1 : selected);
}

void CTemplateListCtrl::ShowSelected(int line) {
    for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        SetItemState(i, 0, wxLIST_STATE_SELECTED);
    if (line < 0 || line >= GetItemCount()) return;
    SetItemState(line, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    EnsureVisible(line);
}

CTemplateTreeCtrl::CTemplateTreeCtrl(wxWindow* parent, wxWindowID id, const wxSize& size, long extraStyle)
    : wxTreeCtrl(parent, id, wxDefaultPosition, size,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN | extraStyle) {
    Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CTemplateTreeCtrl::OnBeginLabelEdit, this);
    Bind(wxEVT_TREE_END_LABEL_EDIT, &CTemplateTreeCtrl::OnEndLabelEdit, this);
}

CTemplateTreeCtrl::~CTemplateTreeCtrl() {
    // The base class cancels an open edit as it deletes its items, after this part is gone.
    Unbind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CTemplateTreeCtrl::OnBeginLabelEdit, this);
    Unbind(wxEVT_TREE_END_LABEL_EDIT, &CTemplateTreeCtrl::OnEndLabelEdit, this);
}

void CTemplateTreeCtrl::Fill(const std::array<TemplateTreeRoot, 2>& roots, TemplateTreeSelection selection) {
    Fill(std::vector<TemplateTreeRoot>(roots.begin(), roots.end()), selection);
}

void CTemplateTreeCtrl::Fill(const std::vector<TemplateTreeRoot>& roots, TemplateTreeSelection selection) {
    // Filling() reports true while items are deleted, added and selected here, so handlers can
    // tell those changes from the user's.
    mFilling = true;
    DeleteAllItems();
    // The highlight and edit ids point at deleted items, so they are reset with them.
    mDropHighlight = {};
    mEditing = {};
    mRoots.clear();
    mChildren.assign(roots.size(), {});
    const wxTreeItemId hidden = AddRoot({});
    for (size_t r = 0; r < roots.size(); ++r) {
        mRoots.push_back(AppendItem(hidden, U(roots[r].text), -1, -1, new RootData(roots[r].data)));
        for (const std::string& child : roots[r].children)
            mChildren[r].push_back(AppendItem(mRoots[r], U(child), -1, -1, new RootData(0)));
        if (roots[r].expanded) Expand(mRoots[r]);
    }
    const wxTreeItemId item = ItemOf(selection);
    if (item.IsOk()) SelectItem(item);
    mFilling = false;
}

TemplateTreeSelection CTemplateTreeCtrl::SelectionOf(const wxTreeItemId& item) const {
    if (!item.IsOk()) return {};
    for (size_t r = 0; r < mRoots.size(); ++r) {
        // A root maps to child -1; an item not made by the last Fill maps to the default
        // selection.
        if (item == mRoots[r]) return {static_cast<int>(r), -1};
        for (size_t c = 0; c < mChildren[r].size(); ++c)
            if (item == mChildren[r][c]) return {static_cast<int>(r), static_cast<int>(c)};
    }
    return {};
}

wxTreeItemId CTemplateTreeCtrl::ItemOf(TemplateTreeSelection selection) const {
    // Any root or child index out of range gives an invalid id, e.g. {1, 3} with two children
    // under root 1.
    if (selection.root < 0 || selection.root >= static_cast<int>(mRoots.size())) return {};
    const size_t root = static_cast<size_t>(selection.root);
    if (selection.child < 0) return mRoots[root];
    if (selection.child >= static_cast<int>(mChildren[root].size())) return {};
    return mChildren[root][static_cast<size_t>(selection.child)];
}

int32_t CTemplateTreeCtrl::DataOf(const wxTreeItemId& item) const {
    const auto* data = item.IsOk() ? dynamic_cast<RootData*>(GetItemData(item)) : nullptr;
    return data ? data->data : 0;
}

void CTemplateTreeCtrl::RegisterDropTarget(CTemplateListCtrl* list, TemplateOrganizerOwner* owner) {
    mOwner = owner;
    mDropTarget = new CTemplateDropTarget();
    mDropTarget->SetListCtrl(list);
    mDropTarget->SetTreeCtrl(this);
    SetDropTarget(mDropTarget);  // the window owns it from now on
    // The list gets the same owner and this tree, so its renames and drags reach both.
    if (list) list->SetOrganizer(owner, this);
}

void CTemplateTreeCtrl::RefreshOwner() {
    if (mOwner) mOwner->RefreshAfterDrop();
}

bool CTemplateTreeCtrl::CancelLabelEdit() {
    if (!GetEditControl()) return false;
    EndEditLabel(mEditing.IsOk() ? mEditing : GetSelection(), true);
    SetFocus();
    return true;
}

bool CTemplateTreeCtrl::EndLabelEditNow() {
    if (!GetEditControl()) return false;
    EndEditLabel(mEditing.IsOk() ? mEditing : GetSelection(), false);
    SetFocus();
    return true;
}

bool CTemplateTreeCtrl::EditSelectedLabel() {
    if (!HasFocusWithin(this)) return false;
    const wxTreeItemId item = GetSelection();
    if (item.IsOk()) FocusEdit(EditLabel(item));
    return true;
}

wxTreeItemId CTemplateTreeCtrl::RootWithText(const std::string& text) const {
    for (const wxTreeItemId& root : mRoots)
        if (GetItemText(root).utf8_string() == text) return root;
    return {};
}

bool CTemplateTreeCtrl::RebuildUserCategoryList() {
    const wxTreeItemId root = RootWithText(LoadString(IDS_TREE_ROOT_MY_TEMPLATE));
    if (!root.IsOk()) return false;
    SortChildren(root);
    std::vector<wxTreeItemId> children;
    std::vector<std::string> names;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(root, cookie); child.IsOk(); child = GetNextChild(root, cookie)) {
        children.push_back(child);
        names.push_back(GetItemText(child).utf8_string());
    }
    // The recorded child ids of that root are replaced in the sorted order, so SelectionOf and
    // ItemOf index the tree as it now shows.
    for (size_t r = 0; r < mRoots.size(); ++r)
        if (mRoots[r] == root) mChildren[r] = std::move(children);
    UserCategoryList() = std::move(names);
    return true;
}

void CTemplateTreeCtrl::SetDropHighlight(const wxTreeItemId& item) {
    // The old highlight is turned off unless it is the new item; an invalid item just clears it.
    if (mDropHighlight.IsOk() && mDropHighlight != item) SetItemDropHighlight(mDropHighlight, false);
    if (item.IsOk()) SetItemDropHighlight(item, true);
    mDropHighlight = item;
}

int CTemplateTreeCtrl::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) {
    const std::string ta = GetItemText(a).utf8_string();
    const std::string tb = GetItemText(b).utf8_string();
    return UserCategoryLess(ta, tb) ? -1 : UserCategoryLess(tb, ta) ? 1 : 0;
}

bool CTemplateTreeCtrl::IsUserCategoryItem(const wxTreeItemId& item) const {
    // Roots are never categories; only children of the root whose text is the MyTemplate string
    // are.
    if (!item.IsOk() || std::find(mRoots.begin(), mRoots.end(), item) != mRoots.end()) return false;
    const wxTreeItemId parent = GetItemParent(item);
    return parent.IsOk() && GetItemText(parent).utf8_string() == LoadString(IDS_TREE_ROOT_MY_TEMPLATE);
}

void CTemplateTreeCtrl::OnBeginLabelEdit(wxTreeEvent& event) {
    if (!IsUserCategoryItem(event.GetItem())) {
        event.Veto();
        return;
    }
    // Remembered so CancelLabelEdit and EndLabelEditNow end this item even when the selection
    // moved.
    mEditing = event.GetItem();
    mLabelBeforeEdit = GetItemText(mEditing).utf8_string();
}

void CTemplateTreeCtrl::OnEndLabelEdit(wxTreeEvent& event) {
    mEditing = {};
    if (event.IsEditCancelled()) return;
    const wxTreeItemId item = event.GetItem();
    const std::string oldName = GetItemText(item).utf8_string();
    // The item shows no typed text: only a name that was accepted, trimmed.
    event.Veto();
    // The category file under the user folder is passed along; an empty result means the rename
    // was refused and the old name stays.
    const std::optional<std::string> name = RenameUserCategory(TemplateCatalog(), oldName, event.GetLabel().utf8_string(),
                                                               UserCategoryFilePath(UserFolder()));
    if (!name) return;
    SetItemText(item, U(*name));
    if (mOwner) mOwner->UserCategoryRenamed(oldName, *name);
    RebuildUserCategoryList();
}

}  // namespace vx
