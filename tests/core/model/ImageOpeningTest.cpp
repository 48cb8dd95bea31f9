/*
 * Tests how image items are opened and prepared. They cover the automatic rotation chosen from a
 * mode, the item's shape or its Exif orientation, and the layout's colour settings copied onto
 * loaded items. They also cover OpenImageFile reading generated JPEG, EPS, TIFF and BMP files,
 * asking importer hooks for other formats, and naming why a file is refused. The OpenImage fixture
 * writes each file under a test root and records shown messages through the installed ports, so
 * tests check both item fields and that no message appeared. Tests that install hooks or profile
 * describers restore or clear them afterwards.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../imaging/BmpFixtures.h"
#include "../imaging/EpsFixtures.h"
#include "../imaging/IfdWriter.h"
#include "../imaging/JpegFixtures.h"
#include "../imaging/TiffFixtures.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/ImageAdding.h"
#include "model/ImageOpenHooks.h"
#include "model/ProfileDescriptions.h"
#include "platform/system/FourCC.h"
#include "platform/system/StringTable.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRgb = FourCC("RGB ");
constexpr uint32_t kGrey = FourCC("GRAY");
constexpr uint32_t kCmyk = FourCC("CMYK");

// Makes a standard item described only as a JPEG of the given pixel size, which is all
// ChooseAutoRotation needs; sizes are narrowed to int16_t.
std::unique_ptr<CImageObj> Described(int width, int height) {
    std::unique_ptr<CImageObj> item(CreateImageObj(nullptr, nullptr, "StdImage"));
    ImageDescription d;
    d.codecType = FourCC("jpeg");
    d.width = int16_t(width);
    d.height = int16_t(height);
    item->SetDescription(d);
    return item;
}

// Without Exif data, modes 2 and 3 turn only portrait items, by codes 1 and 4, and modes 4 and 5
// only landscape ones. Squares, mode 6 and negative modes stay unturned.
TEST(ChooseAutoRotation, TurnsByModeAndShape) {
    struct Case {
        int mode;
        int landscape, portrait, square;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0}, {1, 0, 0, 0},  // no Exif orientation
        {2, 0, 1, 0}, {3, 0, 4, 0}, {4, 1, 0, 0}, {5, 4, 0, 0}, {6, 0, 0, 0}, {-1, 0, 0, 0},
    };
    const auto landscape = Described(600, 400), portrait = Described(400, 600), square = Described(500, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(ChooseAutoRotation(*landscape, c.mode), c.landscape);
        EXPECT_EQ(ChooseAutoRotation(*portrait, c.mode), c.portrait);
        EXPECT_EQ(ChooseAutoRotation(*square, c.mode), c.square);
    }
}

// Mode 1 maps the Exif orientation to a rotation code, such as 6 to code 1 and 8 to code 4. Values
// 0 and 9, outside the Exif range 1 to 8, give 0; mode 0 ignores the record.
TEST(ChooseAutoRotation, FollowsTheExifOrientation) {
    const int expected[] = {0, 0, 8, 2, 10, 12, 1, 9, 4, 0};  // orientations 0 to 9
    auto item = Described(600, 400);
    for (uint16_t orientation = 0; orientation <= 9; ++orientation) {
        ExifRecord exif;
        exif.orientation = orientation;
        item->SetExif(exif);
        EXPECT_EQ(ChooseAutoRotation(*item, 1), expected[orientation]) << orientation;
        EXPECT_EQ(ChooseAutoRotation(*item, 0), 0);
    }
}

// The crop counts against the item's own 1000 x 500 size, not its 600 x 400 pixels, and only once
// cropOut is set. Then mode 2 turns the portrait result and mode 4, which turns landscape items,
// does not.
TEST(ChooseAutoRotation, ACroppedItemCountsItsCroppedSize) {
    auto item = Described(600, 400);  // landscape pixels
    item->SetSize(1000, 500);
    item->SetCrop({300, 0, 300, 0});  // 400 x 500 left: portrait
    EXPECT_EQ(ChooseAutoRotation(*item, 2), 0) << "without the crop the pixels count";
    item->SetCropOut(1);
    EXPECT_EQ(ChooseAutoRotation(*item, 2), 1);
    EXPECT_EQ(ChooseAutoRotation(*item, 4), 0);
}

// Distinct layout values let each checked field show which setting it came from.
class ApplyLayoutColor : public testing::Test {
protected:
    void SetUp() override {
        // The two describers give the working-space name and the embedded profile's name, which
        // the test expects back as source profiles.
        SetProfileDescriptions({[] { return std::string("Zel-Arbeitsfarbraum"); },
                                [](const CImageObj&) { return std::string("Eingebettetes Profil"); }});
        layout.SetColorProfRGB(7);
        layout.SetColorIntentRGB(2);
        layout.SetColorProof(1);
        layout.SetColorProfSimulation(3);
        layout.SetColorIntentSimulation(4);
        layout.Texts().rgbSourceProfile = "sRGB Quelle";
        layout.Texts().simulationProfile = "Zeitungsdruck";
    }
    // Clears the describers so later tests do not see them.
    void TearDown() override { SetProfileDescriptions({}); }

    CLayoutSetting layout{true};
};

TEST_F(ApplyLayoutColor, SetsTheSourceByColourSpaceZelAndEmbeddedProfile) {
    struct Expect {
        int16_t useZel, useEmbed, intent;
        const char* source;
    };
    // All 32 combinations of colour space, layout Zel, layout RGB embedding, file embedding and
    // the file's Zel level.
    for (uint32_t space : {kRgb, kGrey})
        for (int zel : {0, 1})
            for (int embedRgb : {0, 1})
                for (int embedded : {0, 1})
                    for (int16_t zelFile : {0, 2}) {
                        SCOPED_TRACE(testing::Message() << (space == kRgb ? "RGB" : "GRAY") << " zel " << zel
                                                        << " embedRGB " << embedRgb << " embedded " << embedded
                                                        << " zelFile " << zelFile);
                        layout.SetZel(zel);
                        layout.SetColorEmbedRGB(embedRgb);
                        std::unique_ptr<CImageObj> item(CreateImageObj(nullptr, nullptr, "StdImage"));
                        item->SetOwner(&layout);
                        item->SetColorSpace(space);
                        item->SetFileEmbedded(embedded);
                        item->SetZelFile(zelFile);
                        // A known starting source shows whether ApplyLayoutColorSettings replaced
                        // it.
                        item->SetSourceProfile("vorher");
                        ApplyLayoutColorSettings(*item);

                        // Grey items keep this source and zero flags. RGB items use the file's Zel
                        // level only with the layout's Zel on, and the embedded profile only when
                        // layout and file both allow it. Either one sets intent 5 instead of the
                        // layout's 2 and picks its matching name; otherwise the layout's RGB
                        // source text is used.
                        Expect e{0, 0, 0, "vorher"};
                        if (space == kRgb) {
                            e.useZel = zel ? zelFile : 0;
                            e.useEmbed = embedRgb && embedded;
                            e.intent = e.useZel || e.useEmbed ? 5 : 2;
                            e.source = e.useZel ? "Zel-Arbeitsfarbraum"
                                       : e.useEmbed ? "Eingebettetes Profil"
                                                    : "sRGB Quelle";
                        }
                        EXPECT_EQ(item->GetUseZelFile(), e.useZel);
                        EXPECT_EQ(item->GetProfileUseEmbed(), e.useEmbed);
                        EXPECT_EQ(item->GetProfileIntent(), e.intent);
                        // The profile source number and the proof and simulation settings are
                        // copied for grey and RGB alike.
                        EXPECT_EQ(item->GetProfileSource(), 7);
                        EXPECT_EQ(item->GetSourceProfile(), e.source);
                        EXPECT_EQ(item->GetColorProof(), 1);
                        EXPECT_EQ(item->GetColorProfSimulation(), 3);
                        EXPECT_EQ(item->GetColorIntentSimulation(), 4);
                        EXPECT_EQ(item->GetSimulationProfile(), "Zeitungsdruck");
                    }
}

// CMYK items get fixed values (intent 1, embedded profile on, source 1) yet still take the
// simulation profile, while an item of type 1 is left as created.
TEST_F(ApplyLayoutColor, LeavesCmykSourcesAndOtherItemsAlone) {
    std::unique_ptr<CImageObj> cmyk(CreateImageObj(nullptr, nullptr, "StdImage"));
    cmyk->SetOwner(&layout);
    cmyk->SetColorSpace(kCmyk);
    ApplyLayoutColorSettings(*cmyk);
    EXPECT_EQ(cmyk->GetProfileIntent(), 1);
    EXPECT_EQ(cmyk->GetProfileUseEmbed(), 1);
    EXPECT_EQ(cmyk->GetProfileSource(), 1);
    EXPECT_EQ(cmyk->GetUseZelFile(), 0);
    EXPECT_EQ(cmyk->GetSimulationProfile(), "Zeitungsdruck");

    std::unique_ptr<CImageObj> prototype(CreateImageObj(nullptr, nullptr, "BaseImage"));
    prototype->SetOwner(&layout);
    prototype->SetType(1);
    prototype->SetColorSpace(kRgb);
    ApplyLayoutColorSettings(*prototype);
    EXPECT_EQ(prototype->GetProfileSource(), 1) << "only loaded items (type 2)";
    EXPECT_EQ(prototype->GetSimulationProfile(), "");
}

/// Items opened from generated files.
class OpenImage : public testing::Test {
protected:
    // Writes the bytes under the test root, opens them into a fresh standard item and checks only
    // whether OpenImageFile succeeded as expected. The item is returned either way so a refused
    // open can still be inspected.
    std::unique_ptr<CImageObj> Open(const std::string& name, const std::vector<uint8_t>& bytes, int expected = 1) {
        const fs::path path = root.Path() / name;
        test::WriteBytes(path, bytes);
        std::unique_ptr<CImageObj> item(CreateImageObj(nullptr, nullptr, "StdImage"));
        EXPECT_EQ(OpenImageFile(item.get(), path) != 0, expected != 0) << name;
        return item;
    }

    test::TestRoot root;
    // Declared before ports so it is built first and destroyed after the ScopedPorts that refers
    // to it.
    test::RecordingMessagePort messages;
    test::ScopedPorts ports{&messages};
};

// Grey and RGB JPEGs open with depth 8 and 24. A CMYK JPEG is refused, yet its colour space and
// depth 32 are still recorded, and no message is shown.
TEST_F(OpenImage, JpegColourSpaceFollowsItsComponents) {
    struct Case {
        J_COLOR_SPACE space;
        uint32_t colorSpace;
        int depth, opened;
    };
    for (const Case& c : {Case{JCS_GRAYSCALE, kGrey, 8, 1}, Case{JCS_RGB, kRgb, 24, 1}, Case{JCS_CMYK, kCmyk, 32, 0}}) {
        SCOPED_TRACE(c.depth);
        test::JpegFixture f;
        f.space = c.space;
        auto item = Open("bild.jpg", test::EncodeJpeg(f), c.opened);
        EXPECT_EQ(item->GetColorSpace(), c.colorSpace);
        EXPECT_EQ(item->GetColorDepth(), c.depth);
        EXPECT_EQ(item->GetFileType(), FourCC("JPEG"));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(OpenImage, EpsColourSpaceFollowsItsDepth) {
    struct Case {
        int mode;
        uint32_t colorSpace;
        int depth;
    };
    // The EPS mode is the number of samples per pixel, so the data holds mode bytes per pixel; the
    // four-sample CMYK file is refused.
    for (const Case& c : {Case{4, kCmyk, 32}, Case{3, kRgb, 24}, Case{1, kGrey, 8}}) {
        SCOPED_TRACE(c.depth);
        test::EpsFixture f;
        f.mode = c.mode;
        f.data.assign(size_t(f.columns * f.rows * c.mode), 90);
        auto item = Open("bild.eps", test::EncodeEps(f), c.mode != 4);
        EXPECT_EQ(item->GetFileType(), FourCC("EPSF"));
        EXPECT_EQ(item->GetColorSpace(), c.colorSpace);
        EXPECT_EQ(item->GetColorDepth(), c.depth);
    }
    // No EPS of 16 bits per pixel is read, but a described one is refused.
    auto item = Described(10, 10);
    // DetermineColorSpace returns 0 when it refuses the depth and 1 when it sets a colour space.
    ImageDescription d = *item->GetDescription();
    d.codecType = FourCC("raw ");
    d.depth = 16;
    item->SetDescription(d);
    EXPECT_EQ(DetermineColorSpace(*item), 0);
    d.depth = 8;
    item->SetDescription(d);
    EXPECT_EQ(DetermineColorSpace(*item), 1);
    EXPECT_EQ(item->GetColorSpace(), kGrey);
}

TEST_F(OpenImage, TiffTakesItsColourSpaceFromItsTags) {
    test::TiffFixture f;
    auto item = Open("bild.tif", test::EncodeTiff(f));
    EXPECT_EQ(item->GetFileType(), FourCC("TIFF"));
    EXPECT_EQ(item->GetDescription()->codecType, FourCC("tiff"));
    EXPECT_EQ(item->GetColorSpace(), kRgb);
}

// Palette BMPs are recorded as RGB on opening; only LoadImagePreview looks at the pixels and
// switches the item to grey when every one is grey.
TEST_F(OpenImage, PalettePicturesAreGreyOnlyWhenTheirPixelsAre) {
    struct Case {
        const char* what;
        uint16_t bitCount;
        std::vector<std::array<uint8_t, 3>> palette;
        uint32_t colorSpace;
    };
    const std::vector<Case> cases = {
        {"8-bit palette of greys", 8, {{0, 0, 0}, {80, 80, 80}, {200, 200, 200}, {255, 255, 255}}, kGrey},
        {"black and white, 1 bit", 1, {{0, 0, 0}, {255, 255, 255}}, kGrey},
        {"colours, 4 bits", 4, {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {10, 10, 10}}, kRgb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::BmpFixture f;
        f.width = 8;
        f.height = 4;
        f.bitCount = c.bitCount;
        f.palette = c.palette;
        const uint32_t entries = uint32_t(c.palette.size());
        // Pixel (x, y) takes entry (x + y) mod entries, so the 8 x 4 picture uses every palette
        // entry.
        f.pixels = test::StoredRows(f.width, f.height, c.bitCount, false,
                                    [entries](int x, int y) { return uint32_t(x + y) % entries; });
        auto item = Open("bild.bmp", test::EncodeBmp(f));
        EXPECT_EQ(item->GetFileType(), FourCC("BMPf"));
        EXPECT_EQ(item->GetColorSpace(), kRgb) << "before the preview";
        EXPECT_EQ(item->GetColorDepth(), c.bitCount);
        DibBufferPtr preview = LoadImagePreview(*item);
        ASSERT_TRUE(preview);
        EXPECT_EQ(item->GetColorSpace(), c.colorSpace);
    }
}

// A null preview counts as grey. The 3 x 2 buffer of 32-bit pixels holds 24 bytes, and filling
// them with 77 makes every pixel grey.
TEST(DetectGreyPreview, NeedsEveryPixelGrey) {
    EXPECT_EQ(DetectGreyPreview(nullptr), kGrey);
    DibBuffer* raw = nullptr;
    Rect16 r;
    r.Set(0, 0, 3, 2);
    ASSERT_EQ(DibBuffer::Create(&raw, 32, r), 0);
    DibBufferPtr dib(raw);
    uint8_t* bits = DibBuffer::GetBits(raw);
    std::memset(bits, 77, 3 * 2 * 4);
    EXPECT_EQ(DetectGreyPreview(raw), kGrey);
    bits[5 * 4 + 3] = 0;  // alpha does not count
    EXPECT_EQ(DetectGreyPreview(raw), kGrey);
    bits[5 * 4 + 2] = 78;  // the last pixel's red
    EXPECT_EQ(DetectGreyPreview(raw), kRgb);
}

/// Answers the high-quality-thumbnail preference; nothing else is asked.
struct PreferencesOnly : ApplicationState {
    AppPreferences preferences;
    AppPreferences& Preferences() override { return preferences; }
    // Members the preview path never reaches throw, so any new call into them fails the test
    // instead of passing quietly.
    CLayoutSetting& DefaultLayoutSetting() override { throw std::logic_error("not used"); }
    CLayoutSetting*& ActiveLayoutSlot() override { throw std::logic_error("not used"); }
    void DeleteLayoutRecord(std::unique_ptr<CLayoutSetting>, CLayoutSetting**) override {}
    bool InitAppDefaults() override { return false; }
    bool PrepareNewLayout(CLayoutSetting&) override { return false; }
    int GetSystemLanguage() override { return 7; }
    bool ImportLocked() override { return false; }
    UndoStore& GetUndoStore() override { throw std::logic_error("not used"); }
};

// The photo carries an APP1 segment: the six-byte Exif header, then a TIFF structure with model
// (272), orientation (0x0112) and flash (0x9209) tags and a 24 x 16 JPEG thumbnail.
TEST_F(OpenImage, ThePreviewIsTheExifThumbnailUnlessHighQualityIsAsked) {
    test::JpegFixture thumbnail;
    thumbnail.width = 24;
    thumbnail.height = 16;
    // A phone's picture taken upright: stored lying, with orientation 6.
    const std::vector<uint8_t> tiff = test::IfdWriter()
                                          .Ascii(test::IfdWriter::kIfd0, 272, "KW-9")
                                          .Short(test::IfdWriter::kIfd0, 0x0112, 6)
                                          .Short(test::IfdWriter::kExif, 0x9209, 16)
                                          .Thumbnail(test::EncodeJpeg(thumbnail))
                                          .Build();
    std::vector<uint8_t> exif = test::Bytes(std::string_view("Exif\0\0", 6));
    exif.insert(exif.end(), tiff.begin(), tiff.end());
    test::JpegFixture photo;
    photo.width = 600;
    photo.height = 400;
    photo.markers = {{JPEG_APP0 + 1, exif}};

    // Installs the stub as the application state for this scope so LoadImagePreview can read the
    // high-quality preference.
    PreferencesOnly app;
    ScopedHostService<ApplicationState> installApp(&app);
    for (int highQuality : {0, 1}) {
        SCOPED_TRACE(highQuality);
        app.preferences.highQualityThumbnails = highQuality;
        auto item = Open("bild.jpg", test::EncodeJpeg(photo));
        DibBufferPtr preview = LoadImagePreview(*item);
        ASSERT_TRUE(preview);
        const Rect16 r = DibBuffer::GetRect(preview.get());
        // Without the preference the 24 x 16 thumbnail is the preview; with it the preview is 300
        // x 200 from the 600 x 400 photo.
        EXPECT_EQ(r.Width(), highQuality ? 300 : 24);
        EXPECT_EQ(r.Height(), highQuality ? 200 : 16);
        EXPECT_GT(item->GetColorBright(), 0);
        // The whole Exif record reaches the item either way: the automatic rotation and
        // the labels read it.
        EXPECT_EQ(item->GetExif().orientation, 6);
        EXPECT_EQ(item->GetExif().model, std::string("KW-9"));
        EXPECT_TRUE(item->GetExif().presence & ExifRecord::kFlash);

        item->SetRotate(1);  // the thumbnail is turned as the decoded picture would be
        preview = LoadImagePreview(*item);
        ASSERT_TRUE(preview);
        // A quarter turn swaps the sides, so the width becomes the former height, 200 or 16.
        EXPECT_EQ(DibBuffer::GetRect(preview.get()).Width(), highQuality ? 200 : 16);
    }
}

// With a hook that finds nothing, an unknown file is refused after the importers are asked once.
TEST_F(OpenImage, RefusesWhatNoReaderTakes) {
    int asked = 0;
    ImageOpenHooks previous = SetImageOpenHooks({[&asked](const fs::path&) {
        ++asked;
        return std::optional<ImportedImageInfo>();
    }, {}});
    Open("bild.png", test::Bytes("\x89PNG\r\n\x1a\n...."), 0);
    EXPECT_EQ(asked, 1) << "the importers are asked";

    // An importer's picture is taken up to 8000 pixels on a side.
    ImportedImageInfo info;
    info.fileType = FourCC("PNGf");
    info.description.codecType = FourCC("png ");
    info.description.width = 8000;
    info.description.height = 300;
    info.description.depth = 24;
    info.hasEmbeddedProfile = true;
    // The second hook answers the Zel level query with 2 for every path.
    SetImageOpenHooks({[&info](const fs::path&) { return std::optional<ImportedImageInfo>(info); },
                       [](const fs::path&) { return int16_t(2); }});
    auto item = Open("bild.png", test::Bytes("\x89PNG\r\n\x1a\n...."), 1);
    EXPECT_EQ(item->GetFileType(), FourCC("PNGf"));
    EXPECT_EQ(item->GetFileEmbedded(), 1);
    EXPECT_EQ(item->GetColorSpace(), kRgb);
    EXPECT_EQ(item->GetZelFile(), 0) << "only JPEG and TIFF files are asked";
    // Width 8001 is over the limit and refused; a GIF file type is refused even at 100 pixels
    // wide.
    info.description.width = 8001;
    Open("bild.png", test::Bytes("\x89PNG\r\n\x1a\n...."), 0);
    info.fileType = FourCC("GIFf");
    info.description.width = 100;
    Open("bild.png", test::Bytes("\x89PNG\r\n\x1a\n...."), 0);

    // JPEG files in RGB are asked for their Zel level.
    test::JpegFixture f;
    // The default JPEG fixture is RGB, so it takes the hook's level 2.
    auto jpeg = Open("bild.jpg", test::EncodeJpeg(f));
    EXPECT_EQ(jpeg->GetZelFile(), 2);
    // Puts back the hooks installed before the test.
    SetImageOpenHooks(std::move(previous));
    EXPECT_TRUE(messages.shown.empty());
}

// Each refused file says why, so that an import can name it.
TEST_F(OpenImage, RefusalsNameTheirReason) {
    // Each case must fail and set reason to a string id. Unsupported layouts give
    // IDS_IMAGE_FORMAT_UNSUPPORTED, files that end early or cannot be read give
    // IDS_FILE_NOT_READABLE, and the 40000 x 100 JPEG gives IDS_IMAGE_SIZE_OUT_OF_RANGE.
    const fs::path bmp = test::SourceFolder() / "tests" / "fixtures" / "bmp";
    const auto file = [](const fs::path& path) {
        const std::string bytes = test::ReadFileBytes(path);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    const auto tiff = [](auto change) {
        test::TiffFixture f;
        change(f);
        return test::EncodeTiff(f);
    };
    test::BmpFixture twoPlanes;
    twoPlanes.planes = 2;
    twoPlanes.pixels = test::StoredRows(5, 3, 24, false, [](int, int) { return 0u; });
    std::vector<uint8_t> noBm = test::EncodeBmp(twoPlanes);
    // Breaks the leading BM signature of the two-plane file.
    noBm[0] = 'X';
    test::EpsFixture format7;
    format7.format = 7;
    test::JpegFixture cmyk;
    cmyk.space = JCS_CMYK;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int reason;
    };
    // The eight-byte TIFF header points its first directory at offset 200, past the file's end, so
    // it is unreadable rather than unsupported.
    const std::vector<Case> cases = {
        {"bitfields.bmp", file(bmp / "imagemagick-v5-32bit-bitfields.bmp"), IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"planes.bmp", test::EncodeBmp(twoPlanes), IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"nobm.bmp", noBm, IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"lzw.tif", tiff([](test::TiffFixture& f) { f.compression = COMPRESSION_LZW; }), IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"tiled.tif", tiff([](test::TiffFixture& f) { f.tiled = true; }), IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"planar.tif", tiff([](test::TiffFixture& f) { f.planar = PLANARCONFIG_SEPARATE; }),
         IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"cmyk.tif",
         tiff([](test::TiffFixture& f) {
             f.photometric = PHOTOMETRIC_SEPARATED;
             f.samples = 4;
         }),
         IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"cmyk.jpg", test::EncodeJpeg(cmyk), IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"format7.eps", test::EncodeEps(format7), IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"cut.tif", std::vector<uint8_t>{'I', 'I', 42, 0, 200, 0, 0, 0}, IDS_FILE_NOT_READABLE},
        {"wide.jpg", file(test::SourceFolder() / "tests" / "fixtures" / "jpeg" / "wide-40000x100.jpg"),
         IDS_IMAGE_SIZE_OUT_OF_RANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = root.Path() / c.name;
        test::WriteBytes(path, c.bytes);
        std::unique_ptr<CImageObj> item(CreateImageObj(nullptr, nullptr, "StdImage"));
        int reason = 0;
        EXPECT_EQ(OpenImageFile(item.get(), path, &reason), 0);
        EXPECT_EQ(reason, c.reason);
    }
    // Not there, or no file at all.
    fs::create_directory(root.Path() / "folder.jpg");
    for (const fs::path& path : {root.Path() / "missing.jpg", root.Path() / "folder.jpg"}) {
        std::unique_ptr<CImageObj> item(CreateImageObj(nullptr, nullptr, "StdImage"));
        int reason = 0;
        EXPECT_EQ(OpenImageFile(item.get(), path, &reason), 0);
        EXPECT_EQ(reason, IDS_FILE_NOT_READABLE) << path;
    }
}

// A file the user may not read is no wrong format: the user must mend the permission,
// not the picture. The good picture comes from libjpeg-turbo's cjpeg.
TEST_F(OpenImage, AFileThatMayNotBeReadIsToldApartFromOneThatIsNoPicture) {
    // 0xFF 0xC0 starts the JPEG frame header, so cutting just before it leaves a JPEG that ends
    // early.
    const fs::path good = test::SourceFolder() / "tests" / "fixtures" / "jpeg" / "cjpeg-64x48.jpg";
    const std::string bytes = test::ReadFileBytes(good);
    const size_t frame = bytes.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // The one message expected, for the denied file: a fixed line followed by the system's text
    // for EACCES.
    const std::string denied = "Datei nicht lesbar.\n" + std::string(std::strerror(EACCES));
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        int reason;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"text.jpg", [](const fs::path& p) { test::WriteFileBytes(p, "Einkaufsliste: Brot, Milch.\n"); },
         IDS_IMAGE_FORMAT_UNSUPPORTED, {}},
        {"cut.jpg", [&](const fs::path& p) { test::WriteFileBytes(p, bytes.substr(0, frame)); }, IDS_FILE_NOT_READABLE,
         {}},
        {"denied.jpg",
         [&](const fs::path& p) {
             test::WriteFileBytes(p, bytes);
             fs::permissions(p, fs::perms::none);
         },
         IDS_FILE_NOT_READABLE, {denied}},
        {"folder.jpg", [](const fs::path& p) { fs::create_directory(p); }, IDS_FILE_NOT_READABLE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = root.Path() / c.name;
        c.make(path);
        // Cleared per case so each case sees only its own messages.
        messages.shown.clear();
        std::unique_ptr<CImageObj> item(CreateImageObj(nullptr, nullptr, "StdImage"));
        int reason = 0;
        {
            // Root, as the test runs in CI, would read the file regardless.
            test::UserPermissions asAUser;
            EXPECT_EQ(OpenImageFile(item.get(), path, &reason), 0);
        }
        EXPECT_EQ(reason, c.reason);
        std::vector<std::string> shown;
        // Every shown message must carry the error icon; only the denied file shows one.
        for (const auto& m : messages.shown) {
            shown.push_back(m.text);
            EXPECT_EQ(m.icon, Icon::Error);
        }
        EXPECT_EQ(shown, c.shown);
    }
    // Allowed again, the same file is a good picture.
    fs::permissions(root.Path() / "denied.jpg", fs::perms::owner_read);
    std::unique_ptr<CImageObj> item(CreateImageObj(nullptr, nullptr, "StdImage"));
    EXPECT_NE(OpenImageFile(item.get(), root.Path() / "denied.jpg"), 0);
}

// OpenImageFile refuses a null item and items of type 1. It opens a type 2 item and records its
// path and file size.
TEST_F(OpenImage, OnlyLoadedImageItemsAreOpened) {
    test::JpegFixture f;
    const fs::path path = root.Path() / "bild.jpg";
    test::WriteBytes(path, test::EncodeJpeg(f));
    EXPECT_EQ(OpenImageFile(nullptr, path), 0);
    std::unique_ptr<CImageObj> item(CreateImageObj(nullptr, nullptr, "BaseImage"));
    item->SetType(1);
    EXPECT_EQ(OpenImageFile(item.get(), path), 0);
    item->SetType(2);
    EXPECT_NE(OpenImageFile(item.get(), path), 0);
    EXPECT_EQ(item->GetFilePath(), path);
    EXPECT_EQ(item->GetFileSize(), fs::file_size(path));
}

}  // namespace
}  // namespace vx
