// What the running program leaves after a user's commands, given by keys and clicks
// through the X server: the replace dialog's one file, auto-rotation with no layout
// open, a stamp switched off after its file went away, the page after Select all and
// Delete, and Print now while a print runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include "ui/support/RunningProgramTest.h"
#include "app/AppCore.h"
#include "core/imaging/JpegFixtures.h"
#include "document/LayoutDocument.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/Relayout.h"
#include "platform/system/StringTable.h"
#include "support/TestFolders.h"
#include "support/printing/FileQueueOutput.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/dialogs/CAutoRotateDlg.h"
#include "ui/dialogs/ImageStampDlg.h"
#include "ui/document/GPDocument.h"
#include "ui/document/WxSettingsDialogs.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/LayoutPane.h"
#include "view/EditCommands.h"
#include "view/LayoutViewCore.h"
#include "view/PrintJob.h"

namespace fs = std::filesystem;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx::test {
namespace {

CMainFrame* Frame() { return CMainFrame::Get(); }

std::vector<uint8_t> Jpeg(int width, int height, uint8_t red) {
    JpegFixture j;
    j.width = width;
    j.height = height;
    j.densityUnit = 1;
    j.xDensity = j.yDensity = 150;
    j.pixel = [=](int x, int y, uint8_t* c) {
        c[0] = red;
        c[1] = uint8_t(60 + y * 120 / height);
        c[2] = uint8_t(90 + x * 120 / width);
    };
    return EncodeJpeg(j);
}

class CommandOutcomes : public RunningProgramTest {
protected:
    static void SetUpTestSuite() {
        dialogs = new WxSettingsDialogs;
        ProgramRun::Setup setup;
        setup.prepare = [](const fs::path& root) {
            // File queues alone: no print server is reached.
            server = new ScopedEnv("CUPS_SERVER", (root / "no-cups.sock").string());
            output = root / "Druckausgabe";
            fs::create_directories(output);
            WriteShippedFileQueue(root / "user", output);
        };
        setup.shapeTemplate = [](CLayoutSetting& layout) { layout.SetColor(2); };
        setup.dialogs = dialogs;
        StartRun(setup, wxSize(1100, 900));
    }
    static void TearDownTestSuite() {
        EndRun();
        delete server;
        server = nullptr;
    }

    /// An automatic layout of count pictures, none selected, no stamp, the page fitted.
    void Pictures(int count) {
        layout->SetImageStampInUse(0);
        layout->Texts().imageStampPath.clear();
        for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) p->SetSelected(1);
        if (layout->GetFirstItem()) MenuCommand(kCmdEditClear);
        ASSERT_EQ(layout->GetFirstItem(), nullptr);
        for (int i = 0; i < count; ++i) {
            const fs::path path = run->Root() / ("bild" + std::to_string(i) + ".jpg");
            WriteBytes(path, Jpeg(1200, 800, uint8_t(40 + 40 * i)));
            ASSERT_EQ(doc->Core().AddImageFile(path), 1);
        }
        for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) p->SetSelected(0);
        layout->SetCurrentItem(nullptr);
        ASSERT_EQ(Relayout(*layout), 1);
        Pane()->Core().ZoomToFit();
        Repaint(Frame());
    }
    static LayoutPane* Pane() { return Frame()->LayoutWindow()->RightPane(); }
    static wxRect ViewRect() { return {Pane()->ClientToScreen(wxPoint(0, 0)), Pane()->GetClientSize()}; }

    /// The pointer over window, then a click; the keys go where the pointer is.
    static void ClickOn(wxWindow* window, wxPoint at = wxDefaultPosition) {
        ASSERT_NE(window, nullptr);
        if (at == wxDefaultPosition) at = wxPoint(window->GetSize().x / 2, window->GetSize().y / 2);
        wxUIActionSimulator sim;
        sim.MouseMove(window->GetScreenPosition() + at);
        Settle(2);
        sim.MouseClick();
        Settle(5);
    }
    static void Key(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        Settle(10);
    }

