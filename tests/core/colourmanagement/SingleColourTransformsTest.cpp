/*
 * Tests TransformColorForView, which converts one packed colour for on-screen display through the
 * printer profile chain chosen in a layout's settings. The fixture installs the default profiles,
 * copies a printer profile into folder 1 and names it in the layout by its description. Expected
 * colours come from a separate transform built over the same chain. Repeated calls must return the
 * same value, and a profile file replaced under the same name must take effect on the next call.
 */
#include <gtest/gtest.h>

#include <array>

#include "CatalogueFolders.h"
#include "colourmanagement/SingleColourTransforms.h"
#include "model/CLayoutSetting.h"
#include "platform/colour/ColourTransform.h"
#include "platform/colour/ProgramProfiles.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

const char* const kPrinterFile = "TEVRA Proof 44 Proofpapier Halbmatt.icc";
const char* const kPrinterDescription = "TEVRA Proof 44 Proofpapier Halbmatt";

// Byte of a packed colour at the given bit shift; shifts 0, 8 and 16 hold the three colour
// channels.
int Channel(ColorRef c, int shift) { return int((c >> shift) & 0xFF); }

void ExpectNear(ColorRef got, ColorRef want, int tolerance) {
    // The top byte passes through untouched, so it must match exactly.
    EXPECT_EQ(got >> 24, want >> 24);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(Channel(got, shift), Channel(want, shift), tolerance) << std::hex << got << " " << want;
}

class ColourForView : public testing::Test {
protected:
    void SetUp() override {
        folders.AddDefaults();
        folders.CopyData(1, fs::path("icc") / kPrinterFile);
        layout.Texts().printerProfile = kPrinterDescription;
    }
    /// The colour through chain by a transform of its own, at 16 bits.
    static ColorRef Expected(std::vector<ChainEntry> chain, ColorRef c) {
        const ColourTransform transform = ColourTransform::ForColours(chain, TransformQuality::Best);
        EXPECT_TRUE(transform);
        if (!transform) return c;
        // Each 8-bit channel widens by 257, so 0xFF becomes 0xFFFF, and the result narrows by
        // dropping the low byte: 0xC0 goes in as 0xC0C0, and an unchanged 0xC0C0 comes back as
        // 0xC0.
        const std::array<uint16_t, 3> out = transform.ApplyToColour(
            {uint16_t((c & 0xFF) * 257), uint16_t(((c >> 8) & 0xFF) * 257), uint16_t(((c >> 16) & 0xFF) * 257)});
        // The input's top byte is carried over, just as ExpectNear demands.
        return (c & 0xFF000000u) | ColorRef(out[0] >> 8) | (ColorRef(out[1] >> 8) << 8) |
               (ColorRef(out[2] >> 8) << 16);
    }

    test::CatalogueFolders folders;
    CLayoutSetting layout{true};
    // These members open straight from the data folder in their initialisers, before SetUp fills
    // the catalogue folders.
    ColourProfile srgb = test::OpenDataProfile("icc/sRGB Color Space Profile.ICM");
    ColourProfile printer = test::OpenDataProfile(fs::path("icc") / kPrinterFile);
    ColourProfile print = OpenProgramProfile(kPhotoPrintProfileResource);
};

TEST_F(ColourForView, GoesThroughTheLayoutsPrinterChain) {
    const ColorRef colour = 0x7F2080C0;
    struct Case {
        const char* name;
        int16_t matchPrinter;
        bool recommend;
        std::vector<ChainEntry> chain;  // empty: the colour stays
    };
    // matchPrinter 0 uses the printer profile, perceptual unless the recommend flag leaves the
    // intent to the profile; 1 converts sRGB to sRGB, relative colorimetric; 2 runs the program's
    // print profile into the printer; 3 leaves the colour as it is.
    const std::vector<Case> cases = {
        {"printer profile", 0, false, {{&srgb, kOwnIntent}, {&printer, kIntentPerceptual}}},
        {"printer profile, recommended", 0, true, {{&srgb, kOwnIntent}, {&printer, kOwnIntent}}},
        {"through sRGB", 1, true, {{&srgb, kOwnIntent}, {&srgb, kIntentRelativeColorimetric}}},
        {"through the print profile", 2, true, {{&print, kIntentPerceptual}, {&printer, kIntentPerceptual}}},
        {"no output", 3, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout.SetColorMatchPrinter(c.matchPrinter);
        layout.SetRecommend(c.recommend);
        const ColorRef want = c.chain.empty() ? colour : Expected(c.chain, colour);
        // Three calls per case must agree, so any kept transform returns what a fresh one gave.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(TransformColorForView(&layout, 1, colour), want);
    }
    layout.SetColorMatchPrinter(0);
    EXPECT_NE(TransformColorForView(&layout, 1, colour), colour) << "the printer profile changes colours";
    // A second argument of 0, or no layout at all, leaves the colour unchanged.
    EXPECT_EQ(TransformColorForView(&layout, 0, colour), colour);
    EXPECT_EQ(TransformColorForView(nullptr, 1, colour), colour);
}

TEST_F(ColourForView, NoticesAChangedProfileFile) {
    const ColorRef colour = 0x002080C0;
    const ColorRef printed = TransformColorForView(&layout, 1, colour);
    EXPECT_NE(printed, colour);
    // Another profile under the same name and description: the kept transform is stale.
    folders.Write(1, kPrinterFile, test::DescribedSrgb(kPrinterDescription));
    // The chain is now sRGB to sRGB, so each channel comes back within one step of rounding.
    ExpectNear(TransformColorForView(&layout, 1, colour), colour, 1);
    fs::remove(folders.Dir(1) / kPrinterFile);
    // With neither the printer profile nor the sRGB default on disk, no transform is built.
    fs::remove(folders.Dir(0) / "sRGB Color Space Profile.ICM");
    EXPECT_EQ(TransformColorForView(&layout, 1, colour), colour) << "no profile, no transform";
}

}  // namespace
}  // namespace vx
