/*
 * Runs the layout XML loader on edited copies of one saved layout and checks how each load ends:
 * refused as unreadable, accepted, declined after a warning, or cancelled. The LayoutLoadCases
 * fixture saves a small three-image layout once and keeps its text. Edit, After and OnlyImages
 * derive variants from that text, which LoadText writes out and loads. MissingImages moves the
 * picture folder away so that the missing-image prompt and file dialogs come into play. Members
 * inherited from the base fixture script the user's answers and record what the loader showed, and
 * a sentinel template entry shows whether a load replaced the current summary.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../view/ViewCoreFixture.h"
#include "LayoutLoadFixtures.h"
#include "document/LayoutXmlWriter.h"
#include "host/Shell.h"
#include "imaging/JpegEncoder.h"
#include "model/CLineObj.h"
#include "model/CTextObj.h"
#include "model/FreeLineItem.h"
#include "model/UndoStore.h"
#include "platform/system/Folders.h"
#include "platform/system/StringTable.h"
#include "templates/TemplateInfo.h"
#include "view/CGPView.h"
#include "view/LayoutViewCore.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

using test::Images;
using test::kTestProfile;

/// Replaces the first `from` at or after `anchor`; fails the test when either is absent.
std::string Edit(std::string xml, const std::string& anchor, const std::string& from, const std::string& to) {
    // The search for `from` starts at the anchor's own position. For example, an anchor of
    // "<freeLine>" with "<Angle>-45</Angle>" changes the line's angle even if an earlier element
    // held the same text.
    const size_t at = xml.find(anchor);
    EXPECT_NE(at, std::string::npos) << anchor;
    // A missing anchor or target is only a non-fatal expectation failure. The text comes back
    // unchanged, so the case still runs and still reports.
    if (at == std::string::npos) return xml;
    const size_t pos = xml.find(from, at);
    EXPECT_NE(pos, std::string::npos) << from;
    if (pos == std::string::npos) return xml;
    return xml.replace(pos, from.size(), to);
}

/// The file with its object element holding only count copies of one image element.
std::string OnlyImages(const std::string& xml, int count, const std::string& image) {
    // Everything up to and including the first "<object>" tag is kept, then everything from
    // "</object>" on. The header and the layout survive, and the old items are dropped.
    const size_t from = xml.find("<object>") + std::string("<object>").size();
    const size_t to = xml.find("</object>");
    std::string many;
    for (int i = 0; i < count; ++i) many += image;
    return xml.substr(0, from) + many + xml.substr(to);
}

// Edit searches from the anchor itself, so its first match is the anchor. Replacing it with anchor
// plus insert puts the insert directly after the opening tag.
std::string After(const std::string& xml, const std::string& anchor, const std::string& insert) {
    return Edit(xml, anchor, anchor, anchor + insert);
}

/// Loads that fail, pass or ask, around one small layout: three images in p/, a free
/// text, a free line and a stamp, saved as layout.kqf.
class LayoutLoadCases : public test::LayoutLoadTest {
protected:
    // The four files must exist because the loader looks for each image and the stamp on disk.
    LayoutLoadCases() {
        for (const char* f : {"p/a.jpg", "p/b.jpg", "p/c.jpg", "s/logo.png"}) Touch(f);
        auto layout = test::MakeSavableLayout();
        CLayoutSetting& l = *layout;
        l.SetColorIntentRGB(1);
        l.SetColorIntentSimulation(1);
        LayoutTexts& t = l.Texts();
        t.rgbSourceProfile = t.simulationProfile = t.monitorProfile = t.printerProfile = kTestProfile;
        t.imageStampPath = (root.Path() / "s/logo.png").string();
        l.HeaderFooterFont().face = "DejaVu Sans";
        // Every profile is set to the test profile so the unedited file loads with no profile
        // warning. The profile tests then change one name to one that is not known.
        l.GetBaseImage()->SetSourceProfile(kTestProfile);
        l.GetBaseImage()->SetSimulationProfile(kTestProfile);
        // The base image caption is what items without their own caption inherit, as
        // TakesUnknownVersionsAndObjectsBeforeTheLayout checks.
        l.GetBaseImage()->SetCaptionText("Aus der Vorlage");
        for (const char* f : {"p/a.jpg", "p/b.jpg", "p/c.jpg"}) {
            CImageObj* image = test::AddImage(l, (root.Path() / f).string());
            image->SetSourceProfile(kTestProfile);
            image->SetSimulationProfile(kTestProfile);
            image->SetLabelFontName("DejaVu Sans");
        }
        CTextObj* text = test::AddItem<CTextObj>(l);
        text->SetText("Gruß");
        text->SetFont({"DejaVu Sans", 0, 50, 0});
        CLineObj* line = test::AddItem<CLineObj>(l);
        line->SetAngle(-45);
        line->SetArrowSize(3);
        line->SetOffsetEnd({200, 200});
        // The line geometry is computed before saving so the written freeLine element holds
        // consistent offsets.
        ComputeFreeLineGeometry(*line);
        file = root.Path() / "layout.kqf";
        EXPECT_TRUE(SaveLayoutXml(file, l));
        // The saved text is the baseline that every case edits, so all variants differ from a
        // known-good file by one change.
        xml = ReadText(file);
        // A sentinel entry with a path that no test loads. ExpectSummaryUnchanged looks for it to
        // prove that a failed load left the current template summary alone.
        TemplateInfo sentinel;
        sentinel.Path = "/vorher/offen.kqf";
        SetCurrentTemplateInfo(sentinel);
    }

    static std::string ReadText(const fs::path& p) {
        // Binary mode reads the bytes exactly as SaveLayoutXml wrote them, so the later substring
        // searches see the file's own text.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Each variant is written under its own name, edited.kqf by default, so the saved layout.kqf
    // stays intact for later loads in the same test.
    vx::LayoutLoad LoadText(const std::string& text, const std::string& name = "edited.kqf") {
        return Load(WriteText(name, text));
    }

    void ExpectSummaryUnchanged() {
        // Exactly one entry, the sentinel, must remain. A load that replaced the summary would
        // show its own path here.
        ASSERT_EQ(CurrentTemplateInfo().GetSize(), 1);
        EXPECT_EQ(CurrentTemplateInfo().ElementAt(0).Path, "/vorher/offen.kqf");
    }

    fs::path file;
    std::string xml;
};

TEST_F(LayoutLoadCases, RefusesFilesItsReaderCannotTake) {
    // An image element with only a folder and a file name. It is used to fill the object element
    // with many items for the count limit.
    const std::string image = "<image><Dir>\"" + (root.Path() / "p/").string() + "\"</Dir><File>\"a.jpg\"</File></image>";
    // The name is quoted because the writer stores font names in quotes. It has 33 characters
    // inside the quotes.
    const std::string longName = "\"" + std::string(33, 'A') + "\"";
    // A prolog whose entities each expand ten times the one before: a is 10 characters, b 100, and
    // so on, up to g at 10^7. Eight references to g would give 8×10^7 characters. Entity x is an
    // external SYSTEM entity that points at a local file.
    const std::string laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE root [\n<!ENTITY a \"aaaaaaaaaa\">\n"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
        "<!ENTITY x SYSTEM \"file:///etc/passwd\">\n]>\n";
    // The laughs prolog is glued onto the file from "<root>" on, so the writer's own XML
    // declaration does not come twice.
    const size_t rootAt = xml.find("<root>");
    const struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"unknown in root", After(xml, "<root>", "<bogus/>")},
        {"unknown in header", After(xml, "<header>", "<Bogus>1</Bogus>")},
        {"fourth header element", After(xml, "<header>", "<Version>1</Version>")},
        {"header without OSVersion", Edit(xml, "<header>", "<OSVersion>", "<Version>")},
        {"unknown in layout", After(xml, "<layout>", "<Bogus>1</Bogus>")},
        {"paperOrient", After(xml, "<layout>", "<paperOrient>Portrait</paperOrient>")},
        {"unknown in object", After(xml, "<object>", "<bogus/>")},
        {"unknown in image", After(xml, "<image>", "<Bogus>1</Bogus>")},
        {"unknown in freeText", After(xml, "<freeText>", "<Bogus>1</Bogus>")},
        {"unknown in freeLine", After(xml, "<freeLine>", "<Bogus>1</Bogus>")},
        {"freeLine Angle 181", Edit(xml, "<freeLine>", "<Angle>-45</Angle>", "<Angle>181</Angle>")},
        {"ArrowSize unlisted", Edit(xml, "<freeLine>", "<ArrowSize>Large", "<ArrowSize>Huge")},
        {"CropFixedRatio True", Edit(xml, "<image>", "<CropFixedRatio>false", "<CropFixedRatio>True")},
        {"33-character font name", Edit(xml, "<freeText>", "\"DejaVu Sans\"", longName)},
        {"33-character label font", Edit(xml, "<image>", "\"DejaVu Sans\"", longName)},
        {"other intent word in layout", Edit(xml, "<layout>", "<InputSrcIntent>Perceptual", "<InputSrcIntent>Other")},
        {"empty Dir", Edit(xml, "<image>", "<Dir>\"" + (root.Path() / "p/").string() + "\"", "<Dir>\"\"")},
        {"1000 images", OnlyImages(xml, 1000, image)},
        {"no layout element", "<?xml version=\"1.0\"?><root><header><Version>1</Version><Platform>Win</Platform>"
                              "<OSVersion>x</OSVersion></header></root>"},
        {"other root", Edit(Edit(xml, "<?xml", "<root>", "<wurzel>"), "</layout>", "</root>", "</wurzel>")},
        {"empty file", ""},
        {"truncated", xml.substr(0, xml.size() / 2)},
        {"not XML", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13)},
        {"entity expansion", laughs + Edit(xml.substr(rootAt), "<layout>", "<CommentGerman>\"\"",
                                           "<CommentGerman>&g;&g;&g;&g;&g;&g;&g;&g;")},
        {"external entity", laughs + Edit(xml.substr(rootAt), "<layout>", "<CommentGerman>\"\"",
                                          "<CommentGerman>&x;")},
    };
    // Each case must be refused quietly. There is no layout, the summary is untouched, and after
    // the loop no message or prompt has been shown for any of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vx::LayoutLoad load = LoadText(c.text);
        EXPECT_EQ(load.status, LayoutLoadStatus::Unreadable);
        EXPECT_FALSE(load.layout);
        ExpectSummaryUnchanged();
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(prompt.asked.empty());
    // A path that does not exist yields no layout. An empty path is reported as unreadable.
    EXPECT_FALSE(LoadLayoutXml(root.Path() / "fehlt.kqf").layout);
    EXPECT_EQ(LoadLayoutXml("").status, LayoutLoadStatus::Unreadable);
}

TEST_F(LayoutLoadCases, TakesUnknownVersionsAndObjectsBeforeTheLayout) {
    // The saved version is 1500. A higher one that the reader does not know is still accepted.
    vx::LayoutLoad v9999 = LoadText(Edit(xml, "<header>", "<Version>1500", "<Version>9999"));
    ASSERT_TRUE(v9999.Ok());
    EXPECT_EQ(Images(*v9999.layout).size(), 3u);
    // Items written without a caption take the file's "BaseImage" caption...
    EXPECT_EQ(Images(*v9999.layout)[0]->GetCaptionText(), "Aus der Vorlage");

    // ...and the application's default one when their element comes first.
    const size_t from = xml.find("  <object>");
    // The cut starts at the object element's two-space indent and ends after its closing tag's
    // newline, so the reinserted block keeps the file's line layout.
    const size_t to = xml.find("</object>") + std::string("</object>\n").size();
    std::string moved = xml;
    const std::string objects = moved.substr(from, to - from);
    moved.erase(from, to - from);
    // The object block goes in before the header, so items are read before the layout element that
    // carries the base image caption.
    moved = Edit(moved, "<root>", "  <header>", objects + "  <header>");
    vx::LayoutLoad early = LoadText(moved);
    ASSERT_TRUE(early.Ok());
    std::vector<CImageObj*> images = Images(*early.layout);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0]->GetCaptionText(), "");
    EXPECT_EQ(early.layout->GetBaseImage()->GetCaptionText(), "Aus der Vorlage");
    // Moving the block changes captions only. The items keep their order: three images, then the
    // text, then the line.
    EXPECT_EQ(test::Kinds(*early.layout), (std::vector<int16_t>{kKindImage, kKindImage, kKindImage, kKindText, kKindLine}));
}

TEST_F(LayoutLoadCases, ReadsNineHundredNinetyNineImages) {
    const std::string image = "<image><Dir>\"" + (root.Path() / "p/").string() + "\"</Dir><File>\"a.jpg\"</File></image>";
    // The file's object element is replaced by 999 copies of the one-image element.
    vx::LayoutLoad load = LoadText(OnlyImages(xml, 999, image));
    ASSERT_TRUE(load.Ok());
    EXPECT_EQ(Images(*load.layout).size(), 999u);
    // 1000 updates: one loading update per image and a final ready update.
    ASSERT_EQ(status.updates.size(), 1000u);
    EXPECT_EQ(status.updates[998].code, kStatusLoading);
    // The last loading update, the 999th, carries 999 and 999.
    EXPECT_EQ(status.updates[998].args, (Args{999LL, 999LL}));
    EXPECT_EQ(status.updates[999].code, kStatusReady);
    EXPECT_EQ(load.layout->GetViewState()->statusB, 999);
}

// The picture folder's new place after MissingImages renames p.
fs::path Moved(const fs::path& root, const char* name) { return root / "verschoben" / name; }

class MissingImages : public LayoutLoadCases {
protected:
    // Renaming the whole folder makes all three images missing while the stamp in s/ stays found.
    MissingImages() { fs::rename(root.Path() / "p", root.Path() / "verschoben"); }
    // The path the saved file names for an image. The prompt shows it as written in the file.
    std::string Missing(const char* name) { return (root.Path() / "p" / name).string(); }
};

TEST_F(MissingImages, SearchFindsTheFileAndTheNextOnesInItsFolder) {
    // Only the first missing image is answered. The test checks that no other prompt or dialog was
    // needed.
    prompt.answers = {kImageNotFoundSearch};
    windows.choices = {Moved(root.Path(), "a.jpg")};
    vx::LayoutLoad load = Load(file);
    ASSERT_TRUE(load.Ok());
    std::vector<CImageObj*> images = Images(*load.layout);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0]->GetFilePath(), Moved(root.Path(), "a.jpg"));
    EXPECT_EQ(images[1]->GetFilePath(), Moved(root.Path(), "b.jpg"));
    EXPECT_EQ(images[2]->GetFilePath(), Moved(root.Path(), "c.jpg"));
    // After the user picks a.jpg in the new folder, b.jpg and c.jpg are found there without
    // asking. That gives one prompt and one dialog.
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{Missing("a.jpg")}));
    EXPECT_EQ(windows.dialogs, 1);
}

TEST_F(MissingImages, TheSearchStartsInTheDocumentsFolderOfTheDesktop) {
    const fs::path home = root.Path() / "heim";
    fs::create_directories(home / "Dokumente");
    fs::create_directories(home / "Documents");
    // HOME points at a temporary home that holds both folder names. XDG_CONFIG_HOME is unset, so
    // the user-dirs file is looked for under HOME/.config.
    test::ScopedEnv setHome("HOME", home.string());
    test::ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
    prompt.answer = kImageNotFoundSearch;
    // The first load runs without a user-dirs file, so the dialogs start in Documents.
    Load(file);
    // The second load finds XDG_DOCUMENTS_DIR naming Dokumente, and $HOME in it is taken from the
    // environment.
    WriteText("heim/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    Load(file);
    // Each load opens three dialogs, one per missing image, since no choice is scripted. Entries 0
    // to 2 come from the first load and entries 3 to 5 from the second.
    ASSERT_EQ(windows.startFolders.size(), 6u);
    EXPECT_EQ(windows.startFolders[0], home / "Documents");
    EXPECT_EQ(windows.startFolders[3], home / "Dokumente");
}

TEST_F(MissingImages, ContinueSkipsOneImage) {
    // Skip drops a.jpg. Search then finds b.jpg, and c.jpg is found beside it.
    prompt.answers = {kImageNotFoundSkip, kImageNotFoundSearch};
    windows.choices = {Moved(root.Path(), "b.jpg")};
    vx::LayoutLoad load = Load(file);
    ASSERT_TRUE(load.Ok());
    std::vector<CImageObj*> images = Images(*load.layout);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->GetFilePath(), Moved(root.Path(), "b.jpg"));
    EXPECT_EQ(images[1]->GetFilePath(), Moved(root.Path(), "c.jpg"));
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{Missing("a.jpg"), Missing("b.jpg")}));
}

TEST_F(MissingImages, StopSkipsTheRestButKeepsTextsAndLines) {
    // Stop ends all further image searches after the first prompt. No dialog opens, and only the
    // images are dropped.
    prompt.answers = {kImageNotFoundStop};
    vx::LayoutLoad load = Load(file);
    ASSERT_TRUE(load.Ok());
    EXPECT_EQ(test::Kinds(*load.layout), (std::vector<int16_t>{kKindText, kKindLine}));
    EXPECT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(windows.dialogs, 0);
}

TEST_F(MissingImages, AChosenFileThatIsNotThereOrNoChoiceSkipsTheImage) {
    prompt.answer = kImageNotFoundSearch;
    // The first dialog returns a path with no file, which drops a.jpg. The following dialogs have
    // nothing to return, so b.jpg and c.jpg are dropped as well, after one prompt each.
    windows.choices = {root.Path() / "nirgends.jpg"};  // then the dialog is cancelled
    vx::LayoutLoad load = Load(file);
    ASSERT_TRUE(load.Ok());
    EXPECT_TRUE(Images(*load.layout).empty());
    EXPECT_EQ(prompt.asked.size(), 3u);
}

TEST_F(MissingImages, WindowsFoldersAreSearchedByFileName) {
    // A folder in backslash form, quoted as the writer quotes paths. Only the first image gets it.
    const std::string windowsFolder = "\"C:\\pics\\\"";
    std::string edited = Edit(xml, "<image>", "<Dir>\"" + (root.Path() / "p/").string() + "\"",
                              "<Dir>" + windowsFolder);
    prompt.answers = {kImageNotFoundSearch};
    windows.choices = {Moved(root.Path(), "a.jpg")};
    vx::LayoutLoad load = LoadText(edited);
    ASSERT_TRUE(load.Ok());
    // The prompt shows the Windows folder joined with the file name as written, without turning it
    // into a local path.
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{"C:\\pics\\a.jpg"}));
    std::vector<CImageObj*> images = Images(*load.layout);
    ASSERT_EQ(images.size(), 3u);
    // After a.jpg is found in the moved folder, the third image is found there too, although its
    // Dir still names p/.
    EXPECT_EQ(images[2]->GetFilePath(), Moved(root.Path(), "c.jpg"));
}

TEST_F(MissingImages, AFileWithoutFolderIsLookedForBesideTheDocumentPath) {
    // The Dir element of the first image is removed entirely.
    const std::string edited =
        Edit(xml, "<image>", "<Dir>\"" + (root.Path() / "p/").string() + "\"</Dir>", "");
    const fs::path path = WriteText("ohne.kqf", edited);
    vx::LayoutLoad load = Load(path);
    ASSERT_TRUE(load.Ok());
    // The file name is joined to the document's own path. For ohne.kqf the prompt shows
    // "…/ohne.kqf/a.jpg".
    EXPECT_EQ(prompt.asked.front(), path.string() + "/a.jpg");
}

TEST_F(LayoutLoadCases, ReadsIntoATemplateTargetAndReplacesAnyOther) {
    // A layout marked as a template, with a base image, takes the file's contents in place.
    CLayoutSetting target(true);
    target.SetTemplate(1);
    target.SetBaseImage(std::make_unique<CImageObj>(true, "BaseImage"));
    vx::LayoutLoad read = LoadLayoutXml(file, &target);
    EXPECT_TRUE(read.Ok());
    // Reading into the target returns no new layout. The items land in the target.
    EXPECT_FALSE(read.layout);
    EXPECT_EQ(Images(target).size(), 3u);
    EXPECT_EQ(target.Texts().printerProfile, kTestProfile);

    CLayoutSetting other(true);
    // A target that is not a template gets a new layout in return and is itself left without
    // items.
    vx::LayoutLoad replaced = LoadLayoutXml(file, &other);
    ASSERT_TRUE(replaced.Ok());
    ASSERT_TRUE(replaced.layout);
    EXPECT_EQ(Images(*replaced.layout).size(), 3u);
    EXPECT_EQ(other.GetFirstItem(), nullptr);
}

TEST_F(LayoutLoadCases, AMissingStampIsSearchedFor) {
    // Only the stamp is moved, so the image search runs for it alone.
    fs::rename(root.Path() / "s/logo.png", root.Path() / "s/neu.png");
    prompt.answers = {kImageNotFoundSearch};
    windows.choices = {root.Path() / "s/neu.png"};
    vx::LayoutLoad load = Load(file);
    ASSERT_TRUE(load.Ok());
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{(root.Path() / "s/logo.png").string()}));
    // The chosen file replaces the stamp path in the layout's texts.
    EXPECT_EQ(load.layout->Texts().imageStampPath, (root.Path() / "s/neu.png").string());
    EXPECT_EQ(Images(*load.layout).size(), 3u);
}

/// Whether the layout is still marked changed once a view has bound it and settled, as
/// the open layout's window does after a load.
bool ChangedAfterTheViewSettles(CLayoutSetting& layout) {
    // Binds the layout to a view with a fake window, runs the work the view posted, and unbinds it
    // again before reading the dirty flag.
    test::FakeViewWindow window;
    CGPView view;
    LayoutViewCore core(view, window);
    core.OnInitialUpdate(&layout);
    window.RunPosted();
    core.OnInitialUpdate(nullptr);
    return layout.GetDirty() != 0;
}

TEST_F(LayoutLoadCases, ImagesThatCannotBeOpenedAreLeftOutNamedOnceAndTheLayoutStaysChanged) {
    UndoStore undo;
    // The application gets an undo store for the loads in this test.
    app.undo = &undo;
    const struct Case {
        std::set<std::string> refused;
        std::vector<fs::path> kept;
        // Each case names the files the fake opener refuses, the paths expected to remain, and the
        // single message expected.
        const char* message;  // null: none
    } cases[] = {
        {{}, {"p/a.jpg", "p/b.jpg", "p/c.jpg"}, nullptr},
        {{"b.jpg"}, {"p/a.jpg", "p/c.jpg"},
         "Diese Dateien wurden nicht in das Layout übernommen:\nb.jpg – Bildformat nicht unterstützt."},
        {{"a.jpg", "c.jpg"}, {"p/b.jpg"},
         "Diese Dateien wurden nicht in das Layout übernommen:\na.jpg – Bildformat nicht unterstützt.\n"
         "c.jpg – Bildformat nicht unterstützt."},
    };
    // The refused file names are the trace, so a failure shows which case broke. Messages and
    // status updates are cleared before each load so each check sees only that load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused.size());
        opener.refused = c.refused;
        messages.shown.clear();
        status.updates.clear();
        vx::LayoutLoad load = Load(file);
        ASSERT_TRUE(load.Ok());
        std::vector<fs::path> kept;
        for (const CImageObj* image : Images(*load.layout)) kept.push_back(image->GetFilePath());
        std::vector<fs::path> expected;
        for (const fs::path& f : c.kept) expected.push_back(root.Path() / f);
        EXPECT_EQ(kept, expected);
        if (c.message) {
            // All refused images share one message that lists each name and its reason in file
            // order, with only an Ok button.
            ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_IMAGES_NOT_TAKEN});
            EXPECT_EQ(messages.shown[0].text, c.message);
            EXPECT_EQ(messages.shown[0].buttons, Buttons::Ok);
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
        int unreadable = 0;
        // Each refused image also gets its own unreadable status update.
        for (const auto& u : status.updates) unreadable += u.code == kStatusUnreadable;
        EXPECT_EQ(unreadable, int(c.refused.size()));
        // The files exist, so no missing-image prompt appears. Refusal comes only from the opener.
        EXPECT_TRUE(prompt.asked.empty());
        // Saved now, the file would lose the pictures left out: Close must ask.
        EXPECT_EQ(ChangedAfterTheViewSettles(*load.layout), !c.refused.empty());
    }
}

TEST_F(LayoutLoadCases, TheModelOpensRealPicturesAndLeavesOutFilesThatAreNone) {
    // A 400×300 buffer with four bytes per pixel, filled with 0x80, is 480,000 bytes.
    std::vector<uint8_t> pixels(size_t(400) * 300 * 4, 0x80);
    std::optional<std::vector<uint8_t>> jpeg = EncodeJpegToMemory(400, 300, pixels.data());
    ASSERT_TRUE(jpeg);
    // Only a.jpg gets real picture data, so the model's own opener takes it and refuses the two
    // files that hold none.
    Touch("p/a.jpg", std::string(jpeg->begin(), jpeg->end()));  // b.jpg and c.jpg hold no picture
    // Without the scripted opener, the model's own image opening is used.
    SetImageItemOpener(nullptr);
    {
        // The load lives in this block so its layout is destroyed before the temp folder is
        // checked.
        vx::LayoutLoad load = LoadLayoutXml(file);
        ASSERT_TRUE(load.Ok()) << int(load.status);
        std::vector<CImageObj*> images = Images(*load.layout);
        ASSERT_EQ(images.size(), 1u);
        ASSERT_TRUE(images[0]->GetDescription());
        EXPECT_EQ(images[0]->GetDescription()->width, 400);
        EXPECT_EQ(images[0]->GetDescription()->height, 300);
        EXPECT_EQ(images[0]->GetLabelNumber(), 1);
        // Leaving out two images marks the layout changed on load, so its dirty flag is already
        // set.
        EXPECT_EQ(load.layout->GetDirty(), 1);
        EXPECT_TRUE(load.layout->GetChangedOnLoad());
        ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_IMAGES_NOT_TAKEN});
        EXPECT_EQ(messages.shown[0].text, "Diese Dateien wurden nicht in das Layout übernommen:\n"
                                          "b.jpg – Bildformat nicht unterstützt.\nc.jpg – Bildformat nicht unterstützt.");
    }
    // Working bitmaps go with their layout.
    EXPECT_TRUE(fs::is_empty(TempFolder()));
    // Restores the fixture's scripted opener.
    SetImageItemOpener(&opener);
}

std::string WithMissingFonts(const std::string& xml) {
    // Three font names that are not present: the header/footer font, the first image's label font
    // and the free text's font.
    std::string s = Edit(xml, "<layout>", "<HeaderFooterFontName>\"DejaVu Sans\"", "<HeaderFooterFontName>\"Fehlt Eins\"");
    s = Edit(s, "<image>", "<LabelFontName>\"DejaVu Sans\"", "<LabelFontName>\"Fehlt Zwei\"");
    return Edit(s, "<freeText>", "<FontName>\"DejaVu Sans\"", "<FontName>\"Fehlt Drei\"");
}

TEST_F(LayoutLoadCases, MissingFontsAreReplacedAfterOneWarning) {
    // Ok accepts the replacement fonts.
    messages.answer = kIdOk;
    vx::LayoutLoad load = LoadText(WithMissingFonts(xml));
    ASSERT_TRUE(load.Ok());
    // The three missing fonts give one warning between them.
    EXPECT_EQ(messages.Ids(), (std::vector<int>{IDS_MISSING_FONTS_REPLACED}));
    EXPECT_EQ(messages.shown[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(load.layout->HeaderFooterFont().face, "DejaVu Sans");
    EXPECT_EQ(Images(*load.layout)[0]->GetLabelFontName(), "DejaVu Sans");
    // The fourth item is the free text, after the three images.
    EXPECT_EQ(static_cast<CTextObj*>(load.layout->GetFirstItem()->NextItem()->NextItem()->NextItem())->GetFont().face,
              "DejaVu Sans");
    EXPECT_EQ(load.layout->GetDirty(), 1);

    // Saved with the substitutes, the layout loads again without a warning.
    const fs::path again = root.Path() / "wieder.kqf";
    // Saving writes the substitute fonts, so the reload finds every font and leaves the layout
    // clean.
    ASSERT_TRUE(SaveLayoutXml(again, *load.layout));
    messages.shown.clear();
    vx::LayoutLoad reloaded = Load(again);
    ASSERT_TRUE(reloaded.Ok());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(reloaded.layout->GetDirty(), 0);
}

TEST_F(LayoutLoadCases, CancellingTheFontWarningDeclinesTheLoad) {
    // Cancel on the first font warning declines the whole load.
    messages.answer = kIdCancel;
    vx::LayoutLoad load = LoadText(WithMissingFonts(xml));
    EXPECT_EQ(load.status, LayoutLoadStatus::Declined);
    EXPECT_FALSE(load.layout);
    // Asked for each font read: the header's and the free text's; the image that names
    // the second is not read once the layout is to be thrown away.
    EXPECT_EQ(messages.Ids(), (std::vector<int>(2, IDS_MISSING_FONTS_REPLACED)));
    // No image was opened, and the summary keeps the sentinel.
    EXPECT_EQ(opener.opened.size(), 0u);
    ExpectSummaryUnchanged();
}

TEST_F(LayoutLoadCases, AMissingPrinterProfileTakesTheMonitorDefaultWhenTheUserAgrees) {
    // Only the printer profile names one that is not known.
    const std::string edited = Edit(xml, "<layout>", "<OutputPrinterProfile>\"Test RGB\"",
                                    "<OutputPrinterProfile>\"Verschwunden\"");
    messages.answer = kIdYes;
    vx::LayoutLoad yes = LoadText(edited);
    ASSERT_TRUE(yes.Ok());
    // Agreeing puts the default profile in the printer slot only. The monitor profile keeps the
    // file's value.
    EXPECT_EQ(yes.layout->Texts().printerProfile, "Default RGB");
    EXPECT_EQ(yes.layout->Texts().monitorProfile, kTestProfile);
    ASSERT_EQ(messages.Ids(), (std::vector<int>{IDS_DEFAULT_PROFILES_USED}));
    EXPECT_EQ(messages.shown[0].text, "Keine geeigneten Farbprofile vorhanden.\nEs werden Standardprofile verwendet.");
    EXPECT_EQ(messages.shown[0].icon, Icon::Warning);
    EXPECT_EQ(messages.shown[0].buttons, Buttons::YesNo);

    // Declining this warning gives no layout.
    messages.answer = kIdNo;
    vx::LayoutLoad no = LoadText(edited);
    EXPECT_EQ(no.status, LayoutLoadStatus::Declined);
    EXPECT_FALSE(no.layout);
    // Unlike a cancelled font warning, the declined profile warning has already replaced the
    // summary with the edited file's path.
    ASSERT_EQ(CurrentTemplateInfo().GetSize(), 1);
    EXPECT_EQ(CurrentTemplateInfo().ElementAt(0).Path, (root.Path() / "edited.kqf").string());
}

TEST_F(LayoutLoadCases, AMissingImageSourceProfileTakesTheDefaultAndRebuildsTheLabel) {
    // The first image gets an unknown source profile, and numbered labels are turned on for it.
    std::string edited = Edit(xml, "<image>", "<ImageSrcProfile>\"Test RGB\"", "<ImageSrcProfile>\"Verschwunden\"");
    edited = Edit(edited, "<image>", "<LabelItems>Off", "<LabelItems>Number");
    // The search starts after the first image's closing tag, so this turns on numbers for the
    // second image.
    edited = Edit(edited, "</image>", "<LabelItems>Off", "<LabelItems>Number");
    messages.answer = kIdYes;
    vx::LayoutLoad load = LoadText(edited);
    ASSERT_TRUE(load.Ok());
    std::vector<CImageObj*> images = Images(*load.layout);
    // The unknown profile is replaced by the default. That image's label is rebuilt, so it is not
    // empty.
    EXPECT_EQ(images[0]->GetSourceProfile(), "Default RGB");
    EXPECT_FALSE(images[0]->GetLabelText().empty());
    EXPECT_EQ(images[1]->GetSourceProfile(), kTestProfile);
    EXPECT_TRUE(images[1]->GetLabelText().empty());  // untouched: the fake opener builds no labels
    EXPECT_EQ(messages.Ids(), (std::vector<int>{IDS_DEFAULT_PROFILES_USED}));
}

TEST_F(LayoutLoadCases, CancelledAtTheThirdImageGivesNoLayout) {
    // Counts the layout's direct children as lines indented by exactly four spaces between its
    // tags. Deeper lines have a space after the fourth and do not match.
    const size_t from = xml.find("<layout>");
    const size_t to = xml.find("</layout>");
    int children = 0;
    for (size_t at = xml.find("\n    <", from); at < to; at = xml.find("\n    <", at + 1)) ++children;
    // One check before each child of the layout, then one before each item.
    progress.cancelAfterChecks = children + 2;
    vx::LayoutLoad load = Load(file);
    EXPECT_EQ(load.status, LayoutLoadStatus::Cancelled);
    EXPECT_FALSE(load.layout);
    // Two images were opened before the cancel. The partly read layout was deleted once, and the
    // summary keeps the sentinel.
    EXPECT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(app.deleted, 1);
    ExpectSummaryUnchanged();
}

}  // namespace
}  // namespace vx
