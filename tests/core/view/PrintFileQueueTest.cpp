#include <gtest/gtest.h>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "PrintJobFixture.h"
#include "colourmanagement/PictureColourTransforms.h"
#include "model/CLineObj.h"
#include "model/FreeLineItem.h"
#include "model/PictureLoader.h"
#include "platform/system/FourCC.h"
#include "model/ProfileDescriptions.h"
#include "platform/driver/DescribedModuleLocator.h"
#include "platform/gfx/Colour.h"
#include "platform/spool/QueueFile.h"
#include "platform/spool/QueueSource.h"
#include "printing/CPrinterManager.h"
#include "support/RunCommand.h"
#include "view/SystemPrintJobServices.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

using test::RunCommand;

constexpr const char* kFileQueue = "TEVRA Proof 44 (Datei)";

bool HavePoppler() {
    return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") == 0;
}

/// One page of a PDF at 72 dpi as RGB bytes.
struct Raster {
    int width = 0, height = 0;
    std::string data;
    size_t start = 0;
    std::array<int, 3> At(int x, int y) const {
        const size_t at = start + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {uint8_t(data[at]), uint8_t(data[at + 1]), uint8_t(data[at + 2])};
    }
};

Raster Rasterise(const fs::path& pdf, int page) {
    Raster r;
    r.data = RunCommand("pdftoppm -r 72 -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                        pdf.string() + "'");
    int max = 0, used = 0;
    if (std::sscanf(r.data.c_str(), "P6 %d %d %d%n", &r.width, &r.height, &max, &used) != 3) return {};
    r.start = size_t(used) + 1;
    return r;
}

/// The colours of the pictures stored in a PDF's pages, as poppler decodes them, and how
/// many pixels have each (a grey picture's grey thrice).
std::map<std::array<int, 3>, int64_t> StoredColours(const fs::path& pdf, const fs::path& folder) {
    fs::create_directories(folder);
    RunCommand("pdfimages '" + pdf.string() + "' '" + (folder / "p").string() + "'");
    std::map<std::array<int, 3>, int64_t> colours;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string bytes = test::ReadFileBytes(entry.path());
        char kind = 0;
        int width = 0, height = 0, max = 0, used = 0;
        if (std::sscanf(bytes.c_str(), "P%c %d %d %d%n", &kind, &width, &height, &max, &used) != 4) continue;
        const size_t channels = kind == '6' ? 3 : 1;
        const size_t start = size_t(used) + 1, count = size_t(width) * size_t(height);
        if (bytes.size() < start + count * channels) continue;
        for (size_t i = 0; i < count; ++i) {
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + start + i * channels);
            ++colours[{p[0], p[channels / 2], p[channels - 1]}];
        }
    }
    fs::remove_all(folder);
    return colours;
}

/// sRGB through the medium's profile, as LittleCMS makes it with the profile's own
/// rendering intent (the recommended profile's).
std::array<int, 3> ThroughProfile(const fs::path& profile, std::array<uint8_t, 3> rgb) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE out = cmsOpenProfileFromFile(profile.c_str(), "r");
    EXPECT_NE(out, nullptr) << profile;
    std::array<uint8_t, 3> result{};
    if (out) {
        const cmsUInt32Number intent = cmsGetHeaderRenderingIntent(out);
        cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_8, out, TYPE_RGB_8, intent, 0);
        EXPECT_NE(t, nullptr);
        if (t) {
            cmsDoTransform(t, rgb.data(), result.data(), 1);
            cmsDeleteTransform(t);
        }
        cmsCloseProfile(out);
    }
    cmsCloseProfile(srgb);
    return {result[0], result[1], result[2]};
}

