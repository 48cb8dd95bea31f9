/*
 * Tests reading an image's embedded colour profile and its description from JPEG, TIFF, EPS and
 * PSD files built in memory. Whether a profile is read depends on the file type and colour space
 * set on the CImageObj, not on what the bytes contain. Other types go through an importer reader
 * callback set with SetImporterProfileReader, which one test installs and then clears. A profile
 * cut short still comes back as bytes but yields no description, and the last test checks which
 * item settings make a source profile count as available.
 */
#include <gtest/gtest.h>

#include "../imaging/EpsFixtures.h"
#include "../imaging/JpegFixtures.h"
#include "../imaging/PsdWriter.h"
#include "../imaging/TiffFixtures.h"
#include "CatalogueFolders.h"
#include "colourmanagement/ImageProfiles.h"
#include "imaging/ImageFileType.h"
#include "model/CImageObj.h"
#include "platform/system/FourCC.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

using Bytes = std::vector<uint8_t>;

// One file-reading case: the type and colour space set on the item, a builder that wraps the
// shared profile in file bytes, and whether that profile is expected back.
struct FileCase {
    const char* name;
    uint32_t fileType;
    uint32_t space;
    std::function<Bytes(const Bytes& profile)> file;
    bool hasProfile;
};

Bytes JpegWithProfile(const Bytes& profile) {
    test::JpegFixture fixture;
    // Split over two chunks, as writers do for large profiles.
    const size_t half = profile.size() / 2;
    fixture.markers = {{JPEG_APP0 + 2, test::IccChunk(1, 2, Bytes(profile.begin(), profile.begin() + half))},
                    {JPEG_APP0 + 2, test::IccChunk(2, 2, Bytes(profile.begin() + half, profile.end()))}};
    return test::EncodeJpeg(fixture);
}

Bytes TiffWithProfile(const Bytes& profile) {
    test::TiffFixture fixture;
    fixture.icc = profile;
    return test::EncodeTiff(fixture);
}

Bytes PhotoshopWithProfile(const Bytes& profile) {
    test::PsdFixture fixture;
    // A resolution resource comes before the profile resource, so the reader has to walk past
    // another resource to find it.
    fixture.resources = test::ResourceBuilder().Resolution(300, 300).Add(1039, "", profile).Bytes();
    return test::EncodePsd(fixture);
}

Bytes EpsWithProfile(const Bytes& profile) {
    test::EpsFixture fixture;
    fixture.icc = profile;
    // Three samples per pixel, all one value, so the file carries a complete image body.
    fixture.data.assign(size_t(fixture.columns * fixture.rows * 3), 0x80);
    return test::EncodeEps(fixture);
}

TEST(ImageProfiles, ComeFromTheImageFile) {
    const Bytes profile = test::DescribedSrgb("Camera Space");
    // The grey, bitmap and PNG rows carry a TIFF with a profile yet expect nothing: the colour
    // space or file type alone rules them out, and no importer reader is installed here.
    const std::vector<FileCase> cases = {
        {"JPEG", kFileTypeJpeg, kSpaceRgb, JpegWithProfile, true},
        {"JPEG without profile", kFileTypeJpeg, kSpaceRgb, [](const Bytes&) { return test::EncodeJpeg({}); }, false},
        {"TIFF", kFileTypeTiff, kSpaceRgb, TiffWithProfile, true},
        {"CMYK TIFF", kFileTypeTiff, kSpaceCmyk, TiffWithProfile, true},
        {"Photoshop", FourCC("8BPS"), kSpaceRgb, PhotoshopWithProfile, true},
        {"EPS", kFileTypeEps, kSpaceCmyk, EpsWithProfile, true},
        {"grey image", kFileTypeTiff, kSpaceGray, TiffWithProfile, false},
        {"bitmap file", kFileTypeBmp, kSpaceRgb, TiffWithProfile, false},
        {"PNG without importer", FourCC("PNGf"), kSpaceRgb, TiffWithProfile, false},
    };
    test::TestRoot root;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rewrites the same file, so each read sees only that case's bytes.
        const fs::path path = root.Path() / "image";
        test::WriteBytes(path, c.file(profile));
        CImageObj item(true, "StdImage");
        item.SetFilePath(path);
        item.SetFileType(c.fileType);
        item.SetColorSpace(c.space);
        // Without a profile the load gives empty bytes and the description an empty string.
        EXPECT_EQ(LoadImageEmbeddedProfile(item), c.hasProfile ? profile : Bytes());
        EXPECT_EQ(GetImageProfileDescription(item), c.hasProfile ? "Camera Space" : "");
    }
}

