/*
 * Tests ReadTemplateSummary, which reads a layout template file and fills a TemplateInfo record
 * with display texts, filter flags and a shared preview block, and tests StripQuotes. Each
 * template is written into a per-test folder, mostly through the fixture's Read helper, and then
 * read back. The installed TemplateApplicationState supplies the language and unit, so a test
 * changes mApp before a read to choose the comment language or the mm/inch texts. The cases cover
 * every field, fallbacks, rejected files (leaving the record as it was) and XML entities, which
 * must not be expanded.
 */
#include "templates/TemplateSummary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <memory>
#include <vector>

#include "TemplateFixtures.h"
#include "host/HostService.h"
#include "platform/system/Base64.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

using test::LayoutFileText;
using test::WriteFile;

class TemplateSummary : public testing::Test {
protected:
    // Wraps the given elements in a complete layout file named t.kqt, reads it and returns the
    // record. A failed read is only an EXPECT failure, so the caller still gets the
    // default-constructed record.
    TemplateInfo Read(std::string_view layoutElements) {
        // Every call writes to the same name, so each read replaces the previous file. Cases in a
        // loop therefore never see each other's elements.
        const fs::path path = mRoot.Path() / "t.kqt";
        WriteFile(path, LayoutFileText(layoutElements));
        TemplateInfo info;
        EXPECT_TRUE(ReadTemplateSummary(path, info));
        return info;
    }

    test::TestRoot mRoot;
    test::TemplateApplicationState mApp;
    // Installs mApp as the host ApplicationState for the fixture's lifetime. The reader takes the
    // language and unit preferences from it, which is why tests set mApp fields before calling
    // Read.
    ScopedHostService<ApplicationState> mInstalled{&mApp};
};

