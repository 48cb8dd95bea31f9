/*
 * Puts the template organiser's tree and list controls on the gallery frame over a temporary
 * template folder and works them as a user would: label edits in list and tree, drops onto tree
 * items, and a drag of the open template. The fixture is also the TemplateOrganizerOwner the
 * controls call back into; its overrides count refreshes, record renames and refill the controls
 * as the organiser would. SetUp registers the tree as drop target for the list and fills both.
 * Tests then check files on disk, the catalogue, the messages the folder fixture records and what
 * the controls show.
 */
#include <memory>
#include <string>
#include <vector>

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "core/templates/OrganizerFolder.h"
#include "ui/support/GalleryFixture.h"
#include "platform/system/StringTable.h"
#include "templates/TemplateCatalogLookup.h"
#include "templates/UserCategoryFile.h"
#include "ui/dialogs/TemplateDropTarget.h"
#include "ui/dialogs/TemplateListControls.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

using test::ReadFileBytes;

// Plain substring test, used on raw file contents.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

/// The organiser's list and tree over the catalogue, refilled as the organiser would:
/// the tree's three roots with the user categories under "MyTemplate", the list with
/// every record.
class OrganizerFrameTest : public Gallery, public TemplateOrganizerOwner {
protected:
    // The folder fixture is made first because filling the tree and list reads the user categories
    // and the catalogue.
    void SetUp() override {
        Gallery::SetUp();
        mFixture = std::make_unique<test::OrganizerFolder>();
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        mTree = new CTemplateTreeCtrl(mPanel, 1000, wxSize(180, 300), wxTR_EDIT_LABELS);
        mList = new CTemplateListCtrl(mPanel, 3885, wxSize(300, 300), wxLC_EDIT_LABELS);
        sizer->Add(mTree, 0, wxEXPAND | wxALL, 6);
        sizer->Add(mList, 1, wxEXPAND | wxALL, 6);
        mPanel->SetSizer(sizer);
        mFrame->Layout();
        mTree->RegisterDropTarget(mList, this);
        FillTree();
        FillList();
        Pump(100);
    }
    // The windows go before the folder fixture they list is removed.
    void TearDown() override {
        Gallery::TearDown();
        mFixture.reset();
    }

    void FillTree() {
        std::vector<TemplateTreeRoot> roots(3);
        // The two built-in roots get fixed categories; only the third root holds the user
        // categories read from disk.
        roots[0] = {LoadString(IDS_TREE_MODE_CATEGORY), 101, {"Privatfoto", "Allgemein"}, true};
        roots[1] = {LoadString(IDS_TREE_MODE_IMAGE_MASK), 102, {"Foto"}, true};
        roots[2] = {LoadString(IDS_TREE_ROOT_MY_TEMPLATE), 103, UserCategoryList(), true};
        mTree->Fill(roots, {2, -1});
        // Called after Fill so the user category list matches the freshly built tree.
        mTree->RebuildUserCategoryList();
    }
    void FillList() {
        std::vector<TemplateListItem> items;
        const CTemplateInfoArray& catalog = TemplateCatalog();
        // Each catalogue record becomes one line keyed by its index, showing only the file name
        // and a fixed date text.
        for (int i = 0; i < catalog.GetSize(); ++i)
            items.push_back({i, fs::path(catalog.ElementAt(i).Path).filename().string(), "11.12.26 10:00"});
        mList->Fill(items, 0, -1);
    }
    // Searches from the start for an item with exactly this name; -1 when none has it.
    long LineOf(const std::string& name) const { return mList->FindItem(-1, wxString::FromUTF8(name)); }
    // Looks only at direct children of the MyTemplate root; returns an invalid id when no child
    // has the text, so callers check IsOk.
    wxTreeItemId Category(const std::string& text) const {
        const wxTreeItemId root = mTree->RootWithText(LoadString(IDS_TREE_ROOT_MY_TEMPLATE));
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = mTree->GetFirstChild(root, cookie); c.IsOk(); c = mTree->GetNextChild(root, cookie))
            if (mTree->GetItemText(c).utf8_string() == text) return c;
        return {};
    }
    wxPoint CentreOf(const wxTreeItemId& item) const {
        wxRect rect;
        // Takes the label's rectangle only; fails the check if the item has no visible rectangle.
        EXPECT_TRUE(mTree->GetBoundingRect(item, rect, true));
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }
    std::vector<std::string> CategoryTexts() const {
        std::vector<std::string> texts;
        const wxTreeItemId root = mTree->RootWithText(LoadString(IDS_TREE_ROOT_MY_TEMPLATE));
        wxTreeItemIdValue cookie;
        // Texts in tree order, so tests can see the sorting after a rename.
        for (wxTreeItemId c = mTree->GetFirstChild(root, cookie); c.IsOk(); c = mTree->GetNextChild(root, cookie))
            texts.push_back(mTree->GetItemText(c).utf8_string());
        return texts;
    }

    void RefreshAfterRename(const std::string& newPath) override {
        ++mRenameRefreshes;
        mRenamedTo = newPath;
        // A rename only changes list entries, so only the list is refilled.
        FillList();
    }
    void RefreshAfterDrop() override {
        ++mDropRefreshes;
        // A drop can change categories and files, so both controls are refilled.
        FillTree();
        FillList();
    }
    void UserCategoryRenamed(const std::string& oldName, const std::string& newName) override {
        mCategoryRenames.push_back(oldName + ">" + newName);
    }

    std::unique_ptr<test::OrganizerFolder> mFixture;
    CTemplateTreeCtrl* mTree = nullptr;
    CTemplateListCtrl* mList = nullptr;
    int mRenameRefreshes = 0;
    std::string mRenamedTo;
    int mDropRefreshes = 0;
    std::vector<std::string> mCategoryRenames;
};

