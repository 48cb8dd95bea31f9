/*
 * Carries out the layout view's edit and select commands and its right-click and double-click
 * handling. State decides from the layout, the undo store, the item clipboard and the host's
 * dialogs whether a command is enabled, and OnCommand checks that again before running the
 * matching handler. Handlers work on whatever layout LayoutViewCore currently hands out. They end
 * by invalidating the main form view and the core, and by refreshing the image info window when it
 * is shown. Host services are looked up on every call, and a missing one makes a handler return or
 * skip that step.
 */
#include "view/EditCommands.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "host/ApplicationState.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "host/PrintSettingsPane.h"
#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "model/CLayoutSetting.h"
#include "model/CUndoEntry.h"
#include "model/ClipboardCommands.h"
#include "model/ImageLabels.h"
#include "model/ItemClipboard.h"
#include "model/LayoutLimits.h"
#include "model/LayoutOperations.h"
#include "model/ObjectList.h"
#include "model/PageGeometry.h"
#include "model/Relayout.h"
#include "model/SelectObjects.h"
#include "model/UndoStore.h"
#include "platform/system/Ports.h"
#include "printing/BusyIndicator.h"
#include "platform/system/StringTable.h"
#include "view/CGPView.h"
#include "view/HitTesting.h"
#include "view/ItemTracker.h"
#include "view/LayoutViewCore.h"
#include "view/ViewMapping.h"