    /// Runs command, whose dialog act drives inside its modal loop; the dialog is
    /// cancelled when act left it open. The dialog's end code, or none while it stayed.
    std::optional<int> WithDialog(int command, const std::function<void(wxDialog&)>& act) {
        std::optional<int> ended;
        bool opened = false;
        hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
            if (dynamic_cast<wxMessageDialog*>(&dialog) || opened) return std::nullopt;
            opened = true;
            wxTheApp->CallAfter([&, d = &dialog] {
                for (int i = 0; i < 100 && !d->IsShownOnScreen(); ++i) Settle(1);
                Settle(5);
                act(*d);
                if (!d->IsModal()) ended = d->GetReturnCode();
                else d->EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        };
        MenuCommand(command);
        hook->answer = nullptr;
        EXPECT_TRUE(opened) << command << " opened no dialog";
        return ended;
    }
    /// The messages shown since mark.
    std::vector<std::string> ShownSince(size_t mark) const {
        return {hook->shown.begin() + std::min(mark, hook->shown.size()), hook->shown.end()};
    }

    static inline ScopedEnv* server = nullptr;
    static inline fs::path output;
};

TEST_F(CommandOutcomes, SelectAllAndDeleteLeaveNoPieceOfTheHandlesOnThePage) {
    Pictures(6);
    ClickOn(Pane(), wxPoint(4, 4));  // the desk: the view takes the keys, nothing chosen
    Key('A', wxMOD_CONTROL);
    int selected = 0;
    for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) selected += p->GetSelected();
    ASSERT_EQ(selected, 6) << "Ctrl+A chose every picture";
    Shot(ViewRect(), "commandoutcomes/select-all.png");
    Key(WXK_DELETE);
    EXPECT_EQ(layout->GetFirstItem(), nullptr);
    // Only what the delete asked for has been painted: the page as the user sees it.
    const wxImage shown = Shot(ViewRect(), "commandoutcomes/after-delete.png");
    Repaint(Frame());
    const wxImage full = Shot(ViewRect(), "commandoutcomes/after-delete-repainted.png");
    EXPECT_EQ(DifferingPixels(shown, full), 0) << "pieces of the handles stayed on the page";
}

TEST_F(CommandOutcomes, ReplacingAPictureChoosesOneFileWhileLoadingChoosesSeveral) {
    Pictures(2);
    layout->GetFirstItem()->SetSelected(1);
    layout->SetCurrentItem(layout->GetFirstItem());
    struct Chooser {
        bool shown = false;
        bool several = false;
    };
    for (const auto& [command, several] : {std::pair{33002, false}, std::pair{int(kCmdLoadImage), true}}) {
        SCOPED_TRACE(command);
        Chooser chooser;
        hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
            auto* files = dynamic_cast<wxFileDialog*>(&dialog);
            if (!files) return std::nullopt;
            chooser.shown = true;
            chooser.several = files->HasFlag(wxFD_MULTIPLE);
            return wxID_CANCEL;
        };
        MenuCommand(command);
        hook->answer = nullptr;
        ASSERT_TRUE(chooser.shown);
        EXPECT_EQ(chooser.several, several);
    }
}

TEST_F(CommandOutcomes, AutoRotationWithNoLayoutOpenSetsTheDefaultsForNewLayouts) {
    CLayoutSetting& defaults = RunningApp().Core()->DefaultLayoutSetting();
    defaults.SetAutoRotate(0);
    MenuCommand(kCmdClose);
    ASSERT_EQ(OpenDocument() ? OpenDocument()->Core().GetLayout() : nullptr, nullptr) << "the layout closed";
    wxMenuItem* item = MenuItem(33614);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsEnabled()) << "Autom. Drehung with no layout open";
    const std::optional<int> ended = WithDialog(33614, [](wxDialog& d) {
        ClickOn(d.FindWindow(3538), wxPoint(8, 8));  // "Querformat (rechts)"
        Shot(&d, "commandoutcomes/auto-rotate-no-layout.png");
        ClickOn(d.FindWindow(wxID_OK));
    });
    EXPECT_EQ(ended, std::optional<int>(wxID_OK));
    EXPECT_EQ(defaults.GetAutoRotate(), 2);
    defaults.SetAutoRotate(0);
    // The next tests work on a layout.
    wxDocManager::GetDocumentManager()->CreateDocument(wxEmptyString, wxDOC_NEW);
    Settle(20);
    ASSERT_NE(Frame()->LayoutWindow(), nullptr);
}