TEST_F(OrganizerFrameTest, TheLabelEditorRenamesATemplateWithItsImages) {
    const fs::path t = mFixture->templates;
    // A refused name: the message, the old label, no file touched.
    ASSERT_NE(mList->EditLabel(LineOf("Reise.kqt")), nullptr);
    // A name with ";" is refused: the name-characters message appears, the old label stays and the
    // file is untouched.
    mList->GetEditControl()->SetValue("a;b");
    mList->EndEditLabel(false);
    Pump(50);
    EXPECT_EQ(mFixture->messages.Ids(), std::vector<int>{IDS_TEMPLATE_NAME_CHARS});
    EXPECT_NE(LineOf("Reise.kqt"), -1);
    EXPECT_TRUE(fs::exists(t / "Reise.kqt"));

    // Escape's way out: the typed text is dropped.
    ASSERT_NE(mList->EditLabel(LineOf("Reise.kqt")), nullptr);
    mList->GetEditControl()->SetValue("Anders");
    // The first cancel ends the open edit; the second returns false because no edit is left.
    EXPECT_TRUE(mList->CancelLabelEdit());
    EXPECT_FALSE(mList->CancelLabelEdit());
    Pump(50);
    EXPECT_NE(LineOf("Reise.kqt"), -1);
    EXPECT_EQ(mRenameRefreshes, 0);

    ASSERT_NE(mList->EditLabel(LineOf("Reise.kqt")), nullptr);
    mList->GetEditControl()->SetValue("Urlaub");
    Pump(100);
    SavePng(mFrame, "template_list_label_edit.png");
    mList->EndEditLabel(false);
    // The rename reaches the owner through a queued refresh, so the count is awaited.
    EXPECT_TRUE(PumpUntil([&] { return mRenameRefreshes == 1; }));
    EXPECT_EQ(mRenamedTo, (t / "Urlaub.kqt").string()) << "the organiser chooses the renamed template";
    EXPECT_EQ(LineOf("Reise.kqt"), -1);
    EXPECT_EQ(LineOf("Urlaub.kqt"), 3);  // sorted
    EXPECT_EQ(ReadFileBytes(t / "Urlaub" / "c.jpg"), std::string(1000, 'c'));
    EXPECT_TRUE(Contains(ReadFileBytes(t / "Urlaub.kqt"), "\"./Urlaub/\""));
    EXPECT_GE(FindTemplateByPath(TemplateCatalog(), (t / "Urlaub.kqt").string()), 0);

    // Under a built-in category no edit starts.
    mTree->SelectItem(mTree->RootWithText(LoadString(IDS_TREE_MODE_CATEGORY)));
    EXPECT_EQ(mList->EditLabel(LineOf("Foto.kqt")), nullptr);
    EXPECT_EQ(mList->GetEditControl(), nullptr);
}

TEST_F(OrganizerFrameTest, TheTreeRenamesAUserCategoryInPlace) {
    // The fixture starts with the user categories "Kunden" and "MyTemp".
    const wxTreeItemId kunden = Category("Kunden");
    ASSERT_TRUE(kunden.IsOk());
    // Roots and built-in categories are not edited.
    mTree->EditLabel(mTree->RootWithText(LoadString(IDS_TREE_ROOT_MY_TEMPLATE)));
    EXPECT_EQ(mTree->GetEditControl(), nullptr);
    EXPECT_FALSE(mTree->EndLabelEditNow());

    mTree->EditLabel(kunden);
    ASSERT_NE(mTree->GetEditControl(), nullptr);
    // "kunden" differs from an existing name only in case and is refused with the exists message.
    mTree->GetEditControl()->SetValue("kunden");
    EXPECT_TRUE(mTree->EndLabelEditNow());
    Pump(50);
    EXPECT_EQ(mFixture->messages.Ids(), std::vector<int>{IDS_USER_CATEGORY_EXISTS});
    EXPECT_EQ(CategoryTexts(), (std::vector<std::string>{"Kunden", "MyTemp"}));

    mTree->EditLabel(kunden);
    ASSERT_NE(mTree->GetEditControl(), nullptr);
    mTree->GetEditControl()->SetValue("Partner");
    EXPECT_TRUE(mTree->EndLabelEditNow());
    Pump(50);
    EXPECT_EQ(CategoryTexts(), (std::vector<std::string>{"MyTemp", "Partner"}));
    EXPECT_EQ(UserCategoryList(), (std::vector<std::string>{"MyTemp", "Partner"}));
    EXPECT_EQ(mCategoryRenames, std::vector<std::string>{"Kunden>Partner"});
    // The rename rewrites the category named in Kundenkarte.kqt and in the category file, while
    // the "Kunden:Reise" entry in Mix.kqt stays as it was.
    EXPECT_TRUE(Contains(ReadFileBytes(mFixture->templates / "Kundenkarte.kqt"), "\"Partner\""));
    EXPECT_TRUE(Contains(ReadFileBytes(mFixture->templates / "Mix.kqt"), "\"Kunden:Reise\""));
    EXPECT_TRUE(Contains(ReadFileBytes(UserCategoryFilePath(mFixture->Root())), "\"Partner\""));
    SavePng(mFrame, "template_tree_renamed.png");

    mTree->EditLabel(Category("MyTemp"));
    mTree->GetEditControl()->SetValue("Egal");
    EXPECT_TRUE(mTree->CancelLabelEdit());
    Pump(50);
    EXPECT_EQ(CategoryTexts(), (std::vector<std::string>{"MyTemp", "Partner"}));
}

