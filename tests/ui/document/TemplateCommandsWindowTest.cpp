/*
 * Drives the running program's main window through its template commands with real menu, toolbar
 * and key input, then checks the written files, the template catalogue, the layout's state and
 * screenshots. The suite starts one program run with TestDialogs installed as the window side's
 * dialogs. Save-as-template there either returns the test's fields or shows the real dialog, and
 * every other dialog goes to WxSettingsDialogs. All tests share that run's document, layout and
 * hook. The New test puts RecordingChooser in place for its scope and lets EscapingUser take over
 * from the run's hook. Switches such as realSaveAs and hook->answer are set inside a test and
 * reset at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "ui/support/RealInput.h"
#include "ui/support/RunningProgramTest.h"
#include "app/AppCore.h"
#include "host/HostService.h"
#include "core/imaging/JpegFixtures.h"
#include "document/LayoutDocument.h"
#include "document/ObjectSettingCommands.h"
#include "document/TemplateFileWriter.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/Relayout.h"
#include "support/TestFolders.h"
#include "templates/TemplateFolders.h"
#include "templates/TemplateInfo.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/document/GPDocument.h"
#include "model/UndoStore.h"
#include "platform/system/Utf8.h"
#include "ui/dialogs/CSaveTemplateAsDlg.h"
#include "ui/dialogs/CSelectTemplateDlg.h"
#include "ui/printpane/CMainFormView.h"
#include "ui/document/WxSettingsDialogs.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CMainToolBar.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/LayoutPane.h"

namespace fs = std::filesystem;

// Supplies wxGetApp and the application factory for CGPApp without defining main, so the test
// runner keeps main and wxGetApp returns the program's own app.
wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace {

/// The window side's dialogs, except that the save-as-template dialog answers the
/// test's fields.
struct TestDialogs : vx::SettingsDialogs {
    // Every dialog this object does not answer itself is passed on to this one.
    vx::WxSettingsDialogs real;
    // Copied over the command's fields when realSaveAs is false.
    vx::SaveTemplateAsFields answer;
    // The fields as the command handed them in, one entry per call, so tests count calls by its
    // size and read the command's presets.
    std::vector<vx::SaveTemplateAsFields> presets;
    // Claims SaveTemplateAs even when the real side would not, so the command always comes to
    // RunSaveTemplateAs here.
    bool Has(Dialog dialog) override { return dialog == Dialog::SaveTemplateAs || real.Has(dialog); }
    bool RunAutoRotate(vx::CLayoutSetting& layout) override { return real.RunAutoRotate(layout); }
    // The run answers New with its template.
    std::optional<fs::path> ChooseTemplate() override { return std::nullopt; }
    std::optional<uint32_t> ChooseColour(uint32_t initial) override { return real.ChooseColour(initial); }
    bool RunImageSizeDialog(vx::CLayoutSetting& layout, bool preset) override {
        return real.RunImageSizeDialog(layout, preset);
    }
    // Records the incoming fields first, then either runs the real dialog or replaces the fields
    // with answer and reports OK.
    bool RunSaveTemplateAs(vx::SaveTemplateAsFields& fields) override {
        presets.push_back(fields);
        if (realSaveAs) return real.RunSaveTemplateAs(fields);
        fields = answer;
        return true;
    }
    /// The window side's own save-as-template dialog instead of the answer.
    bool realSaveAs = false;
};

using vx::test::MenuCommand;
using vx::test::MenuItem;
using vx::test::Settle;

CGPApp& App() { return wxGetApp(); }
CMainFrame* Frame() { return CMainFrame::Get(); }

/// What the screen shows of the main window, written to the test output.
void Shot(const std::string& name) {
    vx::test::Repaint(Frame());
    vx::test::Shot(Frame(), "uitemplatecommands/" + name);
}

// Sorted file names directly inside folder; sorting makes comparisons independent of directory
// order.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads keep a missing folder from throwing: iteration stops and whatever
    // was read so far, possibly nothing, is returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class TemplateCommandsWindow : public vx::test::RunningProgramTest {
protected:
    // Runs once for the whole suite; dialogs is made before StartRun so the setup can hand it to
    // the program, and it stays alive for every test.
    static void SetUpTestSuite() {
        dialogs = new TestDialogs;
        vx::test::ProgramRun::Setup setup;
        // New opens an automatic colour layout.
        setup.shapeTemplate = [](vx::CLayoutSetting& layout) { layout.SetColor(2); };
        setup.dialogs = dialogs;
        // Starts the shared program with this setup and a main window of 1100 by 900.
        StartRun(setup, wxSize(1100, 900));
    }
    // EndRun comes before the delete because the run was given the dialogs pointer in setup and
    // must no longer use it.
    static void TearDownTestSuite() {
        EndRun();
        delete dialogs;
        dialogs = nullptr;
    }

    // Shared by all tests of the suite; tests change answer and realSaveAs on it directly.
    static inline TestDialogs* dialogs = nullptr;
};

TEST_F(TemplateCommandsWindow, SaveTemplateAsFromTheMenuWritesTheTemplateAndItsCatalogueEntry) {
    // Two pictures of the same name from two folders.
    const fs::path a = run->Root() / "rot" / "bild.jpg", b = run->Root() / "blau" / "bild.jpg";
    fs::create_directories(a.parent_path());
    fs::create_directories(b.parent_path());
    vx::test::WriteBytes(a, vx::test::SolidJpeg(600, 400, 200, 40, 40));
    vx::test::WriteBytes(b, vx::test::SolidJpeg(600, 400, 40, 60, 200));
    // AddImageFile returns the number of pictures added, one for each file here.
    ASSERT_EQ(doc->Core().AddImageFile(a), 1);
    ASSERT_EQ(doc->Core().AddImageFile(b), 1);
    ASSERT_EQ(vx::Relayout(*layout), 1);
    // Marks the layout changed so the save below has to clear it.
    layout->SetDirty(1);
    Frame()->LayoutWindow()->RightPane()->Core().ZoomToFit();
    // Cleared so that only messages shown by the command below are counted.
    hook->shown.clear();
    Shot("0-layout.png");

    // The command's label is checked too, so the number used is the save-as-template command.
    EXPECT_TRUE(MenuItem(32805)->IsEnabled());
    EXPECT_EQ(MenuItem(32805)->GetItemLabel(), "Vorlage speichern unter(&E)...");
    dialogs->answer = {"Urlaub.kqt", "Familie", "Zwei Bilder", 1};
    MenuCommand(32805);

    // The streamed front() is only evaluated when the expectation fails, that is when the list is
    // not empty.
    EXPECT_TRUE(hook->shown.empty()) << hook->shown.front();
    ASSERT_EQ(dialogs->presets.size(), 1u);
    // presets[0] holds what the command offered before answer replaced it: saving with images
    // preselected.
    EXPECT_EQ(dialogs->presets[0].saveWithImages, 1);
    const fs::path file = vx::GetTemplateFolder() / "Urlaub.kqt";
    ASSERT_TRUE(fs::is_regular_file(file));
    const fs::path images = vx::TemplateImageFolder(file);
    // The second same-named picture is stored as bild0.jpg; the byte comparisons below tie each
    // copy to its source in the order the pictures were added.
    EXPECT_EQ(Listing(images), (std::vector<std::string>{"bild.jpg", "bild0.jpg"}));
    EXPECT_EQ(vx::test::ReadFileBytes(images / "bild.jpg"), vx::test::ReadFileBytes(a));
    EXPECT_EQ(vx::test::ReadFileBytes(images / "bild0.jpg"), vx::test::ReadFileBytes(b));
    int entries = 0;
    // Exactly one catalogue entry may point at the new file, carrying the category from the
    // answer.
    for (const vx::TemplateInfo& info : vx::TemplateCatalog())
        if (info.Path == file.string()) {
            ++entries;
            EXPECT_EQ(info.Category, "Familie");
        }
    EXPECT_EQ(entries, 1);
    // The current template summary now holds the saved file alone.
    ASSERT_EQ(vx::CurrentTemplateInfo().GetSize(), 1);
    EXPECT_EQ(vx::CurrentTemplateInfo().ElementAt(0).Path, file.string());
    // Saving as a template clears both the layout's dirty flag and the document's modified state,
    // which leaves the plain save command disabled.
    EXPECT_EQ(layout->GetDirty(), 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(MenuItem(32804)->IsEnabled()) << "nothing to save";
    Shot("1-saved-as-template.png");

    // A change makes Save template available; it writes over the same file.
    layout->SetDirty(1);
    EXPECT_TRUE(MenuItem(32804)->IsEnabled());
    EXPECT_EQ(MenuItem(32804)->GetItemLabel(), "Vorlage speichern(&T)");
    // Compared with greater-or-equal because a rewrite within the file system's timestamp
    // resolution can leave the time unchanged.
    const auto before = fs::last_write_time(file);
    MenuCommand(32804);
    EXPECT_TRUE(hook->shown.empty()) << hook->shown.front();
    // presets did not grow, so this command saved without asking for fields.
    EXPECT_EQ(dialogs->presets.size(), 1u) << "no dialog for Save template";
    EXPECT_GE(fs::last_write_time(file), before);
    EXPECT_EQ(layout->GetDirty(), 0);
    // Saving again adds no further picture copies.
    EXPECT_EQ(Listing(images), (std::vector<std::string>{"bild.jpg", "bild0.jpg"}));
    Shot("2-saved-template.png");
}

TEST_F(TemplateCommandsWindow, SaveTemplateAsStoresTheExtensionSmallAndReplacesANameInOtherLetters) {
    // The real save-as dialog shows; the hook below types into it as a user would.
    dialogs->realSaveAs = true;
    const char* typed = "";
    int shown = 0;
    // The dialog as the user sees it: the name typed into it, then its OK.
    hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
        auto* save = dynamic_cast<vx::CSaveTemplateAsDlg*>(&dialog);
        // Any dialog other than the save-as dialog is left alone here.
        if (!save) return std::nullopt;
        // Queued with CallAfter so the typing happens once the dialog runs its modal loop; the
        // hook itself returns wxID_NONE and does not answer it.
        save->CallAfter([&, save] {
            // Gives the just-shown dialog time to settle before focus and keys are sent.
            Settle(20);
            save->NameEdit()->SetFocus();
            // Selecting all first makes the typed name replace the name the dialog offers.
            save->NameEdit()->SelectAll();
            wxUIActionSimulator().Text(typed);
            // Simulated keys arrive through the event queue, so the field is polled until it holds
            // the whole name.
            EXPECT_TRUE(vx::test::WaitUntil([&] { return save->NameEdit()->GetValue() == wxString::FromUTF8(typed); }))
                << "the typed name never reached the field: " << save->NameEdit()->GetValue();
            vx::test::Repaint(save);
            vx::test::Shot(save, "uitemplatecommands/9-save-as-" + std::to_string(++shown) + ".png");
            // OK is sent as a button event so the dialog's own OK handling runs on the typed name.
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(save->FindWindow(wxID_OK));
            save->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
            // Ends the dialog with Cancel only if the OK handling left it open, so the command
            // cannot hang here.
            if (save->IsModal()) save->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    };
    const fs::path folder = vx::GetTemplateFolder();
    hook->shown.clear();
    // Typed with a capital extension; the file must be stored with .kqt in small letters.
    typed = "Sommer.KQT";
    MenuCommand(32805);
    EXPECT_TRUE(hook->shown.empty()) << hook->shown.front();
    EXPECT_TRUE(fs::is_regular_file(folder / "Sommer.kqt"));
    EXPECT_FALSE(fs::exists(folder / "Sommer.KQT"));
    // The layout's document path points at the stored small-letter name.
    EXPECT_EQ(layout->Texts().documentPath, (folder / "Sommer.kqt").string());

    // The same name in other letters is the same template: asked, then replaced under its name.
    typed = "SOMMER";
    MenuCommand(32805);
    // The only message is the replace question; answering it goes through the run's hook.
    EXPECT_EQ(hook->shown, std::vector<std::string>{"Datei bereits vorhanden. Möchten Sie die Datei ersetzen?"});
    EXPECT_FALSE(fs::exists(folder / "SOMMER.kqt"));
    int entries = 0;
    for (const vx::TemplateInfo& info : vx::TemplateCatalog())
        if (vx::EqualsNoCaseAscii(fs::path(info.Path).filename().string(), "sommer.kqt")) ++entries;
    EXPECT_EQ(entries, 1);
    // The next start finds it as it is listed now.
    vx::CTemplateInfoArray scanned;
    // A fresh scan of the template folder, as a new start would make, finds the file once under
    // its small-letter name.
    vx::ScanTemplateFolders(folder, "kqt", 0, scanned);
    int found = 0;
    for (const vx::TemplateInfo& info : scanned)
        if (info.Path == (folder / "Sommer.kqt").string()) ++found;
    EXPECT_EQ(found, 1);
    // One dialog for each of the two saves.
    EXPECT_EQ(shown, 2);
    // Both switches are reset so later tests get the test's answer again.
    hook->answer = nullptr;
    dialogs->realSaveAs = false;
}

/// The template chooser New shows: the window side's own, or a chosen template as its
/// OK; every showing is recorded in events.
struct RecordingChooser : vx::SettingsDialogs {
    vx::WxSettingsDialogs real;
    // Points at EscapingUser's events, so chooser showings and message texts land in one ordered
    // list.
    std::vector<std::string>* events = nullptr;
    std::optional<fs::path> ok;
    int ended = 0;  // choices over, whatever the user chose
    bool Has(Dialog dialog) override { return real.Has(dialog); }
    bool RunAutoRotate(vx::CLayoutSetting& layout) override { return real.RunAutoRotate(layout); }
    // Records the showing before anything else, so it precedes any message the chooser causes;
    // with ok set the real chooser never shows and ok is returned as the choice.
    std::optional<fs::path> ChooseTemplate() override {
        events->push_back("Vorlage wählen");
        std::optional<fs::path> chosen = ok ? ok : real.ChooseTemplate();
        // Counted after the choice returns, whatever it was; waiting on this tells that the
        // command got past its chooser.
        ++ended;
        return chosen;
    }
};

/// Lets the template chooser show and ends it with the Escape key, as the user does;
/// messages are recorded and answered as the run's hook does. The run's hook stands
/// aside.
class EscapingUser : public wxModalDialogHook {
public:
    // Message texts and titles of unexpected dialogs, in the order they came.
    std::vector<std::string> events;
    // Set when Escape never closed the chooser and it had to be ended directly.
    bool escapeFailed = false;

    // Only one hook answers: the run's hook is unregistered before this one registers, and the
    // timer is bound to Tick.
    explicit EscapingUser(vx::test::AnsweringHook& hook) : mHook(hook) {
        mHook.Unregister();
        Register();
        mTimer.Bind(wxEVT_TIMER, &EscapingUser::Tick, this);
    }
    // Stops the timer first so no Tick runs during teardown, then gives the dialogs back to the
    // run's hook.
    ~EscapingUser() override {
        mTimer.Stop();
        Unregister();
        mHook.Register();
    }

protected:
    // A message box without a No button is confirmed with OK; one with No gets No when its text
    // starts with "Möchten Sie" and Yes otherwise.
    int Enter(wxDialog* dialog) override {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
            events.push_back(std::string(message->GetMessage().utf8_str()));
            if (!(message->GetMessageDialogStyle() & wxNO)) return wxID_OK;
            return events.back().rfind("Möchten Sie", 0) == 0 ? wxID_NO : wxID_YES;
        }
        // Any other dialog that is not the template chooser is recorded with a leading "?" and its
        // title and cancelled, so it spoils the events comparison.
        if (!dynamic_cast<vx::CSelectTemplateDlg*>(dialog)) {
            events.push_back("?" + std::string(dialog->GetTitle().utf8_str()));
            return wxID_CANCEL;
        }
        // For the chooser, ticks start from zero every 100 ms until it closes.
        mChooser = dialog;
        mTicks = 0;
        mTimer.Start(100);
        return wxID_NONE;  // shown, modal, as the user gets it
    }
    void Exit(wxDialog* dialog) override {
        // Only the chooser's closing stops the timer; other dialogs' exits are ignored.
        if (dialog != mChooser) return;
        mTimer.Stop();
        mChooser = nullptr;
    }

private:
    // Ticks count only while the chooser is on screen.
    void Tick(wxTimerEvent&) {
        if (!mChooser || !mChooser->IsShownOnScreen()) return;
        ++mTicks;
        // At the third counted tick, about 300 ms, the whole display is captured with the chooser
        // over the layout.
        if (mTicks == 3) {
            vx::test::Shot(wxRect(wxPoint(0, 0), wxGetDisplaySize()), "uitemplatecommands/4-chooser-over-the-layout.png");
        }
        // Escape is sent at ticks 3, 53, 103, 153, 203 and 253, six tries in all; at tick 301,
        // about 30 seconds, the chooser is ended with Cancel and escapeFailed is set.
        if (mTicks % 50 == 3 && mTicks <= 300) {
            // Again after a while: on a busy machine the first may come before the focus.
            mChooser->Raise();
            mChooser->SetFocus();
            wxUIActionSimulator().Char(WXK_ESCAPE);
        } else if (mTicks > 300) {
            escapeFailed = true;
            mChooser->EndModal(wxID_CANCEL);
        }
    }

    vx::test::AnsweringHook& mHook;
    wxTimer mTimer;
    wxDialog* mChooser = nullptr;
    int mTicks = 0;
};

TEST_F(TemplateCommandsWindow, NewKeepsTheChangedLayoutUntilATemplateIsChosen) {
    // The real chooser needs a template to list.
    if (vx::TemplateCatalog().IsEmpty())
        fs::copy_file(run->Root() / "Vorlage.kqt", vx::GetTemplateFolder() / "Neu.kqt",
                      fs::copy_options::overwrite_existing);
    // The other background colour: a change the user sees and can undo.
    const uint32_t colour = layout->GetPaperColor() == 0 ? 0xFFFFFF : 0;
    // One of two menu commands, chosen by the target colour; the assertions below prove the paper
    // colour changed and the layout is dirty.
    MenuCommand(colour == 0 ? 32924 : 32923);
    ASSERT_EQ(layout->GetDirty(), 1);
    ASSERT_EQ(layout->GetPaperColor(), colour);
    // The last undo code after the colour change; seeing it unchanged after each New shows that
    // New recorded no undo step.
    ASSERT_EQ(App().Core()->GetUndoStore().GetLastUndoCode(), 22);
    CChildFrame* window = Frame()->LayoutWindow();
    Shot("3-changed-layout.png");

    RecordingChooser chooser;
    // Takes over from the run's hook until the test ends; its destructor puts that hook back.
    EscapingUser user(*hook);
    chooser.events = &user.events;
    // Installs the recording chooser as the window side's dialogs for this scope only.
    vx::ScopedHostService<vx::SettingsDialogs> install(&chooser);
    CMainToolBar* tools = Frame()->ToolBar();
    ASSERT_EQ(tools->Gaps().size(), 3u);
    // "Neu" is the first button after the second gap.
    const wxRect gap = tools->Gaps()[1]->GetScreenRect();
    // A point right of the second gap by one pixel, half a button and four more, at the gap's
    // vertical middle.
    const wxPoint newButton(gap.GetRight() + 1 + CMainToolBar::kButtonSize / 2 + 4, gap.y + gap.height / 2);
    const struct Way {
        const char* name;
        std::function<void()> run;
    } ways[] = {
        {"menu", [] { MenuCommand(vx::kCmdNew); }},
        {"toolbar", [&] {
             wxUIActionSimulator sim;
             sim.MouseMove(newButton);
             Settle();
             sim.MouseClick();
         }},
        {"Ctrl+N", [&] {
             // The right pane gets the focus so Ctrl+N reaches the window's shortcut.
             window->RightPane()->SetFocus();
             Settle();
             wxUIActionSimulator().Char('N', wxMOD_CONTROL);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        user.events.clear();
        // The count before this way runs, so the wait below notices this showing alone.
        const int ended = chooser.ended;
        way.run();
        // The command has run to its end once the chooser is over: it runs inside it.
        EXPECT_TRUE(vx::test::WaitUntil([&] { return chooser.ended > ended; })) << "the chooser never came";
        EXPECT_FALSE(user.escapeFailed) << "Escape did not end the chooser";
        // Shown, ended, nothing asked: the changed layout is open as it was.
        EXPECT_EQ(user.events, std::vector<std::string>{"Vorlage wählen"});
        // The same single document, layout, window and undo state as before New.
        const wxDocVector open = wxDocManager::GetDocumentManager()->GetDocumentsVector();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0], doc);
        EXPECT_EQ(doc->Core().GetLayout(), layout);
        EXPECT_EQ(layout->GetDirty(), 1);
        EXPECT_EQ(layout->GetPaperColor(), colour);
        EXPECT_EQ(App().Core()->GetUndoStore().GetLastUndoCode(), 22);
        EXPECT_EQ(Frame()->LayoutWindow(), window);
        EXPECT_EQ(window->RightPane()->View().GetLayout(), layout);
    }
    Shot("5-kept-after-escape.png");

    // OK: the question about the changed layout once, after the choice, then the new layout.
    user.events.clear();
    // With ok set the chooser returns this template file as though OK were pressed.
    chooser.ok = run->Root() / "Vorlage.kqt";
    window->RightPane()->SetFocus();
    Settle();
    const int ended = chooser.ended;
    wxUIActionSimulator().Char('N', wxMOD_CONTROL);
    EXPECT_TRUE(vx::test::WaitUntil([&] { return chooser.ended > ended; })) << "the chooser never came";
    std::vector<std::string> questions;
    // Only the save-before-closing question, matched by its start and its end, is kept.
    for (const std::string& e : user.events)
        if (e.rfind("Möchten Sie \"", 0) == 0 && e.find("\" vor dem Schließen speichern?") != std::string::npos)
            questions.push_back(e);
    EXPECT_EQ(questions.size(), 1u) << testing::PrintToString(user.events);
    ASSERT_FALSE(user.events.empty());
    EXPECT_EQ(user.events[0], "Vorlage wählen") << "the chooser comes first";
    // New replaced the changed document with a fresh clean one, still one document in all, shown
    // in the layout window.
    vx::GPDocument* made = vx::test::OpenDocument();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, doc);
    EXPECT_EQ(wxDocManager::GetDocumentManager()->GetDocumentsVector().size(), 1u);
    ASSERT_NE(made->Core().GetLayout(), nullptr);
    EXPECT_EQ(made->Core().GetLayout()->GetDirty(), 0);
    ASSERT_NE(Frame()->LayoutWindow(), nullptr);
    EXPECT_EQ(Frame()->LayoutWindow()->RightPane()->View().GetLayout(), made->Core().GetLayout());
    Shot("6-new-layout.png");
}

/// The rows of the pane's "Vorlageneinstellungen" list, name and value.
std::vector<std::string> TemplateSettingsRows() {
    std::vector<std::string> rows;
    // An empty list when the left pane is not the form view.
    auto* pane = dynamic_cast<CMainFormView*>(Frame()->LayoutWindow()->LeftPane());
    if (!pane) return rows;
    wxListCtrl* list = pane->TemplateList();
    for (long i = 0; i < list->GetItemCount(); ++i)
        rows.push_back(std::string((list->GetItemText(i, 0) + ": " + list->GetItemText(i, 1)).utf8_str()));
    return rows;
}

TEST_F(TemplateCommandsWindow, PresetSizeLeavesTheOpenLayoutInThePaneList) {
    hook->shown.clear();
    const std::vector<std::string> before = TemplateSettingsRows();
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(vx::CurrentTemplateInfo().GetSize(), 1);
    // A copy, so the later comparison does not read the same changed entry.
    const vx::TemplateInfo summary = vx::CurrentTemplateInfo().GetAt(0);
    Shot("7-pane-before-preset-size.png");

    EXPECT_TRUE(MenuItem(vx::kCmdPresetImageSize)->IsEnabled());
    MenuCommand(vx::kCmdPresetImageSize);  // the size dialog, ended with OK unchanged
    // The size dialog is the one dialog the hook saw.
    EXPECT_EQ(hook->shown.size(), 1u) << "the size dialog";
    // The pane's template rows and the summary's printer, paper, colour and orientation are
    // unchanged by the size dialog.
    EXPECT_EQ(TemplateSettingsRows(), before);
    ASSERT_EQ(vx::CurrentTemplateInfo().GetSize(), 1);
    const vx::TemplateInfo& after = vx::CurrentTemplateInfo().GetAt(0);
    EXPECT_EQ(after.PrinterModel, summary.PrinterModel);
    EXPECT_EQ(after.PaperSize, summary.PaperSize);
    EXPECT_EQ(after.Color, summary.Color);
    EXPECT_EQ(after.PaperOrient, summary.PaperOrient);
    Shot("8-pane-after-preset-size.png");
}

}  // namespace
