/*
 * Checks how the output commands report their menu state and what running them does to the
 * document's images, the pane, the undo stack and the host. OutputFixture installs a recording
 * shell, recording colour dialogs and a scripted printer-setup service as host services for its
 * lifetime, then builds OutputCommands on the fixture's document. Tests either ask the static
 * State for a command's enabled flag, tick and text, given the layout, the pane flag and the bound
 * dialogs, or run OnCommand and read the recorders afterwards. A separate test runs
 * ApplyMonochromeCheck against a catalogue that holds the default colour profiles.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../colourmanagement/CatalogueFolders.h"
#include "SettingCommandsFixture.h"
#include "document/OutputCommands.h"
#include "model/CImageTransformOp.h"
#include "model/CLineObj.h"
#include "platform/system/StringTable.h"
#include "printing/PrinterSetupServices.h"
#include "view/RulerCommand.h"

namespace vx {
namespace {

using test::CommandFixture;
using Dialog = SettingsDialogs::Dialog;

/// The shell of the fixture that also records the pane being hidden and shown.
struct PaneShell : test::RecordingShell {
    // Each call appends its argument in call order, so hiding and then showing the pane reads back
    // as {false, true}.
    std::vector<bool> paneShown;
    void ShowPrintSettingsPane(bool shown) override { paneShown.push_back(shown); }
};

/// The image colour and stamp runs recorded, answering `answer`.
struct ColourDialogs : test::RecordingSettingsDialogs {
    std::vector<Dialog> opened;
    // Both overrides hand Record the dialog kind, the layout and false as the reply; the tests
    // read the kind and the layout back from runs.
    bool RunImageColor(CLayoutSetting& layout) override { return Record(Dialog::ImageColor, layout, false); }
    bool RunImageStamp(CLayoutSetting& layout) override { return Record(Dialog::ImageStamp, layout, false); }
};

// Counts output-colour dialog runs and replies with answer, so a test can choose OK or cancel;
// every paper-caps query answers 0.
struct OutputSetup : PrinterSetupServices {
    bool answer = true;
    int runs = 0;
    bool RunOutputColorDialog() override {
        ++runs;
        return answer;
    }
    int QueryPrinterPaperCaps(int32_t, int32_t, bool, int32_t, LayoutPoint) override { return 0; }
};

// Members are built in declaration order, so each ScopedHostService is built after the recorder it
// installs and destroyed before it, and commands is built last on the fixture's document.
struct OutputFixture : CommandFixture {
    PaneShell shell;
    ScopedHostService<Shell> installShell{&shell};
    ColourDialogs colourDialogs;
    ScopedHostService<SettingsDialogs> installColourDialogs{&colourDialogs};
    OutputSetup setup;
    ScopedHostService<PrinterSetupServices> installSetup{&setup};
    OutputCommands commands{doc};

    // Points the shell at the host's view and pane, whose counters (invalidations, hints, profile
    // updates) the tests read after a command.
    OutputFixture() {
        shell.view = &host.view;
        shell.pane = &host.pane;
    }
    // Passes the fixture's layout and the document's current pane flag, so a test varies only the
    // command and, when needed, the bound dialogs.
    CommandState State(int command, const BoundDialogs& dialogs = BoundDialogs::All()) {
        return OutputCommands::State(command, layout, doc.LayoutPanelShown(), dialogs);
    }
    /// A selected or unselected image sized by dimensions (1) or ratio (2).
    CImageObj* Image(bool selected, int16_t sizeMethod, int32_t frameRotation, int32_t lastModified = 0) {
        CImageObj* image = AddImage(selected);
        image->SetSizeMethod(sizeMethod);
        image->SetFrameRotation(frameRotation);
        // A nonzero lastModified makes this image the reference for the rotation state when
        // several are selected, as the "last modified one counts" case shows.
        image->SetLastModified(lastModified);
        return image;
    }
};

// These commands depend on the selection: all are off with only an unselected image, and all are
// on once one image is selected.
const std::vector<int> kSelectionCommands = {33200, 33201, 33202, 33209, 33210, 33207, 33211};

TEST(OutputCommandStates, FollowTheSelectionTheDocumentAndTheBoundDialogs) {
    {
        SCOPED_TRACE("no document");
        // With a null layout no command in either list is enabled, including those that need no
        // selection.
        for (int command : kSelectionCommands)
            EXPECT_FALSE(OutputCommands::State(command, nullptr, true, BoundDialogs::All()).enabled) << command;
        for (int command : {32808, 32922, 33312, 32807, 33212, 33908})
            EXPECT_FALSE(OutputCommands::State(command, nullptr, true, BoundDialogs::All()).enabled) << command;
    }
    OutputFixture f;
    f.AddImage(false);
    {
        SCOPED_TRACE("nothing selected");
        for (int command : kSelectionCommands) EXPECT_FALSE(f.State(command).enabled) << command;
        // These four need a layout but no selection.
        for (int command : {32808, 32922, 33312, 32807}) EXPECT_TRUE(f.State(command).enabled) << command;
    }
    f.AddImage(true);
    {
        SCOPED_TRACE("an image selected");
        for (int command : kSelectionCommands) EXPECT_TRUE(f.State(command).enabled) << command;
    }
    {
        SCOPED_TRACE("dialogs not bound");
        // A default BoundDialogs binds nothing: the dialog commands turn off while 33201 still
        // follows only the selection.
        BoundDialogs none;
        EXPECT_FALSE(f.State(32808, none).enabled);
        EXPECT_FALSE(f.State(33211, none).enabled);
        EXPECT_FALSE(f.State(32922, none).enabled);
        EXPECT_TRUE(f.State(33201, none).enabled);
    }
    // A command id the class does not know reports disabled.
    EXPECT_FALSE(f.State(4711).enabled);
}

TEST(OutputCommandStates, PaneAndRulerTextsFollowTheirFlags) {
    OutputFixture f;
    EXPECT_TRUE(f.doc.LayoutPanelShown()) << "a new document shows its pane";
    EXPECT_EQ(f.State(33312).text, "Layoutmenü ausblenden");
    // Each toggle flips the document's pane flag, swaps the menu text, passes the new flag to the
    // shell and invalidates the host pane once.
    f.commands.OnCommand(33312);
    EXPECT_FALSE(f.doc.LayoutPanelShown());
    EXPECT_EQ(f.State(33312).text, "Layoutmenü anzeigen");
    f.commands.OnCommand(33312);
    EXPECT_EQ(f.State(33312).text, "Layoutmenü ausblenden");
    EXPECT_EQ(f.shell.paneShown, (std::vector<bool>{false, true}));
    EXPECT_EQ(f.host.pane.invalidations, 2);

    // The ruler text follows preferences.ruler (0 offers showing, 1 hiding) and keeps its shortcut
    // after a tab; the command stays enabled.
    f.app.preferences.ruler = 0;
    EXPECT_EQ(f.State(33311).text, "Lineal anzeigen\tCtrl+R");
    EXPECT_TRUE(f.State(33311).enabled);
    f.app.preferences.ruler = 1;
    EXPECT_EQ(f.State(33311).text, "Lineal ausblenden\tCtrl+R");
}

TEST(OutputCommandStates, RotationModeFollowsTheReferenceImage) {
    struct Case {
        const char* what;
        std::function<void(OutputFixture&)> setup;
        bool enabled;
        bool withFrameTicked;
        bool inFrameTicked;
    };
    // Both commands are enabled only when the reference image is sized by dimensions (1); its
    // frame rotation picks the tick, 1 for 33212 and 0 for 33908. The reference is the selected
    // image with a nonzero lastModified, else the first selected, so a ratio-sized reference
    // disables both even beside a dimension-sized image.
    const std::vector<Case> cases = {
        {"nothing selected", [](OutputFixture& f) { f.Image(false, 1, 1); }, false, false, false},
        {"one image turning with its frame", [](OutputFixture& f) { f.Image(false, 1, 0), f.Image(true, 1, 1); }, true,
         true, false},
        {"one image turning inside its frame", [](OutputFixture& f) { f.Image(true, 1, 0); }, true, false, true},
        {"two: the last modified one counts",
         [](OutputFixture& f) { f.Image(true, 1, 0), f.Image(true, 1, 1, 1); }, true, true, false},
        {"two, none marked: the first selected counts",
         [](OutputFixture& f) { f.Image(false, 1, 1), f.Image(true, 1, 0), f.Image(true, 1, 1); }, true, false,
         true},
        {"sized by ratio", [](OutputFixture& f) { f.Image(true, 2, 1); }, false, false, false},
        {"two, the reference sized by ratio",
         [](OutputFixture& f) { f.Image(true, 2, 0), f.Image(true, 1, 1); }, false, false, false},
        {"only a free line selected", [](OutputFixture& f) { f.Add<CLineObj>(true); }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture per case keeps one case's images out of the next.
        OutputFixture f;
        c.setup(f);
        const CommandState withFrame = f.State(33212), inFrame = f.State(33908);
        EXPECT_EQ(withFrame.enabled, c.enabled);
        EXPECT_EQ(inFrame.enabled, c.enabled);
        EXPECT_EQ(withFrame.checked, c.withFrameTicked);
        EXPECT_EQ(inFrame.checked, c.inFrameTicked);
    }
}

TEST(OutputCommands, RotationModeWritesEverySelectedImageAsOneUndoStepWithoutLayingOut) {
    for (const int command : {33908, 33212}) {
        SCOPED_TRACE(command);
        OutputFixture f;
        // mode is the rotation the command writes, 1 for 33212 and 0 for 33908; every image starts
        // at the other value so a change is visible.
        const int32_t mode = command == 33212 ? 1 : 0;
        CImageObj* a = f.Image(true, 1, 1 - mode);
        CImageObj* b = f.Image(false, 1, 1 - mode);
        // c is sized by ratio, yet the command writes it too: only selection decides which images
        // change.
        CImageObj* c = f.Image(true, 2, 1 - mode);
        // A shared known position lets the test see that no layout pass moved anything.
        for (CImageObj* image : {a, b, c}) image->SetPosition(500, 600);
        f.commands.OnCommand(command);
        EXPECT_EQ(a->GetFrameRotation(), mode);
        EXPECT_EQ(b->GetFrameRotation(), 1 - mode) << "not selected";
        EXPECT_EQ(c->GetFrameRotation(), mode);
        ASSERT_TRUE(f.undo.CanUndo());
        // The whole change is one undo entry with code 159, whose saved layout keeps the rotation
        // from before the command.
        EXPECT_EQ(f.undo.GetLastUndoCode(), 159);
        ASSERT_NE(f.undo.GetUndoLayout(), nullptr);
        const CLayoutObj* before = f.undo.GetUndoLayout()->GetFirstItem();
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(static_cast<const CImageObj*>(before)->GetFrameRotation(), 1 - mode) << "undo holds the old mode";
        // No image moved, no pane hint was sent and the view was not invalidated: the command
        // writes the field and nothing else.
        for (CImageObj* image : {a, b, c}) EXPECT_EQ(image->GetPosition().x, 500) << "nothing laid out";
        EXPECT_TRUE(f.host.pane.hints.empty());
        EXPECT_EQ(f.host.view.invalidations, 0);
    }
}

TEST(OutputCommands, MonochromeLayoutsPrintThroughTheDefaultRgbProfile) {
    // Sets up a catalogue holding the default profiles, from which the monochrome check takes its
    // RGB profile.
    test::CatalogueFolders colour{1};
    colour.AddDefaults();
    for (const int16_t mode : {1, 256, 2}) {
        SCOPED_TRACE(mode);
        OutputFixture f;
        f.layout->SetColor(mode);
        f.layout->SetColorMatchPrinter(0);
        f.layout->Texts().printerProfile = "Proof Matt";
        ApplyMonochromeCheck(*f.layout);
        // Colour modes 1 and 256 count as monochrome and 2 does not; monochrome turns on printer
        // matching, swaps the printer profile for the default sRGB description and selects the
        // first profile in the pane once.
        const bool mono = mode != 2;
        EXPECT_EQ(f.layout->GetColorMatchPrinter(), mono ? 1 : 0);
        EXPECT_EQ(f.layout->Texts().printerProfile, mono ? test::kSrgbDescription : "Proof Matt");
        EXPECT_EQ(f.host.pane.firstProfileSelections, mono ? 1 : 0);
        // The layout stays clean, so the check does not mark the document as edited.
        EXPECT_FALSE(f.layout->GetDirty()) << "a print setting, not an edit";
    }
}

TEST(OutputCommands, OutputColourRenewsViewAndProfileListOnlyOnOk) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        OutputFixture f;
        f.setup.answer = ok;
        f.commands.OnCommand(32808);
        // The dialog runs once either way; only an OK answer updates the pane's profile list and
        // invalidates the view.
        EXPECT_EQ(f.setup.runs, 1);
        EXPECT_EQ(f.host.pane.profileUpdates, ok ? 1 : 0);
        EXPECT_EQ(f.host.view.invalidations, ok ? 1 : 0);
    }
}

TEST(OutputCommands, DialogCommandsOpenTheBoundRunsOnTheLayout) {
    OutputFixture f;
    f.AddImage(true);
    // 33211 runs the image colour dialog and 32922 the image stamp dialog, both on the fixture's
    // layout, in that order.
    f.commands.OnCommand(33211);
    f.commands.OnCommand(32922);
    ASSERT_EQ(f.colourDialogs.runs.size(), 2u);
    EXPECT_EQ(f.colourDialogs.runs[0].dialog, Dialog::ImageColor);
    EXPECT_EQ(f.colourDialogs.runs[1].dialog, Dialog::ImageStamp);
    for (const auto& run : f.colourDialogs.runs) EXPECT_EQ(run.layout, f.layout);

    // 32807 opens no dialog of its own; it asks the host pane once for more print settings.
    f.commands.OnCommand(32807);
    EXPECT_EQ(f.host.pane.morePrintSettings, 1);
}

TEST(OutputCommands, NothingRunsWithoutALayout) {
    OutputFixture f;
    f.doc.DeleteLayout();
    // After DeleteLayout every command here returns early: no dialog, no pane toggle, no settings
    // request and no undo entry, and the pane flag keeps its default of shown.
    for (int command : {32808, 33211, 32922, 33201, 33212, 33312, 32807}) f.commands.OnCommand(command);
    EXPECT_EQ(f.setup.runs, 0);
    EXPECT_TRUE(f.colourDialogs.runs.empty());
    EXPECT_TRUE(f.shell.paneShown.empty());
    EXPECT_TRUE(f.doc.LayoutPanelShown());
    EXPECT_EQ(f.host.pane.morePrintSettings, 0);
    EXPECT_FALSE(f.undo.CanUndo());
}

}  // namespace
}  // namespace vx
