/*
 * Tests the helpers that find and order template files. ScanTemplateFolders walks a templates
 * folder depth first and appends the readable files whose names end in the extension.
 * SortTemplateInfoArray orders records by folded name, then by path, keeping ties stable.
 * IsActiveDocumentFile compares a path with the active layout's document path. GetTemplateFolder
 * derives the folder from the user folder variable. Files are written into a temporary
 * test::TestRoot for each test.
 */
#include "templates/TemplateFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemplateFixtures.h"
#include "host/HostService.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

using test::LayoutFileText;
using test::WriteFile;

// Paths relative to the scanned root, in array order, so expected results read as short names.
std::vector<std::string> Names(const CTemplateInfoArray& array, const fs::path& root) {
    std::vector<std::string> names;
    for (const TemplateInfo& info : array) names.push_back(fs::path(info.Path).lexically_relative(root).string());
    return names;
}

// Writes valid layout text under any name, so extension, location and readability decide what the
// scan takes.
void WriteTemplate(const fs::path& path, const std::string& comment = "") {
    WriteFile(path, LayoutFileText("<CommentEnglish>" + comment + "</CommentEnglish>"));
}

// Six of these files are found. Bild.jpg and Layout.kqf have other extensions, kaputt.kqt cannot
// be read as a layout, and the folder Ordner.kqt is not a file. In the order, "A" comes before the
// folders "Business" and "Design", and "b" comes last: names are compared as bytes, and folders
// are entered where their name falls.
TEST(ScanTemplateFolders, FindsTemplatesDepthFirstInByteOrder) {
    test::TestRoot root;
    const fs::path t = root.Path() / "Templates";
    WriteTemplate(t / "b.kqt");
    WriteTemplate(t / "A.kqt");
    WriteTemplate(t / "Business" / "Karte.kqt");
    WriteTemplate(t / "Business" / "Tief" / "Unten.kqt");
    WriteTemplate(t / "Business" / "Bild.jpg");
    WriteTemplate(t / "Design" / "Layout.kqf");
    WriteTemplate(t / "Design" / "Alt.KQT");
    WriteTemplate(t / "Design" / "Altxkqt");  // the dot is not required
    WriteFile(t / "Design" / "kaputt.kqt", "<root><layout>");
    fs::create_directories(t / "Leer");
    fs::create_directories(t / "Ordner.kqt");

    CTemplateInfoArray found;
    found.Add(TemplateInfo{});  // the scan appends
    ScanTemplateFolders(t, "kqt", 2, found);
    ASSERT_EQ(found.GetSize(), 7);
    found.RemoveAt(0);
    // The extension in any letters: a template renamed so is found at the next start.
    EXPECT_EQ(Names(found, t),
              (std::vector<std::string>{"A.kqt", "Business/Karte.kqt", "Business/Tief/Unten.kqt", "Design/Alt.KQT",
                                        "Design/Altxkqt", "b.kqt"}));
    // Every record the scan adds passes all four filters.
    for (const TemplateInfo& info : found) {
        EXPECT_EQ(info.PrinterPass, 1);
        EXPECT_EQ(info.PaperSizePass, 1);
        EXPECT_EQ(info.PaperSourcePass, 1);
        EXPECT_EQ(info.CategoryPass, 1);
    }
}

// The linked folder Schleife points back at the root and Tot points nowhere; neither is entered.
// The linked file Verweis.kqt is listed.
TEST(ScanTemplateFolders, FollowsNoLinkedFolderButLinkedFiles) {
    test::TestRoot root;
    const fs::path t = root.Path() / "Templates";
    WriteTemplate(t / "Sub" / "a.kqt");
    fs::create_directory_symlink(t, t / "Sub" / "Schleife");
    fs::create_directory_symlink(root.Path() / "fehlt", t / "Sub" / "Tot");
    fs::create_symlink(t / "Sub" / "a.kqt", t / "Verweis.kqt");

    CTemplateInfoArray found;
    ScanTemplateFolders(t, "kqt", 2, found);
    EXPECT_EQ(Names(found, t), (std::vector<std::string>{"Sub/a.kqt", "Verweis.kqt"}));

    // A folder that is not there gives nothing, quietly.
    ScanTemplateFolders(root.Path() / "fehlt", "kqt", 2, found);
    EXPECT_EQ(found.GetSize(), 2);
}

// "B" under /t/x sorts before "B" under /t/y by path, and records 7 and 8, whose paths are equal,
// keep their order. The ".kqf" extension does not keep apfel out of the folded sort.
TEST(SortTemplateInfoArray, SortsByFoldedNameStably) {
    auto record = [](const std::string& path, const std::string& comment) {
        TemplateInfo info;
        info.Path = path;
        info.Comment = comment;
        return info;
    };
    CTemplateInfoArray array;
    array.Add(record("/t/Zebra.kqt", "1"));
    array.Add(record("/t/ä.kqt", "2"));
    array.Add(record("/t/b.kqt", "3"));
    array.Add(record("/t/Ä.kqt", "4"));
    array.Add(record("/t/a.kqt", "5"));
    array.Add(record("/t/y/B.kqt", "6"));
    array.Add(record("/t/x/B.kqt", "7"));
    array.Add(record("/t/x/B.kqt", "8"));
    array.Add(record("/t/apfel.kqf", "9"));
    SortTemplateInfoArray(array);
    std::string order;
    for (const TemplateInfo& info : array) order += info.Comment;
    // Keys compare bytewise after folding: "a", "apfel", the "b"s, "zebra", then "ä" and
    // "Ä" as one name. Equal names go by path ("Ä" has the lower bytes), equal paths keep
    // their order.
    EXPECT_EQ(order, "593786142");
}

// With no active layout, the result is false. Paths are compared as plain strings, so a different
// case or a "./" does not match.
TEST(IsActiveDocumentFile, ComparesTheOpenLayoutsPathExactly) {
    test::TemplateApplicationState app;
    ScopedHostService<ApplicationState> installed(&app);
    EXPECT_FALSE(IsActiveDocumentFile("/home/u/a.kqf"));
    CLayoutSetting layout(true);
    layout.Texts().documentPath = "/home/u/a.kqf";
    app.active = &layout;
    EXPECT_TRUE(IsActiveDocumentFile("/home/u/a.kqf"));
    EXPECT_FALSE(IsActiveDocumentFile("/home/u/A.kqf"));
    EXPECT_FALSE(IsActiveDocumentFile("/home/u/./a.kqf"));
}

// ScopedEnv sets the user folder variable for this scope only, and the templates folder is
// "Templates" inside it.
TEST(GetTemplateFolder, IsTemplatesInTheUserFolder) {
    test::TestRoot root;
    test::ScopedEnv user("VELLICOREX_USER_DIR", root.Path().string());
    EXPECT_EQ(GetTemplateFolder(), root.Path() / "Templates");
}

}  // namespace
}  // namespace vx