TEST_F(TemplateSummary, FillsEveryFieldFromTheLayout) {
    // Raw preview bytes, compared as they stand after the Base64 round trip through the file.
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0xFF, 0xD9};
    const fs::path path = mRoot.Path() / "Urlaub.kqt";
    // The image-size pair is stored height first. With 250,600 the reader shows width 600 and
    // height 250, each divided by ten: 60.0% and 25.0%.
    const std::string text = LayoutFileText(
        "<PrinterModel>PX-9000</PrinterModel><PaperSize>A4</PaperSize><PaperSource>Roll</PaperSource>"
        "<PaperOrient>Landscape</PaperOrient><MediaType>Matte</MediaType><Color>Greyvance</Color>"
        "<CommentGerman>Ferien &amp; Reisen</CommentGerman><CommentEnglish>Holidays</CommentEnglish>"
        "<Banner>false</Banner><Free>true</Free><ImageSizeMethod>Relative</ImageSizeMethod>"
        "<ImageSizeRelative>250,600</ImageSizeRelative><ImageSizeImageOption>AutoCrop</ImageSizeImageOption>"
        "<AutoRotation>Use Exif Information</AutoRotation><NameGenre>Shop</NameGenre>"
        "<NameOutputImageForm>Card</NameOutputImageForm><Preview>" + Base64Encode(jpeg) + "</Preview>");
    WriteFile(path, text);
    // 2021-03-04 05:06 local time.
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0. tm_isdst = -1 lets mktime decide daylight
    // saving, so the local time written matches the local time the reader formats.
    when.tm_year = 121, when.tm_mon = 2, when.tm_mday = 4, when.tm_hour = 5, when.tm_min = 6, when.tm_isdst = -1;
    const utimbuf times{std::mktime(&when), std::mktime(&when)};
    // Sets both access and modification time, so ModifiedText no longer depends on when the test
    // runs.
    ASSERT_EQ(utime(path.c_str(), &times), 0);

    TemplateInfo info;
    ASSERT_TRUE(ReadTemplateSummary(path, info));
    EXPECT_EQ(info.Path, path.string());
    // Two digits each for year, month and day, separated by dots, then hours:minutes.
    EXPECT_EQ(info.ModifiedText, "21.03.04 05:06");
    // The size text is the byte count of the file exactly as written, shown in decimal.
    EXPECT_EQ(info.SizeText, std::to_string(text.size()));
    // With the fixture's default language the German comment is chosen, and the &amp; entity is
    // decoded to a plain ampersand.
    EXPECT_EQ(info.Comment, "Ferien & Reisen");
    EXPECT_EQ(info.PrinterModel, "PX-9000");
    EXPECT_EQ(info.PaperSize, "A4");
    EXPECT_EQ(info.PaperSource, "Roll");
    EXPECT_EQ(info.PaperOrient, "Landscape");
    EXPECT_EQ(info.MediaType, "Matte");
    EXPECT_EQ(info.Color, "Greyvance");
    EXPECT_EQ(info.IsBanner, 0);
    // A non-banner layout shows "-" for the paper length instead of a number.
    EXPECT_EQ(info.PaperLengthText, "-");
    // Free set to true gives the German free-layout label.
    EXPECT_EQ(info.LayoutModeText, "Freies Layout");
    EXPECT_EQ(info.ImageSizeText, "Breite = 60.0%, Höhe = 25.0%");
    EXPECT_EQ(info.IsAbsoluteSize, 0);
    EXPECT_EQ(info.ImageOption, "AutoCrop");
    EXPECT_EQ(info.AutoRotation, "Use Exif Information");
    EXPECT_EQ(info.Category, "Shop");
    EXPECT_EQ(info.IsUserTemplate, 0);
    EXPECT_EQ(info.ImageMask, "Card");
    // PreviewBytes behaves as a shared pointer: it is null when there is no usable preview,
    // otherwise it holds the decoded bytes.
    ASSERT_TRUE(info.PreviewBytes);
    EXPECT_EQ(*info.PreviewBytes, jpeg);
    EXPECT_EQ(info.PreviewLength, int32_t(jpeg.size()));
    // The reader passes every filter; whether the chooser lists it is the chooser's call.
    EXPECT_EQ(info.PrinterPass, 1);
    EXPECT_EQ(info.PaperSizePass, 1);
    EXPECT_EQ(info.PaperSourcePass, 1);
    EXPECT_EQ(info.CategoryPass, 1);
    // The reader sets every Pass flag to 1 but leaves Visible at 0.
    EXPECT_EQ(info.Visible, 0);

    // Copies share the one preview block, which lives as long as any of them.
    TemplateInfo copy = info;
    EXPECT_EQ(copy.PreviewBytes.get(), info.PreviewBytes.get());
    // Resets the original record; the copy's pointer alone must keep the bytes alive.
    info = TemplateInfo{};
    EXPECT_EQ(*copy.PreviewBytes, jpeg);
}

TEST_F(TemplateSummary, ReadsTheCommentOfTheUsersLanguage) {
    struct Case { int language; const char* comment; };
    // Each language code maps to one Comment* element. 17 takes the plain Comment element, and
    // codes without their own element, such as 25 and 0, fall back to the English one. The
    // traditional Chinese text "tw" is never expected for any listed code.
    const std::vector<Case> cases = {
        {4, "zh"}, {7, "de"}, {9, "en"}, {10, "es"}, {12, "fr"}, {16, "it"},
        {17, "plain"}, {18, "ko"}, {19, "nl"}, {22, "pt"}, {25, "en"}, {0, "en"},
    };
    const char* elements =
        "<Comment>plain</Comment><CommentEnglish>en</CommentEnglish><CommentGerman>de</CommentGerman>"
        "<CommentSimplifiedChinese>zh</CommentSimplifiedChinese><CommentTraditionalChinese>tw</CommentTraditionalChinese>"
        "<CommentSpanish>es</CommentSpanish><CommentFrench>fr</CommentFrench><CommentItalian>it</CommentItalian>"
        "<CommentKorean>ko</CommentKorean><CommentDutch>nl</CommentDutch><CommentPortuguese>pt</CommentPortuguese>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        mApp.language = c.language;
        EXPECT_EQ(Read(elements).Comment, c.comment);
    }
}

