/*
 * Drops stored layout files onto the first printer button of the direct-print window, then checks
 * what reached the suite's output folder through the shipped file queue and what the user was
 * told. It also checks that the open layout, the printer manager's state and the temp folder stay
 * as they were. Helpers build a two-page job from the open layout, open the window with the file
 * queue on its first button, and hand the file to that button's wxFileDropTarget as the toolkit
 * would. Tests then wait until DirectPrintState no longer runs. The cases are a drop that prints,
 * a banner refused past its roll, and a drop refused while a menu print runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <functional>

#include <wx/app.h>
#include <wx/dnd.h>

#include "core/document/PrintCommandsFixture.h"
#include "core/printing/PrinterTestSupport.h"
#include "ui/support/ProgramRun.h"
#include "ui/support/RealInput.h"
#include "ui/support/RunningProgramTest.h"
#include "app/AppCore.h"
#include "app/DirectPrintState.h"
#include "document/LayoutXmlWriter.h"
#include "model/CLayoutSetting.h"
#include "model/ImageAdding.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "platform/system/StringTable.h"
#include "printing/CPrinterManager.h"
#include "support/printing/FileQueueOutput.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/controls/CIconButton.h"
#include "ui/document/GPDocument.h"
#include "ui/printpane/CDirectPrintDlg.h"
#include "ui/shell/CommandIds.h"
#include "view/PrintJob.h"
#include "view/RenderState.h"

namespace fs = std::filesystem;

// Supplies wxGetApp and the factory for CGPApp while the test runner keeps main.
wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx::test {
namespace {

/// Every file below folder, named relative to it.
std::set<fs::path> FilesUnder(const fs::path& folder) {
    // A set of relative paths, so comparisons ignore order and folder location; directories are
    // skipped and a read error ends the walk with what was found.
    std::set<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (!it->is_directory()) files.insert(fs::relative(it->path(), folder));
    return files;
}

/// A layout as the program makes one: a new layout like the open one, in free layout
/// on the file queue, two A4 pages with a JPEG on each.
std::unique_ptr<CLayoutSetting> TwoPageJob(const CLayoutSetting& open, const fs::path& folder) {
    // The job starts from a default layout based on the open one; a null result is passed to the
    // caller, which asserts on it.
    std::unique_ptr<CLayoutSetting> job = RunningApp().Core()->CreateDefaultLayout(&open, nullptr);
    if (!job) return nullptr;
    job->SetFree(1);
    job->Texts().printerName = kShippedFileQueue;
    job->SetPaperSize(9);
    // A4 in tenths of a millimetre: 2100 wide, 2970 long.
    job->SetPaperLength(2970);
    job->SetPaperWidth(2100);
    job->SetPageNumber(2);
    job->SetPageMax(2);
    // The second picture is placed one page height lower, at the same 720 offset as the first, so
    // it lands on page two.
    const int32_t pageHeight = job->GetPaper().y;
    AddJpegItem(*job, folder / "a.jpg", 720, 720, 40);
    AddJpegItem(*job, folder / "b.jpg", 720, pageHeight + 720, 200);
    // Pictures added in the program take the layout's profiles.
    for (CLayoutObj* item = job->GetFirstItem(); item; item = item->NextItem())
        if (auto* image = dynamic_cast<CImageObj*>(item)) ApplyLayoutColorSettings(*image);
    return job;
}

/// The direct-print window with the file queue on its first button.
CDirectPrintDlg* ShowDirectPrintWindow() {
    // Eight printer slots with the file queue first, so button 0 is the file queue.
    RunningApp().Core()->Preferences().directPrintPrinters = {kShippedFileQueue, "", "", "", "", "", "", ""};
    // The command toggles the window, so it is sent only when no window is open; a second send
    // would close it.
    if (!CDirectPrintDlg::Instance()) {
        wxCommandEvent toggle(wxEVT_MENU, ToWxId(CDirectPrintDlg::kToggleCommand));
        CMainFrame::Get()->GetEventHandler()->ProcessEvent(toggle);
    }
    Settle();
    return CDirectPrintDlg::Instance();
}

/// Drops file on the window's first button as the toolkit does, and lets the program
/// work until the direct print has ended: it told the user something (shown, empty
/// before) and runs no more.
void DropOnFirstButton(CDirectPrintDlg& window, const fs::path& file, const std::vector<std::string>& shown) {
    // The button's own drop target receives the list directly, as the toolkit's drop would deliver
    // it.
    auto* target = dynamic_cast<wxFileDropTarget*>(window.Button(0)->GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxArrayString names;
    names.Add(wxString::FromUTF8(PathText(file)));
    EXPECT_TRUE(target->OnDropFiles(5, 5, names));
    // shown must be empty on entry, otherwise the wait would end at once; it ends when a message
    // came and the direct print has stopped.
    ASSERT_TRUE(WaitUntil([&] { return !shown.empty() && !DirectPrintState::Running(); }))
        << "the dropped file was not taken up, or its print did not end";
}

/// The program with the shipped file queue as its only printer, printing into a folder
/// of the suite's own.
class DirectPrintDrop : public FileQueueSuite {
protected:
    // The run's only printer is the shipped file queue, configured by the callback to write into
    // the run's output folder.
    static void SetUpTestSuite() {
        run = new FileQueueRun(
            [](const fs::path& user, const fs::path& output) { WriteShippedFileQueue(user, output); });
    }
};

TEST_F(DirectPrintDrop, ALayoutDroppedOnAPrinterButtonPrintsItsPagesAndTheOpenLayoutStays) {
    CMainFrame* frame = CMainFrame::Get();
    GPDocument* document = OpenDocument();
    ASSERT_NE(document, nullptr);
    CLayoutSetting* open = document->Core().GetLayout();
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->Texts().printerName, kShippedFileQueue);
    // A different page count makes any leak of the dropped layout into the open one visible.
    ASSERT_NE(open->GetPageNumber(), 2) << "the open layout must differ from the dropped one";
    CPrinterManager* manager = CPrinterManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    const std::string layoutBefore = DumpLayout(*open);
    const wxString titleBefore = frame->GetTitle();
    std::string devModeBefore;
    // A result of 1 or more means devModeBefore was filled.
    ASSERT_GE(manager->GetDevMode(&devModeBefore), 1);

    const fs::path folder = run->Root() / "Auftrag";
    fs::create_directories(folder);
    const fs::path dropped = folder / "Hochzeit.kqf";
    std::unique_ptr<CLayoutSetting> job = TwoPageJob(*open, folder);
    ASSERT_NE(job, nullptr);
    ASSERT_TRUE(SaveLayoutXml(dropped, *job));

    RunningApp().Core()->Preferences().directPrintPrinters = {kShippedFileQueue, "", "", "", "", "", "", ""};
    // Toggled unconditionally, so the window must be closed when this test starts.
    wxCommandEvent toggle(wxEVT_MENU, ToWxId(CDirectPrintDlg::kToggleCommand));
    frame->GetEventHandler()->ProcessEvent(toggle);
    CDirectPrintDlg* window = CDirectPrintDlg::Instance();
    ASSERT_NE(window, nullptr);
    Settle();
    ASSERT_EQ(window->Button(0)->GetLabel().utf8_string(), kShippedFileQueue);
    // Snapshot of the temp folder, compared after the print to find leftover job files.
    const std::set<fs::path> tempBefore = FilesUnder(TempFolder());

    // As a drop arrives from the toolkit on the button.
    auto* target = dynamic_cast<wxFileDropTarget*>(window->Button(0)->GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxArrayString names;
    names.Add(wxString::FromUTF8(PathText(dropped)));
    run->Hook().shown.clear();
    EXPECT_TRUE(target->OnDropFiles(5, 5, names));
    // OnDropFiles returns before anything is printed; the print runs after the drop.
    EXPECT_TRUE(PdfsIn(run->Output()).empty()) << "nothing prints inside the drag";
    ASSERT_TRUE(WaitUntil([&] { return !PdfsIn(run->Output()).empty() && !DirectPrintState::Running(); }))
        << "the dropped layout did not print";

    EXPECT_EQ(run->Hook().shown, std::vector<std::string>{LoadString(IDS_DIRECT_PRINT_NO_EDITING)});
    // Exactly one file, the dropped file's name with .pdf appended, and no unfinished part file.
    ASSERT_EQ(FilesUnder(run->Output()), std::set<fs::path>{"Hochzeit.kqf.pdf"}) << "one proof, no part file";
    EXPECT_EQ(FilesUnder(TempFolder()), tempBefore) << "no band, spool or picture file of the job is left";
    EXPECT_FALSE(DirectPrintState::Running());
    // Direct-print mode is off again and no one holds the render lock.
    EXPECT_EQ(RunningApp().Core()->Preferences().directPrint, 0);
    EXPECT_EQ(InstallRenderState().LockOwner(), 0);

    // The open layout, its window and its printer as before.
    EXPECT_EQ(OpenDocument(), document);
    EXPECT_EQ(document->Core().GetLayout(), open);
    EXPECT_EQ(DumpLayout(*open), layoutBefore);
    EXPECT_EQ(frame->GetTitle(), titleBefore);
    std::string devModeAfter;
    manager->GetDevMode(&devModeAfter);
    EXPECT_EQ(devModeAfter, devModeBefore);
    EXPECT_EQ(manager->CurrentPrinter(), kShippedFileQueue);
    EXPECT_EQ(manager->GetLayout(), open);

    window->Raise();
    Settle();
    Shot(window, "ui-direct-print-drop.png");
    Shot(frame, "ui-direct-print-drop-main-window.png");

    const std::optional<std::string> info = PdfInfo(run->Output() / "Hochzeit.kqf.pdf", 1, 2);
    // The page checks need the pdfinfo tool and are skipped without it.
    if (!info) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_NE(info->find("Pages: 2\n"), std::string::npos) << *info;
    // 595.3 by 841.9 points is A4, so both pages kept the job's paper.
    EXPECT_NE(info->find("Page 1 size: 595.3 x 841.9 pts"), std::string::npos) << *info;
    EXPECT_NE(info->find("Page 2 size: 595.3 x 841.9 pts"), std::string::npos) << *info;
}

// A stored banner whose pictures need more than its roll is refused with the message
// the layout window gives for it; nothing is printed and the open layout stays.
TEST_F(DirectPrintDrop, ABannerPastItsRollIsRefusedWithTheLayoutWindowsMessage) {
    GPDocument* document = OpenDocument();
    ASSERT_NE(document, nullptr);
    CLayoutSetting* open = document->Core().GetLayout();
    ASSERT_NE(open, nullptr);
    const std::string layoutBefore = DumpLayout(*open);

    const fs::path folder = run->Root() / "Rolle";
    fs::create_directories(folder);
    std::unique_ptr<CLayoutSetting> banner = RunningApp().Core()->CreateDefaultLayout(open, nullptr);
    ASSERT_NE(banner, nullptr);
    // A banner, not a free layout, on the file queue, with a 300 mm roll and forty pictures added.
    banner->SetFree(0);
    banner->SetBanner(1);
    banner->SetBannerLength(3000);  // 300 mm of roll
    banner->Texts().printerName = kShippedFileQueue;
    for (int i = 0; i < 40; ++i) AddJpegItem(*banner, folder / ("p" + std::to_string(i) + ".jpg"), 720, 720, 90);
    for (CLayoutObj* item = banner->GetFirstItem(); item; item = item->NextItem())
        if (auto* image = dynamic_cast<CImageObj*>(item)) ApplyLayoutColorSettings(*image);
    const fs::path dropped = folder / "Rolle.kqf";
    ASSERT_TRUE(SaveLayoutXml(dropped, *banner));

    CDirectPrintDlg* window = ShowDirectPrintWindow();
    ASSERT_NE(window, nullptr);
    const std::set<fs::path> printedBefore = FilesUnder(run->Output());
    run->Hook().shown.clear();
    // The wait ends once messages came and the direct print has stopped, here without any print.
    DropOnFirstButton(*window, dropped, run->Hook().shown);

    // The no-editing notice first, then the layout window's page-count message that refuses the
    // print.
    EXPECT_EQ(run->Hook().shown,
              (std::vector<std::string>{LoadString(IDS_DIRECT_PRINT_NO_EDITING), LoadString(IDS_PAGE_COUNT_LIMIT)}));
    EXPECT_EQ(FilesUnder(run->Output()), printedBefore) << "nothing printed";
    EXPECT_FALSE(DirectPrintState::Running());
    EXPECT_EQ(OpenDocument(), document);
    EXPECT_EQ(document->Core().GetLayout(), open);
    EXPECT_EQ(DumpLayout(*open), layoutBefore);
    window->Raise();
    Repaint(window);
    Shot(window, "ui-direct-print-refused.png");
}

// A file dropped while a print started with "Jetzt drucken" runs is not printed, as the
// menu command would not start then: the user is told that a print runs. That print ends
// as it would have, whole, and the open layout stays as it was.
TEST_F(DirectPrintDrop, AFileDroppedWhileAPrintFromTheMenuRunsIsRefusedAndThatPrintEndsWhole) {
    GPDocument* document = OpenDocument();
    ASSERT_NE(document, nullptr);
    CLayoutSetting* open = document->Core().GetLayout();
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->Texts().printerName, kShippedFileQueue);
    // Pictures enough that the print lets events through before it ends.
    const fs::path folder = run->Root() / "Menue";
    fs::create_directories(folder);
    // Four 1200 by 800 pictures are added to the open layout so its menu print lasts long enough
    // to let events through.
    for (int i = 0; i < 4; ++i) {
        JpegFixture picture;
        picture.width = 1200;
        picture.height = 800;
        // Red varies with the picture's index and green across its width.
        picture.pixel = [i](int x, int, uint8_t* c) { c[0] = uint8_t(40 * i), c[1] = uint8_t(x / 5), c[2] = 90; };
        const fs::path path = folder / ("bild" + std::to_string(i) + ".jpg");
        WriteBytes(path, EncodeJpeg(picture));
        ASSERT_EQ(document->Core().AddImageFile(path), 1);
    }
    Settle();
    // The open layout's page count, checked against the menu print's PDF at the end.
    const int pages = open->GetPageNumber();
    const std::string layoutBefore = DumpLayout(*open);
    std::unique_ptr<CLayoutSetting> job = TwoPageJob(*open, folder);
    ASSERT_NE(job, nullptr);
    const fs::path dropped = folder / "Nachbestellung.kqf";
    ASSERT_TRUE(SaveLayoutXml(dropped, *job));

    CDirectPrintDlg* window = ShowDirectPrintWindow();
    ASSERT_NE(window, nullptr);
    // Earlier PDFs are removed so the one found later is the menu print's.
    for (const fs::path& pdf : PdfsIn(run->Output())) fs::remove(pdf);
    run->Hook().shown.clear();
    // Once the menu's print lets events through, the file arrives on the first button.
    std::optional<DirectPrintResult> result;
    bool returned = false;
    // Queued before the menu print starts and queued again until a print job runs, so it fires
    // inside the print's event processing; result or returned stops it.
    std::function<void()> during = [&] {
        if (result || returned) return;
        if (!PrintJob::AnyRunning()) {
            wxTheApp->CallAfter(during);
            return;
        }
        const wxRect button = window->Button(0)->GetRect();
        // Drops at five pixels inside the first button and keeps the result for the checks below.
        result = window->DropAt(button.GetPosition() + wxPoint(5, 5), {dropped});
        EXPECT_TRUE(PrintJob::AnyRunning()) << "the menu's print ended inside the drop";
    };
    wxTheApp->CallAfter(during);
    // Runs the print to its end; during fires inside it.
    MenuCommand(kCmdPrint);
    // Set once the print command has returned, so a still-queued during does nothing.
    returned = true;
    std::vector<fs::path> pdfs;
    EXPECT_TRUE(WaitUntil([&] {
        pdfs = PdfsIn(run->Output());
        // The print is over when a PDF exists, its part file is gone and no job runs.
        return !pdfs.empty() && !fs::exists(pdfs[0].string() + ".part") && !PrintJob::AnyRunning();
    })) << "the menu's print did not end";

    // No result means during never found a running print and no drop took place.
    ASSERT_TRUE(result.has_value()) << "the print let no events through";
    EXPECT_EQ(*result, DirectPrintResult::Refused);
    // The only message is the notice that a print is running.
    EXPECT_EQ(run->Hook().shown, std::vector<std::string>{LoadString(IDS_DIRECT_PRINT_RUNNING)});
    pdfs = PdfsIn(run->Output());
    ASSERT_EQ(pdfs.size(), 1u) << "the menu's print alone";
    // The single PDF is not named after the dropped file.
    EXPECT_EQ(pdfs[0].filename().string().find("Nachbestellung"), std::string::npos) << "the dropped file printed";
    EXPECT_FALSE(fs::exists(pdfs[0].string() + ".part"));
    EXPECT_FALSE(DirectPrintState::Running());
    EXPECT_FALSE(PrintJob::AnyRunning());
    EXPECT_EQ(InstallRenderState().LockOwner(), 0);
    EXPECT_EQ(OpenDocument(), document);
    EXPECT_EQ(document->Core().GetLayout(), open);
    EXPECT_EQ(DumpLayout(*open), layoutBefore);
    EXPECT_EQ(CPrinterManager::GetInstance()->GetLayout(), open);
    window->Raise();
    Repaint(window);
    Shot(window, "ui-direct-print-during-menu-print.png");

    // The menu's PDF must hold exactly the open layout's page count.
    const std::optional<std::string> info = PdfInfo(pdfs[0], 1, pages);
    if (!info) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_NE(info->find("Pages: " + std::to_string(pages) + "\n"), std::string::npos) << *info;
}

}  // namespace
}  // namespace vx::test
