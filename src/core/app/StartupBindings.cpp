/*
 * Connects the lower layers to the objects that answer their upward calls. The constructor
 * installs the host services from the ports and from file-level service objects, sets up colour
 * management, the importers and Zel, and chooses where the monitor profile preference comes from.
 * BindShell swaps in the shell and tool windows once the main frame exists, and BindPrinterManager
 * hands the printer manager the layout, imaging and busy services once printers are listed. The
 * destructor uninstalls the host services and clears the monitor profile source, so nothing below
 * calls into ports that may be gone.
 */
#include "app/StartupBindings.h"

#include <utility>

#include "app/SettingsStore.h"
#include "colourmanagement/DeviceProfiles.h"
#include "colourmanagement/PictureColourTransforms.h"
#include "colourmanagement/ProfileCatalogue.h"
#include "host/ApplicationState.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "host/ImageNotFoundPrompt.h"
#include "host/PrintSettingsPane.h"
#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "host/ViewServices.h"
#include "importers/PictureImport.h"
#include "model/CLayoutSetting.h"
#include "model/CUndoEntry.h"
#include "model/Relayout.h"
#include "model/UndoStore.h"
#include "model/WorkingBitmaps.h"
#include "platform/gfx/TextMeasurer.h"
#include "printing/BusyIndicator.h"
#include "printing/CPrinterManager.h"
#include "printing/ImagingServices.h"
#include "printing/LayoutServices.h"
#include "printing/PrinterQueries.h"
#include "printing/PrinterSetupServices.h"
#include "view/HeaderFooterText.h"
#include "zel/ZelConversion.h"