// BannerLength is in tenths of a millimetre. 12345 shows as 1234.50mm in unit 1, and as 1234.5 /
// 25.4 = 48.602 with the German word for inch in unit 2.
TEST_F(TemplateSummary, ShowsTheBannerLengthInTheUsersUnit) {
    const char* banner = "<Banner>true</Banner><BannerLength>12345</BannerLength>";
    mApp.preferences.unit = 1;
    TemplateInfo mm = Read(banner);
    EXPECT_EQ(mm.IsBanner, 1);
    EXPECT_EQ(mm.PaperLengthText, "1234.50mm");
    mApp.preferences.unit = 2;
    EXPECT_EQ(Read(banner).PaperLengthText, "48.602Zoll");
    // Only exactly "true" makes a banner.
    TemplateInfo sheet = Read("<Banner>TRUE</Banner><BannerLength>12345</BannerLength>");
    EXPECT_EQ(sheet.IsBanner, 0);
    EXPECT_EQ(sheet.PaperLengthText, "-");
}

TEST_F(TemplateSummary, ShowsTheImageSizeWidthSecondAsPairsAreStored) {
    mApp.preferences.unit = 1;
    // Only the Dimensions method reads the absolute ImageSize, and ImageSizeRelative is then
    // ignored. The pair is height first, so 50,100 means width 100 and height 50.
    TemplateInfo mm = Read("<ImageSizeMethod>Dimensions</ImageSizeMethod><ImageSize>50,100</ImageSize>"
                           "<ImageSizeRelative>1,2</ImageSizeRelative>");
    EXPECT_EQ(mm.IsAbsoluteSize, 1);
    // 100 and 50 in 1/360 inch.
    EXPECT_EQ(mm.ImageSizeText, "Breite = 7.06 mm, Höhe = 3.53 mm");
    mApp.preferences.unit = 2;
    EXPECT_EQ(Read("<ImageSizeMethod>Dimensions</ImageSizeMethod><ImageSize>50,100</ImageSize>").ImageSizeText,
              "Breite = 0.278 Zoll, Höhe = 0.139 Zoll");
    // The Percent method, like Relative, reads the relative pair in tenths of a percent: 1000
    // gives width 100.0% and 500 gives height 50.0%. The absolute pair is ignored.
    TemplateInfo relative = Read("<ImageSizeMethod>Percent</ImageSizeMethod><ImageSize>50,100</ImageSize>"
                                 "<ImageSizeRelative>500,1000</ImageSizeRelative>");
    EXPECT_EQ(relative.IsAbsoluteSize, 0);
    EXPECT_EQ(relative.ImageSizeText, "Breite = 100.0%, Höhe = 50.0%");
    // A pair that is not one leaves the text as it was.
    EXPECT_EQ(Read("<ImageSizeMethod>Dimensions</ImageSizeMethod><ImageSize>50</ImageSize>").ImageSizeText, "");
}

