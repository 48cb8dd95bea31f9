/*
 * Runs the print presets dialog on a layout, then keeps or undoes what it changed. Before the
 * dialog it saves printer manager slot 1 and takes a layout snapshot. On OK the snapshot is
 * dropped, a changed colour value is applied to the working bitmaps and stamp, and the dialog's
 * marked rows are added to the caller's marks. On Cancel the snapshot and slot 1 are restored.
 * Each hook is called only when set.
 */
#include "app/MorePrintSettings.h"

#include "app/TemplateChangeMarks.h"
#include "host/PrintPresetsDialog.h"
#include "model/CLayoutSetting.h"
#include "model/CImageObj.h"
#include "model/GreyConversion.h"
#include "model/WorkingBitmaps.h"
#include "printing/CPrinterManager.h"
#include "printing/ImagingServices.h"
#include "printing/LayoutServices.h"

namespace vx {

namespace {

// A colour value that became 2 rebuilds the working bitmaps and reloads the stamp only when the
// layout has one. Any other value greys the bitmaps and stamp and sets colour matching to 1.
void FollowInk(CLayoutSetting& layout, CPrinterManager& manager) {
    if (layout.GetColor() == 2) {
        // The same rebuild as printer setup's when the driver refuses an ink.
        manager.GetLayoutServices().RebuildWorkingBitmaps(layout);
        if (layout.GetStampImage()) manager.GetImagingServices().ReloadStampPicture(layout);
        return;
    }
    GreyWorkingBitmaps(layout);
    if (CImageObj* stamp = layout.GetStampImage()) ConvertToGrey(*stamp, false);
    layout.SetColorMatchPrinter(1);
}

}  // namespace

bool RunMorePrintSettings(PrintPresetsDialog& dialog, CPrinterManager& manager, CLayoutSetting& layout,
                          TemplateChangeMarks& marks, const MorePrintSettingsHooks& hooks) {
    // Read before the dialog, so that FollowInk runs only when OK actually changed the colour
    // value.
    const int colorBefore = layout.GetColor();
    LayoutServices& services = manager.GetLayoutServices();
    manager.SaveSlot(1);
    // Taken before Run, so that Cancel has the pre-dialog layout to restore.
    std::unique_ptr<LayoutSnapshot> snapshot = services.SnapshotLayout(layout);
    // The dialog reports its rows into a record of its own, so Cancel leaves the pane's.
    TemplateChangeMarks changed;
    const bool ok = dialog.Run(layout, changed);
    if (ok) {
        // On OK the dialog's changes stay, so the snapshot is discarded unused.
        snapshot.reset();
        if (layout.GetColor() != colorBefore) FollowInk(layout, manager);
        for (int row = 0; row < kTemplateSettingRows; ++row)
            if (changed.IsMarked(row)) marks.Mark(row);
        if (hooks.refreshControls) hooks.refreshControls(true);
        if (hooks.updateViews) hooks.updateViews(1);
        // The undo history is cleared only on OK; Cancel restores the layout and leaves the
        // history alone.
        if (hooks.clearUndo) hooks.clearUndo();
        return true;
    }
    // With no snapshot, only printer slot 1 is restored.
    if (snapshot) services.RestoreLayoutSnapshot(layout, *snapshot);
    snapshot.reset();
    manager.RestoreSlot(1, true);
    if (hooks.refreshControls) hooks.refreshControls(true);
    if (hooks.redrawLayout) hooks.redrawLayout();
    if (hooks.updateViews) hooks.updateViews(1);
    return false;
}

}  // namespace vx
