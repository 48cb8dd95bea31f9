/*
 * Tests the font family list behind a font combo box: which families it keeps when asked for
 * outline fonts only, how it sorts them, and how a refill keeps the current choice or, when that
 * family is gone, keeps its name as the window text. It also checks the combo's text lookup, the
 * floor on the entry height and a fill from the machine's installed families.
 */
#include "dialogs/FontList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vx::dialogs {
namespace {

// Only the first of these survives Fill(kFamilies, true) below, although the third is marked
// outline too.
const std::vector<FontFamilyInfo> kFamilies = {
    {"DejaVu Sans", true}, {"Fixed", false}, {"A Name Far Too Long For A Layout File", true}};

TEST(FontList, ListsOutlineFamiliesOnly) {
    FontList list;
    list.Fill(kFamilies, true);
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.Entries()[0].faceName, "DejaVu Sans");
    EXPECT_EQ(list.Entries()[0].kind, kFontKindOutline);
    EXPECT_EQ(list.Combo().CurText(), "DejaVu Sans");  // the first entry when nothing was chosen
}

TEST(FontList, RefillKeepsAListedChoiceAndTheTextOfAnUnlistedOne) {
    FontList list;
    // Given out of order; the combo holds them sorted, so DejaVu Sans ends up at index 0.
    list.Fill({{"Liberation Serif", true}, {"DejaVu Sans", true}});
    EXPECT_EQ(list.Combo().Find("DejaVu Sans", true), 0);  // sorted
    EXPECT_EQ(list.Combo().Find("Liberation Serif", true), 1);
    list.Combo().SelectByText("Liberation Serif", true);
    // kFamilies holds no Liberation Serif, so its entry goes but its name stays as the shown text.
    list.Fill(kFamilies);
    EXPECT_EQ(list.Combo().Find("Liberation Serif", true), -1);
    EXPECT_EQ(list.Combo().CurText(), "Liberation Serif");  // kept as the window text
    list.Fill({{"Liberation Serif", true}, {"DejaVu Sans", true}});
    EXPECT_EQ(list.Combo().CurText(), "Liberation Serif");
}

TEST(ComboEntries, SelectsByTextExactOrPrefixIgnoringCase) {
    ComboEntries c;
    c.Assign({"DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif"});
    // With exact false, "dejavu s" matches the first entry as a prefix; with true it must be the
    // whole name, in any case.
    EXPECT_EQ(c.SelectByText("dejavu s", false), 0);
    EXPECT_EQ(c.SelectByText("dejavu sans mono", true), 1);
    EXPECT_EQ(c.SelectByText("dejavu s", true), -1);
    EXPECT_EQ(c.CurText(), "dejavu s");  // no entry chosen: the text typed
}

TEST(FontList, EntryHeightIsAtLeastFifteen) {
    EXPECT_EQ(FontListEntryHeight(), 15);
    // FontListItemHeight is a global, so it is set back to 0 to leave later tests with the floor
    // of 15.
    FontListItemHeight = 19;
    EXPECT_EQ(FontListEntryHeight(), 19);
    FontListItemHeight = 0;
}

TEST(FontList, TheMachinesFontsIncludeDejaVuSans) {
    // Reads the real system's fonts, so this passes only where DejaVu Sans is installed.
    const auto families = InstalledFontFamilies();
    const auto it = std::find_if(families.begin(), families.end(),
                                 [](const FontFamilyInfo& f) { return f.name == "DejaVu Sans"; });
    ASSERT_NE(it, families.end());
    EXPECT_TRUE(it->outline);
    FontList list;
    list.Fill(families);
    EXPECT_GE(list.Combo().Find("DejaVu Sans", true), 0);
}

}  // namespace
}  // namespace vx::dialogs
