/*
 * Exercises renaming templates, renaming user categories and dropping templates onto categories,
 * each against a fresh OrganizerFolder holding template files, their image folders and a
 * catalogue. Besides the results, the tests compare whole-folder snapshots and catalogue listings
 * taken before and after, so a refused or failed operation must leave every byte and every record
 * as it was. Failures are injected through FailTemplateFileStepForTests, whose counter StepsOf
 * reads to learn how many file steps a successful run takes, and through
 * FailAtomicWriteStepForTests, which makes the atomic write fail at a chosen stage. The fixture's
 * TearDown resets both switches after every test. The copying of images and the rewriting of their
 * references is checked down to CopyImageFile.
 */
#include "templates/TemplateOrganizing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <libxml/tree.h>

#include "OrganizerFolder.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/StringTable.h"
#include "templates/TemplateCatalogLookup.h"
#include "templates/TemplateFiles.h"
#include "templates/TemplateSummary.h"
#include "templates/UserCategoryFile.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

using test::OrganizerFolder;
using test::ReadFileBytes;

/// The steps a successful operation takes, counted by running it on a copy of the fixture.
template <class Op> int StepsOf(Op op) {
    // op runs on a fixture of its own, so counting leaves the folder under test alone; passing 0
    // turns injection off and yields the counter, so the difference of two reads is the step
    // count, e.g. 3 for renaming Reise.kqt.
    OrganizerFolder scratch;
    const int before = FailTemplateFileStepForTests(0);
    op(scratch);
    return FailTemplateFileStepForTests(0) - before;
}

