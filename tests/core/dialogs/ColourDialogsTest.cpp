/*
 * Tests the colour-management dialog code against a folder of test profiles. It covers how the
 * profile lists are filled and searched, and how the input colour defaults controller reads layout
 * values into its dialog values and writes them back on Apply. It also covers how the printer
 * profile text and printer icon are chosen. For the image colour controller it checks which
 * controls are enabled across the selected images, what Apply writes to each image, and how
 * colour-matched previews are redecoded. Each ColourDialogsTest case starts from a layout whose
 * RGB source profile and RGB intent are set in SetUp, with undo routed through the installed
 * application state.
 */
#include <gtest/gtest.h>

#include "../imaging/JpegFixtures.h"
#include "DialogFixtures.h"
#include "colourmanagement/ProfileCatalogue.h"
#include "colourmanagement/ProfileChain.h"
#include "dialogs/ColourDialogOpeners.h"
#include "dialogs/ImageColourController.h"
#include "dialogs/InputColourDefaultsController.h"
#include "dialogs/PrinterProfileText.h"
#include "dialogs/ProfileLists.h"
#include "model/CTextObj.h"
#include "model/ImageAdding.h"
#include "model/PictureLoader.h"
#include "model/UndoStore.h"
#include "platform/system/StringTable.h"
#include "printing/PrinterEntries.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingPorts.h"

namespace vx {
namespace {

using test::AddImage;

// Collects the file name of each entry in list order, so one vector comparison checks both the
// content and the order of a list.
std::vector<std::string> Files(const ProfileListModel& list) {
    std::vector<std::string> names;
    for (const ProfileEntry& e : list.Entries()) names.push_back(e.fileName);
    return names;
}

class ProfileListsTest : public testing::Test {
protected:
    // Installs the profiles that FillInputProfileLists and ReadProfileDescription read, for the
    // lifetime of each test.
    test::ProfileFolder folder;
};

// The source list holds five profiles with the sRGB one first. The RGB simulation list holds only
// the printer profile and the CMYK list holds the two CMYK files, so each list is filtered by
// profile class and colour space. The intent texts are checked as a fixed list in a fixed order.
TEST_F(ProfileListsTest, FillByClassAndSpaceWithTheDefaultsFirst) {
    InputProfileLists lists;
    FillInputProfileLists(lists);
    EXPECT_EQ(Files(lists.source), (std::vector<std::string>{"sRGB Color Space Profile.ICM", "Drucker.icm", "Anzeige.icc",
                                                             "Zwei-A.icc", "Zwei-B.icc"}));
    EXPECT_EQ(lists.source.At(0).description, test::kSrgbDescription);
    EXPECT_EQ(Files(lists.rgbSimulation), (std::vector<std::string>{"Drucker.icm"}));
    EXPECT_EQ(Files(lists.cmykSimulation), (std::vector<std::string>{"Marlo_CMYK.icc", "Offset.icc"}));
    EXPECT_EQ(IntentListTexts(), (std::vector<std::string>{"Wahrnehmend", "Sättigung", "Relativ farbmetrisch",
                                                           "Absolut farbmetrisch", "Von Profil unterstützt"}));
}

// On the source list, an empty or unlisted name falls back to index 0. A description shared by two
// entries resolves to the first one (index 3), and the match is case-sensitive.
TEST_F(ProfileListsTest, SearchesTakeTheFirstMatchOrTheStartEntry) {
    InputProfileLists lists;
    FillInputProfileLists(lists);
    EXPECT_EQ(FindProfileComboItem(kSpaceRgb, lists.source, ""), 0);
    EXPECT_EQ(FindProfileComboItem(kSpaceRgb, lists.source, "Unbekannt"), 0);
    EXPECT_EQ(FindProfileComboItem(kSpaceRgb, lists.source, "Doppelt"), 3);
    EXPECT_EQ(FindProfileComboItem(kSpaceRgb, lists.source, "doppelt"), 0);  // case counts
    EXPECT_EQ(FindProfileComboItem(kSpaceRgb, lists.source, "Drucker RGB"), 1);

    // Index 0 is the recommended-profile label and index 2 repeats its file. The lookup at 65
    // still returns 2, which shows the search compares descriptions, not file names.
    ProfileListModel printer(true);
    printer.Add(LoadString(IDS_RECOMMENDED_PROFILE), "sRGB Color Space Profile.ICM");
    printer.Add("Drucker RGB", "Drucker.icm");
    printer.Add(test::kSrgbDescription, "sRGB Color Space Profile.ICM");
    // For the printer class the fallback is index 1, the first entry after the recommended label,
    // instead of 0.
    EXPECT_EQ(FindProfileComboItem(kClassPrinter, printer, ""), 1);
    EXPECT_EQ(FindProfileComboItem(kClassPrinter, printer, "Unbekannt"), 1);
    EXPECT_EQ(FindProfileComboItem(kClassPrinter, printer, test::kSrgbDescription), 2);

    EXPECT_EQ(GetComboProfileFileName(lists.source, 1), "Drucker.icm");
    // An index past the end yields an empty name instead of failing.
    EXPECT_EQ(GetComboProfileFileName(lists.source, 99), "");
    EXPECT_EQ(GetComboProfileDescription(lists.source, 1), "Drucker RGB");
    std::string text;
    EXPECT_TRUE(ReadProfileDescription("Offset.icc", text));
    EXPECT_EQ(text, "Offset CMYK");
    // A failed read returns false and also clears the output, which held "Offset CMYK" from the
    // previous call.
    EXPECT_FALSE(ReadProfileDescription("Kaputt.icc", text));
    EXPECT_EQ(text, "");
}

class ColourDialogsTest : public testing::Test {
protected:
    test::ProfileFolder folder;
    test::RecordingMessagePort messages;
    test::ScopedPorts ports{&messages};
    test::InstalledApplicationState app;
    UndoStore undo;
    CLayoutSetting layout{true};
    // One media option pairing media type 7 with the printer profile; media type 8 is left out on
    // purpose, so lookups of 8 find nothing.
    std::vector<OptionEntry> media{{7, "Drucker.icm"}};

