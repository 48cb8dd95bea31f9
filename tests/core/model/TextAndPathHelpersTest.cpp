/*
 * Checks CountDisplayChars, which counts code points without CR or LF and counts each stray or cut
 * byte as one, and checks FileExists and GetParentFolderName against a real file made under the
 * path of a test::TestRoot.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "model/TextAndPathHelpers.h"
#include "support/TestFolders.h"

namespace vx {
namespace {

TEST(TextAndPathHelpers, CountDisplayCharsCountsCodePointsWithoutLineBreaks) {
    struct Case { const char* text; size_t chars; };
    // Traced: "ab\r\ncd" drops both line-break bytes and gives 4, and the lone 0xFF byte between a
    // and b counts as one character, giving 3.
    for (const Case& c : {Case{"ab\r\ncd", 4}, Case{"Größe\r\n€", 6}, Case{"a\xFF" "b", 3}, Case{"", 0},
                          Case{"\r\n\r\n", 0}, Case{"\xE2\x82", 2} /* a cut sequence: two bytes */,
                          Case{"日本語", 3}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CountDisplayChars(c.text), c.chars);
    }
}

TEST(TextAndPathHelpers, FileExistsAndParentFolderName) {
    test::TestRoot root;
    const auto file = root.Path() / "Photos" / "a.jpg";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(file.parent_path()));
    EXPECT_FALSE(FileExists(root.Path() / "Photos" / "*.jpg"));
    EXPECT_FALSE(FileExists(""));

    // In every case shown the result starts with a slash and names only the nearest folder, so a
    // bare file name gives "/".
    EXPECT_EQ(GetParentFolderName(file), "/Photos");
    EXPECT_EQ(GetParentFolderName("/a.jpg"), "/");
    EXPECT_EQ(GetParentFolderName("a.jpg"), "/");
    EXPECT_EQ(GetParentFolderName("Urlaub/a.jpg"), "/Urlaub");
}

}  // namespace
}  // namespace vx
