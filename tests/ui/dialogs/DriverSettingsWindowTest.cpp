/*
 * Tests printing with driver settings through the document's command, with a real driver-settings
 * dialog. A modal-dialog hook catches every ShowModal, records each message or title and returns
 * what the test's handler answers, so no dialog ever waits for a user. The fixture builds a
 * two-page layout, binds it to the process-wide printer manager and selects a file queue whose
 * PDFs land in a folder under the test's root. It installs the host services the print commands
 * reach for the fixture's lifetime and keeps a copy of the manager's driver settings to compare
 * after printing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>

#include "core/document/PrintCommandsFixture.h"
#include "ui/support/GalleryFixture.h"
#include "colourmanagement/PictureColourTransforms.h"
#include "document/PrintCommands.h"
#include "model/PictureLoader.h"
#include "model/UndoStore.h"
#include "platform/spool/QueueFile.h"
#include "platform/system/Folders.h"
#include "platform/system/Ports.h"
#include "printing/CPrinterManager.h"
#include "printing/DriverSettingsEditor.h"
#include "support/RecordingApplicationState.h"
#include "support/TestFolders.h"
#include "support/printing/FileQueueOutput.h"
#include "ui/CMainFrame.h"
#include "ui/WxPorts.h"
#include "ui/dialogs/DriverSettingsDlg.h"
#include "ui/document/GPDocument.h"
#include "ui/document/WxSettingsDialogs.h"
#include "ui/shell/CommandIds.h"
#include "view/CGPView.h"
#include "view/SystemPrintJobServices.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

constexpr const char* kFileQueue = test::kShippedFileQueue;
using test::PdfsIn;

/// Takes every modal dialog instead of showing it modally: the test's handler drives it
/// and answers.
class DialogDriver : public wxModalDialogHook {
public:
    std::function<int(wxDialog*)> handler;
    std::vector<std::string> seen;
    // Registered for exactly the fixture's lifetime, so every modal dialog in a test passes
    // through Enter.
    DialogDriver() { Register(); }
    ~DialogDriver() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
            seen.push_back(std::string(message->GetMessage().utf8_str()));
        else
            seen.push_back(std::string(dialog->GetTitle().utf8_str()));
        // Any value other than wxID_NONE makes wx skip showing the dialog and return it from
        // ShowModal; without a handler every dialog is cancelled.
        return handler ? handler(dialog) : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class DriverSettingsWindow : public Gallery {
protected:
    void SetUp() override {
        Gallery::SetUp();
        // The user folder must exist before the file queue is written into it.
        ASSERT_TRUE(CreateTempFolder());
        InstallColourManagement();
        ASSERT_TRUE(EnsureUserFolder());
        test::WriteShippedFileQueue(UserFolder(), output);
        app.undo = &undo;
        // The previous port is kept and restored in TearDown.
        previousPort = SetMessagePort(&port);
        // The process's manager, as the document's menu commands reach it.
        manager = CPrinterManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        jobs = std::make_unique<SystemPrintJobServices>();
        installJobs = std::make_unique<ScopedHostService<PrintJobServices>>(jobs.get());

        document = std::make_unique<GPDocument>();
        document->Core().AdoptLayout(test::MakeTwoPageLayout(root.Path(), kFileQueue));
        layout = document->Core().GetLayout();
        // The manager outlives the fixture, so TearDown unbinds the layout before it is deleted.
        manager->BindLayout(layout);
        ASSERT_EQ(manager->SelectPrinter(kFileQueue, -1), 1);
        viewCore.OnInitialUpdate(layout);
        shell.view = &viewCore;
        // The manager's driver settings before any print; the first test checks they are the same
        // afterwards.
        ASSERT_GE(manager->GetDevMode(&devModeBefore), 1);
    }
    void TearDown() override {
        manager->BindLayout(nullptr);
        document->Core().DeleteLayout();
        document.reset();
        installJobs.reset();
        SetMessagePort(previousPort);
        // The queue file written in SetUp is removed so it does not stay in the user folder for
        // later tests.
        fs::remove(UserFolder() / QueueFile::kFileName);
        RemoveTempFolder();
        Gallery::TearDown();
    }
    // Calls the print command directly, not through the document's event table as the first test
    // does.
    void Print() { PrintCommands(document->Core()).OnCommand(kCmdPrintWithDriverSettings); }

    // Members are initialised in declaration order, so root comes before the environment settings
    // and the output path built on it, and view and window come before the viewCore that takes
    // them.
    test::TestRoot root;
    // Folders of the test's own: the window suites start without the program's, and the
    // queue file must not land in the user's.
    test::ScopedEnv temp{"VELLICOREX_TEMP_DIR", (root.Path() / "temp").string()};
    test::ScopedEnv user{"VELLICOREX_USER_DIR", (root.Path() / "user").string()};
    test::ScopedEnv server{"CUPS_SERVER", (root.Path() / "no-cups.sock").string()};
    fs::path output = root.Path() / "Druckausgabe";
    test::RecordingApplicationState app;
    ScopedHostService<ApplicationState> installApp{&app};
    UndoStore undo;
    WxMessagePort port;
    MessagePort* previousPort = nullptr;
    WxSettingsDialogs dialogs;
    ScopedHostService<SettingsDialogs> installDialogs{&dialogs};
    CPrinterManager* manager = nullptr;
    // jobs is declared before installJobs, so it is destroyed after the service that points to it.
    std::unique_ptr<SystemPrintJobServices> jobs;
    std::unique_ptr<ScopedHostService<PrintJobServices>> installJobs;
    std::unique_ptr<GPDocument> document;
    CLayoutSetting* layout = nullptr;
    CGPView view;
    test::QuietWindow window;
    LayoutViewCore viewCore{view, window};
    test::PrintingShell shell;
    ScopedHostService<Shell> installShell{&shell};
    std::string devModeBefore;
    DialogDriver driver;
};

TEST_F(DriverSettingsWindow, TheChosenMediumPrintsAfterOkAndJa) {
    std::string chosen;
    bool pictured = false;
    driver.handler = [&](wxDialog* dialog) -> int {
        // The question asked before printing is answered yes.
        if (dynamic_cast<wxMessageDialog*>(dialog)) return wxID_YES;  // "Ja"
        auto* settings = dynamic_cast<DriverSettingsDlg*>(dialog);
        EXPECT_NE(settings, nullptr);
        if (!settings) return wxID_CANCEL;
        wxChoice* media = settings->MediaChoice();
        // Orientation comes from the layout, so its radio must be disabled.
        EXPECT_FALSE(settings->Radio(OptionControl::Orientation1)->IsEnabled()) << "fixed by the layout";
        const int index = media->FindString(wxString::FromUTF8("Fotopapier Seidenglanz"));
        EXPECT_NE(index, wxNOT_FOUND);
        media->SetSelection(index);
        // Setting the selection raises no event, so the choice event is sent to let the dialog's
        // handler take the new medium.
        wxCommandEvent event(wxEVT_CHOICE, media->GetId());
        event.SetEventObject(media);
        event.SetInt(index);
        media->ProcessWindowEvent(event);
        chosen = std::string(media->GetStringSelection().utf8_str());
        // Shown without a modal loop only long enough for the screenshot, then hidden before OK is
        // pressed.
        dialog->Show();
        Pump(300);
        SavePng(dialog, "ui-driver-settings.png");
        pictured = true;
        dialog->Hide();
        EXPECT_TRUE(settings->PressOk());
        return wxID_OK;
    };
    // Through the document's event table, as the menu reaches it.
    wxCommandEvent menu(wxEVT_MENU, ToWxId(kCmdPrintWithDriverSettings));
    document->ProcessEvent(menu);
    EXPECT_TRUE(pictured);
    EXPECT_EQ(chosen, "Fotopapier Seidenglanz");
    // First the settings dialog's title, then the question that was answered yes.
    ASSERT_EQ(driver.seen.size(), 2u);
    EXPECT_EQ(driver.seen[1], "Möchten Sie drucken?");
    EXPECT_EQ(PdfsIn(output).size(), 1u) << "the PDF appears in the file queue's folder";
    std::string after;
    manager->GetDevMode(&after);
    // Printing with the chosen medium leaves the manager's own driver settings as they were
    // before.
    EXPECT_EQ(after, devModeBefore);
}

TEST_F(DriverSettingsWindow, CancelInTheDialogAsksNothingAndPrintsNothing) {
    driver.handler = [](wxDialog*) { return wxID_CANCEL; };
    Print();
    // Only the settings dialog was seen; cancelling it asks no further question.
    EXPECT_EQ(driver.seen, std::vector<std::string>{"Druckertreiber-Einstellungen"});
    EXPECT_TRUE(PdfsIn(output).empty());
}

TEST_F(DriverSettingsWindow, TheShellsPrintNowPrintsTheOpenDocument) {
    // A document manager, template and main frame are built for the test so PrintNow runs against
    // this document.
    auto* documents = new GPDocManager;
    new GPDocTemplate(documents);
    auto* frame = new CMainFrame(documents);
    documents->AddDocument(document.get());
    driver.handler = [](wxDialog*) { return wxID_CANCEL; };
    frame->PrintNow();
    // The message after << is evaluated only when the check fails, that is when seen is not empty,
    // so seen[0] exists whenever it is read.
    EXPECT_TRUE(driver.seen.empty()) << driver.seen[0];
    EXPECT_EQ(PdfsIn(output).size(), 1u);
    // The document belongs to the fixture, so it is taken out of the manager before the frame and
    // the manager are destroyed.
    documents->RemoveDocument(document.get());
    frame->Destroy();
    // Destroy is deferred in wx; the loop gets a turn before the manager the frame was built with
    // is deleted.
    Pump(50);
    delete documents;
}

}  // namespace
}  // namespace vx