TEST_F(OrganizerFrameTest, DropsCopyStandardAndMoveUserTemplates) {
    CTemplateDropTarget* target = mTree->DropTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(mTree->GetDropTarget(), target);
    const wxPoint kunden = CentreOf(Category("Kunden"));
    const wxPoint myTemplate = CentreOf(mTree->RootWithText(LoadString(IDS_TREE_ROOT_MY_TEMPLATE)));
    const wxPoint builtIn = CentreOf(mTree->RootWithText(LoadString(IDS_TREE_MODE_CATEGORY)));

    // A standard template dropped on a user category is copied even when a move is offered; the
    // MyTemplate root and built-in roots refuse it and clear the highlight.
    target->SetDroppedPath(mFixture->PathOf("Foto.kqt"));
    EXPECT_EQ(target->OnEnter(kunden.x, kunden.y, wxDragMove), wxDragCopy);
    EXPECT_EQ(target->OnDragOver(myTemplate.x, myTemplate.y, wxDragMove), wxDragNone);
    EXPECT_FALSE(mTree->DropHighlight().IsOk());
    EXPECT_EQ(target->OnDragOver(builtIn.x, builtIn.y, wxDragMove), wxDragNone);
    EXPECT_EQ(target->OnDragOver(kunden.x, kunden.y, wxDragMove), wxDragCopy);
    EXPECT_EQ(mTree->DropHighlight(), Category("Kunden"));
    Pump(50);
    SavePng(mFrame, "template_drop_highlight.png");
    EXPECT_EQ(target->OnData(kunden.x, kunden.y, wxDragCopy), wxDragCopy);
    EXPECT_FALSE(mTree->DropHighlight().IsOk());
    EXPECT_TRUE(PumpUntil([&] { return mDropRefreshes == 1; }));
    // The copy gets the suffix _copy(0) and its own image folder.
    EXPECT_NE(LineOf("Foto_copy(0).kqt"), -1);
    EXPECT_TRUE(fs::exists(mFixture->templates / "Foto_copy(0)" / "s.jpg"));

    // A user template moves; the root refuses it.
    target->SetDroppedPath(mFixture->PathOf("Reise.kqt"));
    EXPECT_EQ(target->OnData(myTemplate.x, myTemplate.y, wxDragMove), wxDragNone);
    // The dragged path is set again before the next drag is checked.
    target->SetDroppedPath(mFixture->PathOf("Reise.kqt"));
    // Measured again because the tree was refilled after the first drop.
    const wxPoint kundenNow = CentreOf(Category("Kunden"));
    // A user template dropped on a user category is moved even when a copy is offered, and its
    // file then names that category.
    EXPECT_EQ(target->OnDragOver(kundenNow.x, kundenNow.y, wxDragCopy), wxDragMove);
    EXPECT_EQ(target->OnData(kundenNow.x, kundenNow.y, wxDragMove), wxDragMove);
    EXPECT_TRUE(PumpUntil([&] { return mDropRefreshes == 2; }));
    EXPECT_TRUE(Contains(ReadFileBytes(mFixture->templates / "Reise.kqt"), "<NameMyTemplate>\"Kunden\"</NameMyTemplate>"));
    target->OnLeave();
}

TEST_F(OrganizerFrameTest, TheOpenTemplateIsNotDragged) {
    CLayoutSetting layout(true);
    layout.Texts().documentPath = mFixture->PathOf("Reise.kqt");
    mFixture->app.active = &layout;
    // The template open in the active layout cannot be dragged: the in-use message appears and no
    // path is recorded.
    mList->BeginDragOf(LineOf("Reise.kqt"));
    EXPECT_EQ(mFixture->messages.Ids(), std::vector<int>{IDS_TEMPLATE_IN_USE});
    EXPECT_TRUE(CTemplateListCtrl::DraggedPath().empty());
    // Cleared because the layout is local to this test and must not be reached after it ends.
    mFixture->app.active = nullptr;
}

}  // namespace
}  // namespace vx
