/*
 * Runs the image size dialog as a command, either on a layout's items or on its prototype image.
 * RunImageSizeCommand snapshots the layout before the dialog so that a failed relayout, or an
 * input resolution at or below the lowest, can be rolled back after an error message.
 * RunPresetImageSizeCommand copies the prototype's size values before the dialog and compares them
 * afterwards to set the print settings pane's change marks.
 */
#include "dialogs/ImageSizeCommands.h"

#include <memory>

#include "host/ApplicationState.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "host/LayoutView.h"
#include "host/PrintSettingsPane.h"
#include "host/Shell.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/CUndoEntry.h"
#include "model/LayoutLimits.h"
#include "model/Relayout.h"
#include "model/UndoStore.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {


PrintSettingsPane* ActivePane() {
    Shell* shell = HostService<Shell>();
    return shell ? shell->GetActivePrintSettingsPane() : nullptr;
}

// Relayouts and redraws the layout, then invalidates the main form and the layout's own view when
// one is found.
void RefreshViewAndPane(CLayoutSetting& layout) {
    UpdateLayoutAndRedraw(layout);
    InvalidateMainFormView();
    if (LayoutView* view = FindLayoutView(layout)) view->Invalidate();
}

}  // namespace

bool RunImageSizeCommand(CLayoutSetting& layout) {
    ApplicationState* app = HostService<ApplicationState>();
    SettingsDialogs* dialogs = HostService<SettingsDialogs>();
    if (!app || !dialogs) return false;
    UndoStore& undo = app->GetUndoStore();
    std::unique_ptr<CUndoEntry> snapshot, previous;
    // The snapshot is taken before the dialog opens; when it cannot be made, the dialog never
    // opens.
    if (!undo.SnapshotLayout(layout, snapshot, &previous)) return false;
    if (!dialogs->RunImageSizeDialog(layout, false)) return false;

    int refusal = 0;
    // A failed relayout shows the message chosen for that layout; a non-banner layout whose chosen
    // input resolution is at or below the lowest is refused as well.
    if (!RelayoutDocument(layout)) refusal = RefusedRelayoutMessage(layout);
    else if (!layout.GetBanner() && ChooseInputResolution(layout, 0) <= kLowestInputResolution)
        refusal = IDS_PAGE_COUNT_LIMIT;
    if (refusal) {
        Messages().Show(refusal, {}, Icon::Error, Buttons::Ok);
        // Restoring the snapshot brings back the layout as before the dialog; the refresh below
        // still runs, so the view shows the restored layout.
        undo.RestoreLayoutSnapshot(layout, *snapshot, previous.get());
    }
    RefreshViewAndPane(layout);
    return refusal == 0;
}

bool RunPresetImageSizeCommand(CLayoutSetting* documentLayout) {
    ApplicationState* app = HostService<ApplicationState>();
    SettingsDialogs* dialogs = HostService<SettingsDialogs>();
    if (!app || !dialogs) return false;
    // Without a document the application's default layout is edited, and no pane is updated.
    CLayoutSetting& layout = documentLayout ? *documentLayout : app->DefaultLayoutSetting();
    const CImageObj* prototype = layout.GetBaseImage();
    if (!prototype) return false;
    // Copied before the dialog so the comparison afterwards sees what the dialog changed.
    const int16_t method = prototype->GetSizeMethod();
    const int16_t option = prototype->GetImageOptionDimens();
    const LayoutPoint size = prototype->GetSize();
    const LayoutPoint ratio = prototype->GetSizeRatio();

    const bool ok = dialogs->RunImageSizeDialog(layout, true);
    // Only a document's layout window has a pane.
    PrintSettingsPane* pane = documentLayout ? ActivePane() : nullptr;
    if (ok && documentLayout) {
        // Re-read after the dialog rather than reusing the earlier pointer.
        prototype = layout.GetBaseImage();
        InvalidateMainFormView();
        if (pane && prototype) {
            // A changed size method is marked under both the size option and the image size.
            if (prototype->GetSizeMethod() != method || prototype->GetImageOptionDimens() != option)
                pane->SetTemplateChangeMark(TemplateChangeMark::PresetSizeOption);
            if (prototype->GetSize() != size || prototype->GetSizeRatio() != ratio ||
                prototype->GetSizeMethod() != method)
                pane->SetTemplateChangeMark(TemplateChangeMark::PresetImageSize);
        }
        // The presets are no longer what an undo would bring back.
        app->GetUndoStore().ClearUndo();
    }
    // The pane lists the layout the dialog edited: the defaults would overwrite the
    // open layout's template summary.
    if (pane) pane->UpdateTemplateSettingsText(layout);
    return ok;
}

}  // namespace vx
