/*
 * Checks the count typed into the duplicate dialog and duplicates the layout's selection that many
 * times under one undo step. Accept parses the text as a plain number and keeps it only inside
 * kMinimum..kMaximum. DuplicateSeveralTimes snapshots the layout and pushes the undo entry before
 * any copy is made, so a refused relayout or sheet limit can roll back every copy at once. Running
 * out of memory or reaching the item limit instead stops the loop and keeps the copies already
 * made. RunDuplicateSeveralTimesCommand asks for the count, runs it and refreshes the views either
 * way.
 */
#include "dialogs/DuplicateController.h"

#include <memory>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/PrintSettingsPane.h"
#include "model/CLayoutSetting.h"
#include "model/CUndoEntry.h"
#include "model/ClipboardCommands.h"
#include "model/LayoutLimits.h"
#include "model/LayoutOperations.h"
#include "model/LayoutViewRefresh.h"
#include "model/LengthUnits.h"
#include "model/Relayout.h"
#include "model/UndoStore.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {

constexpr size_t kReadLimit = 32;
constexpr int kUnitPlain = 0;
constexpr int kRangeCodeNoUnit = 6;

void ShowError(int id) { Messages().Show(id, {}, Icon::Error, Buttons::Ok); }

}  // namespace

bool DuplicateController::Accept(std::string_view text) {
    // Only the first kReadLimit characters are read; a count outside the range shows the range
    // message without a unit and leaves mCount unchanged.
    const int32_t count = ParseLengthInUnit(text.substr(0, kReadLimit), kUnitPlain);
    if (count < kMinimum || count > kMaximum) {
        ShowValueRangeError(kRangeCodeNoUnit, kMinimum, kMaximum);
        return false;
    }
    mCount = count;
    return true;
}

int DuplicateSeveralTimes(CLayoutSetting& layout, int count) {
    ApplicationState* app = HostService<ApplicationState>();
    if (!app) return 0;
    UndoStore& undo = app->GetUndoStore();
    std::unique_ptr<CUndoEntry> snapshot, previous;
    // Without both the snapshot and the undo entry nothing is duplicated, so a failure here
    // reports memory and makes no copy.
    if (!undo.SnapshotLayout(layout, snapshot, &previous) || !undo.PushUndo(layout, kUndoCodeDuplicateSeveral)) {
        ShowError(IDS_NOT_ENOUGH_MEMORY);
        return 0;
    }
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const int result = DuplicateSelection(layout, undo);
        // These two results undo all earlier copies as well, through the snapshot, and report 0
        // copies.
        if (result == kDuplicateTooLong || result == kDuplicateTooManySheets) {
            ShowError(result == kDuplicateTooLong ? RefusedRelayoutMessage(layout) : IDS_PAGE_COUNT_LIMIT);
            undo.RestoreLayoutSnapshot(layout, *snapshot, previous.get());
            UpdateLayoutAndRedraw(layout);
            InvalidateMainFormView();
            return 0;
        }
        if (result == kDuplicateOutOfMemory) {
            ShowError(IDS_NOT_ENOUGH_MEMORY);
            break;
        }
        if (result == kDuplicateItemLimit) {
            ShowObjectLimitMessage();
            break;
        }
        // Any other result neither stops the loop nor counts as a copy.
        if (result == kDuplicateDone) ++made;
    }
    return made;
}

bool RunDuplicateSeveralTimesCommand(CLayoutSetting& layout, const std::function<std::optional<int>()>& askCount) {
    const std::optional<int> count = askCount();
    if (count) DuplicateSeveralTimes(layout, *count);
    ApplicationState* app = HostService<ApplicationState>();
    if (app && app->Preferences().imageInfoWindow && layout.GetCurrentItem())
        UpdateImageInfoWindow(layout.GetCurrentItem());
    InvalidateMainFormView();
    InvalidateLayoutView(layout);
    // The result says whether a count was given, not how many copies were made.
    return count.has_value();
}

}  // namespace vx
