/*
 * Tests the direct-print window against three fake queues, a printer manager built from them,
 * recording message and shell ports, and a host that never yields a document. The fixture fills
 * the eight preference slots with three printer names and empty slots between them. The tests
 * check that the window lays out one button per used slot, sends a drop to the button under the
 * point, and stays open while a print runs. TearDown destroys any window still open and pumps
 * events so the deletion finishes before the gallery goes.
 */
#include "ui/support/GalleryFixture.h"

#include <map>
#include <memory>

#include "app/DirectPrintController.h"
#include "app/DirectPrintState.h"
#include "document/LayoutDocument.h"
#include "host/Shell.h"
#include "platform/driver/DescribedModuleLocator.h"
#include "platform/system/StringTable.h"
#include "printing/CPrinterManager.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"
#include "support/printing/FakeQueueSource.h"
#include "ui/controls/CIconButton.h"
#include "ui/printpane/CDirectPrintDlg.h"

namespace {

namespace fs = std::filesystem;

/// No document is open and nothing opens: drops end before the printer is touched.
struct NoDocuments : vx::DirectPrintHost {
    // Every path passed to OpenDocument, in order; the drop test checks that a layout file reaches
    // this list and a picture does not.
    std::vector<fs::path> opened;
    vx::CGPDoc* ActiveDocument() override { return nullptr; }
    // Records the path, then returns null, so every drop that gets this far ends without a
    // document.
    vx::CGPDoc* OpenDocument(const fs::path& path) override {
        opened.push_back(path);
        return nullptr;
    }
    void CloseDocument(vx::CGPDoc&) override {}
    std::string DocumentTitle(vx::CGPDoc&) override { return {}; }
    void SetDocumentTitle(vx::CGPDoc&, const std::string&) override {}
    bool HasPrintSettingsPane(vx::CGPDoc&) override { return false; }
    std::vector<fs::path> RecentFiles() override { return {}; }
    void SetRecentFiles(const std::vector<fs::path>&) override {}
};

struct DirectPrintWindow : Gallery {
    void SetUp() override {
        Gallery::SetUp();
        // Only this queue is marked as the default, and its name is the one the preferences put in
        // slot 0.
        queues.Add("TEVRA Proof 44 (Datei)", "TEVRA Proof 44").isDefault = true;
        queues.Add("P24", "TEVRA Proof 24");
        queues.Add("PA3", "TEVRA Proof A3");
        // The manager reads the fake queue source, so all three queues are added before it
        // enumerates.
        manager = std::make_unique<vx::CPrinterManager>(queues, vx::SystemDriverModules());
        manager->EnumSupportedPrinters();
        // Names sit in slots 0, 2 and 4 with empty slots between; the test expects them on buttons
        // 0, 1 and 2, so empty slots leave no gaps among the buttons.
        app.preferences.directPrintPrinters = {"TEVRA Proof 44 (Datei)", "", "P24", "", "PA3", "", "", ""};
    }
    void TearDown() override {
        // A test that closes the window itself clears the pointer, so only a window still open is
        // destroyed here.
        if (dialog) dialog->Destroy();
        // Lets the pending deletion run before the gallery frame is torn down.
        Pump();
        Gallery::TearDown();
    }
    vx::test::InstalledApplicationState app;
    vx::test::RecordingMessagePort messages;
    vx::test::ScopedPorts ports{&messages};
    vx::test::RecordingShell shell;
    vx::ScopedHostService<vx::Shell> installShell{&shell};
    vx::test::FakeQueueSource queues;
    std::unique_ptr<vx::CPrinterManager> manager;
    NoDocuments host;
    // Created with mFrame as parent; null once a test has let the window close itself.
    CDirectPrintDlg* dialog = nullptr;
};

TEST_F(DirectPrintWindow, ThreePrintersGiveThreeCaptionsThreeButtonsHigh) {
    dialog = new CDirectPrintDlg(mFrame, *manager, &host);
    dialog->Show();
    Pump(200);
    EXPECT_EQ(dialog->GetTitle(), "Direktdruck");
    const char* names[] = {"TEVRA Proof 44 (Datei)", "P24", "PA3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog->Button(i)->GetLabel(), wxString::FromUTF8(names[i]));
        EXPECT_TRUE(dialog->Button(i)->IsEnabled());
        EXPECT_TRUE(dialog->Button(i)->IsShown());
    }
    // Buttons past the used slots stay in the window but carry no label and are disabled.
    for (int i = 3; i < CDirectPrintDlg::kButtons; ++i) {
        EXPECT_TRUE(dialog->Button(i)->GetLabel().empty());
        EXPECT_FALSE(dialog->Button(i)->IsEnabled());
    }
    const int buttonHeight = dialog->Button(0)->GetSize().y;
    // Three buttons stacked with no gap: with button height h the client area is 3h high and
    // button 2 starts at 2h.
    EXPECT_EQ(dialog->GetClientSize().y, 3 * buttonHeight);
    EXPECT_EQ(dialog->Button(2)->GetPosition().y, 2 * buttonHeight);
    SavePng(dialog, "CDirectPrintDlg.png");

    // Fewer printers after the preferences changed: the window follows by itself.
    app.preferences.directPrintPrinters = {"", "", "", "", "", "", "", ""};
    // Nothing tells the window about the change; it follows the preferences while events are
    // pumped, and with no printer it is one disabled button high.
    EXPECT_TRUE(PumpUntil([&] { return dialog->GetClientSize().y == buttonHeight; }))
        << "one button high without printers";
    EXPECT_FALSE(dialog->Button(0)->IsEnabled());
}

TEST_F(DirectPrintWindow, DropsGoToTheButtonUnderThePoint) {
    dialog = new CDirectPrintDlg(mFrame, *manager, &host);
    dialog->Show();
    Pump();
    const wxRect second = dialog->Button(1)->GetRect();
    // A picture on the second button: refused before anything opens.
    EXPECT_EQ(dialog->DropAt(second.GetPosition() + wxPoint(5, 5), {"/tmp/bild.jpg"}), vx::DirectPrintResult::Refused);
    EXPECT_EQ(messages.Ids(), std::vector<int>{vx::IDS_FILE_NOT_READABLE});
    // A layout on it opens for printing on that button's printer.
    EXPECT_EQ(dialog->DropAt(second.GetPosition() + wxPoint(5, 5), {"/tmp/job.kqf"}), vx::DirectPrintResult::Failed);
    EXPECT_EQ(host.opened, std::vector<fs::path>{"/tmp/job.kqf"});
    // Below the used buttons nothing happens.
    messages.shown.clear();
    // A point 10 pixels below the client area hits no button: no message is shown and nothing is
    // printed through the shell.
    EXPECT_EQ(dialog->DropAt(wxPoint(5, dialog->GetClientSize().y + 10), {"/tmp/job.kqf"}),
              vx::DirectPrintResult::Ignored);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(shell.printNowAt.empty());
}

TEST_F(DirectPrintWindow, ClosingWaitsForTheRunningPrint) {
    dialog = new CDirectPrintDlg(mFrame, *manager, &host);
    dialog->Show();
    Pump();
    {
        // While this scope lives a print counts as running, so the close is refused.
        vx::DirectPrintState::RunningScope running;
        EXPECT_FALSE(dialog->Close());
        // A window closed goes at the next idle time: once the frame had its idle event,
        // after the deletions of that turn, the window would be gone.
        auto idled = std::make_shared<bool>(false);
        // The shared flag keeps the value alive for the handler, which stays bound to the frame
        // after this block ends.
        mFrame->Bind(wxEVT_IDLE, [idled](wxIdleEvent& e) {
            *idled = true;
            e.Skip();
        });
        ASSERT_TRUE(PumpUntil([&] { return *idled; })) << "the program had no idle time";
        EXPECT_EQ(CDirectPrintDlg::Instance(), dialog);
    }
    // The running scope has ended, so the close below can succeed and store this position.
    dialog->Move(123, 111);
    Pump();
    const wxPoint at = dialog->GetPosition();
    EXPECT_TRUE(dialog->Close());
    // Cleared before the window deletes itself, so TearDown does not destroy it a second time.
    dialog = nullptr;
    EXPECT_TRUE(PumpUntil([] { return CDirectPrintDlg::Instance() == nullptr; })) << "the window stayed";
    // The close writes the window's last position into the preferences.
    EXPECT_EQ(app.preferences.directPrintX, at.x);
    EXPECT_EQ(app.preferences.directPrintY, at.y);
}

}  // namespace
