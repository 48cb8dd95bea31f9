// Opening a layout in the running program by every route a user has: the file dialog, a
// drop on the main window, the recent files, a later start handing its file over. What
// the layout window, its print-settings pane and the title show afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include "ui/support/FileChooserUser.h"
#include "ui/support/RunningProgramTest.h"
#include "ui/support/SecondStart.h"
#include "app/AppCore.h"
#include "core/document/PrintCommandsFixture.h"
#include "document/DocumentCommands.h"
#include "document/LayoutDocument.h"
#include "document/LayoutXmlReader.h"
#include "document/LayoutXmlWriter.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "platform/system/Paths.h"
#include "printing/CPrinterManager.h"
#include "printing/PrintPaneSections.h"
#include "support/TestFolders.h"
#include "support/printing/FileQueueOutput.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/document/GPDocument.h"
#include "ui/printpane/CMainFormView.h"
#include "ui/printpane/CSectionButton.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/LayoutPane.h"
#include "view/PrintJob.h"

namespace fs = std::filesystem;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx {
namespace {

using test::MenuCommand;
using test::MenuItem;
using test::Settle;

constexpr int kCmdSelectAllImages = 32858;
constexpr int kCmdDelete = 57632;
constexpr int kCmdUndo = 57643;
constexpr int kCmdFreeLayout = 32901;
const char* const kDiscardQuestion = "Aktuelles Layout verwerfen?";
const char* const kUnreadable = "Datei nicht lesbar.";

CMainFrame* Frame() { return CMainFrame::Get(); }
CMainFormView* Pane() {
    return Frame()->LayoutWindow() ? dynamic_cast<CMainFormView*>(Frame()->LayoutWindow()->LeftPane()) : nullptr;
}
CLayoutSetting* ViewLayout() {
    return Frame()->LayoutWindow() ? Frame()->LayoutWindow()->RightPane()->Core().LayoutSetting() : nullptr;
}
CLayoutSetting* ActiveSlot() { return HostService<ApplicationState>()->ActiveLayoutSlot(); }
std::string Title() { return std::string(Frame()->GetTitle().utf8_str()); }
std::string ListValue(int row) {
    return std::string(Pane()->TemplateList()->GetItemText(row, 1).utf8_str());
}

int Pictures(const CLayoutSetting* layout) {
    int n = 0;
    for (const CLayoutObj* o = layout ? layout->GetFirstItem() : nullptr; o; o = o->NextItem())
        n += o->GetKind() == kKindImage;
    return n;
}

/// Lets the program run what waits for an idle moment outside a yield (a handed-over
/// request) until done answers true or seconds pass.
bool Serve(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < int(seconds * 50); ++i) {
        if (done()) return true;
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(20);
    }
    return done();
}

class OpenLayoutWindow : public test::RunningProgramTest {
protected:
    static void SetUpTestSuite() {
        test::ProgramRun::Setup setup;
        setup.prepare = [](const fs::path& root) {
            // The shipped file queue is the only printer, the one the test layouts name.
            server = new test::ScopedEnv("CUPS_SERVER", (root / "no-cups.sock").string());
            fs::create_directories(root / "Druckausgabe");
            test::WriteShippedFileQueue(root / "user", root / "Druckausgabe");
        };
        StartRun(setup, wxSize(1100, 850));
    }
    static void TearDownTestSuite() {
        EndRun();
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        RunningProgramTest::SetUp();
        hook->answer = nullptr;
        hook->shown.clear();
    }
    void TearDown() override { hook->answer = nullptr; }


