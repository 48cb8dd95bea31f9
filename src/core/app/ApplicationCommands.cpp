/*
 * Free functions behind application menu commands: the version text, opening the manual,
 * tool-window toggle texts, reloading an open layout, opening chosen files and the auto-rotation
 * command. Windows are reached through HostService lookups that may return null, and each use is
 * guarded. ReloadOpenLayout exchanges the document's layout record, then rebinds the view, pane,
 * printer manager and active slot to the new record before the old one is freed. OpenLayoutFiles
 * routes each chosen file either to ReloadOpenLayout or to the caller's open function, dropping
 * the busy flag around the latter.
 */
#include "app/ApplicationCommands.h"

#include <optional>
#include <system_error>

#include "document/DocumentCommands.h"
#include "document/LayoutDocument.h"
#include "document/LayoutXmlReader.h"
#include "host/ApplicationState.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "host/LayoutView.h"
#include "host/PrintSettingsPane.h"
#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "model/CLayoutSetting.h"
#include "model/UndoStore.h"
#include "model/ViewStateBlock.h"
#include "platform/system/Folders.h"
#include "platform/system/Format.h"
#include "platform/system/MessagePort.h"
#include "platform/system/Paths.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "printing/CPrinterManager.h"

namespace fs = std::filesystem;

namespace vx {

std::string VersionText(int major, int minor, int patch) {
    // Example: 1, 2, 7 gives "Version 1.2", because the patch is used only when major is 0.
    return major == 0 ? FormatC("Version %d.%d%d", major, minor, patch) : FormatC("Version %d.%d", major, minor);
}

fs::path ManualPath() { return DataFolder() / "help" / "index.htm"; }

bool OpenManual(const std::function<bool(const fs::path&)>& launch) {
    const fs::path path = ManualPath();
    std::error_code error;
    // The error_code overload makes a missing or unreachable path, or a directory, return false
    // with a message instead of throwing.
    if (!fs::is_regular_file(path, error)) {
        Messages().Show(IDS_MANUAL_NOT_FOUND, {}, Icon::Error, Buttons::Ok);
        return false;
    }
    // The result is whatever launch reports.
    return launch(path);
}

std::string ToolWindowToggleText(int commandId, bool shown) {
    switch (commandId) {
    case 33605: return LoadString(shown ? IDS_HIDE_IMAGE_PREVIEW : IDS_SHOW_IMAGE_PREVIEW);
    case 33604: return LoadString(shown ? IDS_HIDE_IMAGE_INFO : IDS_SHOW_IMAGE_INFO);
    case 33401: return LoadString(shown ? IDS_HIDE_DIRECT_PRINT : IDS_SHOW_DIRECT_PRINT);
    default: return {};
    }
}

ReloadResult ReloadOpenLayout(CGPDoc& doc, const fs::path& path) {
    CLayoutSetting* old = doc.GetLayout();
    // No layout means Failed, with no message.
    if (!old) return ReloadResult::Failed;
    // The user is asked only when the layout is dirty; any answer other than Yes keeps it.
    if (old->GetDirty() &&
        Messages().Show(IDS_DISCARD_CURRENT_LAYOUT, {}, Icon::Question, Buttons::YesNo) != kIdYes)
        return ReloadResult::KeptByUser;
    // The file is loaded only after confirmation; on failure the old layout stays, and a message
    // appears only for an unreadable file.
    LayoutLoad load = LoadLayoutXml(path);
    if (!load.Ok()) {
        if (load.status == LayoutLoadStatus::Unreadable)
            Messages().Show(IDS_FILE_NOT_READABLE, {}, Icon::Error, Buttons::Ok);
        return ReloadResult::Failed;
    }
    CLayoutSetting& fresh = *load.layout;
    const ViewStateBlock* oldBlock = old->GetViewState();
    ViewStateBlock* block = fresh.GetViewState();
    // A freshly loaded layout may have no view-state block; one is made so the zoom can be carried
    // over.
    if (!block) block = &fresh.RenewViewState();
    if (oldBlock) {
        block->zoomNumerator = oldBlock->zoomNumerator;
        block->zoomDenominator = oldBlock->zoomDenominator;
        block->untitledNumber = oldBlock->untitledNumber;
    }

    // The view, its pane, the printer manager and the active slot all point at the old
    // record: each is moved over to the new one before the old one is freed.
    Shell* shell = HostService<Shell>();
    // The view is looked up before the exchange, while it still matches the old record.
    LayoutView* view = shell ? shell->FindLayoutView(*old) : nullptr;
    // retired keeps the old record alive until everything has been rebound, so comparisons against
    // old stay valid.
    std::unique_ptr<CLayoutSetting> retired = doc.ExchangeLayout(std::move(load.layout));
    CLayoutSetting* layout = doc.GetLayout();
    ApplicationState* app = HostService<ApplicationState>();
    if (app && app->ActiveLayoutSlot() == old) app->ActiveLayoutSlot() = layout;
    layout->SetSavedLayout(1);
    layout->SetSavedTemplate(0);
    if (CPrinterManager* printers = CPrinterManager::GetInstance()) printers->BindLayout(layout);
    PrintSettingsPane* pane = shell ? shell->GetActivePrintSettingsPane() : nullptr;
    // The pane loads the settings only when no view was found.
    if (view) view->TakeLayout(*layout);
    else if (pane) pane->LoadDocumentSettings(*layout);
    layout->SetDirty(0);
    if (pane) pane->ResetFormViewInfo();
    if (ToolWindows* tools = HostService<ToolWindows>()) {
        tools->ResetImageInfoRows();
        tools->RecreatePreviewPane();
    }
    if (app) {
        app->GetUndoStore().ClearUndo();
        // The slot was already moved to the new record above, so DeleteLayoutRecord leaves it
        // alone and only frees the old record.
        app->DeleteLayoutRecord(std::move(retired), &app->ActiveLayoutSlot());
    }
    retired.reset();
    if (pane) pane->OnUpdate(kHintLayoutChanged);
    if (view) view->Invalidate();
    return ReloadResult::Reloaded;
}

void OpenLayoutFiles(const std::vector<fs::path>& paths, const std::function<void(const fs::path&)>& open) {
    ApplicationState* app = HostService<ApplicationState>();
    // Returns silently, without a message, while busy or while a direct print runs.
    if (AppBusyFlag() || (app && app->Preferences().directPrint)) return;
    // Held in an optional so the busy scope can be dropped and restored around each call to open.
    std::optional<BusyScope> busy(std::in_place);
    const std::string extension = LoadString(IDS_LAYOUT_EXTENSION);
    for (const fs::path& path : paths) {
        std::string ext = PathText(path.extension());
        // Lowercases ASCII letters only; extension() keeps the leading dot, so the table string
        // must include it to match.
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        // The first wrong file stops the loop; files handled before it stay open.
        if (ext != extension) {
            Messages().Show(IDS_FILE_NOT_READABLE, {}, Icon::Error, Buttons::Ok);
            return;
        }
        if (CGPDoc* doc = FindOpenDocument(path)) {
            // Only KeptByUser stops the loop; a Failed reload moves on to the next file.
            if (ReloadOpenLayout(*doc, path) == ReloadResult::KeptByUser) return;
        } else {
            // The document's own open refuses while the flag is set.
            busy.reset();
            open(path);
            busy.emplace();
        }
        // Cancellation is checked after each file, so the current one always finishes.
        if (Progress().IsCancelled()) break;
    }
}

bool RunAutoRotateCommand(CLayoutSetting& layout) {
    SettingsDialogs* dialogs = HostService<SettingsDialogs>();
    if (!dialogs || !dialogs->Has(SettingsDialogs::Dialog::AutoRotate)) return false;
    // Recorded before the dialog so a change can be detected afterwards.
    const auto before = layout.GetAutoRotate();
    if (!dialogs->RunAutoRotate(layout)) return false;
    if (ApplicationState* app = HostService<ApplicationState>()) app->GetUndoStore().ClearUndo();
    Shell* shell = HostService<Shell>();
    if (PrintSettingsPane* pane = shell ? shell->GetActivePrintSettingsPane() : nullptr) {
        // The rotation mark is set only when the mode changed, but the template text is always
        // renewed.
        if (layout.GetAutoRotate() != before) pane->SetTemplateChangeMark(TemplateChangeMark::AutoRotate);
        pane->UpdateTemplateSettingsText(layout);
    }
    // Marked dirty on OK even when nothing changed.
    layout.SetDirty(1);
    InvalidateMainFormView();
    return true;
}

}  // namespace vx
