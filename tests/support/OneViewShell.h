#pragma once
#include <string>

#include "host/Shell.h"

namespace vx::test {

/// A shell whose one view is the given one, for every layout; it keeps whether a view
/// is being created, as the main window does. No pane, toolbar, title or printing.
struct OneViewShell : Shell {
    LayoutView* view = nullptr;
    bool creating = false;

    LayoutView* FindLayoutView(const CLayoutSetting&) override { return view; }
    LayoutView* GetLayoutView() override { return view; }
    PrintSettingsPane* GetActivePrintSettingsPane() override { return nullptr; }
    bool IsViewCreating() override { return creating; }
    void SetViewCreating(bool on) override { creating = on; }
    void RefreshToolBar(int) override {}
    void SetQuickPrintStatus(int) override {}
    void SetLayoutTitle(const std::string&) override {}
    void PrintNow() override {}
};

}  // namespace vx::test
