/*
 * Runs the real program with its main frame and checks that the Crop command opens its dialog on a
 * picture however the picture entered the layout. The suite starts one program run, writes a 1200
 * x 800 JPEG under its root, and shares that file across the test. Picture adding goes through the
 * toolbar button, the menu, a drop on the view, a file-list import and reopening a saved layout,
 * in both automatic and free layouts. Load-image temporarily swaps in a ToolWindows service whose
 * file chooser returns the picture. RunCrop intercepts modal dialogs through the run's answering
 * hook. It lets only the crop dialog open, takes its screenshot, cancels it, and collects every
 * message shown during the command.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/menu.h>

#include "ui/support/RunningProgramTest.h"
#include "ui/support/RealInput.h"
#include "app/ImageListImport.h"
#include "app/LayoutDrops.h"
#include "core/imaging/JpegFixtures.h"
#include "document/LayoutDocument.h"
#include "document/LayoutXmlWriter.h"
#include "host/HostService.h"
#include "host/ToolWindows.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/dialogs/CCropDlg.h"
#include "ui/document/GPDocument.h"
#include "ui/shell/CMainToolBar.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/DropTargets.h"
#include "ui/shell/GPView.h"
#include "view/EditCommands.h"

namespace fs = std::filesystem;

// Defines the program's wxApp class without a main function, so the test harness starts and drives
// the application.
wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx::test {
namespace {

// Command ids sent with MenuCommand and looked up with MenuItem.
constexpr int kCmdCrop = 33101;
constexpr int kCmdFreeLayout = 32901;

/// The program's tool windows, but the image file dialog answers with the test's files.
struct ChosenFiles final : ToolWindows {
    ToolWindows* real = nullptr;
    std::vector<fs::path> files;
    bool IsImageInfoShown() override { return real->IsImageInfoShown(); }
    void ShowImageInfo(const CLayoutObj& item, int group) override { real->ShowImageInfo(item, group); }
    void ResetImageInfoRows() override { real->ResetImageInfoRows(); }
    void OnPreviewObjectRemoved(uint32_t id) override { real->OnPreviewObjectRemoved(id); }
    void RecreatePreviewPane() override { real->RecreatePreviewPane(); }
    void ShowToolWindowsFromSettings(const AppPreferences& p) override { real->ShowToolWindowsFromSettings(p); }
    void SetZoom(int32_t numerator, int32_t denominator) override { real->SetZoom(numerator, denominator); }
    std::vector<fs::path> ChooseImageFiles(const fs::path&) override { return files; }
    bool ShowObject(const CLayoutObj* item) override { return real->ShowObject(item); }
    CLayoutObj* GetCurrentObject() override { return real->GetCurrentObject(); }
    void Refresh() override { real->Refresh(); }
    void UpdateImage() override { real->UpdateImage(); }
};

/// The -FM hand-over's target: the open layout's document.
struct OpenLayoutHost final : ImageListHost {
    std::optional<CGPDocDropDocument> target;
    DropDocument* ActiveDocument() override {
        GPDocument* doc = OpenDocument();
        if (!doc) return nullptr;
        // The wrapper is rebuilt on each call, so a returned pointer is valid only until the next
        // call or until the host is destroyed.
        target.emplace(doc->Core());
        return &*target;
    }
    bool OpenStartupLayout() override { return false; }
};

class CropOpeningWindow : public RunningProgramTest {
protected:
    static void SetUpTestSuite() {
        StartRunWithDialogs(wxSize(1100, 900));
        // When the run failed to start, no picture is written, and the tests are expected to find
        // `run` or `started` unset.
        if (!run || !started) return;
        picture = run->Root() / "Bilder" / "Strand.jpg";
        fs::create_directories(picture.parent_path());
        JpegFixture jpeg;
        jpeg.width = 1200;
        jpeg.height = 800;
        jpeg.densityUnit = 1;
        jpeg.xDensity = jpeg.yDensity = 150;
        jpeg.pixel = [](int x, int y, uint8_t* c) {
            c[0] = uint8_t(40 + x * 150 / 1200);
            c[1] = uint8_t(80 + y * 120 / 800);
            c[2] = 170;
        };
        WriteBytes(picture, EncodeJpeg(jpeg));
    }
    static void TearDownTestSuite() { EndRun(); }

    /// A new layout from the run's template, free when asked.
    static void NewLayout(bool free) {
        MenuCommand(kCmdNew);
        EXPECT_TRUE(WaitUntil([] { return Layout() && Images() == 0; })) << "New opened no empty layout";
        if (free) MenuCommand(kCmdFreeLayout);
    }
    static CLayoutSetting* Layout() {
        GPDocument* d = OpenDocument();
        return d ? d->Core().GetLayout() : nullptr;
    }
    static int Images() {
        int n = 0;
        if (CLayoutSetting* l = Layout())
            for (CLayoutObj* p = l->GetFirstItem(); p; p = p->NextItem()) n += p->GetKind() == kKindImage;
        return n;
    }
    /// Load image as the toolbar's button sends it, the file dialog answering the picture.
    static void LoadImage(bool fromToolBar) {
        ToolWindows* real = HostService<ToolWindows>();
        ChosenFiles chosen;
        chosen.real = real;
        chosen.files = {picture};
        InstallHostService<ToolWindows>(&chosen);
        if (fromToolBar) {
            wxToolBar* toolBar = FindToolBar(CMainFrame::Get());
            ASSERT_NE(toolBar, nullptr);
            // Sends the same tool event a click on the toolbar's button would, then lets the
            // command finish with Settle.
            wxCommandEvent click(wxEVT_TOOL, ToWxId(kCmdLoadImage));
            click.SetEventObject(toolBar);
            toolBar->ProcessWindowEvent(click);
            Settle();
        } else {
            MenuCommand(kCmdLoadImage);
        }
        InstallHostService<ToolWindows>(real);
    }
    // Depth-first search of the window tree for the program's toolbar; returns the first one
    // found, or null.
    static wxToolBar* FindToolBar(wxWindow* window) {
        if (auto* bar = dynamic_cast<CMainToolBar*>(window)) return bar;
        for (wxWindow* child : window->GetChildren())
            if (wxToolBar* bar = FindToolBar(child)) return bar;
        return nullptr;
    }

    static inline fs::path picture;
};

/// Crop, with the picture's item as the user left it: the dialog opened (its shot is
/// taken) and no message came, or the message that came.
struct CropOutcome {
    bool opened = false;
    std::vector<std::string> messages;
};

// The returned messages are only those added to the hook after this call began, so messages from
// earlier steps are not counted.
CropOutcome RunCrop(AnsweringHook& hook, const std::string& png) {
    CropOutcome outcome;
    const size_t before = hook.shown.size();
    hook.answer = [&](wxDialog& dialog) -> std::optional<int> {
        auto* crop = dynamic_cast<CCropDlg*>(&dialog);
        // Gives no answer for any dialog other than the crop dialog.
        if (!crop) return std::nullopt;
        outcome.opened = true;
        // The shot and the cancel are queued, so they run after the crop dialog has entered its
        // modal loop and is on screen.
        wxTheApp->CallAfter([crop, png] {
            EXPECT_TRUE(WaitUntil([crop] { return crop->IsShownOnScreen(); })) << "the crop dialog did not show";
            Settle(5);
            Shot(crop, png);
            crop->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    };
    MenuCommand(kCmdCrop);
    // The hook is cleared once the command returns, so later dialogs are not captured by this
    // outcome.
    hook.answer = nullptr;
    outcome.messages.assign(hook.shown.begin() + long(before), hook.shown.end());
    return outcome;
}

/// Every way a picture comes into a layout, in an automatic and in a free layout: Crop
/// is enabled for it and opens its dialog, without a message.
TEST_F(CropOpeningWindow, OpensOnAPictureHoweverItWasAdded) {
    const fs::path stored = run->Root() / "Strand.kqf";
    struct Way {
        const char* name;
        std::function<void()> add;
    };
    const std::vector<Way> ways = {
        {"toolbar", [] { LoadImage(true); }},
        {"menu", [] { LoadImage(false); }},
        {"drop",
         [] {
             auto* view = dynamic_cast<GPView*>(OpenDocument()->GetFirstView());
             ASSERT_NE(view, nullptr);
             DropOnLayout(view, {picture});
             Settle();
         }},
        {"fm",
         [] {
             OpenLayoutHost host;
             ImportFileList(host, {picture});
             Settle();
         }},
        {"stored",
         [&] {
             ASSERT_EQ(OpenDocument()->Core().AddImageFile(picture), 1);
             ASSERT_TRUE(SaveLayoutXml(stored, *Layout()));
             NewLayout(false);
             auto* manager = dynamic_cast<GPDocManager*>(wxDocManager::GetDocumentManager());
             ASSERT_NE(manager, nullptr);
             manager->OpenLayoutFile(stored);
             Settle(20);
         }},
    };
    for (const bool free : {false, true}) {
        for (const Way& way : ways) {
            const std::string name = std::string(free ? "free-" : "automatic-") + way.name;
            SCOPED_TRACE(name);
            NewLayout(free);
            way.add();
            ASSERT_TRUE(WaitUntil([] { return Images() == 1; })) << "the picture did not come into the layout";
            ASSERT_EQ(Images(), 1);
            ASSERT_EQ(Layout()->GetFree() != 0, free);
            // As the user leaves it after adding, then after choosing it.
            for (const bool chosen : {false, true}) {
                SCOPED_TRACE(chosen ? "chosen" : "as added");
                if (chosen) MenuCommand(kCmdSelectAll);
                // Just after adding, Crop may be disabled; that case is skipped. After Select All
                // it must be enabled.
                if (!chosen && !MenuItem(kCmdCrop)->IsEnabled()) continue;
                ASSERT_TRUE(MenuItem(kCmdCrop)->IsEnabled());
                const CropOutcome outcome = RunCrop(*hook, "cropopening/" + name + (chosen ? "-chosen" : "") + ".png");
                EXPECT_TRUE(outcome.opened);
                // Prints the first message that came when the list is not empty.
                EXPECT_TRUE(outcome.messages.empty()) << outcome.messages.front();
            }
        }
    }
}

}  // namespace
}  // namespace vx::test
