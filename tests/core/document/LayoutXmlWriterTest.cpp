/*
 * Tests the layout XML writer in three ways. First, SerializeLayoutXml output is parsed with
 * libxml2 and checked for element order within each context, for the text of each value, and for
 * values left out. Second, SaveLayoutXml is run through AtomicFile failure hooks, a faked
 * free-space figure, a file-size limit and a kill signal, and every failed save must leave the old
 * file, its mode, its symbolic link and the temporary folder unchanged. Third, it tests
 * IsStandardTemplateFile and the options taken from the environment or the installed
 * ApplicationState. The failure hooks and the free-space figure are process-wide, so every fixture
 * resets them in TearDown.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>

#include <libxml/parser.h>

#include "DocumentFixtures.h"
#include "document/LayoutXmlWriter.h"
#include "host/ApplicationState.h"
#include "model/CCutLineObj.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Base64.h"
#include "platform/system/Folders.h"
#include "platform/system/FreeSpace.h"
#include "support/RecordingHost.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

using test::AddImage;
using test::AddItem;
using test::MakeSavableLayout;

/// A parsed layout file, read the way a reader meets it.
class ParsedFile {
public:
    // XML_PARSE_NONET stops the parser from fetching anything over the network. Bytes that do not
    // parse leave mDoc null, and Ok reports that.
    explicit ParsedFile(const std::string& bytes)
        : mDoc(xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET)) {}
    bool Ok() const { return mDoc != nullptr; }
    xmlNodePtr Root() const { return xmlDocGetRootElement(mDoc.get()); }
    // Only element nodes with a matching name are counted, and the post-decrement makes nth
    // zero-based: nth 2 returns the third match. A null parent returns nullptr, so a chain of
    // lookups past a missing element ends in nullptr.
    xmlNodePtr Child(xmlNodePtr parent, std::string_view name, int nth = 0) const {
        for (xmlNodePtr n = parent ? parent->children : nullptr; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE && Name(n) == name && nth-- == 0) return n;
        return nullptr;
    }
    // Both the layout block and the object block are the first child of that name under the root.
    xmlNodePtr Layout() const { return Child(Root(), "layout"); }
    xmlNodePtr Objects() const { return Child(Root(), "object"); }
    // libxml2 stores names as unsigned xmlChar, so the cast is needed to compare them with
    // std::string_view.
    static std::string_view Name(xmlNodePtr n) { return reinterpret_cast<const char*>(n->name); }
    // Lists element names in document order and skips whitespace text nodes, so the order checks
    // see only the written elements.
    static std::vector<std::string> Names(xmlNodePtr parent) {
        std::vector<std::string> out;
        for (xmlNodePtr n = parent ? parent->children : nullptr; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE) out.emplace_back(Name(n));
        return out;
    }
    /// The element's text; nullopt when it is absent.
    std::optional<std::string> Text(xmlNodePtr parent, std::string_view name) const {
        xmlNodePtr n = Child(parent, name);
        if (!n) return std::nullopt;
        // xmlNodeGetContent returns a new buffer holding all descendant text, which must be
        // released with xmlFree.
        xmlChar* c = xmlNodeGetContent(n);
        std::string s = c ? reinterpret_cast<const char*>(c) : "";
        xmlFree(c);
        return s;
    }

private:
    XmlDocument mDoc;
};

// EXPECT rather than ASSERT lets a failed read record the failure and return an empty string. That
// string then fails to parse, so Ok reports it.
std::string ReadBytes(const fs::path& p) {
    std::string s;
    EXPECT_TRUE(ReadWholeFile(p, s));
    return s;
}

// A fixed document path, language and OS version make the output independent of the machine. The
// relative-path cases depend on the folder /docs.
LayoutXmlWriteOptions Options(const fs::path& document = "/docs/layout.kqf", int language = 7) {
    LayoutXmlWriteOptions o;
    o.documentPath = document;
    o.language = language;
    o.osVersion = "6.1_Linux_0";
    return o;
}

// If serialization fails, the failure is recorded and an empty string is parsed, which gives a
// ParsedFile whose Ok is false.
ParsedFile Serialized(CLayoutSetting& layout, const LayoutXmlWriteOptions& options = Options()) {
    std::optional<std::string> bytes = SerializeLayoutXml(layout, options);
    EXPECT_TRUE(bytes);
    return ParsedFile(bytes.value_or(""));
}

/// The names of a context in order, less those absent: the written children must be
/// exactly these.
bool InContextOrder(const std::vector<std::string>& written, XmlContext context) {
    // The full list of names for the context is walked once, and at moves forward only on a match,
    // so written must be an ordered subsequence. For a context of A,B,C: the list A,C ends with at
    // 2 and passes. The list C,A matches only C, ends with at 1 and fails. A repeated or unknown
    // name also fails.
    size_t at = 0;
    for (int16_t index : LayoutXmlContext(context)) {
        if (at < written.size() && written[at] == kLayoutXmlNames[size_t(index)]) ++at;
    }
    return at == written.size();
}

/// A layout that uses every kind of item and many values off their defaults.
std::unique_ptr<CLayoutSetting> MakeRichLayout() {
    // Besides the three images, the text and the line, this layout holds an empty text item and a
    // cut-line item. Neither appears in the expected object list.
    auto layout = MakeSavableLayout();
    CLayoutSetting& l = *layout;
    // XML special characters and inner quotes test escaping. The expected text wraps the whole
    // string in one outer pair of quotes and leaves the inner quotes as they are.
    l.Texts().comment = "Kommentar <&> \"Entwurf\"";
    // The CRLF pair is expected back as a single LF.
    l.Texts().headerText = "Kopf\r\nzweite Zeile";
    l.Texts().printerModel = "TEVRA Proof 44";
    l.Texts().paperSizeName = "A4";
    l.Texts().ownTemplateName = "Familie:Urlaub";
    l.Texts().imageStampPath = "/stamps/logo.png";
    // The colour 0x000000FF is expected as "255,0,0", so the low byte is written first as red.
    l.HeaderFooterFont() = {"DejaVu Sans", 0x100, 60, 0x000000FF};
    l.SetHeaderUseFixedDate(1);
    l.SetHeaderFixedDate_Year(2026);
    l.SetHeaderFixedDate_Month(12);
    l.SetHeaderFixedDate_Day(10);
    // Expected as AlignHorizontal "Center" and AlignLine "Bottom".
    l.SetAlign({4, 2});
    l.SetSpace({70, 80});
    l.SetColorIntentRGB(2);
    l.SetColorMatchPrinter(1);
    l.SetAutoRotate(3);
    l.CutLine() = {2, 1, 100, 50, 0x00FF00};
    // Label selection 3 is expected as "Number+Name".
    l.GetBaseImage()->SetLabelSelection(3);
    l.GetBaseImage()->SetCaptionText("Bildunterschrift");

    CImageObj* a = AddImage(l, "/p/a.jpg");
    // The frame {10,20,30,40} is expected as "20,10,40,30": each pair is written swapped.
    a->SetFrame({10, 20, 30, 40});
    // Rotate 9 is expected as "90".
    a->SetRotate(9);
    a->SetLabelFontName("DejaVu Serif");
    // This image shares the first image's folder, so it is expected to have no Dir element.
    AddImage(l, "/p/b.jpg")->SetUseZelFile(3);
    // A simulation intent of -1 has no word in the file, so the element is expected to be left
    // out.
    AddImage(l, "/q/c.jpg")->SetColorIntentSimulation(-1);
    AddItem<CTextObj>(l)->SetText("Hallo\r\nWelt & <Freunde>");
    AddItem<CTextObj>(l);  // empty: not stored
    AddItem<CCutLineObj>(l);
    CLineObj* line = AddItem<CLineObj>(l);
    // Thickness 10 is expected as "2" and arrow mark 2 as "BothSide".
    line->SetThickness(10);
    line->SetArrowMark(2);
    return layout;
}

class LayoutXmlSave : public testing::Test {
protected:
    // Reset the process-wide failure hooks so an injected fault does not carry into the next test.
    void TearDown() override {
        FakeFreeBytesForTests(std::nullopt);
        FailAtomicWriteStepForTests(AtomicWriteStep::None);
    }
    test::TestRoot root;
};

TEST_F(LayoutXmlSave, WritesEveryItemKindInTableOrder) {
    // The save runs under a German locale, and the expected numeric texts and comment element must
    // still match under it.
    test::ScopedEnv language("LC_ALL", "de_DE.UTF-8");
    auto layout = MakeRichLayout();
    const fs::path file = root.Path() / "photos.kqf";
    ASSERT_TRUE(SaveLayoutXml(file, *layout));

    // xmllint returns 0 only for a well-formed file. Its messages are discarded, and the tool must
    // be on the PATH for this check to pass.
    const std::string lint = "xmllint --noout '" + file.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(lint.c_str()), 0);

    ParsedFile f(ReadBytes(file));
    ASSERT_TRUE(f.Ok());
    // The root must hold exactly header, layout and object, in that order.
    EXPECT_EQ(ParsedFile::Names(f.Root()), (std::vector<std::string>{"header", "layout", "object"}));
    EXPECT_EQ(f.Text(f.Child(f.Root(), "header"), "Version"), "1500");
    EXPECT_EQ(f.Text(f.Child(f.Root(), "header"), "Platform"), "Win");
    const std::vector<std::string> layoutNames = ParsedFile::Names(f.Layout());
    EXPECT_TRUE(InContextOrder(layoutNames, XmlContext::Layout));
    EXPECT_EQ(f.Text(f.Layout(), "CommentGerman"), "\"Kommentar <&> \"Entwurf\"\"");
    // Only the comment element for the writer's language is written.
    EXPECT_FALSE(f.Text(f.Layout(), "CommentEnglish"));
    EXPECT_EQ(f.Text(f.Layout(), "HeaderText"), "\"Kopf\nzweite Zeile\"");
    EXPECT_EQ(f.Text(f.Layout(), "HeaderFixedDate"), "2026-12-10");
    EXPECT_FALSE(f.Text(f.Layout(), "FooterFixedDate"));
    EXPECT_FALSE(f.Text(f.Layout(), "FooterText"));
    EXPECT_FALSE(f.Text(f.Layout(), "PrinterName"));
    EXPECT_EQ(f.Text(f.Layout(), "AlignHorizontal"), "Center");
    EXPECT_EQ(f.Text(f.Layout(), "AlignLine"), "Bottom");
    EXPECT_EQ(f.Text(f.Layout(), "CutLineMode"), "Others");
    EXPECT_EQ(f.Text(f.Layout(), "ImageLabelItems"), "Number+Name");
    EXPECT_EQ(f.Text(f.Layout(), "HeaderFooterFontColor"), "255,0,0");
    EXPECT_EQ(f.Text(f.Layout(), "Paper"), "0,0,4209,2976");
    // The layout is not relative, so the stamp path is written absolute.
    EXPECT_EQ(f.Text(f.Layout(), "ImageStampFileName"), "\"/stamps/logo.png\"");

    // Five objects: the cut-line item and the empty text item are not stored.
    EXPECT_EQ(ParsedFile::Names(f.Objects()),
              (std::vector<std::string>{"image", "image", "image", "freeText", "freeLine"}));
    xmlNodePtr first = f.Child(f.Objects(), "image", 0);
    xmlNodePtr second = f.Child(f.Objects(), "image", 1);
    xmlNodePtr third = f.Child(f.Objects(), "image", 2);
    for (xmlNodePtr image : {first, second, third}) EXPECT_TRUE(InContextOrder(ParsedFile::Names(image), XmlContext::Image));
    EXPECT_EQ(f.Text(first, "Dir"), "\"/p/\"");
    // Dir is written only when an image's folder differs from the previous image's folder.
    EXPECT_FALSE(f.Text(second, "Dir"));
    EXPECT_EQ(f.Text(third, "Dir"), "\"/q/\"");
    EXPECT_EQ(f.Text(second, "File"), "\"b.jpg\"");
    EXPECT_EQ(f.Text(first, "FrameRect"), "20,10,40,30");
    EXPECT_EQ(f.Text(first, "Rotate"), "90");
    EXPECT_EQ(f.Text(first, "Flip"), "true");
    EXPECT_EQ(f.Text(second, "ImageSrcManagementMode"), "ZEL");
    EXPECT_FALSE(f.Text(third, "ImageSimIntent"));  // no word for it: left out
    EXPECT_FALSE(f.Text(second, "LabelFontName"));
    xmlNodePtr text = f.Child(f.Objects(), "freeText");
    EXPECT_TRUE(InContextOrder(ParsedFile::Names(text), XmlContext::FreeText));
    EXPECT_EQ(f.Text(text, "String"), "\"Hallo\nWelt & <Freunde>\"");
    xmlNodePtr line = f.Child(f.Objects(), "freeLine");
    // The line element is expected to have exactly 13 children.
    EXPECT_EQ(ParsedFile::Names(line).size(), 13u);
    EXPECT_EQ(f.Text(line, "Thickness"), "2");
    EXPECT_EQ(f.Text(line, "ArrowMark"), "BothSide");

    // The Preview element holds a Base64-encoded JPEG. value_or still sends a missing element
    // through the decoder, and the ASSERT then stops the test.
    std::optional<std::vector<uint8_t>> jpeg = Base64Decode(f.Text(f.Layout(), "Preview").value_or("-"));
    ASSERT_TRUE(jpeg);
    ASSERT_GT(jpeg->size(), 4u);
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);
    bool sof0 = false;
    // The scan looks for the baseline start-of-frame marker 0xFF 0xC0. After the marker come two
    // length bytes and one precision byte, then the big-endian height at i+5..6 and width at
    // i+7..8. The bound i + 8 < size keeps every read inside the buffer. The preview is expected
    // to be 128 x 128.
    for (size_t i = 0; i + 8 < jpeg->size(); ++i) {
        if ((*jpeg)[i] == 0xFF && (*jpeg)[i + 1] == 0xC0) {
            sof0 = true;
            EXPECT_EQ(((*jpeg)[i + 5] << 8) | (*jpeg)[i + 6], 128);  // height
            EXPECT_EQ(((*jpeg)[i + 7] << 8) | (*jpeg)[i + 8], 128);  // width
            break;
        }
    }
    EXPECT_TRUE(sof0);
}

TEST(LayoutXmlWriter, WritesOnlyTheCommentOfTheLanguage) {
    auto layout = MakeSavableLayout();
    layout->Texts().comment = "c";
    // Each case pairs a language with the one comment element expected. Language 25 expects none.
    const std::pair<int, const char*> cases[] = {{17, "Comment"}, {9, "CommentEnglish"}, {25, nullptr}};
    for (auto [language, element] : cases) {
        SCOPED_TRACE(language);
        ParsedFile f = Serialized(*layout, Options("/d/x.kqf", language));
        std::vector<std::string> comments;
        for (const std::string& n : ParsedFile::Names(f.Layout()))
            if (n.rfind("Comment", 0) == 0) comments.push_back(n);
        EXPECT_EQ(comments, element ? std::vector<std::string>{element} : std::vector<std::string>{});
    }
}

TEST(LayoutXmlWriter, WritesTheImageStampByTheThreeRules) {
    struct StampCase {
        int32_t relative;
        int32_t isTemplate;
        const char* absolute;
        const char* relativeText;
    };
    // Document /docs/layout.kqf. If the layout is not relative, the path is absolute. If it is
    // relative and not a template, the path is relative to /docs. A relative template is saved
    // without its images, so the path falls back to absolute.
    const StampCase cases[] = {
        {0, 0, "\"/docs/stamps/s.png\"", nullptr},
        {1, 0, nullptr, "\"./stamps/s.png\""},
        {1, 1, "\"/docs/stamps/s.png\"", nullptr},  // a template without its images
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.relative << c.isTemplate);
        auto layout = MakeSavableLayout();
        layout->Texts().imageStampPath = "/docs/stamps/s.png";
        layout->SetRelative(c.relative);
        layout->SetTemplate(c.isTemplate);
        ParsedFile f = Serialized(*layout);
        EXPECT_EQ(f.Text(f.Layout(), "ImageStampFileName"), c.absolute ? std::optional<std::string>(c.absolute) : std::nullopt);
        EXPECT_EQ(f.Text(f.Layout(), "RelativeStampFileName"),
                  c.relativeText ? std::optional<std::string>(c.relativeText) : std::nullopt);
    }
    // With no stamp path, neither stamp element is written.
    auto layout = MakeSavableLayout();
    ParsedFile f = Serialized(*layout);
    EXPECT_FALSE(f.Text(f.Layout(), "ImageStampFileName"));
    EXPECT_FALSE(f.Text(f.Layout(), "RelativeStampFileName"));
}

TEST(LayoutXmlWriter, NamesFoldersExactlyAndRelativeWhenAsked) {
    auto layout = MakeSavableLayout();
    // Folder names are compared case-sensitively, so /x/Pics/ and /x/pics/ differ. The third image
    // repeats the second image's folder, so it gets no Dir.
    for (const char* p : {"/x/Pics/1.jpg", "/x/pics/2.jpg", "/x/pics/3.jpg", "/docs/sub/4.jpg"}) AddImage(*layout, p);
    ParsedFile f = Serialized(*layout);
    std::vector<std::optional<std::string>> dirs;
    for (int i = 0; i < 4; ++i) dirs.push_back(f.Text(f.Child(f.Objects(), "image", i), "Dir"));
    EXPECT_EQ(dirs, (std::vector<std::optional<std::string>>{"\"/x/Pics/\"", "\"/x/pics/\"", std::nullopt,
                                                             "\"/docs/sub/\""}));

    // Relative to /docs: /x/Pics/ becomes ./../x/Pics/ and /docs/sub/ becomes ./sub/. The absolute
    // Dir is then left out.
    layout->SetRelative(1);
    ParsedFile r = Serialized(*layout);
    EXPECT_EQ(r.Text(r.Child(r.Objects(), "image", 0), "RelativeDir"), "\"./../x/Pics/\"");
    EXPECT_EQ(r.Text(r.Child(r.Objects(), "image", 3), "RelativeDir"), "\"./sub/\"");
    EXPECT_FALSE(r.Text(r.Child(r.Objects(), "image", 0), "Dir"));

    // A template saved with its images names them under a folder named after the template file,
    // ./Family/ for /t/Family.kqt. Saved without its images, it writes no objects.
    layout->SetTemplate(1);
    layout->SetSaveTemplateWithImages(1);
    ParsedFile t = Serialized(*layout, Options("/t/Family.kqt"));
    EXPECT_EQ(t.Text(t.Child(t.Objects(), "image", 0), "RelativeDir"), "\"./Family/\"");
    layout->SetSaveTemplateWithImages(0);
    ParsedFile none = Serialized(*layout, Options("/t/Family.kqt"));
    EXPECT_TRUE(ParsedFile::Names(none.Objects()).empty());
}

/// The values that a new image item and a new layout start with.
TEST(LayoutXmlWriter, FreshDefaultValuesSave) {
    auto layout = MakeSavableLayout();
    CImageObj& base = *layout->GetBaseImage();
    // These calls give the base image the values a new image item starts with, and the new item
    // copies them.
    base.SetUseZelFile(3);
    base.SetSizeRatioMode(1);
    base.SetSizePixel({1260, 1260});
    base.SetSizeRatio({1000, 1000});
    base.SetLabelLocation(1);
    base.SetLabelFontSize(50);
    base.SetCaptionUpsideDown(1);
    base.SetCaptionFontSize(50);
    base.SetProfileUseEmbed(1);
    base.SetProfileIntent(1);
    base.SetFrameColorValue(0xFFFFFF);
    CImageObj* image = AddImage(*layout, "/p/new.jpg");
    // CopyFrom runs before SetFilePath, so the item ends with /p/new.jpg whatever the copy
    // carries.
    image->CopyFrom(base, false);
    image->SetFilePath("/p/new.jpg");
    ParsedFile f = Serialized(*layout);
    xmlNodePtr e = f.Child(f.Objects(), "image");
    EXPECT_EQ(f.Text(e, "ImageSrcManagementMode"), "ZEL");
    EXPECT_FALSE(f.Text(e, "ImageSimIntent"));  // 0 has no word: left out
    EXPECT_EQ(f.Text(e, "ImageSrcIntent"), "Perceptual");
    EXPECT_EQ(f.Text(e, "SizeMethod"), "Dimensions");
    // A stored size of 50 is expected as "10", just as line thickness 10 is expected as "2": the
    // written value is a fifth of the stored one.
    EXPECT_EQ(f.Text(e, "LabelFontSize"), "10");
    EXPECT_EQ(f.Text(e, "LabelLocation"), "Bottom");
    EXPECT_EQ(f.Text(e, "FrameColor"), "255,255,255");
    EXPECT_EQ(f.Text(e, "ColorTune"), "0,0,0");
    EXPECT_FALSE(f.Text(f.Layout(), "InputSrcIntent"));
    EXPECT_EQ(f.Text(f.Layout(), "Orientation"), "Portrait");
    EXPECT_EQ(f.Text(f.Layout(), "OutputRecommend"), "true");
}

TEST(LayoutXmlWriter, RefusesValuesItsReaderWouldRefuse) {
    // Each fault alone must make serialization fail: a 33-character font face, a 256-character
    // source profile, a comment byte that is not UTF-8, a file-path byte that is not UTF-8, or no
    // base image.
    const std::vector<std::function<void(CLayoutSetting&)>> faults = {
        [](CLayoutSetting& l) { l.HeaderFooterFont().face = std::string(33, 'x'); },
        [](CLayoutSetting& l) { AddImage(l, "/p/i.jpg")->SetSourceProfile(std::string(256, 'p')); },
        [](CLayoutSetting& l) { l.Texts().comment = "caf\xE9"; },
        [](CLayoutSetting& l) { AddImage(l, "/p/\xFF.jpg"); },
        [](CLayoutSetting& l) { l.SetBaseImage(nullptr); },
    };
    for (size_t i = 0; i < faults.size(); ++i) {
        SCOPED_TRACE(i);
        auto layout = MakeSavableLayout();
        faults[i](*layout);
        EXPECT_FALSE(SerializeLayoutXml(*layout, Options()));
    }
}

/// A view whose page drawing fails.
// A page that cannot be drawn costs the layout its preview, never its file.
TEST_F(LayoutXmlSave, AFailedPreviewLeavesItEmptyAndSaves) {
    // A paper of zero size, or a banner of zero pages, must still save, with the Preview element
    // present but empty.
    const struct Case {
        const char* name;
        std::function<void(CLayoutSetting&)> spoil;
    } cases[] = {
        {"a paper without size", [](CLayoutSetting& l) { l.SetPaper({0, 0}); }},
        {"a roll of no pages", [](CLayoutSetting& l) {
             l.SetBanner(1);
             l.SetPageNum(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = MakeSavableLayout();
        c.spoil(*layout);
        const fs::path file = root.Path() / "nopreview.kqf";
        ASSERT_TRUE(SaveLayoutXml(file, *layout));
        ParsedFile f(ReadBytes(file));
        EXPECT_EQ(f.Text(f.Layout(), "Preview"), "");
    }
}

// Counts direct entries only, symbolic links included, without following them.
size_t EntriesIn(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

/// Saves that fail, for layouts and templates, directly and through a symbolic link.
class FailedSave : public testing::TestWithParam<std::tuple<const char*, bool>> {
protected:
    // The old file is created in real/ with mode 0640. The linked variant adds a symbolic link to
    // it in the root folder, and that link becomes the save target.
    void SetUp() override {
        const auto [extension, linked] = GetParam();
        fs::create_directory(root.Path() / "real");
        real = root.Path() / "real" / (std::string("old") + extension);
        std::ofstream(real) << "old layout bytes";
        chmod(real.c_str(), 0640);
        target = real;
        if (linked) {
            target = root.Path() / (std::string("link") + extension);
            fs::create_symlink(real, target);
        }
        layout = MakeRichLayout();
    }
    void TearDown() override {
        FakeFreeBytesForTests(std::nullopt);
        FailAtomicWriteStepForTests(AtomicWriteStep::None);
    }
    // A failed save must keep the old bytes and mode, add no file beside the old one, keep the
    // link, and leave no temporary file. The root holds the real folder, plus the link when
    // linked.
    void ExpectUntouched() {
        EXPECT_EQ(ReadBytes(real), "old layout bytes");
        struct stat st {};
        stat(real.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(EntriesIn(root.Path() / "real"), 1u);
        EXPECT_EQ(EntriesIn(root.Path()), std::get<1>(GetParam()) ? 2u : 1u);
        if (std::get<1>(GetParam())) { EXPECT_TRUE(fs::is_symlink(target)); }
        EXPECT_EQ(EntriesIn(TempFolder()), 0u);
    }
    test::TestRoot root;
    fs::path real;
    fs::path target;
    std::unique_ptr<CLayoutSetting> layout;
};

TEST_P(FailedSave, AtEachStepOfTheWrite) {
    for (AtomicWriteStep step : {AtomicWriteStep::Create, AtomicWriteStep::Write, AtomicWriteStep::Sync,
                                 AtomicWriteStep::Link, AtomicWriteStep::Rename}) {
        SCOPED_TRACE(int(step));
        FailAtomicWriteStepForTests(step);
        const bool saved = SaveLayoutXml(target, *layout);
        FailAtomicWriteStepForTests(AtomicWriteStep::None);
        // Without O_TMPFILE the writer never reaches the Link step, so that save succeeds. The old
        // bytes are written back before the next step's check.
        if (saved) {  // no link step without O_TMPFILE
            EXPECT_EQ(step, AtomicWriteStep::Link);
            std::ofstream(real) << "old layout bytes";
            continue;
        }
        ExpectUntouched();
    }
}

TEST_P(FailedSave, OnAFullDisk) {
    // With 1000 bytes of faked free space, the save is refused before anything is written.
    FakeFreeBytesForTests(1000);
    EXPECT_FALSE(SaveLayoutXml(target, *layout));
    ExpectUntouched();
    FakeFreeBytesForTests(std::nullopt);

    // The file-size limit is set in a forked child so it cannot affect the test process. With
    // SIGXFSZ ignored, a write past 2000 bytes fails with an error instead of killing the child.
    // Exit code 0 means the save reported failure.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{2000, 2000};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(SaveLayoutXml(target, *layout) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectUntouched();
}

TEST_P(FailedSave, WhenAValueCannotBeWritten) {
    layout->Texts().comment = "caf\xE9";  // not UTF-8
    EXPECT_FALSE(SaveLayoutXml(target, *layout));
    ExpectUntouched();
}

TEST_P(FailedSave, WhenKilledDuringTheWrite) {
    // Probe for O_TMPFILE: only an unnamed temporary file disappears when the process is killed.
    const int probe = ::open(root.Path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) GTEST_SKIP() << "no O_TMPFILE here: a killed save could leave its named temporary file";
    ::close(probe);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child kills itself when the write reaches the Sync step. The parent checks that the
        // child died by signal and that the old file is unchanged.
        SetAtomicWriteStepHookForTests([](AtomicWriteStep step) {
            if (step == AtomicWriteStep::Sync) raise(SIGKILL);
        });
        SaveLayoutXml(target, *layout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ExpectUntouched();
}

// A save through the link writes into the real file, which keeps mode 0640, and the link stays a
// link.
TEST_P(FailedSave, SucceedsOtherwiseAndKeepsModeAndLink) {
    ASSERT_TRUE(SaveLayoutXml(target, *layout));
    EXPECT_NE(ReadBytes(real), "old layout bytes");
    struct stat st {};
    stat(real.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (std::get<1>(GetParam())) { EXPECT_TRUE(fs::is_symlink(target)); }
    EXPECT_EQ(EntriesIn(TempFolder()), 0u);
}

INSTANTIATE_TEST_SUITE_P(LayoutsAndTemplates, FailedSave,
                         testing::Combine(testing::Values(".kqf", ".kqt"), testing::Bool()),
                         [](const auto& info) {
                             // Adding 1 to the pointer skips the extension's dot, giving test
                             // names such as kqfThroughLink.
                             return std::string(std::get<0>(info.param) + 1) +
                                    (std::get<1>(info.param) ? "ThroughLink" : "Direct");
                         });

TEST(IsStandardTemplateFile, OnlyUserCategoriesMakeATemplateNonStandard) {
    test::TestRoot root;
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nullopt: no file
        bool standard;
    };
    const auto file = [](const char* element) {
        return std::string("<?xml version=\"1.0\"?><root><header/><layout>") + element + "</layout></root>";
    };
    // Only a NameMyTemplate holding a non-empty quoted name makes a template non-standard. A file
    // that does not parse, or no file at all, counts as standard.
    const Case cases[] = {
        {"absent", file(""), true},
        {"empty", file("<NameMyTemplate></NameMyTemplate>"), true},
        {"quotes", file("<NameMyTemplate>\"\"</NameMyTemplate>"), true},
        {"family", file("<NameMyTemplate>\"Family\"</NameMyTemplate>"), false},
        {"broken", std::string("<root><layout><NameMyTemplate>\"Family\"</layout>"), true},
        {"missing", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = root.Path() / (std::string(c.name) + ".kqt");
        if (c.content) std::ofstream(p) << *c.content;
        EXPECT_EQ(IsStandardTemplateFile(p), c.standard);
    }

    // A saved template with its own template name must read back as non-standard.
    auto layout = MakeSavableLayout();
    layout->Texts().ownTemplateName = "Familie";
    const fs::path saved = root.Path() / "saved.kqt";
    ASSERT_TRUE(SaveLayoutXml(saved, *layout));
    EXPECT_FALSE(IsStandardTemplateFile(saved));
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

/// The application state as far as the writer asks it.
struct FakeApplicationState : ApplicationState {
    // The test sets version and platform in these preferences; the writer options read them from
    // here.
    AppPreferences preferences;
    CLayoutSetting defaults{true};
    CLayoutSetting* active = nullptr;
    int language = 12;
    AppPreferences& Preferences() override { return preferences; }
    CLayoutSetting& DefaultLayoutSetting() override { return defaults; }
    CLayoutSetting*& ActiveLayoutSlot() override { return active; }
    void DeleteLayoutRecord(std::unique_ptr<CLayoutSetting>, CLayoutSetting**) override {}
    bool InitAppDefaults() override { return true; }
    bool PrepareNewLayout(CLayoutSetting&) override { return true; }
    int GetSystemLanguage() override { return language; }
    bool ImportLocked() override { return false; }
    // Throwing makes any use of the undo store by the writer fail loudly.
    UndoStore& GetUndoStore() override { throw std::logic_error("no undo here"); }
};

TEST(LayoutXmlWriteOptions, ComeFromTheApplicationAndTheKernel) {
    const std::string os = OsVersionText();
    int major = -1, minor = -1;
    char rest[16] = {};
    // OsVersionText must have the form major.minor_ followed by Linux_0.
    ASSERT_EQ(std::sscanf(os.c_str(), "%d.%d_%15s", &major, &minor, rest), 3) << os;
    EXPECT_STREQ(rest, "Linux_0");

    test::ScopedEnv language("LC_ALL", "it_IT.UTF-8");
    // With no application state installed, the path is normalized lexically, the language comes
    // from the locale (16 is expected under Italian), and the version and platform take the values
    // expected here.
    LayoutXmlWriteOptions plain = LayoutXmlWriteOptionsFor("/a/../b/x.kqf");
    EXPECT_EQ(plain.documentPath, "/b/x.kqf");
    EXPECT_EQ(plain.language, 16);
    EXPECT_EQ(plain.version, 1500);
    EXPECT_EQ(plain.platform, 1);

    FakeApplicationState app;
    app.preferences.version = 1400;
    app.preferences.platform = 0;
    // Installs the fake for this scope. The options then take the language from GetSystemLanguage
    // and the version and platform from the preferences, and platform 0 is written as Mac.
    ScopedHostService<ApplicationState> installed(&app);
    LayoutXmlWriteOptions o = LayoutXmlWriteOptionsFor("/b/x.kqf");
    EXPECT_EQ(o.language, 12);
    auto layout = MakeSavableLayout();
    ParsedFile f = Serialized(*layout, o);
    xmlNodePtr header = f.Child(f.Root(), "header");
    EXPECT_EQ(f.Text(header, "Version"), "1400");
    EXPECT_EQ(f.Text(header, "Platform"), "Mac");
    EXPECT_EQ(f.Text(header, "OSVersion"), os);
}

}  // namespace
}  // namespace vx