/// A JPEG of two flat patches side by side: left and right (R, G, B).
CImageObj* AddPatches(CLayoutSetting& layout, const fs::path& path, int32_t x, int32_t y,
                      std::array<uint8_t, 3> left, std::array<uint8_t, 3> right) {
    test::JpegFixture fixture;
    fixture.width = 800;
    fixture.height = 400;
    fixture.quality = 100;
    fixture.pixel = [=](int px, int, uint8_t* c) {
        const auto& v = px < 400 ? left : right;
        c[0] = v[0];
        c[1] = v[1];
        c[2] = v[2];
    };
    test::WriteBytes(path, test::EncodeJpeg(fixture));
    CImageObj* image = test::AppendItem<CImageObj>(layout);
    image->SetFilePath(path);
    EXPECT_TRUE(ReadJpegInfo(*image));
    image->SetColorSpace(FourCC("RGB "));  // as opening an RGB picture records it
    image->SetSizeMethod(1);
    image->SetPosition(x, y);
    image->SetSize(1440, 720);
    EXPECT_TRUE(image->SetWorkingBitmap(test::SolidPicture(80, 40, 0x808080)));
    return image;
}

class PrintFileQueue : public testing::Test {
protected:
    void SetUp() override {
        saved = SetPictureLoaderHooks({});
        SetPictureLoaderHooks(saved);
        InstallColourManagement();
        ASSERT_TRUE(EnsureUserFolder());
        std::ofstream(UserFolder() / QueueFile::kFileName)
            << "[" << kFileQueue << "]\nModel=TEVRA Proof 44\nOutput=" << output.string() << "\nDefault=1\n";
    }
    void TearDown() override {
        SetPictureLoaderHooks(saved);
        SetProfileDescriptions({});
        fs::remove(UserFolder() / QueueFile::kFileName);
    }

    PictureLoaderHooks saved;
    test::TestRoot root;
    test::ScopedEnv server{"CUPS_SERVER", (root.Path() / "no-cups.sock").string()};
    fs::path output = root.Path() / "Druckausgabe";
};

/// The program's printing of one layout to the file queue through the shipped driver:
/// its printer manager on the queue, the medium's own profile as the print settings
/// recommend it, a view with an undo step, and Print now as the command runs it.
struct PrintNow {
    test::PaintHost host;
    UndoStore undo;
    test::RecordingMessagePort messages;
    test::ScopedPorts ports{&messages};
    CPrinterManager manager{SystemQueues(), SystemDriverModules()};
    CGPView view;
    SystemPrintJobServices services{{}, &manager};
    ScopedHostService<PrintJobServices> installed{&services};

    explicit PrintNow(CLayoutSetting& layout) {
        host.app.undo = &undo;
        manager.BindLayout(&layout);
        EXPECT_EQ(manager.SelectPrinter(kFileQueue, -1), 1);
        if (std::unique_ptr<PrintDevice> device = manager.CreatePrinterDC())
            layout.Texts().printerProfile = device->ProfilePath().stem().string();
        view.Attach(&host.view, &layout);
        view.SetCurrentPage(1);
        EXPECT_TRUE(undo.PushUndo(layout, 1));
    }

    /// Slot 0 saved, the layout reconciled for printing, the job, slot 0 back.
    void Run() {
        ASSERT_TRUE(manager.SaveSlot(0));
        SettingsChangeRecord record;
        ASSERT_TRUE(manager.SyncLayoutAndDriver(&record, false, 0, true, true));
        EXPECT_TRUE(view.DoPrintJob());
        EXPECT_TRUE(manager.RestoreSlot(0, true));
    }
};

