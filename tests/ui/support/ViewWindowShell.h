#pragma once
#include <string>

#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "ui/view/CGPViewWindow.h"

namespace vx::test {

/// The shell of a bare frame around one layout view window: that window is the layout
/// view of every layout; there is no print-settings pane, toolbar, title or printing.
struct ViewWindowShell : Shell, NoToolWindows {
    CGPViewWindow* view = nullptr;

    LayoutView* FindLayoutView(const CLayoutSetting&) override { return GetLayoutView(); }
    LayoutView* GetLayoutView() override { return view ? &view->Core() : nullptr; }
    PrintSettingsPane* GetActivePrintSettingsPane() override { return nullptr; }
    bool IsViewCreating() override { return false; }
    void RefreshToolBar(int) override {}
    void SetQuickPrintStatus(int) override {}
    void SetLayoutTitle(const std::string&) override {}
    void PrintNow() override {}
};

}  // namespace vx::test