TEST_F(CommandOutcomes, AStampWhoseFileWentAwayIsSwitchedOffAndThePagesStillPrint) {
    Pictures(1);
    const fs::path stamp = run->Root() / "Stempel.jpg";
    WriteBytes(stamp, Jpeg(400, 300, 220));
    EXPECT_EQ(WithDialog(32922,
                         [&](wxDialog& d) {
                             ClickOn(d.FindWindow(3859), wxPoint(8, 8));  // "Ein"
                             if (auto* dialog = dynamic_cast<CImageStampDlg*>(&d)) dialog->ChooseFile(stamp);
                             ClickOn(d.FindWindow(wxID_OK));
                         }),
              std::optional<int>(wxID_OK));
    ASSERT_EQ(layout->GetImageStampInUse(), 1);
    fs::remove(stamp);

    const size_t mark = hook->shown.size();
    EXPECT_EQ(WithDialog(32922,
                         [](wxDialog& d) {
                             ClickOn(d.FindWindow(3800), wxPoint(8, 8));  // "Aus"
                             Shot(&d, "commandoutcomes/stamp-off.png");
                             ClickOn(d.FindWindow(wxID_OK));
                         }),
              std::optional<int>(wxID_OK))
        << "the dialog stayed open";
    EXPECT_EQ(ShownSince(mark), std::vector<std::string>{});
    EXPECT_EQ(layout->GetImageStampInUse(), 0);

    // A stamp switched off is not printed, so its missing file stops no print.
    for (const fs::path& pdf : PdfsIn(output)) fs::remove(pdf);
    MenuCommand(kCmdPrint);
    std::vector<fs::path> pdfs;
    for (int i = 0; i < 400 && !(pdfs.size() == 1 && !fs::exists(pdfs[0].string() + ".part")); ++i) {
        Settle(1);
        pdfs = PdfsIn(output);
    }
    EXPECT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(ShownSince(mark), std::vector<std::string>{});
}

TEST_F(CommandOutcomes, PrintNowIsGreyWhileAPrintRunsAndItsShortcutStartsNoSecond) {
    Pictures(6);
    for (const fs::path& pdf : PdfsIn(output)) fs::remove(pdf);
    const size_t mark = hook->shown.size();
    bool seenRunning = false;
    std::optional<bool> greyWhileRunning;
    // Once the job lets events through, the user presses Ctrl+P over the layout; the key
    // arrives while the job still runs.
    bool returned = false;
    std::function<void()> during = [&] {
        if (!PrintJob::AnyRunning()) {
            if (!seenRunning && !returned) wxTheApp->CallAfter(during);
            return;
        }
        if (seenRunning) return;
        seenRunning = true;
        wxMenuItem* item = MenuItem(kCmdPrint);
        greyWhileRunning = item && !item->IsEnabled();
        wxUIActionSimulator sim;
        sim.MouseMove(Pane()->GetScreenPosition() + wxPoint(4, 4));
        sim.Char('P', wxMOD_CONTROL);
        // A menu that was not updated yet sends the command all the same.
        MenuCommand(kCmdPrint);
    };
    wxTheApp->CallAfter(during);
    MenuCommand(kCmdPrint);
    returned = true;
    std::vector<fs::path> pdfs;
    for (int i = 0; i < 400 && !(pdfs.size() == 1 && !fs::exists(pdfs[0].string() + ".part")); ++i) {
        Settle(1);
        pdfs = PdfsIn(output);
    }
    Settle(20);
    ASSERT_TRUE(seenRunning) << "the job let no events through";
    EXPECT_EQ(greyWhileRunning, std::optional<bool>(true)) << "Jetzt drucken while a print runs";
    EXPECT_EQ(ShownSince(mark), std::vector<std::string>{});
    EXPECT_EQ(PdfsIn(output).size(), 1u) << "one print, not a second";
    EXPECT_FALSE(PrintJob::AnyRunning());
    wxMenuItem* item = MenuItem(kCmdPrint);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsEnabled()) << "Jetzt drucken once the print ended";
}

}  // namespace
}  // namespace vx::test
