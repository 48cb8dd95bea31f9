/*
 * Tests the paper-size table lookup and the conversion from tenths of a millimetre to layout
 * units. Lookup returns its sizes through out parameters, length first, and leaves them alone on a
 * miss. The conversion tests run once per locale, in C and in a German locale whose comma decimal
 * separator must not change the result. A locale missing on the system skips its run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/PaperSizes.h"
#include "support/TestFolders.h"

namespace vx {
namespace {

TEST(LookupPaperSize, FindsTheDriverIdsOfTheTable) {
    struct Case { int32_t id; int32_t width, length; };
    const std::vector<Case> cases = {
        {9, 2100, 2970}, {8, 2970, 4200}, {1, 2159, 2794}, {600, 11180, 15800},
        {652, 10300, 7280}, {610, 8636, 11176}, {13, 1820, 2570},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int32_t length = -1, width = -1;
        // The outputs are passed length first, then width.
        EXPECT_TRUE(LookupPaperSize(c.id, length, width));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(length, c.length);
    }
}

TEST(LookupPaperSize, UnknownIdLeavesTheOutputsUntouched) {
    // Zero, a negative id and ids next to known ones are all unknown.
    for (int32_t id : {10, 0, -1, 11, 653}) {
        SCOPED_TRACE(id);
        int32_t length = 77, width = 88;
        EXPECT_FALSE(LookupPaperSize(id, length, width));
        EXPECT_EQ(length, 77);
        EXPECT_EQ(width, 88);
    }
}

class TenthsMmConversion : public testing::TestWithParam<const char*> {
protected:
    // Built from the test parameter; Active() tells whether that locale could be set here.
    test::ScopedLocale mLocale{GetParam()};
};

TEST_P(TenthsMmConversion, GivesWhatTheMillimetreTextParsesTo) {
    if (!mLocale.Active()) GTEST_SKIP() << GetParam() << " not installed";
    // At 360 units per inch, 2970 tenths of a millimetre give 4209.4, stored as 4209, and 2100
    // give 2976.4, stored as 2976. The result holds length, then width.
    EXPECT_EQ(TenthsMmToLayoutUnits(2100, 2970), (PaperLengthAndWidth{4209, 2976}));
    // Letter: 215.9 mm = 8.5 inch exactly.
    EXPECT_EQ(TenthsMmToLayoutUnits(2159, 2794), (PaperLengthAndWidth{3960, 3060}));
    // A zero length stays 0, while one tenth of a millimetre, about 0.14 units, still gives 1.
    EXPECT_EQ(TenthsMmToLayoutUnits(0, 1), (PaperLengthAndWidth{1, 0}));
}

TEST_P(TenthsMmConversion, PaperIdFormOrientsAndFillsMissingLengths) {
    if (!mLocale.Active()) GTEST_SKIP() << GetParam() << " not installed";
    struct Case { int32_t id; int orientation; int32_t length, width; LayoutPoint paper; };
    // The paper point is width, then length: portrait puts the shorter side in x, and orientation
    // 2 swaps the two. Id 8's 4200 becomes 5952.8, giving 5953, so values round to nearest.
    const std::vector<Case> cases = {
        {9, 1, 2970, 2100, {2976, 4209}},
        {9, 2, 2970, 2100, {4209, 2976}},
        {9, 1, 0, 0, {2976, 4209}},        // from the table
        {9, 2, 2970, 0, {4209, 2976}},     // one missing length takes both from the table
        {1, 1, 2970, 2100, {2976, 4209}},  // given lengths win over the id
        {10, 1, 0, 0, {0, 0}},             // unknown id, nothing to fill in
        {8, 0, 0, 0, {4209, 5953}},        // any orientation but 2 is portrait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << '/' << c.orientation << '/' << c.length << '/' << c.width);
        EXPECT_EQ(TenthsMmToLayoutUnits(c.id, c.orientation, c.length, c.width), c.paper);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, TenthsMmConversion, testing::Values("C", "de_DE.UTF-8"));

}  // namespace
}  // namespace vx
