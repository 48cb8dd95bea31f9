/*
 * Tests the file dialog rules: which layout file names are accepted, how filter strings from the
 * string table become case-insensitive GTK patterns, and how a pattern the dialog appended to a
 * typed name is removed again. Every test runs a table of cases and streams the input on failure,
 * so the failing case is named.
 */
#include <gtest/gtest.h>

#include "document/FileDialogRules.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {

// Names are refused when their stem is empty or only spaces, or when they contain ; % " * or a
// comma. Names without an extension, and those with non-ASCII letters, pass.
TEST(FileDialogRules, LayoutFileNames) {
    const struct Case {
        const char* path;
        bool accepted;
    } cases[] = {
        {"/home/u/Plan.kqf", true},   {"/home/u/Urlaub 2026", true}, {"/home/u/   .kqf", false},
        {"/home/u/   ", false},       {"/home/u/a;b.kqf", false},     {"/home/u/50%.kqf", false},
        {"/home/u/.kqf", false},      {"/home/u/", false},            {"/home/u/a\"b", false},
        {"/home/u/a*b.kqf", false},   {"/home/u/a,b.kqf", false},     {"/home/u/Übersicht.kqf", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAcceptableLayoutFileName(c.path), c.accepted) << c.path;
}

// Each extension letter becomes a bracket of its lower and upper case, so kqf turns into
// [kK][qQ][fF], while *.* stays as it is. The trailing "||" end mark, and a newline after it, are
// dropped; an upper-case extension such as PNG gives the same bracket pattern.
TEST(FileDialogRules, FiltersBecomeCaseInsensitiveGtkFilters) {
    const struct Case {
        std::string table;
        std::string dialog;
    } cases[] = {
        {LoadString(IDS_LAYOUT_FILTER), "Layout Files(*.kqf)|*.[kK][qQ][fF]"},
        {LoadString(IDS_IMAGE_FILTER),
         "Alle Bilder|*.[eE][pP][sS];*.[tT][iI][fF][fF];*.[tT][iI][fF];*.[jJ][pP][gG];*.[jJ][pP][eE][gG];"
         "*.[bB][mM][pP];*.[eE][fF][fF]"},
        {LoadString(IDS_IMAGE_FILTER_ALL).substr(0, 18) + "*.PNG||\n", "Alle Bilder|*.[eE][pP][sS];*.[pP][nN][gG]"},
        {"A|*.kqt|B|*.*||", "A|*.[kK][qQ][tT]|B|*.*"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToDialogFilter(c.table), c.dialog) << c.table;
}

// The toolkit appends the first pattern to a name typed without extension: no pattern
// reaches a file name, and what the user typed stays as typed.
TEST(FileDialogRules, NoFilterPatternReachesAFileName) {
    const std::string layouts = ToDialogFilter(LoadString(IDS_LAYOUT_FILTER));
    const std::string two = "A|*.[kK][qQ][tT];*.[jJ][pP][gG]|B|*.*";
    const struct Case {
        const std::string& filter;
        const char* chosen;
        const char* kept;
    } cases[] = {
        {layouts, "/home/u/xy.[kK][qQ][fF]", "/home/u/xy"},
        {layouts, "/home/u/x;y.[kK][qQ][fF]", "/home/u/x;y"},
        {layouts, "/home/u/xy.[kK][qQ][fF].[kK][qQ][fF]", "/home/u/xy"},
        {layouts, "/home/u/xy.kqf", "/home/u/xy.kqf"},
        {layouts, "/home/u/xy.KQF", "/home/u/xy.KQF"},
        {layouts, "/home/u/Plan [kK].kqf", "/home/u/Plan [kK].kqf"},
        {layouts, "/home/u/.[kK][qQ][fF]", "/home/u/.[kK][qQ][fF]"},
        {two, "/a/b.[jJ][pP][gG]", "/a/b"},
        {two, "/a/b.[kK][qQ][tT]", "/a/b"},
        {two, "/a/b.x", "/a/b.x"},
    };
    // A trailing dot plus any pattern of the filter's first entry is removed, repeatedly, as the
    // doubled case shows. A literal extension in any case, brackets elsewhere in the name, and a
    // name that is nothing but the pattern are all kept.
    for (const Case& c : cases)
        EXPECT_EQ(WithoutFilterPattern(c.chosen, c.filter), std::filesystem::path(c.kept)) << c.chosen;
}

}  // namespace
}  // namespace vx