namespace vx {
namespace {

/// The layout and the undo state as they were, for a refused change.
struct ModelSnapshot final : LayoutSnapshot {
    // The layout state taken by the undo store's SnapshotLayout, used by a restore to put the
    // layout back.
    std::unique_ptr<CUndoEntry> layout;
    // The undo entry SnapshotLayout hands out alongside the layout state; a restore passes it back
    // only when hadUndo is set.
    std::unique_ptr<CUndoEntry> previous;
    // Whether undo was possible before the snapshot, so a restore does not bring back an undo step
    // that did not exist.
    bool hadUndo = false;
};

/// The layout model's operations for printer setup, on the application's undo store.
class ModelLayoutServices final : public LayoutServices {
public:
    // Answers null when there is no application state or the undo store refuses the snapshot;
    // hadUndo is read before SnapshotLayout runs, so it reflects the state before the snapshot.
    std::unique_ptr<LayoutSnapshot> SnapshotLayout(CLayoutSetting& layout) override {
        ApplicationState* app = HostService<ApplicationState>();
        if (!app) return nullptr;
        auto snapshot = std::make_unique<ModelSnapshot>();
        UndoStore& undo = app->GetUndoStore();
        snapshot->hadUndo = undo.CanUndo();
        if (!undo.SnapshotLayout(layout, snapshot->layout, &snapshot->previous)) return nullptr;
        return snapshot;
    }
    void RestoreLayoutSnapshot(CLayoutSetting& layout, LayoutSnapshot& snapshot) override {
        ApplicationState* app = HostService<ApplicationState>();
        // A snapshot made by some other LayoutServices fails the cast and the restore does
        // nothing, as it does without an application or a layout entry.
        auto* taken = dynamic_cast<ModelSnapshot*>(&snapshot);
        if (!app || !taken || !taken->layout) return;
        app->GetUndoStore().RestoreLayoutSnapshot(layout, *taken->layout,
                                                  taken->hadUndo ? taken->previous.get() : nullptr);
    }
    int Relayout(CLayoutSetting& layout) override { return vx::Relayout(layout); }
    void RebuildWorkingBitmaps(CLayoutSetting& layout) override { vx::RebuildWorkingBitmaps(layout); }
};

/// Profile questions of printer setup, answered by the profile catalogue.
class CatalogueImagingServices final : public ImagingServices {
public:
    void ReloadStampPicture(CLayoutSetting& layout) override { vx::ReloadStampPicture(layout); }
    bool ProfileFileExists(const std::string& description) override { return vx::ProfileFileExists(description); }
    bool IsPlainProfile(const std::string& description) override { return IsProfileWithoutMdeaTag(description); }
};

/// The printer questions of the document; the output colour dialog comes with its window.
class CorePrinterSetupServices final : public PrinterSetupServices {
public:
    // Picks the layout the dialog edits: with an active layout, the printer manager's layout when
    // it has one, else the active layout; with none active, the default layout setting. The
    // profile combo of the active print settings pane is refreshed whether or not the dialog was
    // accepted.
    bool RunOutputColorDialog() override {
        SettingsDialogs* dialogs = HostService<SettingsDialogs>();
        ApplicationState* app = HostService<ApplicationState>();
        if (!dialogs || !app) return false;
        CLayoutSetting* layout = nullptr;
        if (app->ActiveLayoutSlot()) {
            CPrinterManager* manager = CPrinterManager::GetInstance();
            layout = manager && manager->GetLayout() ? manager->GetLayout() : app->ActiveLayoutSlot();
        } else {
            layout = &app->DefaultLayoutSetting();
        }
        const bool accepted = dialogs->RunOutputColor(*layout);
        if (Shell* shell = HostService<Shell>())
            if (PrintSettingsPane* pane = shell->GetActivePrintSettingsPane()) pane->UpdateProfileCombo();
        return accepted;
    }
    int QueryPrinterPaperCaps(int32_t paperLength, int32_t paperWidth, bool banner, int32_t paperOrientation,
                              LayoutPoint paper) override {
        // The lower-level query takes the banner flag as 1 or 0 rather than a bool.
        return vx::QueryPrinterPaperCaps(paperLength, paperWidth, banner ? 1 : 0, paperOrientation, paper);
    }
};

// Process-wide, so a manager that outlives the bindings never holds a dangling service.
ModelLayoutServices gLayoutServices;
CatalogueImagingServices gImaging;
CorePrinterSetupServices gPrinterSetup;
CoreViewServices gViewServices;

}  // namespace

// Null ports install null, so those services read as absent until bound; the shell and tool
// windows are normally null here and set later through BindShell.
StartupBindings::StartupBindings(HostBindingPorts ports)
    : mPorts(std::move(ports)) {
    InstallHostService<ApplicationState>(mPorts.application);
    InstallHostService<Shell>(mPorts.shell);
    InstallHostService<ToolWindows>(mPorts.toolWindows);
    InstallHostService<gfx::TextMeasurer>(mPorts.textMeasurer);
    InstallHostService<ViewServices>(&gViewServices);
    InstallHostService<PrinterSetupServices>(&gPrinterSetup);
    InstallHostService<BusyIndicator>(mPorts.busy);
    InstallHostService<ImageNotFoundPrompt>(mPorts.imageNotFound);

    InstallColourManagement();
    InstallImporters();
    InstallZel();
    // A settings store takes precedence over the monitorProfile function; the lambda asks the
    // store on every call, so a changed setting is seen without rebinding, which is why the store
    // must outlive the bindings.
    if (SettingsStore* settings = mPorts.settings)
        SetMonitorProfilePreference([settings] {
            return settings->GetString(SettingsStore::kMonitorProfileSection, SettingsStore::kMonitorProfileKey);
        });
    else
        SetMonitorProfilePreference(mPorts.monitorProfile);
}

// Uninstalls in the reverse order of installation; clearing the monitor profile source first stops
// colour management calling the lambda that holds the settings pointer.
StartupBindings::~StartupBindings() {
    SetMonitorProfilePreference({});
    InstallHostService<ImageNotFoundPrompt>(nullptr);
    InstallHostService<BusyIndicator>(nullptr);
    InstallHostService<PrinterSetupServices>(nullptr);
    InstallHostService<ViewServices>(nullptr);
    InstallHostService<gfx::TextMeasurer>(nullptr);
    InstallHostService<ToolWindows>(nullptr);
    InstallHostService<Shell>(nullptr);
    InstallHostService<ApplicationState>(nullptr);
}

// Kept in mPorts as well as installed.
void StartupBindings::BindShell(Shell* shell, ToolWindows* toolWindows) {
    mPorts.shell = shell;
    mPorts.toolWindows = toolWindows;
    InstallHostService<Shell>(shell);
    InstallHostService<ToolWindows>(toolWindows);
}

// The layout and imaging services are file-level objects, not host services, so they stay valid
// for as long as the manager holds them; the busy indicator is the port's and must outlive the
// manager.
void StartupBindings::BindPrinterManager(CPrinterManager& manager) {
    manager.BindServices(&gLayoutServices, &gImaging, mPorts.busy);
}

}  // namespace vx