TEST(ImageProfiles, AskTheImportersForTheirTypes) {
    std::vector<std::pair<fs::path, uint32_t>> asked;
    // Records each call; what the reader returns is not checked.
    SetImporterProfileReader([&](const fs::path& file, uint32_t type) {
        asked.emplace_back(file, type);
        return test::DescribedSrgb("From PNG");
    });
    CImageObj item(true, "StdImage");
    item.SetFilePath("/pictures/a.png");
    item.SetColorSpace(kSpaceRgb);
    // Only the PNG and PICT types reach the importer, as the expected list shows; the JPEG type
    // adds no entry even though the path does not exist.
    for (uint32_t type : {FourCC("PNGf"), FourCC("PICT"), kFileTypeJpeg}) {
        item.SetFileType(type);
        (void)GetImageProfileDescription(item);
    }
    // Cleared so no later or shuffled test finds this reader installed.
    SetImporterProfileReader(nullptr);
    const std::vector<std::pair<fs::path, uint32_t>> expected = {{"/pictures/a.png", FourCC("PNGf")},
                                                                  {"/pictures/a.png", FourCC("PICT")}};
    EXPECT_EQ(asked, expected);
}

TEST(ImageProfiles, ADamagedProfileHasNoDescription) {
    test::TestRoot root;
    Bytes damaged = test::DescribedSrgb("Damaged");
    // Guards the resize below against wrapping around on a profile shorter than 40 bytes.
    ASSERT_GT(damaged.size(), 40u);
    damaged.resize(damaged.size() - 40);
    const fs::path path = root.Path() / "damaged.tif";
    test::WriteBytes(path, TiffWithProfile(damaged));
    CImageObj item(true, "StdImage");
    item.SetFilePath(path);
    item.SetFileType(kFileTypeTiff);
    item.SetColorSpace(kSpaceRgb);
    // The stored bytes come back unchanged although they no longer form a valid profile.
    EXPECT_EQ(LoadImageEmbeddedProfile(item), damaged);
    EXPECT_EQ(GetImageProfileDescription(item), "");
}

TEST(ImageProfiles, SourceProfileAvailability) {
    test::CatalogueFolders folders;
    folders.Write(0, "there.icc", test::DescribedSrgb("There"));
    struct Case {
        const char* name;
        int16_t useZel;
        bool embedded, useEmbed;
        const char* source;
        bool available;
    };
    // A useZel of 2 makes the profile available on its own; embedded data counts only when it
    // exists and is chosen; otherwise the description must match a catalogue file, here "there"
    // against the file described "There", so the match ignores case, and an empty description
    // never matches.
    const std::vector<Case> cases = {
        {"Zel", 2, false, false, "Nowhere", true},
        {"embedded and used", 0, true, true, "Nowhere", true},
        {"embedded, not used", 0, true, false, "Nowhere", false},
        {"used, none embedded", 0, false, true, "Nowhere", false},
        {"described file", 0, false, false, "there", true},
        {"no description", 0, false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageObj item(true, "StdImage");
        item.SetUseZelFile(c.useZel);
        item.SetFileEmbedded(c.embedded);
        item.SetProfileUseEmbed(c.useEmbed);
        item.SetSourceProfile(c.source);
        EXPECT_EQ(IsImageSourceProfileAvailable(item), c.available);
    }
}

}  // namespace
}  // namespace vx
