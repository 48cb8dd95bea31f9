/*
 * Applies one printing-settings change as a transaction on the printer manager's bound layout. Run
 * saves an undo slot and the template marks, then reconciles printer and driver with the change
 * and asks the optional confirm hook. It then snapshots and relays out the layout, and refuses the
 * result when relayout fails or the sheet resolution is too low. Every refusal after the slot is
 * saved ends in RollBack, which restores the slot and the marks, repaints the view and reports an
 * unavailable printer once. A successful Run leaves the changed layout bound and the slot
 * unrestored.
 */
#include "printing/SettingsTransaction.h"

#include <stdexcept>

#include "model/CLayoutSetting.h"
#include "model/LayoutLimits.h"
#include "model/LayoutViewRefresh.h"
#include "model/Relayout.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "printing/CPrinterManager.h"
#include "printing/LayoutServices.h"
#include "printing/PrinterUnavailable.h"
#include "printing/TemplateMarksPort.h"

namespace vx {
namespace {

// The save slot written by Run and read back by RollBack; both must name the same one.
constexpr int kChangeSlot = 0;
constexpr int32_t kLowestSheetResolution = 90;  // pixels per inch; fewer means too many pages

void ShowError(int id, const Args& args = {}) { Messages().Show(id, args, Icon::Error, Buttons::Ok); }

// Binds the scratch copy for its lifetime, then the real layout again, on every path.
class ScratchBinding {
public:
    // The destructor rebinds even when SyncLayoutAndDriver returns early or throws, so the manager
    // never stays bound to the local scratch copy.
    ScratchBinding(CPrinterManager& manager, CLayoutSetting& scratch, CLayoutSetting& real)
        : mManager(manager), mReal(real) {
        mManager.SetLayout(&scratch);
    }
    ~ScratchBinding() { mManager.SetLayout(&mReal); }
    ScratchBinding(const ScratchBinding&) = delete;
    ScratchBinding& operator=(const ScratchBinding&) = delete;

private:
    CPrinterManager& mManager;
    CLayoutSetting& mReal;
};

}  // namespace

SettingsTransaction::SettingsTransaction(CPrinterManager& manager, TemplateMarksPort& marks, Hooks hooks)
    : mManager(manager), mMarks(marks), mHooks(std::move(hooks)) {}

bool SettingsTransaction::Run(const SettingsChange& change, SettingsChangeRecord& record) {
    record.Clear();
    CLayoutSetting* layout = mManager.GetLayout();
    // This is checked before SaveSlot, so a missing layout throws before any slot or marks are
    // stored.
    if (!layout) throw std::logic_error("a settings change needs a bound layout");
    if (!mManager.SaveSlot(kChangeSlot)) {
        ShowError(IDS_PRINT_SETTINGS_NOT_APPLIED);  // nothing was changed yet
        return false;
    }
    mMarks.StoreMarks();
    // Only a reconciling failure rolls back with tellWhy, naming the unavailable printer or saying
    // the settings were not applied; the later refusals show their own message first.
    if (!Reconcile(change, *layout, record)) {
        RollBack(true);
        return false;
    }
    if (mHooks.confirm && !mHooks.confirm(record)) {
        RollBack(false);
        return false;
    }
    mMarks.MarkChangedSettings(*layout, record);

    LayoutServices& services = mManager.GetLayoutServices();
    std::unique_ptr<LayoutSnapshot> snapshot = services.SnapshotLayout(*layout);
    if (!snapshot) {
        ShowError(IDS_NOT_ENOUGH_MEMORY);
        RollBack(false);
        return false;
    }
    int refusal = 0;
    // When Relayout returns 0, its own message is used. Otherwise a non-banner layout whose input
    // resolution is at most kLowestSheetResolution is refused, so 90 is refused and 91 passes.
    if (services.Relayout(*layout) == 0)
        refusal = RefusedRelayoutMessage(*layout);
    else if (!layout->GetBanner() && ChooseInputResolution(*layout, 0) <= kLowestSheetResolution)
        refusal = IDS_PAGE_COUNT_LIMIT;
    if (refusal) {
        ShowError(refusal);
        // The snapshot is restored before RollBack, so the relaid-out geometry is undone ahead of
        // the slot restore.
        services.RestoreLayoutSnapshot(*layout, *snapshot);
        snapshot.reset();
        RollBack(false);
        return false;
    }
    return true;
}

bool SettingsTransaction::Reconcile(const SettingsChange& change, CLayoutSetting& layout,
                                    SettingsChangeRecord& record) {
    if (change.printer) {
        layout.Texts().printerName = *change.printer;
        if (!mManager.ClosePrinter()) return false;
        try {
            if (mManager.SelectPrinter(*change.printer, -1) != 1) return false;
        } catch (const PrinterUnavailable&) {
            return false;  // the manager's failure names the printer
        }
    } else if (change.write) {
        change.write(layout);
    }
    if (change.scratchFirst) {
        CLayoutSetting scratch(false);
        scratch.CopyFrom(layout, false, false, false);
        ScratchBinding binding(mManager, scratch, layout);
        if (!mManager.SyncLayoutAndDriver(&record, change.forceGeometry, change.pageDelta, false, true)) return false;
    }
    return mManager.SyncLayoutAndDriver(&record, change.forceGeometry, change.pageDelta, false, true);
}

void SettingsTransaction::RollBack(bool tellWhy) {
    // The failure is read before RestoreSlot, because restoring can set LastFailure anew.
    const bool unavailable = mManager.LastFailure() == PrinterFailure::Unavailable;
    const std::string failedPrinter = mManager.LastFailurePrinter();
    if (tellWhy) {
        if (unavailable) ShowError(IDS_PRINTER_NOT_OPENED, {failedPrinter});
        else ShowError(IDS_PRINT_SETTINGS_NOT_APPLIED);
    }
    // A failed restore with an Unavailable failure shows the message at the end, unless tellWhy
    // has already named the same printer: printer A reported and then A again gives one message,
    // while A then B gives two.
    const bool restored = mManager.RestoreSlot(kChangeSlot, true);
    mMarks.LoadMarks();
    // A question or message meanwhile let the view paint the change given up: it shows
    // the layout as it is again.
    if (const CLayoutSetting* layout = mManager.GetLayout()) InvalidateLayoutView(*layout);
    if (mHooks.refresh) mHooks.refresh();
    // The previous printer itself may have gone meanwhile.
    if (!restored && mManager.LastFailure() == PrinterFailure::Unavailable &&
        !(tellWhy && unavailable && mManager.LastFailurePrinter() == failedPrinter))
        ShowError(IDS_PRINTER_NOT_OPENED, {mManager.LastFailurePrinter()});
}

}  // namespace vx
