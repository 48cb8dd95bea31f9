/*
 * Starts the whole program inside the test process. ProgramRun points the program's temp and user
 * folders at its own root through environment variables and installs a hook that answers every
 * modal dialog. It then starts wx and writes a template for New, which a settings-dialogs service
 * hands to the template chooser. EndProgram closes the main window and ends wx. FileQueueRun wraps
 * a run with CUPS pointed at a socket under the root and with an output folder. The free helpers
 * reach the running application, its open document and its menu commands.
 */
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <optional>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "app/AppCore.h"
#include "document/LayoutXmlWriter.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "model/CLayoutSetting.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/document/GPDocument.h"
#include "ui/shell/CommandIds.h"

namespace fs = std::filesystem;

namespace vx::test {

int AnsweringHook::Enter(wxDialog* dialog) {
    // The suite's answer is asked first; when it returns nullopt, the default answers below apply.
    if (answer)
        if (std::optional<int> own = answer(*dialog)) return *own;
    if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
        shown.push_back(std::string(message->GetMessage().utf8_str()));
        // Save questions get No, other questions Yes: the run goes on and saves nothing.
        if (!(message->GetMessageDialogStyle() & wxNO)) return wxID_OK;
        // rfind at position 0 tests for a prefix: messages starting with it get No, all other
        // questions get Yes.
        return shown.back().rfind("Möchten Sie", 0) == 0 ? wxID_NO : wxID_YES;
    }
    // Dialogs that are not messages are recorded by their title.
    shown.push_back(std::string(dialog->GetTitle().utf8_str()));
    return wxID_OK;
}

/// The template chooser answered with one template of the test's own; the other dialogs
/// go to the suite's, when it gave some.
struct ProgramRun::TemplateChooser : SettingsDialogs {
    fs::path chosen;
    SettingsDialogs* others = nullptr;
    // Claims the template chooser always, and any other dialog only when the suite's service has
    // it.
    bool Has(Dialog dialog) override { return dialog == Dialog::SelectTemplate || (others && others->Has(dialog)); }
    std::optional<fs::path> ChooseTemplate() override { return chosen; }
    // Each call is forwarded to the suite's service. Without one, the Run calls return false and
    // ChooseColour returns nullopt.
    bool RunAutoRotate(CLayoutSetting& layout) override { return others && others->RunAutoRotate(layout); }
    std::optional<uint32_t> ChooseColour(uint32_t initial) override {
        return others ? others->ChooseColour(initial) : std::nullopt;
    }
    bool RunCrop(CLayoutSetting& layout, bool sameImage) override { return others && others->RunCrop(layout, sameImage); }
    bool RunTint(CLayoutSetting& layout) override { return others && others->RunTint(layout); }
    bool RunDuplicateSeveralTimes(CLayoutSetting& layout) override {
        return others && others->RunDuplicateSeveralTimes(layout);
    }
    bool RunMargins(CLayoutSetting& layout) override { return others && others->RunMargins(layout); }
    bool RunImageAlign(CLayoutSetting& layout) override { return others && others->RunImageAlign(layout); }
    bool RunLabels(CLayoutSetting& layout, bool preset) override { return others && others->RunLabels(layout, preset); }
    bool RunCaption(CLayoutSetting& layout, bool preset) override { return others && others->RunCaption(layout, preset); }
    bool RunHeaderFooter(CLayoutSetting& layout) override { return others && others->RunHeaderFooter(layout); }
    bool RunImageSizeDialog(CLayoutSetting& layout, bool preset) override {
        return others && others->RunImageSizeDialog(layout, preset);
    }
    bool RunCutLineDialog(CLayoutSetting& layout) override { return others && others->RunCutLineDialog(layout); }
    bool RunInputColorDefaults(CLayoutSetting& layout) override {
        return others && others->RunInputColorDefaults(layout);
    }
    bool RunImageColor(CLayoutSetting& layout) override { return others && others->RunImageColor(layout); }
    bool RunImageStamp(CLayoutSetting& layout) override { return others && others->RunImageStamp(layout); }
    bool RunFreeText(CLayoutSetting& layout, CLayoutObj* item) override {
        return others && others->RunFreeText(layout, item);
    }
    bool RunFreeLine(CLayoutSetting& layout, CLayoutObj* item) override {
        return others && others->RunFreeLine(layout, item);
    }
    bool RunPreferences() override { return others && others->RunPreferences(); }
    bool RunSaveTemplateAs(SaveTemplateAsFields& fields) override { return others && others->RunSaveTemplateAs(fields); }
    bool RunOrganizeTemplates() override { return others && others->RunOrganizeTemplates(); }
    bool RunOutputColor(CLayoutSetting& layout) override { return others && others->RunOutputColor(layout); }
    bool RunDriverSettings(DriverSettingsEditor& editor) override { return others && others->RunDriverSettings(editor); }
};

