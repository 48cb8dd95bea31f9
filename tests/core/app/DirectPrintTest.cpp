/*
 * Tests direct printing: the button list built from the preferences, and
 * DirectPrintController::Drop, which prints one dropped layout file on a button's printer and then
 * puts everything back. The fixture installs a host that owns the documents it opens and records
 * titles, recent files and redraws. It also installs a shell whose PrintNow runs a hook, so tests
 * can inspect state mid-print, and tool windows that record zoom calls. OpenDocument prepares an
 * open layout bound to P44 in the printer manager. Remember snapshots the layout, driver settings,
 * printer and recent list, which ExpectAsBefore later compares.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "../document/LayoutLoadFixtures.h"
#include "../printing/PrinterTestSupport.h"
#include "app/AppCore.h"
#include "app/DirectPrintController.h"
#include "app/DirectPrintState.h"
#include "document/LayoutDocument.h"
#include "document/LayoutXmlWriter.h"
#include "model/CTextObj.h"
#include "model/Relayout.h"
#include "host/Shell.h"
#include "model/UndoStore.h"
#include "model/ViewStateBlock.h"
#include "platform/system/StringTable.h"
#include "support/RecordingHost.h"
#include "templates/TemplateInfo.h"

namespace fs = std::filesystem;

namespace vx::test {
namespace {

/// The application and windows around a direct print: one active document at most,
/// the recent files, and documents the application opens from files.
struct FakeDirectPrintHost : DirectPrintHost {
    CGPDoc* active = nullptr;
    std::vector<std::unique_ptr<CGPDoc>> opened;
    std::vector<fs::path> recent;
    std::map<const CGPDoc*, std::string> titles;
    bool hasPane = true;
    int closed = 0;
    int redraws = 0;

    CGPDoc* ActiveDocument() override { return active; }
    // The path moves to the front of the recent list before loading, so even a failed load changes
    // that list. The tests check that a drop leaves the list as it was.
    CGPDoc* OpenDocument(const fs::path& path) override {
        // The framework lists every file it opens first.
        std::erase(recent, path);
        recent.insert(recent.begin(), path);
        auto doc = std::make_unique<CGPDoc>();
        if (!doc->OnOpenDocument(path)) return nullptr;
        active = doc.get();
        opened.push_back(std::move(doc));
        return active;
    }
    // Counts the close, clears the active slot if it held this document, and destroys the owned
    // document.
    void CloseDocument(CGPDoc& doc) override {
        ++closed;
        if (active == &doc) active = nullptr;
        std::erase_if(opened, [&](const auto& d) { return d.get() == &doc; });
    }
    std::string DocumentTitle(CGPDoc& doc) override { return titles[&doc]; }
    void SetDocumentTitle(CGPDoc& doc, const std::string& title) override { titles[&doc] = title; }
    bool HasPrintSettingsPane(CGPDoc&) override { return hasPane; }
    std::vector<fs::path> RecentFiles() override { return recent; }
    void SetRecentFiles(const std::vector<fs::path>& files) override { recent = files; }
    /// What the pane's refill does to the layout, if anything.
    std::function<void(CLayoutSetting&)> onRedraw;
    // Counts redraws and runs onRedraw on the document's layout, if it has one. This lets a test
    // imitate the pane marking the layout during its refill.
    void RedrawLayout(CGPDoc& doc) override {
        ++redraws;
        if (onRedraw && doc.GetLayout()) onRedraw(*doc.GetLayout());
    }
};

/// What was true while Print now ran.
struct PrintingShell : RecordingShell {
    std::function<void()> onPrint;
    // Records the call first, then runs the hook while the job's state is still in place.
    void PrintNow() override {
        RecordingShell::PrintNow();
        if (onPrint) onPrint();
    }
};

struct ZoomWindows : ScriptedToolWindows {
    // Records each SetZoom call, so a test can see the open document's 3/2 zoom applied again
    // after the print.
    std::vector<std::pair<int32_t, int32_t>> zooms;
    void SetZoom(int32_t n, int32_t d) override { zooms.emplace_back(n, d); }
};

class DirectPrint : public LayoutLoadTest {
protected:
    DirectPrint() {
        app.undo = &undo;
        // Eight button slots, with empty names leaving gaps between the configured printers.
        app.preferences.directPrintPrinters = {"P44", "", "P24", "PA3", "", "", "", ""};
    }

    /// A layout file for printer with n texts, shaped further by shape.
    fs::path WriteLayoutFile(const std::string& name, const std::string& printer, int texts = 2,
                             const std::function<void(CLayoutSetting&)>& shape = {}) {
        const fs::path p = root.Path() / name;
        auto layout = MakeSavableLayout();
        layout->SetColorIntentRGB(1);
        layout->SetColorIntentSimulation(3);
        LayoutTexts& t = layout->Texts();
        t.rgbSourceProfile = t.simulationProfile = t.monitorProfile = t.printerProfile = kTestProfile;
        t.printerName = printer;
        layout->GetBaseImage()->SetSourceProfile(kTestProfile);
        layout->GetBaseImage()->SetSimulationProfile(kTestProfile);
        // Each text sits 100 units to the right of the previous one. The item count seen during
        // printing tells the job's layout apart from the one-text open layout.
        for (int i = 0; i < texts; ++i) {
            CTextObj* text = AddItem<CTextObj>(*layout);
            text->SetText("Text " + std::to_string(i));
            text->SetFont({"DejaVu Sans", 0x200, 60, 0});
            text->SetPosition(100 * i, 50);
        }
        if (shape) shape(*layout);
        EXPECT_TRUE(SaveLayoutXml(p, *layout));
        return p;
    }

    /// The open document: "open.kqf" on P44, zoomed 3/2, titled, shown in the pane.
    void OpenDocument() { OpenDocument(doc); }
    // Binds the manager to the layout, selects P44 and syncs the layout with the driver, so the
    // driver settings captured by Remember match the open layout. It then sets one template entry,
    // "Vorlage.kqt", for ExpectAsBefore to check.
    void OpenDocument(CGPDoc& doc) {
        const fs::path file = WriteLayoutFile("open.kqf", "P44", 1);
        ASSERT_TRUE(doc.OnOpenDocument(file));
        CLayoutSetting& layout = *doc.GetLayout();
        ViewStateBlock* block = layout.GetViewState();
        if (!block) block = &layout.RenewViewState();
        block->zoomNumerator = 3;
        block->zoomDenominator = 2;
        host.active = &doc;
        host.titles[&doc] = "open";
        app.active = &layout;
        f.manager->BindLayout(&layout);
        f.manager->SelectPrinter("P44", -1);
        SettingsChangeRecord record;
        ASSERT_TRUE(f.manager->SyncLayoutAndDriver(&record, true, 0, false, true));
        TemplateInfo info;
        info.Path = "Vorlage.kqt";
        SetCurrentTemplateInfo(info);
        Remember(doc);
    }

    void Remember() { Remember(doc); }
    void Remember(CGPDoc& doc) {
        // The layout dump is taken only when a document holds a layout. Without one, only the
        // driver settings, printer and recent list are captured.
        if (CLayoutSetting* layout = doc.GetLayout()) layoutBefore = DumpLayout(*layout);
        f.manager->GetDevMode(&settingsBefore);
        printerBefore = f.manager->CurrentPrinter();
        recentBefore = host.recent;
    }

    // The layout, zoom, title and template checks run only while doc holds a layout. Every drop
    // must also leave the running state off and the directPrint preference back at 0.
    void ExpectAsBefore() {
        if (CLayoutSetting* layout = doc.GetLayout()) {
            EXPECT_EQ(DumpLayout(*layout), layoutBefore);
            EXPECT_EQ(layout->GetViewState()->zoomNumerator, 3);
            EXPECT_EQ(host.titles[&doc], "open");
            ASSERT_EQ(CurrentTemplateInfo().GetSize(), 1);
            EXPECT_EQ(CurrentTemplateInfo().ElementAt(0).Path, "Vorlage.kqt");
        }
        std::string settings;
        f.manager->GetDevMode(&settings);
        EXPECT_EQ(f.manager->CurrentPrinter(), printerBefore);
        EXPECT_EQ(settings, settingsBefore);
        EXPECT_EQ(host.recent, recentBefore);
        EXPECT_FALSE(DirectPrintState::Running());
        EXPECT_EQ(app.preferences.directPrint, 0);
    }

    // Each call builds a new controller. The test about earlier jobs keeps one controller across
    // several drops instead.
    DirectPrintResult Drop(const std::string& printer, std::vector<fs::path> files) {
        DirectPrintController controller(*f.manager, host);
        return controller.Drop(printer, files);
    }

    UndoStore undo;
    ShippedPrinters f;
    FakeDirectPrintHost host;
    PrintingShell shell;
    ScopedHostService<Shell> installShell{&shell};
    ZoomWindows zoomWindows;
    ScopedHostService<ToolWindows> installZoom{&zoomWindows};
    CGPDoc doc;
    std::string layoutBefore, settingsBefore, printerBefore;
    std::vector<fs::path> recentBefore;
};

// Named printers move to the front in their stored order, and each gets a nonzero icon. The empty
// slots follow with no printer and icon 0. Three filled buttons give 3 rows, and default
// preferences still give 1 row.
TEST(DirectPrintButtons, NamedPrintersComeFirstAndSetTheHeight) {
    ShippedPrinters f;
    f.manager->EnumSupportedPrinters();
    AppPreferences preferences;
    preferences.directPrintPrinters = {"", "P44", "", "P24", "PA3", "", "", ""};
    const auto buttons = DirectPrintButtons(preferences, *f.manager);
    EXPECT_EQ(buttons[0].printer, "P44");
    EXPECT_EQ(buttons[1].printer, "P24");
    EXPECT_EQ(buttons[2].printer, "PA3");
    for (int i = 0; i < 3; ++i) EXPECT_NE(buttons[i].icon, 0);
    for (int i = 3; i < 8; ++i) {
        EXPECT_TRUE(buttons[i].printer.empty());
        EXPECT_EQ(buttons[i].icon, 0);
    }
    EXPECT_EQ(DirectPrintWindowRows(buttons), 3);
    EXPECT_EQ(DirectPrintWindowRows(DirectPrintButtons(AppPreferences{}, *f.manager)), 1);
}

// During the print, doc holds the job's three texts on P24, the manager is on P24, the title is
// the file name, imports are locked and directPrint is 1. Afterwards the lock is released and only
// IDS_DIRECT_PRINT_NO_EDITING has been shown. The open layout is restored, its 3/2 zoom is applied
// once, one redraw runs, and the manager is bound to doc's layout again.
TEST_F(DirectPrint, ADroppedLayoutPrintsOnItsButtonAndTheOpenLayoutComesBack) {
    OpenDocument();
    const fs::path file = WriteLayoutFile("job.kqf", "P24", 3);
    size_t itemsWhilePrinting = 0;
    std::string printerWhilePrinting, layoutPrinterWhilePrinting, titleWhilePrinting;
    bool lockedWhilePrinting = false;
    AppCore core(root.Path() / "user");
    shell.onPrint = [&] {
        const CLayoutSetting& l = *doc.GetLayout();
        for (CLayoutObj* o = l.GetFirstItem(); o; o = o->NextItem()) ++itemsWhilePrinting;
        layoutPrinterWhilePrinting = l.Texts().printerName;
        printerWhilePrinting = f.manager->CurrentPrinter();
        titleWhilePrinting = host.titles[&doc];
        lockedWhilePrinting = core.ImportLocked();
        EXPECT_EQ(app.preferences.directPrint, 1);
    };
    EXPECT_EQ(Drop("P24", {file}), DirectPrintResult::Printed);
    EXPECT_EQ(shell.printNowAt.size(), 1u);
    EXPECT_EQ(itemsWhilePrinting, 3u);
    EXPECT_EQ(layoutPrinterWhilePrinting, "P24");
    EXPECT_EQ(printerWhilePrinting, "P24");
    EXPECT_EQ(titleWhilePrinting, "job.kqf");
    EXPECT_TRUE(lockedWhilePrinting) << "imports and drops wait while a direct print runs";
    EXPECT_FALSE(core.ImportLocked());
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_DIRECT_PRINT_NO_EDITING});
    ExpectAsBefore();
    EXPECT_EQ(zoomWindows.zooms, (std::vector<std::pair<int32_t, int32_t>>{{3, 2}}));
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(f.manager->GetLayout(), doc.GetLayout());
}

// The pane marks a layout with changed template rows modified when it refills its list
// after the put-back; the layout was not edited, so it stays unmodified.
TEST_F(DirectPrint, TheRedrawAfterThePrintLeavesAnUnchangedLayoutUnmodified) {
    OpenDocument();
    ASSERT_EQ(doc.GetLayout()->GetDirty(), 0);
    // The redraw hook sets the dirty flag. The expected 0 afterwards shows that marking does not
    // stick.
    host.onRedraw = [](CLayoutSetting& layout) { layout.SetDirty(1); };
    EXPECT_EQ(Drop("P24", {WriteLayoutFile("job.kqf", "P24")}), DirectPrintResult::Printed);
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(doc.GetLayout()->GetDirty(), 0);
    ExpectAsBefore();
}

// With no active document, the host opens the file, it prints on PA3, and the document is closed
// once. The file already sat second in the recent list, and the list ends exactly as before,
// although opening moved the file to the front. No message is shown, and the manager keeps no
// pointer to the closed layout.
TEST_F(DirectPrint, WithoutADocumentTheFileOpensPrintsAndClosesAndTheRecentListStays) {
    const fs::path file = WriteLayoutFile("job.kqf", "PA3");
    host.recent = {root.Path() / "other.kqf", file};
    Remember();
    std::string printerWhilePrinting;
    shell.onPrint = [&] { printerWhilePrinting = f.manager->CurrentPrinter(); };
    EXPECT_EQ(Drop("PA3", {file}), DirectPrintResult::Printed);
    EXPECT_EQ(shell.printNowAt.size(), 1u);
    EXPECT_EQ(printerWhilePrinting, "PA3");
    EXPECT_EQ(host.closed, 1);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.recent, recentBefore) << "the user's own entry of the file stays";
    EXPECT_EQ(f.manager->GetLayout(), nullptr) << "the manager holds no closed layout";
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(DirectPrintState::Running());
}

// Each refused drop shows its message (or none), prints nothing and leaves all as it was.
TEST_F(DirectPrint, RefusedDropsPrintNothingAndLeaveAllAsItWas) {
    struct Case {
        const char* what;
        std::string printer;
        std::vector<std::string> files;  // below the test folder
        bool running;
        std::vector<int> messages;
    };
    // IDS_DIRECT_PRINT_NO_EDITING comes before the errors found once the file is being loaded or
    // printed. The earlier checks (two files, a print already running, the open file, an empty
    // printer name) show only their own message, or none for the empty name.
    const Case cases[] = {
        {"a picture file", "P24", {"bild.jpg"}, false, {IDS_DIRECT_PRINT_NO_EDITING, IDS_FILE_NOT_READABLE}},
        {"another printer's layout", "P24", {"p44.kqf"}, false, {IDS_DIRECT_PRINT_NO_EDITING, IDS_DIRECT_PRINT_FAILED}},
        {"two files", "P24", {"p24.kqf", "p44.kqf"}, false, {IDS_DIRECT_PRINT_ONE_FILE}},
        {"a drop while printing", "P24", {"p24.kqf"}, true, {IDS_DIRECT_PRINT_RUNNING}},
        {"the open file", "P44", {"open.kqf"}, false, {IDS_FILE_BEING_EDITED}},
        {"between buttons", "", {"p24.kqf"}, false, {}},
        {"an unreadable layout", "P24", {"kaputt.KQF"}, false, {IDS_DIRECT_PRINT_NO_EDITING, IDS_FILE_NOT_READABLE}},
    };
    OpenDocument();
    WriteLayoutFile("p24.kqf", "P24");
    WriteLayoutFile("p44.kqf", "P44");
    Touch("bild.jpg");
    WriteText("kaputt.KQF", "<nothing/>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        std::vector<fs::path> files;
        for (const std::string& name : c.files) files.push_back(root.Path() / name);
        {
            // The RunningScope lives only for this drop, marking a print as already running.
            std::optional<DirectPrintState::RunningScope> running;
            if (c.running) running.emplace();
            EXPECT_NE(Drop(c.printer, files), DirectPrintResult::Printed);
        }
        EXPECT_EQ(messages.Ids(), c.messages);
        EXPECT_TRUE(shell.printNowAt.empty());
        ExpectAsBefore();
    }
    // The open document's file is refused even when dropped on a button other than its own
    // printer's.
    EXPECT_EQ(Drop("P24", {root.Path() / "open.kqf"}), DirectPrintResult::Refused) << "compared as files";
}

// A stored layout that no longer fits its paper on the button's printer is refused with
// the message the layout window gives for it, with a layout open and without one.
TEST_F(DirectPrint, ALayoutPastItsPaperIsRefusedWithTheLayoutWindowsMessage) {
    struct Case {
        const char* what;
        bool banner;
        int32_t below;  // layout units from the top of the last text
        int message;
    };
    const Case cases[] = {
        {"a banner whose items need more than its roll", true, 2000000, IDS_PAGE_COUNT_LIMIT},
        {"sheets past 15 m of paper", false, 300000, IDS_PAPER_LENGTH_LIMIT},
    };
    // The model's own automatic layout decides.
    f.layouts.onRelayout = [this](CLayoutSetting& l) { f.layouts.relayoutResult = Relayout(l); };
    for (const bool withDocument : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withDocument ? ", a layout open" : ", none open"));
            // Switches banner mode as the case says and moves the last text down to the case's
            // offset, pushing the layout past what its paper allows.
            const fs::path file = WriteLayoutFile("zu-lang.kqf", "P24", 2, [&](CLayoutSetting& l) {
                l.SetBanner(c.banner);
                for (CLayoutObj* o = l.GetFirstItem(); o; o = o->NextItem())
                    if (!o->NextItem()) static_cast<CTextObj*>(o)->SetPosition(100, c.below);
            });
            // The open document is prepared once and reused across cases. Without a document,
            // Remember captures only the printer-side state.
            if (withDocument && !doc.GetLayout()) OpenDocument();
            if (!withDocument) Remember();
            messages.shown.clear();
            // These drops end as Failed, not Refused, because the problem shows up only after the
            // file has been loaded.
            EXPECT_EQ(Drop("P24", {file}), DirectPrintResult::Failed);
            std::vector<int> expected{c.message};
            if (withDocument) expected.insert(expected.begin(), IDS_DIRECT_PRINT_NO_EDITING);
            EXPECT_EQ(messages.Ids(), expected);
            EXPECT_TRUE(shell.printNowAt.empty());
            if (withDocument) {
                ExpectAsBefore();
            } else {
                EXPECT_TRUE(host.opened.empty()) << "the document opened to print is closed";
                EXPECT_EQ(host.recent, recentBefore);
                EXPECT_FALSE(DirectPrintState::Running());
            }
        }
        // Clearing both active slots makes the second round run as if no document were open.
        host.active = nullptr;
        app.active = nullptr;
    }
}

// Only what this drop found on the open printer is put back: a drop that fails before it
// looks does not reopen the printer of an earlier job.
TEST_F(DirectPrint, AnEarlyFailureDoesNotReopenAnEarlierJobsPrinter) {
    OpenDocument();
    const fs::path job = WriteLayoutFile("job.kqf", "P24");
    // The first drop uses a throwaway controller; the second goes through the controller the
    // refused drop will use.
    ASSERT_EQ(Drop("P24", {job}), DirectPrintResult::Printed);
    DirectPrintController controller(*f.manager, host);
    ASSERT_EQ(controller.Drop("P24", {job}), DirectPrintResult::Printed);
    // The user moves the open layout to another printer meanwhile.
    doc.GetLayout()->Texts().printerName = "PA3";
    f.manager->SelectPrinter("PA3", -1);
    Remember();
    Touch("bild.jpg");
    // The picture file is refused before the printer is looked at. The printer stays PA3 with
    // unchanged settings, even though this controller's earlier job found P44.
    EXPECT_EQ(controller.Drop("P24", {root.Path() / "bild.jpg"}), DirectPrintResult::Refused);
    EXPECT_EQ(f.manager->CurrentPrinter(), "PA3");
    std::string settings;
    f.manager->GetDevMode(&settings);
    EXPECT_EQ(settings, settingsBefore);
}

// Without a print settings pane, the job's layout stays in the document with printer P24, and the
// manager stays on P24. One redraw still runs.
TEST_F(DirectPrint, AClosedWindowKeepsTheJobsLayoutButGetsItsPrinterBack) {
    OpenDocument();
    host.hasPane = false;
    EXPECT_EQ(Drop("P24", {WriteLayoutFile("job.kqf", "P24")}), DirectPrintResult::Printed);
    EXPECT_EQ(doc.GetLayout()->Texts().printerName, "P24");
    EXPECT_EQ(f.manager->CurrentPrinter(), "P24");
    EXPECT_EQ(host.redraws, 1);
}

// The user closes the layout while the job prints: nothing is put back into it and the
// manager keeps no pointer to it.
TEST_F(DirectPrint, ALayoutClosedDuringThePrintIsLeftAlone) {
    // The document is owned through a unique_ptr, so the print hook can destroy it mid-print.
    // Afterwards the manager holds no layout, no redraw runs, and the running state is off.
    auto closing = std::make_unique<CGPDoc>();
    OpenDocument(*closing);
    shell.onPrint = [&] {
        host.active = nullptr;
        app.active = nullptr;
        closing.reset();
    };
    EXPECT_EQ(Drop("P24", {WriteLayoutFile("job.kqf", "P24")}), DirectPrintResult::Printed);
    EXPECT_EQ(f.manager->GetLayout(), nullptr);
    EXPECT_EQ(host.redraws, 0);
    EXPECT_FALSE(DirectPrintState::Running());
}

}  // namespace
}  // namespace vx::test
