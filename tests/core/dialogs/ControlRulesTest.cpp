/*
 * Tests the pure rules behind the dialog controls, each called directly without any window. The
 * rules cover which list entries bit zero of their item data disables, how tall a popup grows, and
 * which entry is restored after a disabled one is confirmed. They also cover drop-down width from
 * text widths, combo position and screen edge, striped and highlighted list rows, and how icon
 * pixels are greyed. The last two cover the icon button's six colour slots and its look from the
 * hover, press and passive states.
 */
#include "dialogs/ControlRules.h"
#include "dialogs/DisabledItemRules.h"
#include "dialogs/IconButtonRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx::dialogs {
namespace {

// Only bit zero counts, so 3 is enabled and 2 is disabled. Indices outside the data, such as -1
// and 4, count as enabled.
TEST(DisabledItemRules, EntriesWithoutBitZeroAreDisabled) {
    const std::vector<uintptr_t> data = {1, 0, 3, 2};
    EXPECT_TRUE(IsItemEnabled(data, 0));
    EXPECT_FALSE(IsItemEnabled(data, 1));
    EXPECT_TRUE(IsItemEnabled(data, 2));
    EXPECT_FALSE(IsItemEnabled(data, 3));
    EXPECT_TRUE(IsItemEnabled(data, -1));
    EXPECT_TRUE(IsItemEnabled(data, 4));
}

// Rows are entry count plus one, capped at 15: 3 gives 4 and 30 gives 15.
TEST(DisabledItemRules, PopupIsOneRowTallerUpToFifteen) {
    EXPECT_EQ(PopupRows(0), 1);
    EXPECT_EQ(PopupRows(3), 4);
    EXPECT_EQ(PopupRows(14), 15);
    EXPECT_EQ(PopupRows(30), 15);
}

// Confirming disabled entry 1 gives back previous entry 2. Confirming enabled entry 0 returns
// nothing, so the selection stands.
TEST(DisabledItemRules, ConfirmingAGreyEntryRestoresThePreviousOne) {
    const std::vector<uintptr_t> data = {1, 0, 1};
    EXPECT_EQ(RestoreAfterConfirm(data, 1, 2), 2);
    EXPECT_FALSE(RestoreAfterConfirm(data, 0, 2).has_value());
}

TEST(DropDownWidth, FollowsEntriesComboAndScreen) {
    // combo 100 wide at x 50, scroll bar 15, screen right 1280
    EXPECT_EQ(DropDownWidth({40, 60}, 100, 15, 50, 1280), 100);
    EXPECT_EQ(DropDownWidth({40, 300}, 100, 15, 50, 1280), 315);
    EXPECT_EQ(DropDownWidth({85}, 100, 15, 50, 1280), 100);  // exactly W - scroll bar
    // At x 1100 only 1280 - 1100 = 180 remain before the screen edge, which caps the width.
    EXPECT_EQ(DropDownWidth({300}, 100, 15, 1100, 1280), 180);
    EXPECT_EQ(DropDownWidth({}, 100, 15, 50, 1280), 100);
    EXPECT_EQ(DropDownWidth({0, 0}, 100, 15, 50, 1280), 100);
}

TEST(ListRowStyle, StripesKeepOneParityAndHighlightFollowsFocus) {
    const ListPalette p{{255, 255, 255}, {0, 0, 0}, {50, 100, 200}, {255, 255, 254}};
    // Even rows are striped grey and odd rows use the window colour, whatever the row count (6 is
    // grey, 7 is window).
    EXPECT_EQ(ListRowStyle(0, false, false, true, false, p).background, kStripeGrey);
    EXPECT_EQ(ListRowStyle(1, false, false, true, false, p).background, p.window);
    EXPECT_EQ(StripeColour(6, p), kStripeGrey);
    EXPECT_EQ(StripeColour(7, p), p.window);
    EXPECT_TRUE(ListRowStyle(1, true, false, true, false, p).highlighted);
    EXPECT_EQ(ListRowStyle(1, true, false, true, false, p).text, p.highlightText);
    // A selected row is highlighted only while the fourth or fifth flag is set. The third flag
    // highlights a row on its own.
    EXPECT_FALSE(ListRowStyle(2, true, false, false, false, p).highlighted);
    EXPECT_TRUE(ListRowStyle(2, true, false, false, true, p).highlighted);
    EXPECT_TRUE(ListRowStyle(2, false, true, false, false, p).highlighted);
}

TEST(MakeGreyIcon, GreysColoursAndKeepsBlackAndAlpha) {
    // Pixels are in blue, green, red, alpha order, so the first pixel is pure red.
    std::vector<uint8_t> px = {
        0, 0, 255, 255,     // red
        0, 0, 0, 200,       // black
        30, 200, 10, 128,   // R 10, G 200, B 30
        255, 255, 255, 0,   // white, transparent
    };
    MakeGreyIcon(px);
    // Grey is a weighted sum that is truncated, not rounded. Red 255 gives 76. The third pixel
    // gives 0.299·10 + 0.587·200 + 0.114·30 ≈ 123.8, so 123. Alpha is kept every time.
    EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4), (std::vector<uint8_t>{76, 76, 76, 255}));
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 4, px.begin() + 8), (std::vector<uint8_t>{0, 0, 0, 200}));
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 8, px.begin() + 12), (std::vector<uint8_t>{123, 123, 123, 128}));
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 12, px.end()), (std::vector<uint8_t>{255, 255, 255, 0}));
}

TEST(IconButtonColours, IndexAboveFiveChangesNothing) {
    // The six slots alternate the two colours, the first colour at even indices. Set returns 0 on
    // success and 3 for an index above five.
    IconButtonColours c(0xC0C0C0, 0x000000);
    EXPECT_EQ(c.Set(6, 0x0000FF), 3);
    for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(c.Get(i), i % 2 ? 0x000000u : 0xC0C0C0u) << i;
    EXPECT_EQ(c.Set(0, 0xB4B4B4), 0);
    EXPECT_EQ(c.Get(0), 0xB4B4B4u);
}

// An idle icon is shown until hover. Hover shows the normal icon with a raised border and
// background 0, and pressing sinks the border. Passive mode ignores presses and draws a border
// only when the button has text.
TEST(IconButtonRules, LookFollowsHoverPressAndPassiveMode) {
    IconButtonState s;
    s.hasIdleIcon = true;
    EXPECT_FALSE(IconButtonLookFor(s).normalIcon);
    EXPECT_FALSE(IconButtonLookFor(s).raisedBorder);
    s.hovered = true;
    EXPECT_TRUE(IconButtonLookFor(s).normalIcon);
    EXPECT_TRUE(IconButtonLookFor(s).raisedBorder);
    EXPECT_EQ(IconButtonLookFor(s).background, 0);
    s.pressed = true;
    EXPECT_TRUE(IconButtonLookFor(s).sunkenBorder);
    IconButtonState passive;
    passive.passive = true;
    passive.pressed = true;
    EXPECT_FALSE(IconButtonLookFor(passive).pressed);
    EXPECT_FALSE(IconButtonLookFor(passive).raisedBorder);  // no text: no border
    passive.hasText = true;
    EXPECT_TRUE(IconButtonLookFor(passive).raisedBorder);
}

}  // namespace
}  // namespace vx::dialogs