// mRoot is declared before mTemp and mUser, so its path exists when they read it.
ProgramRun::ProgramRun(Setup setup)
    : mTemp("VELLICOREX_TEMP_DIR", (mRoot.Path() / "temp").string()),
      mUser("VELLICOREX_USER_DIR", (mRoot.Path() / "user").string()),
      mHook(std::make_unique<AnsweringHook>()) {
    // Runs before wx starts, so files written here are in place when the program first reads its
    // folders.
    if (setup.prepare) setup.prepare(mRoot.Path());
    static int argc = 1;
    static char arg0[] = "vellicorex";
    static char* argv[] = {arg0, nullptr};
    if (!wxEntryStart(argc, argv)) {
        ADD_FAILURE() << "wx did not start";
        return;
    }
    if (!wxTheApp->CallOnInit()) {
        ADD_FAILURE() << "the program's OnInit failed";
        return;
    }
    // A start-up that has already chosen to exit leaves mStarted false and writes no template.
    if (RunningApp().ExitStatus() != 0) return;
    // New asks for a template: a copy of the default layout, written here.
    mChooser = std::make_unique<TemplateChooser>();
    mChooser->chosen = mRoot.Path() / "Vorlage.kqt";
    mChooser->others = setup.dialogs;
    auto layout = RunningApp().Core()->CreateDefaultLayout(nullptr, nullptr);
    if (layout && setup.shapeTemplate) setup.shapeTemplate(*layout);
    if (!layout || !SaveLayoutXml(mChooser->chosen, *layout)) {
        ADD_FAILURE() << "no template for New";
        return;
    }
    std::error_code error;  // kept for trying the program by hand
    // The error_code form reports a failed copy here instead of throwing, and the test goes on.
    fs::copy_file(mChooser->chosen, OutputFolder() / "ui-template.kqt", fs::copy_options::overwrite_existing, error);
    // Installed before FinishStartup, so New already finds the chooser.
    InstallHostService<SettingsDialogs>(mChooser.get());
    RunningApp().FinishStartup();
    mStarted = RunningApp().ExitStatus() == 0;
    Settle(20);
}

void EndProgram() {
    if (!wxTheApp) return;
    // Close(true) forces the close; any question it raises goes to the answering hook.
    if (CMainFrame* frame = CMainFrame::Get()) frame->Close(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    // No event loop ends here to call OnExit, so it is called directly before wxEntryCleanup.
    wxTheApp->OnExit();
    wxEntryCleanup();
}

ProgramRun::~ProgramRun() {
    EndProgram();
    // The service is cleared only if it still points at this run's chooser, so one installed by
    // someone else is left in place.
    if (HostService<SettingsDialogs>() == mChooser.get()) InstallHostService<SettingsDialogs>(nullptr);
}

FileQueueRun::FileQueueRun(const WriteQueues& writeQueues) {
    // The lambda runs inside ProgramRun's constructor, before wx starts, so CUPS_SERVER and the
    // queue file are set before the program looks for printers.
    mRun = std::make_unique<ProgramRun>([&](const std::filesystem::path& root) {
        mServer = std::make_unique<ScopedEnv>("CUPS_SERVER", (root / "no-cups.sock").string());
        mOutput = root / "Druckausgabe";
        std::filesystem::create_directories(mOutput);
        writeQueues(root / "user", mOutput);
    });
}

// Assumes the suite declared CGPApp as its application.
CGPApp& RunningApp() { return static_cast<CGPApp&>(*wxTheApp); }

GPDocument* OpenDocument() {
    for (wxDocument* doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        if (auto* gp = dynamic_cast<GPDocument*>(doc)) return gp;
    return nullptr;
}

void MenuCommand(int command) {
    CMainFrame* frame = CMainFrame::Get();
    wxCommandEvent event(wxEVT_MENU, ToWxId(command));
    event.SetEventObject(frame);
    // ProcessEvent handles the command synchronously, and Settle then lets any follow-up events
    // run.
    frame->GetEventHandler()->ProcessEvent(event);
    Settle();
}

wxMenuItem* MenuItem(int command) {
    CMainFrame* frame = CMainFrame::Get();
    // Runs the update handlers so the item's enabled and checked state is current before it is
    // returned.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    frame->GetMenuBar()->UpdateMenus();
    return frame->GetMenuBar()->FindItem(ToWxId(command));
}

}  // namespace vx::test
