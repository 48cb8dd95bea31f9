/*
 * Tests LoadDocumentSettings, which binds a layout to the printer manager and chooses a printer
 * from the layout's stored model and name. It then lets the driver fill in the settings and lays
 * the document out again on that printer's paper. A success is reported through one marks record
 * and the zoom, refresh and views hooks, in that order. A failure must leave the layout as it was,
 * show exactly one message and call no hook.
 */
#include <gtest/gtest.h>

#include "PrinterTestSupport.h"
#include "model/Relayout.h"
#include "platform/system/StringTable.h"
#include "printing/PrintSettingsPaneController.h"
#include "support/RecordingPorts.h"

namespace vx::test {
namespace {

// Members are built in declaration order, so calls exists before pane, whose hooks capture this
// and append to it.
struct BindingFixture {
    ShippedPrinters f;
    RecordingMarks marks;
    RecordingMessagePort messages;
    ScopedPorts ports{&messages};
    std::vector<std::string> calls;
    PrintSettingsPaneController pane{*f.manager, marks,
                                     {[this] { calls.push_back("zoom"); },
                                      [this](bool keep) { calls.push_back(keep ? "refresh 1" : "refresh 0"); },
                                      [this](int hint) { calls.push_back("views " + std::to_string(hint)); }}};
};

TEST(PrintSettingsPaneBinding, ChoosesThePrinterOfTheLayout) {
    struct Case {
        const char* what;
        std::string model, name;
        std::string printer;
        bool printerMarked;
    };
    // A matching name wins; otherwise the model decides; with neither, the first supported printer
    // is used. The printer is marked as changed only when a stored name was not honoured, not when
    // no name was stored.
    const Case cases[] = {
        {"model and name found", "TEVRA Proof 24", "P24", "P24", false},
        {"model only", "TEVRA Proof A3", "Büro", "PA3", false},
        // The supported printers are listed in byte order: "P24" comes first.
        {"neither", "TEVRA Anders", "Büro", "P24", true},
        {"no name", "TEVRA Anders", "", "P24", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BindingFixture t;
        auto layout = std::make_unique<CLayoutSetting>(true);
        layout->Texts().printerModel = c.model;
        layout->Texts().printerName = c.name;
        // A picture placed by hand on the second sheet of A4 across, the paper each
        // printer gives a new layout, and the program's own relayout behind the services.
        AddImage(*layout, 100, 4000);
        // Routes the services' relayout to the program's own Relayout, so the page count reflects
        // the paper of the chosen printer.
        t.f.layouts.onRelayout = [](CLayoutSetting& l) { vx::Relayout(l); };
        ASSERT_TRUE(t.pane.LoadDocumentSettings(*layout));
        EXPECT_EQ(t.f.manager->GetLayout(), layout.get());
        EXPECT_EQ(layout->Texts().printerName, c.printer);
        EXPECT_EQ(t.f.manager->CurrentPrinter(), c.printer);
        ASSERT_EQ(t.marks.marked.size(), 1u);
        // The single marks record has the printer flag set only in the "neither" case.
        EXPECT_EQ(t.marks.marked[0][SettingsChangeRecord::kPrinter] != 0, c.printerMarked);
        EXPECT_EQ(t.calls, (std::vector<std::string>{"zoom", "refresh 0", "views 1"}));
        EXPECT_TRUE(t.messages.shown.empty());
        EXPECT_EQ(layout->GetPageNumber(), 2) << "laid out on the chosen printer's paper";
    }
}

// A queue that went away and a driver that refuses leave the layout and say why.
TEST(PrintSettingsPaneBinding, FailuresLeaveTheLayout) {
    {
        BindingFixture t;
        auto layout = std::make_unique<CLayoutSetting>(true);
        layout->Texts().printerModel = "TEVRA Proof 24";
        layout->Texts().printerName = "P24";
        std::erase_if(t.f.queues.queues, [](const PrintQueue& q) { return q.name == "P24"; });
        const std::string before = DumpLayout(*layout);
        EXPECT_FALSE(t.pane.LoadDocumentSettings(*layout));
        EXPECT_EQ(t.messages.Ids(), (std::vector<int>{IDS_PRINTER_NOT_OPENED}));
        EXPECT_EQ(DumpLayout(*layout), before);
        EXPECT_TRUE(t.calls.empty());
        EXPECT_TRUE(t.marks.marked.empty());
    }
    // failCall makes the n-th driver-module call fail; n grows until a load makes fewer than n
    // calls, so every call position has been made to fail once.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        BindingFixture t;
        auto layout = std::make_unique<CLayoutSetting>(true);
        layout->Texts().printerModel = "TEVRA Proof 44";
        layout->Texts().printerName = "P44";
        layout->SetOrientation(2);
        layout->SetPaperSize(8);
        const std::string before = DumpLayout(*layout);
        t.f.modules.failCall = n;
        const bool ok = t.pane.LoadDocumentSettings(*layout);
        // Reset before the checks so later calls in this pass cannot fail too.
        t.f.modules.failCall = 0;
        // Fewer calls than n means nothing failed, so the load must have succeeded and every
        // position has been covered.
        if (static_cast<int>(t.f.modules.calls.size()) < n) {
            EXPECT_TRUE(ok);
            break;
        }
        // The manager's invariant must hold after every failure point, whether or not the load got
        // past it.
        ExpectPrinterInvariant(*t.f.manager);
        // A failure the load worked around still counts as success; only real failures need the
        // checks below.
        if (ok) continue;
        EXPECT_TRUE(t.calls.empty());
        EXPECT_TRUE(t.marks.marked.empty());
        ASSERT_EQ(t.messages.shown.size(), 1u);
        // On failure the layout stays bound to the manager, yet its content matches the dump taken
        // before the load.
        EXPECT_EQ(t.f.manager->GetLayout(), layout.get());
        EXPECT_EQ(DumpLayout(*layout), before);
    }
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

// The program's defaults leave source, media and ink to the driver: filling them in is
// no change to a template. The same values read from a file are.
TEST(PrintSettingsPaneBinding, OnlyALayoutFromAFileMarksWhatTheDriverChanged) {
    // The same defaults are loaded once as a template and once as a layout carrying a document
    // path.
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "from a file" : "from the defaults");
        BindingFixture t;
        auto layout = std::make_unique<CLayoutSetting>(true);
        layout->Texts().printerModel = "TEVRA Proof 44";
        layout->Texts().printerName = "P44";
        layout->SetDefaultSource(0);
        layout->SetMediaType(0);
        layout->SetColor(0);
        // A document path is what makes the layout count as read from a file.
        if (fromFile) layout->Texts().documentPath = "/fotos/Karte.kqf";
        ASSERT_TRUE(t.pane.LoadDocumentSettings(*layout));
        ASSERT_EQ(t.marks.marked.size(), 1u);
        const SettingsChangeRecord& r = t.marks.marked[0];
        // Source and media are marked only for the file, and the printer is never marked, because
        // both name and model match P44.
        EXPECT_EQ(r[SettingsChangeRecord::kSource] != 0, fromFile);
        EXPECT_EQ(r[SettingsChangeRecord::kMedia] != 0, fromFile);
        EXPECT_EQ(r[SettingsChangeRecord::kPrinter], 0);
        EXPECT_NE(layout->GetMediaType(), 0) << "the driver's values are taken either way";
    }
}

}  // namespace
}  // namespace vx::test
