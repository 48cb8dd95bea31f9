/*
 * Checks how tint adjustment profiles are named and found in the data folder, and that the
 * start-up check of the application's profiles passes on complete data but fails with one error
 * message when any single required file is gone. The check tests run against a private copy of the
 * build's data folder, selected through an environment variable, so files can be moved aside
 * without touching the build. Each missing-file round restores its file, and a final check shows
 * the copy is whole again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CatalogueFolders.h"
#include "colourmanagement/AdjustmentProfiles.h"
#include "colourmanagement/ProfileCatalogue.h"
#include "platform/colour/ColourDirectories.h"
#include "platform/system/Folders.h"
#include "platform/system/StringTable.h"
#include "support/RecordingPorts.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

TEST(AdjustmentProfiles, NameTheFileOfAKindAndLevel) {
    const fs::path folder = DataFolder() / "VirIza";
    EXPECT_EQ(AdjustmentProfileFolder(), folder);
    // Each row is kind, level and expected file name: level 0 gives no file for graded kinds,
    // GrayStable takes level 0, Shadow maps to its bare name even at level 5, and kinds 0 and 6
    // lie outside the range.
    const std::vector<std::tuple<int, int, std::optional<std::string>>> cases = {
        {kTintBright, 2, "Bright+2"},     {kTintBright, -1, "Bright-1"},  {kTintContrast, 3, "Contrast+3"},
        {kTintVivid, -3, "Vivid-3"},      {kTintGrayStable, 0, "GrayStable"}, {kTintShadow, 5, "Shadow"},
        {kTintBright, 0, std::nullopt},   {kTintVivid, 0, std::nullopt},  {0, 1, std::nullopt},
        {6, 1, std::nullopt},
    };
    for (const auto& [kind, level, name] : cases) {
        SCOPED_TRACE(testing::Message() << kind << " " << level);
        std::optional<fs::path> path = AdjustmentProfilePath(kind, level);
        EXPECT_EQ(path, name ? std::optional(folder / *name) : std::nullopt);
        // A path must open exactly when a name is expected, so every listed name has to be a file
        // shipped in the data folder.
        EXPECT_EQ(path && OpenProfileByName(path->string()), name.has_value()) << "the shipped file opens";
    }
    // Level 4 may still produce a path, but no file may open there.
    const std::optional<fs::path> four = AdjustmentProfilePath(kTintBright, 4);
    EXPECT_FALSE(four && OpenProfileByName(four->string())) << "levels stop at 3";
}

class ApplicationProfilesCheck : public testing::Test {
protected:
    void SetUp() override {
        // A data folder of our own holding a copy of the build's tint profiles.
        fs::copy(buildData / "VirIza", data.Path() / "VirIza");
        folders.AddDefaults();
    }
    // Members are built in declaration order, so DataFolder() is read here before dataDir
    // redirects the variable, and buildData keeps the build's own folder for SetUp and the first
    // test.
    const fs::path buildData = DataFolder();
    test::CatalogueFolders folders{1};
    test::TestRoot data;
    test::ScopedEnv dataDir{"VELLICOREX_DATA_DIR", data.Path().string()};
    test::RecordingMessagePort messages;
    // Declared after messages so the recording port exists before it is installed.
    test::ScopedPorts ports{&messages};
};

TEST_F(ApplicationProfilesCheck, PassesOnTheBuildsOwnProfiles) {
    SetColourDirectories(std::nullopt);
    test::ScopedEnv back("VELLICOREX_DATA_DIR", buildData.string());
    EXPECT_TRUE(CheckApplicationProfiles());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ApplicationProfilesCheck, RefusesWhenOneIsMissing) {
    const std::vector<std::pair<const char*, fs::path>> missing = {
        {"a tint level", data.Path() / "VirIza" / "Vivid-2"},
        {"the tint without level", data.Path() / "VirIza" / "Shadow"},
        {"the television profile", data.Path() / "VirIza" / "TV_sRGB"},
        {"the default CMYK profile", folders.Dir(0) / "Marlo_CMYK.icc"},
    };
    EXPECT_TRUE(CheckApplicationProfiles());
    for (const auto& [what, path] : missing) {
        SCOPED_TRACE(what);
        const fs::path aside = path.string() + ".aside";
        fs::rename(path, aside);
        // Cleared each round so Ids() holds only this round's messages.
        messages.shown.clear();
        EXPECT_FALSE(CheckApplicationProfiles());
        // ASSERT stops the round before shown[0] is read when no single message was recorded.
        ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_APPLICATION_PROFILES_MISSING});
        EXPECT_EQ(messages.shown[0].text, "Anwendungsprofile fehlen.");
        EXPECT_EQ(messages.shown[0].icon, Icon::Error);
        // Put back before the next round so only one file is ever missing at a time.
        fs::rename(aside, path);
    }
    EXPECT_TRUE(CheckApplicationProfiles());
}

}  // namespace
}  // namespace vx
