/*
 * Exercises SaveTemplateAsController, which checks what the user typed in the Save Template As
 * dialog. Ok(name, category index, note, with-images flag) runs its checks in a fixed order and
 * shows each message through the fixture's message recorder. It returns whether the dialog closes
 * and which field gets focus. Only an accepted call writes the normalized name, category, note and
 * flag into the SaveTemplateAsFields that the controller holds by reference. The tests also cover
 * the proposed first name and category, and MakeUniqueTemplatePath; they check with folder
 * snapshots that no step creates, replaces or deletes a file.
 */
#include "templates/SaveTemplateAsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrganizerFolder.h"
#include "platform/system/StringTable.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

using Field = SaveTemplateAsController::Field;

// Every controller built here writes into the same fields member, gets the categories Kunden and
// MyTemp, and gets the fixture's templates folder.
struct SaveTemplateAs : ::testing::Test {
    test::OrganizerFolder folder;
    SaveTemplateAsFields fields;

    SaveTemplateAsController Controller(std::string documentPath = {}) {
        return SaveTemplateAsController(fields, TemplateCatalog(), {"Kunden", "MyTemp"}, std::move(documentPath),
                                        folder.templates);
    }
};

// Each case starts from cleared messages and fields. An empty name with a 251-character note
// reports the note, so the note is checked before the name. An empty name alone only moves focus
// to Name, without a message.
TEST_F(SaveTemplateAs, ChecksInTheirOrder) {
    struct Case {
        const char* name;
        std::string note;
        bool close;
        Field focus;
        std::vector<int> messages;
        const char* saved;
    };
    // 254 characters in all, yet accepted, while 251 plain characters are refused: the trailing
    // line breaks do not count toward the 250.
    const std::string note250 = std::string(250, 'n') + "\r\n\r\n";
    const std::vector<Case> cases{
        {"", std::string(251, 'n'), false, Field::Note, {IDS_TOO_MANY_CHARS}, ""},
        {"Plan", note250, true, Field::None, {}, "Plan.kqt"},
        {"", "", false, Field::Name, {}, ""},
        {"   ", "", false, Field::Name, {IDS_TEMPLATE_NAME_CHARS}, ""},
        {"Plan.KQT", "", true, Field::None, {}, "Plan.kqt"},
        {"Plan.kqf", "", true, Field::None, {}, "Plan.kqf.kqt"},
        {" Plan.kqt ", "", true, Field::None, {}, "Plan.kqt"},
        {"../x", "", false, Field::Name, {IDS_TEMPLATE_NAME_CHARS}, ""},
        {".kqt", "", false, Field::Name, {IDS_TEMPLATE_NAME_CHARS}, ""},
        {"a;b", "", false, Field::Name, {IDS_TEMPLATE_NAME_CHARS}, ""},
        {"a\tb", "", false, Field::Name, {IDS_TEMPLATE_NAME_CHARS}, ""},
        {"Foto", "", false, Field::Name, {IDS_STANDARD_TEMPLATE_NOT_REPLACED}, ""},
        {"Foto.kqt", "", false, Field::Name, {IDS_STANDARD_TEMPLATE_NOT_REPLACED}, ""},
        {"12345678901234567890123456789012345678901234567890123456789012345", "", false, Field::Name,
         {IDS_TOO_MANY_CHARS}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.messages.shown.clear();
        fields = {};
        SaveTemplateAsController ctl = Controller();
        // Category index 0 picks "Kunden", and true sets saveWithImages to 1, as checked below for
        // closing cases.
        const auto result = ctl.Ok(c.name, 0, c.note, true);
        EXPECT_EQ(result.close, c.close);
        EXPECT_EQ(result.focus, c.focus);
        EXPECT_EQ(folder.messages.Ids(), c.messages);
        EXPECT_EQ(fields.name, c.saved);
        if (c.close) {
            EXPECT_EQ(fields.category, "Kunden");
            EXPECT_EQ(fields.saveWithImages, 1);
        }
    }
    const auto before = folder.Snapshot();
    // Foto.kqt is a standard template, so the refusals above left it in place.
    EXPECT_TRUE(fs::exists(folder.templates / "Foto.kqt"));
    EXPECT_EQ(folder.Snapshot(), before);
}

// The messages name their limits. The forbidden characters appear as one spaced list, the note
// limit is 250 with an error icon, and the name limit is 60.
TEST_F(SaveTemplateAs, ForbiddenCharactersAndLimitsAreNamed) {
    SaveTemplateAsController ctl = Controller();
    ctl.Ok("a|b", 0, "", false);
    ctl.Ok("", 0, std::string(251, 'x'), false);
    ctl.Ok(std::string(61, 'x'), 0, "", false);
    ASSERT_EQ(folder.messages.shown.size(), 3u);
    EXPECT_EQ(std::get<std::string>(folder.messages.shown[0].args.at(0)), "\\ / : , ; * ? < > | \" %");
    EXPECT_EQ(std::get<long long>(folder.messages.shown[1].args.at(0)), 250);
    EXPECT_EQ(folder.messages.shown[1].icon, Icon::Error);
    // Typed without ".kqt": the extension's characters are not the user's.
    EXPECT_EQ(std::get<long long>(folder.messages.shown[2].args.at(0)), 60);
}

// A name may have 60 characters of its own. When ".kqt" is typed in any letters, 64 are allowed,
// and the refusal names 64. Every accepted case saves 60 x's with a lower-case ".kqt".
TEST_F(SaveTemplateAs, TheLimitNamedIsWhatMayBeTyped) {
    struct Case {
        std::string typed;
        long long limit;  // 0: accepted
    };
    const Case cases[] = {
        {std::string(60, 'x'), 0},
        {std::string(61, 'x'), 60},
        {std::string(60, 'x') + ".kqt", 0},
        {std::string(60, 'x') + ".KQT", 0},
        {std::string(61, 'x') + ".kqt", 64},
        // Path limit: a folder of 200 characters leaves 54 for the name with its extension.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        folder.messages.shown.clear();
        fields = {};
        SaveTemplateAsController ctl = Controller();
        EXPECT_EQ(ctl.Ok(c.typed, 0, "", false).close, c.limit == 0);
        if (c.limit == 0) {
            EXPECT_TRUE(folder.messages.shown.empty());
            EXPECT_EQ(fields.name, std::string(60, 'x') + ".kqt");
        } else {
            ASSERT_EQ(folder.messages.Ids(), std::vector<int>{IDS_TOO_MANY_CHARS});
            EXPECT_EQ(folder.messages.shown[0].args, Args{c.limit});
        }
    }
    // The path's limit counts the extension once: a folder leaving 54 characters with
    // ".kqt" lets 50 be typed without it.
    const fs::path deep = folder.Root() / std::string(254 - 55 - folder.Root().string().size(), 'f');
    for (const auto& [typed, limit] : {std::pair<std::string, long long>{std::string(50, 'x'), 0},
                                      {std::string(51, 'x'), 50},
                                      {std::string(50, 'x') + ".kqt", 0},
                                      {std::string(51, 'x') + ".kqt", 54}}) {
        SCOPED_TRACE(typed);
        folder.messages.shown.clear();
        // No categories and no document path are given, only the deep folder. The fields are not
        // cleared between cases because only the messages are compared.
        SaveTemplateAsController ctl(fields, TemplateCatalog(), {}, {}, deep);
        EXPECT_EQ(ctl.Ok(typed, 0, "", false).close, limit == 0);
        if (limit) {
            EXPECT_EQ(folder.messages.shown.at(0).args, Args{limit});
        }
    }
}

// Names match the folder's entries without regard to letter case. A replaced template keeps the
// spelling it has on disk ("REISE" saves Reise.kqt, "alt" saves Alt.KQT), and a folder of the same
// name makes the name taken.
TEST_F(SaveTemplateAs, ANameInOtherLettersIsTheSameTemplate) {
    // A folder of the user's own where a picture folder would go, and a template file of
    // an earlier version with its extension in capitals.
    test::WriteFile(folder.templates / "Sommer" / "eigen.jpg", "own");
    test::WriteFileBytes(folder.templates / "Alt.KQT",
                         test::OrganizerTemplate("<NameMyTemplate>\"MyTemp\"</NameMyTemplate>\n", {}));
    const auto before = folder.Snapshot();
    struct Case {
        const char* typed;
        std::vector<int> messages;
        const char* saved;  // empty: stays open
    };
    const std::vector<Case> cases{
        {"Reise.KQT", {IDS_TEMPLATE_REPLACE_QUESTION}, "Reise.kqt"},
        {"REISE", {IDS_TEMPLATE_REPLACE_QUESTION}, "Reise.kqt"},  // replaces Reise.kqt under its name
        {"alt", {IDS_TEMPLATE_REPLACE_QUESTION}, "Alt.KQT"},
        {"foto", {IDS_STANDARD_TEMPLATE_NOT_REPLACED}, ""},
        {"Sommer", {IDS_TEMPLATE_NAME_TAKEN}, ""},
        {"sommer.kqt", {IDS_TEMPLATE_NAME_TAKEN}, ""},
    };
    // Every replace question is answered Yes, so the cases that match a user template close.
    folder.messages.answer = kIdYes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        folder.messages.shown.clear();
        fields = {};
        SaveTemplateAsController ctl = Controller();
        // A non-empty saved name means the dialog must close.
        EXPECT_EQ(ctl.Ok(c.typed, 0, "", false).close, *c.saved != 0);
        EXPECT_EQ(folder.messages.Ids(), c.messages);
        EXPECT_EQ(fields.name, c.saved);
    }
    ASSERT_FALSE(folder.messages.shown.empty());
    // The last case typed "sommer.kqt", but the message names "Sommer", the folder's own spelling.
    EXPECT_EQ(folder.messages.shown.back().args, Args{std::string("Sommer")});
    // With two files of one name in different letters, neither is replaced.
    test::WriteFileBytes(folder.templates / "reise.kqt", "x");
    folder.messages.shown.clear();
    // Two files that differ only in letter case make the name ambiguous, so it is reported as
    // taken.
    EXPECT_FALSE(Controller().Ok("Reise", 0, "", false).close);
    EXPECT_EQ(folder.messages.Ids(), std::vector<int>{IDS_TEMPLATE_NAME_TAKEN});
    fs::remove(folder.templates / "reise.kqt");
    EXPECT_EQ(folder.Snapshot(), before);
}

