/*
 * Checks the layout arithmetic of a print pane with three folding sections. ArrangeSections takes
 * the control rectangles captured from the template, the open state of each section and the client
 * height, and returns a place and visibility for each control plus the sizes of the scroll area.
 * PaneHorizontalScale and RollLengthNumber are checked on their own.
 */
#include <gtest/gtest.h>

#include "printing/PrintPaneSections.h"

namespace vx::test {
namespace {

// The pane's controls at their dialog-unit places, taken one to one as pixels.
std::array<PaneRect, kPaneControlCount> Captured() {
    // Entries follow the kPane control indices: the first is the section 1 button, which keeps its
    // captured top-left of 5, 5 in every arrangement.
    return {{{5, 5, 8, 8},      {15, 5, 65, 10},    {15, 21, 50, 10},   {70, 19, 107, 85},  {15, 36, 50, 10},
             {70, 34, 107, 82}, {15, 51, 50, 10},   {70, 49, 107, 90},  {77, 80, 38, 8},    {118, 76, 11, 14},
             {134, 77, 35, 47}, {70, 66, 107, 31},  {15, 103, 50, 10},  {70, 101, 107, 90}, {15, 120, 50, 10},
             {70, 120, 18, 21}, {92, 120, 18, 21},  {134, 143, 43, 14}, {5, 157, 172, 2},   {5, 162, 8, 8},
             {15, 162, 59, 8},  {15, 177, 50, 10},  {70, 174, 107, 87}, {134, 193, 43, 14}, {5, 207, 172, 2},
             {5, 212, 8, 8},    {15, 212, 78, 8},   {15, 225, 162, 161}, {16, 392, 162, 31}}};
}

TEST(PrintPaneSections, SectionStatesDecidePlaces) {
    struct Case {
        std::array<bool, 3> expanded;
        int clientHeight;
        int separator1, section2Button, profileLabel, separator2, list, scrollHeight;
        bool section1Visible, profileVisible, listVisible;
    };
    // scrollHeight is 0 while everything fits; otherwise it is the bottom of the last control plus
    // 16. For example, with all sections closed the third title sits at 55 with height 8, so 55 +
    // 8 + 16 = 79 exceeds a client height of 60. With all sections open the last control lies 185
    // below the second separator (392 - 207 in the captured rectangles) and is 31 high, giving 217
    // + 185 + 31 + 16.
    const Case cases[] = {
        // All closed: folded to 25 pixels each; the last control is the third title.
        {{false, false, false}, 1000, 25, 30, 177, 50, 225, 0, false, false, false},
        {{false, false, false}, 60, 25, 30, 177, 50, 225, 55 + 8 + 16, false, false, false},
        // Section 1 open: what follows starts at the captured top of the second button.
        {{true, false, false}, 1000, 162, 167, 177, 187, 225, 0, true, false, false},
        {{true, true, true}, 1000, 162, 167, 182, 217, 235, 0, true, true, true},
        {{true, true, true}, 300, 162, 167, 182, 217, 235, 217 + 185 + 31 + 16, true, true, true},
        {{false, true, true}, 1000, 25, 30, 45, 80, 98, 0, false, true, true},
    };
    for (const Case& c : cases) {
        const PaneArrangement a = ArrangeSections(Captured(), c.expanded, {c.clientHeight, 2, 16});
        const auto name = ::testing::Message() << c.expanded[0] << c.expanded[1] << c.expanded[2] << " h "
                                               << c.clientHeight;
        EXPECT_EQ(a.places[kPaneSeparator1], (PanePlace{5, c.separator1, true})) << name;
        EXPECT_EQ(a.places[kPaneSection2Button].y, c.section2Button) << name;
        EXPECT_EQ(a.places[kPaneSeparator2], (PanePlace{5, c.separator2, true})) << name;
        EXPECT_EQ(a.places[kPaneProfileLabel].visible, c.profileVisible) << name;
        if (c.profileVisible) { EXPECT_EQ(a.places[kPaneProfileLabel].y, c.profileLabel) << name; }
        EXPECT_EQ(a.places[kPaneTemplateList].visible, c.listVisible) << name;
        if (c.listVisible) { EXPECT_EQ(a.places[kPaneTemplateList].y, c.list) << name; }
        // Every control of section 1, from the printer label through the last print control, is
        // visible exactly when section 1 is open.
        for (int i = kPanePrinterLabel; i <= kPaneMorePrint; ++i) EXPECT_EQ(a.places[i].visible, c.section1Visible);
        EXPECT_EQ(a.places[kPaneSection1Button], (PanePlace{5, 5, true})) << name;
        EXPECT_TRUE(a.places[kPaneSection3Title].visible);
        EXPECT_EQ(a.scrollHeight, c.scrollHeight) << name;
        // The scroll width is 328 in every case, whatever the section states or the client height.
        EXPECT_EQ(a.scrollWidth, 328) << name;
    }
}

// The template's 183 units narrow only as far as the pane's 332 pixels less two edges.
TEST(PrintPaneSections, TheTemplateNarrowsToThePanesWidth) {
    // The scale stays 1.0 up to 328 pixels, which is 332 less two edges of 2. Wider templates
    // shrink by 328 over their width, and with no edges by 332 over their width. A width of 0 also
    // gives 1.0.
    EXPECT_EQ(PaneHorizontalScale(275, 2), 1.0) << "the template's own font fits";
    EXPECT_EQ(PaneHorizontalScale(328, 2), 1.0);
    EXPECT_DOUBLE_EQ(PaneHorizontalScale(356, 2), 328.0 / 356);
    EXPECT_DOUBLE_EQ(PaneHorizontalScale(400, 0), 332.0 / 400);
    EXPECT_EQ(PaneHorizontalScale(0, 2), 1.0);
}

TEST(PrintPaneSections, RollLengthNumber) {
    // With a second argument of 0 the value is divided by 10 and shown to two places; with 1 it is
    // divided by 254 and shown to three places, so 12700 gives 1270.00 and 50.000, and the sign
    // survives, as -5 giving "-0.50" shows.
    EXPECT_EQ(RollLengthNumber(12700, 0), "1270.00");
    EXPECT_EQ(RollLengthNumber(12700, 1), "50.000");
    EXPECT_EQ(RollLengthNumber(0, 1), "0.000");
    EXPECT_EQ(RollLengthNumber(-5, 0), "-0.50");
}

}  // namespace
}  // namespace vx::test
