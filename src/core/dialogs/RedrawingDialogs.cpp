#include "dialogs/RedrawingDialogs.h"

#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "model/LayoutViewRefresh.h"

namespace vx {
namespace fs = std::filesystem;
namespace {

/// Forwards to whatever is installed at the time of the call, so that a test's or the
/// program's later installation is the one that runs.
class Redrawing final : public SettingsDialogs {
public:
    bool Has(Dialog dialog) override {
        SettingsDialogs* d = Installed();
        return d && d->Has(dialog);
    }
    bool RunAutoRotate(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunAutoRotate(layout); });
    }
    std::optional<fs::path> ChooseTemplate() override {
        SettingsDialogs* d = Installed();
        return d ? d->ChooseTemplate() : std::nullopt;
    }
    // A chosen colour lands in a dialog's swatch or goes through a command that redraws.
    std::optional<uint32_t> ChooseColour(uint32_t initial) override {
        SettingsDialogs* d = Installed();
        return d ? d->ChooseColour(initial) : std::nullopt;
    }
    bool RunCrop(CLayoutSetting& layout, bool sameImage) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunCrop(layout, sameImage); });
    }
    bool RunTint(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunTint(layout); });
    }
    bool RunDuplicateSeveralTimes(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunDuplicateSeveralTimes(layout); });
    }
    bool RunMargins(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunMargins(layout); });
    }
    bool RunImageAlign(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunImageAlign(layout); });
    }
    bool RunLabels(CLayoutSetting& layout, bool preset) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunLabels(layout, preset); });
    }
    bool RunCaption(CLayoutSetting& layout, bool preset) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunCaption(layout, preset); });
    }
    bool RunHeaderFooter(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunHeaderFooter(layout); });
    }
    bool RunImageSizeDialog(CLayoutSetting& layout, bool preset) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunImageSizeDialog(layout, preset); });
    }
    bool RunCutLineDialog(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunCutLineDialog(layout); });
    }
    bool RunInputColorDefaults(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunInputColorDefaults(layout); });
    }
    bool RunImageColor(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunImageColor(layout); });
    }
    bool RunImageStamp(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunImageStamp(layout); });
    }
    bool RunFreeText(CLayoutSetting& layout, CLayoutObj* item) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunFreeText(layout, item); });
    }
    bool RunFreeLine(CLayoutSetting& layout, CLayoutObj* item) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunFreeLine(layout, item); });
    }
    bool RunPreferences() override {
        SettingsDialogs* d = Installed();
        return d && d->RunPreferences();
    }
    bool RunSaveTemplateAs(SaveTemplateAsFields& fields) override {
        SettingsDialogs* d = Installed();
        return d && d->RunSaveTemplateAs(fields);
    }
    bool RunOrganizeTemplates() override {
        SettingsDialogs* d = Installed();
        return d && d->RunOrganizeTemplates();
    }
    bool RunOutputColor(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunOutputColor(layout); });
    }
    bool RunDriverSettings(DriverSettingsEditor& editor) override {
        SettingsDialogs* d = Installed();
        return d && d->RunDriverSettings(editor);
    }

private:
    static SettingsDialogs* Installed() { return HostService<SettingsDialogs>(); }

    /// Runs a dialog on layout; on OK the view is invalidated, which only marks it, so the
    /// paint shows whatever the command still changes after the dialog.
    template <class Run>
    static bool Redrawn(CLayoutSetting& layout, Run run) {
        SettingsDialogs* d = Installed();
        if (!d || !run(*d)) return false;
        InvalidateLayoutView(layout);
        return true;
    }
};

}  // namespace

SettingsDialogs* RedrawingSettingsDialogs() {
    static Redrawing redrawing;
    return HostService<SettingsDialogs>() ? &redrawing : nullptr;
}

}  // namespace vx