TEST_F(PrintFileQueue, TwoA4PagesArriveAsOnePdfInTheMediumsColours) {
    auto layout = test::MakeA4Layout();
    layout->Texts().printerName = kFileQueue;
    layout->SetPaperSize(9);
    layout->SetPaperLength(2970);
    layout->SetPaperWidth(2100);
    layout->SetPageNumber(2);
    layout->SetPageMax(2);
    layout->SetPaperColor(0xFFFFFF);
    const std::array<std::array<uint8_t, 3>, 4> patches{{{200, 40, 40}, {40, 160, 60}, {30, 60, 200}, {230, 200, 40}}};
    AddPatches(*layout, root.Path() / "seite1.jpg", 720, 720, patches[0], patches[1]);
    AddPatches(*layout, root.Path() / "seite2.jpg", 720, 4209 + 1440, patches[2], patches[3]);
    CLineObj* line = test::AppendItem<CLineObj>(*layout);
    line->SetThickness(20);
    line->SetPosition(0, 0);
    line->SetOffsetStart({720, 2880});
    line->SetOffsetEnd({2160, 2880});
    line->SetLineColor(0x000000);
    ComputeFreeLineGeometry(*line);

    PrintNow print(*layout);
    ASSERT_FALSE(layout->Texts().printerProfile.empty());
    CPrinterManager& manager = print.manager;
    CGPView& view = print.view;
    const test::RecordingMessagePort& messages = print.messages;
    const std::string paperColourBefore = std::to_string(layout->GetPaperColor());
    const size_t tempBefore = test::FilesIn(TempFolder());
    print.Run();
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.size() << " " << (messages.shown.empty() ? "" : messages.shown[0].text);

    const fs::path pdf = output / (view.FrameTitleText() + ".pdf");
    ASSERT_TRUE(fs::exists(pdf)) << pdf << " " << RunCommand("ls -la '" + output.string() + "'");
    EXPECT_EQ(test::FilesIn(output), 1u) << "no part file stays";
    EXPECT_EQ(test::FilesIn(TempFolder()), tempBefore) << "no band or spool file stays";
    EXPECT_FALSE(print.undo.CanUndo());
    EXPECT_EQ(view.GetCurrentPage(), 1);
    EXPECT_EQ(InstallRenderState().LockOwner(), 0);
    const auto* first = static_cast<const CImageObj*>(layout->GetFirstItem());
    EXPECT_EQ(test::WorkingWidth(*first), 80) << "the layout's own bitmaps are back";
    EXPECT_EQ(std::to_string(layout->GetPaperColor()), paperColourBefore);

    if (!HavePoppler()) GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are not installed";
    std::string info = RunCommand("pdfinfo -f 1 -l 2 '" + pdf.string() + "'");
    info.erase(std::unique(info.begin(), info.end(), [](char a, char b) { return a == ' ' && b == ' '; }), info.end());
    EXPECT_NE(info.find("Pages: 2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 1 size: 595.3 x 841.9 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 size: 595.3 x 841.9 pts"), std::string::npos) << info;

    // 360 layout units are 72 points; each patch is 720 x 720 units.
    const fs::path profile = layout->Texts().printerProfile.empty()
                                 ? fs::path()
                                 : fs::path(layout->Texts().printerProfile);
    std::unique_ptr<PrintDevice> device = manager.CreatePrinterDC();
    ASSERT_NE(device, nullptr);
    struct Probe {
        int page, x, y, patch;
    };
    const Probe probes[] = {{1, 216, 216, 0}, {1, 360, 216, 1}, {2, 216, 360, 2}, {2, 360, 360, 3}};
    Raster pages[2] = {Rasterise(pdf, 1), Rasterise(pdf, 2)};
    ASSERT_GE(pages[0].width, 595);
    for (const Probe& p : probes) {
        const std::array<int, 3> expected = ThroughProfile(device->ProfilePath(), patches[size_t(p.patch)]);
        const std::array<int, 3> got = pages[p.page - 1].At(p.x, p.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[size_t(c)], expected[size_t(c)], 3)
                << "page " << p.page << " patch " << p.patch << " channel " << c << " profile " << profile;
    }
    // Each page is its bands: the free lines drawn beneath them are covered and left
    // out, so no page-sized picture of them is written (a band is at most 4096 pixels).
    const std::string images = RunCommand("pdfimages -list '" + pdf.string() + "'");
    int pictures = 0;
    std::istringstream rows(images);
    for (std::string row; std::getline(rows, row);) {
        int page = 0, number = 0, width = 0, height = 0;
        char type[16] = {};
        if (std::sscanf(row.c_str(), "%d %d %15s %d %d", &page, &number, type, &width, &height) != 5) continue;
        ++pictures;
        EXPECT_LE(std::max(width, height), 4096) << row;
    }
    EXPECT_GE(pictures, 2) << images;
    // The free line: black under the paper's white around it.
    EXPECT_LT(pages[0].At(288, 576)[0], 40);
    EXPECT_GE(pages[0].At(288, 620)[0], 250);

    // Printed again, the first proof stays beside the second.
    print.Run();
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(fs::exists(output / (view.FrameTitleText() + " (2).pdf")));
    EXPECT_EQ(test::FilesIn(output), 2u);
}

