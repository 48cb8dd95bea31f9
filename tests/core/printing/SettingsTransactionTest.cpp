/*
 * Tests of SettingsTransaction on ShippedPrinters. Each TransactionFixture builds a reconciled
 * layout on "P44", records its dump and driver settings, clears the call log, and then runs a
 * single change through a new transaction with recording marks, a message recorder and a refresh
 * counter. The tests check that a failed, refused or declined change puts back the layout, the
 * printer and the settings and shows the expected message. They also check that a printer change
 * first reconciles a scratch copy before it touches the real layout.
 */
#include <gtest/gtest.h>

#include "PrinterTestSupport.h"
#include "platform/system/StringTable.h"
#include "printing/SettingsTransaction.h"
#include "support/RecordingPorts.h"

namespace vx::test {
namespace {

using Strings = std::vector<std::string>;

// A reconciled A4 colour sheet with three images on "P44", and the recorders around a
// transaction.
struct TransactionFixture {
    // The set-up goes in a fixed order: settings and items are applied, the layout is reconciled
    // once with force, and only then is the baseline taken and the call log cleared, so `failCall`
    // numbers only the transaction's own calls.
    TransactionFixture() {
        layout = f.BoundLayout("P44");
        layout->SetOrientation(1);
        layout->SetColor(2);
        layout->SetAutoMode(1);
        layout->RenewViewState().zoomNumerator = 2;
        for (int i = 0; i < 3; ++i) AddImage(*layout, 100 + 1000 * i, 200);
        layout->SetCurrentItem(layout->GetFirstItem());
        SettingsChangeRecord record;
        EXPECT_TRUE(f.manager->SyncLayoutAndDriver(&record, true, 0, false, true));
        before = DumpLayout(*layout);
        settingsBefore = Settings();
        f.modules.calls.clear();
    }
    std::string Settings() {
        std::string s;
        f.manager->GetDevMode(&s);
        return s;
    }
    // Each Run uses a fresh transaction, while `record` is shared with the fixture so tests can
    // inspect it afterwards.
    bool Run(const SettingsChange& change) {
        SettingsTransaction transaction(*f.manager, marks, hooks);
        return transaction.Run(change, record);
    }
    // Everything as before the change.
    void ExpectUnchanged(const char* printer = "P44") {
        EXPECT_EQ(DumpLayout(*layout), before);
        EXPECT_EQ(f.manager->CurrentPrinter(), printer);
        EXPECT_EQ(Settings(), settingsBefore);
        EXPECT_EQ(f.manager->GetLayout(), layout.get());
        ExpectPrinterInvariant(*f.manager);
    }

