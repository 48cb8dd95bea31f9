/*
 * Runs an edit that relayout may refuse and rolls it back when it does. RunRefusableEdit snapshots
 * the layout and undo state, pushes an undo entry, applies the change and passes the snapshots to
 * RelayoutOrRestore, which checks, shows the message, restores and refreshes. The snapshots are
 * unique_ptrs local to RunRefusableEdit, so they are freed on every return.
 */
#include "model/RefusableEdit.h"

#include <memory>

#include "host/LayoutView.h"
#include "host/Shell.h"
#include "model/CUndoEntry.h"
#include "model/LayoutLimits.h"
#include "model/Relayout.h"
#include "model/UndoStore.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {


EditOutcome Check(CLayoutSetting& layout, bool checkSheetCount) {
    if (!Relayout(layout)) return EditOutcome::TooLong;
    // The sheet check runs only after a successful relayout and never for a banner.
    if (checkSheetCount && !layout.GetBanner() && ChooseInputResolution(layout, 0) <= kLowestInputResolution)
        return EditOutcome::TooManySheets;
    return EditOutcome::Applied;
}

}  // namespace

EditOutcome RunRefusableEdit(UndoStore& undo, CLayoutSetting& layout, uint16_t code, bool checkSheetCount,
                             const std::function<void(CLayoutSetting&)>& change) {
    std::unique_ptr<CUndoEntry> snapshot, previous;
    // A failed snapshot returns before any undo entry is pushed or the layout changed.
    if (!undo.SnapshotLayout(layout, snapshot, &previous)) return EditOutcome::NotStarted;
    undo.PushUndo(layout, code);
    change(layout);
    return RelayoutOrRestore(undo, layout, checkSheetCount, *snapshot, previous.get());
}

EditOutcome RelayoutOrRestore(UndoStore& undo, CLayoutSetting& layout, bool checkSheetCount,
                              const CUndoEntry& snapshot, const CUndoEntry* previous) {
    const EditOutcome outcome = Check(layout, checkSheetCount);
    if (outcome == EditOutcome::Applied) return outcome;
    // TooLong's message depends on the banner flag; TooManySheets always uses
    // IDS_PAGE_COUNT_LIMIT.
    Messages().Show(outcome == EditOutcome::TooLong ? RefusedRelayoutMessage(layout) : IDS_PAGE_COUNT_LIMIT, {},
                    Icon::Error, Buttons::Ok);
    // Restoring comes before the refresh so the view and page count reflect the restored layout.
    undo.RestoreLayoutSnapshot(layout, snapshot, previous);
    UpdateLayoutAndRedraw(layout);
    if (LayoutView* view = FindLayoutView(layout)) view->Invalidate();
    return outcome;
}

}  // namespace vx
