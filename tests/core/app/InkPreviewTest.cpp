// The image preview shows its picture in the layout's ink as soon as the ink changes:
// after the presets dialog's OK (to black and back to colour), after a medium and after
// a printer that refuse the layout's ink, on the program's own bindings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../colourmanagement/CatalogueFolders.h"
#include "../imaging/JpegFixtures.h"
#include "InkLayouts.h"
#include "../printing/PrinterTestSupport.h"
#include "app/AppCore.h"
#include "app/MorePrintSettings.h"
#include "app/StartupBindings.h"
#include "app/TemplateChangeMarks.h"
#include "document/LayoutXmlReader.h"
#include "host/ToolWindows.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/system/Folders.h"
#include "printing/PrintSettingsChanges.h"
#include "printing/PrintSettingsPaneController.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"
#include "view/PreviewPaneRenderer.h"

namespace fs = std::filesystem;

namespace vx::test {
namespace {

constexpr int kAreaWidth = 440, kAreaHeight = 380;

/// The image preview window without its window: the pane the program has, told by the
/// layout side as the program's window is.
struct PreviewWindow final : NoToolWindows {
    PreviewPaneRenderer pane;
    void TakeRenewedBitmaps() override { pane.TakeItemBitmap(); }
};

class InkPreview : public testing::Test {
public:  // the roads below drive the fixture
    InkPreview() {
        folders.AddDefaults();
        EXPECT_TRUE(CreateTempFolder());
        app.SetScreenWidth(1280);
        EXPECT_TRUE(app.InitAppDefaults());
        app.Preferences().imagePreviewWindow = 1;
        bindings.BindPrinterManager(*f.manager);
        WriteBytes(root.Path() / "rot.jpg", SolidJpeg(600, 400, 220, 30, 30));
        messages.answer = kIdYes;  // the folders hold none of the layout's profiles
        preview.pane.Zoom().SetDrawingArea(kAreaWidth, kAreaHeight);
    }
    ~InkPreview() override {
        app.ActiveLayoutSlot() = nullptr;
        f.manager->BindLayout(nullptr);
        layout.reset();
        RemoveTempFolder();
    }

    /// Opens a layout of one red picture on printer "P44" with the ink word and medium
    /// given, binds it as a layout window does and shows its picture in the preview.
    void Open(const char* ink, int medium) {
        app.ActiveLayoutSlot() = nullptr;
        f.manager->BindLayout(nullptr);
        layout.reset();
        const fs::path file = root.Path() / "Tinte.kqf";
        WriteFileBytes(file, InkLayoutFile(ink, medium, "",
                                           "<object><image><Dir>\"" + root.Path().string() +
                                               "/\"</Dir><File>\"rot.jpg\"</File></image></object>"));
        LayoutLoad load = LoadLayoutXml(file);
        ASSERT_TRUE(load.Ok()) << testing::PrintToString(messages.Ids());
        layout = std::move(load.layout);
        app.ActiveLayoutSlot() = layout.get();
        ASSERT_TRUE(settingsPane.LoadDocumentSettings(*layout));
        ASSERT_NE(Picture(), nullptr);
        ASSERT_TRUE(preview.pane.ShowObject(Picture()));
    }
    CImageObj* Picture() const { return static_cast<CImageObj*>(layout->GetFirstItem()); }
    PrintSettingsChanges Changes() {
        PrintSettingsChanges::Hooks hooks;
        hooks.confirm = [](const CLayoutSetting&) { return true; };
        return PrintSettingsChanges(*f.manager, marks, hooks);
    }

    /// R, G, B of the pane's middle pixel as it paints now.
    std::array<int, 3> PaneMiddle() {
        gfx::ImageSurface surface(kAreaWidth, kAreaHeight, true);
        {
            gfx::Canvas canvas(surface.Native(), 96);
            EXPECT_EQ(preview.pane.Draw(canvas), PreviewPaneRenderer::Paint::Drawn);
        }
        const uint32_t argb = surface.Pixel(kAreaWidth / 2, kAreaHeight / 2);
        return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
    }

    /// The pane shows what the layout's picture holds, grey or in colour.
    void ExpectPaneShowsTheLayoutsPicture(bool colour, const char* when) {
        SCOPED_TRACE(when);
        const std::array<int, 3> shown = PaneMiddle(), held = WorkingMiddle(Picture());
        ASSERT_GE(held[0], 0) << "the picture has a working bitmap";
        const auto [least, most] = std::minmax_element(shown.begin(), shown.end());
        const int spread = *most - *least;
        if (colour) EXPECT_GT(spread, 120) << "the preview in colour";
        else EXPECT_LE(spread, 2) << "the preview grey";
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(shown[i], held[i], 3) << "channel " << i << " as the layout holds it";
    }

    TestRoot root;
    ScopedEnv temp{"VELLICOREX_TEMP_DIR", (root.Path() / "temp").string()};
    CatalogueFolders folders;
    RecordingMessagePort messages;
    ScopedPorts ports{&messages};
    AppCore app{root.Path()};
    RecordingShell shell;
    PreviewWindow preview;
    StartupBindings bindings{{&app, &shell, &preview}};
    ShippedPrinters f;
    RecordingMarks marks;
    PrintSettingsPaneController settingsPane{*f.manager, marks};
    std::unique_ptr<CLayoutSetting> layout;
};

TEST_F(InkPreview, ThePreviewFollowsEveryRoadOfTheInkAtItsZoom) {
    struct Road {
        const char* what;
        const char* ink;  // the layout's ink when opened
        bool colourAfter;
        std::function<void(InkPreview&)> turn;
    };
    const auto presets = [](int ink) {
        return [ink](InkPreview& t) {
            InkPicked dialog{int16_t(ink)};
            TemplateChangeMarks marks;
            EXPECT_TRUE(RunMorePrintSettings(dialog, *t.f.manager, *t.layout, marks, {}));
        };
    };
    const Road roads[] = {
        {"Druckvoreinstellungen: Schwarz, OK", "Color", false, presets(1)},
        {"Druckvoreinstellungen: Greyvance Photo, OK", "Color", false, presets(256)},
        {"Druckvoreinstellungen: Farbe, OK", "Black", true, presets(2)},
        {"Normalpapier, which offers no Greyvance", "Greyvance", true,
         [](InkPreview& t) { EXPECT_TRUE(t.Changes().ApplyOption(PaneOption::Media, kPlainPaper)); }},
        {"a printer without Greyvance", "Greyvance", true,
         [](InkPreview& t) { EXPECT_TRUE(t.Changes().ApplyPrinter("PA3")); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        Open(road.ink, kGlossy);
        ExpectPaneShowsTheLayoutsPicture(!road.colourAfter, "opened");
        PreviewZoom& zoom = preview.pane.Zoom();
        ASSERT_LT(zoom.FirstAllowed(), PreviewZoom::kFitStep);
        zoom.Choose(zoom.FirstAllowed());

        road.turn(*this);
        ASSERT_EQ(layout->GetColor() == 2, road.colourAfter);
        ExpectPaneShowsTheLayoutsPicture(road.colourAfter, "after the change");
        EXPECT_EQ(zoom.Selection(), zoom.FirstAllowed()) << "the zoom the user chose stays";
    }
}

}  // namespace
}  // namespace vx::test
