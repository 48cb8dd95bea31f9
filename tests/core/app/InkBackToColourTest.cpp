// A layout whose ink turns back to colour shows its pictures and its stamp in colour
// again, on the program's own bindings: after the presets dialog's OK, after a medium
// that refuses the ink, and right after opening a file whose medium refuses it. A trip
// to grey and back leaves the stamp as it was before.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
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
#include "imaging/JpegReader.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/PageGeometry.h"
#include "platform/system/Folders.h"
#include "printing/PrintSettingsPaneController.h"
#include "printing/SettingsTransaction.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace vx::test {
namespace {

/// How far apart the channels of the working bitmap's middle pixel lie: 0 for grey, -1
/// without a bitmap.
int Colourfulness(const CImageObj* item) {
    const std::array<int, 3> p = WorkingMiddle(item);
    if (p[0] < 0) return -1;
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
}

/// The pictures of the layout file: colour, and where they lie (x, y in 1/360 inch; an
/// A4 page is 4209 high), two on each of two pages.
struct PictureFile {
    const char* name;
    std::array<uint8_t, 3> rgb;
    int x, y;
};
constexpr PictureFile kPictures[] = {
    {"rot.jpg", {220, 30, 30}, 720, 720},
    {"gruen.jpg", {30, 200, 40}, 720, 2520},
    {"blau.jpg", {40, 60, 230}, 720, 4209 + 720},
    {"violett.jpg", {200, 40, 220}, 720, 4209 + 2520},
};

class InkBackToColour : public testing::Test {
public:  // the roads below drive the fixture
    InkBackToColour() {
        folders.AddDefaults();
        EXPECT_TRUE(CreateTempFolder());
        app.SetScreenWidth(1280);
        EXPECT_TRUE(app.InitAppDefaults());
        bindings.BindPrinterManager(*f.manager);
        for (const PictureFile& p : kPictures)
            WriteBytes(root.Path() / p.name, SolidJpeg(600, 400, p.rgb[0], p.rgb[1], p.rgb[2]));
        WriteBytes(root.Path() / "stempel.jpg", SolidJpeg(600, 300, 240, 220, 20));
        messages.answer = kIdYes;  // the folders hold none of the layout's profiles
    }
    ~InkBackToColour() override {
        f.manager->BindLayout(nullptr);
        layout.reset();
        RemoveTempFolder();
    }

    /// Opens a layout file of the pictures, free on two pages, and a yellow stamp, on
    /// printer "P44" with the ink word and medium given.
    void Open(const char* ink, int medium) {
        f.manager->BindLayout(nullptr);
        layout.reset();
        const fs::path file = root.Path() / "Tinte.kqf";
        std::string objects;
        for (const PictureFile& p : kPictures)
            objects += "<object><image><Dir>\"" + root.Path().string() + "/\"</Dir><File>\"" + p.name +
                       "\"</File><Position>" + std::to_string(p.y) + "," + std::to_string(p.x) +
                       "</Position><Size>1080,1440</Size></image></object>";
        WriteFileBytes(file, InkLayoutFile(ink, medium,
                                           "<Free>1</Free><PageNumber>2</PageNumber><PageMax>2</PageMax>"
                                           "<ImageStampInUse>1</ImageStampInUse><ImageStampFileName>\"" +
                                               (root.Path() / "stempel.jpg").string() + "\"</ImageStampFileName>",
                                           objects));
        LayoutLoad load = LoadLayoutXml(file);
        ASSERT_TRUE(load.Ok()) << testing::PrintToString(messages.Ids());
        layout = std::move(load.layout);
    }
    /// Binds the layout to the print-settings pane, as a layout window does.
    bool Bind() { return pane.LoadDocumentSettings(*layout); }
    std::vector<CImageObj*> Pictures() const {
        std::vector<CImageObj*> pictures;
        for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem())
            if (p->GetKind() == kKindImage) pictures.push_back(static_cast<CImageObj*>(p));
        return pictures;
    }
    CImageObj* Stamp() const { return layout->GetStampImage(); }

    TestRoot root;
    ScopedEnv temp{"VELLICOREX_TEMP_DIR", (root.Path() / "temp").string()};
    CatalogueFolders folders;
    RecordingMessagePort messages;
    ScopedPorts ports{&messages};
    AppCore app{root.Path()};
    RecordingShell shell;
    StartupBindings bindings{{&app, &shell}};
    ShippedPrinters f;
    RecordingMarks marks;
    PrintSettingsPaneController pane{*f.manager, marks};
    std::unique_ptr<CLayoutSetting> layout;
};

