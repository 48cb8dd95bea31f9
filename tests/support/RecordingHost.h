/*
 * Test doubles for the host interfaces: a layout view, a print settings pane, a shell and view
 * services. Each one records every call in public vectors or counters and answers from public
 * fields that tests may set. RecordingHost points its shell at its view and pane and installs the
 * shell and the services as host services. Those doubles are declared before the installers, so
 * they exist when installed and are destroyed only after the installers.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/HostService.h"
#include "host/LayoutView.h"
#include "host/PrintSettingsPane.h"
#include "host/Shell.h"
#include "host/ViewServices.h"

namespace vx::test {

/// A layout view with a fixed client area, page offset and pixel density that records
/// what core code asks of it.
struct RecordingLayoutView : LayoutView {
    // SetCurrentPage updates this and also logs each index in pagesSet, repeats included.
    int currentPage = 0;
    PixelRect client{0, 0, 400, 300};  // logical pixels
    // Zero-initialized until a test sets it.
    ViewPageRect pageRect{};
    PixelPoint pixelsPerInch{96, 96};
    // Holds the addresses of the items passed to SetupObjectTracker; it owns none of them.
    std::vector<const CLayoutObj*> tracked;
    std::vector<PixelPoint> scrolls;
    std::vector<int> pagesSet;
    int invalidations = 0;
    int updates = 0;
    int focusTaken = 0;
    std::vector<CLayoutSetting*> taken;  // the records a reload put in place

    int GetCurrentPage() const override { return currentPage; }
    void SetCurrentPage(int index) override {
        currentPage = index;
        pagesSet.push_back(index);
    }
    // Returns client as it stands, with no conversion.
    PixelRect ClientToDocRect() const override { return client; }
    ViewPageRect GetPageRect() const override { return pageRect; }
    PixelPoint GetPixelsPerInch() const override { return pixelsPerInch; }
    void ScrollTo(PixelPoint logical) override { scrolls.push_back(logical); }
    void Invalidate() override { ++invalidations; }
    void Update() override { ++updates; }
    void SetupObjectTracker(const CLayoutObj& item) override { tracked.push_back(&item); }
    void TakeFocus() override { ++focusTaken; }
    void TakeLayout(CLayoutSetting& layout) override { taken.push_back(&layout); }
};

struct RecordingPrintSettingsPane : PrintSettingsPane {
    std::vector<int> hints;
    int printerControlFills = 0;
    std::vector<const CLayoutSetting*> templateTexts;
    std::vector<TemplateChangeMark> marks;
    int resets = 0;
    int invalidations = 0;

    // Hints are kept in call order, duplicates included.
    void OnUpdate(int hint) override { hints.push_back(hint); }
    void FillPrinterControls(bool) override { ++printerControlFills; }
    void UpdateTemplateSettingsText(const CLayoutSetting& layout) override { templateTexts.push_back(&layout); }
    void SetTemplateChangeMark(TemplateChangeMark mark) override { marks.push_back(mark); }
    void ResetFormViewInfo() override { ++resets; }
    void Invalidate() override { ++invalidations; }
    // Addresses of the layouts passed to LoadDocumentSettings; not owned.
    std::vector<const CLayoutSetting*> loaded;
    int bindingsSettled = 0;
    int profileUpdates = 0;
    int morePrintSettings = 0;
    int firstProfileSelections = 0;
    void LoadDocumentSettings(CLayoutSetting& layout) override { loaded.push_back(&layout); }
    void OnBindingSettled() override { ++bindingsSettled; }
    void UpdateProfileCombo() override { ++profileUpdates; }
    void OnMorePrintSettings() override { ++morePrintSettings; }
    void SelectFirstProfile() override { ++firstProfileSelections; }
};

/// A shell whose one document shows `view` (for `viewLayout` only, or for every layout
/// while that is null) and `pane`; either may be null.
struct RecordingShell : Shell {
    RecordingLayoutView* view = nullptr;
    const CLayoutSetting* viewLayout = nullptr;
    RecordingPrintSettingsPane* pane = nullptr;
    std::vector<int> toolBarRefreshes;
    std::vector<int> quickPrintStates;
    std::vector<std::string> titles;
    std::vector<int> printNowAt;  // the quick-print state shown when each Print now ran, 0 none

    LayoutView* FindLayoutView(const CLayoutSetting& layout) override {
        // With viewLayout null every layout gets view; otherwise only a layout at that exact
        // address does, and others get nullptr.
        return !viewLayout || viewLayout == &layout ? view : nullptr;
    }
    LayoutView* GetLayoutView() override { return view; }
    PrintSettingsPane* GetActivePrintSettingsPane() override { return pane; }
    // Always false.
    bool IsViewCreating() override { return false; }
    void RefreshToolBar(int flags) override { toolBarRefreshes.push_back(flags); }
    void SetQuickPrintStatus(int state) override { quickPrintStates.push_back(state); }
    void SetLayoutTitle(const std::string& text) override { titles.push_back(text); }
    // Takes the latest quick-print state set, or 0 when SetQuickPrintStatus was never called.
    void PrintNow() override { printNowAt.push_back(quickPrintStates.empty() ? 0 : quickPrintStates.back()); }
};

struct RecordingViewServices : ViewServices {
    std::vector<int> headerFooterPages;
    std::vector<std::string> fontsAsked;
    // Setting this false makes EnsureFontAvailable report the font missing; each face asked is
    // still recorded.
    bool fontsInstalled = true;

    void FormatHeaderFooterText(int page, CLayoutSetting&) override { headerFooterPages.push_back(page); }
    bool EnsureFontAvailable(std::string& face, bool&) override {
        fontsAsked.push_back(face);
        return fontsInstalled;
    }
};

/// A shell with a view and a pane, and the view services, installed for its lifetime.
struct RecordingHost {
    RecordingLayoutView view;
    RecordingPrintSettingsPane pane;
    RecordingShell shell;
    RecordingViewServices services;
    // Built after the shell and the services, so the installers are torn down first when the host
    // is destroyed.
    ScopedHostService<Shell> installShell{&shell};
    ScopedHostService<ViewServices> installServices{&services};

    RecordingHost() {
        // The view and pane are wired in after installation; the shell hands them out only through
        // its calls.
        shell.view = &view;
        shell.pane = &pane;
    }
};

}  // namespace vx::test