// Answering No keeps the dialog open and writes no fields. Answering Yes writes index 1 as
// "MyTemp", the note, and saveWithImages 0 for false; the files stay as they were.
TEST_F(SaveTemplateAs, ReplacingAUserTemplateIsAskedAndDeletesNothing) {
    const auto before = folder.Snapshot();
    folder.messages.answer = kIdNo;
    SaveTemplateAsController ctl = Controller();
    EXPECT_FALSE(ctl.Ok("Reise", 1, "Notiz", false).close);
    EXPECT_EQ(folder.messages.Ids(), std::vector<int>{IDS_TEMPLATE_REPLACE_QUESTION});
    EXPECT_EQ(folder.messages.shown[0].buttons, Buttons::YesNo);
    EXPECT_TRUE(fields.name.empty());

    folder.messages.answer = kIdYes;
    const auto yes = ctl.Ok("Reise", 1, "Notiz", false);
    EXPECT_TRUE(yes.close);
    EXPECT_EQ(fields.name, "Reise.kqt");
    EXPECT_EQ(fields.category, "MyTemp");
    EXPECT_EQ(fields.note, "Notiz");
    EXPECT_EQ(fields.saveWithImages, 0);
    EXPECT_EQ(folder.Snapshot(), before);
}

// A regular file stands where the templates folder should be, so the folder can neither be created
// nor checked, and IDS_TEMPLATE_NOT_SAVED is shown.
TEST_F(SaveTemplateAs, ATargetThatCannotBeProbedIsReported) {
    // The template folder is a file: neither made nor probed.
    test::WriteFileBytes(folder.Root() / "blocked", "x");
    SaveTemplateAsController ctl(fields, TemplateCatalog(), {}, {}, folder.Root() / "blocked");
    EXPECT_FALSE(ctl.Ok("Plan", -1, "", false).close);
    EXPECT_EQ(folder.messages.Ids(), std::vector<int>{IDS_TEMPLATE_NOT_SAVED});
}