    /// A layout of the program's own on the file queue with two pictures, its profiles
    /// installed so that opening it asks nothing.
    static fs::path WriteLayout(const std::string& name) {
        const fs::path folder = run->Root() / "Layouts";
        fs::create_directories(folder);
        const fs::path file = folder / name;
        auto layout = test::RunningApp().Core()->CreateDefaultLayout(nullptr, nullptr);
        if (!layout) return {};
        layout->Texts().printerName = test::kShippedFileQueue;
        test::AddJpegItem(*layout, folder / "rot.jpg", 720, 720, 40);
        test::AddJpegItem(*layout, folder / "blau.jpg", 720, 2400, 200);
        if (!SaveLayoutXml(file, *layout)) return {};
        LayoutLoad load = LoadLayoutXml(file);
        if (!load.Ok() || !SaveLayoutXml(file, *load.layout)) return {};
        hook->shown.clear();
        return file;
    }
    /// Opens file as the file dialog's OK does and deletes its pictures through the menus:
    /// the layout has a change and an undo step.
    static CLayoutSetting* OpenAndChange(const fs::path& file) {
        test::RunningApp().DocManager()->OpenLayoutFile(file);
        Settle(20);
        CLayoutSetting* layout = test::OpenDocument() ? test::OpenDocument()->Core().GetLayout() : nullptr;
        if (!layout || Pictures(layout) != 2) return nullptr;
        MenuCommand(kCmdSelectAllImages);
        MenuCommand(kCmdDelete);
        Settle(10);
        hook->shown.clear();
        return Pictures(layout) == 0 && layout->GetDirty() ? layout : nullptr;
    }
    /// For the run's hook: answers a file dialog with file; nullopt for any other dialog.
    std::optional<int> AnswerChooser(wxDialog& dialog, const fs::path& file) {
        if (chooser.Answering(&dialog)) return wxID_NONE;
        auto* files = dynamic_cast<wxFileDialog*>(&dialog);
        if (!files) return std::nullopt;
        return chooser.Answer(*files, test::ChooserAnswer::Select(file));
    }
    /// Answers the file dialog with file, and the discard question with answer.
    void AnswerOpen(const fs::path& file, int answer) {
        hook->answer = [this, file, answer](wxDialog& dialog) -> std::optional<int> {
            if (std::optional<int> own = AnswerChooser(dialog, file)) {
                // The toolkit's dialog passes the hook twice.
                if (hook->shown.empty() || hook->shown.back() != "Öffnen") hook->shown.push_back("Öffnen");
                return own;
            }
            auto* message = dynamic_cast<wxMessageDialog*>(&dialog);
            if (message && message->GetMessage() == wxString::FromUTF8(kDiscardQuestion)) {
                hook->shown.push_back(kDiscardQuestion);
                return answer;
            }
            return std::nullopt;
        };
    }
    /// Drops file on the main window's bar row, as the desktop does.
    static void DropOnMainWindow(const fs::path& file) {
        auto* target = dynamic_cast<wxFileDropTarget*>(Frame()->BarRow()->GetDropTarget());
        ASSERT_NE(target, nullptr);
        wxArrayString names;
        names.Add(wxString::FromUTF8(PathText(file)));
        target->OnDropFiles(20, 10, names);
        Settle(20);
    }
    /// The first entry of the recent files, chosen in the menu.
    static void OpenFirstRecentFile() {
        wxCommandEvent event(wxEVT_MENU, ToWxId(kCmdOpenLast));
        event.SetEventObject(Frame());
        Frame()->GetEventHandler()->ProcessEvent(event);
        Settle(20);
    }
    /// A later start of the program with arguments on its command line; returns once the
    /// running program has run what was handed over and done answers true.
    static void HandOver(const std::vector<std::string>& arguments, const std::function<bool()>& done) {
        EXPECT_EQ(test::RunSecondStart(VX_PROGRAM, arguments, run->Root()), 0);
        EXPECT_TRUE(Serve([&] { return test::HandedOverRequestsRan() && done(); }, 120))
            << "the handed-over file was not run";
        Settle(10);
    }
    /// Everything that points at a layout points at the document's.
    static void ExpectAllShow(const CLayoutSetting* layout, const fs::path& file) {
        ASSERT_NE(Pane(), nullptr);
        EXPECT_EQ(ViewLayout(), layout);
        EXPECT_EQ(Pane()->Layout(), layout);
        EXPECT_EQ(CPrinterManager::GetInstance()->GetLayout(), layout);
        EXPECT_EQ(ActiveSlot(), layout);
        EXPECT_NE(Title().find(PathText(file.stem())), std::string::npos) << Title();
        EXPECT_EQ(ListValue(0), PathText(file.filename()));
        EXPECT_EQ(ListValue(2), test::kShippedFileQueue);
    }

