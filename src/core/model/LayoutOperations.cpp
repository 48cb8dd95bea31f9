/*
 * Layout-level commands between the model and the host windows: switching between free and
 * automatic layout, filling the image information window, and the quick-print step after images
 * are loaded. Host services and preferences are looked up on every call. When one is missing, the
 * call stops early: it returns 1, returns 0, or does nothing, depending on the function.
 */
#include "model/LayoutOperations.h"

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "model/CLayoutSetting.h"
#include "model/ImageLabels.h"
#include "model/LayoutViewRefresh.h"
#include "model/ObjectList.h"
#include "model/Relayout.h"
#include "model/UndoStore.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {

// Status codes passed to the shell before and after a quick-print job.
constexpr int kQuickPrintRunning = 11;
constexpr int kQuickPrintDone = 12;
// The first and last information groups that UpdateImageInfoWindow shows, in ascending order.
constexpr int kFirstInfoGroup = 1;
constexpr int kLastInfoGroup = 4;

const AppPreferences* Preferences() {
    ApplicationState* app = HostService<ApplicationState>();
    return app ? &app->Preferences() : nullptr;
}

}  // namespace

bool SwitchLayoutMode(CLayoutSetting& layout, int mode) {
    // Without view state the function returns before anything is changed.
    if (!layout.GetViewState()) return false;
    layout.SetFree(mode == kLayoutModeFree ? 1 : 0);
    if (CLayoutObj* first = layout.GetFirstItem()) first->SetChanged(1);
    // Renumbering happens before the relayout, and both happen before the view is invalidated.
    RenumberImageItems(layout);
    if (!Relayout(layout)) return false;
    InvalidateLayoutView(layout.GetViewState());
    layout.SetDirty(1);
    return true;
}

bool HasImageItems(const CLayoutSetting& layout) {
    return CountObjectsOfKind(layout.ItemListHead(), kKindImage) >= 1;
}

void ShowInImageInfoWindow(const CLayoutObj* item, int group) {
    if (!item || item->GetKind() != kKindImage || item->GetType() != kRecordTypeLayout) return;
    if (ToolWindows* tools = HostService<ToolWindows>()) tools->ShowImageInfo(*item, group);
}

int UpdateImageInfoWindow(const CLayoutObj* item) {
    if (item) {
        for (int group = kFirstInfoGroup; group <= kLastInfoGroup; ++group) ShowInImageInfoWindow(item, group);
        return 1;
    }
    const AppPreferences* preferences = Preferences();
    // With no preferences, or with the window preference off, nothing is emptied and the result is
    // 0.
    if (!preferences || !preferences->imageInfoWindow) return 0;
    if (ToolWindows* tools = HostService<ToolWindows>()) tools->ResetImageInfoRows();
    return 1;
}

void ShowChosenImageInfo(const CLayoutSetting& layout) {
    const AppPreferences* preferences = Preferences();
    if (!preferences || !preferences->imageInfoWindow) return;
    const CLayoutObj* item = layout.GetCurrentItem();
    // The current item is passed on only when the layout's selection state is 1; otherwise the
    // window is emptied.
    UpdateImageInfoWindow(item && layout.GetSelected() == 1 ? item : nullptr);
}

int QuickPrintAfterLoad(int when, const CLayoutSetting& layout) {
    const AppPreferences* preferences = Preferences();
    // Gives 1 without printing when quick print is off, the layout is free, or when is not 1.
    if (!preferences || !preferences->quickPrint || layout.GetFree() || when != 1) return 1;
    if (preferences->confirmationDialogs &&
        Messages().Show(IDS_QUICK_PRINT_CONFIRM, {}, Icon::Question, Buttons::OkCancel) != kIdOk)
        return 1;
    Shell* shell = HostService<Shell>();
    // With no shell service the job is skipped silently, and the status codes are not set.
    if (!shell) return 1;
    shell->SetQuickPrintStatus(kQuickPrintRunning);
    shell->PrintNow();
    shell->SetQuickPrintStatus(kQuickPrintDone);
    return 1;
}

void EndImageLoad(CLayoutSetting& layout, bool automatic, int result) {
    if (automatic) {
        RenumberImageItems(layout);
        Relayout(layout);
        InvalidateLayoutView(layout);
    }
    // Result 3 marks an unsupported file.
    StatusBar().UpdateStatusText(result == 3 ? kStatusUnsupported : kStatusReady, {});
}

void QuickPrintLoadedImages(CLayoutSetting& layout, UndoStore& undo, const CUndoEntry* snapshot,
                            bool quickPrint, int32_t countBefore) {
    // countBefore is the item count before the load, so printing happens only when the list has
    // grown.
    if (!quickPrint || CountObjects(layout.ItemListHead()) <= countBefore) return;
    QuickPrintAfterLoad(1, layout);
    // The printed images leave the layout again, and no undo remains.
    if (snapshot) undo.RestoreLayoutSnapshot(layout, *snapshot, nullptr);
    StatusBar().UpdateStatusText(kStatusReady, {});
    InvalidateLayoutView(layout);
}

}  // namespace vx
