/*
 * Tests the start-up and shutdown work of AppCore: how InitAppDefaults builds preferences and the
 * default layout from the screen width and the preferences file, how FreeAppDefaults saves them,
 * and how new layouts, paper fallbacks, page limits, recent files and image stamps come out. The
 * fixture clears the global template catalog and user category list on both ends of each test, so
 * nothing leaks between tests. It also installs a recording message port and recording tool
 * windows for the fixture's lifetime, so tests can check which messages and tool windows the core
 * asked for. Free TEST cases use only static AppCore helpers and need no fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../imaging/JpegFixtures.h"
#include "app/AppCore.h"
#include "app/DirectPrintState.h"
#include "host/HostService.h"
#include "host/ToolWindows.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/LengthUnits.h"
#include "model/ViewStateBlock.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/StringTable.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"
#include "templates/TemplateInfo.h"
#include "templates/UserCategories.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

// Stub tool windows: every override is a no-op except ShowToolWindowsFromSettings, which records
// each call as one number.
struct RecordingToolWindows : ToolWindows {
    std::vector<int> shown;  // info + 2 preview + 4 direct print, per call
    bool IsImageInfoShown() override { return false; }
    void ShowImageInfo(const CLayoutObj&, int) override {}
    void ResetImageInfoRows() override {}
    void OnPreviewObjectRemoved(uint32_t) override {}
    void RecreatePreviewPane() override {}
    void ShowToolWindowsFromSettings(const AppPreferences& p) override {
        // Example: only the preview flag set gives 0 + 2*1 + 0 = 2, the value the preferences-file
        // test expects.
        shown.push_back(p.imageInfoWindow + 2 * p.imagePreviewWindow + 4 * p.directPrintWindow);
    }
    void SetZoom(int32_t, int32_t) override {}
    std::vector<fs::path> ChooseImageFiles(const fs::path&) override { return {}; }
};

class AppCoreTest : public testing::Test {
protected:
    // The catalog and category list are process-wide, so a test that adds categories would
    // otherwise change what the next test loads.
    AppCoreTest() {
        TemplateCatalog().RemoveAll();
        UserCategoryList().clear();
    }
    ~AppCoreTest() override {
        TemplateCatalog().RemoveAll();
        UserCategoryList().clear();
    }
    // A core as start-up makes it: screen width, printers known to the hooks.
    std::unique_ptr<AppCore> MakeCore(int32_t screenWidth = 1280) {
        // The core is rooted in the test folder, so the preferences, category and settings files
        // it writes land there and vanish with it.
        auto core = std::make_unique<AppCore>(root.Path());
        core->SetScreenWidth(screenWidth);
        PreferencesHooks hooks;
        // Only "Proof 24" passes as a supported printer; the preferences-file test names exactly
        // that printer.
        hooks.isSupportedPrinter = [](std::string_view name) { return name == "Proof 24"; };
        // Paper capabilities are stubbed to return 0 and leave every output untouched.
        hooks.paperCaps = [](int32_t&, int32_t&, int32_t, int32_t, LayoutPoint) { return 0; };
        core->SetPreferencesHooks(hooks);
        return core;
    }

    test::TestRoot root;
    test::RecordingMessagePort messages;
    // Routes the core's messages into the recorder for as long as the fixture lives.
    test::ScopedPorts ports{&messages};
    RecordingToolWindows tools;
    // Makes the recording tool windows the host's ToolWindows until the fixture is destroyed.
    ScopedHostService<ToolWindows> installed{&tools};
};

TEST_F(AppCoreTest, DefaultsFollowTheScreenWidth) {
    auto core = MakeCore(1280);
    ASSERT_TRUE(core->InitAppDefaults());
    const AppPreferences& p = core->Preferences();
    EXPECT_EQ(p.imagePreviewX, 790);
    EXPECT_EQ(p.imagePreviewY, 495);
    EXPECT_EQ(p.imageInfoX, 845);
    EXPECT_EQ(p.imageInfoY, 60);
    EXPECT_EQ(p.imagePreviewSize, 450);
    EXPECT_EQ(p.imagePreviewMode, 3);
    EXPECT_EQ(p.gridX, 70);
    EXPECT_EQ(p.confirmationDialogs, 1);
    // The preferences point at the core's own default layout, not at a copy.
    EXPECT_EQ(p.defaultLayout, &core->DefaultLayoutSetting());
    // No layout slot is active until a layout is created.
    EXPECT_EQ(core->ActiveLayoutSlot(), nullptr);
    // A first start creates the empty preferences file; no tool window is asked for.
    EXPECT_TRUE(fs::exists(core->PreferencesPath()));
    EXPECT_TRUE(tools.shown.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AppCoreTest, TheDefaultLayoutHasTheFactoryDefaults) {
    auto core = MakeCore();
    ASSERT_TRUE(core->InitAppDefaults());
    const CLayoutSetting& d = core->DefaultLayoutSetting();
    EXPECT_EQ(d.GetType(), 0);
    EXPECT_EQ(d.GetPaperSize(), 9);
    EXPECT_EQ(d.GetPaperMenu(), 16);
    EXPECT_EQ(d.GetPaper(), (LayoutPoint{2976, 4209}));
    EXPECT_EQ(d.GetPage(), (LayoutRect{0, 0, 2976, 4209}));
    EXPECT_EQ(d.GetPageMax(), 50);
    EXPECT_EQ(d.GetBackDefaultSource(), -1);
    EXPECT_EQ(d.GetAlign(), (LayoutPoint{4, 2}));
    EXPECT_EQ(d.GetSpace(), (LayoutPoint{70, 70}));
    EXPECT_EQ(d.GetUnit(), 1);
    EXPECT_EQ(d.Texts().localText, "mm");
    EXPECT_EQ(d.GetKeyMove(), 70);
    EXPECT_EQ(d.GetHeaderOffset(), ParseLengthInUnit("4.9", 1));
    EXPECT_EQ(d.GetZel(), 1);
    EXPECT_EQ(d.GetImageStampConstrainPropotion(), 1);
    EXPECT_EQ(d.GetMarginShow(), 1);
    EXPECT_EQ(d.HeaderFooterFont(), (FontSpec{"DejaVu Sans", 0, 50, 0}));
    EXPECT_EQ(d.GetPaperColor(), 0x00FFFFFFu);
    EXPECT_EQ(d.CutLine(), (CutLineSettings{0, 2, ParseLengthInUnit("5", 1), 0, 0}));
    ASSERT_NE(d.GetBaseImage(), nullptr);
    EXPECT_EQ(d.GetBaseImage()->GetType(), 1);
    EXPECT_EQ(d.GetViewState(), nullptr);
}

// Each case pairs a paper height and banner flag with the expected page limit.
TEST_F(AppCoreTest, PageMaxIsClampedAndNeverDividesByZero) {
    struct Case {
        int32_t height;
        bool banner;
        int16_t pages;
    };
    // Zero and negative heights give 1 instead of dividing. Heights 1 and 6 both hit the 32767
    // ceiling while 7 gives 30371, so the cap lies between them.
    for (const Case& c : std::vector<Case>{{4209, false, 50},
                                           {4209, true, 1},
                                           {0, false, 1},
                                           {-5, false, 1},
                                           {212599, false, 1},
                                           {1, false, 32767},
                                           {6, false, 32767},
                                           {7, false, 30371}}) {
        // Names the failing height in the output, since all cases share one assertion.
        SCOPED_TRACE(c.height);
        EXPECT_EQ(AppCore::PageMaxFor(c.height, c.banner), c.pages);
    }
    // A damaged source record with a paper height of 0.
    auto core = MakeCore();
    ASSERT_TRUE(core->InitAppDefaults());
    CLayoutSetting damaged(true);
    damaged.SetPaper(LayoutPoint{2976, 0});
    std::unique_ptr<CLayoutSetting> copy = core->CreateDefaultLayout(&damaged, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPageMax(), 1);
}

TEST(AppCorePaper, APaperMenuOfMinusOneFollowsTheUserPaper) {
    struct Case {
        int32_t paperSetup;
        int16_t menuBefore;
        LayoutPoint userPaper, paper;
        int16_t menu;
        LayoutPoint result;
    };
    // With setup 0 and menu -1, paper equal to the user paper gives menu 22 and keeps it. Paper
    // off by one unit gives menu 16 and is reset to 2976 x 4209. A menu other than -1, or setup 1,
    // leaves both as they were.
    for (const Case& c : std::vector<Case>{{0, -1, {5000, 7000}, {5000, 7000}, 22, {5000, 7000}},
                                           {0, -1, {5000, 7000}, {5000, 6999}, 16, {2976, 4209}},
                                           {0, 3, {5000, 7000}, {5000, 6999}, 3, {5000, 6999}},
                                           {1, -1, {5000, 7000}, {5000, 6999}, -1, {5000, 6999}}}) {
        SCOPED_TRACE(testing::Message() << c.paperSetup << " " << c.menuBefore << " " << c.paper.y);
        CLayoutSetting d(true);
        d.SetPaperSetup(c.paperSetup);
        d.SetPaperMenu(c.menuBefore);
        d.SetUserDefinePaper(c.userPaper);
        d.SetPaper(c.paper);
        AppCore::ApplyPaperFallback(d);
        EXPECT_EQ(d.GetPaperMenu(), c.menu);
        EXPECT_EQ(d.GetPaper(), c.result);
    }
}

TEST_F(AppCoreTest, ThePreferencesFileOverwritesTheDefaultsAndShowsToolWindows) {
    auto core = MakeCore();
    // CRLF lines with tab-indented key:value pairs inside a User block that ends with done.
    test::WriteFileBytes(core->PreferencesPath(),
             "User\r\n\tdefault\r\n\tscopeShow:true\r\n\tunit:\"inch\"\r\n\tkeyMove:35\r\n"
             "\tmargin:1,2,3,4\r\n\tdirectPrintPrinter1:\"Proof 24\"\r\n\tdone\r\n");
    ASSERT_TRUE(core->InitAppDefaults());
    // The unit name "inch" is stored as 2, both in the preferences and in the default layout.
    EXPECT_EQ(core->Preferences().unit, 2);
    EXPECT_EQ(core->DefaultLayoutSetting().GetUnit(), 2);
    EXPECT_EQ(core->DefaultLayoutSetting().GetKeyMove(), 35);
    // Margins written as 1,2,3,4 read back as {2, 1, 4, 3}, so the file's order differs from
    // LayoutRect's.
    EXPECT_EQ(core->DefaultLayoutSetting().GetMargin(), (LayoutRect{2, 1, 4, 3}));
    EXPECT_EQ(core->Preferences().directPrintPrinters[0], "Proof 24");
    EXPECT_EQ(tools.shown, std::vector<int>{2});
}

TEST_F(AppCoreTest, AnUnreadableFileShowsToolWindowsFromTheDefaults) {
    auto core = MakeCore();
    // A directory at the preferences path makes the read fail, yet start-up still succeeds.
    fs::create_directory(core->PreferencesPath());
    ASSERT_TRUE(core->InitAppDefaults());
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_FILE_READ_FAILED});
    EXPECT_TRUE(tools.shown.empty());  // all flags off: nothing to show
}

TEST_F(AppCoreTest, FreeAppDefaultsSavesBothFilesAndTheNextStartReadsThem) {
    {
        auto core = MakeCore();
        ASSERT_TRUE(core->InitAppDefaults());
        // With no category file yet, loading still reports 1 and yields the MyTemp entry seen
        // after the restart.
        ASSERT_EQ(core->LoadUserCategoryList(), 1);
        core->Preferences().ruler = 1;
        core->DefaultLayoutSetting().SetMarginShow(0);
        UserCategoryList().push_back("Hochzeit");
        EXPECT_TRUE(core->FreeAppDefaults());
        EXPECT_FALSE(core->HasDefaultLayout());
        // Freeing releases the default layout and clears the preferences' pointer to it.
        EXPECT_EQ(core->Preferences().defaultLayout, nullptr);
    }
    // Cleared so the list can only come back from the saved file.
    UserCategoryList().clear();
    auto next = MakeCore();
    ASSERT_TRUE(next->InitAppDefaults());
    next->LoadUserCategoryList();
    EXPECT_EQ(next->Preferences().ruler, 1);
    EXPECT_EQ(next->DefaultLayoutSetting().GetMarginShow(), 0);
    EXPECT_EQ(UserCategoryList(), (std::vector<std::string>{"MyTemp", "Hochzeit"}));
    EXPECT_NE(test::ReadFileBytes(next->UserCategoryPath()).find("UsrTemplate0=\"MyTemp\""), std::string::npos);
}

TEST_F(AppCoreTest, ARestrictedQuitLeavesBothFilesByteIdentical) {
    auto core = MakeCore();
    // The hand-edited comment line would be lost by any rewrite, so byte equality shows neither
    // file was written.
    test::WriteFileBytes(core->PreferencesPath(), "User\r\n\trulerShow:false\r\n# hand-edited\r\n");
    test::WriteFileBytes(core->UserCategoryPath(), "[USR_TEMPLATE_FOLDER]\r\nUsrTemplate0=Alt\r\n");
    const std::string prefs = test::ReadFileBytes(core->PreferencesPath());
    const std::string categories = test::ReadFileBytes(core->UserCategoryPath());
    ASSERT_TRUE(core->InitAppDefaults());
    core->Preferences().doNotSave = 1;  // as start-up marks a user folder it cannot write
    core->LoadUserCategoryList();
    core->Preferences().ruler = 1;
    UserCategoryList().push_back("Neu");
    // With doNotSave set, freeing still reports success while both files stay untouched.
    EXPECT_TRUE(core->FreeAppDefaults());
    EXPECT_EQ(test::ReadFileBytes(core->PreferencesPath()), prefs);
    EXPECT_EQ(test::ReadFileBytes(core->UserCategoryPath()), categories);
}

TEST_F(AppCoreTest, NewLayoutsCopyTheDefaultsMarginDisplays) {
    auto core = MakeCore();
    ASSERT_TRUE(core->InitAppDefaults());
    core->DefaultLayoutSetting().SetMarginShow(0);
    core->DefaultLayoutSetting().SetLayoutMarginShow(0);
    CLayoutSetting* slot = nullptr;
    // A null source makes the new layout a copy of the default, with type 2 and the default's
    // margin display flags, and fills the empty slot.
    std::unique_ptr<CLayoutSetting> made = core->CreateDefaultLayout(nullptr, &slot);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(slot, made.get());
    EXPECT_EQ(made->GetType(), 2);
    EXPECT_EQ(made->GetMarginShow(), 0);
    EXPECT_EQ(made->GetLayoutMarginShow(), 0);
    // A filled slot is left alone.
    std::unique_ptr<CLayoutSetting> second = core->CreateDefaultLayout(made.get(), &slot);
    EXPECT_EQ(slot, made.get());
    // Deleting the record held in the slot empties the slot, and deleting null changes nothing.
    core->DeleteLayoutRecord(std::move(made), &slot);
    EXPECT_EQ(slot, nullptr);
    core->DeleteLayoutRecord(nullptr, &slot);  // nothing
}

TEST_F(AppCoreTest, APaperSetUpLayoutTakesItsPaperFromTheTable) {
    auto core = MakeCore();
    ASSERT_TRUE(core->InitAppDefaults());
    CLayoutSetting source(true);
    AppCore::SetLayoutDefaults(source, core->Preferences());
    // Setup 1 with orientation 2 takes paper from the table: length 2970 and width 2100 become a
    // landscape 4209 x 2976 sheet.
    source.SetPaperSetup(1);
    source.SetOrientation(2);
    source.SetMargin(LayoutRect{10, 20, 30, 40});
    std::unique_ptr<CLayoutSetting> made = core->CreateDefaultLayout(&source, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPaperLength(), 2970);
    EXPECT_EQ(made->GetPaperWidth(), 2100);
    EXPECT_EQ(made->GetPaper(), (LayoutPoint{4209, 2976}));  // landscape A4
    // The page is the paper minus the margins: right 4209 - 30, bottom 2976 - 40.
    EXPECT_EQ(made->GetPage(), (LayoutRect{10, 20, 4209 - 30, 2976 - 40}));
    EXPECT_EQ(made->GetPageMax(), 71);
}

TEST_F(AppCoreTest, PrepareNewLayoutRenewsTheViewStateOfLayoutsOnly) {
    auto core = MakeCore();
    CLayoutSetting layout(true);
    layout.SetType(2);
    // Type 2 gets a fresh view state with statusB and the zoom numerator at 1.
    ASSERT_TRUE(core->PrepareNewLayout(layout));
    ASSERT_NE(layout.GetViewState(), nullptr);
    EXPECT_EQ(layout.GetViewState()->statusA, 0);
    EXPECT_EQ(layout.GetViewState()->statusB, 1);
    EXPECT_EQ(layout.GetViewState()->zoomNumerator, 1);

    int stamps = 0;
    core->SetImageStampBuilder([&](CLayoutSetting&) { ++stamps; });
    // The stamp builder runs only once a stamp path is set.
    ASSERT_TRUE(core->PrepareNewLayout(layout));
    EXPECT_EQ(stamps, 0);
    layout.Texts().imageStampPath = "/bilder/stempel.png";
    ASSERT_TRUE(core->PrepareNewLayout(layout));
    EXPECT_EQ(stamps, 1);

    CLayoutSetting defaults(true);
    // A layout whose type was never set is refused and gets no view state.
    EXPECT_FALSE(core->PrepareNewLayout(defaults));
    EXPECT_EQ(defaults.GetViewState(), nullptr);
}

TEST_F(AppCoreTest, RecentFilesGoThroughTheSettingsStore) {
    {
        auto core = MakeCore();
        // The core is destroyed at the end of this scope, so the list must be persisted through
        // the settings store, not kept in memory.
        core->AddRecentFile("/a/eins.kqf");
        core->AddRecentFile("/a/zwei.kqf");
        core->AddRecentFile("/a/drei.kqf");
    }
    auto next = MakeCore();
    next->LoadRecentFileList();
    // Read back newest first, the reverse of the order they were added.
    EXPECT_EQ(next->RecentFiles().Entries(), (std::vector<fs::path>{"/a/drei.kqf", "/a/zwei.kqf", "/a/eins.kqf"}));
    EXPECT_EQ(next->Settings().Path(), root.Path() / "VellicorEX_Settings.ini");
}

TEST_F(AppCoreTest, StateThatTheRunKeeps) {
    auto core = MakeCore();
    // The default layout may not be asked for before InitAppDefaults has built it.
    EXPECT_THROW(core->DefaultLayoutSetting(), std::logic_error);
    EXPECT_FALSE(core->ImportLocked());
    {
        // ImportLocked follows the lifetime of a running direct print scope, on and off.
        DirectPrintState::RunningScope printing;
        EXPECT_TRUE(core->ImportLocked());
    }
    EXPECT_FALSE(core->ImportLocked());
    core->SetSystemLanguage(12);
    EXPECT_EQ(core->GetSystemLanguage(), 12);
    UndoStore& undo = core->GetUndoStore();
    // Each call returns the same undo store.
    EXPECT_EQ(&undo, &core->GetUndoStore());
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST_F(AppCoreTest, PrepareNewLayoutBuildsTheNamedStamp) {
    auto core = MakeCore();
    test::JpegFixture fixture;
    fixture.width = fixture.height = 300;
    fixture.densityUnit = 1;
    // 300 pixels at 300 dots per inch is one inch, which the check below expects as 360 units per
    // side.
    fixture.xDensity = fixture.yDensity = 300;
    const std::filesystem::path stamp = root.Path() / "stempel.jpg";
    test::WriteBytes(stamp, test::EncodeJpeg(fixture));
    CLayoutSetting layout(true);
    layout.SetType(2);
    layout.SetColor(2);
    layout.Texts().imageStampPath = stamp.string();
    ASSERT_TRUE(core->PrepareNewLayout(layout));
    ASSERT_NE(layout.GetStampImage(), nullptr);
    EXPECT_EQ(layout.GetStampImage()->GetSize(), (LayoutPoint{360, 360}));

    // A stamp that no longer builds keeps the one the layout has, and says why.
    CImageObj* kept = layout.GetStampImage();
    // Non-JPEG bytes at the same path make the rebuild fail.
    test::WriteBytes(stamp, test::Bytes("kein Bild"));
    ASSERT_TRUE(core->PrepareNewLayout(layout));
    // On failure the layout keeps the stamp object it already had, and the last message shown is
    // pinned to 10526.
    EXPECT_EQ(layout.GetStampImage(), kept);
    EXPECT_EQ(messages.Ids().back(), 10526);
}

}  // namespace
}  // namespace vx
