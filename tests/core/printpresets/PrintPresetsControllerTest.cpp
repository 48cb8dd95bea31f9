/*
 * Tests PrintPresetsController by building a fresh PresetsFixture for each case, applying one
 * change through the controller, and checking the layout values, current printer, device settings,
 * marked setting rows, refresh count and shown questions. The fixture syncs the layout with the
 * driver, snapshots layout and settings, and clears the recorded driver calls. Only then does it
 * create the controller, with hooks that mark rows and count refreshes. As a result,
 * ExpectUnchanged and the call log reflect only what the controller did. The failure test sets
 * failCall to make the n-th recorded driver call fail and expects a full rollback with one
 * message.
 */
#include <gtest/gtest.h>

#include "../printing/PrinterTestSupport.h"
#include "app/TemplateChangeMarks.h"
#include "platform/system/StringTable.h"
#include "printing/PrintPresetsController.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"

namespace vx::test {
namespace {

using Strings = std::vector<std::string>;

// Probes every row from 0 to kTemplateSettingRows - 1, so the result is in ascending order; tests
// compare it to exact vectors, which makes that order part of the check, and an empty vector means
// no row was marked.
std::vector<int> MarkedRows(const TemplateChangeMarks& marks) {
    std::vector<int> rows;
    for (int r = 0; r < kTemplateSettingRows; ++r)
        if (marks.IsMarked(r)) rows.push_back(r);
    return rows;
}

// A reconciled portrait colour layout on "P44", laid out automatically, and the dialog's
// controller with its own marks.
struct PresetsFixture {
    // The prepare callback runs after the standard portrait, colour and automatic settings, so it
    // can override any of them before images are added and the sync runs; each of the images gets
    // a distinct second argument, for example 100, 1100 and 2100 for three images.
    explicit PresetsFixture(int images = 0, std::function<void(CLayoutSetting&)> prepare = {},
                            const std::string& printer = "P44") {
        layout = f.BoundLayout(printer);
        layout->SetOrientation(1);
        layout->SetColor(2);
        layout->SetAutoMode(1);
        layout->SetMediaType(1);
        layout->SetPageNumber(1);
        if (prepare) prepare(*layout);
        for (int i = 0; i < images; ++i) AddImage(*layout, 100 + 1000 * i, 200);
        SettingsChangeRecord record;
        // The sync must come before the snapshots; otherwise ExpectUnchanged would compare against
        // values the sync itself changes.
        EXPECT_TRUE(f.manager->SyncLayoutAndDriver(&record, true, 0, false, true));
        before = DumpLayout(*layout);
        settingsBefore = Settings();
        // Clearing the log leaves only the controller's driver calls, which the failure test
        // counts to tell whether its injected failure was reached.
        f.modules.calls.clear();
        PrintPresetsController::Hooks hooks;
        // Both hooks capture this, so the marks and refresh count they update belong to this
        // fixture object.
        hooks.markRow = [this](int row) { marks.Mark(row); };
        hooks.refresh = [this] { ++refreshes; };
        // The controller is created after the snapshots, so anything its construction changes
        // would show up in ExpectUnchanged.
        controller = std::make_unique<PrintPresetsController>(*f.manager, *layout, marks, hooks);
    }
    std::string Settings() {
        std::string s;
        f.manager->GetDevMode(&s);
        return s;
    }
    // Checks the printer against "P44", so it only fits fixtures built on the default printer; the
    // manager must also still point at this very layout, and no row may be marked.
    void ExpectUnchanged() {
        EXPECT_EQ(DumpLayout(*layout), before);
        EXPECT_EQ(f.manager->CurrentPrinter(), "P44");
        EXPECT_EQ(Settings(), settingsBefore);
        EXPECT_EQ(f.manager->GetLayout(), layout.get());
        EXPECT_TRUE(MarkedRows(marks).empty());
        ExpectPrinterInvariant(*f.manager);
    }

