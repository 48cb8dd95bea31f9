// Every service the core asks the window side for is there once the program has started
// as a user starts it; the table below names them all and is checked against the core's
// sources, so that a service added without its window side fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <wx/utils.h>
#include <wx/window.h>

#include "ui/support/ProgramRun.h"
#include "StartedProgram.h"
#include "document/WaitCursor.h"
#include "host/ApplicationState.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "host/ImageNotFoundPrompt.h"
#include "host/PrintPresetsDialog.h"
#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "host/ViewServices.h"
#include "platform/gfx/TextMeasurer.h"
#include "printing/BusyIndicator.h"
#include "printing/PrinterSetupServices.h"
#include "support/TestFolders.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/document/GPDocument.h"
#include "view/PrintJob.h"
#include "view/RenderContext.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

enum class Installed {
    ForTheRun,    // from the end of start-up to the exit
    DuringPaint,  // only while the view paints
};

struct Service {
    const char* name;  // as the core names it in HostService<...>
    Installed when;
    bool (*there)();
};

template <class T>
bool There() {
    return HostService<T>() != nullptr;
}

const std::vector<Service>& Services() {
    static const std::vector<Service> services = {
        {"ApplicationState", Installed::ForTheRun, There<ApplicationState>},
        {"BusyIndicator", Installed::ForTheRun, There<BusyIndicator>},
        {"DocumentServices", Installed::ForTheRun, There<DocumentServices>},
        {"ImageNotFoundPrompt", Installed::ForTheRun, There<ImageNotFoundPrompt>},
        {"PrintJobServices", Installed::ForTheRun, There<PrintJobServices>},
        {"PrintPresetsDialog", Installed::ForTheRun, There<PrintPresetsDialog>},
        {"PrinterSetupServices", Installed::ForTheRun, There<PrinterSetupServices>},
        {"RenderContext", Installed::ForTheRun, There<RenderContext>},
        {"SettingsDialogs", Installed::ForTheRun, There<SettingsDialogs>},
        {"Shell", Installed::ForTheRun, There<Shell>},
        {"ToolWindows", Installed::ForTheRun, There<ToolWindows>},
        {"ViewServices", Installed::ForTheRun, There<ViewServices>},
        {"gfx::TextMeasurer", Installed::ForTheRun, There<gfx::TextMeasurer>},
    };
    return services;
}

/// The services of the table missing now, among those installed at when (all of them
/// for a paint, which runs within the whole run).
std::vector<std::string> Missing(Installed when) {
    std::vector<std::string> missing;
    for (const Service& s : Services())
        if ((when == Installed::DuringPaint || s.when == when) && !s.there()) missing.push_back(s.name);
    return missing;
}

/// Every T of HostService<T> in the core's sources, without the namespace vx.
std::set<std::string> ServicesTheCoreAsksFor() {
    const std::regex use(R"((^|[^A-Za-z0-9_])HostService<\s*((vx::)?([A-Za-z_][A-Za-z0-9_:]*))\s*>)");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(test::SourceFolder() / "src" / "core")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string text = test::ReadFileBytes(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), use); it != std::sregex_iterator(); ++it)
            if ((*it)[4] != "T") names.insert((*it)[4]);
    }
    return names;
}

TEST(HostServices, TheTableNamesEveryServiceTheCoreAsksFor) {
    std::set<std::string> listed;
    for (const Service& s : Services()) listed.insert(s.name);
    const std::set<std::string> asked = ServicesTheCoreAsksFor();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked, listed) << "a service the core asks for needs its window side and a row here";
}

TEST(HostServices, AllAreInstalledOnceStartUpIsDone) {
    ASSERT_TRUE(test::ProgramStarted());
    EXPECT_EQ(Missing(Installed::ForTheRun), std::vector<std::string>{});
}

// Undo, crop, the colour-matched view and the other long steps of the core.
TEST(HostServices, TheCoresWaitCursorIsTheProgramsBusyCursor) {
    ASSERT_TRUE(test::ProgramStarted());
    ASSERT_FALSE(wxIsBusy());
    {
        WaitCursor wait;
        EXPECT_TRUE(wxIsBusy());
    }
    EXPECT_FALSE(wxIsBusy());
}

TEST(HostServices, AllAreInstalledWhileTheLayoutViewPaints) {
    ASSERT_TRUE(test::ProgramStarted());
    const fs::path file = test::RunFolder() / "Leer.kqf";
    test::WriteFileBytes(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><header><Version>1500</Version>"
                               "<Platform>Win</Platform><OSVersion>x</OSVersion></header><layout></layout>"
                               "<object></object></root>\n");
    ASSERT_NE(test::RunningApp().DocManager()->OpenLayoutFile(file), nullptr);
    test::Settle(20);
    auto* view = dynamic_cast<wxWindow*>(CMainFrame::Get()->GetLayoutView());
    ASSERT_NE(view, nullptr);
    int paints = 0;
    std::vector<std::string> missing;
    const auto check = [&](wxPaintEvent& event) {
        ++paints;
        missing = Missing(Installed::DuringPaint);
        event.Skip();
    };
    view->Bind(wxEVT_PAINT, check);
    test::Repaint(view);
    view->Unbind(wxEVT_PAINT, check);
    test::Shot(CMainFrame::Get(), "startup/services-paint.png");
    EXPECT_GT(paints, 0);
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
}  // namespace vx