// The missing folder and its parent are created. Category index -1 leaves the category empty.
TEST_F(SaveTemplateAs, CreatesTheMissingTemplateFolder) {
    SaveTemplateAsController ctl(fields, TemplateCatalog(), {}, {}, folder.Root() / "neu" / "Templates");
    EXPECT_TRUE(ctl.Ok("Plan", -1, "", false).close);
    EXPECT_TRUE(fs::is_directory(folder.Root() / "neu" / "Templates"));
    EXPECT_EQ(fields.category, "");
}

// A standard template's document gets the first "(n)" name absent from the catalog. A user
// template keeps its name, a .kqf layout gets ".kqt", and an empty path gives an empty name. A
// name already in the fields takes precedence over all of these.
TEST_F(SaveTemplateAs, ProposesAFreeNameForAStandardTemplate) {
    const std::string foto = (folder.templates / "Foto.kqt").string();
    EXPECT_EQ(Controller(foto).InitialName(), "Foto(0).kqt");
    TemplateInfo taken;
    taken.Path = (folder.templates / "Foto(0).kqt").string();
    TemplateCatalog().Add(taken);
    EXPECT_EQ(Controller(foto).InitialName(), "Foto(1).kqt");
    EXPECT_EQ(Controller((folder.templates / "Reise.kqt").string()).InitialName(), "Reise.kqt");
    EXPECT_EQ(Controller("/home/u/Plan.kqf").InitialName(), "Plan.kqt");
    EXPECT_EQ(Controller("").InitialName(), "");
    fields.name = "Vorgabe.kqt";
    EXPECT_EQ(Controller(foto).InitialName(), "Vorgabe.kqt");
}