    ShippedPrinters f;
    std::unique_ptr<CLayoutSetting> layout;
    std::string before, settingsBefore;
    RecordingMarks marks;
    RecordingMessagePort messages;
    // Routes shown messages to `messages` for the fixture's lifetime; it is declared after the
    // recorder, so it is built after it.
    ScopedPorts ports{&messages};
    int refreshes = 0;
    // No confirm hook by default; the refresh hook only counts calls.
    SettingsTransaction::Hooks hooks{nullptr, [this] { ++refreshes; }};
    SettingsChangeRecord record;
};

SettingsChange PaperSize(int16_t id) {
    SettingsChange c;
    c.write = [id](CLayoutSetting& l) { l.SetPaperSize(id); };
    return c;
}

// A printer change is marked to reconcile a scratch copy first and to force geometry.
SettingsChange Printer(const std::string& name) {
    SettingsChange c;
    c.printer = name;
    c.scratchFirst = true;
    c.forceGeometry = true;
    return c;
}

// Fail the n-th driver call of a change, for every n until the change goes through:
// a failed change leaves everything as it was and says why.
TEST(SettingsTransaction, AnyFailingDriverCallRollsTheChangeBack) {
    for (const auto& [what, change] : {std::pair{"paper size", PaperSize(8)}, {"printer", Printer("P24")}}) {
        SCOPED_TRACE(what);
        int failed = 0, n = 1;
        for (;; ++n) {
            SCOPED_TRACE(n);
            TransactionFixture t;
            // `failCall` is reset after Run, so the checks' own GetDevMode calls and the
            // destructor's calls go through.
            t.f.modules.failCall = n;
            const bool ok = t.Run(change);
            t.f.modules.failCall = 0;
            // If the change made fewer than n calls, no call failed and the loop ends; for a
            // change of 12 calls this happens at n = 13.
            if (static_cast<int>(t.f.modules.calls.size()) < n) {  // nothing failed
                EXPECT_TRUE(ok);
                EXPECT_EQ(t.marks.log, (Strings{"Store", "Mark"}));
                break;
            }
            EXPECT_EQ(t.f.manager->GetLayout(), t.layout.get());
            ExpectPrinterInvariant(*t.f.manager);
            // The change still went through, so the refusal had a fallback and there is no
            // rollback to check.
            if (ok) continue;  // the driver's refusal had a fallback
            ++failed;
            t.ExpectUnchanged();
            // Calls are numbered from 1, so the n-th is at index n - 1.
            const DriverCall& call = t.f.modules.calls.at(n - 1);
            ASSERT_EQ(t.messages.shown.size(), 1u);
            // Only a failed Open of the new printer is reported as not opened, with that printer's
            // name; every other failure is reported as settings not applied.
            if (call.op == DriverOperation::Open && call.printer == "P24") {
                EXPECT_EQ(t.messages.shown[0].id, IDS_PRINTER_NOT_OPENED);
                EXPECT_EQ(t.messages.shown[0].args, (Args{std::string("P24")}));
            } else {
                EXPECT_EQ(t.messages.shown[0].id, IDS_PRINT_SETTINGS_NOT_APPLIED);
            }
            EXPECT_EQ(t.messages.shown[0].icon, Icon::Error);
            if (n == 1)  // the settings record could not be kept: nothing was begun
                EXPECT_TRUE(t.marks.log.empty());
            else
                EXPECT_EQ(t.marks.log, (Strings{"Store", "Load"}));
        }
        // When the loop ends, n is the call count plus one, so more than half of the failing
        // positions must have been rolled back.
        EXPECT_GT(failed, n / 2);
    }
}

TEST(SettingsTransaction, APrinterChangeReconcilesAScratchCopyFirst) {
    TransactionFixture t;
    std::vector<const CLayoutSetting*> bound;
    // Never refuses anything; it only records which layout the manager has bound at each
    // GetDriverInfo call, expecting the scratch copy first and the real layout second.
    t.f.modules.refuse = [&](const DriverCall& c) {
        if (c.op == DriverOperation::GetDriverInfo) bound.push_back(t.f.manager->GetLayout());
        return false;
    };
    ASSERT_TRUE(t.Run(Printer("P24")));
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_NE(bound[0], t.layout.get());
    EXPECT_EQ(bound[1], t.layout.get());
    EXPECT_EQ(t.f.manager->GetLayout(), t.layout.get());
    EXPECT_EQ(t.layout->Texts().printerModel, "TEVRA Proof 24");
    EXPECT_EQ(t.f.manager->CurrentPrinter(), "P24");
}

TEST(SettingsTransaction, TheRealLayoutIsBoundAgainWhenTheScratchReconcileThrows) {
    TransactionFixture t;
    // The exception escapes Run, and the real layout must still be bound afterwards.
    t.f.modules.refuse = [](const DriverCall& c) -> bool {
        if (c.op == DriverOperation::GetDriverInfo) throw std::runtime_error("driver crashed");
        return false;
    };
    EXPECT_THROW(t.Run(Printer("P24")), std::runtime_error);
    EXPECT_EQ(t.f.manager->GetLayout(), t.layout.get());
}

TEST(SettingsTransaction, RelayoutRefusalsRollEverythingBack) {
    struct Row {
        const char* what;
        bool roll;
        int relayoutResult;
        int32_t pagesAfterRelayout;
        int message;  // 0: the change stands
    };
    // A relayout result of 0 gives the paper length message. A result of 1 with 30000 pages gives
    // the page count message on a sheet, while on a roll the same count lets the change stand.
    const std::vector<Row> rows = {
        {"more pages than allowed", false, 0, 1, IDS_PAPER_LENGTH_LIMIT},
        {"sheets that would print at 90 pixels per inch", false, 1, 30000, IDS_PAGE_COUNT_LIMIT},
        {"a roll is not counted in sheets", true, 1, 30000, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TransactionFixture t;
        t.f.layouts.relayoutResult = row.relayoutResult;
        // Sets both page counts, so the check after relayout sees the row's number.
        t.f.layouts.onRelayout = [&](CLayoutSetting& l) {
            l.SetPageNumber(static_cast<int16_t>(row.pagesAfterRelayout));
            l.SetPageNum(row.pagesAfterRelayout);
        };
        SettingsChange change = PaperSize(8);
        if (row.roll) {
            // The roll row writes roll source 256 with a banner instead of the paper size.
            change.write = [](CLayoutSetting& l) {
                l.SetDefaultSource(256);
                l.SetBanner(1);
                l.SetBannerLength(10000);
            };
        }
        const bool ok = t.Run(change);
        EXPECT_EQ(ok, row.message == 0);
        if (row.message == 0) {
            EXPECT_TRUE(t.messages.shown.empty());
            continue;
        }
        EXPECT_EQ(t.messages.Ids(), (std::vector<int>{row.message}));
        EXPECT_EQ(t.messages.shown[0].icon, Icon::Error);
        // A refused relayout must restore the snapshot before the snapshot is freed.
        EXPECT_EQ(t.f.layouts.log,
                  (Strings{"SnapshotLayout", "Relayout", "RestoreLayoutSnapshot", "FreeLayoutSnapshots"}));
        EXPECT_EQ(t.marks.log, (Strings{"Store", "Mark", "Load"}));
        EXPECT_EQ(t.refreshes, 1);
        t.ExpectUnchanged();
    }
}

TEST(SettingsTransaction, DecliningTheConfirmationRollsBackSilently) {
    TransactionFixture t;
    std::vector<SettingsChangeRecord> asked;
    // Receives the change record before anything is applied; declining it means no layout service
    // is called and no message is shown, only Store, then Load and one refresh.
    t.hooks.confirm = [&](const SettingsChangeRecord& r) {
        asked.push_back(r);
        return false;
    };
    EXPECT_FALSE(t.Run(PaperSize(8)));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0][SettingsChangeRecord::kPaperSize], 1);
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_TRUE(t.f.layouts.log.empty());
    EXPECT_EQ(t.marks.log, (Strings{"Store", "Load"}));
    EXPECT_EQ(t.refreshes, 1);
    t.ExpectUnchanged();
}

// Queues deleted while the program runs: the change is refused with the printer's name
// and the program goes on.
TEST(SettingsTransaction, PrintersThatWentAwayAreNamed) {
    TransactionFixture t;
    // Removing the queue from the fake source makes the driver for that name impossible to open.
    std::erase_if(t.f.queues.queues, [](const PrintQueue& q) { return q.name == "P24"; });
    EXPECT_FALSE(t.Run(Printer("P24")));
    EXPECT_EQ(t.messages.Ids(), (std::vector<int>{IDS_PRINTER_NOT_OPENED}));
    t.ExpectUnchanged();

    // Now the old printer is gone as well: it cannot be put back.
    t.messages.shown.clear();
    // With P44 gone too and its orientation read refused, the change fails and the rollback cannot
    // reopen P44. Two messages follow, the layout dump is unchanged, and no printer is current.
    std::erase_if(t.f.queues.queues, [](const PrintQueue& q) { return q.name == "P44"; });
    t.f.modules.refuse = [](const DriverCall& c) {
        return c.op == DriverOperation::GetData && c.item == DriverItem::Orientation;
    };
    EXPECT_FALSE(t.Run(PaperSize(8)));
    ASSERT_EQ(t.messages.Ids(), (std::vector<int>{IDS_PRINT_SETTINGS_NOT_APPLIED, IDS_PRINTER_NOT_OPENED}));
    EXPECT_EQ(t.messages.shown[1].args, (Args{std::string("P44")}));
    EXPECT_EQ(DumpLayout(*t.layout), t.before);
    EXPECT_EQ(t.f.manager->CurrentPrinter(), "");
}

}  // namespace
}  // namespace vx::test
