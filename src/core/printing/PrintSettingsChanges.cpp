/*
 * Runs the pane's option, printer and page-spin changes, each as one SettingsTransaction on the
 * manager's current layout. Every change carries a write step that also sets its template-list
 * mark inside the transaction, plus hooks that ask before a re-arrangement and refresh the pane.
 * After a transaction stands, Finish clamps the page number, marks the banner row when the banner
 * state flipped, refreshes the controls and views, and clears undo when asked. Two free functions
 * ask the re-arrangement question, and one of them also moves keyboard focus to the layout view.
 */
#include "printing/PrintSettingsChanges.h"

#include "host/HostService.h"
#include "host/LayoutView.h"
#include "host/Shell.h"
#include "model/CLayoutSetting.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "printing/CPrinterManager.h"
#include "printing/SettingsTransaction.h"
#include "printing/TemplateMarksPort.h"

namespace vx {
namespace {

// The layout's stored value, used so that choosing the current value starts no transaction.
int32_t Current(const CLayoutSetting& layout, PaneOption option) {
    switch (option) {
    case PaneOption::Orientation: return layout.GetOrientation();
    case PaneOption::PaperSize: return layout.GetPaperSize();
    case PaneOption::PaperSource: return layout.GetDefaultSource();
    case PaneOption::Media: return layout.GetMediaType();
    }
    return 0;
}

}  // namespace

bool AskAutoRearrange(const CLayoutSetting& layout) {
    // A layout with no items, or with a nonzero free setting, goes on without asking.
    if (!layout.GetFirstItem() || layout.GetFree() != 0) return true;
    // Only a Yes answer goes on; closing the box counts as no.
    return Messages().Show(IDS_AUTO_REARRANGE, {}, Icon::Warning, Buttons::YesNo) == kIdYes;
}

bool ConfirmAutoRearrange(const CLayoutSetting& layout) {
    if (!layout.GetFirstItem() || layout.GetFree() != 0) return true;
    // A declined question leaves focus where it was.
    if (!AskAutoRearrange(layout)) return false;
    // The user watches the pictures move: the keys go to the layout, not to the pane.
    if (Shell* shell = HostService<Shell>())
        if (LayoutView* view = shell->GetLayoutView()) view->TakeFocus();
    return true;
}

PrintSettingsChanges::PrintSettingsChanges(CPrinterManager& manager, TemplateMarksPort& marks, Hooks hooks)
    : mManager(manager), mMarks(marks), mHooks(std::move(hooks)) {}

void PrintSettingsChanges::Refresh() {
    if (mHooks.refreshControls) mHooks.refreshControls(true);
    if (mHooks.updateViews) mHooks.updateViews(1);
}

bool PrintSettingsChanges::ApplyOption(PaneOption option, int32_t value) {
    CLayoutSetting* layout = mManager.GetLayout();
    if (!layout) return false;
    // The option lists hold 16-bit ids; media ids are stored sign-extended.
    if (option != PaneOption::Orientation) value = static_cast<int16_t>(value);
    if (Current(*layout, option) == value) return false;

    // Media uses this row; the other options pick their own rows below.
    int row = kRowMedia;
    SettingsChange change;
    switch (option) {
    case PaneOption::Orientation:
        row = kRowOrientation;
        change.write = [value](CLayoutSetting& l) { l.SetOrientation(static_cast<int16_t>(value)); };
        break;
    case PaneOption::PaperSize:
        row = kRowPaperSize;
        change.write = [value](CLayoutSetting& l) { l.SetPaperSize(static_cast<int16_t>(value)); };
        break;
    case PaneOption::PaperSource:
        row = kRowPaperSource;
        change.write = [value](CLayoutSetting& l) { l.SetDefaultSource(static_cast<int16_t>(value)); };
        break;
    case PaneOption::Media: change.write = [value](CLayoutSetting& l) { l.SetMediaType(value); }; break;
    }
    auto write = change.write;
    // The mark is set inside the write step, so a rolled-back transaction takes it back along with
    // the layout.
    change.write = [this, write, row](CLayoutSetting& l) {
        write(l);
        if (mHooks.markRow) mHooks.markRow(row);
    };
    // Taken before the transaction so Finish can tell whether the banner state flipped.
    const bool bannerBefore = layout->GetBanner() != 0;
    const int orientationBefore = layout->GetOrientation();
    SettingsTransaction::Hooks hooks;
    hooks.confirm = [this, layout, orientationBefore](const SettingsChangeRecord& r) {
        // A re-arrangement is assumed when record entries 1 to 3 or the orientation entry are set.
        // On a No answer the orientation control gets the old value back through focusOrientation,
        // and returning false declines the whole transaction.
        const bool arranged = r[1] || r[2] || r[3] || r[SettingsChangeRecord::kOrientation];
        if (!arranged || !mHooks.confirm || mHooks.confirm(*layout)) return true;
        if (r[SettingsChangeRecord::kOrientation] && mHooks.focusOrientation) mHooks.focusOrientation(orientationBefore);
        return false;
    };
    hooks.refresh = [this] { Refresh(); };
    SettingsChangeRecord record;
    const bool ok = SettingsTransaction(mManager, mMarks, hooks).Run(change, record);
    // Undo history is cleared for every option except media.
    return Finish(ok, *layout, bannerBefore, option != PaneOption::Media);
}

bool PrintSettingsChanges::ApplyPrinter(const std::string& name) {
    CLayoutSetting* layout = mManager.GetLayout();
    // Choosing the printer that is already named does nothing.
    if (!layout || name == layout->Texts().printerName) return false;
    SettingsChange change;
    change.printer = name;
    change.scratchFirst = true;
    change.forceGeometry = true;
    const bool bannerBefore = layout->GetBanner() != 0;
    const int orientationBefore = layout->GetOrientation();
    SettingsTransaction::Hooks hooks;
    hooks.confirm = [this, layout, orientationBefore](const SettingsChangeRecord& r) {
        // A printer switch asks only when the paper size changed.
        if (!r[SettingsChangeRecord::kPaperSize] || !mHooks.confirm || mHooks.confirm(*layout)) return true;
        if (r[SettingsChangeRecord::kOrientation] && mHooks.focusOrientation) mHooks.focusOrientation(orientationBefore);
        return false;
    };
    hooks.refresh = [this] { Refresh(); };
    SettingsChangeRecord record;
    const bool ok = SettingsTransaction(mManager, mMarks, hooks).Run(change, record);
    // Marked only after success, outside the transaction, so there is nothing to roll back.
    if (ok && mHooks.markRow) mHooks.markRow(kRowPrinter);
    return Finish(ok, *layout, bannerBefore, true);
}

bool PrintSettingsChanges::Spin(int delta) {
    CLayoutSetting* layout = mManager.GetLayout();
    if (!layout) return false;
    SettingsChange change;
    change.forceGeometry = true;
    // Only the sign is used: a delta of 5 moves one page up, and 0 moves one down.
    change.pageDelta = delta > 0 ? 1 : -1;
    // The page change itself comes from pageDelta; the write step only sets the length mark.
    change.write = [this](CLayoutSetting&) {
        if (mHooks.markRow) mHooks.markRow(kRowBannerLength);
    };
    SettingsTransaction::Hooks hooks;
    hooks.refresh = [this] { Refresh(); };
    SettingsChangeRecord record;
    const bool ok = SettingsTransaction(mManager, mMarks, hooks).Run(change, record);
    return Finish(ok, *layout, layout->GetBanner() != 0, true);
}

bool PrintSettingsChanges::Finish(bool ok, CLayoutSetting& layout, bool bannerBefore, bool clearUndo) {
    if (!ok) return false;
    // For example, page 5 of a layout whose maximum is now 3 becomes 3.
    if (layout.GetPageNumber() > layout.GetPageMax()) layout.SetPageNumber(layout.GetPageMax());
    if ((layout.GetBanner() != 0) != bannerBefore && mHooks.markRow) mHooks.markRow(kRowBannerLength);
    Refresh();
    // Runs after the refresh, so the views already show the changed layout.
    if (clearUndo && mHooks.clearUndo) mHooks.clearUndo();
    return true;
}

}  // namespace vx
