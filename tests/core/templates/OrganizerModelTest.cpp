/*
 * Exercises OrganizerModel, the state behind the template organizer, against the template folder,
 * category file and catalog that test::OrganizerFolder sets up. Every test builds the model
 * through the fixture's Open, which passes the global TemplateCatalog() and UserCategoryList()
 * with a saved OrganizeTemplatesState and then calls Open(). Only after that are the tree, the
 * list, the selection and the button states read. Tests change the same globals directly, by
 * adding records or assigning the category list, and the model sees those changes at its next
 * opening. Other calls, such as RenameTemplate and RenameUserCategory, change files and the
 * catalog first; the model is then told through TemplateRenamed or UserCategoryRenamed.
 */
#include "templates/OrganizerModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrganizerFolder.h"
#include "model/CLayoutSetting.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/StringTable.h"
#include "templates/CategoryNames.h"
#include "templates/TemplateFiles.h"
#include "templates/TemplateOrganizing.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

// Each test gets a new folder member. The helpers read the model only through Items() and Tree().
struct Organizer : ::testing::Test {
    test::OrganizerFolder folder;

    // The default state is empty, which the first test treats as a first opening. The constructor
    // and Open() always run together here, so no test reads a model that has not been opened.
    OrganizerModel Open(const OrganizeTemplatesState& state = {}) {
        OrganizerModel model(TemplateCatalog(), UserCategoryList(), BuiltinCategoryKeys(), state, folder.CategoryFile());
        model.Open();
        return model;
    }
    // Gives the displayed names in list order, so that filtering and sorting can be compared as
    // plain vectors.
    static std::vector<std::string> Names(const OrganizerModel& model) {
        std::vector<std::string> names;
        for (const TemplateListItem& item : model.Items()) names.push_back(item.name);
        return names;
    }
    // Finds a child by its exact text under the given root and returns {root, index}. If the text
    // is missing, the test records a non-fatal failure and gets a default selection, so it goes on
    // running.
    static TemplateTreeSelection Child(const OrganizerModel& model, int root, const std::string& text) {
        const auto& children = model.Tree()[static_cast<size_t>(root)].children;
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i] == text) return {root, static_cast<int>(i)};
        ADD_FAILURE() << "no tree item " << text;
        return {};
    }
};

// On a first opening, all three roots are expanded and root 0 is selected without a child. Root 0
// holds seven built-in categories, and root 2 holds the user category list unchanged. No buttons
// are enabled because nothing is selected in the list. The four thumbnails match the four catalog
// records; the deletion test below counts 4 and then 3.
TEST_F(Organizer, FirstOpeningShowsThreeRootsAndTheBuiltInCategories) {
    OrganizerModel model = Open();
    const auto& tree = model.Tree();
    EXPECT_EQ(tree[0].text, "Kategorie");
    EXPECT_EQ(tree[1].text, "Bildmaske");
    EXPECT_EQ(tree[2].text, "MyTemplate");
    EXPECT_EQ(tree[0].data, 101);
    EXPECT_EQ(tree[2].data, 103);
    EXPECT_EQ(tree[0].children.size(), 7u);
    EXPECT_EQ(tree[0].children[4], "Allgemein");
    EXPECT_EQ(tree[1].children[6], "Foto");
    EXPECT_EQ(tree[2].children, (std::vector<std::string>{"Kunden", "MyTemp"}));
    EXPECT_EQ(UserCategoryList(), (std::vector<std::string>{"Kunden", "MyTemp"}));
    for (const auto& root : tree) EXPECT_TRUE(root.expanded);
    EXPECT_EQ(model.TreeSelection(), (TemplateTreeSelection{0, -1}));
    EXPECT_EQ(model.View(), 1);
    EXPECT_EQ(Names(model), std::vector<std::string>{"Foto.kqt"});
    EXPECT_EQ(model.SelectedItem(), -1);
    EXPECT_FALSE(model.AddCategoryEnabled());
    EXPECT_FALSE(model.DeleteCategoryEnabled());
    EXPECT_FALSE(model.DeleteTemplateEnabled());
    EXPECT_EQ(model.Thumbnails().Count(), 4);
}

