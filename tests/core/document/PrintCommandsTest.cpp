/*
 * Drives the two print commands of a layout document end to end against a queue that writes PDF
 * files into a folder. Each test then checks what was written, which messages were shown, and that
 * the layout, the printer's settings record, the render lock and the direct-print flag match what
 * the fixture recorded. The fixture binds a two-page layout to the file queue, reconciles it with
 * the driver, and keeps the layout dump and settings record as the baseline for ExpectAllBack.
 * Host services for the application, shell, job services and settings dialogs are replaced by
 * recording or scripted doubles for the fixture's lifetime. Each test steers driver refusals,
 * dialog steps and message answers through those doubles before it issues a command.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../printing/PrinterTestSupport.h"
#include "PrintCommandsFixture.h"
#include "colourmanagement/PictureColourTransforms.h"
#include "document/LayoutDocument.h"
#include "document/PrintCommands.h"
#include "host/DocumentServices.h"
#include "model/ImageInfoReaders.h"
#include "model/ObjectList.h"
#include "model/PictureLoader.h"
#include "model/ProfileDescriptions.h"
#include "model/UndoStore.h"
#include "platform/driver/DescribedModuleLocator.h"
#include "platform/spool/QueueFile.h"
#include "platform/spool/QueueSource.h"
#include "platform/system/FourCC.h"
#include "platform/system/Folders.h"
#include "platform/system/MessagePort.h"
#include "printing/CPrinterManager.h"
#include "printing/DriverSettingsEditor.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"
#include "support/RunCommand.h"
#include "support/TestFolders.h"
#include "support/printing/FileQueueOutput.h"
#include "view/CGPView.h"
#include "view/LayoutViewCore.h"
#include "view/RenderState.h"
#include "view/SystemPrintJobServices.h"

namespace fs = std::filesystem;

namespace vx::test {
namespace {

// Every test prints to this queue. SetUp writes its queue file into the user folder and TearDown
// deletes it, so each test starts from a fresh file.
constexpr const char* kFileQueue = kShippedFileQueue;

/// The system's job services, noting the device each job got.
struct NotingJobServices : PrintJobServices {
    // The wrapped system services are built on the fixture's own manager, so jobs reach the same
    // printer that the commands reconcile.
    explicit NotingJobServices(CPrinterManager& manager) : inner({}, &manager) {}
    SystemPrintJobServices inner;
    // Profile path of each device provided, in order. A test reads the count to see whether a job
    // reached its device, and the file name to see which medium it used.
    std::vector<fs::path> profiles;
    /// Runs while the job sets up its device, as the user's events run inside a job.
    std::function<void()> during;
    // Runs the hook before delegating, so commands issued from the hook meet a print already under
    // way. A setup without a device adds no profile.
    std::optional<PrintSetup> ProvideDevice(CLayoutSetting& layout) override {
        if (during) during();
        std::optional<PrintSetup> setup = inner.ProvideDevice(layout);
        if (setup && setup->device) profiles.push_back(setup->device->ProfilePath());
        return setup;
    }
    std::unique_ptr<SpoolJob> CreateJob(const PrintSetup& s, MessagePort& m, SpoolPump p) override {
        return inner.CreateJob(s, m, std::move(p));
    }
    // Returns null for every job, so no status window is made in these tests.
    std::unique_ptr<PrintStatusWindow> CreateStatusWindow() override { return nullptr; }
};

/// The driver dialog: each run does the next scripted step on the editor and answers
/// its result (Cancel once the script has ended).
struct ScriptedDriverDialog : SettingsDialogs {
    // Cleared to make Has deny the driver dialog; even when set, it answers true only for that one
    // dialog.
    bool bound = true;
    // Consumed one per run; a step's return value becomes the dialog's answer, true for OK and
    // false for Cancel.
    std::vector<std::function<bool(DriverSettingsEditor&)>> steps;
    int runs = 0;
    // The editor's controls as each run found them, recorded before the step runs, so a test can
    // see what a later run showed after an earlier choice.
    std::vector<OptionControls> shown;

    bool Has(Dialog d) override { return bound && d == Dialog::DriverSettings; }
    bool RunAutoRotate(CLayoutSetting&) override { return false; }
    std::optional<fs::path> ChooseTemplate() override { return std::nullopt; }
    bool RunDriverSettings(DriverSettingsEditor& editor) override {
        shown.push_back(editor.Controls());
        // Past the script's end the run counter stops growing and the dialog answers Cancel, so an
        // empty script cancels at once.
        if (size_t(runs) >= steps.size()) return false;
        return steps[size_t(runs++)](editor);
    }
};

/// Picks a medium by its shown name, as the user does in the combo.
bool ChooseMedium(DriverSettingsEditor& editor, const std::string& name) {
    // A local copy, so the loop walks a fixed list of items while SetMedia changes the editor.
    const OptionControls controls = editor.Controls();
    for (const ComboItem& item : controls[OptionControl::Media].items)
        if (item.text == name) return editor.SetMedia(item.data);
    // A missing name fails the test, and the false it returns reaches the dialog as Cancel.
    ADD_FAILURE() << "no medium " << name;
    return false;
}

class PrintCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        // Reads the current hooks by installing empty ones, then puts them straight back, so
        // TearDown can restore whatever was there before the test.
        loaderHooks = SetPictureLoaderHooks({});
        SetPictureLoaderHooks(loaderHooks);
        InstallColourManagement();
        ASSERT_TRUE(EnsureUserFolder());
        // The queue's output goes to the test's own folder, and the queue must exist before the
        // manager selects it below.
        WriteShippedFileQueue(UserFolder(), output);
        app.undo = &undo;

        // The two-page layout is made under the test root for the file queue.
        auto made = MakeTwoPageLayout(root.Path(), kFileQueue);
        doc.AdoptLayout(std::move(made));
        layout = doc.GetLayout();

        manager.BindLayout(layout);
        ASSERT_EQ(manager.SelectPrinter(kFileQueue, -1), 1);
        // As the pane left it: the layout already agrees with its printer.
        SettingsChangeRecord record;
        ASSERT_TRUE(manager.SyncLayoutAndDriver(&record, true, 0, false, true));
        viewCore.OnInitialUpdate(layout);
        shell.view = &viewCore;
        // The settings record read here and the layout dump below, both taken after the sync, form
        // the baseline that ExpectAllBack and the per-test checks compare against.
        ASSERT_GE(manager.GetDevMode(&devModeBefore), 1);
        layoutBefore = DumpLayout(*layout);
    }
    // Restores the loader hooks, clears the profile descriptions and deletes the queue file, so no
    // test sees another's queue.
    void TearDown() override {
        SetPictureLoaderHooks(loaderHooks);
        SetProfileDescriptions({});
        fs::remove(UserFolder() / QueueFile::kFileName);
    }

    // Builds a fresh command object on each call, bound to the document, the manager, the system
    // queues and the scripted modules. Tests call it again inside the job hook to issue nested
    // commands.
    PrintCommands Commands() { return PrintCommands(doc, {&manager, &SystemQueues(), &modules}); }
    std::string DevMode() {
        std::string record;
        manager.GetDevMode(&record);
        return record;
    }
    /// Layout, printer settings, lock and flag as before the command.
    void ExpectAllBack() {
        // A lock owner of 0 means no render pass holds the lock, as the lock test shows when owner
        // 1 takes it.
        EXPECT_EQ(DumpLayout(*layout), layoutBefore);
        EXPECT_EQ(DevMode(), devModeBefore);
        EXPECT_EQ(manager.CurrentPrinter(), kFileQueue);
        EXPECT_EQ(InstallRenderState().LockOwner(), 0);
        EXPECT_EQ(app.preferences.directPrint, 0);
    }
    void MakeLayoutNeed120Ppi() {
        // 30 A4 pages exceed the area printed at 360 pixels per inch.
        layout->SetPageNumber(30);
        // Taken again so that later comparisons use the 30-page layout as their baseline.
        layoutBefore = DumpLayout(*layout);
    }

    PictureLoaderHooks loaderHooks;
    TestRoot root;
    // Points the print server variable at a socket path under the test root that nothing creates,
    // so the tests reach no running print server.
    ScopedEnv server{"CUPS_SERVER", (root.Path() / "no-cups.sock").string()};
    fs::path output = root.Path() / "Druckausgabe";
    RecordingApplicationState app;
    ScopedHostService<ApplicationState> installApp{&app};
    UndoStore undo;
    RecordingMessagePort messages;
    ScopedPorts ports{&messages};
    // Wraps the system driver modules, so a test can refuse chosen driver calls through refuse and
    // inspect the calls that were made.
    ScriptedModules modules{SystemDriverModules()};
    CPrinterManager manager{SystemQueues(), modules};
    CGPDoc doc;
    CLayoutSetting* layout = nullptr;
    // The view core draws into a window that counts its invalidations, which the direct-print test
    // reads.
    CGPView view;
    QuietWindow window;
    LayoutViewCore viewCore{view, window};
    PrintingShell shell;
    // Each scoped service installs its double for the fixture's lifetime. Members are built in
    // declaration order, so every double exists before it is installed.
    ScopedHostService<Shell> installShell{&shell};
    NotingJobServices jobs{manager};
    ScopedHostService<PrintJobServices> installJobs{&jobs};
    ScriptedDriverDialog dialog;
    ScopedHostService<SettingsDialogs> installDialogs{&dialog};
    std::string devModeBefore;
    std::string layoutBefore;
};

TEST_F(PrintCommandsTest, PrintNowLeavesOnePdfOfTheLayoutsPagesAndPutsEverythingBack) {
    Commands().OnCommand(kCmdFilePrint);
    // The streamed message is evaluated only when the expectation fails, so indexing into the
    // empty list never happens on success.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    const std::vector<fs::path> pdfs = PdfsIn(output);
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(pdfs[0].filename(), "Hochzeit.kqf.pdf");
    ExpectAllBack();
    const std::optional<std::string> report = PdfInfo(pdfs[0], 1, 2);
    // Without a report, only the page checks are skipped; the file count, name and restore checks
    // above still count.
    if (!report) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const std::string& info = *report;
    EXPECT_NE(info.find("Pages: 2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 1 size: 595.3 x 841.9 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 size: 595.3 x 841.9 pts"), std::string::npos) << info;
}

// The job hook runs inside the first print. For each command it records the enabled state and
// issues the command, and neither may be enabled there or start a second job, dialog or message.
TEST_F(PrintCommandsTest, WhileAPrintRunsBothPrintCommandsAreGreyAndStartNothing) {
    const auto enabled = [&](int command) {
        // Asked with a layout, a view and every dialog bound, so only the running print can grey a
        // command out.
        return PrintCommands::State(command, layout, true, BoundDialogs::All()).enabled;
    };
    std::vector<bool> during;
    jobs.during = [&] {
        for (int command : {kCmdFilePrint, kCmdPrintWithDriverSettings}) {
            during.push_back(enabled(command));
            Commands().OnCommand(command);
        }
    };
    Commands().OnCommand(kCmdFilePrint);
    EXPECT_EQ(during, (std::vector<bool>{false, false}));
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_EQ(PdfsIn(output).size(), 1u);
    EXPECT_TRUE(dialog.shown.empty()) << "no driver dialog inside the print";
    ExpectAllBack();
    // With the print over and the hook cleared, the same question must answer enabled again.
    jobs.during = nullptr;
    EXPECT_TRUE(enabled(kCmdFilePrint)) << "once the print ended";
    EXPECT_TRUE(enabled(kCmdPrintWithDriverSettings));
}

// Each case sets the document path, the untitled number and the saved flags, then prints. An
// untitled layout made from a template prints as Untitled-N, while a file opened or saved keeps
// its own file name.
TEST_F(PrintCommandsTest, TheJobIsNamedAfterTheDocumentNeverAfterTheTemplateItWasMadeFrom) {
    struct Case {
        const char* what;
        const char* path;
        int16_t untitled;  // the new layout's number; 0 for an opened file
        int16_t savedLayout;
        const char* pdf;
    };
    const std::vector<Case> cases = {
        {"a new layout made from a template", "Vorlagen/Foto_A4.kqt", 1, 0, "Untitled-1.pdf"},
        {"a template opened as a file", "Vorlagen/Foto_A4.kqt", 0, 0, "Foto_A4.kqt.pdf"},
        {"the new layout saved under a name", "Reise.kqf", 1, 1, "Reise.kqf.pdf"},
    };
    // The view state must exist, since the untitled number is set through it below.
    ASSERT_NE(layout->GetViewState(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout->Texts().documentPath = (root.Path() / c.path).string();
        layout->GetViewState()->untitledNumber = c.untitled;
        layout->SetSavedLayout(c.savedLayout);
        // The two saved flags are always set opposite, so each case is either a saved layout or a
        // template.
        layout->SetSavedTemplate(c.savedLayout ? 0 : 1);
        Commands().OnCommand(kCmdFilePrint);
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        EXPECT_TRUE(fs::exists(output / c.pdf)) << RunCommand("ls '" + output.string() + "'");
    }
    // All cases write into one folder, so three files show that each case wrote its own PDF under
    // a distinct name.
    EXPECT_EQ(PdfsIn(output).size(), cases.size());
}

TEST_F(PrintCommandsTest, ThePrintKeepsNoCopyOfThePicturesOnceTheLayoutLetsThemGo) {
    // Counts the working bitmaps in the temp folder by their file-name prefix; rfind at position 0
    // matches only a leading prefix.
    const auto workingFiles = [] {
        int n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(TempFolder(), ec))
            n += e.path().filename().string().rfind("Vel", 0) == 0;
        return n;
    };
    // The layout's two pictures hold two working files before the print. Removing every item
    // afterwards must delete both, even though a print has used them.
    ASSERT_EQ(workingFiles(), 2) << "the two pictures' working bitmaps";
    Commands().OnCommand(kCmdFilePrint);
    ASSERT_EQ(PdfsIn(output).size(), 1u);
    // The pictures leave the layout (a direct print puts the open layout back this way):
    // their temporary files must go with them, not wait for the next print.
    while (CLayoutObj* item = layout->GetFirstItem()) RemoveObjectById(layout->ItemListHead(), item);
    EXPECT_EQ(workingFiles(), 0);
}

// Driver opens fail only once a PDF exists, so the print succeeds but putting the printer back
// fails. The result is one 19601 message naming the queue, with the layout already restored.
TEST_F(PrintCommandsTest, APrinterThatCannotBePutBackAfterThePrintSays19601) {
    // Once the proof has arrived, the printer no longer opens.
    modules.refuse = [&](const DriverCall& c) { return c.op == DriverOperation::Open && !PdfsIn(output).empty(); };
    Commands().OnCommand(kCmdFilePrint);
    // Cleared before the checks, so that DevMode and later calls reach the driver.
    modules.refuse = nullptr;
    EXPECT_EQ(PdfsIn(output).size(), 1u);
    ASSERT_EQ(messages.Ids(), std::vector<int>{19601});
    EXPECT_EQ(std::get<std::string>(messages.shown[0].args[0]), kFileQueue);
    EXPECT_EQ(DumpLayout(*layout), layoutBefore) << "the layout comes back before the printer";
}

// A 30-page layout needs 120 pixels per inch, so a direct-print start asks question 59452. Cancel
// must clear the flag, give back the lock and repaint the view. The second part expects no new
// message, because the list still holds only the first question.
TEST_F(PrintCommandsTest, ADirectPrintStartClearsTheFlagAndAMenuPrintAfterItAsksAgain) {
    MakeLayoutNeed120Ppi();
    app.preferences.directPrint = 1;
    messages.answer = kIdCancel;
    // Invalidation count before the command, used to see that the waiting view was repainted.
    const int invalidations = window.invalidations;
    Commands().OnFilePrint();
    EXPECT_EQ(messages.Ids(), std::vector<int>{59452});
    EXPECT_EQ(app.preferences.directPrint, 0);
    EXPECT_EQ(InstallRenderState().LockOwner(), 0) << "the lock taken for the question is given back";
    EXPECT_GT(window.invalidations, invalidations) << "the view shows that it waits";

    // A 360-pixel layout with the flag set: no question, and the flag still goes.
    layout->SetPageNumber(2);
    app.preferences.directPrint = 1;
    modules.calls.clear();
    shell.view = nullptr;  // nothing is printed without a view
    Commands().OnFilePrint();
    EXPECT_EQ(messages.Ids(), std::vector<int>{59452});
    EXPECT_EQ(app.preferences.directPrint, 0);
    // With no view, the command ends before any driver call.
    EXPECT_TRUE(modules.calls.empty());
}

// However the resolution question ends, no driver call, no PDF and no layout change may follow,
// and the flag is always cleared. When another pass already holds the lock, the question is not
// asked at all and that holder keeps the lock.
TEST_F(PrintCommandsTest, TheResolutionQuestionEndsThePrintBeforeThePrinterIsTouched) {
    MakeLayoutNeed120Ppi();
    struct Case {
        const char* what;
        bool directPrint;
        bool lockHeld;
        std::vector<int> asked;
    };
    const std::vector<Case> cases = {
        {"Cancel from the menu", false, false, {59452}},
        {"Cancel of a direct-print start", true, false, {59452}},
        {"a direct-print start while another pass holds the lock", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        messages.answer = kIdCancel;
        modules.calls.clear();
        app.preferences.directPrint = c.directPrint ? 1 : 0;
        RenderState& render = InstallRenderState();
        // Takes the lock as owner 1, which the command must leave held.
        if (c.lockHeld) { ASSERT_TRUE(render.Acquire(1, false)); }
        Commands().OnCommand(kCmdFilePrint);
        EXPECT_EQ(messages.Ids(), c.asked);
        EXPECT_TRUE(modules.calls.empty()) << "no slot saved, nothing reconciled";
        EXPECT_TRUE(PdfsIn(output).empty());
        EXPECT_EQ(app.preferences.directPrint, 0);
        EXPECT_EQ(render.LockOwner(), c.lockHeld ? 1 : 0) << "the other holder keeps it";
        // Released so the next case starts with no lock owner.
        if (c.lockHeld) render.Release();
        EXPECT_EQ(DumpLayout(*layout), layoutBefore);
    }
}

// Reconciling the layout with its driver can fail in two ways: the driver refuses the print-mode
// item (19602), or the layout names a printer that does not exist (19601, with that name as its
// argument). Neither may print or change the layout or the settings record.
TEST_F(PrintCommandsTest, ARefusedReconciliationPrintsNothingAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void()> script;
        std::vector<int> shown;
    };
    const std::vector<Case> cases = {
        {"the driver refuses the print mode",
         [&] { modules.refuse = [](const DriverCall& c) { return c.op == DriverOperation::SetData && c.item == DriverItem::PrintMode; }; },
         {19602}},
        {"the layout's printer has gone",
         [&] {
             // Clears the first case's refusal, so only the missing printer fails.
             modules.refuse = nullptr;
             layout->Texts().printerName = "Verschwundener Drucker";
             // Taken again, since renaming the printer changes the dump.
             layoutBefore = DumpLayout(*layout);
         },
         {19601}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        c.script();
        Commands().OnCommand(kCmdFilePrint);
        EXPECT_EQ(messages.Ids(), c.shown);
        EXPECT_TRUE(PdfsIn(output).empty());
        // Cleared so that the checks and the next case run with a driver that accepts every call.
        modules.refuse = nullptr;
        EXPECT_EQ(DumpLayout(*layout), layoutBefore) << "slot 0 puts the layout back";
        EXPECT_EQ(DevMode(), devModeBefore);
    }
    // Only the last case's message is left, because shown is cleared at the start of each case.
    EXPECT_EQ(std::get<std::string>(messages.shown[0].args[0]), "Verschwundener Drucker");
}

// The first run picks a medium and answers OK. The question 59428 is then answered Cancel, which
// reopens the dialog showing that medium. The second run's OK and a Yes print once with the chosen
// medium's profile and restore everything.
TEST_F(PrintCommandsTest, DriverSettingsPrintWithTheChosenMediumAndPutThePrinterBack) {
    dialog.steps = {
        [](DriverSettingsEditor& e) { return ChooseMedium(e, "Fotopapier Seidenglanz"); },
        [](DriverSettingsEditor&) { return true; },
    };
    // Answers are used in order: Cancel for the first question, Yes for the second.
    messages.answers = {kIdCancel, kIdYes};
    Commands().OnCommand(kCmdPrintWithDriverSettings);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{59428, 59428}));
    EXPECT_EQ(dialog.runs, 2) << "Cancel in the question shows the dialog again";
    ASSERT_EQ(dialog.shown.size(), 2u);
    // Reads the selected item of the media combo as the second run showed it.
    EXPECT_EQ(dialog.shown[1][OptionControl::Media].items[size_t(dialog.shown[1][OptionControl::Media].selection)].text,
              "Fotopapier Seidenglanz")
        << "the second run shows the first run's choice";
    ASSERT_EQ(PdfsIn(output).size(), 1u);
    ASSERT_EQ(jobs.profiles.size(), 1u);
    // The device's profile file name carries the medium, which shows the medium the job printed
    // with.
    EXPECT_EQ(jobs.profiles[0].filename(), "TEVRA Proof 44 Fotopapier Seidenglanz.icc");
    ExpectAllBack();
}

// Answering No to the question, or Cancel in the dialog through an empty script, ends without a
// job or a PDF and restores everything. The Cancel case shows no question at all.
TEST_F(PrintCommandsTest, DriverSettingsWithoutPrintingPutEverythingBack) {
    struct Case {
        const char* what;
        std::vector<std::function<bool(DriverSettingsEditor&)>> steps;
        std::vector<int> answers;
        std::vector<int> shown;
    };
    const std::vector<Case> cases = {
        {"No in the question",
         {[](DriverSettingsEditor& e) { return ChooseMedium(e, "Normalpapier"); }},
         {kIdNo},
         {59428}},
        {"Cancel in the driver dialog", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        messages.answers = c.answers;
        // Reset so each case's script starts at its first step.
        dialog.runs = 0;
        dialog.steps = c.steps;
        Commands().OnCommand(kCmdPrintWithDriverSettings);
        EXPECT_EQ(messages.Ids(), c.shown);
        EXPECT_TRUE(PdfsIn(output).empty());
        EXPECT_TRUE(jobs.profiles.empty());
        ExpectAllBack();
    }
}

// Only the first driver open fails. The command reports 19601 with the queue's name, never runs
// the dialog and prints nothing, and because later opens succeed it still restores everything.
TEST_F(PrintCommandsTest, DriverSettingsOnAPrinterThatWillNotOpenSay19601AndGoOn) {
    // The first open after the manager let its printer go is the dialog's own.
    int opens = 0;
    // The counter grows only on opens, so every open after the first passes.
    modules.refuse = [&](const DriverCall& c) { return c.op == DriverOperation::Open && ++opens == 1; };
    Commands().OnCommand(kCmdPrintWithDriverSettings);
    modules.refuse = nullptr;
    EXPECT_EQ(messages.Ids(), std::vector<int>{19601});
    EXPECT_EQ(std::get<std::string>(messages.shown[0].args[0]), kFileQueue);
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_TRUE(PdfsIn(output).empty());
    ExpectAllBack();
}

// File > Print needs only a layout. The driver-settings command also needs a view and its dialog
// bound, and the unknown id is never enabled.
TEST_F(PrintCommandsTest, CommandStates) {
    // Default-built, so no dialog is bound.
    const BoundDialogs none, all = BoundDialogs::All();
    struct Case {
        int id;
        bool layout, view;
        BoundDialogs dialogs;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {kCmdFilePrint, true, false, none, true},      {kCmdFilePrint, false, true, all, false},
        {kCmdPrintWithDriverSettings, true, true, all, true},
        {kCmdPrintWithDriverSettings, true, false, all, false},
        {kCmdPrintWithDriverSettings, true, true, none, false},
        {kCmdPrintWithDriverSettings, false, true, all, false},
        {33311, true, true, all, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " layout " << c.layout << " view " << c.view);
        EXPECT_EQ(PrintCommands::State(c.id, c.layout ? layout : nullptr, c.view, c.dialogs).enabled, c.enabled);
    }
}

}  // namespace
}  // namespace vx::test
