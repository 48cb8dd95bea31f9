#include <gtest/gtest.h>

#include <string>

#include "OrganizerFolder.h"
#include "templates/TemplateFiles.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

bool NoHiddenEntries(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.') return false;
    return true;
}

TEST(DeleteTemplateFiles, EveryFailedStepLeavesBothInPlace) {
    // Fail each step in turn until none is left to fail.
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        test::OrganizerFolder folder;
        const auto before = folder.Snapshot();
        FailTemplateFileStepForTests(step);
        const bool deleted = DeleteTemplateFiles(folder.templates / "Foto.kqt");
        FailTemplateFileStepForTests(0);
        if (!deleted) {
            EXPECT_EQ(folder.Snapshot(), before);
            ASSERT_LT(step, 50);
            continue;
        }
        // Once deleting has begun it finishes; a picture that could not go stays where it
        // was, and so does everything of other templates.
        EXPECT_FALSE(fs::exists(folder.templates / "Foto.kqt"));
        EXPECT_TRUE(fs::exists(folder.templates / "Reise" / "c.jpg"));
        auto after = folder.Snapshot();
        for (const char* picture : {"Templates/Foto/a.jpg", "Templates/Foto/b.jpg", "Templates/Foto/s.jpg"})
            if (after.count(picture)) {
                EXPECT_EQ(after[picture], before.at(picture)) << picture;
            }
        if (step > 8) {
            EXPECT_FALSE(fs::exists(folder.templates / "Foto"));
            EXPECT_TRUE(NoHiddenEntries(folder.templates));
            break;
        }
    }
}

TEST(DeleteTemplateFiles, TakesOnlyThePicturesTheTemplateNames) {
    // The user's own files in the picture folder, in a folder below it, and pictures the
    // template names outside it (an absolute folder, a way up) all stay, byte for byte.
    test::OrganizerFolder folder;
    const fs::path t = folder.templates;
    test::WriteFile(t / "Foto" / "eigenes.jpg", "the user's own");
    test::WriteFile(t / "Foto" / "Ordner" / "a.jpg", "below");
    const fs::path outside = folder.Root() / "Bilder";
    test::WriteFile(outside / "weit.jpg", "outside");
    test::WriteFile(t / "weg.jpg", "beside");
    test::WriteFile(t / "Fern.kqt",
                    test::OrganizerTemplate("<NameMyTemplate>\"MyTemp\"</NameMyTemplate>\n",
                                            {{"", "x.jpg"}}));
    // The template names its pictures through every form a file may hold.
    std::string fern = test::ReadFileBytes(t / "Fern.kqt");
    fern.replace(fern.find("</object>"), 9,
                 "<image>\n<Dir>\"" + outside.string() + "/\"</Dir>\n<File>\"weit.jpg\"</File>\n</image>\n"
                 "<image>\n<RelativeDir>\"./Fern/../\"</RelativeDir>\n<File>\"weg.jpg\"</File>\n</image>\n"
                 "<image>\n<RelativeDir>\"./Fern/\"</RelativeDir>\n<File>\"..\"</File>\n</image>\n"
                 "<image>\n<RelativeDir>\".\\Fern\\\"</RelativeDir>\n<File>\"f.jpg\"</File>\n</image>\n</object>");
    test::WriteFile(t / "Fern.kqt", fern);
    test::WriteFile(t / "Fern" / "f.jpg", "picture");
    test::WriteFile(t / "Fern" / "x.jpg", "not this template's folder: named in the templates folder");
    test::WriteFile(t / "Fern" / "notiz.txt", "keep");
    auto before = folder.Snapshot();

    EXPECT_TRUE(DeleteTemplateFiles(t / "Foto.kqt"));
    EXPECT_TRUE(DeleteTemplateFiles(t / "Fern.kqt"));
    auto after = folder.Snapshot();
    for (const char* gone : {"Templates/Foto.kqt", "Templates/Foto/a.jpg", "Templates/Foto/b.jpg",
                             "Templates/Foto/s.jpg", "Templates/Fern.kqt", "Templates/Fern/f.jpg"}) {
        EXPECT_EQ(after.count(gone), 0u) << gone;
        before.erase(gone);
    }
    EXPECT_EQ(after, before);
    EXPECT_TRUE(NoHiddenEntries(t));

    // With nothing of the user's left, the folder goes with the template.
    fs::remove(t / "Fern" / "x.jpg");
    fs::remove(t / "Fern" / "notiz.txt");
    test::WriteFile(t / "Fern.kqt", test::OrganizerTemplate("", {{"./Fern/", "f.jpg"}}));
    test::WriteFile(t / "Fern" / "f.jpg", "picture");
    EXPECT_TRUE(DeleteTemplateFiles(t / "Fern.kqt"));
    EXPECT_FALSE(fs::exists(t / "Fern"));
}

TEST(DeleteTemplateFiles, LinksAreRemovedNeverFollowed) {
    test::OrganizerFolder folder;
    const fs::path outside = folder.Root() / "outside";
    test::WriteFile(outside / "keep.jpg", "keep");
    // A picture the template names that is a link goes as a link; a link of the user's stays.
    fs::remove(folder.templates / "Foto" / "a.jpg");
    fs::create_symlink(outside / "keep.jpg", folder.templates / "Foto" / "a.jpg");
    fs::create_symlink(outside / "keep.jpg", folder.templates / "Foto" / "link.jpg");
    fs::create_symlink(outside, folder.templates / "Foto" / "linkedFolder");
    fs::create_symlink(outside, folder.templates / "Reise2");
    test::WriteFile(folder.templates / "Reise2.kqt", "x");

    EXPECT_TRUE(DeleteTemplateFiles(folder.templates / "Foto.kqt"));
    EXPECT_TRUE(DeleteTemplateFiles(folder.templates / "Reise2.kqt"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.templates / "Foto" / "a.jpg")));
    EXPECT_TRUE(fs::is_symlink(folder.templates / "Foto" / "link.jpg"));
    EXPECT_TRUE(fs::is_symlink(folder.templates / "Foto" / "linkedFolder"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.templates / "Reise2")));
    EXPECT_EQ(test::ReadFileBytes(outside / "keep.jpg"), "keep");
    EXPECT_TRUE(NoHiddenEntries(folder.templates));
}

TEST(DeleteTemplateFiles, ATemplateWithoutImagesAndAMissingFile) {
    test::OrganizerFolder folder;
    test::WriteFile(folder.templates / "Leer.kqt", "x");
    EXPECT_TRUE(DeleteTemplateFiles(folder.templates / "Leer.kqt"));
    EXPECT_FALSE(fs::exists(folder.templates / "Leer.kqt"));
    EXPECT_FALSE(DeleteTemplateFiles(folder.templates / "Leer.kqt"));
}

}  // namespace
}  // namespace vx