    // Undo must be wired in before any controller pushes a step. The RGB source profile and intent
    // are set here so later tests can check that Apply keeps or rewrites them.
    void SetUp() override {
        app.undo = &undo;
        layout.Texts().rgbSourceProfile = "Anzeige RGB";
        layout.SetColorIntentRGB(3);
    }
};

// Proof values 0, 1 and 2 map to the simulation modes Off, Cmyk and Rgb. Apply must write every
// value back unchanged, including the simulation profile and intent while the mode is Off.
TEST_F(ColourDialogsTest, InputDefaultsRoundTripEverySimulation) {
    struct Case { int proof; const char* profile; int intent; Simulation mode; };
    for (const Case& c : {Case{0, "Drucker RGB", 2, Simulation::Off}, Case{1, "Offset CMYK", 4, Simulation::Cmyk},
                          Case{2, "Drucker RGB", 3, Simulation::Rgb}}) {
        SCOPED_TRACE(c.proof);
        layout.SetColorProof(int16_t(c.proof));
        layout.Texts().simulationProfile = c.profile;
        layout.SetColorIntentSimulation(int16_t(c.intent));
        layout.SetZel(1);
        InputColourDefaultsController dialog(layout, &media);
        EXPECT_EQ(dialog.GetValues().simulation.mode, c.mode);
        // Index 2 in the source list is the layout's RGB source profile, and Apply turns it back
        // into the same description at 109.
        EXPECT_EQ(dialog.GetValues().sourceProfile, 2);
        // Clearing the dirty flag first shows that Apply itself marks the layout, even when no
        // value changes.
        layout.SetDirty(0);
        dialog.Apply();
        EXPECT_EQ(layout.GetZel(), 1);
        EXPECT_EQ(layout.Texts().rgbSourceProfile, "Anzeige RGB");
        EXPECT_EQ(layout.GetColorIntentRGB(), 3);
        EXPECT_EQ(layout.GetColorProof(), c.proof);
        EXPECT_EQ(layout.Texts().simulationProfile, c.profile);  // "Aus" keeps them too
        EXPECT_EQ(layout.GetColorIntentSimulation(), c.intent);
        EXPECT_EQ(layout.GetDirty(), 1);
    }
}

// An intent outside 1..5 and an RGB intent of 0 both mend to dialog index 0. The writes show
// layout intents are one above dialog indices: CMYK intent 2 writes 3 and source intent 0 writes
// 1.
TEST_F(ColourDialogsTest, InputDefaultsShareOneSimulationFieldAndMendBadIntents) {
    layout.SetColorProof(2);
    layout.Texts().simulationProfile = "Drucker RGB";
    layout.SetColorIntentSimulation(9);  // outside 1..5
    layout.SetColorIntentRGB(0);
    InputColourDefaultsController dialog(layout, &media);
    EXPECT_EQ(dialog.GetValues().simulation.rgbIntent, 0);
    EXPECT_EQ(dialog.GetValues().sourceIntent, 0);
    dialog.GetValues().simulation.mode = Simulation::Cmyk;
    // CMYK list index 1 is the Offset profile. Writing it replaces the RGB simulation profile in
    // the single shared text field, and sets the proof value to 1.
    dialog.GetValues().simulation.cmykProfile = 1;
    dialog.GetValues().simulation.cmykIntent = 2;
    dialog.Apply();
    EXPECT_EQ(layout.GetColorProof(), 1);
    EXPECT_EQ(layout.Texts().simulationProfile, "Offset CMYK");
    EXPECT_EQ(layout.GetColorIntentSimulation(), 3);
    EXPECT_EQ(layout.GetColorIntentRGB(), 1);
}

TEST_F(ColourDialogsTest, PrinterProfileTextFollowsTheColourHandling) {
    const std::string recommended = LoadString(IDS_RECOMMENDED_PROFILE);
    layout.Texts().printerProfile = "Drucker RGB";
    layout.SetMediaType(7);
    struct Case { int match; int recommend; int media; std::string text; };
    // Printer colour matching always shows the recommended label. Recommend with media 7 also
    // shows it, because media 7 has an entry. Recommend with media 8 falls back to the layout's
    // printer profile, and no recommend shows that profile too.
    for (const Case& c : {Case{1, 0, 7, recommended}, Case{0, 1, 7, recommended}, Case{0, 1, 8, "Drucker RGB"},
                          Case{0, 0, 7, "Drucker RGB"}}) {
        // Packs the three flags into one number for the trace; case 0, 1, 8 traces as 18.
        SCOPED_TRACE(c.match * 100 + c.recommend * 10 + c.media);
        layout.SetColorMatchPrinter(int16_t(c.match));
        layout.SetRecommend(c.recommend);
        layout.SetMediaType(c.media);
        EXPECT_EQ(PrinterProfileText(layout, media), c.text);
    }
    layout.SetColorMatchPrinter(0);
    layout.SetMediaType(8);
    // Media 8 has no entry, so the recommended file name falls back to the sRGB profile.
    EXPECT_EQ(GetRecommendedProfileName(layout, media), "sRGB Color Space Profile.ICM");
}

TEST_F(ColourDialogsTest, PrinterPicturesGoByModelClass) {
    EXPECT_EQ(PrinterModelIcon("TEVRA Proof 44"), 346);
    EXPECT_EQ(PrinterModelIcon("TEVRA Proof 24"), 347);
    EXPECT_EQ(PrinterModelIcon("TEVRA Proof A3"), 345);
    // An unknown model name gets the same icon as the 44 model.
    EXPECT_EQ(PrinterModelIcon("Unbekannt 9000"), 346);
}

TEST_F(ColourDialogsTest, TheInputColourDefaultsClearUndo) {
    // Pushing a step first makes the later check prove that AfterInputColourDefaults empties the
    // undo store, not that it was empty already.
    undo.PushUndo(layout, 29);
    AfterInputColourDefaults();
    EXPECT_FALSE(undo.CanUndo());
}

// The stored source is the embedded profile, but the embedded and EXIF sources are not available
// for every selected image. Those sources are disabled, and so are OK and Apply. Choosing Zel
// enables OK and disables the source list.
TEST_F(ColourDialogsTest, ImageColourEnablesOnlyWhatEverySelectedImageHas) {
    CImageObj& six = AddImage(layout, 6, true);
    six.SetUseZelFile(0);
    six.SetProfileUseEmbed(1);  // stored: the embedded profile
    AddImage(layout, 4, false);
    layout.SetCurrentItem(&six);
    ImageColourController dialog(layout, &media);
    EXPECT_EQ(dialog.GetValues().source, ImageColourController::Source::Embedded);
    ImageColourController::ControlState s = dialog.State();
    EXPECT_TRUE(s.zelEnabled);
    EXPECT_FALSE(s.exifEnabled);
    EXPECT_FALSE(s.embeddedEnabled);
    EXPECT_FALSE(s.okEnabled);
    EXPECT_FALSE(dialog.Apply());
    dialog.ChooseSource(ImageColourController::Source::Zel);
    s = dialog.State();
    EXPECT_TRUE(s.okEnabled);
    EXPECT_TRUE(s.zelPicture);
    EXPECT_FALSE(s.exifPicture);
    EXPECT_FALSE(s.sourceListEnabled);
    EXPECT_EQ(dialog.GetValues().sourceIntent, 4);
}

// The current item is a text object, so the values must come from a selected image. Setting the
// proof on one image makes the Cmyk mode at 201 show which image they came from. Apply gives each
// image its own Zel value (6 and 4), keeps the other image's intent, pushes undo code 29 and marks
// the layout dirty.
TEST_F(ColourDialogsTest, ImageColourZelWritesEachImagesOwnLevel) {
    CImageObj& six = AddImage(layout, 6, true);
    CImageObj& four = AddImage(layout, 4, false);
    auto owned = std::make_unique<CTextObj>(true);
    CTextObj* text = owned.get();
    text->SetSelected(1);
    AppendObject(layout.ItemListHead(), owned);
    layout.SetCurrentItem(text);  // the current item is no image
    four.SetProfileIntent(2);
    six.SetColorProof(1);  // tells which image the values came from
    ImageColourController dialog(layout, &media);
    ASSERT_EQ(dialog.GetValues().simulation.mode, Simulation::Cmyk);
    dialog.ChooseSource(ImageColourController::Source::Zel);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(six.GetUseZelFile(), 6);
    EXPECT_EQ(four.GetUseZelFile(), 4);
    EXPECT_EQ(six.GetSourceProfile(), GetEmbeddedProfileDescription());
    EXPECT_EQ(four.GetProfileIntent(), 2);
    EXPECT_EQ(undo.GetLastUndoCode(), 29);
    EXPECT_TRUE(undo.CanUndo());
    EXPECT_EQ(layout.GetDirty(), 1);
}

// Source index 1 with intent index 2 writes "Drucker RGB" and intent 3 to both selected images;
// the unselected third image is not checked. Each written chain must then contain both the source
// profile and the simulation profile files.
TEST_F(ColourDialogsTest, ImageColourRgbProfileAndSimulationReachTheChains) {
    CImageObj& a = AddImage(layout, 0, false);
    CImageObj& b = AddImage(layout, 0, false);
    AddImage(layout, 0, false, false);  // not selected
    layout.SetCurrentItem(&a);
    ImageColourController dialog(layout, &media);
    dialog.ChooseSource(ImageColourController::Source::Rgb);
    dialog.GetValues().sourceProfile = 1;  // "Drucker RGB"
    dialog.GetValues().sourceIntent = 2;
    dialog.GetValues().simulation.mode = Simulation::Cmyk;
    dialog.GetValues().simulation.cmykProfile = 1;
    ASSERT_TRUE(dialog.Apply());
    for (CImageObj* image : {&a, &b}) {
        EXPECT_EQ(image->GetSourceProfile(), "Drucker RGB");
        EXPECT_EQ(image->GetProfileIntent(), 3);
        EXPECT_EQ(image->GetColorProof(), 1);
        EXPECT_EQ(image->GetSimulationProfile(), "Offset CMYK");
        const std::optional<ProfileChainPlan> plan = BuildImageProfileChain(*image, {}, 0, CatalogueProfiles());
        ASSERT_TRUE(plan);
        std::string files;
        // Joins file names with ';' so a failed expectation prints the whole chain.
        for (const ChainProfile& entry : *plan) files += entry.file.filename().string() + ";";
        EXPECT_NE(files.find("Drucker.icm"), std::string::npos) << files;
        EXPECT_NE(files.find("Offset.icc"), std::string::npos) << files;
    }
}

TEST_F(ColourDialogsTest, ImageColourRenewsWhatTheColourMatchedViewShows) {
    std::vector<std::pair<const CImageObj*, std::string>> decodes;  // item, its source profile then
    PictureLoaderHooks hooks;
    hooks.decodeTiff = test::BlankPicture;
    // Records each redecoded item together with its source profile at decode time, which shows the
    // new profile was written before the redecode.
    hooks.colorManage = [&](DibBuffer*, CImageObj& item, int mode) {
        EXPECT_EQ(mode, 2) << "through the monitor transform";
        decodes.emplace_back(&item, item.GetSourceProfile());
        return true;
    };
    // Keeps the loader's previous hooks so they can be put back after Apply.
    const PictureLoaderHooks previous = SetPictureLoaderHooks(hooks);
    CImageObj& matched = AddImage(layout, 0, false);
    CImageObj& plain = AddImage(layout, 0, false);
    for (CImageObj* image : {&matched, &plain}) {
        image->SetDescription(ImageDescription{FourCC("tiff"), 20, 10, 72, 72, 24, std::nullopt});
        image->SetSize(200, 100);
    }
    matched.SetEnableColorMatch(1);
    matched.SetColorMatched(1);
    layout.SetCurrentItem(&matched);
    // The pointer is captured so that 265 can show the image without colour matching keeps its
    // working buffer.
    const TempBuffer* previewBitmap = plain.GetWorkingTempBuffer();
    ImageColourController dialog(layout, &media);
    dialog.ChooseSource(ImageColourController::Source::Rgb);
    dialog.GetValues().sourceProfile = 1;  // "Drucker RGB"
    ASSERT_TRUE(dialog.Apply());
    SetPictureLoaderHooks(previous);
    // Only the colour-matched image is redecoded, and it already carries the new profile.
    EXPECT_EQ(decodes, (std::vector<std::pair<const CImageObj*, std::string>>{{&matched, "Drucker RGB"}}));
    EXPECT_EQ(plain.GetWorkingTempBuffer(), previewBitmap);
}

TEST_F(ColourDialogsTest, ImageColourEmbeddedTakesEachImagesOwnProfile) {
    test::TestRoot root;
    std::vector<CImageObj*> images;
    for (const char* name : {"Kamera A", "Kamera B"}) {
        test::JpegFixture fixture;
        // Each file carries one APP2 ICC chunk whose profile description is the camera name, so
        // each image holds its own embedded profile.
        fixture.markers = {{JPEG_APP0 + 2, test::IccChunk(1, 1, test::DescribedSrgb(name))}};
        const auto path = root.Path() / (std::string(name) + ".jpg");
        test::WriteBytes(path, test::EncodeJpeg(fixture));
        CImageObj& image = AddImage(layout, 0, true);
        ASSERT_TRUE(OpenImageFile(&image, path));
        image.SetSelected(1);
        images.push_back(&image);
    }
    layout.SetCurrentItem(images[0]);
    ImageColourController dialog(layout, &media);
    dialog.ChooseSource(ImageColourController::Source::Embedded);
    // Shows the current image's embedded description after a " : " prefix.
    EXPECT_EQ(dialog.EmbeddedText(), " : Kamera A");
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(images[0]->GetSourceProfile(), "Kamera A");
    // The Embedded source takes each image's own description, not the current image's.
    EXPECT_EQ(images[1]->GetSourceProfile(), "Kamera B");
    EXPECT_EQ(images[1]->GetProfileUseEmbed(), 1);
}

TEST_F(ColourDialogsTest, ImageColourOpenerRefusesGreyAndEmptySelections) {
    // An empty selection is refused without any message.
    EXPECT_FALSE(BeforeImageColour(layout));
    EXPECT_TRUE(messages.shown.empty());
    CImageObj& grey = AddImage(layout, 0, false);
    EXPECT_TRUE(BeforeImageColour(layout));
    grey.SetColorSpace(FourCC("GRAY"));
    EXPECT_FALSE(BeforeImageColour(layout));
    // Only the grey refusal shows a message, with id 10408.
    EXPECT_EQ(messages.Ids(), (std::vector<int>{10408}));
}

// LoadLayoutDefaults picks Exif while the layout's Zel flag is set and Rgb once it is cleared. The
// simulation intent 2 becomes dialog index 1. With Zel cleared, the source intent 2 comes from the
// RGB intent 3 set in SetUp.
TEST_F(ColourDialogsTest, ImageColourDefaultsButtonAppliesTheLayoutsDefaults) {
    CImageObj& image = AddImage(layout, 2, true);
    layout.SetCurrentItem(&image);
    layout.SetZel(1);
    layout.SetColorProof(2);
    layout.Texts().simulationProfile = "Drucker RGB";
    layout.SetColorIntentSimulation(2);
    ImageColourController dialog(layout, &media);
    dialog.LoadLayoutDefaults();
    EXPECT_EQ(dialog.GetValues().source, ImageColourController::Source::Exif);
    EXPECT_EQ(dialog.GetValues().sourceProfile, 2);
    EXPECT_EQ(dialog.GetValues().sourceIntent, 4);
    EXPECT_EQ(dialog.GetValues().simulation.mode, Simulation::Rgb);
    EXPECT_EQ(dialog.GetValues().simulation.rgbIntent, 1);
    layout.SetZel(0);
    dialog.LoadLayoutDefaults();
    EXPECT_EQ(dialog.GetValues().source, ImageColourController::Source::Rgb);
    EXPECT_EQ(dialog.GetValues().sourceIntent, 2);
}

}  // namespace
}  // namespace vx
