/*
 * Handles files dropped on the layout window and on the main frame. CGPDocDropDocument forwards
 * the DropDocument calls to a CGPDoc. DropFilesOnLayout adds files and folders inside one busy
 * scope and one fresh undo entry. It keeps a loading counter in the layout's view state for the
 * status bar, then lets a quick print run on the new images. DropFilesOnFrame passes only the
 * first dropped file to the layout-file opener.
 */
#include "app/LayoutDrops.h"

#include <memory>
#include <system_error>

#include "app/ApplicationCommands.h"
#include "document/LayoutDocument.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/PrintSettingsPane.h"
#include "host/Shell.h"
#include "model/CLayoutSetting.h"
#include "model/CUndoEntry.h"
#include "model/ImageAdding.h"
#include "model/ImageLabels.h"
#include "model/LayoutOperations.h"
#include "model/LayoutViewRefresh.h"
#include "model/ObjectList.h"
#include "model/Relayout.h"
#include "model/UndoStore.h"
#include "model/ViewStateBlock.h"
#include "platform/system/Ports.h"

namespace fs = std::filesystem;

namespace vx {
CLayoutSetting* CGPDocDropDocument::Layout() { return mDoc.GetLayout(); }

int CGPDocDropDocument::AddImageFile(const fs::path& path, int* refusal) { return mDoc.AddImageFile(path, refusal); }

int CGPDocDropDocument::AddImagesFromFolder(const fs::path& folder, bool& stop) {
    CLayoutSetting* layout = mDoc.GetLayout();
    // Without a layout nothing is added, 0 is returned and stop stays false.
    return layout ? vx::AddImagesFromFolder(mDoc, folder, *layout, stop) : 0;
}

int DropFilesOnLayout(DropDocument* doc, const std::vector<fs::path>& files) {
    ApplicationState* app = HostService<ApplicationState>();
    // -1 when the import lock is set, there is no application state or layout, or the busy flag is
    // held.
    if (app && app->ImportLocked()) return -1;
    CLayoutSetting* target = doc ? doc->Layout() : nullptr;
    if (!app || !target || AppBusyFlag()) return -1;
    CLayoutSetting& layout = *target;
    UndoStore& undo = app->GetUndoStore();

    std::unique_ptr<CUndoEntry> snapshot;
    bool quickPrint = false;
    int32_t countBefore = 0;
    int result = 0;
    {
        BusyScope busy;
        // Earlier undo history is cleared, so this drop is the only step Undo can take back.
        undo.ClearUndo();
        undo.SnapshotLayout(layout, snapshot, nullptr);
        undo.PushUndo(layout, 36);
        ViewStateBlock* block = layout.GetViewState();
        if (block) {
            block->statusA = 0;
            // statusA counts the files tried so far and statusB all dropped paths, folders
            // included.
            block->statusB = static_cast<int32_t>(files.size());
        }
        const bool automatic = layout.GetFree() == 0;
        quickPrint = automatic && app->Preferences().quickPrint == 1;
        countBefore = CountObjects(layout.ItemListHead());

        for (const fs::path& path : files) {
            std::error_code error;
            // The error_code overload: a path whose status cannot be read is neither a directory
            // nor existing, so it is skipped and result is unchanged.
            const fs::file_status status = fs::status(path, error);
            bool stop = false;
            if (fs::is_directory(status)) {
                // A folder's result replaces the drop's result only when it is nonzero.
                if (int folderResult = doc->AddImagesFromFolder(path, stop)) result = folderResult;
            } else if (fs::exists(status)) {
                if (block) {
                    ++block->statusA;
                    const Args counts{(long long)block->statusA, (long long)block->statusB};
                    StatusBar().UpdateStatusText(kStatusLoading, counts);
                }
                switch (doc->AddImageFile(path, nullptr)) {
                case kAddDone:
                    break;
                case kAddRemovedAgain:
                    result = 1;
                    stop = true;
                    break;
                case kAddSizeOutOfRange:
                    result = 2;
                    stop = true;
                    break;
                case kAddOutOfMemory:
                case kAddItemLimit:
                    result = 4;
                    stop = true;
                    break;
                // Three files, the second refused: the counter shows 1, then 2, drops back to 1,
                // then shows 2 for the third; result stays 3 because later successes do not reset
                // it.
                default:  // not taken: the count goes back, loading goes on
                    result = 3;
                    if (block) --block->statusA;
                    break;
                }
            }
            // Keeps the window painted and reads the cancel chord (Ctrl with '.').
            if (stop || Progress().IsCancelled()) break;
        }
        if (automatic) InvalidateMainFormView();
        EndImageLoad(layout, automatic, result);
    }
    // Runs after the busy scope has closed, using the snapshot and the count taken before any file
    // was added.
    QuickPrintLoadedImages(layout, undo, snapshot.get(), quickPrint, countBefore);
    ShowChosenImageInfo(layout);
    return result;
}

void DropFilesOnFrame(const std::vector<fs::path>& files, const std::function<void(const fs::path&)>& open) {
    ApplicationState* app = HostService<ApplicationState>();
    if (app && app->ImportLocked()) return;
    if (app) {
        Shell* shell = HostService<Shell>();
        // Undo is cleared whenever a layout view and an active slot exist, even before the empty
        // and busy checks below.
        if (shell && shell->GetLayoutView() && app->ActiveLayoutSlot()) app->GetUndoStore().ClearUndo();
    }
    // A drop while another command holds the busy flag leaves the flag to that command.
    if (files.empty() || AppBusyFlag()) return;
    // Only the first path is passed on; the rest of the drop is ignored.
    OpenLayoutFiles({files.front()}, open);
}

}  // namespace vx