int IndexOf(OrganizerFolder& f, const std::string& name) { return FindTemplateByFileName(f.Catalog(), name); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class TemplateOrganizing : public ::testing::Test {
protected:
    // Both injection switches are reset even when a test stopped midway, so the next test starts
    // with every step succeeding.
    void TearDown() override {
        FailTemplateFileStepForTests(0);
        FailAtomicWriteStepForTests(AtomicWriteStep::None);
    }
};

TEST(RenameRelativeFolder, ReplacesTheImageFolderComponent) {
    struct Case {
        const char* text;
        bool folderOnly;
        const char* expected;
    };
    // Only a leading folder component, with or without "./", is replaced, and backslashes become
    // forward slashes; with folderOnly a bare "Foto" lacking "./" or a trailing separator stays,
    // as do "./s.jpg", "s.jpg", "/s.jpg" and "../".
    const Case cases[] = {
        {"./Foto/s.jpg", false, "./Urlaub/s.jpg"},
        {".\\Foto\\s.jpg", false, "./Urlaub/s.jpg"},
        {"Foto/s.jpg", false, "Urlaub/s.jpg"},
        {"./s.jpg", false, "./s.jpg"},  // the template's own folder is no image folder
        {"s.jpg", false, "s.jpg"},
        {"/s.jpg", false, "/s.jpg"},
        {"./Foto/", true, "./Urlaub/"},
        {".\\Foto\\", true, "./Urlaub/"},
        {"./Foto", true, "./Urlaub"},
        {"Foto", true, "Foto"},
        {"../", true, "../"},
    };
    for (const Case& c : cases) EXPECT_EQ(RenameRelativeFolder(c.text, "Urlaub", c.folderOnly), c.expected) << c.text;
}

TEST_F(TemplateOrganizing, RenameMovesFileAndImagesAndRewritesTheirFolder) {
    OrganizerFolder f;
    const std::string foto = ReadFileBytes(f.templates / "Foto.kqt");
    // Renaming Reise.kqt moves the file and its Reise image folder and points RelativeDir at the
    // new folder, keeping the rest of the text and layout; the other templates' bytes stay, and
    // the listing shows the new name in sorted order.
    const auto renamed = RenameTemplate(f.Catalog(), IndexOf(f, "Reise.kqt"), "Urlaub");
    ASSERT_EQ(renamed, "Urlaub.kqt");
    EXPECT_FALSE(fs::exists(f.templates / "Reise.kqt"));
    EXPECT_FALSE(fs::exists(f.templates / "Reise"));
    EXPECT_EQ(ReadFileBytes(f.templates / "Urlaub" / "c.jpg"), std::string(1000, 'c'));
    const std::string text = ReadFileBytes(f.templates / "Urlaub.kqt");
    EXPECT_TRUE(Contains(text, "<RelativeDir>\"./Urlaub/\"</RelativeDir>")) << text;
    EXPECT_TRUE(Contains(text, "<NameMyTemplate>\"MyTemp\"</NameMyTemplate>\n<PaperSize>")) << "layout kept";
    EXPECT_EQ(f.Listing(), (std::vector<std::string>{"Foto.kqt|Personal Photo", "Kundenkarte.kqt|Kunden",
                                                     "Mix.kqt|Kunden:Reise", "Urlaub.kqt|MyTemp"}));
    EXPECT_EQ(ReadFileBytes(f.templates / "Foto.kqt"), foto);
    EXPECT_TRUE(f.messages.shown.empty());

    // A stamp moves with its folder; a template without image folder only renames.
    ASSERT_EQ(RenameTemplate(f.Catalog(), IndexOf(f, "Foto.kqt"), "Bild.KQT"), "Bild.kqt");
    EXPECT_TRUE(Contains(ReadFileBytes(f.templates / "Bild.kqt"), "\"./Bild/s.jpg\""));
    EXPECT_TRUE(fs::exists(f.templates / "Bild" / "s.jpg"));
    ASSERT_EQ(RenameTemplate(f.Catalog(), IndexOf(f, "Mix.kqt"), "Gemischt"), "Gemischt.kqt");
    // Mix.kqt has no image folder, so its rename creates none.
    EXPECT_FALSE(fs::exists(f.templates / "Gemischt"));
}

TEST_F(TemplateOrganizing, AFailedRenameStepLeavesEveryByteAndTheRecord) {
    const int steps = StepsOf([](OrganizerFolder& s) {
        ASSERT_TRUE(RenameTemplate(s.Catalog(), IndexOf(s, "Reise.kqt"), "Urlaub"));
    });
    ASSERT_EQ(steps, 3);  // file, folder, rewrite
    // The loop runs one round past the counted steps so the atomic write of the rewritten file can
    // fail as well; every round must put the moved file and folder back.
    for (int step = 1; step <= steps + 1; ++step) {
        OrganizerFolder f;
        const auto before = f.Snapshot();
        const auto listing = f.Listing();
        if (step <= steps)
            FailTemplateFileStepForTests(step);
        else
            FailAtomicWriteStepForTests(AtomicWriteStep::Rename);  // the rewrite's own write
        EXPECT_FALSE(RenameTemplate(f.Catalog(), IndexOf(f, "Reise.kqt"), "Urlaub")) << step;
        // Injection is switched off before comparing, so the checks and the next round run without
        // failures.
        FailTemplateFileStepForTests(0);
        FailAtomicWriteStepForTests(AtomicWriteStep::None);
        EXPECT_EQ(f.Snapshot(), before) << step;
        EXPECT_EQ(f.Listing(), listing) << step;
    }
}

TEST_F(TemplateOrganizing, ATemplateThatCannotBeRewrittenIsNotRenamed) {
    OrganizerFolder f;
    // The file is cut short into text that cannot be rewritten, so the rename is refused before
    // anything moves, and the record keeps its old path.
    test::WriteFileBytes(f.templates / "Reise.kqt", "<root><layout>");
    const auto before = f.Snapshot();
    EXPECT_FALSE(RenameTemplate(f.Catalog(), IndexOf(f, "Reise.kqt"), "Urlaub"));
    EXPECT_EQ(f.Snapshot(), before);
    EXPECT_EQ(f.Catalog().ElementAt(IndexOf(f, "Reise.kqt")).Path, f.PathOf("Reise.kqt"));
}

TEST_F(TemplateOrganizing, RenameRefusals) {
    struct Case {
        std::string typed;
        int message;  // 0: refused silently
    };
    // Empty or blank input and a name that some template already has in any case are refused
    // silently, blank input before any character check; names breaking the character rule give
    // IDS_TEMPLATE_NAME_CHARS, and 61 characters give IDS_TOO_MANY_CHARS whether or not ".kqt" was
    // typed.
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"Foto", 0},  // "Foto.kqt" exists: the final name counts
        {"Foto.kqt", 0},
        {"Reise.kqt", 0},
        {"a;b", IDS_TEMPLATE_NAME_CHARS},
        {".x", IDS_TEMPLATE_NAME_CHARS},
        {"a\tb", IDS_TEMPLATE_NAME_CHARS},
        {"a/b", IDS_TEMPLATE_NAME_CHARS},
        {"50%", IDS_TEMPLATE_NAME_CHARS},
        {"foto", 0},  // another template's name in other letters
        {"FOTO.KQT", 0},
        {"MIX.kqt", 0},
        {std::string(61, 'x'), IDS_TOO_MANY_CHARS},  // 65 with ".kqt"
        {std::string(61, 'x') + ".kqt", IDS_TOO_MANY_CHARS},
    };
    OrganizerFolder f;
    const auto before = f.Snapshot();
    for (const Case& c : cases) {
        f.messages.shown.clear();
        EXPECT_FALSE(RenameTemplate(f.Catalog(), IndexOf(f, "Reise.kqt"), c.typed)) << c.typed;
        EXPECT_EQ(f.messages.Ids(), c.message ? std::vector<int>{c.message} : std::vector<int>{}) << c.typed;
    }
    // A single snapshot after all the cases shows that no refusal changed a file.
    EXPECT_EQ(f.Snapshot(), before);
    // The limit named is what may be typed: 60 without the extension, 64 with it.
    f.messages.shown.clear();
    RenameTemplate(f.Catalog(), IndexOf(f, "Reise.kqt"), std::string(61, 'x'));
    RenameTemplate(f.Catalog(), IndexOf(f, "Reise.kqt"), std::string(61, 'x') + ".kqt");
    ASSERT_EQ(f.messages.shown.size(), 2u);
    EXPECT_EQ(std::get<long long>(f.messages.shown[0].args[0]), 60);
    EXPECT_EQ(std::get<long long>(f.messages.shown[1].args[0]), 64);

    // Sixty characters typed without the extension fit, and 64 with it.
    EXPECT_TRUE(RenameTemplate(f.Catalog(), IndexOf(f, "Mix.kqt"), std::string(60, 'x')));
    EXPECT_TRUE(RenameTemplate(f.Catalog(), IndexOf(f, "Kundenkarte.kqt"), std::string(60, 'y') + ".kqt"));
}

