/*
 * Tests the two file-drop entry points: files dropped on a layout window (DropFilesOnLayout) and
 * files dropped on the main frame (DropFilesOnFrame). FakeDropDocument plays the layout window's
 * document. It logs every file or folder it is asked to add, adds an image item only when the
 * outcome for that name is done, and can run a hook inside each add so a test can sample the busy
 * flag there. The tests check the return value, the status codes, the undo entry, selection, quick
 * print and the busy flag. Each fixture's destructor requires the busy flag to be clear again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../document/DocumentFixtures.h"
#include "../document/LayoutLoadFixtures.h"
#include "app/LayoutDrops.h"
#include "document/LayoutDocument.h"
#include "document/LayoutXmlWriter.h"
#include "model/ImageAdding.h"
#include "model/ObjectList.h"
#include "model/UndoStore.h"
#include "model/ViewStateBlock.h"
#include "platform/system/StringTable.h"
#include "support/RecordingHost.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

/// The layout window's document: adds an image item for every file whose outcome is
/// "done", and records what it was asked.
struct FakeDropDocument : DropDocument {
    // Built savable. The constructor renews its view state and sets it non-free, the state in
    // which a drop may quick-print.
    std::unique_ptr<CLayoutSetting> layout = test::MakeSavableLayout();
    std::map<std::string, int> outcomes;  // by file name; missing: done
    std::vector<std::string> asked;
    // Runs inside every AddImageFile call, before the outcome is looked up, so it sees the state
    // the drop code holds while a file loads.
    std::function<void()> duringAdd;

    FakeDropDocument() {
        layout->RenewViewState();
        layout->SetFree(0);
    }
    CLayoutSetting* Layout() override { return layout.get(); }
    // The name is recorded before the outcome is chosen, so refused files still show up in
    // `asked`. The int* argument is ignored.
    int AddImageFile(const fs::path& path, int*) override {
        const std::string name = path.filename().string();
        asked.push_back(name);
        if (duringAdd) duringAdd();
        // count() is checked first because operator[] on a missing name would insert it with value
        // 0.
        const int outcome = outcomes.count(name) ? outcomes[name] : kAddDone;
        // Chosen beside those chosen before, as the program adds a picture.
        if (outcome == kAddDone) test::AddImage(*layout, path.string())->SetSelected(1);
        return outcome;
    }
    // Folders are logged with a trailing "/" so a test can tell them from files in `asked`. The
    // stop flag is not touched and the result is always 0.
    int AddImagesFromFolder(const fs::path& folder, bool& stop) override {
        asked.push_back(folder.filename().string() + "/");
        return 0;
    }
    size_t Images() const { return test::Images(*layout).size(); }
};

// Hooks the undo store and the recording host's view into the app before each test uses them.
class LayoutDrop : public test::LayoutLoadTest {
protected:
    LayoutDrop() {
        app.undo = &undo;
        shell.shell.view = &shell.view;
    }
    // Every drop path, refused ones included, must leave the busy flag at 0 once the test ends.
    ~LayoutDrop() override { EXPECT_EQ(AppBusyFlag(), 0) << "the busy flag was left set"; }

    // Status updates from every drop in a test pile up here, so tests read `.back()` for the final
    // state.
    std::vector<int> StatusCodes() const {
        std::vector<int> codes;
        for (const auto& u : status.updates) codes.push_back(u.code);
        return codes;
    }

    UndoStore undo;
    test::RecordingHost shell;
    FakeDropDocument doc;
};

// Three files in, two images added; the text file's kAddNothing turns the final status into
// Unsupported. The first status update carries {1, 3}, file one of three, and the view state's
// statusA ends at 2 once the text file is taken back out. The undo entry has code 36 and holds no
// items, so it was taken before the first image went in.
TEST_F(LayoutDrop, TwoImagesAndATextFileEndWithUnsupported) {
    doc.outcomes = {{"notes.txt", kAddNothing}};
    const int result = DropFilesOnLayout(&doc, {Touch("a.jpg"), Touch("b.jpg"), Touch("notes.txt")});
    EXPECT_EQ(result, 3);
    EXPECT_EQ(doc.Images(), 2u);
    EXPECT_EQ(doc.asked, (std::vector<std::string>{"a.jpg", "b.jpg", "notes.txt"}));
    EXPECT_EQ(StatusCodes().back(), kStatusUnsupported);
    // The count shown while loading, and what is left of it: the text file went back.
    EXPECT_EQ(status.updates[0].args, (Args{1LL, 3LL}));
    EXPECT_EQ(doc.layout->GetViewState()->statusA, 2);
    EXPECT_EQ(undo.GetLastUndoCode(), 36);
    EXPECT_TRUE(undo.CanUndo());
    ASSERT_NE(undo.GetUndoLayout(), nullptr);
    EXPECT_EQ(CountObjects(undo.GetUndoLayout()->ItemListHead()), 0) << "undo holds the layout before the drop";
    EXPECT_FALSE(shell.shell.toolBarRefreshes.empty());
}

// The dropped pictures come chosen beside the one the information window shows, which
// then lets go of it.
TEST_F(LayoutDrop, TheInformationWindowLetsGoOfThePictureOnceSeveralAreChosen) {
    // Counts how often the information window is asked to show an item or to clear its rows.
    struct InfoWindow : test::ScriptedToolWindows {
        int shown = 0, resets = 0;
        void ShowImageInfo(const CLayoutObj&, int) override { ++shown; }
        void ResetImageInfoRows() override { ++resets; }
    } info;
    ScopedHostService<ToolWindows> installInfo{&info};
    app.preferences.imageInfoWindow = 1;
    CImageObj* first = test::AddImage(*doc.layout, (root.Path() / "erstes.jpg").string());
    first->SetSelected(1);
    doc.layout->SetCurrentItem(first);
    DropFilesOnLayout(&doc, {Touch("a.jpg"), Touch("b.jpg")});
    // Three chosen: the picture chosen before the drop plus the two dropped ones, each selected by
    // AddImageFile.
    EXPECT_EQ(doc.layout->GetSelected(), 3);
    EXPECT_EQ(info.resets, 1);
    EXPECT_EQ(info.shown, 0);
}

TEST_F(LayoutDrop, RefusingOutcomesStopAndKeepEarlierImages) {
    const struct Case {
        int outcome;
        int result;
    } cases[] = {{kAddRemovedAgain, 1}, {kAddSizeOutOfRange, 2}, {kAddOutOfMemory, 4}, {kAddItemLimit, 4}};
    const std::vector<fs::path> files = {Touch("a.jpg"), Touch("b.jpg"), Touch("c.jpg")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // A fresh document per case keeps outcomes and images from leaking between cases. The
        // fixture's status log is shared, so only its last entry is checked.
        FakeDropDocument fresh;
        fresh.outcomes = {{"b.jpg", c.outcome}};
        EXPECT_EQ(DropFilesOnLayout(&fresh, files), c.result);
        EXPECT_EQ(fresh.asked, (std::vector<std::string>{"a.jpg", "b.jpg"}));
        EXPECT_EQ(fresh.Images(), 1u);
        EXPECT_EQ(StatusCodes().back(), kStatusReady);
    }
}

// A path that does not exist is passed over without asking the document. The folder goes to
// AddImagesFromFolder, then a.jpg is added, and the drop returns 0.
TEST_F(LayoutDrop, MissingEntriesAreSkippedAndFoldersWalked) {
    fs::create_directories(root.Path() / "Ordner");
    EXPECT_EQ(DropFilesOnLayout(&doc, {root.Path() / "weg.jpg", root.Path() / "Ordner", Touch("a.jpg")}), 0);
    EXPECT_EQ(doc.asked, (std::vector<std::string>{"Ordner/", "a.jpg"}));
}

// With cancelAfterChecks at 1, b.jpg is still added after the cancel shows up, and c.jpg is not.
// The result is 0 and the status ends Ready.
TEST_F(LayoutDrop, TheCancelChordStopsAfterTheCurrentFile) {
    progress.cancelAfterChecks = 1;
    EXPECT_EQ(DropFilesOnLayout(&doc, {Touch("a.jpg"), Touch("b.jpg"), Touch("c.jpg")}), 0);
    EXPECT_EQ(doc.asked, (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(doc.Images(), 2u);
    EXPECT_EQ(StatusCodes().back(), kStatusReady);
}

// On a non-free layout with quick print on and no confirmations, the drop prints once (printNowAt
// records 11). It then restores the layout to its single earlier image and leaves no undo step.
TEST_F(LayoutDrop, QuickPrintPrintsOnceAndLeavesTheLayoutAsBefore) {
    app.preferences.quickPrint = 1;
    app.preferences.confirmationDialogs = 0;
    test::AddImage(*doc.layout, "/alt.jpg");
    DropFilesOnLayout(&doc, {Touch("a.jpg"), Touch("b.jpg")});
    EXPECT_EQ(shell.shell.printNowAt, std::vector<int>{11});
    ASSERT_EQ(doc.Images(), 1u);
    EXPECT_EQ(test::Images(*doc.layout)[0]->GetFilePath(), "/alt.jpg");
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(StatusCodes().back(), kStatusReady);

    // Free layout: nothing is printed and the images stay.
    shell.shell.printNowAt.clear();
    // A free layout skips quick print, so the dropped image stays beside the earlier one.
    doc.layout->SetFree(1);
    DropFilesOnLayout(&doc, {Touch("c.jpg")});
    EXPECT_TRUE(shell.shell.printNowAt.empty());
    EXPECT_EQ(doc.Images(), 2u);
}

// A set busy flag, a locked import or a null document each make the drop return -1 at once.
// Nothing is asked, added or posted to status, and the earlier undo entry (code 7) stays.
TEST_F(LayoutDrop, ADropWhileBusyOrPrintingChangesNothing) {
    test::AddImage(*doc.layout, "/alt.jpg");
    undo.PushUndo(*doc.layout, 7);
    AppBusyFlag() = 1;
    EXPECT_EQ(DropFilesOnLayout(&doc, {Touch("a.jpg")}), -1);
    EXPECT_EQ(AppBusyFlag(), 1) << "the flag belongs to the command that set it";
    AppBusyFlag() = 0;
    app.importLocked = true;
    EXPECT_EQ(DropFilesOnLayout(&doc, {Touch("a.jpg")}), -1);
    EXPECT_TRUE(doc.asked.empty());
    EXPECT_EQ(doc.Images(), 1u);
    EXPECT_TRUE(undo.CanUndo());
    EXPECT_EQ(undo.GetLastUndoCode(), 7);
    EXPECT_TRUE(status.updates.empty());
    EXPECT_EQ(DropFilesOnLayout(nullptr, {Touch("a.jpg")}), -1);
}

// The busy flag reads 1 inside each AddImageFile call; the destructor then checks that it was
// cleared.
TEST_F(LayoutDrop, TheBusyFlagIsHeldWhileFilesLoad) {
    std::vector<int32_t> seen;
    doc.duringAdd = [&] { seen.push_back(AppBusyFlag()); };
    DropFilesOnLayout(&doc, {Touch("a.jpg"), Touch("b.jpg")});
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 1}));
}

// Same wiring as LayoutDrop, for drops on the main frame instead of a layout window.
class FrameDrop : public test::LayoutLoadTest {
protected:
    FrameDrop() {
        app.undo = &undo;
        shell.shell.view = &shell.view;
    }
    ~FrameDrop() override { EXPECT_EQ(AppBusyFlag(), 0); }

    // The open callback logs each file name it receives and the busy flag at that moment.
    void Drop(const std::vector<fs::path>& files) {
        DropFilesOnFrame(files, [&](const fs::path& p) {
            opened.push_back(p.filename().string());
            openedWhileBusy.push_back(AppBusyFlag());
        });
    }

    UndoStore undo;
    test::RecordingHost shell;
    std::vector<std::string> opened;
    std::vector<int32_t> openedWhileBusy;
};

// Only eins.kqf opens, so the other layout files are ignored without any message. The busy flag is
// 0 while the file opens.
TEST_F(FrameDrop, OnlyTheFirstLayoutFileOpens) {
    Drop({Touch("eins.kqf"), Touch("zwei.kqf"), Touch("drei.KQF")});
    EXPECT_EQ(opened, std::vector<std::string>{"eins.kqf"});
    EXPECT_EQ(openedWhileBusy, std::vector<int32_t>{0});
    EXPECT_TRUE(messages.shown.empty());
}

// An image file in the list shows IDS_FILE_NOT_READABLE and opens nothing, not even the .kqf that
// follows.
TEST_F(FrameDrop, AnImageFileIsNotReadable) {
    Drop({Touch("bild.jpg"), Touch("eins.kqf")});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_FILE_NOT_READABLE});
}

// While busy, nothing opens and the flag is left alone, yet the open layout's undo is still
// cleared. With import locked, the drop leaves even the undo in place.
TEST_F(FrameDrop, ClearsTheUndoOfTheOpenLayoutAndIsRefusedWhileBusy) {
    CLayoutSetting layout(true);
    app.active = &layout;
    undo.PushUndo(layout, 7);
    AppBusyFlag() = 1;
    Drop({Touch("eins.kqf")});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(AppBusyFlag(), 1) << "an ignored drop leaves the flag to its owner";
    EXPECT_FALSE(undo.CanUndo());
    AppBusyFlag() = 0;

    app.importLocked = true;
    undo.PushUndo(layout, 7);
    Drop({Touch("eins.kqf")});
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(undo.CanUndo()) << "a drop during a direct print does not even clear the undo";
}

}  // namespace
}  // namespace vx