// Selects each root and child in turn and checks the names listed. After every selection, each
// record's Visible equals its CategoryPass, so the category filter alone decides what is shown.
TEST_F(Organizer, RootsAndChildrenFilterTheList) {
    // "Mix.kqt" is a user template of two categories, one of them "Kunden"; so is
    // "Zwei.kqt", added after the scan.
    TemplateInfo both;
    // The catalog is global, so a record added before Open() is listed like a scanned one. Its
    // Category joins two names with a colon.
    both.Path = (folder.templates / "Zwei.kqt").string();
    both.Category = "Kunden:Reise";
    both.IsUserTemplate = 1;
    TemplateCatalog().Add(both);
    OrganizerModel model = Open();
    struct Case {
        int root;
        std::string child;
        std::vector<std::string> names;
    };
    // Under "Kunden", Kundenkarte.kqt names the category whole, while Mix.kqt and Zwei.kqt name it
    // as one part of "Kunden:Reise". All three are listed.
    const std::vector<Case> cases{
        {0, "", {"Foto.kqt"}},
        {0, "Privatfoto", {"Foto.kqt"}},
        {0, "Allgemein", {}},
        {1, "", {"Foto.kqt"}},
        {1, "Foto", {"Foto.kqt"}},
        {1, "Karte", {}},
        {2, "", {"Kundenkarte.kqt", "Reise.kqt"}},  // the whole text must be a user category
        {2, "MyTemp", {"Reise.kqt"}},
        {2, "Kunden", {"Kundenkarte.kqt", "Mix.kqt", "Zwei.kqt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.root) + " " + c.child);
        // An empty child text stands for the root itself, which is child -1.
        model.SelectTreeItem(c.child.empty() ? TemplateTreeSelection{c.root, -1} : Child(model, c.root, c.child));
        EXPECT_EQ(Names(model), c.names);
        for (const TemplateInfo& info : TemplateCatalog()) EXPECT_EQ(info.Visible, info.CategoryPass);
    }
}

// Adding is enabled only while root 2 itself is selected. Deleting a category is refused while
// some template would lose its only category.
TEST_F(Organizer, ButtonsFollowTheCategoryRules) {
    OrganizerModel model = Open();
    model.SelectTreeItem({2, -1});
    EXPECT_TRUE(model.AddCategoryEnabled());
    model.SelectTreeItem(Child(model, 2, "MyTemp"));
    EXPECT_FALSE(model.AddCategoryEnabled());
    EXPECT_FALSE(model.DeleteCategoryEnabled()) << "Reise.kqt names only MyTemp";
    model.SelectTreeItem(Child(model, 2, "Kunden"));
    EXPECT_FALSE(model.DeleteCategoryEnabled()) << "Kundenkarte.kqt names only Kunden";

    // "Mix.kqt" names "Kunden:Reise": it keeps a category when "Reise" goes.
    UserCategoryList() = {"Kunden", "MyTemp", "Reise"};
    // Once "Reise" is a user category, no template names it alone, so deleting it is allowed.
    OrganizerModel three = Open();
    three.SelectTreeItem(Child(three, 2, "Reise"));
    EXPECT_TRUE(three.DeleteCategoryEnabled());

    UserCategoryList() = {"Kunden"};
    OrganizerModel single = Open();
    single.SelectTreeItem({2, 0});
    EXPECT_FALSE(single.DeleteCategoryEnabled());

    // Ten user categories fill the list. The button is off, and a direct AddCategory call is
    // refused as well.
    UserCategoryList() = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    OrganizerModel full = Open();
    full.SelectTreeItem({2, -1});
    EXPECT_FALSE(full.AddCategoryEnabled());
    EXPECT_EQ(full.AddCategory("k").stringId, IDS_USER_CATEGORY_LIMIT);
}

// AddCategory appends to the global list, the tree, and the category file. The file has one
// section with keys numbered in list order, as the expected bytes show.
TEST_F(Organizer, AddAndDeleteCategoryWriteTheFileFirst) {
    OrganizerModel model = Open();
    ASSERT_TRUE(model.AddCategory("Partner").ok());
    EXPECT_EQ(UserCategoryList(), (std::vector<std::string>{"Kunden", "MyTemp", "Partner"}));
    EXPECT_EQ(model.Tree()[2].children, UserCategoryList());
    EXPECT_EQ(test::ReadFileBytes(folder.CategoryFile()),
              "[USR_TEMPLATE_FOLDER]\nUsrTemplate0=\"Kunden\"\nUsrTemplate1=\"MyTemp\"\nUsrTemplate2=\"Partner\"\n");

    const std::string before = test::ReadFileBytes(folder.CategoryFile());
    // Makes the atomic write fail at its rename step. Both adding and deleting then return
    // IDS_SAVE_FAILED, and the list and the file keep their earlier contents, because memory
    // changes only after the file is written.
    FailAtomicWriteStepForTests(AtomicWriteStep::Rename);
    EXPECT_EQ(model.AddCategory("Zweite").stringId, IDS_SAVE_FAILED);
    model.SelectTreeItem(Child(model, 2, "Partner"));
    EXPECT_EQ(model.DeleteSelectedCategory().stringId, IDS_SAVE_FAILED);
    // The failure is switched off before the next write, or the successful delete below would fail
    // too.
    FailAtomicWriteStepForTests(AtomicWriteStep::None);
    EXPECT_EQ(UserCategoryList(), (std::vector<std::string>{"Kunden", "MyTemp", "Partner"}));
    EXPECT_EQ(test::ReadFileBytes(folder.CategoryFile()), before);

    // Deleting a category touches no template file. The selection falls back to root 0 with no
    // child.
    const auto templates = test::TreeSnapshot(folder.templates);
    ASSERT_TRUE(model.DeleteSelectedCategory().ok());
    EXPECT_EQ(UserCategoryList(), (std::vector<std::string>{"Kunden", "MyTemp"}));
    EXPECT_EQ(test::ReadFileBytes(folder.CategoryFile()),
              "[USR_TEMPLATE_FOLDER]\nUsrTemplate0=\"Kunden\"\nUsrTemplate1=\"MyTemp\"\n");
    EXPECT_EQ(model.TreeSelection(), (TemplateTreeSelection{0, -1}));
    EXPECT_EQ(test::TreeSnapshot(folder.templates), templates);
}

// Closing() reports the view state. treeSelection holds the selected child's text, the collapsed
// root 1 gives imageMaskState 0, and templatePath is the selected item, Reise.kqt, the only
// template under MyTemp.
TEST_F(Organizer, StateIsRestoredOnReopening) {
    OrganizeTemplatesState kept;
    {
        OrganizerModel model = Open();
        model.SelectTreeItem(Child(model, 2, "MyTemp"));
        model.SetView(0);
        model.SelectItem(0);
        model.SetTab(1);
        model.SetRootExpanded(1, false);
        kept = model.Closing();
    }
    EXPECT_EQ(kept.firstOpening, 0);
    EXPECT_EQ(kept.treeSelection, "MyTemp");
    EXPECT_EQ(kept.imageMaskState, 0);
    EXPECT_EQ(kept.categoryState, kTreeItemExpanded);
    EXPECT_EQ(kept.templatePath, (folder.templates / "Reise.kqt").string());

    // Reopening with the kept state restores the tree, view, tab and item. A second Closing()
    // returns the same state, so the round trip is stable.
    OrganizerModel again = Open(kept);
    EXPECT_EQ(again.TreeSelectionText(), "MyTemp");
    EXPECT_FALSE(again.Tree()[1].expanded);
    EXPECT_EQ(again.View(), 0);
    EXPECT_EQ(again.Tab(), 1);
    EXPECT_EQ(again.SelectedItem(), 0);
    EXPECT_EQ(again.CurrentRecord().Path, kept.templatePath);
    EXPECT_TRUE(again.DeleteTemplateEnabled());
    EXPECT_EQ(again.Closing(), kept);

    // A selected root wins over the text; a text found nowhere selects nothing.
    kept.myTemplateState = kTreeItemSelected;
    // With the root marked as selected, the text "MyTemp" is ignored and {2, -1} results.
    EXPECT_EQ(Open(kept).TreeSelection(), (TemplateTreeSelection{2, -1}));
    kept.myTemplateState = 0;
    kept.treeSelection = "Weg";
    // "Weg" matches no tree text, so nothing is selected and the list is empty.
    OrganizerModel none = Open(kept);
    EXPECT_EQ(none.TreeSelection().root, -1);
    EXPECT_TRUE(none.Items().empty());
}

TEST_F(Organizer, ARenamedTemplateOrCategoryStaysSelected) {
    OrganizerModel model = Open();
    model.SelectTreeItem(Child(model, 2, "Kunden"));
    model.SelectItem(0);
    ASSERT_EQ(model.CurrentRecord().Path, folder.PathOf("Kundenkarte.kqt"));
    // "Zettel" sorts after "Mix": the line moves, the selection follows it.
    ASSERT_TRUE(RenameTemplate(TemplateCatalog(), model.CurrentIndex(), "Zettel"));
    model.TemplateRenamed(folder.PathOf("Zettel.kqt"));
    EXPECT_EQ(Names(model), (std::vector<std::string>{"Mix.kqt", "Zettel.kqt"}));
    EXPECT_EQ(model.SelectedItem(), 1);
    EXPECT_EQ(model.CurrentRecord().Path, folder.PathOf("Zettel.kqt"));
    EXPECT_TRUE(model.DeleteTemplateEnabled());
    EXPECT_EQ(model.TreeSelectionText(), "Kunden");

    // "Kunden" becomes "Partner", after "MyTemp": the tree's selection follows the name
    // ("Mix.kqt" of "Kunden:Reise" keeps its categories).
    ASSERT_TRUE(RenameUserCategory(TemplateCatalog(), "Kunden", "Partner", folder.CategoryFile()));
    // The file and the catalog change first, and then the model is told the old and new names.
    // "Partner" sorts after "MyTemp", so the selection moves from child 0 to child 1.
    model.UserCategoryRenamed("Kunden", "Partner");
    EXPECT_EQ(model.Tree()[2].children, (std::vector<std::string>{"MyTemp", "Partner"}));
    EXPECT_EQ(model.TreeSelection(), (TemplateTreeSelection{2, 1}));
    EXPECT_EQ(Names(model), std::vector<std::string>{"Zettel.kqt"});
    EXPECT_EQ(model.CurrentRecord().Path, folder.PathOf("Zettel.kqt"));

    // Another category renamed leaves the selection where it was.
    ASSERT_TRUE(RenameUserCategory(TemplateCatalog(), "MyTemp", "Reisen", folder.CategoryFile()));
    // "Reisen" sorts after "Partner", so Partner moves to index 0 and the selection moves with it.
    // The selected item stays at 0.
    model.UserCategoryRenamed("MyTemp", "Reisen");
    EXPECT_EQ(model.Tree()[2].children, (std::vector<std::string>{"Partner", "Reisen"}));
    EXPECT_EQ(model.TreeSelection(), (TemplateTreeSelection{2, 0}));
    EXPECT_EQ(model.SelectedItem(), 0);
}

// Deleting removes Foto.kqt, its picture folder, its catalog record (4 to 3) and its thumbnail.
// Foto.kqt was the only item under root 0, so the list is empty and nothing is selected.
TEST_F(Organizer, DeletingATemplateRemovesFilesRecordAndPicture) {
    OrganizerModel model = Open();
    model.SelectItem(0);
    ASSERT_EQ(model.CurrentRecord().Path, (folder.templates / "Foto.kqt").string());
    ASSERT_TRUE(model.DeleteSelectedTemplate().ok());
    EXPECT_FALSE(fs::exists(folder.templates / "Foto.kqt"));
    EXPECT_FALSE(fs::exists(folder.templates / "Foto"));
    EXPECT_EQ(TemplateCatalog().GetSize(), 3);
    EXPECT_EQ(model.Thumbnails().Count(), 3);
    EXPECT_TRUE(model.Items().empty());
    EXPECT_FALSE(model.DeleteTemplateEnabled());
    // Nothing hidden is left behind.
    for (const auto& entry : fs::directory_iterator(folder.templates))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(Organizer, TheOpenLayoutsTemplateIsNotDeleted) {
    // The fixture's app state points at this layout as the active document, whose path is
    // Foto.kqt. Both the check and the deletion report IDS_TEMPLATE_IN_USE, and no file or record
    // changes.
    CLayoutSetting open(true);
    open.Texts().documentPath = (folder.templates / "Foto.kqt").string();
    folder.app.active = &open;
    const auto before = folder.Snapshot();
    OrganizerModel model = Open();
    model.SelectItem(0);
    EXPECT_EQ(model.CanDeleteSelectedTemplate().stringId, IDS_TEMPLATE_IN_USE);
    EXPECT_EQ(model.DeleteSelectedTemplate().stringId, IDS_TEMPLATE_IN_USE);
    EXPECT_EQ(folder.Snapshot(), before);
    EXPECT_EQ(TemplateCatalog().GetSize(), 4);
    // Cleared before the local layout goes out of scope, so the fixture never holds a pointer to
    // it.
    folder.app.active = nullptr;
}

TEST_F(Organizer, AFailedDeletionLeavesEverythingInPlace) {
    OrganizerModel model = Open();
    model.SelectItem(0);
    const auto before = folder.Snapshot();
    // Step 1 of the file deletion fails. The model reports IDS_TEMPLATE_NOT_DELETED, keeps the
    // record and the selection, and leaves the folder unchanged.
    FailTemplateFileStepForTests(1);
    EXPECT_EQ(model.DeleteSelectedTemplate().stringId, IDS_TEMPLATE_NOT_DELETED);
    FailTemplateFileStepForTests(0);
    EXPECT_EQ(folder.Snapshot(), before);
    EXPECT_EQ(TemplateCatalog().GetSize(), 4);
    EXPECT_TRUE(model.DeleteTemplateEnabled());
}

// Album.kqt, added after the scan with category "General", is listed second under root 0, and item
// 1 is selected. The first click sorts names descending (Foto, Album), so it stays at 1. The
// second click sorts ascending, and the selection follows the same record to 0.
TEST_F(Organizer, ColumnClicksSortDescendingFirst) {
    TemplateInfo extra;
    extra.Path = (folder.templates / "Album.kqt").string();
    extra.Category = "General";
    TemplateCatalog().Add(extra);
    OrganizerModel model = Open();
    model.SetView(0);
    model.SelectItem(1);
    model.SortByColumn(0);
    EXPECT_EQ(Names(model), (std::vector<std::string>{"Foto.kqt", "Album.kqt"}));
    EXPECT_EQ(model.SelectedItem(), 1);
    model.SortByColumn(0);
    EXPECT_EQ(Names(model), (std::vector<std::string>{"Album.kqt", "Foto.kqt"}));
    EXPECT_EQ(model.SelectedItem(), 0);
    EXPECT_EQ(model.CurrentRecord().Path, extra.Path);
}

}  // namespace
}  // namespace vx