TEST_F(InkBackToColour, ThePicturesAndTheStampAreRebuiltInColour) {
    struct Road {
        const char* what;
        const char* ink;
        int medium;
        bool bindFirst;  // the layout is bound before the grey control
        std::function<void(InkBackToColour&)> turn;
    };
    const Road roads[] = {
        {"Druckvoreinstellungen: colour, OK", "Black", kGlossy, true,
         [](InkBackToColour& t) {
             InkPicked dialog(2);
             TemplateChangeMarks pane;
             EXPECT_TRUE(RunMorePrintSettings(dialog, *t.f.manager, *t.layout, pane, {}));
         }},
        {"a medium that offers no Greyvance", "Greyvance", kGlossy, true,
         [](InkBackToColour& t) {
             SettingsTransaction transaction(*t.f.manager, t.marks);
             SettingsChange medium;
             medium.write = [](CLayoutSetting& l) { l.SetMediaType(kPlainPaper); };
             SettingsChangeRecord record;
             EXPECT_TRUE(transaction.Run(medium, record));
             EXPECT_EQ(record[SettingsChangeRecord::kInk], 1);
         }},
        {"a file of Greyvance on Normalpapier opened", "Greyvance", kPlainPaper, false,
         [](InkBackToColour& t) { EXPECT_TRUE(t.Bind()); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        Open(road.ink, road.medium);
        const std::vector<CImageObj*> pictures = Pictures();
        ASSERT_EQ(pictures.size(), std::size(kPictures));
        std::set<int> pages;
        for (const CImageObj* p : pictures) pages.insert(PageOfY(*layout, p->GetPosition().y));
        ASSERT_EQ(pages, (std::set<int>{1, 2}));
        ASSERT_NE(Stamp(), nullptr) << "the stamp was built; shown: " << testing::PrintToString(messages.Ids());
        if (road.bindFirst) {
            ASSERT_TRUE(Bind());
        }
        ASSERT_NE(layout->GetColor(), 2);
        for (size_t i = 0; i < pictures.size(); ++i)
            EXPECT_EQ(Colourfulness(pictures[i]), 0) << kPictures[i].name << " shows grey first";
        EXPECT_EQ(Colourfulness(Stamp()), 0) << "the stamp shows grey first";

        road.turn(*this);
        EXPECT_EQ(layout->GetColor(), 2);
        for (size_t i = 0; i < pictures.size(); ++i)
            EXPECT_GT(Colourfulness(pictures[i]), 120) << kPictures[i].name << " in colour again";
        EXPECT_GT(Colourfulness(Stamp()), 120) << "the stamp in colour again";
    }
}

// The stamp shows the colours of its file on the sRGB screen when the layout is first
// opened, and again after a trip to grey and back.
TEST_F(InkBackToColour, TheStampReadsAfterATripToGreyAsItDidBefore) {
    int messageId = 0;
    Rect16 size;
    size.Set(0, 0, 600, 300);
    DibBufferPtr decoded = DecodeJpegFile(root.Path() / "stempel.jpg", &size, messageId);
    ASSERT_TRUE(decoded);
    const uint8_t* middle = DibBuffer::GetBits(decoded.get()) + DibBuffer::GetRowBytes(decoded.get()) * 150 + 4 * 300;
    const std::array<int, 3> file{middle[2], middle[1], middle[0]};
    for (int16_t ink : {int16_t(1), int16_t(256)}) {
        SCOPED_TRACE(ink);
        Open("Color", kGlossy);
        ASSERT_TRUE(Bind());
        const std::array<int, 3> before = WorkingMiddle(Stamp());
        EXPECT_EQ(before, file) << "first opened";
        for (int16_t step : {ink, int16_t(2)}) {
            InkPicked dialog(step);
            TemplateChangeMarks pane;
            EXPECT_TRUE(RunMorePrintSettings(dialog, *f.manager, *layout, pane, {}));
            EXPECT_EQ(layout->GetColor(), step);
        }
        EXPECT_EQ(WorkingMiddle(Stamp()), before) << "after the trip";
    }
}

}  // namespace
}  // namespace vx::test
