#include "dialogs/RedrawingDialogs.h"

#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "model/LayoutViewRefresh.h"

namespace vx {
namespace fs = std::filesystem;
namespace {

/// Forwards to whatever is installed at the time of the call, so that a test's or the
/// program's later installation is the one that runs. Cut lines, alignment, labels,
/// captions and image colours leave the redraw to their command; the other dialogs, or
/// their commands, redraw the view themselves and are only passed on.
class Redrawing final : public SettingsDialogs {
public:
    bool Has(Dialog dialog) override {
        SettingsDialogs* d = Installed();
        return d && d->Has(dialog);
    }
    bool RunAutoRotate(CLayoutSetting& layout) override {
        SettingsDialogs* d = Installed();
        return d && d->RunAutoRotate(layout);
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
        SettingsDialogs* d = Installed();
        return d && d->RunCrop(layout, sameImage);
    }
    bool RunTint(CLayoutSetting& layout) override {
        SettingsDialogs* d = Installed();
        return d && d->RunTint(layout);
    }
    bool RunDuplicateSeveralTimes(CLayoutSetting& layout) override {
        SettingsDialogs* d = Installed();
        return d && d->RunDuplicateSeveralTimes(layout);
    }
    bool RunMargins(CLayoutSetting& layout) override {
        SettingsDialogs* d = Installed();
        return d && d->RunMargins(layout);
    }
    bool RunImageAlign(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunImageAlign(layout); });
    }
    // Presets change the images still to come, not the page.
    bool RunLabels(CLayoutSetting& layout, bool preset) override {
        if (preset) return Forwarded([&](SettingsDialogs& d) { return d.RunLabels(layout, true); });
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunLabels(layout, false); });
    }
    bool RunCaption(CLayoutSetting& layout, bool preset) override {
        if (preset) return Forwarded([&](SettingsDialogs& d) { return d.RunCaption(layout, true); });
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunCaption(layout, false); });
    }
    bool RunHeaderFooter(CLayoutSetting& layout) override {
        SettingsDialogs* d = Installed();
        return d && d->RunHeaderFooter(layout);
    }
    bool RunImageSizeDialog(CLayoutSetting& layout, bool preset) override {
        SettingsDialogs* d = Installed();
        return d && d->RunImageSizeDialog(layout, preset);
    }
    bool RunCutLineDialog(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunCutLineDialog(layout); });
    }
    bool RunInputColorDefaults(CLayoutSetting& layout) override {
        SettingsDialogs* d = Installed();
        return d && d->RunInputColorDefaults(layout);
    }
    bool RunImageColor(CLayoutSetting& layout) override {
        return Redrawn(layout, [&](SettingsDialogs& d) { return d.RunImageColor(layout); });
    }
    bool RunImageStamp(CLayoutSetting& layout) override {
        SettingsDialogs* d = Installed();
        return d && d->RunImageStamp(layout);
    }
    bool RunFreeText(CLayoutSetting& layout, CLayoutObj* item) override {
        SettingsDialogs* d = Installed();
        return d && d->RunFreeText(layout, item);
    }
    bool RunFreeLine(CLayoutSetting& layout, CLayoutObj* item) override {
        SettingsDialogs* d = Installed();
        return d && d->RunFreeLine(layout, item);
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
        SettingsDialogs* d = Installed();
        return d && d->RunOutputColor(layout);
    }
    bool RunDriverSettings(DriverSettingsEditor& editor) override {
        SettingsDialogs* d = Installed();
        return d && d->RunDriverSettings(editor);
    }

private:
    static SettingsDialogs* Installed() { return HostService<SettingsDialogs>(); }

    template <class Run>
    static bool Forwarded(Run run) {
        SettingsDialogs* d = Installed();
        return d && run(*d);
    }
    /// Runs a dialog on layout; on OK the view is invalidated, which only marks it, so the
    /// paint shows whatever the command still changes after the dialog.
    template <class Run>
    static bool Redrawn(CLayoutSetting& layout, Run run) {
        if (!Forwarded(run)) return false;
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