    ShippedPrinters f;
    std::unique_ptr<CLayoutSetting> layout;
    std::string before, settingsBefore;
    // Declared before controller, which receives it by reference in the constructor; members are
    // destroyed in reverse order, so the controller goes first.
    TemplateChangeMarks marks;
    RecordingMessagePort messages;
    // Initialised after messages by declaration order, so the recording port exists before it is
    // installed.
    ScopedPorts ports{&messages};
    int refreshes = 0;
    // Declared last, so it is destroyed before the layout, marks and manager it was built on.
    std::unique_ptr<PrintPresetsController> controller;
};

// Prepare callback that sets paper size 257, which the printer change test below expects PA3 not
// to keep.
void OnA2Roll(CLayoutSetting& l) { l.SetPaperSize(257); }

// From the 44-inch model to the A3 model: the A2 paper cannot stay, so question 10428
// comes; "Nein" leaves everything, "Ja" marks printer and paper size.
TEST(PrintPresetsController, PrinterChangeAsksBeforeRearrangingAndNoKeepsAll) {
    {
        PresetsFixture t(3, OnA2Roll);
        std::vector<uint32_t> ids;
        // Object ids are recorded so that a "No" answer can be checked to keep the same items in
        // the same order, not just an equal dump.
        for (CLayoutObj* i = t.layout->GetFirstItem(); i; i = i->NextItem()) ids.push_back(i->GetObjectId());
        t.messages.answer = kIdNo;
        EXPECT_FALSE(t.controller->ApplyPrinter("PA3"));
        EXPECT_EQ(t.messages.Ids(), std::vector<int>{IDS_AUTO_REARRANGE});
        EXPECT_EQ(t.messages.shown[0].icon, Icon::Warning);
        t.ExpectUnchanged();
        std::vector<uint32_t> after;
        for (CLayoutObj* i = t.layout->GetFirstItem(); i; i = i->NextItem()) after.push_back(i->GetObjectId());
        EXPECT_EQ(after, ids);
        // A refresh still happens even though the change was refused.
        EXPECT_GE(t.refreshes, 1);
    }
    {
        PresetsFixture t(3, OnA2Roll);
        t.messages.answer = kIdYes;
        EXPECT_TRUE(t.controller->ApplyPrinter("PA3"));
        EXPECT_EQ(t.f.manager->CurrentPrinter(), "PA3");
        EXPECT_EQ(t.layout->Texts().printerName, "PA3");
        EXPECT_NE(t.layout->GetPaperSize(), 257);
        const std::vector<int> rows = MarkedRows(t.marks);
        EXPECT_NE(std::find(rows.begin(), rows.end(), kRowPrinter), rows.end());
        EXPECT_NE(std::find(rows.begin(), rows.end(), kRowPaperSize), rows.end());
        // After rearranging onto the smaller printer, the page number must have been brought
        // within the new page maximum.
        EXPECT_LE(t.layout->GetPageNumber(), t.layout->GetPageMax());
        EXPECT_GE(t.refreshes, 1);
    }
    {
        // The same printer does nothing; an empty layout is not asked about.
        PresetsFixture t(0, OnA2Roll);
        // Reapplying the current printer returns false with no side effects.
        EXPECT_FALSE(t.controller->ApplyPrinter("P44"));
        t.ExpectUnchanged();
        EXPECT_TRUE(t.controller->ApplyPrinter("PA3"));
        // With no items there is nothing to rearrange, so no question is shown.
        EXPECT_TRUE(t.messages.shown.empty());
    }
}

// The paper page's changes: the layout values and the rows they mark.
TEST(PrintPresetsController, PaperPageChangesSetValuesAndMarks) {
    {
        SCOPED_TRACE("source to roll");
        PresetsFixture t;
        // Switching to source 256 also sets the banner flag to 1, which marks the banner length
        // row next to the source row.
        EXPECT_TRUE(t.controller->ApplySource(256));
        EXPECT_EQ(t.layout->GetDefaultSource(), 256);
        EXPECT_EQ(t.layout->GetBanner(), 1);
        std::vector<int> rows = MarkedRows(t.marks);
        EXPECT_TRUE(std::find(rows.begin(), rows.end(), kRowPaperSource) != rows.end());
        EXPECT_TRUE(std::find(rows.begin(), rows.end(), kRowBannerLength) != rows.end());
    }
    {
        SCOPED_TRACE("source to roll, paper changed");
        PresetsFixture t(0, [](CLayoutSetting& l) { l.SetPaperSize(1); });  // Letter is no roll width
        EXPECT_TRUE(t.controller->ApplySource(256));
        EXPECT_NE(t.layout->GetPaperSize(), 1);
        // The marks come in ascending row order (source, paper size, banner length), not in the
        // order the controller made the changes.
        EXPECT_EQ(MarkedRows(t.marks), (std::vector<int>{kRowPaperSource, kRowPaperSize, kRowBannerLength}));
    }
    {
        SCOPED_TRACE("spin");
        PresetsFixture t(0, [](CLayoutSetting& l) {
            l.SetDefaultSource(256);
            l.SetBanner(1);
            l.SetPaperSize(9);
            l.SetOrientation(1);
            l.SetPageNum(3);
            l.SetBannerLength(8910);
        });
        ASSERT_EQ(t.layout->GetPageNum(), 3);
        ASSERT_EQ(t.layout->GetBannerLength(), 8910);
        EXPECT_TRUE(t.controller->SpinRoll(+1));
        EXPECT_EQ(t.layout->GetPageNum(), 4);
        // One step raises the page number from 3 to 4, and the banner length from 8910 to 11880,
        // that is 3 × 2970 to 4 × 2970.
        EXPECT_EQ(t.layout->GetBannerLength(), 11880);
        EXPECT_EQ(MarkedRows(t.marks), std::vector<int>{kRowBannerLength});
    }
    {
        SCOPED_TRACE("landscape");
        PresetsFixture t;
        EXPECT_TRUE(t.controller->ApplyOrientation(2));
        EXPECT_EQ(t.layout->GetOrientation(), 2);
        EXPECT_EQ(MarkedRows(t.marks), std::vector<int>{kRowOrientation});
    }
    {
        SCOPED_TRACE("maximum area, centred");
        PresetsFixture t;
        EXPECT_TRUE(t.controller->ApplyPrintableArea(1));
        EXPECT_EQ(t.layout->GetPrintableArea(), 1);
        EXPECT_TRUE(t.controller->ApplyCentred(true));
        EXPECT_EQ(t.layout->GetCentered(), 1);
        // Printable area and centring change the layout but mark no row.
        EXPECT_TRUE(MarkedRows(t.marks).empty());
    }
    {
        SCOPED_TRACE("the same values do nothing");
        PresetsFixture t;
        EXPECT_FALSE(t.controller->ApplySource(t.layout->GetDefaultSource()));
        EXPECT_FALSE(t.controller->ApplyPaperSize(t.layout->GetPaperSize()));
        EXPECT_FALSE(t.controller->ApplyOrientation(1));
        EXPECT_FALSE(t.controller->ApplyPrintableArea(t.layout->GetPrintableArea()));
        EXPECT_FALSE(t.controller->ApplyMedia(t.layout->GetMediaType()));
        EXPECT_FALSE(t.controller->ApplyMode(1));
        EXPECT_FALSE(t.controller->SpinRoll(1));  // a sheet has no roll length
        // No-op applies must not even reach the driver.
        EXPECT_TRUE(t.f.modules.calls.empty());
        t.ExpectUnchanged();
    }
}

// "Ja" and "Nein" on the paper page: the question comes for any of the arranging bytes;
// after either the keys stay in the dialog, the layout view does not take them.
TEST(PrintPresetsController, PaperPageAsksForAutomaticLayoutsWithItems) {
    PresetsFixture t(3);
    // Records view invalidations and focus changes while it is alive.
    RecordingHost host;
    t.messages.answer = kIdNo;
    EXPECT_FALSE(t.controller->ApplyOrientation(2));
    EXPECT_EQ(t.messages.Ids(), std::vector<int>{IDS_AUTO_REARRANGE});
    t.ExpectUnchanged();
    // The view painted the turned page while the question was up: No redraws it.
    EXPECT_GE(host.view.invalidations, 1);
    t.messages.answer = kIdYes;
    EXPECT_TRUE(t.controller->ApplyOrientation(2));
    EXPECT_EQ(t.layout->GetOrientation(), 2);
    // The question is asked again on the second attempt; the earlier "No" is not remembered.
    EXPECT_EQ(t.messages.Ids(), (std::vector<int>{IDS_AUTO_REARRANGE, IDS_AUTO_REARRANGE}));
    EXPECT_EQ(host.view.focusTaken, 0);
}

TEST(PrintPresetsController, MediaPageChanges) {
    {
        SCOPED_TRACE("black-and-white photo refused on the medium comes back as colour");
        PresetsFixture t(0, [](CLayoutSetting& l) { l.SetMediaType(5); });
        // The change still counts as applied: medium 5 refuses ink 256, so the colour falls back
        // to 2 and the ink row is marked anyway.
        EXPECT_TRUE(t.controller->ApplyInk(256));
        EXPECT_EQ(t.layout->GetColor(), 2);
        EXPECT_TRUE(t.marks.IsMarked(kRowInk));
    }
    {
        SCOPED_TRACE("black");
        PresetsFixture t;
        EXPECT_TRUE(t.controller->ApplyInk(1));
        EXPECT_EQ(t.layout->GetColor(), 1);
        EXPECT_EQ(t.controller->Controls(PresetPart::MediaPage)[OptionControl::InkPicture].icon, kIconInkBlack);
    }
    {
        SCOPED_TRACE("Ultrafine without the special mode");
        PresetsFixture t(0, [](CLayoutSetting& l) { l.SetMediaType(4); });
        EXPECT_TRUE(t.controller->ApplyMode(15));
        // With medium 4, mode 15 is not accepted and the automatic mode falls back to 1, yet the
        // call still returns true.
        EXPECT_EQ(t.layout->GetAutoMode(), 1);
    }
    {
        SCOPED_TRACE("Ultrafine with it");
        PresetsFixture t;
        EXPECT_TRUE(t.controller->ApplyMode(15));
        EXPECT_EQ(t.layout->GetAutoMode(), 15);
        EXPECT_EQ(t.controller->Controls(PresetPart::MediaPage)[OptionControl::ModeUltrafine].checked, true);
    }
    {
        SCOPED_TRACE("medium");
        PresetsFixture t;
        EXPECT_TRUE(t.controller->ApplyMedia(3));
        EXPECT_EQ(t.layout->GetMediaType(), 3);
        EXPECT_EQ(MarkedRows(t.marks), std::vector<int>{kRowMedia});
    }
    {
        SCOPED_TRACE("very fast and optimised resolution reach no driver");
        PresetsFixture t;
        t.controller->SetHighSpeed(true);
        t.controller->SetPreProcessing(true);
        EXPECT_EQ(t.layout->GetHighSpeed(), 1);
        EXPECT_EQ(t.layout->GetPreProcessing(), 1);
        EXPECT_TRUE(t.f.modules.calls.empty());
        EXPECT_EQ(t.Settings(), t.settingsBefore);
        // The count is exactly one after both setters.
        EXPECT_EQ(t.refreshes, 1);
    }
}

// Fail the n-th driver call of each handler until it goes through: every failure says
// why and leaves layout, printer, settings and marks as they were.
TEST(PrintPresetsController, AnyFailingDriverCallRollsEachChangeBack) {
    using Change = std::function<bool(PrintPresetsController&)>;
    // Puts the layout on a roll at page number 3, so SpinRoll has a length to change.
    auto roll = [](CLayoutSetting& l) {
        l.SetDefaultSource(256);
        l.SetBanner(1);
        l.SetPaperSize(9);
        l.SetPageNum(3);
    };
    const struct {
        const char* what;
        Change change;
        std::function<void(CLayoutSetting&)> prepare;
    } cases[] = {
        {"printer", [](auto& c) { return c.ApplyPrinter("PA3"); }, OnA2Roll},
        {"source", [](auto& c) { return c.ApplySource(256); }, {}},
        {"size", [](auto& c) { return c.ApplyPaperSize(8); }, {}},
        {"orientation", [](auto& c) { return c.ApplyOrientation(2); }, {}},
        {"printable area", [](auto& c) { return c.ApplyPrintableArea(1); }, {}},
        {"centred", [](auto& c) { return c.ApplyCentred(true); }, {}},
        {"spin", [](auto& c) { return c.SpinRoll(1); }, roll},
        {"media", [](auto& c) { return c.ApplyMedia(3); }, {}},
        {"colour", [](auto& c) { return c.ApplyInk(2); }, {}},
        {"black", [](auto& c) { return c.ApplyInk(1); }, {}},
        {"photo", [](auto& c) { return c.ApplyInk(256); }, {}},
        {"ultrafine", [](auto& c) { return c.ApplyMode(15); }, {}},
        {"quality", [](auto& c) { return c.ApplyMode(1); }, [](CLayoutSetting& l) { l.SetAutoMode(2); }},
        {"fast", [](auto& c) { return c.ApplyMode(2); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int failed = 0, n = 1;
        // For each case, n counts up from 1 and each pass fails the n-th driver call; for example,
        // a change making three calls fails at n = 1, 2 and 3, then breaks at n = 4.
        for (;; ++n) {
            SCOPED_TRACE(n);
            PresetsFixture t(0, c.prepare);
            t.f.modules.failCall = n;
            const bool ok = c.change(*t.controller);
            // Reset before any checks, so later driver calls made by the checks or by teardown do
            // not fail.
            t.f.modules.failCall = 0;
            // Fewer than n calls means the injected failure was never reached, so the change must
            // succeed and the loop for this case ends.
            if (static_cast<int>(t.f.modules.calls.size()) < n) {  // nothing failed
                EXPECT_TRUE(ok);
                break;
            }
            ExpectPrinterInvariant(*t.f.manager);
            // A true result despite the failure means the controller recovered through a fallback,
            // so no rollback or message is expected.
            if (ok) continue;  // the driver's refusal had a fallback
            ++failed;
            t.ExpectUnchanged();
            ASSERT_EQ(t.messages.shown.size(), 1u);
            const DriverCall& call = t.f.modules.calls.at(n - 1);
            // Only a failed open of the PA3 printer reports the printer as not opened; every other
            // failed call reports that the print settings were not applied.
            const int expected = call.op == DriverOperation::Open && call.printer == "PA3" ? IDS_PRINTER_NOT_OPENED
                                                                                           : IDS_PRINT_SETTINGS_NOT_APPLIED;
            EXPECT_EQ(t.messages.shown[0].id, expected);
        }
        // At least one injected failure must have produced a rollback, and n > 1 shows that the
        // change made at least one driver call.
        EXPECT_GT(failed, 0);
        EXPECT_GT(n, 1);
    }
}

}  // namespace
}  // namespace vx::test
