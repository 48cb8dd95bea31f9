/*
 * Tests the application-level commands: the version and tool-window toggle texts, opening the
 * manual, opening layout files through OpenLayoutFiles, and the auto-rotate settings command. The
 * OpenCommand fixture saves a complete layout to disk and opens it in a CGPDoc zoomed to 3/2. It
 * hands OpenLayoutFiles a recording callback, so each test sees which paths were passed on to be
 * opened as new documents. Shown messages go to a recording port, and the host records pane
 * resets, loads and hints.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../document/LayoutLoadFixtures.h"
#include "app/ApplicationCommands.h"
#include "document/DocumentCommands.h"
#include "document/LayoutDocument.h"
#include "document/LayoutXmlWriter.h"
#include "host/DocumentServices.h"
#include "model/UndoStore.h"
#include "model/ViewStateBlock.h"
#include "platform/system/StringTable.h"
#include "support/RecordingHost.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

// The expected strings show that the third argument is not simply appended: (1,0,3) gives "1.0"
// while (0,9,5) gives "0.95". An unknown tool-window id such as 1 yields an empty string, and the
// bool picks between the show and hide wording.
TEST(ApplicationTexts, VersionsAndToggles) {
    EXPECT_EQ(VersionText(1, 0, 3), "Version 1.0");
    EXPECT_EQ(VersionText(0, 9, 5), "Version 0.95");
    EXPECT_EQ(VersionText(2, 11, 0), "Version 2.11");
    EXPECT_EQ(ToolWindowToggleText(33605, false), "Bildvorschau anzeigen");
    EXPECT_EQ(ToolWindowToggleText(33605, true), "Bildvorschau ausblenden");
    EXPECT_EQ(ToolWindowToggleText(33604, true), "Bildinformation ausblenden");
    EXPECT_EQ(ToolWindowToggleText(33401, false), "Direktdruckfenster anzeigen");
    EXPECT_EQ(ToolWindowToggleText(1, false), "");
}

// The manual path comes from the VELLICOREX_DATA_DIR environment variable as <dir>/help/index.htm.
// While that file is missing, only IDS_MANUAL_NOT_FOUND is shown and the launcher is never called.
// Once the file exists, the launcher runs exactly once with that path.
TEST(ApplicationManual, AMissingManualIsReported) {
    test::TestRoot root;
    test::ScopedEnv data("VELLICOREX_DATA_DIR", root.Path().string());
    test::RecordingMessagePort messages;
    test::ScopedPorts ports(&messages);
    int launched = 0;
    // The launcher counts its calls and checks the path it is given. It returns true, so
    // OpenManual's result depends only on whether the file exists.
    auto launch = [&](const fs::path& p) {
        ++launched;
        EXPECT_EQ(p, ManualPath());
        return true;
    };
    ASSERT_EQ(ManualPath(), root.Path() / "help" / "index.htm");
    EXPECT_FALSE(OpenManual(launch));
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_MANUAL_NOT_FOUND});
    fs::create_directories(root.Path() / "help");
    std::ofstream(root.Path() / "help" / "index.htm") << "<html></html>";
    EXPECT_TRUE(OpenManual(launch));
    EXPECT_EQ(launched, 1);
}

class OpenCommand : public test::LayoutLoadTest {
protected:
    // Points the application state at the fixture's undo store, so the commands under test find
    // one.
    OpenCommand() { app.undo = &undo; }
    // Every test must leave the busy flag clear, including the test that opens files while a
    // BusyScope is alive.
    ~OpenCommand() override { EXPECT_EQ(AppBusyFlag(), 0); }

    // Gives every colour intent and profile slot a value, and gives the base image the test
    // profile, so the saved file reopens through OnOpenDocument.
    fs::path WriteLayoutFile(const std::string& relative) {
        const fs::path p = root.Path() / relative;
        auto layout = test::MakeSavableLayout();
        layout->SetColorIntentRGB(1);
        layout->SetColorIntentSimulation(3);
        LayoutTexts& t = layout->Texts();
        t.rgbSourceProfile = t.simulationProfile = t.monitorProfile = t.printerProfile = test::kTestProfile;
        layout->GetBaseImage()->SetSourceProfile(test::kTestProfile);
        layout->GetBaseImage()->SetSimulationProfile(test::kTestProfile);
        EXPECT_TRUE(SaveLayoutXml(p, *layout));
        return p;
    }
    /// A document that opened file, zoomed to 3/2 and changed.
    void OpenZoomed(CGPDoc& doc, const fs::path& file) {
        ASSERT_TRUE(doc.OnOpenDocument(file));
        ViewStateBlock* block = doc.GetLayout()->GetViewState();
        // A loaded layout may carry no view-state block, so RenewViewState creates one before the
        // zoom is written into it.
        if (!block) block = &doc.GetLayout()->RenewViewState();
        block->zoomNumerator = 3;
        block->zoomDenominator = 2;
        // Marks the loaded layout as active, so the reload tests can check that the active slot
        // moves to the fresh record.
        app.active = doc.GetLayout();
    }

    UndoStore undo;
    test::RecordingHost host;
    std::vector<fs::path> opened;
    // Records every path that OpenLayoutFiles passes on to open as a new document. At that moment
    // the busy flag must already be clear.
    std::function<void(const fs::path&)> open = [this](const fs::path& p) {
        EXPECT_EQ(AppBusyFlag(), 0) << "the framework open runs with the flag clear";
        opened.push_back(p);
    };
};

// The first path has the wrong extension, which stops the whole list, so a.kqf after it is not
// opened either. "A.KQF" then gets through, which shows the extension check ignores case.
TEST_F(OpenCommand, AWrongExtensionStopsWith10417) {
    const fs::path a = WriteLayoutFile("a.kqf");
    OpenLayoutFiles({root.Path() / "b.kqt", a}, open);
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_FILE_NOT_READABLE});
    EXPECT_TRUE(opened.empty());
    OpenLayoutFiles({root.Path() / "A.KQF"}, open);
    EXPECT_EQ(opened, std::vector<fs::path>{root.Path() / "A.KQF"});
}

// A live BusyScope or a set directPrint preference blocks the command, and neither call reaches
// the open callback.
TEST_F(OpenCommand, NothingHappensWhileBusyOrPrinting) {
    {
        BusyScope busy;
        OpenLayoutFiles({root.Path() / "a.kqf"}, open);
    }
    app.preferences.directPrint = 1;
    OpenLayoutFiles({root.Path() / "a.kqf"}, open);
    EXPECT_TRUE(opened.empty());
}

// Dropping the file that doc already holds, with a clean layout, reloads it in place without
// handing it to open. The fresh record keeps the 3/2 zoom, has its saved flag at 1 (the old record
// was set to 0), is clean, becomes app.active, and the pane resets once.
TEST_F(OpenCommand, TheOpenFileIsReloadedKeepingItsZoom) {
    const fs::path file = WriteLayoutFile("a.kqf");
    CGPDoc doc;
    OpenZoomed(doc, file);
    CLayoutSetting* old = doc.GetLayout();
    old->SetSavedLayout(0);
    OpenLayoutFiles({file}, open);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(messages.shown.empty()) << "a clean layout is reloaded without a question";
    CLayoutSetting* fresh = doc.GetLayout();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetViewState()->zoomNumerator, 3);
    EXPECT_EQ(fresh->GetViewState()->zoomDenominator, 2);
    EXPECT_EQ(fresh->GetSavedLayout(), 1);
    EXPECT_EQ(fresh->GetDirty(), 0);
    EXPECT_EQ(app.active, fresh);
    EXPECT_EQ(host.pane.resets, 1);
}

TEST_F(OpenCommand, AChangedOpenLayoutIsKeptOnNoAndAFailedReloadKeepsIt) {
    const fs::path file = WriteLayoutFile("a.kqf");
    CGPDoc doc;
    OpenZoomed(doc, file);
    CLayoutSetting* old = doc.GetLayout();
    old->SetDirty(1);
    messages.answer = kIdNo;
    OpenLayoutFiles({file, root.Path() / "b.kqf"}, open);
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_DISCARD_CURRENT_LAYOUT});
    EXPECT_EQ(doc.GetLayout(), old);
    EXPECT_TRUE(opened.empty()) << "No stops the whole command";

    messages.shown.clear();
    messages.answer = kIdYes;
    std::ofstream(file, std::ios::trunc) << "kaputt";
    OpenLayoutFiles({file}, open);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{IDS_DISCARD_CURRENT_LAYOUT, IDS_FILE_NOT_READABLE}));
    EXPECT_EQ(doc.GetLayout(), old);
    EXPECT_EQ(old->GetDirty(), 1);
}

// Whatever still points at the old record is moved over while that record is alive:
// freeing it first left the view and the pane reading freed memory.
TEST_F(OpenCommand, TheReloadMovesViewPaneAndActiveSlotBeforeTheOldRecordGoes) {
    // Copies app.deleted at the moment the view takes a layout. A copy equal to the count before
    // the drop means the view was rebound before the old record was freed.
    struct WatchingView : test::RecordingLayoutView {
        const int* deleted = nullptr;
        int deletedWhenTaken = -1;
        void TakeLayout(CLayoutSetting& layout) override {
            deletedWhenTaken = *deleted;
            RecordingLayoutView::TakeLayout(layout);
        }
    } view;
    view.deleted = &app.deleted;
    const fs::path file = WriteLayoutFile("a.kqf");
    // With a view bound, the view takes the fresh layout and the pane loads nothing itself.
    // Without a view, the pane loads it directly. Either way there is exactly one
    // kHintLayoutChanged hint.
    for (bool withView : {true, false}) {
        SCOPED_TRACE(withView ? "with a layout view" : "pane only");
        host.shell.view = withView ? &view : nullptr;
        host.pane.loaded.clear();
        host.pane.hints.clear();
        CGPDoc doc;
        OpenZoomed(doc, file);
        const int deletedBefore = app.deleted;
        OpenLayoutFiles({file}, open);
        CLayoutSetting* fresh = doc.GetLayout();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(app.active, fresh);
        EXPECT_EQ(app.deleted, deletedBefore + 1) << "the old record is freed once";
        if (withView) {
            EXPECT_EQ(view.taken, std::vector<CLayoutSetting*>{fresh});
            EXPECT_EQ(view.deletedWhenTaken, deletedBefore) << "the view moved over after the old record went";
            EXPECT_TRUE(host.pane.loaded.empty()) << "the view binds its pane";
        } else {
            EXPECT_EQ(host.pane.loaded, std::vector<const CLayoutSetting*>{fresh});
        }
        EXPECT_EQ(host.pane.hints, std::vector<int>{kHintLayoutChanged});
    }
    // Restores the host's own view, leaving the shell as the fixture built it.
    host.shell.view = &host.view;
}

// Offers only the AutoRotate dialog, and only while bound. A negative answerMode acts as Cancel
// and returns false; any other value is written into the layout as its rotate mode before
// returning true.
struct RotateDialog : SettingsDialogs {
    bool bound = true;
    int answerMode = -1;  // -1: Cancel
    bool Has(Dialog d) override { return bound && d == Dialog::AutoRotate; }
    bool RunAutoRotate(CLayoutSetting& layout) override {
        if (answerMode < 0) return false;
        layout.SetAutoRotate(int16_t(answerMode));
        return true;
    }
    std::optional<fs::path> ChooseTemplate() override { return std::nullopt; }
};

// Without an installed SettingsDialogs the command returns false, and Cancel leaves the layout
// clean. OK with mode 0, which the expectations treat as unchanged, marks the layout dirty but
// adds no pane mark. Mode 2 adds the AutoRotate mark. The two OK runs together give two template
// texts and two invalidations.
TEST(AutoRotateCommand, MarksAChangedModeAndAlwaysTheLayoutOnOk) {
    test::InstalledApplicationState app;
    UndoStore undo;
    app.undo = &undo;
    test::RecordingHost host;
    RotateDialog dialog;
    CLayoutSetting layout(true);
    EXPECT_FALSE(RunAutoRotateCommand(layout)) << "no dialog bound";
    ScopedHostService<SettingsDialogs> install(&dialog);
    EXPECT_FALSE(RunAutoRotateCommand(layout));
    EXPECT_EQ(layout.GetDirty(), 0);
    dialog.answerMode = 0;  // unchanged
    EXPECT_TRUE(RunAutoRotateCommand(layout));
    EXPECT_EQ(layout.GetDirty(), 1);
    EXPECT_TRUE(host.pane.marks.empty());
    dialog.answerMode = 2;
    EXPECT_TRUE(RunAutoRotateCommand(layout));
    EXPECT_EQ(host.pane.marks, std::vector<TemplateChangeMark>{TemplateChangeMark::AutoRotate});
    EXPECT_EQ(host.pane.templateTexts.size(), 2u);
    EXPECT_EQ(host.pane.invalidations, 2);
}

}  // namespace
}  // namespace vx