TEST_F(TemplateSummary, TakesTheUserCategoriesBeforeTheBuiltInOne) {
    struct Case { const char* elements; const char* category; int user; };
    // A non-empty NameMyTemplate wins over NameGenre and marks the record as a user template. An
    // empty or missing one falls back to the genre. Enclosing quotes are stripped through
    // StripQuotes.
    const std::vector<Case> cases = {
        {"<NameGenre>Shop</NameGenre><NameMyTemplate>Family:Travel</NameMyTemplate>", "Family:Travel", 1},
        {"<NameGenre>Shop</NameGenre><NameMyTemplate></NameMyTemplate>", "Shop", 0},
        {"<NameGenre>Shop</NameGenre>", "Shop", 0},
        {"<NameMyTemplate>\"Quoted\"</NameMyTemplate>", "Quoted", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        TemplateInfo info = Read(c.elements);
        EXPECT_EQ(info.Category, c.category);
        EXPECT_EQ(info.IsUserTemplate, c.user);
    }
}

TEST_F(TemplateSummary, GivesNoPreviewForAMissingOrDamagedOne) {
    // Covers no element, an empty element, Base64 text that does not decode and text that decodes
    // to nothing. In every case the length is 0 and the pointer is null, never a zero-length
    // block.
    for (const char* elements : {"", "<Preview></Preview>", "<Preview>/9j/4A=</Preview>", "<Preview>/9j/4A!!</Preview>",
                                 "<Preview>====</Preview>"}) {
        SCOPED_TRACE(elements);
        TemplateInfo info = Read(elements);
        EXPECT_EQ(info.PreviewLength, 0);
        EXPECT_FALSE(info.PreviewBytes);
    }
}

TEST_F(TemplateSummary, RefusesFilesThatAreNoXmlAndLeavesTheRecord) {
    struct Case { const char* name; std::string bytes; };
    const std::string good = LayoutFileText("<PrinterModel>PX</PrinterModel>");
    // A truncated half of a good file, a binary header and a document with two root elements must
    // all fail to parse. An empty file must also fail.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"no XML", "GIF89a\x01\x00\x01\x00"},
        {"two roots", "<root/><root/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = mRoot.Path() / (std::string(c.name) + ".kqt");
        WriteFile(path, c.bytes);
        TemplateInfo info;
        info.Comment = "bleibt";
        EXPECT_FALSE(ReadTemplateSummary(path, info));
        // On failure the record is left untouched: a value set beforehand survives and Path is not
        // filled in.
        EXPECT_EQ(info.Comment, "bleibt");
        EXPECT_EQ(info.Path, "");
    }
    TemplateInfo info;
    // A missing file and a directory both fail. The reused record is not checked afterwards.
    EXPECT_FALSE(ReadTemplateSummary(mRoot.Path() / "missing.kqt", info));
    EXPECT_FALSE(ReadTemplateSummary(mRoot.Path(), info));
}

TEST_F(TemplateSummary, ExpandsNoEntities) {
    const fs::path secret = mRoot.Path() / "secret.txt";
    WriteFile(secret, "geheim");
    const fs::path path = mRoot.Path() / "entities.kqt";
    // Declares an internal entity and an external entity pointing at a real file in the test root.
    // Neither may be expanded: the elements that use them read empty, while the plain PaperSize
    // element next to them is still read.
    WriteFile(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE root [<!ENTITY inner \"innen\"><!ENTITY outer SYSTEM \"" +
                        secret.string() + "\">]>\n<root><layout><CommentGerman>&outer;</CommentGerman>"
                        "<PrinterModel>&inner;</PrinterModel><PaperSize>A4</PaperSize></layout></root>");
    TemplateInfo info;
    ASSERT_TRUE(ReadTemplateSummary(path, info));
    EXPECT_EQ(info.Comment, "");
    EXPECT_EQ(info.PrinterModel, "");
    EXPECT_EQ(info.PaperSize, "A4");
}

TEST_F(TemplateSummary, StaysSmallOnNestedEntities) {
    // Builds eleven levels of entities above e0, each referring to the previous one ten times.
    // Expanding e11 fully would copy e0's text 10^11 times.
    std::string dtd = "<!ENTITY e0 \"haha\">";
    for (int i = 1; i < 12; ++i) {
        dtd += "<!ENTITY e" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) dtd += "&e" + std::to_string(i - 1) + ";";
        dtd += "\">";
    }
    const fs::path path = mRoot.Path() / "laughs.kqt";
    WriteFile(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE root [" + dtd +
                        "]>\n<root><layout><CommentGerman>&e11;</CommentGerman><Color>Black</Color></layout></root>");
    TemplateInfo info;
    // Either refused or read without the entity: never ten billion "haha"s.
    if (ReadTemplateSummary(path, info)) {
        EXPECT_EQ(info.Comment, "");
        EXPECT_EQ(info.Color, "Black");
    }
}

TEST(StripQuotes, RemovesOneEnclosingPairOnly) {
    struct Case { const char* in; const char* out; };
    const std::vector<Case> cases = {
        {"", ""}, {"\"", "\""}, {"\"\"", ""}, {"\"a\"", "a"}, {"\"\"a\"\"", "\"a\""},
        {"\"ab", "a"}, {"a\"", "a\""}, {"plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string text = c.in;
        StripQuotes(text);
        EXPECT_EQ(text, c.out);
    }
}

}  // namespace
}  // namespace vx
