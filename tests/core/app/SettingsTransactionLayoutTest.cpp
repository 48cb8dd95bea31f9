// A print-settings change that stands lays the layout out again on the program's own
// bindings: the pictures flow across the new paper and the pages are counted anew; the
// snapshot taken for a roll-back is let go and nothing is rolled back or refreshed.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "../printing/PrinterTestSupport.h"
#include "app/AppCore.h"
#include "app/StartupBindings.h"
#include "app/TemplateChangeMarks.h"
#include "imaging/TempBuffer.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/PageGeometry.h"
#include "model/Relayout.h"
#include "platform/system/Folders.h"
#include "printing/SettingsTransaction.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"

namespace vx::test {
namespace {

constexpr int16_t kA3 = 8;
constexpr int16_t kA2 = 257;

std::vector<LayoutPoint> Positions(const CLayoutSetting& layout) {
    std::vector<LayoutPoint> at;
    for (const CLayoutObj* item = layout.GetFirstItem(); item; item = item->NextItem())
        at.push_back(GetItemPosition(*item));
    return at;
}

TEST(SettingsTransaction, AChangeThatStandsIsMarkedAndLaidOut) {
    TestRoot root;
    ScopedEnv temp{"VELLICOREX_TEMP_DIR", (root.Path() / "temp").string()};
    RecordingMessagePort messages;
    ScopedPorts ports{&messages};
    ASSERT_TRUE(CreateTempFolder());
    AppCore app{root.Path()};
    app.SetScreenWidth(1280);
    ASSERT_TRUE(app.InitAppDefaults());
    RecordingShell shell;
    StartupBindings bindings{{&app, &shell}};
    ShippedPrinters f;
    bindings.BindPrinterManager(*f.manager);
    {
        std::unique_ptr<CLayoutSetting> layout = f.BoundLayout("P44");
        layout->SetColor(2);
        layout->SetOrientation(1);
        layout->SetAutoMode(1);
        layout->SetPaperSize(kA3);
        layout->SetAlign(LayoutPoint{1, 1});  // rows from the left, along their tops
        // Six pictures of 800 x 600 units placed by hand one below the other, over several sheets.
        for (int i = 0; i < 6; ++i) {
            AddImage(*layout, 100, 200 + 4300 * i);
        }
        for (CLayoutObj* item = layout->GetFirstItem(); item; item = item->NextItem()) item->SetSize(800, 600);
        // A picture with a description: the snapshot of the layout shares its bitmap.
        auto* picture = static_cast<CImageObj*>(layout->GetFirstItem());
        picture->SetDescription(ImageDescription{0, 800, 600, 72, 72, 24, std::nullopt});
        const TempBuffer* pixels = picture->GetWorkingTempBuffer();
        ASSERT_NE(pixels, nullptr);
        const int32_t held = pixels->RefCount();
        SettingsChangeRecord synced;
        ASSERT_TRUE(f.manager->SyncLayoutAndDriver(&synced, true, 0, false, true));
        ASSERT_EQ(RecountPages(*layout), 1);
        const std::vector<LayoutPoint> byHand = Positions(*layout);
        ASSERT_GT(layout->GetPageNumber(), 1);
        ASSERT_EQ(layout->GetPageMax(), 35) << "15 m of A3";

        TemplateChangeMarks marks;
        int refreshes = 0;
        SettingsTransaction transaction(*f.manager, marks, {nullptr, [&refreshes] { ++refreshes; }});
        SettingsChange paper;
        paper.write = [](CLayoutSetting& l) { l.SetPaperSize(kA2); };
        SettingsChangeRecord record;
        ASSERT_TRUE(transaction.Run(paper, record)) << testing::PrintToString(messages.Ids());
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(layout->GetPaperSize(), kA2);
        EXPECT_EQ(record[SettingsChangeRecord::kPaperSize], 1);
        EXPECT_TRUE(marks.IsMarked(kRowPaperSize));
        EXPECT_EQ(refreshes, 0) << "the pane is refreshed after a roll-back only";
        EXPECT_EQ(pixels->RefCount(), held + 1) << "held by the layout and slot 0's copy: the snapshot is let go";
        EXPECT_EQ(layout->GetPageMax(), 25) << "15 m of A2";

        // Laid out again: the pictures flow side by side across the width of A2, where
        // all six fit, each within the paper.
        const std::vector<LayoutPoint> flowed = Positions(*layout);
        EXPECT_NE(flowed, byHand);
        std::set<int32_t> columns;
        for (const LayoutPoint& at : flowed) {
            columns.insert(at.x);
            EXPECT_GE(at.x, 0);
            EXPECT_LE(at.x + 800, layout->GetPaper().x);
        }
        EXPECT_EQ(columns.size(), 6u) << "six pictures to a row of A2";
        EXPECT_EQ(layout->GetPageNumber(), 1) << "the one row on one page";
        f.manager->BindLayout(nullptr);
    }
    RemoveTempFolder();
}

}  // namespace
}  // namespace vx::test
