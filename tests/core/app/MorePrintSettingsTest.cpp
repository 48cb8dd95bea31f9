/*
 * Tests RunMorePrintSettings, which runs the print presets dialog on a layout bound to the shipped
 * printer "P44" and reports its effects through logged hooks. The fixture gives the layout two
 * image items, each with a 2 × 1 32-bit working bitmap. It syncs the layout with the driver and
 * marks the printer row before the run. On OK in black, the pictures turn grey and the dialog's
 * marks are added. On Cancel, the layout, the driver settings, the printer and the marks are all
 * put back. Both paths must leave no layout snapshot alive.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../printing/PrinterTestSupport.h"
#include "app/MorePrintSettings.h"
#include "app/TemplateChangeMarks.h"
#include "host/PrintPresetsDialog.h"
#include "imaging/DibBuffer.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "platform/system/Folders.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"

namespace vx::test {
namespace {

struct FakePresetsDialog : PrintPresetsDialog {
    std::function<void(CLayoutSetting&, TemplateChangeMarks&)> change;
    bool ok = true;
    int runs = 0;
    // Counts the run, applies `change` to the layout and marks, then answers `ok`.
    bool Run(CLayoutSetting& layout, TemplateChangeMarks& marks) override {
        ++runs;
        if (change) change(layout, marks);
        return ok;
    }
};

/// The B,G,R,A bytes of an image item's working bitmap.
std::vector<uint8_t> Pixels(const CImageObj& item) {
    std::vector<uint8_t> bytes;
    if (!item.GetWorkingTempBuffer() || !item.GetWorkingTempBuffer()->ReadAll(bytes) ||
        bytes.size() < DibBuffer::kHeaderBytes)
        return {};
    return {bytes.begin() + DibBuffer::kHeaderBytes, bytes.end()};
}

class MorePrintSettings : public testing::Test {
protected:
    MorePrintSettings() {
        EXPECT_TRUE(CreateTempFolder());
        layout = f.BoundLayout("P44");
        layout->SetColor(2);
        layout->SetOrientation(1);
        for (int i = 0; i < 2; ++i) {
            AddImage(*layout, 100 + 1000 * i, 200);
        }
        for (CLayoutObj* o = layout->GetFirstItem(); o; o = o->NextItem()) {
            Rect16 r;
            r.Set(0, 0, 2, 1);
            DibBuffer* raw = nullptr;
            // A 32-bit buffer for the rectangle (0, 0, 2, 1) holds two pixels of four bytes each;
            // both are filled with the same bytes.
            EXPECT_EQ(DibBuffer::Create(&raw, 32, r), 0);
            const uint8_t blue[4] = {0, 0, 255, 255};
            for (int p = 0; p < 2; ++p) std::memcpy(DibBuffer::GetBits(raw) + 4 * p, blue, 4);
            EXPECT_TRUE(static_cast<CImageObj*>(o)->SetWorkingBitmap(DibBufferPtr(raw)));
        }
        SettingsChangeRecord record;
        // The driver now holds the layout's settings, which the cancel test compares against
        // afterwards.
        EXPECT_TRUE(f.manager->SyncLayoutAndDriver(&record, true, 0, false, true));
        // Marked before the run, so the tests can show that no existing mark is cleared.
        marks.Mark(kRowPrinter);
        // Each hook appends to `log`, so a test can check which hooks ran and in what order.
        hooks.refreshControls = [this](bool keep) { log.push_back(keep ? "refresh 1" : "refresh 0"); };
        hooks.updateViews = [this](int hint) { log.push_back("views " + std::to_string(hint)); };
        hooks.redrawLayout = [this] { log.push_back("redraw"); };
        hooks.clearUndo = [this] { log.push_back("clear undo"); };
    }
    bool Run() { return RunMorePrintSettings(dialog, *f.manager, *layout, marks, hooks); }

    TestRoot root;
    // Points the temp folder into the test root while the fixture lives.
    ScopedEnv temp{"VELLICOREX_TEMP_DIR", (root.Path() / "temp").string()};
    ShippedPrinters f;
    std::unique_ptr<CLayoutSetting> layout;
    TemplateChangeMarks marks;
    FakePresetsDialog dialog;
    MorePrintSettingsHooks hooks;
    std::vector<std::string> log;
};

TEST_F(MorePrintSettings, OkInBlackGreysThePicturesAndAddsTheDialogsMarks) {
    dialog.change = [](CLayoutSetting& l, TemplateChangeMarks& m) {
        l.SetColor(1);
        m.Mark(kRowInk);
    };
    // In black, each pixel comes out as 76, 76, 76 with alpha kept at 255, and colour matching is
    // set to the printer.
    EXPECT_TRUE(Run());
    const std::vector<uint8_t> grey{76, 76, 76, 255, 76, 76, 76, 255};
    for (CLayoutObj* o = layout->GetFirstItem(); o; o = o->NextItem())
        EXPECT_EQ(Pixels(*static_cast<CImageObj*>(o)), grey);
    EXPECT_EQ(layout->GetColorMatchPrinter(), 1);
    EXPECT_TRUE(marks.IsMarked(kRowPrinter)) << "no mark is cleared";
    EXPECT_TRUE(marks.IsMarked(kRowInk));
    // OK refreshes the controls keeping their state, updates the views with hint 1, then clears
    // the undo.
    EXPECT_EQ(log, (std::vector<std::string>{"refresh 1", "views 1", "clear undo"}));
    EXPECT_EQ(f.layouts.snapshotsAlive, 0);
}

// OK in colour shows the pictures and the stamp in colour again: InkBackToColour's, on
// pictures from files.

TEST_F(MorePrintSettings, CancelPutsLayoutAndPrinterBackAndKeepsTheMarks) {
    const std::string before = DumpLayout(*layout);
    std::string settingsBefore;
    f.manager->GetDevMode(&settingsBefore);
    const TemplateChangeMarks marksBefore = marks;
    dialog.ok = false;
    // The dialog pushes its changes through the driver too, so a Cancel must restore the driver as
    // well as the layout.
    dialog.change = [this](CLayoutSetting& l, TemplateChangeMarks& m) {
        // The dialog changes live through the driver.
        l.SetOrientation(2);
        l.SetColor(1);
        SettingsChangeRecord record;
        EXPECT_TRUE(f.manager->SyncLayoutAndDriver(&record, true, 0, false, true));
        m.Mark(kRowOrientation);
        m.Mark(kRowInk);
    };
    EXPECT_FALSE(Run());
    EXPECT_EQ(DumpLayout(*layout), before);
    std::string settings;
    f.manager->GetDevMode(&settings);
    EXPECT_EQ(settings, settingsBefore);
    EXPECT_EQ(f.manager->CurrentPrinter(), "P44");
    EXPECT_EQ(marks.flags, marksBefore.flags);
    // Cancel refreshes, redraws and updates the views, but never clears the undo.
    EXPECT_EQ(log, (std::vector<std::string>{"refresh 1", "redraw", "views 1"}));
    EXPECT_EQ(f.layouts.snapshotsAlive, 0);
}

}  // namespace
}  // namespace vx::test