namespace vx {
namespace {

// Frame commands posted when a selected free text or free line, respectively, is double-clicked.
constexpr int kFreeTextCommand = 33004;
constexpr int kFreeLineCommand = 33006;

// Null when no ApplicationState service is installed; callers then treat every preference as off.
AppPreferences* Preferences() {
    ApplicationState* app = HostService<ApplicationState>();
    return app ? &app->Preferences() : nullptr;
}

// True when at least one item of the given kind is in the layout's item list.
bool HasKind(const CLayoutSetting& layout, int kind) {
    return CountObjectsOfKind(layout.ItemListHead(), kind) > 0;
}

bool HasImageOnPage(const CLayoutSetting& layout, int page) {
    for (const CLayoutObj* p = layout.GetFirstItem(); p; p = p->NextItem())
        if (p->GetKind() == kKindImage && PageOfY(layout, p->GetPosition().y) - 1 == page) return true;
    return false;
}

/// The item's page by its drawing origin; everything is on page 0 without a paper height.
int PageIndexOfItem(const CLayoutSetting& layout, const CLayoutObj& item) {
    const int32_t height = layout.GetPaper().y;
    // Integer division by the paper height: with a height of 3000, a draw origin y of 7000 gives
    // page 2.
    return height > 0 ? GetItemDrawOrigin(item).y / height : 0;
}

// Returns 0 for any command that is not a select command; Handles and OnCommand use that 0 to tell
// the two apart.
int SelectModeOf(int commandId) {
    switch (commandId) {
    case kCmdSelectAll: return kSelectAll;
    case kCmdSelectAllImages: return kSelectImages;
    case kCmdSelectAllOnPage: return kSelectImagesOnPage;
    case kCmdSelectAllInFolder: return kSelectImagesInFolder;
    case kCmdSelectAllFreeTexts: return kSelectTexts;
    case kCmdSelectAllFreeLines: return kSelectLines;
    case kCmdSelectInvert: return kSelectInvert;
    case kCmdSelectNone: return kSelectNone;
    default: return 0;
    }
}

// The smallest rectangle covering both: (0,0,10,10) and (5,5,20,8) give (0,0,20,10).
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Duplicate several times can only be enabled when the settings dialogs service exists and
// provides that dialog.
bool DuplicateSeveralBound() {
    SettingsDialogs* dialogs = HostService<SettingsDialogs>();
    return dialogs && dialogs->Has(SettingsDialogs::Dialog::DuplicateSeveralTimes);
}

}  // namespace

bool ImageInfoWindowShown() {
    const AppPreferences* p = Preferences();
    // Off when the preferences cannot be reached.
    return p && p->imageInfoWindow;
}

EditCommands::EditCommands(LayoutViewCore& core, CGPView& view, ViewWindowPort& window)
    : mCore(core), mView(view), mWindow(window), mKeys([this] { return Layout(); }) {}

CLayoutSetting* EditCommands::Layout() const { return mCore.LayoutSetting(); }

UndoStore* EditCommands::Store() {
    ApplicationState* app = HostService<ApplicationState>();
    // Null without an ApplicationState service; undo, cut, paste, duplicate and delete then do
    // nothing or skip their undo step.
    return app ? &app->GetUndoStore() : nullptr;
}

bool EditCommands::HasSelection() const {
    const CLayoutSetting* layout = Layout();
    // Either of the layout's two counters being nonzero counts as a selection; false without a
    // layout.
    return layout && (layout->GetSelected() != 0 || layout->GetOther() != 0);
}

// Claims the edit commands plus every command SelectModeOf maps, without looking at the layout;
// whether they can run is left to State.
bool EditCommands::Handles(int commandId) {
    switch (commandId) {
    case kCmdEditUndo:
    case kCmdEditUndoForwarded:
    case kCmdEditDuplicate:
    case kCmdEditDuplicateSeveral:
    case kCmdEditClear:
    case kCmdEditCopy:
    case kCmdEditCut:
    case kCmdEditPaste: return true;
    default: return SelectModeOf(commandId) != 0;
    }
}

CommandState EditCommands::State(int commandId) const {
    CommandState state;
    const CLayoutSetting* layout = Layout();
    // Without a layout every command is disabled.
    if (!layout) {
        state.enabled = false;
        return state;
    }
    const bool selection = HasSelection();
    switch (commandId) {
    case kCmdEditUndo:
    case kCmdEditUndoForwarded: {
        const UndoStore* undo = Store();
        state.enabled = undo && undo->CanUndo();
        break;
    }
    case kCmdEditCut:
    case kCmdEditCopy:
    case kCmdEditDuplicate:
    case kCmdEditClear:
    case kCmdSelectNone: state.enabled = selection; break;
    case kCmdEditDuplicateSeveral: state.enabled = selection && DuplicateSeveralBound(); break;
    // Paste depends only on the item clipboard, not on the selection.
    case kCmdEditPaste: state.enabled = !ItemClipboard::Instance().IsEmpty(); break;
    case kCmdSelectAll:
    case kCmdSelectInvert: state.enabled = layout->GetFirstItem() != nullptr; break;
    case kCmdSelectAllImages: state.enabled = HasKind(*layout, kKindImage); break;
    case kCmdSelectAllOnPage: state.enabled = HasImageOnPage(*layout, mCore.GetCurrentPage()); break;
    // Select all in folder needs at least one selected item.
    case kCmdSelectAllInFolder: state.enabled = layout->GetSelected() > 0; break;
    case kCmdSelectAllFreeTexts: state.enabled = HasKind(*layout, kKindText); break;
    case kCmdSelectAllFreeLines: state.enabled = HasKind(*layout, kKindLine); break;
    default: state.enabled = false; break;
    }
    return state;
}

void EditCommands::OnCommand(int commandId) {
    // Menus and keys reach here only while enabled, but a stale menu must not act.
    if (!State(commandId).enabled) return;
    switch (commandId) {
    case kCmdEditUndo:
    case kCmdEditUndoForwarded: Undo(); break;
    case kCmdEditCut: Cut(); break;
    case kCmdEditCopy: Copy(); break;
    case kCmdEditPaste: Paste(); break;
    case kCmdEditDuplicate: Duplicate(); break;
    case kCmdEditDuplicateSeveral: DuplicateSeveralTimes(); break;
    case kCmdEditClear: Delete(); break;
    default:
        // The switch in State has already rejected unknown commands, so mode is nonzero here.
        if (const int mode = SelectModeOf(commandId)) Select(mode);
        break;
    }
}

void EditCommands::RefreshImageInfo() const {
    // Nothing is done unless the window is shown; it then gets the current item, or null without a
    // layout.
    if (!ImageInfoWindowShown()) return;
    const CLayoutSetting* layout = Layout();
    UpdateImageInfoWindow(layout ? layout->GetCurrentItem() : nullptr);
}

void EditCommands::Undo() {
    CLayoutSetting* layout = Layout();
    UndoStore* undo = Store();
    if (!layout || !undo || !undo->CanUndo()) return;
    // mKeys is closed before the layout is replaced by the undo.
    mKeys.Close();
    // The busy cursor lasts until the end of Undo.
    BusyCursorScope wait(HostService<BusyIndicator>());
    undo->PerformUndo(*layout);
    Relayout(*layout);
    InvalidateMainFormView();
    StatusBar().UpdateStatusText(kStatusReady);
    RefreshImageInfo();
    // The store is cleared once the undo has been applied, so Undo stays disabled until a later
    // change records a new entry.
    undo->ClearUndo();
    mCore.Invalidate();
}

void EditCommands::Copy() {
    // Copying changes nothing in the layout, so it needs no undo store and no redraw.
    if (const CLayoutSetting* layout = Layout()) CopyObjects(*layout);
}

void EditCommands::Cut() {
    CLayoutSetting* layout = Layout();
    UndoStore* undo = Store();
    if (!layout || !undo) return;
    CutObjects(*layout, *undo);
    // The image info window is cleared only when the cut left no current item.
    if (ImageInfoWindowShown() && !layout->GetCurrentItem()) UpdateImageInfoWindow(nullptr);
    InvalidateMainFormView();
    mCore.Invalidate();
}

void EditCommands::Paste() {
    CLayoutSetting* layout = Layout();
    UndoStore* undo = Store();
    if (!layout || !undo) return;
    PasteObjects(*layout, *undo);
    RefreshImageInfo();
    InvalidateMainFormView();
    mCore.Invalidate();
}

void EditCommands::DuplicateFailed(const CLayoutSetting& layout, int result) {
    switch (result) {
    // Each failure code gets its own message; success and any other code show nothing.
    case kDuplicateTooLong: Messages().Show(RefusedRelayoutMessage(layout), {}, Icon::Error, Buttons::Ok); break;
    case kDuplicateTooManySheets: Messages().Show(IDS_PAGE_COUNT_LIMIT, {}, Icon::Error, Buttons::Ok); break;
    case kDuplicateOutOfMemory: Messages().Show(IDS_NOT_ENOUGH_MEMORY, {}, Icon::Error, Buttons::Ok); break;
    case kDuplicateItemLimit: ShowObjectLimitMessage(); break;
    default: break;
    }
}

void EditCommands::Duplicate() {
    CLayoutSetting* layout = Layout();
    UndoStore* undo = Store();
    if (!layout || !undo) return;
    std::unique_ptr<CUndoEntry> snapshot, previous;
    // Without the snapshot a refused duplicate could not be put back: do nothing.
    if (!undo->SnapshotLayout(*layout, snapshot, &previous)) {
        Messages().Show(IDS_NOT_ENOUGH_MEMORY, {}, Icon::Error, Buttons::Ok);
        return;
    }
    const int result = DuplicateSelection(*layout, *undo);
    DuplicateFailed(*layout, result);
    // Only these two results restore the snapshot; the other failures keep what DuplicateSelection
    // left and go on to the normal redraw below.
    if (result == kDuplicateTooLong || result == kDuplicateTooManySheets) {
        undo->RestoreLayoutSnapshot(*layout, *snapshot, previous.get());
        UpdateLayoutAndRedraw(*layout);
        InvalidateMainFormView();
        mCore.Invalidate();
        return;
    }
    if (ImageInfoWindowShown() && layout->GetCurrentItem()) UpdateImageInfoWindow(layout->GetCurrentItem());
    InvalidateMainFormView();
    mCore.Invalidate();
}

void EditCommands::DuplicateSeveralTimes() {
    CLayoutSetting* layout = Layout();
    SettingsDialogs* dialogs = HostService<SettingsDialogs>();
    if (!layout || !dialogs) return;
    // The dialog runs the series as one undo step and puts a refused series back.
    dialogs->RunDuplicateSeveralTimes(*layout);
    if (ImageInfoWindowShown() && layout->GetCurrentItem()) UpdateImageInfoWindow(layout->GetCurrentItem());
    InvalidateMainFormView();
    mCore.Invalidate();
}

void EditCommands::Select(int mode) {
    CLayoutSetting* layout = Layout();
    if (!layout) return;
    SelectObjects(*layout, mode);
    mCore.Invalidate();
    if (!ImageInfoWindowShown()) return;
    // Selecting texts or lines leaves the image info window as it is; select all shows an item
    // only when exactly one item ends up selected, and select none clears it.
    switch (mode) {
    case kSelectTexts:
    case kSelectLines: break;
    case kSelectNone: UpdateImageInfoWindow(nullptr); break;
    case kSelectAll: UpdateImageInfoWindow(layout->GetSelected() == 1 ? layout->GetCurrentItem() : nullptr); break;
    default: UpdateImageInfoWindow(layout->GetCurrentItem()); break;
    }
}

void EditCommands::Delete() {
    CLayoutSetting* layout = Layout();
    UndoStore* undo = Store();
    if (!layout) return;
    // mKeys is closed before items are removed from the list.
    mKeys.Close();
    // Nothing is deleted unless an undo entry could be pushed first; the page check below still
    // runs in every case.
    if (undo && HasSelection() && undo->PushUndo(*layout, kUndoCodeDelete)) {
        layout->SetCurrentItem(nullptr);
        ToolWindows* tools = HostService<ToolWindows>();
        ItemClipboard& clipboard = ItemClipboard::Instance();
        const ViewMapping mapping = MakeViewMapping(mView);
        std::optional<PixelRect> dirty;
        // One pass over the list: unlinking by id item by item would walk it once per item.
        CLayoutObj* prev = nullptr;
        for (CLayoutObj* p = layout->GetFirstItem(); p;) {
            // The next item is read before p is unlinked and handed away.
            CLayoutObj* next = p->NextItem();
            if (!p->GetSelected()) {
                prev = p;
                p = next;
                continue;
            }
            PixelRect trueRect;
            // Only the tracker's true rectangle is used, to grow the area to redraw.
            SetupObjectTracker(mapping, *p, &trueRect);
            dirty = dirty ? Union(*dirty, trueRect) : trueRect;
            // Unlinking the head item moves the list head itself, which the layout exposes through
            // ItemListHead.
            if (prev)
                prev->SetNext(next);
            else
                *layout->ItemListHead() = next;
            p->SetNext(nullptr);
            if (tools) tools->OnPreviewObjectRemoved(p->GetObjectId());
            // The previous list owns it now; its owner is cleared so that nothing reaches
            // the layout through it once the layout closes.
            clipboard.AdoptDeleted(std::unique_ptr<CLayoutObj>(p));
            p = next;
        }
        layout->SetDirty(1);
        // One redraw of where the items were, not one per item.
        if (dirty) mCore.OnViewUpdate({kViewHintZoom, dirty});
        if (ImageInfoWindowShown()) UpdateImageInfoWindow(nullptr);
        if (CLayoutObj* first = layout->GetFirstItem()) first->SetChanged(1);
        Relayout(*layout);
        // Image numbers are reassigned after the relayout, since deleted images leave gaps.
        RenumberImageItems(*layout);
    }
    const int pages = GetPageCount(*layout);
    // Keeps the current page in range: with 3 pages left and page 3 shown, page 2 becomes current;
    // with no pages it becomes 0.
    if (pages <= mCore.GetCurrentPage()) {
        mCore.SetCurrentPage(std::max(pages - 1, 0));
        StatusBar().UpdateStatusText(kStatusReady);
    }
    InvalidateMainFormView();
}

void EditCommands::OnRightButtonDown(PixelPoint client, bool shift) {
    CLayoutSetting* layout = Layout();
    if (!layout) return;
    mKeys.Close();
    CLayoutObj* item = nullptr;
    // A right press selects like a click; a miss without shift clears the selection.
    if (mView.SelectAtPoint(client, shift, &item) == kHitNothing && !shift) mView.DeselectAll();
    // A press off the page clears the selection even with shift held.
    if (!IsPointOnPage(*layout, MakeViewMapping(mView), client)) mView.DeselectAll();
    mCore.OnViewUpdate({kViewHintSelection, std::nullopt});
}

CursorChoice EditCommands::CursorAt(PixelPoint client) const {
    return DecideCursor(Layout(), MakeViewMapping(mView), client);
}

void EditCommands::OnDoubleClick(PixelPoint client) {
    CLayoutSetting* layout = Layout();
    if (!layout) return;
    mKeys.Close();
    const ViewMapping mapping = MakeViewMapping(mView);
    if (!IsPointOnPage(*layout, mapping, client)) mView.DeselectAll();
    const int page = mCore.GetCurrentPage();
    CLayoutObj* taken = nullptr;
    // Every item of the current page is tested, and a later item in the list overrides an earlier
    // hit, so the last one hit wins.
    for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) {
        if (PageIndexOfItem(*layout, *p) != page) continue;
        if (mView.HitTestItem(*p, client) != kHitNothing) taken = p;
    }
    if (!taken) return;
    switch (taken->GetKind()) {
    case kKindImage: {
        if (layout->GetSelected() <= 0) return;
        // The image is looked up again by its id in the item list; when that fails, the current
        // item and the selection are cleared.
        CLayoutObj* item = FindObjectById(layout->ItemListHead(), taken->GetObjectId());
        if (!item) {
            layout->SetCurrentItem(nullptr);
            mView.DeselectAll();
            return;
        }
        layout->SetCurrentItem(item);
        AppPreferences* prefs = Preferences();
        ToolWindows* tools = HostService<ToolWindows>();
        // A double-clicked image turns the preview window preference on and asks the tool windows
        // to show themselves from the preferences.
        if (prefs && !prefs->imagePreviewWindow) {
            prefs->imagePreviewWindow = 1;
            // Creates the preview window when it does not exist yet.
            if (tools) tools->ShowToolWindowsFromSettings(*prefs);
        }
        if (tools) tools->UpdateImage();
        break;
    }
    case kKindText:
    case kKindLine:
        // Free texts and lines react only when already selected; the item is flagged and the frame
        // is sent its editing command.
        if (!taken->GetSelected()) return;
        taken->SetDblClickSelected(1);
        mWindow.PostFrameCommand(taken->GetKind() == kKindText ? kFreeTextCommand : kFreeLineCommand);
        break;
    default: break;
    }
}

void EditCommands::OnActivateView(bool activate, const ActiveView* activated, const ActiveView* deactivated,
                                  bool hasActiveDocument) {
    const void* activatedId = activated ? activated->id : nullptr;
    if (ImageInfoWindowShown()) {
        // The image info window is refreshed only when a different view is activated while another
        // one is deactivated, using the activated view's current item.
        if (activate && activatedId != mLastActivated && deactivated) {
            const CLayoutObj* current = activated && activated->layout ? activated->layout->GetCurrentItem() : nullptr;
            UpdateImageInfoWindow(current);
        }
        // On deactivation it is cleared unless a print settings pane took over or a document is
        // still active.
        if (!activate && !(activated && activated->printSettingsPane) && !hasActiveDocument)
            UpdateImageInfoWindow(nullptr);
    }
    // Updated on every call, so the next activation is compared against this one.
    mLastActivated = activatedId;
}

}  // namespace vx