TEST_F(TemplateOrganizing, ARenameNeverSharesOrTakesAPictureFolder) {
    OrganizerFolder f;
    // A folder of the user's own, named like no template, with a file in it.
    test::WriteFile(f.templates / "Sommer" / "eigen.jpg", "own");
    const auto before = f.Snapshot();
    struct Case {
        const char* typed;
        int message;  // 0: refused silently
        const char* taken;
    };
    // A folder of the user's own named Sommer would become the picture folder, so the name is
    // refused in any case with a message naming that folder, and the folder and its file stay.
    const Case cases[] = {
        {"Reise.KQT", 0, ""},  // Reise.kqt and its folder Reise/ are another template's
        {"reise", 0, ""},
        {"Sommer", IDS_TEMPLATE_NAME_TAKEN, "Sommer"},
        {"SOMMER.kqt", IDS_TEMPLATE_NAME_TAKEN, "Sommer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        f.messages.shown.clear();
        EXPECT_FALSE(RenameTemplate(f.Catalog(), IndexOf(f, "Kundenkarte.kqt"), c.typed));
        EXPECT_EQ(f.messages.Ids(), c.message ? std::vector<int>{c.message} : std::vector<int>{});
        if (c.message) {
            EXPECT_EQ(f.messages.shown.at(0).args, Args{std::string(c.taken)});
        }
        EXPECT_EQ(f.Snapshot(), before);
    }
    // A template file the catalogue lacks counts too.
    test::WriteFileBytes(f.templates / "Alt.KQT", "x");
    f.messages.shown.clear();
    EXPECT_FALSE(RenameTemplate(f.Catalog(), IndexOf(f, "Kundenkarte.kqt"), "alt"));
    // A file on disk that matches in other case blocks the name even though no record holds it,
    // and the refusal is silent.
    EXPECT_TRUE(f.messages.shown.empty());

    // The template's own name in other letters is its own to take, folder and all.
    ASSERT_EQ(RenameTemplate(f.Catalog(), IndexOf(f, "Reise.kqt"), "REISE"), "REISE.kqt");
    EXPECT_EQ(ReadFileBytes(f.templates / "REISE" / "c.jpg"), std::string(1000, 'c'));
    EXPECT_FALSE(fs::exists(f.templates / "Reise"));
    EXPECT_EQ(ReadFileBytes(f.templates / "Sommer" / "eigen.jpg"), "own");
}

TEST_F(TemplateOrganizing, AnExtensionTypedInCapitalsIsStoredSmallAndFoundAgain) {
    OrganizerFolder f;
    // Surrounding blanks are trimmed and the capital extension lowercased; the image folder
    // follows the bare name.
    ASSERT_EQ(RenameTemplate(f.Catalog(), IndexOf(f, "Reise.kqt"), " Urlaub.KQT "), "Urlaub.kqt");
    EXPECT_TRUE(fs::exists(f.templates / "Urlaub.kqt"));
    EXPECT_EQ(ReadFileBytes(f.templates / "Urlaub" / "c.jpg"), std::string(1000, 'c'));
    // A file named so before is found by the next start's scan all the same.
    ASSERT_TRUE(RenameNoReplace(f.templates / "Mix.kqt", f.templates / "Mix.KQT"));
    f.Rescan();
    EXPECT_EQ(f.Listing(), (std::vector<std::string>{"Foto.kqt|Personal Photo", "Kundenkarte.kqt|Kunden",
                                                     "Mix.KQT|Kunden:Reise", "Urlaub.kqt|MyTemp"}));
    ASSERT_EQ(RenameTemplate(f.Catalog(), IndexOf(f, "Mix.KQT"), "Gemischt"), "Gemischt.kqt");
}

TEST_F(TemplateOrganizing, TheOpenTemplateIsNeitherRenamedNorDragged) {
    OrganizerFolder f;
    // A layout whose document path is Reise.kqt is made the active one, which is what marks that
    // template as open.
    CLayoutSetting layout(true);
    layout.Texts().documentPath = f.PathOf("Reise.kqt");
    f.app.active = &layout;
    const auto before = f.Snapshot();
    EXPECT_FALSE(RenameTemplate(f.Catalog(), IndexOf(f, "Reise.kqt"), "Urlaub"));
    EXPECT_EQ(f.messages.Ids(), std::vector<int>{IDS_TEMPLATE_IN_USE});
    EXPECT_EQ(f.messages.shown[0].icon, Icon::Error);
    // RefuseOpenTemplate is true only for the record whose path is the active document's path.
    EXPECT_TRUE(RefuseOpenTemplate(f.Catalog().ElementAt(IndexOf(f, "Reise.kqt"))));
    EXPECT_FALSE(RefuseOpenTemplate(f.Catalog().ElementAt(IndexOf(f, "Foto.kqt"))));
    EXPECT_EQ(f.Snapshot(), before);
}

TEST_F(TemplateOrganizing, RenamesStartOnlyUnderUserCategories) {
    OrganizerFolder f;
    // Renames start under "MyTemplate" and under the user category "Kunden" with its case kept;
    // "kunden" and the other names shown do not qualify.
    EXPECT_TRUE(CanRenameTemplatesUnder("MyTemplate"));
    EXPECT_TRUE(CanRenameTemplatesUnder("Kunden"));
    EXPECT_FALSE(CanRenameTemplatesUnder("kunden"));
    EXPECT_FALSE(CanRenameTemplatesUnder("Kategorie"));
    EXPECT_FALSE(CanRenameTemplatesUnder("Privatfoto"));
}

TEST_F(TemplateOrganizing, CategoryRenameRewritesExactMembersAndSavesTheList) {
    OrganizerFolder f;
    const fs::path file = UserCategoryFilePath(f.Root());
    // The new name is trimmed before use. The saved list replaces the old entry, and a template
    // whose category is exactly "Kunden" is rewritten. "Kunden:Reise" in Mix.kqt stays, because
    // only whole category texts match.
    const auto accepted = RenameUserCategory(f.Catalog(), "Kunden", "  Partner ", file);
    ASSERT_EQ(accepted, "Partner");
    EXPECT_EQ(UserCategoryList(), (std::vector<std::string>{"MyTemp", "Partner"}));
    const std::string saved = ReadFileBytes(file);
    EXPECT_TRUE(Contains(saved, "UsrTemplate1=\"Partner\"")) << saved;
    EXPECT_FALSE(Contains(saved, "Kunden")) << saved;
    EXPECT_TRUE(Contains(ReadFileBytes(f.templates / "Kundenkarte.kqt"), "<NameMyTemplate>\"Partner\"</NameMyTemplate>"));
    EXPECT_TRUE(Contains(ReadFileBytes(f.templates / "Mix.kqt"), "\"Kunden:Reise\""));
    EXPECT_EQ(f.Listing(), (std::vector<std::string>{"Foto.kqt|Personal Photo", "Kundenkarte.kqt|Partner",
                                                     "Mix.kqt|Kunden:Reise", "Reise.kqt|MyTemp"}));
    const auto catalog = f.Listing();
    // Rescan rebuilds the catalogue from the files, so an equal listing proves that the records
    // were updated along with them.
    f.Rescan();
    EXPECT_EQ(f.Listing(), catalog) << "catalogue and files agree";

    // Sorted with case folded; uniqueness folds beyond ASCII.
    ASSERT_TRUE(RenameUserCategory(f.Catalog(), "Partner", "aaron", file));
    // The list is sorted with case folded, so "aaron" comes before "MyTemp".
    EXPECT_EQ(UserCategoryList(), (std::vector<std::string>{"aaron", "MyTemp"}));
    ASSERT_TRUE(RenameUserCategory(f.Catalog(), "aaron", "Äpfel", file));
    // "äPFEL" folds to the existing "Äpfel" even outside ASCII, so the rename is refused with
    // IDS_USER_CATEGORY_EXISTS.
    EXPECT_FALSE(RenameUserCategory(f.Catalog(), "MyTemp", "äPFEL", file));
    EXPECT_EQ(f.messages.Ids(), std::vector<int>{IDS_USER_CATEGORY_EXISTS});
}

TEST_F(TemplateOrganizing, CategoryRenameRefusals) {
    struct Case {
        std::string typed;
        int message;
    };
    // Empty input and the unchanged name are refused silently. A name equal in any case to a user
    // category or to one of the fixed names gives IDS_USER_CATEGORY_EXISTS. Blank input, a leading
    // dot, a colon or a tab give IDS_CATEGORY_NAME_CHARS, and 65 characters give
    // IDS_TOO_MANY_CHARS.
    const Case cases[] = {
        {"", 0},
        {"Kunden", 0},
        {"kunden", IDS_USER_CATEGORY_EXISTS},
        {"myTemp", IDS_USER_CATEGORY_EXISTS},
        {"Bildmaske", IDS_USER_CATEGORY_EXISTS},
        {"bildmaske", IDS_USER_CATEGORY_EXISTS},
        {"Allgemein", IDS_USER_CATEGORY_EXISTS},
        {"Foto", IDS_USER_CATEGORY_EXISTS},
        {"KATEGORIE", IDS_USER_CATEGORY_EXISTS},
        {"   ", IDS_CATEGORY_NAME_CHARS},
        {".x", IDS_CATEGORY_NAME_CHARS},
        {"a:b", IDS_CATEGORY_NAME_CHARS},
        {"a\tb", IDS_CATEGORY_NAME_CHARS},
        {std::string(65, 'k'), IDS_TOO_MANY_CHARS},
    };
    OrganizerFolder f;
    const fs::path file = UserCategoryFilePath(f.Root());
    const auto before = f.Snapshot();
    for (const Case& c : cases) {
        f.messages.shown.clear();
        EXPECT_FALSE(RenameUserCategory(f.Catalog(), "Kunden", c.typed, file)) << c.typed;
        EXPECT_EQ(f.messages.Ids(), c.message ? std::vector<int>{c.message} : std::vector<int>{}) << c.typed;
    }
    EXPECT_EQ(f.Snapshot(), before);
    // Besides the files, the in-memory category list is left as it was by every refusal.
    EXPECT_EQ(UserCategoryList(), (std::vector<std::string>{"MyTemp", "Kunden"}));
    // 64 characters of four bytes each: 256 bytes, more than a file name may hold.
    std::string camera;
    for (int i = 0; i < 64; ++i) camera += "\xF0\x9F\x93\xB7";
    f.messages.shown.clear();
    EXPECT_FALSE(RenameUserCategory(f.Catalog(), "Kunden", camera, file));
    EXPECT_EQ(f.messages.Ids(), std::vector<int>{IDS_TOO_MANY_CHARS});
    // 64 one-byte characters stay within the limit and are accepted.
    EXPECT_TRUE(RenameUserCategory(f.Catalog(), "Kunden", std::string(64, 'k'), file));
}

TEST_F(TemplateOrganizing, ATemplateThatCannotBeRewrittenKeepsItsCategory) {
    OrganizerFolder f;
    const std::string before = ReadFileBytes(f.templates / "Kundenkarte.kqt");
    FailTemplateFileStepForTests(1);  // the template's rewrite
    // The category rename itself succeeds, while the template whose rewrite failed keeps both its
    // file bytes and its record's category.
    ASSERT_TRUE(RenameUserCategory(f.Catalog(), "Kunden", "Partner", UserCategoryFilePath(f.Root())));
    EXPECT_EQ(ReadFileBytes(f.templates / "Kundenkarte.kqt"), before);
    EXPECT_EQ(f.Catalog().ElementAt(IndexOf(f, "Kundenkarte.kqt")).Category, "Kunden");
}

TEST_F(TemplateOrganizing, DropEffectsAndTargets) {
    OrganizerFolder f;
    // Dropping a standard template copies it and dropping a user template moves it; a path the
    // catalogue lacks gives None.
    EXPECT_EQ(DropEffectFor(f.Catalog(), f.PathOf("Foto.kqt")), TemplateDropEffect::Copy);
    EXPECT_EQ(DropEffectFor(f.Catalog(), f.PathOf("Reise.kqt")), TemplateDropEffect::Move);
    EXPECT_EQ(DropEffectFor(f.Catalog(), f.PathOf("Fehlt.kqt")), TemplateDropEffect::None);
    EXPECT_EQ(DropEffectFor(f.Catalog(), "Reise.kqt"), TemplateDropEffect::None);  // the record's path only
    const auto before = f.Snapshot();
    // None of these targets is a user category of this fixture in its exact case, so neither a
    // copy nor a move happens.
    for (const char* target : {"MyTemplate", "Kategorie", "Allgemein", "Personal Photo", "Bildmaske", "Foto", "kunden"}) {
        EXPECT_FALSE(DropTemplateOnCategory(f.Catalog(), f.PathOf("Foto.kqt"), target, f.templates)) << target;
        EXPECT_FALSE(DropTemplateOnCategory(f.Catalog(), f.PathOf("Reise.kqt"), target, f.templates)) << target;
    }
    EXPECT_EQ(f.Snapshot(), before);
}

TEST_F(TemplateOrganizing, MovingAUserTemplateRewritesItsCategory) {
    OrganizerFolder f;
    ASSERT_TRUE(DropTemplateOnCategory(f.Catalog(), f.PathOf("Reise.kqt"), "Kunden", f.templates));
    EXPECT_TRUE(Contains(ReadFileBytes(f.templates / "Reise.kqt"), "<NameMyTemplate>\"Kunden\"</NameMyTemplate>"));
    EXPECT_EQ(f.Catalog().ElementAt(IndexOf(f, "Reise.kqt")).Category, "Kunden");
    // Onto its own category: the same text again.
    ASSERT_TRUE(DropTemplateOnCategory(f.Catalog(), f.PathOf("Reise.kqt"), "Kunden", f.templates));

    const auto before = f.Snapshot();
    // The atomic write, and then the first file step, are made to fail in turn, and each failed
    // move leaves the file and the record's category at "Kunden".
    FailAtomicWriteStepForTests(AtomicWriteStep::Rename);
    EXPECT_FALSE(DropTemplateOnCategory(f.Catalog(), f.PathOf("Reise.kqt"), "MyTemp", f.templates));
    FailAtomicWriteStepForTests(AtomicWriteStep::None);
    FailTemplateFileStepForTests(1);
    EXPECT_FALSE(DropTemplateOnCategory(f.Catalog(), f.PathOf("Reise.kqt"), "MyTemp", f.templates));
    EXPECT_EQ(f.Snapshot(), before);
    EXPECT_EQ(f.Catalog().ElementAt(IndexOf(f, "Reise.kqt")).Category, "Kunden");
}

TEST_F(TemplateOrganizing, CopiesOfAStandardTemplateGetTheirOwnImages) {
    OrganizerFolder f;
    const auto foto = f.Snapshot();
    // Each drop of the standard Foto.kqt makes a new copy named Foto_copy(n), with n counting from
    // 0, and an image folder of that name into which the stamp and the images are copied.
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(DropTemplateOnCategory(f.Catalog(), f.PathOf("Foto.kqt"), "Kunden", f.templates)) << n;
    for (int n = 0; n < 3; ++n) {
        const std::string base = "Foto_copy(" + std::to_string(n) + ")";
        const std::string text = ReadFileBytes(f.templates / (base + ".kqt"));
        EXPECT_TRUE(Contains(text, "<NameMyTemplate>\"Kunden\"</NameMyTemplate>\n<RelativeStampFileName>\"./" + base +
                                       "/s.jpg\"</RelativeStampFileName>"))
            << text;
        // The copy carries no NameGenre or NameOutputImageForm element, and its record has an
        // empty ImageMask and IsUserTemplate set.
        EXPECT_FALSE(Contains(text, "NameGenre")) << text;
        EXPECT_FALSE(Contains(text, "NameOutputImageForm")) << text;
        EXPECT_TRUE(Contains(text, "<RelativeDir>\"./" + base + "/\"</RelativeDir>\n<File>\"a.jpg\"</File>")) << text;
        EXPECT_EQ(ReadFileBytes(f.templates / base / "a.jpg"), std::string(3000, 'a'));
        EXPECT_EQ(ReadFileBytes(f.templates / base / "b.jpg"), std::string(2000, 'b'));
        EXPECT_EQ(ReadFileBytes(f.templates / base / "s.jpg"), "stamp");
        const int index = IndexOf(f, base + ".kqt");
        ASSERT_GE(index, 0);
        const TemplateInfo& record = f.Catalog().ElementAt(index);
        EXPECT_EQ(record.IsUserTemplate, 1);
        EXPECT_EQ(record.Category, "Kunden");
        EXPECT_EQ(record.ImageMask, "");
    }
    // Every path in the first snapshot still has its old bytes, so the source template and its
    // images are untouched.
    for (const auto& [name, bytes] : foto) EXPECT_EQ(f.Snapshot().at(name), bytes) << name;
    const auto listing = f.Listing();
    f.Rescan();
    EXPECT_EQ(f.Listing(), listing) << "catalogue and files agree, sorted";
}

TEST_F(TemplateOrganizing, AFailedCopyStepLeavesNothingNew) {
    const int steps = StepsOf([](OrganizerFolder& s) {
        ASSERT_TRUE(DropTemplateOnCategory(s.Catalog(), s.PathOf("Foto.kqt"), "Kunden", s.templates));
    });
    ASSERT_EQ(steps, 6);  // folder, stamp, a, b, write, rename
    // Each round fails one counted step, and a final round fails the atomic write itself; whatever
    // part of the copy was already made must be removed so that snapshot and listing match.
    for (int step = 1; step <= steps + 1; ++step) {
        OrganizerFolder f;
        const auto before = f.Snapshot();
        const auto listing = f.Listing();
        if (step <= steps)
            FailTemplateFileStepForTests(step);
        else
            FailAtomicWriteStepForTests(AtomicWriteStep::Write);
        EXPECT_FALSE(DropTemplateOnCategory(f.Catalog(), f.PathOf("Foto.kqt"), "Kunden", f.templates)) << step;
        FailTemplateFileStepForTests(0);
        FailAtomicWriteStepForTests(AtomicWriteStep::None);
        EXPECT_EQ(f.Snapshot(), before) << step;
        EXPECT_EQ(f.Listing(), listing) << step;
    }
}

TEST_F(TemplateOrganizing, CopyNamesAndTakenImageNames) {
    OrganizerFolder f;
    // A leftover folder of the first copy's name, a file of another copy's name in other
    // letters and a file where a picture folder would go: the copy takes none of them.
    test::WriteFile(f.templates / "Foto_copy(0)" / "a.jpg", "fremd");
    test::WriteFileBytes(f.templates / "FOTO_COPY(1).KQT", "x");
    test::WriteFileBytes(f.templates / "foto_copy(2)", "x");
    const auto leftovers = f.Snapshot();
    // Numbers 0 to 2 are occupied by a folder, a file in other case and a plain file, so the copy
    // becomes Foto_copy(3).
    ASSERT_TRUE(DropTemplateOnCategory(f.Catalog(), f.PathOf("Foto.kqt"), "Kunden", f.templates));
    EXPECT_TRUE(Contains(ReadFileBytes(f.templates / "Foto_copy(3).kqt"), "<File>\"a.jpg\"</File>"));
    EXPECT_EQ(ReadFileBytes(f.templates / "Foto_copy(3)" / "a.jpg"), std::string(3000, 'a'));
    const auto after = f.Snapshot();
    for (const auto& [name, bytes] : leftovers) EXPECT_EQ(after.at(name), bytes) << name;

    // An image whose name the new folder holds already is copied as name[n].
    const fs::path target = f.templates / "Ziel";
    test::WriteFile(target / "a.jpg", "fremd");
    test::WriteFileBytes(target / "b.jpg", "fremd");
    test::WriteFileBytes(target / "b[0].jpg", "fremd");
    // CopyImageFile rewrites the node's quoted text to the name it copied to: a.jpg becomes
    // a[0].jpg, and b.jpg, with b[0].jpg also taken, becomes b[1].jpg.
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    for (const char* name : {"a", "b"}) {
        const std::string quoted = std::string("\"") + name + ".jpg\"";
        xmlNodePtr file = xmlNewDocNode(doc, nullptr, BAD_CAST "File", BAD_CAST quoted.c_str());
        CreatedFiles made;
        EXPECT_EQ(CopyImageFile(file, f.templates / "Foto", target, made), ImageCopy::Copied) << name;
        // xmlNodeGetContent returns an allocated copy of the text, which xmlFree releases.
        xmlChar* text = xmlNodeGetContent(file);
        EXPECT_STREQ(reinterpret_cast<const char*>(text), name == std::string("a") ? "\"a[0].jpg\"" : "\"b[1].jpg\"");
        xmlFree(text);
        // xmlNewDocNode does not link the node into doc, so each node is freed on its own before
        // the document.
        xmlFreeNode(file);
    }
    xmlFreeDoc(doc);
    EXPECT_EQ(ReadFileBytes(target / "a.jpg"), "fremd");
    EXPECT_EQ(ReadFileBytes(target / "b[0].jpg"), "fremd");
    EXPECT_TRUE(ReadFileBytes(target / "a[0].jpg") == std::string(3000, 'a'));
    EXPECT_TRUE(ReadFileBytes(target / "b[1].jpg") == std::string(2000, 'b'));

    // With every number taken the copy fails and changes nothing.
    for (int n = 4; n < 100; ++n)
        test::WriteFileBytes(f.templates / ("Foto_copy(" + std::to_string(n) + ").kqt"), "x");
    const auto before = f.Snapshot();
    const auto listing = f.Listing();
    // With no copy name left, the drop fails and adds neither a file nor a record.
    EXPECT_FALSE(DropTemplateOnCategory(f.Catalog(), f.PathOf("Foto.kqt"), "Kunden", f.templates));
    EXPECT_EQ(f.Snapshot(), before);
    EXPECT_EQ(f.Listing(), listing);
}

TEST_F(TemplateOrganizing, CopyImageFileNeverLeavesItsFolders) {
    OrganizerFolder f;
    const fs::path source = f.templates / "Foto";
    const fs::path target = f.templates / "Neu";
    test::WriteFileBytes(f.Root() / "geheim.jpg", "geheim");
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    struct Case {
        const char* text;
        ImageCopy result;
    };
    // References climbing out with "..", with either slash, absolute paths, a missing file and an
    // empty name are left out; only a plain name inside the source folder is copied.
    const Case cases[] = {
        {"\"../../geheim.jpg\"", ImageCopy::LeftOut}, {"\"..\\\\geheim.jpg\"", ImageCopy::LeftOut},
        {"\"/etc/passwd\"", ImageCopy::LeftOut},      {"\"..\"", ImageCopy::LeftOut},
        {"\"fehlt.jpg\"", ImageCopy::LeftOut},        {"\"\"", ImageCopy::LeftOut},
        {"\"a.jpg\"", ImageCopy::Copied},
    };
    for (const Case& c : cases) {
        xmlNodePtr file = xmlNewDocNode(doc, nullptr, BAD_CAST "File", BAD_CAST c.text);
        CreatedFiles made;
        EXPECT_EQ(CopyImageFile(file, source, target, made), c.result) << c.text;
        xmlFreeNode(file);
    }
    EXPECT_EQ(ReadFileBytes(target / "a.jpg"), std::string(3000, 'a'));
    EXPECT_FALSE(fs::exists(target / "geheim.jpg"));

    // Source and destination the same folder: the file stays whole, nothing copied.
    xmlNodePtr file = xmlNewDocNode(doc, nullptr, BAD_CAST "File", BAD_CAST "\"b.jpg\"");
    CreatedFiles made;
    // The target spelled through "." is the source folder itself, so the call reports Copied,
    // writes nothing and lists no created file in made.
    EXPECT_EQ(CopyImageFile(file, source, f.templates / "." / "Foto", made), ImageCopy::Copied);
    EXPECT_EQ(ReadFileBytes(source / "b.jpg"), std::string(2000, 'b'));
    EXPECT_TRUE(made.files.empty());
    xmlFreeNode(file);
    xmlFreeDoc(doc);
}

TEST_F(TemplateOrganizing, TheCopyKeepsAnElementRightAfterTheImageMask) {
    OrganizerFolder f;
    // Paper directly follows NameOutputImageForm, which the copy removes; the copy must keep Paper
    // and end up with exactly one NameMyTemplate, set to the target category.
    test::WriteFileBytes(f.templates / "Dicht.kqt",
                         "<?xml version=\"1.0\"?>\n<root><layout><NameGenre>\"General\"</NameGenre>"
                         "<NameOutputImageForm>\"Card\"</NameOutputImageForm><Paper>\"A4\"</Paper>"
                         "<NameMyTemplate></NameMyTemplate></layout></root>\n");
    f.Rescan();
    ASSERT_TRUE(DropTemplateOnCategory(f.Catalog(), f.PathOf("Dicht.kqt"), "MyTemp", f.templates));
    const std::string text = ReadFileBytes(f.templates / "Dicht_copy(0).kqt");
    EXPECT_TRUE(Contains(text, "<Paper>\"A4\"</Paper>")) << text;
    EXPECT_EQ(text.find("<NameMyTemplate"), text.rfind("<NameMyTemplate")) << text;  // one element only
    EXPECT_EQ(f.Catalog().ElementAt(IndexOf(f, "Dicht_copy(0).kqt")).Category, "MyTemp");
}

}  // namespace
}  // namespace vx