    static inline test::ScopedEnv* server = nullptr;
    test::FileChooserUser chooser;
};

// Opening the open layout's own file again, with a change made: Open and a drop ask
// whether to throw the change away and reload; the recent files bring the layout to the
// front as it is, and a later start's print request prints it as it is (a plain open
// request would show nothing). Each time the program lives on, everything shows the
// document's layout, and it prints.
TEST_F(OpenLayoutWindow, OpeningTheOpenLayoutAgainByEveryRouteKeepsEverythingOnOneLayout) {
    enum class Route { Dialog, Drop, Recent, SecondStart };
    const struct Case {
        const char* name;
        Route route;
        int answer;  // to the discard question
        bool reloaded;
    } cases[] = {
        {"Öffnen, Ja", Route::Dialog, wxID_YES, true},   {"Öffnen, Nein", Route::Dialog, wxID_NO, false},
        {"Ablegen, Ja", Route::Drop, wxID_YES, true},    {"Ablegen, Nein", Route::Drop, wxID_NO, false},
        {"Zuletzt geöffnet", Route::Recent, 0, false}, {"Zweiter Start", Route::SecondStart, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = WriteLayout("Fotos-" + std::to_string(++n) + ".kqf");
        ASSERT_FALSE(file.empty());
        CLayoutSetting* changed = OpenAndChange(file);
        ASSERT_NE(changed, nullptr);
        GPDocument* doc = test::OpenDocument();
        AnswerOpen(file, c.answer);
        switch (c.route) {
        case Route::Dialog: MenuCommand(kCmdOpen); break;
        case Route::Drop: DropOnMainWindow(file); break;
        case Route::Recent: OpenFirstRecentFile(); break;
        case Route::SecondStart: {
            const size_t printed = test::PdfsIn(run->Root() / "Druckausgabe").size();
            HandOver({"-p", PathText(file)}, [&] {
                return test::PdfsIn(run->Root() / "Druckausgabe").size() == printed + 1 && !PrintJob::AnyRunning();
            });
            break;
        }
        }
        Settle(20);
        ASSERT_EQ(test::OpenDocument(), doc) << "the same document";
        CLayoutSetting* layout = doc->Core().GetLayout();
        ASSERT_NE(layout, nullptr);
        std::vector<std::string> asked;
        if (c.route == Route::Dialog) asked.push_back("Öffnen");
        if (c.answer) asked.push_back(kDiscardQuestion);
        EXPECT_EQ(hook->shown, asked);
        if (c.reloaded) {
            EXPECT_EQ(Pictures(layout), 2);
            EXPECT_EQ(layout->GetDirty(), 0);
            EXPECT_FALSE(MenuItem(kCmdUndo)->IsEnabled()) << "the undo step went with the old layout";
        } else {
            EXPECT_EQ(layout, changed);
            EXPECT_EQ(Pictures(layout), 0);
            EXPECT_EQ(layout->GetDirty(), 1);
            // A drop on the main window clears the undo step before anything else; the
            // print takes it too.
            EXPECT_EQ(MenuItem(kCmdUndo)->IsEnabled(), c.route != Route::Drop && c.route != Route::SecondStart);
        }
        ExpectAllShow(layout, file);
        test::Repaint(Frame());
        test::Shot(Frame(), std::string("uiopenlayout/reopened-") + std::to_string(n) + ".png");
        hook->answer = nullptr;
        hook->shown.clear();
    }
}

// A damaged file and a file of another kind under the layout extension, by every
// route: the message comes first and alone, the open layout stays as it was.
TEST_F(OpenLayoutWindow, AFileThatDoesNotLoadLeavesTheOpenLayoutAsItWas) {
    const fs::path folder = run->Root() / "Kaputt";
    fs::create_directories(folder);
    const fs::path damaged = folder / "kaputt.kqf";
    const fs::path foreign = folder / "fremd.kqf";
    test::WriteFileBytes(damaged, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><header><Version>1500");
    test::WriteFileBytes(foreign, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg width=\"10\" height=\"10\"/>\n");
    enum class Route { Dialog, Recent, SecondStart };
    int n = 0;
    for (Route route : {Route::Dialog, Route::Recent, Route::SecondStart})
        for (const fs::path& bad : {damaged, foreign}) {
            SCOPED_TRACE(PathText(bad.filename()) + " by route " + std::to_string(int(route)));
            const fs::path file = WriteLayout("Arbeit-" + std::to_string(++n) + ".kqf");
            CLayoutSetting* layout = OpenAndChange(file);
            ASSERT_NE(layout, nullptr);
            GPDocument* doc = test::OpenDocument();
            const std::string title = Title();
            AnswerOpen(bad, wxID_YES);
            switch (route) {
            case Route::Dialog: MenuCommand(kCmdOpen); break;
            case Route::Recent:
                test::RunningApp().Core()->AddRecentFile(bad);
                OpenFirstRecentFile();
                break;
            case Route::SecondStart: HandOver({PathText(bad)}, [&] { return !hook->shown.empty(); }); break;
            }
            Settle(20);
            std::vector<std::string> shown = hook->shown;
            if (route == Route::Dialog && !shown.empty()) shown.erase(shown.begin());  // the file dialog
            EXPECT_EQ(shown, std::vector<std::string>{kUnreadable}) << "no save question before the message";
            ASSERT_EQ(test::OpenDocument(), doc);
            ASSERT_EQ(wxDocManager::GetDocumentManager()->GetDocumentsVector().size(), 1u);
            EXPECT_EQ(doc->Core().GetLayout(), layout);
            EXPECT_EQ(Pictures(layout), 0);
            EXPECT_EQ(layout->GetDirty(), 1);
            EXPECT_TRUE(MenuItem(kCmdUndo)->IsEnabled());
            Settle(10);
            EXPECT_EQ(Title(), title);
            ExpectAllShow(layout, file);
            if (n == 1) {
                test::Repaint(Frame());
                test::Shot(Frame(), "uiopenlayout/unreadable-kept.png");
            }
            hook->answer = nullptr;
            hook->shown.clear();
        }
}

// After New the recent files list the template; opening it from there is opening that
// file, not raising the layout made from it: the changed layout is asked about first.
TEST_F(OpenLayoutWindow, OpenLastOnTheTemplateAfterNewOpensTheTemplate) {
    MenuCommand(kCmdNew);
    Settle(20);
    GPDocument* made = test::OpenDocument();
    ASSERT_NE(made, nullptr);
    const fs::path chosen = fs::canonical(run->Root() / "Vorlage.kqt");
    ASSERT_EQ(made->Core().GetLayout()->GetSavedTemplate(), 1);
    ASSERT_GT(test::RunningApp().Core()->RecentFiles().Size(), 0u);
    EXPECT_EQ(test::RunningApp().Core()->RecentFiles().At(0), chosen);
    EXPECT_EQ(FindOpenDocument(chosen), nullptr) << "a layout made from a template is not the template";
    const auto wasFree = made->Core().GetLayout()->GetFree();
    MenuCommand(kCmdFreeLayout);
    ASSERT_EQ(made->Core().GetLayout()->GetDirty(), 1);
    hook->shown.clear();

    MenuCommand(kCmdOpenLast);
    Settle(20);
    const auto saveQuestions = std::count_if(hook->shown.begin(), hook->shown.end(),
                                             [](const std::string& text) { return text.rfind("Möchten Sie", 0) == 0; });
    EXPECT_EQ(saveQuestions, 1) << "the changed layout is asked about";
    GPDocument* opened = test::OpenDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, made);
    ASSERT_EQ(wxDocManager::GetDocumentManager()->GetDocumentsVector().size(), 1u);
    CLayoutSetting* layout = opened->Core().GetLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetFree(), wasFree);
    EXPECT_EQ(layout->GetDirty(), 0);
    EXPECT_EQ(layout->GetSavedTemplate(), 1);
    EXPECT_EQ(FindOpenDocument(chosen), &opened->Core());
    Settle(10);
    EXPECT_NE(Title().find("Vorlage"), std::string::npos) << Title();
    EXPECT_EQ(ViewLayout(), layout);
    EXPECT_EQ(Pane()->Layout(), layout);
    test::Repaint(Frame());
    test::Shot(Frame(), "uiopenlayout/open-last-template.png");
}

// The template settings show the layout whose window is open, also when the layout it
// replaces was saved under a name on the way; every cell shows its whole text as a tip,
// and the pane's controls fit its width.
TEST_F(OpenLayoutWindow, TheTemplateSettingsShowTheOpenLayoutTipTheirCellsAndFitThePane) {
    MenuCommand(kCmdNew);
    Settle(20);
    MenuCommand(kCmdFreeLayout);
    ASSERT_EQ(test::OpenDocument()->Core().GetLayout()->GetDirty(), 1);
    const fs::path saved = run->Root() / "Layouts" / "rolle.kqf";
    fs::create_directories(saved.parent_path());
    hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
        if (std::optional<int> own = AnswerChooser(dialog, saved)) return own;
        auto* message = dynamic_cast<wxMessageDialog*>(&dialog);
        if (message && message->GetMessage().StartsWith(wxString::FromUTF8("Möchten Sie"))) return wxID_YES;
        return std::nullopt;
    };
    MenuCommand(kCmdNew);
    Settle(20);
    hook->answer = nullptr;
    ASSERT_TRUE(fs::exists(saved)) << "the changed layout was saved on the way";
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(Pane()->Layout(), test::OpenDocument()->Core().GetLayout());
    EXPECT_EQ(ListValue(0), "Vorlage.kqt") << "the new layout's template, not the file saved on the way";

