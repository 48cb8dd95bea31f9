// A layout whose ink turns back to colour shows its pictures and its stamp in colour
// again, on the program's own bindings: after the presets dialog's OK, after a medium
// that refuses the ink, and right after opening a file whose medium refuses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../colourmanagement/CatalogueFolders.h"
#include "../imaging/JpegFixtures.h"
#include "../printing/PrinterTestSupport.h"
#include "app/AppCore.h"
#include "app/MorePrintSettings.h"
#include "app/StartupBindings.h"
#include "app/TemplateChangeMarks.h"
#include "document/LayoutXmlReader.h"
#include "host/PrintPresetsDialog.h"
#include "imaging/DibBuffer.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "platform/system/Folders.h"
#include "printing/PrintSettingsPaneController.h"
#include "printing/SettingsTransaction.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace vx::test {
namespace {

constexpr int kGlossy = 1;       // "Fotopapier Hochglanz": every ink
constexpr int kPlainPaper = 5;   // "Normalpapier": no Greyvance

/// How far apart the channels of the working bitmap's middle pixel lie: 0 for grey, -1
/// without a bitmap.
int Colourfulness(const CImageObj* item) {
    std::vector<uint8_t> bytes;
    if (!item || !item->GetWorkingTempBuffer() || !item->GetWorkingTempBuffer()->ReadAll(bytes) ||
        bytes.size() <= DibBuffer::kHeaderBytes)
        return -1;
    const size_t pixels = (bytes.size() - DibBuffer::kHeaderBytes) / 4;
    const uint8_t* p = bytes.data() + DibBuffer::kHeaderBytes + 4 * (pixels / 2);
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
}

/// A presets dialog whose user picks colour and presses OK.
struct ColourPicked : PrintPresetsDialog {
    bool Run(CLayoutSetting& layout, TemplateChangeMarks& marks) override {
        layout.SetColor(2);
        marks.Mark(kRowInk);
        return true;
    }
};

class InkBackToColour : public testing::Test {
public:  // the roads below drive the fixture
    InkBackToColour() {
        folders.AddDefaults();
        EXPECT_TRUE(CreateTempFolder());
        app.SetScreenWidth(1280);
        EXPECT_TRUE(app.InitAppDefaults());
        bindings.BindPrinterManager(*f.manager);
        WriteBytes(root.Path() / "rot.jpg", SolidJpeg(600, 400, 220, 30, 30));
        WriteBytes(root.Path() / "stempel.jpg", SolidJpeg(600, 300, 240, 220, 20));
        messages.answer = kIdYes;  // the folders hold none of the layout's profiles
    }
    ~InkBackToColour() override {
        f.manager->BindLayout(nullptr);
        layout.reset();
        RemoveTempFolder();
    }

    /// Opens a layout file of one red picture and a yellow stamp, on printer "P44"
    /// with the ink word and medium given.
    void Open(const char* ink, int medium) {
        f.manager->BindLayout(nullptr);
        layout.reset();
        const fs::path file = root.Path() / "Tinte.kqf";
        WriteFileBytes(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><header><Version>1500</Version>"
                             "<Platform>Win</Platform><OSVersion>x</OSVersion></header>\n<layout>"
                             "<PrinterName>\"P44\"</PrinterName><PrinterModel>\"TEVRA Proof 44\"</PrinterModel>"
                             "<PaperSourceID>4</PaperSourceID><PaperSizeID>9</PaperSizeID><MediaTypeID>" +
                                 std::to_string(medium) + "</MediaTypeID><Color>" + ink +
                                 "</Color><ImageStampInUse>1</ImageStampInUse><ImageStampFileName>\"" +
                                 (root.Path() / "stempel.jpg").string() +
                                 "\"</ImageStampFileName></layout>\n<object><image><Dir>\"" + root.Path().string() +
                                 "/\"</Dir><File>\"rot.jpg\"</File></image></object></root>\n");
        LayoutLoad load = LoadLayoutXml(file);
        ASSERT_TRUE(load.Ok()) << testing::PrintToString(messages.Ids());
        layout = std::move(load.layout);
    }
    /// Binds the layout to the print-settings pane, as a layout window does.
    bool Bind() { return pane.LoadDocumentSettings(*layout); }
    CImageObj* Picture() const { return static_cast<CImageObj*>(layout->GetFirstItem()); }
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
             ColourPicked dialog;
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
        ASSERT_NE(Picture(), nullptr);
        ASSERT_NE(Stamp(), nullptr) << "the stamp was built; shown: " << testing::PrintToString(messages.Ids());
        if (road.bindFirst) {
            ASSERT_TRUE(Bind());
        }
        ASSERT_NE(layout->GetColor(), 2);
        EXPECT_EQ(Colourfulness(Picture()), 0) << "the picture shows grey first";
        EXPECT_EQ(Colourfulness(Stamp()), 0) << "the stamp shows grey first";

        road.turn(*this);
        EXPECT_EQ(layout->GetColor(), 2);
        EXPECT_GT(Colourfulness(Picture()), 120) << "the picture in colour again";
        EXPECT_GT(Colourfulness(Stamp()), 120) << "the stamp in colour again";
    }
}

}  // namespace
}  // namespace vx::test