// Foto(0) to Foto(99) are all taken, yet (99) is returned. Record 50 is Foto(49), because record 0
// is Foto.kqt; once it is removed, (49) is free and is returned, with ".kqt" replacing ".kqf".
TEST(MakeUniqueTemplatePath, GivesTheLastNumberWhenAllAreTaken) {
    CTemplateInfoArray catalog;
    TemplateInfo info;
    info.Path = "/t/Foto.kqt";
    catalog.Add(info);
    for (int n = 0; n < 100; ++n) {
        info.Path = "/t/Foto(" + std::to_string(n) + ").kqt";
        catalog.Add(info);
    }
    EXPECT_EQ(MakeUniqueTemplatePath("/t/Foto.kqt", catalog), fs::path("/t/Foto(99).kqt"));
    catalog.RemoveAt(50);
    EXPECT_EQ(MakeUniqueTemplatePath("/t/Foto.kqf", catalog), fs::path("/t/Foto(49).kqt"));
}

// "mytemp2" at index 1 is chosen before the exact "MyTemp" at 2. Without such an entry the index
// is 0, and an empty list gives -1.
TEST(SaveTemplateAsCategory, SelectsTheFirstMyTempEntryElseTheFirst) {
    SaveTemplateAsFields fields;
    fields.category = "Kunden";  // the preset does not select
    CTemplateInfoArray catalog;
    const auto first = [&](std::vector<std::string> names) {
        return SaveTemplateAsController(fields, catalog, std::move(names), {}, "/t").InitialCategory();
    };
    EXPECT_EQ(first({"Kunden", "mytemp2", "MyTemp"}), 1);
    EXPECT_EQ(first({"Kunden", "Partner"}), 0);
    EXPECT_EQ(first({}), -1);
}

}  // namespace
}  // namespace vx