    // The tip of a cell is its text.
    wxListCtrl* list = Pane()->TemplateList();
    wxWindow* rows = ListRowsWindow(list);
    for (int row : {0, 2, 4}) {
        wxRect r;
        ASSERT_TRUE(list->GetItemRect(row, r));
        const wxPoint cell = rows->ScreenToClient(list->ClientToScreen(wxPoint(list->GetColumnWidth(0) + 8, r.y + 4)));
        wxUIActionSimulator().MouseMove(rows->ClientToScreen(cell));
        Settle(5);
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(cell);
        rows->GetEventHandler()->ProcessEvent(motion);
        EXPECT_EQ(rows->GetToolTipText(), list->GetItemText(row, 1)) << row;
    }

    // At the width the layout window gives the pane, with every section open.
    Pane()->SectionButton(1)->SetState(1);
    Pane()->ArrangeSections();
    Settle(10);
    const int width = Pane()->GetClientSize().x;
    for (PrintPaneControl control :
         {kPanePrinterCombo, kPaneSourceCombo, kPanePaperCombo, kPaneMediaCombo, kPaneUnitCombo, kPaneMorePrint,
          kPaneProfileCombo, kPaneMoreColour, kPaneTemplateList, kPanePencilNote}) {
        const wxRect r = Pane()->PaneControl(control)->GetRect();
        EXPECT_LE(r.GetRight(), width - 1) << "control " << control << " ends at " << r.GetRight() << " of " << width;
    }
    test::Repaint(Frame());
    test::Shot(Pane(), "uiopenlayout/print-settings-pane.png");
}

}  // namespace
}  // namespace vx
