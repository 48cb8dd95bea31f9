/*
 * Tests NumEditRules, the checks a numeric edit field applies. IsValidText judges a whole text,
 * and OnChar and OnDelete judge one key against the text and selection. OnLeave corrects the text
 * when the field is left, and MayHold says whether typing could have made a text. A key result
 * accepts, refuses, or refuses and names a replacement such as a formatted limit. The format code
 * sets the decimals: code 1 two, code 2 three, code 5 one, code 7 none.
 */
#include "dialogs/NumEditRules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/TestFolders.h"

namespace vx::dialogs {
namespace {

// Sets range, whole-number flag, format code and leave check; the fifth argument is 9 in every
// test here.
NumEditRules Rules(double min, double max, bool whole = false, int16_t code = 1, bool checkOnLeave = false) {
    NumEditRules r;
    r.SetParams(min, max, whole, code, 9, checkOnLeave);
    return r;
}

struct ValidCase {
    const char* text;
    double min, max;
    bool whole;
    int16_t code;
    bool valid;
};

// Rows give text, range, whole flag and format code, with whether IsValidText accepts the text;
// the plain and German-locale tests share the table.
void CheckValidTable() {
    // Empty text and a leading space pass. A minus needs a negative minimum and must come first. A
    // lone point passes only when decimals are allowed, and 1.255 fits code 2's three decimals but
    // not code 1's two.
    const std::vector<ValidCase> cases = {
        {"", 0, 100, false, 1, true},         {" 12", 0, 100, false, 1, true},
        {"1 2", 0, 100, false, 1, false},     {"-5", 0, 100, false, 1, false},
        {"-5", -180, 180, false, 1, true},    {"5-", -180, 180, false, 1, false},
        {"1.2.3", 0, 100, false, 1, false},   {"+5", 0, 100, false, 1, false},
        {".", 0, 100, true, 1, false},        {".", 0, 100, false, 1, true},
        {"1.25", 0, 100, false, 1, true},     {"1.25", 0, 100, false, 5, false},
        {"1.2", 0, 100, false, 5, true},      {"1.255", 0, 100, false, 2, true},
        {"1.255", 0, 100, false, 1, false},   {"1.2555", 0, 100, false, 7, true},
        {"100.5", 0, 100, false, 1, false},   {"100", 0, 100, false, 1, true},
        {"12a", 0, 100, false, 1, false},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " code " + std::to_string(c.code));
        EXPECT_EQ(Rules(c.min, c.max, c.whole, c.code).IsValidText(c.text), c.valid);
    }
}

TEST(NumEditRules, ValidTextsFollowFormatSignAndRange) { CheckValidTable(); }

// A German locale makes the comma the decimal sign, so passing the same table shows parsing and
// formatting keep the point; the test is skipped where that locale is missing.
TEST(NumEditRules, ValidTextsIgnoreTheProcessLocale) {
    test::ScopedLocale german("de_DE.UTF-8");
    if (!german.Active()) GTEST_SKIP() << "de_DE.UTF-8 not installed";
    CheckValidTable();
    EXPECT_EQ(Rules(0, 812.8).LimitText(812.8), "812.80");
}

// Limits are cut, not rounded: 812.8 without decimals gives 812, and -180.9 in a whole-number
// field gives -180.
TEST(NumEditRules, LimitTextsFollowTheFormatCode) {
    EXPECT_EQ(Rules(0, 812.8, false, 1).LimitText(812.8), "812.80");
    EXPECT_EQ(Rules(0, 812.8, false, 2).LimitText(812.8), "812.800");
    EXPECT_EQ(Rules(0, 812.8, false, 5).LimitText(812.8), "812.8");
    EXPECT_EQ(Rules(0, 812.8, false, 7).LimitText(812.8), "812");
    EXPECT_EQ(Rules(0, 812.8, true, 1).LimitText(812.8), "812");
    EXPECT_EQ(Rules(-180, 180, true, 1).LimitText(-180.9), "-180");
}

// One key applied with the selection from..to; wouldBe is the text the key would leave, whether
// the rules accept it or not.
struct KeyCase {
    const char* label;
    NumEditRules rules;
    const char* text;
    long from, to;
    char32_t key;  // 0x7F: Delete
    bool accept;
    const char* replace;  // nullptr: none
    const char* wouldBe;
};

TEST(NumEditRules, KeysGiveTheTextTheFieldShows) {
    // Typing 0 after 50 would make 500, over 100, so the key is refused and the text replaced by
    // the maximum in code 1's format, 100.00. A 5 under a positive minimum is accepted, since more
    // digits may follow.
    const std::vector<KeyCase> cases = {
        {"above the maximum gives the maximum", Rules(0, 100), "50", 2, 2, '0', false, "100.00", "500"},
        {"a third decimal is dropped", Rules(0, 100), "1.25", 4, 4, '3', false, nullptr, "1.253"},
        {"Backspace removes before the caret", Rules(-180, 180, true), "12", 2, 2, '\b', true, nullptr, "1"},
        {"Backspace at the start changes nothing", Rules(0, 100), "12", 0, 0, '\b', true, nullptr, "12"},
        {"a selection is replaced", Rules(0, 100), "12", 0, 1, '9', true, nullptr, "92"},
        {"Delete at the end changes nothing", Rules(0, 100), "12", 2, 2, 0x7F, true, nullptr, "12"},
        {"deleting everything leaves empty", Rules(10, 100), "12", 0, 2, 0x7F, true, nullptr, ""},
        {"Backspace on a selection", Rules(10, 100), "12", 0, 2, '\b', true, nullptr, ""},
        {"a positive minimum lets typing start", Rules(10, 100), "", 0, 0, '5', true, nullptr, "5"},
        {"below a negative minimum gives it", Rules(-180, 180, true), "-18", 3, 3, '1', false, "-180", "-181"},
        {"a letter is dropped", Rules(0, 100), "1", 1, 1, 'a', false, nullptr, "1a"},
        {"a control character is dropped", Rules(0, 100), "1", 1, 1, 0x16, false, nullptr, "1"},
        {"minus at minimum 0 is dropped", Rules(0, 100), "", 0, 0, '-', false, nullptr, "-"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.label);
        const NumEditKeyResult r =
            c.key == 0x7F ? c.rules.OnDelete(c.text, c.from, c.to) : c.rules.OnChar(c.text, c.from, c.to, c.key);
        EXPECT_EQ(r.accept, c.accept);
        EXPECT_EQ(r.replace.value_or("<none>"), c.replace ? c.replace : "<none>");
        if (c.key == 0x7F) {
            EXPECT_EQ(TextAfterDelete(c.text, c.from, c.to), c.wouldBe);
        } else if (c.key != 0x16) {
            EXPECT_EQ(TextAfterChar(c.text, c.from, c.to, c.key), c.wouldBe);
        }
    }
}

// Types keys one by one at the end of the text, as the control applies the results.
std::string TypeAtEnd(const NumEditRules& rules, std::string text, std::u32string_view keys) {
    // Each key lands at the end with an empty selection; an accepted key may be swapped for
    // typeInstead, and a refused key with a replacement sets the whole text.
    for (char32_t key : keys) {
        const long end = static_cast<long>(text.size());
        const NumEditKeyResult r = rules.OnChar(text, end, end, key);
        if (r.accept)
            text = TextAfterChar(text, end, end, r.typeInstead ? r.typeInstead : key);
        else if (r.replace)
            text = *r.replace;
    }
    return text;
}

TEST(NumEditRules, TypedCommaActsAsThePoint) {
    struct TypedCase {
        const char* label;
        NumEditRules rules;
        std::u32string_view keys;
        const char* shown;
    };
    // Tracing 100,5 in a 0..100 field: 100 and the comma, typed as a point, are accepted, then
    // 100.5 exceeds the maximum and the text becomes 100.00.
    const std::vector<TypedCase> cases = {
        {"a decimal comma", Rules(0, 812.8), U"10,5", "10.5"},
        {"the same as the point", Rules(0, 812.8), U"10.5", "10.5"},
        {"a leading comma", Rules(0, 812.8), U",25", ".25"},
        {"decimals still counted", Rules(0, 812.8), U"10,555", "10.55"},
        {"one decimal for code 5", Rules(0, 812.8, false, 5), U"10,55", "10.5"},
        {"a second comma is dropped", Rules(0, 812.8), U"1,2,3", "1.23"},
        {"a comma after a point is dropped", Rules(0, 812.8), U"1.2,3", "1.23"},
        {"a whole-numbers field refuses it", Rules(-180, 180, true), U"12,", "12"},
        {"the range still holds", Rules(0, 100), U"100,5", "100.00"},
        {"a sign first", Rules(-180, 180), U"-0,5", "-0.5"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(TypeAtEnd(c.rules, "", c.keys), c.shown);
    }

    // The control types the point in place of the comma, over a selection too; a point
    // itself goes through unchanged.
    const NumEditKeyResult comma = Rules(0, 100).OnChar("12", 0, 2, U',');
    EXPECT_TRUE(comma.accept);
    EXPECT_EQ(comma.typeInstead, U'.');
    EXPECT_EQ(Rules(0, 100).OnChar("12", 2, 2, U'.').typeInstead, char32_t(0));
    // A comma after an existing point is refused outright, with no character typed in its place.
    const NumEditKeyResult refused = Rules(0, 100).OnChar("1.2", 3, 3, U',');
    EXPECT_FALSE(refused.accept);
    EXPECT_EQ(refused.typeInstead, char32_t(0));
}

TEST(NumEditRules, LeavingChecksTheRangeOnlyWhenAsked) {
    // With the leave check on, 5 and 500 move to the nearer limit, 10.00 and 100.00, while
    // in-range or empty text stays as it is.
    const NumEditRules checking = Rules(10, 100, false, 1, true);
    EXPECT_EQ(checking.OnLeave("5").value_or("<none>"), "10.00");
    EXPECT_EQ(checking.OnLeave("500").value_or("<none>"), "100.00");
    EXPECT_FALSE(checking.OnLeave("50").has_value());
    EXPECT_FALSE(checking.OnLeave("").has_value());
    EXPECT_FALSE(Rules(10, 100).OnLeave("5").has_value());
}

TEST(NumEditRules, FieldMayHoldOnlyTextAKeyCouldHaveMade) {
    const NumEditRules r = Rules(10, 100);
    // 5 may stand under a minimum of 10 because more digits could follow, but 999 and -999 lie
    // beyond anything a key would allow.
    EXPECT_TRUE(r.MayHold("5"));
    EXPECT_TRUE(r.MayHold(""));
    EXPECT_FALSE(r.MayHold("999"));
    EXPECT_FALSE(r.MayHold("abc"));
    EXPECT_FALSE(Rules(-180, 180).MayHold("-999"));
}

TEST(NumEditRules, SelectionsOutsideTheTextAreClamped) {
    // From 5 and to -3 are clamped into the text and ordered, so all of 12 is replaced by 7; a
    // deletion at 9..9 clamps to the end and removes nothing.
    EXPECT_EQ(TextAfterChar("12", 5, -3, '7'), "7");
    EXPECT_EQ(TextAfterDelete("12", 9, 9), "12");
}

}  // namespace
}  // namespace vx::dialogs
