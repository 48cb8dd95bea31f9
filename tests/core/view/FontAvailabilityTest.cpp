/*
 * Tests for the font lookup and substitution used when a layout names a font face. IsFontAvailable
 * matches a face against a family list, ignoring ASCII case. When it finds no match, it rewrites
 * the face to the first family it can offer. EnsureFontAvailable builds on that lookup and picks a
 * substitute in a fixed order. When its warn flag is set, it also shows a message through the
 * recording message port. The last test repeats the checks against the families installed on the
 * machine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/Fonts.h"
#include "platform/system/MessagePort.h"
#include "platform/system/StringTable.h"
#include "support/RecordingPorts.h"
#include "view/FontAvailability.h"

namespace vx {
namespace {

// The list holds a vertical face marked with a leading '@' and a very long name ahead of Bitstream
// Serif. The fallback cases below show that both are passed over, so Bitstream Serif is the first
// family offered.
const std::vector<std::string> kFamilies = {"@MS Gothic", "Alpha Sans With A Really Long Family Name", "Bitstream Serif",
                                            "DejaVu Sans", "Tahoma"};

TEST(IsFontAvailable, FindsFamiliesIgnoringAsciiCaseAndOffersTheFirstStorableOne) {
    // The face to look up, whether IsFontAvailable should report it, and what the face string must
    // hold afterwards.
    struct Case {
        const char* face;
        bool found;
        const char* after;
    };
    // Matching ignores only ASCII case. A trailing space, an empty name and a non-ASCII letter all
    // fail, and each failure rewrites the face to Bitstream Serif.
    for (const Case& c : std::vector<Case>{{"tahoma", true, "tahoma"},
                                           {"DEJAVU SANS", true, "DEJAVU SANS"},
                                           {"Bitstream Serif", true, "Bitstream Serif"},
                                           {"Tahoma ", false, "Bitstream Serif"},
                                           {"@MS Gothic", false, "Bitstream Serif"},  // vertical faces never match
                                           {"", false, "Bitstream Serif"},
                                           {"Tähoma", false, "Bitstream Serif"}}) {
        SCOPED_TRACE(c.face);
        std::string face = c.face;
        EXPECT_EQ(IsFontAvailable(face, kFamilies), c.found);
        EXPECT_EQ(face, c.after);
    }
    // With no family it can offer, the lookup still fails but clears the face to an empty string.
    std::string face = "Missing";
    EXPECT_FALSE(IsFontAvailable(face, std::vector<std::string>{"@Only Vertical"}));
    EXPECT_EQ(face, "");
}

TEST(EnsureFontAvailable, SubstitutesTahomaThenItsStandInThenTheFirstFamily) {
    test::RecordingMessagePort messages;
    test::ScopedPorts ports(&messages);
    struct Case {
        std::vector<std::string> families;
        const char* substitute;
    };
    // Each list checks one step of the substitution order. Tahoma is used when present. DejaVu
    // Sans is used when Tahoma is absent. The first family is used when neither is present, which
    // here is Bitstream Serif.
    for (const Case& c : std::vector<Case>{{kFamilies, "Tahoma"},
                                           {{"Bitstream Serif", "DejaVu Sans"}, "DejaVu Sans"},
                                           {{"Bitstream Serif", "Courier"}, "Bitstream Serif"}}) {
        SCOPED_TRACE(c.substitute);
        bool warn = false;
        std::string face = "Missing Face";
        EXPECT_FALSE(EnsureFontAvailable(face, warn, c.families));
        EXPECT_EQ(face, c.substitute);
        // The substitute is found next time: a layout saved with it is not warned again.
        EXPECT_TRUE(EnsureFontAvailable(face, warn, c.families));
    }
    // With warn false, substitution happens without showing any message.
    EXPECT_TRUE(messages.shown.empty());
}

TEST(EnsureFontAvailable, WarnsUntilTheUserAnswersOk) {
    test::RecordingMessagePort messages;
    // The port hands out these answers in order, one for each message shown.
    messages.answers = {kIdCancel, kIdCancel, kIdOk};
    test::ScopedPorts ports(&messages);
    bool warn = true;
    std::string installed = "DejaVu Sans";
    // A face that is found shows nothing, even while warn is set.
    EXPECT_TRUE(EnsureFontAvailable(installed, warn, kFamilies));
    EXPECT_TRUE(messages.shown.empty());

    // Every missing face is replaced by Tahoma whatever the user answers. The answer only decides
    // whether later calls warn.
    for (int i = 0; i < 5; ++i) {
        std::string face = "Missing " + std::to_string(i);
        EXPECT_FALSE(EnsureFontAvailable(face, warn, kFamilies));
        EXPECT_EQ(face, "Tahoma");
    }
    ASSERT_EQ(messages.shown.size(), 3u);  // Cancel, Cancel, then OK silences the rest
    EXPECT_FALSE(warn);
    EXPECT_EQ(messages.shown[0].id, 10425);
    EXPECT_EQ(messages.shown[0].text, "Fehlende Schriftarten werden durch Standardsystemschriftarten ersetzt.");
    EXPECT_EQ(messages.shown[0].icon, Icon::Error);
    EXPECT_EQ(messages.shown[0].buttons, Buttons::OkCancel);
}

TEST(EnsureFontAvailable, UsesTheInstalledFamilies) {
    test::RecordingMessagePort messages;
    test::ScopedPorts ports(&messages);
    // The overloads without a family list read the installed families.
    const auto& families = gfx::FontFamilies();
    if (families.empty()) GTEST_SKIP() << "no fonts installed";
    bool warn = false;
    std::string face = families.front();
    EXPECT_TRUE(EnsureFontAvailable(face, warn));
    face = "No Such Family 7f3a";
    EXPECT_FALSE(EnsureFontAvailable(face, warn));
    // The lookup is run on a copy because IsFontAvailable may rewrite its argument. It confirms
    // that the chosen substitute is itself installed.
    std::string again = face;
    EXPECT_TRUE(IsFontAvailable(again, gfx::FontFamilies()));
    // The exact substitute can only be predicted when DejaVu Sans is installed and Tahoma is not.
    if (gfx::IsFamilyInstalled("DejaVu Sans") && !gfx::IsFamilyInstalled("Tahoma")) {
        EXPECT_EQ(face, "DejaVu Sans");
    }
}

}  // namespace
}  // namespace vx
