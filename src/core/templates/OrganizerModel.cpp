/*
 * Keeps the template organiser's state apart from its windows: a three-root category tree, the
 * filter it applies to the shared catalogue, the list of records that pass, and a copy of the
 * selected template. FillTree rebuilds the roots and picks a selection, and ApplyTreeFilter sets
 * each record's Visible and CategoryPass flags. FillList turns the visible records into list lines
 * that refer back by catalogue index, and ShowSelection copies the chosen record into mCurrent.
 * Selections survive rebuilds as text and path through the state Closing produces, which Reload
 * and the rename handlers feed back in. User-category changes write the category file first and
 * touch the shared list only after that succeeds.
 */
#include "templates/OrganizerModel.h"

#include <algorithm>

#include "host/ChooseTemplateState.h"
#include "platform/system/StringTable.h"
#include "platform/system/Utf8.h"
#include "templates/CategoryNames.h"
#include "templates/TemplateCatalogLookup.h"
#include "templates/TemplateFiles.h"
#include "templates/TemplateFolders.h"
#include "templates/TemplateNames.h"
#include "templates/TemplatePropertyRows.h"

namespace vx {
namespace {

bool Contains(const std::vector<std::string>& names, const std::string& text) {
    return std::find(names.begin(), names.end(), text) != names.end();
}

}  // namespace

OrganizerModel::OrganizerModel(CTemplateInfoArray& catalog, std::vector<std::string>& userCategories,
                               std::vector<std::string> builtinKeys, const OrganizeTemplatesState& state,
                               std::filesystem::path categoryFile)
    : mCatalog(catalog),
      mUserCategories(userCategories),
      mBuiltinKeys(std::move(builtinKeys)),
      mState(state),
      mCategoryFile(std::move(categoryFile)) {
    // The string ids from IDS_CATEGORY_KEY_BUSINESS through IDS_CATEGORY_KEY_SHOP load as one
    // inclusive range, so the keys follow id order. The mask keys always come from their own
    // range.
    if (mBuiltinKeys.empty())
        for (int id = IDS_CATEGORY_KEY_BUSINESS; id <= IDS_CATEGORY_KEY_SHOP; ++id) mBuiltinKeys.push_back(LoadString(id));
    for (int id = IDS_IMAGE_MASK_KEY_A_VERSION; id <= IDS_IMAGE_MASK_KEY_PHOTO; ++id) mMaskKeys.push_back(LoadString(id));
}

void OrganizerModel::Open() {
    mThumbnails.Build(mCatalog);
    // Only firstOpening == 1 starts afresh with tab 0, view 1 and every root expanded. Any other
    // value restores the tab (anything but 1 becomes 0) and the view clamped to 0..2, so 5 gives
    // 2; it also restores the tree and the template by path.
    if (mState.firstOpening != 1) {
        mTab = mState.tab == 1 ? 1 : 0;
        mView = std::clamp(mState.view, 0, 2);
        FillTree(false, &mState);
        FillList(mState.templatePath);
    } else {
        mTab = 0;
        mView = 1;
        FillTree(true, nullptr);
    }
}

OrganizeTemplatesState OrganizerModel::Closing() const {
    OrganizeTemplatesState s;
    s.firstOpening = 0;
    // The three state fields line up with roots 0, 1 and 2. A root's selected bit is set only when
    // the root itself is selected; a selected child is kept as text in treeSelection.
    int32_t* states[kOrganizerRootCount] = {&s.categoryState, &s.imageMaskState, &s.myTemplateState};
    for (int root = 0; root < kOrganizerRootCount; ++root) {
        int32_t bits = mTree[static_cast<size_t>(root)].expanded ? kTreeItemExpanded : 0;
        if (mTreeSel.root == root && mTreeSel.child < 0) bits |= kTreeItemSelected;
        *states[root] = bits;
    }
    s.treeSelection = TreeSelectionText();
    s.view = mView;
    s.templatePath = mCurrentIndex >= 0 ? mCurrent.Path : std::string();
    s.tab = mTab;
    return s;
}

// Closing is taken before the rebuild, so the selections are found again by text and path in the
// new tree and list.
void OrganizerModel::Reload() { Reload(Closing()); }

void OrganizerModel::Reload(const OrganizeTemplatesState& now) {
    mThumbnails.Build(mCatalog);
    FillTree(false, &now);
    FillList(now.templatePath);
}

void OrganizerModel::TemplateRenamed(const std::string& newPath) {
    OrganizeTemplatesState now = Closing();
    now.templatePath = newPath;
    Reload(now);
}

void OrganizerModel::UserCategoryRenamed(const std::string& oldName, const std::string& newName) {
    // The tree still shows the old name: the selection is found by it, then by the new one.
    std::string oldText = oldName;
    // The old name is turned into the tree's display text so it can be compared with
    // TreeSelectionText.
    MapTemplateCategory(oldText, kCategoriesAndImageMasks, true);
    const bool selected =
        mTreeSel.root == kOrganizerMyTemplateRoot && mTreeSel.child >= 0 && TreeSelectionText() == oldText;
    const OrganizeTemplatesState now = Closing();
    Reload(now);
    if (!selected) return;
    // This search runs after Reload, whose FillTree has sorted mUserCategories, so the found index
    // is the new name's child position in the tree.
    const auto found = std::find(mUserCategories.begin(), mUserCategories.end(), newName);
    if (found == mUserCategories.end()) return;
    mTreeSel = {kOrganizerMyTemplateRoot, static_cast<int>(found - mUserCategories.begin())};
    ApplyTreeFilter();
    FillList(now.templatePath);
}

void OrganizerModel::SortUserCategories() {
    // Sorts the caller's list in place; stability keeps names that fold equal in their previous
    // order.
    std::stable_sort(mUserCategories.begin(), mUserCategories.end(),
                     [](const std::string& a, const std::string& b) { return FoldForSort(a) < FoldForSort(b); });
}

void OrganizerModel::FillTree(bool reset, const OrganizeTemplatesState* remembered) {
    SortUserCategories();
    // Each rebuild drops the old children and expansion; expansion is set again below from reset
    // or from the remembered bits.
    mTree[0] = {LoadString(IDS_TREE_MODE_CATEGORY), kOrganizerRootCategoryData, {}, false};
    for (std::string text : mBuiltinKeys) {
        MapTemplateCategory(text, kTemplateCategories, true);
        mTree[0].children.push_back(std::move(text));
    }
    mTree[1] = {LoadString(IDS_TREE_MODE_IMAGE_MASK), kOrganizerRootImageMaskData, {}, false};
    for (std::string text : mMaskKeys) {
        MapTemplateCategory(text, kImageMasks, true);
        mTree[1].children.push_back(std::move(text));
    }
    mTree[2] = {LoadString(IDS_TREE_ROOT_MY_TEMPLATE), kOrganizerRootMyTemplateData, {}, false};
    for (std::string text : mUserCategories) {
        MapTemplateCategory(text, kCategoriesAndImageMasks, true);
        mTree[2].children.push_back(std::move(text));
    }

    TemplateTreeSelection selection{0, -1};
    // With reset or no state, every root is expanded and root 0 itself is selected.
    if (reset || !remembered) {
        for (TemplateTreeRoot& root : mTree) root.expanded = true;
    } else {
        const int32_t bits[kOrganizerRootCount] = {remembered->categoryState, remembered->imageMaskState,
                                                   remembered->myTemplateState};
        // Root bits win: the first root flagged as selected is chosen. Only then is the remembered
        // text looked for among the children, root by root, taking the first match. When nothing
        // matches, {-1,-1} hides every record.
        selection = {-1, -1};
        for (int root = 0; root < kOrganizerRootCount; ++root) {
            mTree[static_cast<size_t>(root)].expanded = (bits[root] & kTreeItemExpanded) != 0;
            if (selection.root < 0 && (bits[root] & kTreeItemSelected)) selection = {root, -1};
        }
        for (int root = 0; root < kOrganizerRootCount && selection.root < 0; ++root) {
            const std::vector<std::string>& children = mTree[static_cast<size_t>(root)].children;
            for (size_t c = 0; c < children.size(); ++c)
                if (children[c] == remembered->treeSelection) {
                    selection = {root, static_cast<int>(c)};
                    break;
                }
        }
    }
    mTreeSel = selection;
    ApplyTreeFilter();
    // Clears the list selection; callers that keep a template call FillList again with its path.
    FillList({});
}

std::string OrganizerModel::TreeSelectionText() const {
    if (mTreeSel.root < 0 || mTreeSel.root >= kOrganizerRootCount) return {};
    const TemplateTreeRoot& root = mTree[static_cast<size_t>(mTreeSel.root)];
    if (mTreeSel.child < 0) return root.text;
    // A child index past the root's children gives empty text instead of reading outside the
    // vector.
    if (mTreeSel.child >= static_cast<int>(root.children.size())) return {};
    return root.children[static_cast<size_t>(mTreeSel.child)];
}

void OrganizerModel::ApplyTreeFilter() {
    const int root = mTreeSel.root;
    const bool isRoot = mTreeSel.child < 0;
    std::string key = TreeSelectionText();
    // The shown text is mapped back with false to the value compared against the records: mask
    // children against ImageMask, all other children through the category mapping.
    if (!isRoot && root == 1) MapTemplateCategory(key, kImageMasks, false);
    if (!isRoot && root != 1) MapTemplateCategory(key, kTemplateCategories, false);
    // A user category's own name, whatever its display text.
    if (!isRoot && root == kOrganizerMyTemplateRoot) key = SelectedUserCategory();
    // A root selection shows records whose field is in that root's key list, and a child selection
    // matches one key. Both flags get the same value, and root -1 hides every record.
    for (TemplateInfo& info : mCatalog) {
        bool shown = false;
        if (root < 0) shown = false;
        else if (isRoot && root == 0) shown = Contains(mBuiltinKeys, info.Category);
        else if (isRoot && root == 1) shown = Contains(mMaskKeys, info.ImageMask);
        else if (isRoot) shown = Contains(mUserCategories, info.Category);
        else if (root == 1) shown = info.ImageMask == key;
        else shown = TemplateHasCategory(key, info);
        info.CategoryPass = info.Visible = shown ? 1 : 0;
    }
}

void OrganizerModel::SelectTreeItem(TemplateTreeSelection selection) {
    if (selection.root < 0 || selection.root >= kOrganizerRootCount) return;
    // A child index past the end is rejected, while any child below -1 becomes -1, which is the
    // root itself.
    if (selection.child >= static_cast<int>(mTree[static_cast<size_t>(selection.root)].children.size())) return;
    mTreeSel = {selection.root, std::max(selection.child, -1)};
    ApplyTreeFilter();
    FillList({});
}

void OrganizerModel::SetRootExpanded(int root, bool expanded) {
    if (root >= 0 && root < kOrganizerRootCount) mTree[static_cast<size_t>(root)].expanded = expanded;
}

bool OrganizerModel::AddCategoryEnabled() const {
    // Categories can be added only from the MyTemplate root itself, and only while the list holds
    // fewer than kMaxUserCategories.
    return mTreeSel.root == kOrganizerMyTemplateRoot && mTreeSel.child < 0 &&
           mUserCategories.size() < kMaxUserCategories;
}

std::string OrganizerModel::SelectedUserCategory() const {
    if (mTreeSel.root != kOrganizerMyTemplateRoot || mTreeSel.child < 0 ||
        mTreeSel.child >= static_cast<int>(mUserCategories.size()))
        return {};
    return mUserCategories[static_cast<size_t>(mTreeSel.child)];
}

bool OrganizerModel::DeleteCategoryEnabled() const {
    const std::string name = SelectedUserCategory();
    // With fewer than two user categories, the last one can never be deleted.
    if (name.empty() || mUserCategories.size() < 2) return false;
    // A template naming only this category would be left without one.
    return std::none_of(mCatalog.begin(), mCatalog.end(), [&](const TemplateInfo& info) { return info.Category == name; });
}

void OrganizerModel::FillList(const std::string& selectPath) {
    mItems.clear();
    for (int i = 0; i < mCatalog.GetSize(); ++i) {
        const TemplateInfo& info = mCatalog.ElementAt(i);
        // Lines are built in catalogue order, and each keeps its catalogue index so sorting and
        // deleting can find the record again.
        if (info.Visible == 1) mItems.push_back({i, TemplateFileNamePart(info.Path), info.ModifiedText});
    }
    mSort = {};
    mSelected = -1;
    if (!selectPath.empty())
        for (size_t i = 0; i < mItems.size(); ++i)
            if (mCatalog.ElementAt(mItems[i].catalogIndex).Path == selectPath) mSelected = static_cast<int>(i);
    ShowSelection();
}

void OrganizerModel::ClearCurrent() {
    mCurrent = TemplateInfo();
    mCurrentIndex = -1;
}

void OrganizerModel::ShowSelection() {
    const TemplateInfo* info = mSelected >= 0 && mSelected < static_cast<int>(mItems.size())
                                   ? TemplateAtIndex(mCatalog, mItems[static_cast<size_t>(mSelected)].catalogIndex)
                                   : nullptr;
    if (!info) {
        ClearCurrent();
        return;
    }
    // mCurrent is a copy and stays unchanged until the next ShowSelection or ClearCurrent,
    // whatever later happens to the catalogue record.
    mCurrent = *info;
    mCurrentIndex = mItems[static_cast<size_t>(mSelected)].catalogIndex;
}

void OrganizerModel::SelectItem(int index) {
    mSelected = index >= 0 && index < static_cast<int>(mItems.size()) ? index : -1;
    ShowSelection();
}

void OrganizerModel::SetView(int view) {
    mView = std::clamp(view, 0, 2);
    FillList(mCurrentIndex >= 0 ? mCurrent.Path : std::string());
}

void OrganizerModel::SortByColumn(int column) {
    // When Click reports no change, the selection is kept. Otherwise the rows have moved, and the
    // line holding the current record's catalogue index is selected again.
    if (!mSort.Click(column, mItems)) return;
    mSelected = -1;
    for (size_t i = 0; i < mItems.size() && mCurrentIndex >= 0; ++i)
        if (mItems[i].catalogIndex == mCurrentIndex) mSelected = static_cast<int>(i);
}

Status OrganizerModel::SaveCategories(const std::vector<std::string>& names) {
    return WriteUserCategoryFile(names, mCategoryFile);
}

Status OrganizerModel::AddCategory(const std::string& name) {
    // An empty name returns success with nothing written.
    if (name.empty()) return {};
    if (mUserCategories.size() >= kMaxUserCategories) return Status(IDS_USER_CATEGORY_LIMIT);
    std::vector<std::string> names = mUserCategories;
    names.push_back(name);
    // The file is written with the new list first. mUserCategories changes and the tree is reset
    // only when that succeeds, so a failed write leaves both as they were.
    if (Status st = SaveCategories(names); !st) return st;
    mUserCategories = std::move(names);
    FillTree(true, nullptr);
    return {};
}

Status OrganizerModel::DeleteSelectedCategory() {
    if (!DeleteCategoryEnabled()) return {};
    std::vector<std::string> names = mUserCategories;
    // mTreeSel.child indexes mUserCategories directly because the tree's third root is built from
    // that list in the same sorted order; DeleteCategoryEnabled has checked that the index is in
    // range.
    names.erase(names.begin() + mTreeSel.child);
    if (Status st = SaveCategories(names); !st) return st;
    mUserCategories = std::move(names);
    FillTree(true, nullptr);
    return {};
}

Status OrganizerModel::CanDeleteSelectedTemplate() const {
    if (mCurrentIndex >= 0 && IsActiveDocumentFile(mCurrent.Path)) return Status(IDS_TEMPLATE_IN_USE);
    return {};
}

Status OrganizerModel::DeleteSelectedTemplate() {
    if (mCurrentIndex < 0) return {};
    if (Status st = CanDeleteSelectedTemplate(); !st) return st;
    const std::string path = mCurrent.Path;
    if (!DeleteTemplateFiles(path)) return Status(IDS_TEMPLATE_NOT_DELETED);
    // The record is found again by path after its files are gone, and the thumbnails are rebuilt
    // because the catalogue has changed.
    const int index = FindTemplateByPath(mCatalog, path);
    if (index >= 0) mCatalog.RemoveAt(index);
    mThumbnails.Build(mCatalog);
    ClearCurrent();
    ApplyTreeFilter();
    FillList({});
    return {};
}

}  // namespace vx
