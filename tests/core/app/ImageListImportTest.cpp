/*
 * Checks how image-list files are read and imported into a layout: the reading of the list file,
 * the question before the import, which images are added, when the import stops, the single
 * message naming files not taken, quick print, and the import lock. FakeDocument stands in for the
 * target layout and decides, file by file, what each add returns. FakeHost hands out the active
 * document and counts calls that open a startup layout. The fixture wires the undo store and a
 * recording shell into the app. It also checks, when each test ends, that the busy flag was put
 * back to 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../document/DocumentFixtures.h"
#include "../document/LayoutLoadFixtures.h"
#include "app/ImageListImport.h"
#include "app/LayoutDrops.h"
#include "document/LayoutDocument.h"
#include "model/ImageAdding.h"
#include "model/UndoStore.h"
#include "platform/system/StringTable.h"
#include "support/RecordingHost.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

// A layout that records each file asked for and answers with a result set per file name.
struct FakeDocument : DropDocument {
    std::unique_ptr<CLayoutSetting> layout = test::MakeSavableLayout();
    std::map<std::string, int> outcomes;
    // Only read when the outcome is kAddNothing; a name without an entry leaves the caller's
    // refusal as the import set it.
    std::map<std::string, int> refusals;  // the reason of a kAddNothing
    std::vector<std::string> asked;

    FakeDocument() {
        layout->RenewViewState();
        layout->SetFree(0);
    }
    CLayoutSetting* Layout() override { return layout.get(); }
    // Unlisted names succeed and add a real image, so Images() counts only files that returned
    // kAddDone.
    int AddImageFile(const fs::path& path, int* refusal) override {
        const std::string name = path.filename().string();
        asked.push_back(name);
        const int outcome = outcomes.count(name) ? outcomes[name] : kAddDone;
        if (outcome == kAddDone) test::AddImage(*layout, path.string());
        if (outcome == kAddNothing && refusals.count(name)) *refusal = refusals[name];
        return outcome;
    }
    // Folders are never imported in these tests, so this always reports zero images.
    int AddImagesFromFolder(const fs::path&, bool&) override { return 0; }
    size_t Images() const { return test::Images(*layout).size(); }
};

struct FakeHost : ImageListHost {
    FakeDocument* open = nullptr;     // the active document
    FakeDocument* startup = nullptr;  // what OpenStartupLayout makes active
    int startupCalls = 0;
    DropDocument* ActiveDocument() override { return open; }
    // Makes `startup` the active document and reports failure when none was set, so tests can
    // check both the fallback and its failure.
    bool OpenStartupLayout() override {
        ++startupCalls;
        open = startup;
        return startup != nullptr;
    }
};

class ImageLists : public test::LayoutLoadTest {
protected:
    ImageLists() {
        app.undo = &undo;
        shell.shell.view = &shell.view;
    }
    // Every import path, including refusals and early returns, must clear the busy flag again.
    ~ImageLists() override { EXPECT_EQ(AppBusyFlag(), 0); }

    fs::path List(const std::string& name, const std::string& text) { return WriteText(name, text); }

    UndoStore undo;
    test::RecordingHost shell;
    FakeDocument doc;
    FakeHost host;
};

TEST_F(ImageLists, ListFilesTable) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> files;  // relative to the test root
    } cases[] = {
        {"gaps.ini", "[ENTRY]\nEntryNum=3\n[IMAGE01]\nPATH=/p/a.jpg\n[IMAGE03]\nPATH=/p/c.jpg\n", {"/p/a.jpg", "/p/c.jpg"}},
        {"hundred.ini", "[ENTRY]\nEntryNum=100\n[IMAGE100]\nPATH=/p/h.jpg\n", {"/p/h.jpg"}},
        {"sentinel.ini", "[ENTRY]\nEntryNum=2\n[IMAGE01]\nPATH=zorquint\n[IMAGE02]\nPATH=\"/p/q.jpg\"\n", {"/p/q.jpg"}},
        {"huge.ini", "[entry]\nentrynum=2000000000\n[IMAGE01]\npath=/p/a.jpg\n[IMAGE02]\nPATH=/p/b.jpg\n",
         {"/p/a.jpg", "/p/b.jpg"}},
        {"negative.ini", "[ENTRY]\nEntryNum=-4\n[IMAGE01]\nPATH=/p/a.jpg\n", {}},
        {"sub/relative.ini", "[ENTRY]\nEntryNum=1\n[IMAGE01]\nPATH=bilder\\r.jpg\n", {"sub/bilder/r.jpg"}},
        {"latin1.ini", "[ENTRY]\nEntryNum=1\n[IMAGE01]\nPATH=/p/B\xe4r.jpg\n", {"/p/B\xc3\xa4r.jpg"}},
    };
    // Each case writes its text as a list file and compares the paths read. Expected paths
    // starting with '/' are absolute; the others are joined to the test root, where relative list
    // paths are resolved. The cases show that a missing IMAGE section is skipped, that a
    // three-digit index is read, that lower-case names are accepted, that a huge count still
    // yields only the sections present, and that a negative count yields nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto files = ReadImageListFile(List(c.name, c.text));
        ASSERT_TRUE(files);
        std::vector<fs::path> expected;
        for (const std::string& f : c.files) expected.push_back(f[0] == '/' ? fs::path(f) : root.Path() / f);
        EXPECT_EQ(*files, expected);
    }
    // A missing file, a file without the entry section, and a directory each give no list at all,
    // not an empty one.
    EXPECT_FALSE(ReadImageListFile(root.Path() / "fehlt.ini"));
    EXPECT_FALSE(ReadImageListFile(List("other.ini", "[Other]\nx=1\n")));
    EXPECT_FALSE(ReadImageListFile(root.Path()));
}

// IMAGE02 is absent, so only a.jpg and c.jpg are asked for. After a Yes, the import returns 1,
// deletes the list file, and leaves undo code 5. It does not try to open a startup layout.
TEST_F(ImageLists, AListIntoTheOpenLayoutAfterYesAndItsFileGoes) {
    host.open = &doc;
    const fs::path list = List("l.ini", "[ENTRY]\nEntryNum=3\n[IMAGE01]\nPATH=" + Touch("a.jpg").string() +
                                            "\n[IMAGE03]\nPATH=" + Touch("c.jpg").string() + "\n");
    messages.answer = kIdYes;
    EXPECT_EQ(ImportImageListFile(host, list), 1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_IMPORT_IMAGE_LIST_QUESTION});
    EXPECT_EQ(doc.asked, (std::vector<std::string>{"a.jpg", "c.jpg"}));
    EXPECT_EQ(doc.Images(), 2u);
    EXPECT_FALSE(fs::exists(list));
    EXPECT_EQ(undo.GetLastUndoCode(), 5);
    EXPECT_EQ(host.startupCalls, 0);
}

// A No adds nothing and keeps the list file, yet still returns 0.
TEST_F(ImageLists, NoKeepsLayoutAndFileAndBadListsShow10417) {
    host.open = &doc;
    const fs::path list = List("l.ini", "[ENTRY]\nEntryNum=1\n[IMAGE01]\nPATH=/p/a.jpg\n");
    messages.answer = kIdNo;
    EXPECT_EQ(ImportImageListFile(host, list), 0);
    EXPECT_TRUE(doc.asked.empty());
    EXPECT_TRUE(fs::exists(list));

    // Checked before the question; a file that is no list is never deleted.
    messages.shown.clear();
    const fs::path other = List("notes.txt", "hello");
    // A text file and a missing file each get one IDS_FILE_NOT_READABLE message and no question,
    // and the text file stays on disk.
    EXPECT_EQ(ImportImageListFile(host, other), 0);
    EXPECT_EQ(ImportImageListFile(host, root.Path() / "fehlt.ini"), 0);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{IDS_FILE_NOT_READABLE, IDS_FILE_NOT_READABLE}));
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(ImageLists, WithoutALayoutTheStartupLayoutTakesTheList) {
    // None could be opened: nothing is imported and the file stays.
    const fs::path list = List("l.ini", "[ENTRY]\nEntryNum=1\n[IMAGE01]\nPATH=/p/a.jpg\n");
    // With no active document the import asks the host once for a startup layout; when none comes,
    // it returns 0.
    EXPECT_EQ(ImportImageListFile(host, list), 0);
    EXPECT_EQ(host.startupCalls, 1);
    EXPECT_TRUE(fs::exists(list));

    host.startup = &doc;
    // The path "ohne" does not exist and is never passed to AddImageFile. The startup layout takes
    // the other two without a question.
    EXPECT_EQ(ImportFileList(host, {Touch("a.jpg"), root.Path() / "ohne", Touch("b.jpg")}), 1);
    EXPECT_TRUE(messages.shown.empty()) << "a new layout is not asked about";
    EXPECT_EQ(doc.asked, (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

TEST_F(ImageLists, RefusingResultsStopTheImport) {
    host.open = &doc;
    messages.answer = kIdYes;
    // Each of these results ends the import at b.jpg, so c.jpg is never asked for. The call still
    // returns 1.
    for (int outcome : {kAddRemovedAgain, kAddSizeOutOfRange, kAddOutOfMemory, kAddItemLimit}) {
        SCOPED_TRACE(outcome);
        FakeDocument fresh;
        host.open = &fresh;
        fresh.outcomes = {{"b.jpg", outcome}};
        EXPECT_EQ(ImportFileList(host, {Touch("a.jpg"), Touch("b.jpg"), Touch("c.jpg")}), 1);
        EXPECT_EQ(fresh.asked, (std::vector<std::string>{"a.jpg", "b.jpg"}));
    }
    // A file that was not taken does not stop it.
    FakeDocument fresh;
    host.open = &fresh;
    fresh.outcomes = {{"b.jpg", kAddNothing}};
    ImportFileList(host, {Touch("a.jpg"), Touch("b.jpg"), Touch("c.jpg")});
    EXPECT_EQ(fresh.asked.size(), 3u);
}

// A contact sheet is never silently short: the files not taken are named once, after
// the import, each with its reason.
TEST_F(ImageLists, FilesNotTakenAreNamedInOneMessageAfterTheImport) {
    host.open = &doc;
    messages.answer = kIdYes;
    // e.eps gets kAddNothing with no reason set, and the message shows it as an unsupported
    // format. That is the reason the import starts with before each add.
    doc.outcomes = {{"b.bmp", kAddNothing}, {"d.tif", kAddNothing}, {"e.eps", kAddNothing}};
    doc.refusals = {{"b.bmp", IDS_IMAGE_FORMAT_UNSUPPORTED}, {"d.tif", IDS_FILE_NOT_READABLE}};
    const fs::path list = List("l.ini", "[ENTRY]\nEntryNum=5\n[IMAGE01]\nPATH=" + Touch("a.jpg").string() +
                                            "\n[IMAGE02]\nPATH=" + Touch("b.bmp").string() + "\n[IMAGE03]\nPATH=" +
                                            Touch("c.jpg").string() + "\n[IMAGE04]\nPATH=" + Touch("d.tif").string() +
                                            "\n[IMAGE05]\nPATH=" + Touch("e.eps").string() + "\n");
    // Two of five files are taken. The question comes first, then one error message that lists the
    // three refused files in list order.
    EXPECT_EQ(ImportImageListFile(host, list), 1);
    EXPECT_EQ(doc.Images(), 2u);
    ASSERT_EQ(messages.Ids(), (std::vector<int>{IDS_IMPORT_IMAGE_LIST_QUESTION, IDS_IMAGES_NOT_TAKEN}));
    EXPECT_EQ(messages.shown[1].icon, Icon::Error);
    EXPECT_EQ(messages.shown[1].text,
              "Diese Dateien wurden nicht in das Layout übernommen:\n"
              "b.bmp – Bildformat nicht unterstützt.\n"
              "d.tif – Datei nicht lesbar.\n"
              "e.eps – Bildformat nicht unterstützt.");

    // Everything taken: no message after the question.
    messages.shown.clear();
    FakeDocument all;
    host.open = &all;
    EXPECT_EQ(ImportFileList(host, {Touch("a.jpg"), Touch("c.jpg")}), 1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_IMPORT_IMAGE_LIST_QUESTION});
}

// With quick print on and confirmations off, the import prints once. It then removes the added
// images, leaving only the earlier /alt.jpg, and leaves nothing to undo.
TEST_F(ImageLists, QuickPrintPrintsOnceAndLeavesTheLayoutAsItWas) {
    app.preferences.quickPrint = 1;
    app.preferences.confirmationDialogs = 0;
    host.open = &doc;
    messages.answer = kIdYes;
    test::AddImage(*doc.layout, "/alt.jpg");
    EXPECT_EQ(ImportFileList(host, {Touch("a.jpg"), Touch("b.jpg")}), 1);
    EXPECT_EQ(shell.shell.printNowAt, std::vector<int>{11});
    EXPECT_EQ(doc.Images(), 1u);
    EXPECT_FALSE(undo.CanUndo());

    // Free layout: no print, the images stay.
    shell.shell.printNowAt.clear();
    // On a free layout there is no print; the new image stays next to /alt.jpg, which makes 2.
    doc.layout->SetFree(1);
    ImportFileList(host, {Touch("c.jpg")});
    EXPECT_TRUE(shell.shell.printNowAt.empty());
    EXPECT_EQ(doc.Images(), 2u);
}

// While imports are locked, the call reports success but touches nothing: no question, no add, and
// the list file stays.
TEST_F(ImageLists, ADirectPrintLeavesTheListAlone) {
    app.importLocked = true;
    host.open = &doc;
    const fs::path list = List("l.ini", "[ENTRY]\nEntryNum=1\n[IMAGE01]\nPATH=/p/a.jpg\n");
    EXPECT_EQ(ImportImageListFile(host, list), 1);
    EXPECT_TRUE(fs::exists(list));
    EXPECT_TRUE(doc.asked.empty());
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace vx