// A page of bare paper is one colour throughout, in colour ink and in black, and makes a
// small file however it is tinted: its grey is the rounded weighted sum, white paper
// stays white.
TEST_F(PrintFileQueue, BarePaperPrintsAsOneSmallPictureOfItsColour) {
    auto layout = test::MakeA4Layout();
    layout->Texts().printerName = kFileQueue;
    layout->SetPaperSize(9);
    layout->SetPaperLength(2970);
    layout->SetPaperWidth(2100);
    layout->SetMediaType(1);  // Fotopapier Hochglanz offers every ink
    PrintNow print(*layout);
    std::unique_ptr<PrintDevice> device = print.manager.CreatePrinterDC();
    ASSERT_NE(device, nullptr);
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    // Its printed colour, 208,241,255 through this medium, greys to 232.64: rounded once
    // 233, rounded channel by channel 232.
    const std::array<uint8_t, 3> tint{199, 230, 255};
    const std::array<int, 3> printedTint = ThroughProfile(device->ProfilePath(), tint);
    struct Case {
        const char* name;
        ColorRef paper;
        int16_t ink;
        std::array<int, 3> expected;
        int tolerance;  // of the colour through the medium's profile, as LittleCMS rounds it
    };
    const Case cases[] = {
        {"white paper, black ink", 0xFFFFFF, 1, {255, 255, 255}, 0},
        {"tinted paper, colour ink", 0xFFE6C7, 2, printedTint, 1},
        {"tinted paper, black ink", 0xFFE6C7, 1, {}, 0},  // the grey of the colour ink's paper
    };
    // 0.30 R + 0.59 G + 0.11 B, rounded once; and rounded channel by channel, which the
    // tint must tell apart.
    const auto greyOf = [](const std::array<int, 3>& c) { return (30 * c[0] + 59 * c[1] + 11 * c[2] + 50) / 100; };
    const auto channelRounded = [](const std::array<int, 3>& c) {
        return (30 * c[0] + 50) / 100 + (59 * c[1] + 50) / 100 + (11 * c[2] + 50) / 100;
    };
    std::array<int, 3> colourPaper{};
    const fs::path pdf = output / (print.view.FrameTitleText() + ".pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout->SetPaperColor(c.paper);
        layout->SetColor(c.ink);
        print.Run();
        EXPECT_TRUE(print.messages.shown.empty());
        ASSERT_TRUE(fs::exists(pdf));
        EXPECT_LT(fs::file_size(pdf), 1u << 20) << "bytes";
        // The paper's colour, and the white of the margins the printer leaves bare.
        const std::map<std::array<int, 3>, int64_t> colours = StoredColours(pdf, root.Path() / "gespeichert");
        ASSERT_FALSE(colours.empty());
        const auto most = std::max_element(colours.begin(), colours.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        int64_t all = 0;
        for (const auto& [colour, count] : colours) all += count;
        EXPECT_GT(most->second, all * 9 / 10);
        std::array<int, 3> expected = c.expected;
        if (c.ink == 2) colourPaper = most->first;
        if (c.ink == 1 && c.paper != 0xFFFFFF) {
            const int grey = greyOf(colourPaper);
            ASSERT_NE(grey, channelRounded(colourPaper)) << "the tint no longer tells the roundings apart";
            expected = {grey, grey, grey};
        }
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(most->first[i], expected[i], c.tolerance) << i;
        for (const auto& [colour, count] : colours)
            EXPECT_TRUE(colour == most->first || colour == (std::array<int, 3>{255, 255, 255}))
                << colour[0] << "," << colour[1] << "," << colour[2] << " on " << count << " pixels";
        fs::remove(pdf);
    }
}

int Colourfulness(const std::array<int, 3>& rgb) {
    return std::max({rgb[0], rgb[1], rgb[2]}) - std::min({rgb[0], rgb[1], rgb[2]});
}

// The ink reaches the paper as a printer set to it prints: black ink and the black-and-
// white photo mode print every colour of the page as its grey, by the screen's weights;
// colour ink prints the page as it is.
TEST_F(PrintFileQueue, TheProofIsPrintedInTheLayoutsInk) {
    auto layout = test::MakeA4Layout();  // light blue paper
    layout->Texts().printerName = kFileQueue;
    layout->SetPaperSize(9);
    layout->SetPaperLength(2970);
    layout->SetPaperWidth(2100);
    layout->SetMediaType(1);  // Fotopapier Hochglanz offers every ink
    const std::array<uint8_t, 3> red{220, 30, 30}, green{30, 180, 40};
    AddPatches(*layout, root.Path() / "flecken.jpg", 720, 720, red, green);
    CLineObj* line = test::AppendItem<CLineObj>(*layout);
    line->SetThickness(40);
    line->SetPosition(0, 0);
    line->SetOffsetStart({720, 2880});
    line->SetOffsetEnd({2160, 2880});
    line->SetLineColor(0x2080F0);  // orange
    ComputeFreeLineGeometry(*line);
    PrintNow print(*layout);
    std::unique_ptr<PrintDevice> device = print.manager.CreatePrinterDC();
    ASSERT_NE(device, nullptr);
    if (!HavePoppler()) GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are not installed";

    // Points at 72 dpi: the red and the green patch, the line, the bare paper.
    struct Probe {
        const char* what;
        int x, y;
    };
    const Probe probes[] = {{"red picture", 216, 216}, {"green picture", 360, 216}, {"line", 288, 576}, {"paper", 288, 720}};
    struct InkCase {
        const char* name;
        int16_t ink;
        bool grey;
    };
    const InkCase inks[] = {{"Farbe", 2, false}, {"Schwarz", 1, true}, {"Greyvance", 256, true}, {"Farbe again", 2, false}};
    const fs::path pdf = output / (print.view.FrameTitleText() + ".pdf");
    Raster colour;
    std::string colourBytes;
    for (const InkCase& c : inks) {
        SCOPED_TRACE(c.name);
        layout->SetColor(c.ink);
        print.Run();
        EXPECT_TRUE(print.messages.shown.empty());
        EXPECT_EQ(layout->GetColor(), c.ink) << "the driver took the ink";
        ASSERT_TRUE(fs::exists(pdf));
        const Raster page = Rasterise(pdf, 1);
        ASSERT_GE(page.width, 595);
        if (!c.grey) {
            // The colours as drawn, which the grey inks are measured against: colour again
            // prints the very same file.
            for (const Probe& p : probes) EXPECT_GE(Colourfulness(page.At(p.x, p.y)), 30) << p.what;
            if (colourBytes.empty()) {
                colour = page;
                colourBytes = test::ReadFileBytes(pdf);
            } else {
                EXPECT_EQ(test::ReadFileBytes(pdf), colourBytes);
            }
        } else {
            ASSERT_FALSE(colourBytes.empty());
            int colourful = 0;
            for (int y = 0; y < page.height; ++y)
                for (int x = 0; x < page.width; ++x) colourful += Colourfulness(page.At(x, y)) != 0;
            EXPECT_EQ(colourful, 0) << "pixels in colour";
            for (const Probe& p : probes) {
                const std::array<int, 3> was = colour.At(p.x, p.y);
                EXPECT_NEAR(page.At(p.x, p.y)[0], gfx::PrintedGreyOf(was[0], was[1], was[2]), 1) << p.what;
            }
            // The picture's known colour through the medium's profile, and its grey.
            for (const auto& [patch, x] : {std::pair{red, 216}, std::pair{green, 360}}) {
                const std::array<int, 3> printed = ThroughProfile(device->ProfilePath(), patch);
                EXPECT_NEAR(page.At(x, 216)[0], gfx::PrintedGreyOf(printed[0], printed[1], printed[2]), 3) << x;
            }
        }
        fs::remove(pdf);
    }
}

}  // namespace
}  // namespace vx
