#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/image.h>

#include "ui/support/BannerJob.h"
#include "ui/support/ProgramRun.h"
#include "ui/support/RunningProgramTest.h"
#include "app/TemplateGenerator.h"
#include "document/LayoutDocument.h"
#include "host/HostService.h"
#include "host/ToolWindows.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/PageGeometry.h"
#include "platform/system/Folders.h"
#include "platform/system/StringTable.h"
#include "support/RunCommand.h"
#include "support/printing/FileQueueOutput.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/document/GPDocument.h"
#include "ui/shell/CommandIds.h"

namespace fs = std::filesystem;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx::test {
namespace {

GPDocument* ActiveDocument() {
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    return dynamic_cast<GPDocument*>(manager ? manager->GetCurrentDocument() : nullptr);
}

/// Lets the program work until done() or about seconds have passed.
bool PumpUntil(const std::function<bool()>& done, int seconds) {
    for (int i = 0; i < seconds * 50; ++i) {
        if (done()) return true;
        Settle(1);
        wxMilliSleep(20);
    }
    return done();
}

/// The program with a file queue for each printer model, the roll printer's among them,
/// printing into a folder of the suite's own.
class BannerRollWindow : public FileQueueSuite {
protected:
    static void SetUpTestSuite() {
        run = new FileQueueRun(
            [](const fs::path& user, const fs::path& output) { WriteModelQueueFile(user, output); });
        if (CMainFrame* frame = CMainFrame::Get()) frame->SetSize(wxSize(1100, 900));
        Settle(20);
    }
};

/// New from "Banner_Rolle", Load image with ten camera pictures: the roll takes four,
/// one message says why the fifth was refused, and the print ends in paper, not in a
/// strip of the pictures that did not fit.
TEST_F(BannerRollWindow, LoadImageFillsTheRollAndThePrintEndsInPaper) {
    const std::vector<fs::path> pictures = WriteCameraPictures(run->Root() / "Kamera");
    ChosenTemplate banner;
    banner.path = UserFolder() / "Templates" / "Banner_Rolle.kqt";
    ASSERT_TRUE(fs::is_regular_file(banner.path)) << banner.path;
    {
        ScopedHostService<SettingsDialogs> chooser(&banner);
        MenuCommand(kCmdNew);
    }
    GPDocument* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    CLayoutSetting* layout = doc->Core().GetLayout();
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(layout->GetBanner());
    ASSERT_FALSE(layout->GetFree());

    run->Hook().shown.clear();
    {
        ChosenPictures files;
        files.files = pictures;
        ScopedHostService<ToolWindows> dialog(&files);
        MenuCommand(kCmdLoadImage);
    }
    Settle(20);
    EXPECT_EQ(run->Hook().shown, std::vector<std::string>{LoadString(IDS_PAGE_COUNT_LIMIT)});
    std::vector<const CImageObj*> images;
    for (const CLayoutObj* item = layout->GetFirstItem(); item; item = item->NextItem())
        if (item->GetKind() == kKindImage) images.push_back(static_cast<const CImageObj*>(item));
    EXPECT_EQ(images.size(), 4u);
    const LayoutRect roll = GetMarginRect(*layout);
    for (const CImageObj* image : images) {
        const LayoutRect r = image->GetRect();
        EXPECT_TRUE(r.left >= roll.left && r.top >= roll.top && r.right <= roll.right && r.bottom <= roll.bottom)
            << image->GetFilePath().filename() << " (" << r.left << ", " << r.top << ") - (" << r.right << ", "
            << r.bottom << ") on a roll of (" << roll.left << ", " << roll.top << ") - (" << roll.right << ", "
            << roll.bottom << ")";
    }
    EXPECT_EQ(layout->GetPageNumber(), 1);
    Repaint(CMainFrame::Get());
    Shot(CMainFrame::Get(), "banner/banner-roll-four-pictures.png");

    // Print through the roll printer's file queue.
    run->Hook().shown.clear();
    MenuCommand(kCmdPrint);
    std::vector<fs::path> pdfs;
    EXPECT_TRUE(PumpUntil(
        [&] {
            pdfs = PdfsIn(run->Output());
            return pdfs.size() == 1 && !fs::exists(pdfs[0].string() + ".part");
        },
        300))
        << run->Hook().shown.size() << " message(s)";
    ASSERT_EQ(pdfs.size(), 1u);
    Settle(20);

    // 1682 mm of roll: two A1 lengths, the second one ending in paper.
    const std::optional<std::string> info = PdfInfo(pdfs[0], 1, 2);
    if (!info || std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are not installed";
    EXPECT_NE(info->find("Pages: 2\n"), std::string::npos) << *info;
    EXPECT_NE(info->find("Page 2 size: 1683.8 x 2383.9 pts"), std::string::npos) << *info;
    fs::create_directories(OutputFolder() / "banner");
    const fs::path last = OutputFolder() / "banner" / "banner-roll-printed-end";
    RunCommand("pdftoppm -r 10 -png -singlefile -f 2 -l 2 '" + pdfs[0].string() + "' '" + last.string() + "'");
    wxImage page;
    ASSERT_TRUE(page.LoadFile(last.string() + ".png", wxBITMAP_TYPE_PNG));
    const auto picture = [&](int x, int y) { return page.GetBlue(x, y) > page.GetRed(x, y) + 60; };
    // At 10 pixels per inch a row is 2.5 mm: the last 25 mm hold no picture, the page's
    // top does.
    int pictureAtTop = 0, pictureAtEnd = 0;
    for (int x = 0; x < page.GetWidth(); ++x) {
        pictureAtTop += picture(x, 2);
        for (int y = page.GetHeight() - 10; y < page.GetHeight(); ++y) pictureAtEnd += picture(x, y);
    }
    EXPECT_GT(pictureAtTop, page.GetWidth() / 2) << "the pictures run onto the second length";
    EXPECT_EQ(pictureAtEnd, 0) << "a strip of picture at the end of the roll";
}

}  // namespace
}  // namespace vx::test
