/*
 * Tests the status-bar texts. FormatStatusUpdate turns a status code, optional arguments and a
 * layout's view state into a StatusUpdate with an optional message, an optional quick-print pane
 * state and a page-refresh flag, and it records the code for LastStatusCode. QuickPrintPaneText
 * gives the text for a pane state, and StatusPaneWidths divides a bar's width among the panes.
 * Every case builds its own StatusLayout, so zoom, unit and layout mode never carry over from one
 * case to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/StatusTexts.h"
#include "host/Shell.h"
#include "model/CLayoutSetting.h"
#include "model/ViewStateBlock.h"

namespace vx {
namespace {

/// A layout in automatic layout at zoom 1/1 with the given unit.
struct StatusLayout {
    // Members are initialised in declaration order, so layout must stay above block: the
    // constructor takes block from layout.RenewViewState().
    CLayoutSetting layout{true};
    ViewStateBlock& block;
    explicit StatusLayout(int unit = 1) : block(layout.RenewViewState()) {
        layout.SetUnit(static_cast<int16_t>(unit));
        // Free mode 0 is the automatic layout that the quick-print checks below rely on.
        layout.SetFree(0);
    }
};

TEST(StatusTexts, TextsByCode) {
    struct Case {
        const char* name;
        int code;
        Args args;
        int unit;
        int zoomNum, zoomDen;
        std::optional<std::string> text;
    };
    // Units are 1/360 inch, so one mm is 360/25.4 units and 1417 units trace to 99.976, shown as
    // 99.98 mm. Coordinates are divided by the zoom, so 360 at zoom 1/2 becomes 720 units, which
    // is 2.000 inches. Loading leaves out a total of 1 ("Laden 3"), while updating shows it. A
    // first argument of 0 leaves the message empty.
    const std::vector<Case> cases = {
        {"ready", kStatusReady, {}, 1, 1, 1, "Bereit"},
        {"loading 3 of 1", kStatusLoading, {3LL, 1LL}, 1, 1, 1, "Laden 3"},
        {"loading 3 of 12", kStatusLoading, {3LL, 12LL}, 1, 1, 1, "Laden 3 / 12"},
        {"loading 0 keeps the pane", kStatusLoading, {0LL, 12LL}, 1, 1, 1, std::nullopt},
        {"updating 2 of 5", kStatusUpdatingCount, {2LL, 5LL}, 1, 1, 1, "Aktualisieren 2 / 5"},
        {"updating of a total", kStatusUpdating, {2LL, 1LL}, 1, 1, 1, "Aktualisieren 2 / 1"},
        {"updating 0 keeps the pane", kStatusUpdating, {0LL, 4LL}, 1, 1, 1, std::nullopt},
        {"unsupported", kStatusUnsupported, {}, 1, 1, 1, "Bildformat nicht unterstützt."},
        {"unreadable", kStatusUnreadable, {}, 1, 1, 1, "Datei nicht lesbar."},
        {"size out of range", kStatusImageSizeOutOfRange, {}, 1, 1, 1,
         "Die Bildgröße ist außerhalb des gültigen Bereiches."},
        // 1 inch = 360 units; 1 mm = 14.17 units.
        {"position at 1/2 doubles", kStatusCursorPosition, {360LL, 180LL}, 2, 1, 2,
         "X = 2.000 Zoll , Y = 1.000 Zoll"},
        {"position in mm", kStatusCursorPosition, {1417LL, 0LL}, 1, 1, 1, "X = 99.98 mm , Y = 0.00 mm"},
        {"position at zoom 0/1 shows nothing", kStatusCursorPosition, {360LL, 360LL}, 2, 0, 1, std::nullopt},
        {"size in inches names inches", kStatusItemSize, {720LL, 360LL}, 2, 1, 2, "2.000 x 1.000 Zoll"},
        {"size in mm", kStatusItemSize, {1417LL, 1417LL}, 1, 1, 1, "99.98 x 99.98 mm"},
        {"code 9 changes no text", 9, {}, 1, 1, 1, std::nullopt},
        {"code 12 changes no text", 12, {}, 1, 1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusLayout s(c.unit);
        s.block.zoomNumerator = c.zoomNum;
        s.block.zoomDenominator = c.zoomDen;
        // The quick-print switch is off here, so every case below expects a blank quick-print
        // pane.
        const StatusUpdate u = FormatStatusUpdate(c.code, c.args, &s.layout, false);
        EXPECT_EQ(u.message, c.text);
        EXPECT_EQ(u.quickPrintState, std::optional<int>(kQuickPrintBlank));
        // Only the ready code asks for the pages to be refreshed.
        EXPECT_EQ(u.refreshPages, c.code == kStatusReady);
        // The code is recorded even when it produces no text, as with codes 9 and 12.
        EXPECT_EQ(LastStatusCode(), c.code);
    }
}

// With an empty argument list, the loading count and total come from the view state's statusA and
// statusB.
TEST(StatusTexts, ValuesComeFromTheViewStateWithoutArguments) {
    StatusLayout s;
    s.block.statusA = 4;
    s.block.statusB = 9;
    EXPECT_EQ(FormatStatusUpdate(kStatusLoading, {}, &s.layout, false).message, "Laden 4 / 9");
}

TEST(StatusTexts, QuickPrintPaneFollowsLayoutModeAndSwitch) {
    StatusLayout s;
    // With automatic layout and the switch on, the pane turns on even for code 10, which carries
    // no text of its own.
    EXPECT_EQ(FormatStatusUpdate(10, {}, &s.layout, true).quickPrintState, kQuickPrintOn);
    EXPECT_EQ(FormatStatusUpdate(kStatusReady, {}, &s.layout, false).quickPrintState, kQuickPrintBlank);
    // Free layout keeps the pane blank even with the switch on.
    s.layout.SetFree(1);
    EXPECT_EQ(FormatStatusUpdate(kStatusReady, {}, &s.layout, true).quickPrintState, kQuickPrintBlank);

    // A blank pane is 32 spaces, not an empty string.
    const std::string blank(32, ' ');
    EXPECT_EQ(QuickPrintPaneText(kQuickPrintBlank, true), blank);
    EXPECT_EQ(QuickPrintPaneText(kQuickPrintOn, true), "Die Schnelldruckfunktion ist aktiviert.");
    // On and Done show their text only when the second argument is true, but Running shows its
    // text either way.
    EXPECT_EQ(QuickPrintPaneText(kQuickPrintOn, false), blank);
    EXPECT_EQ(QuickPrintPaneText(kQuickPrintDone, true), "Die Schnelldruckfunktion ist aktiviert.");
    EXPECT_EQ(QuickPrintPaneText(kQuickPrintDone, false), blank);
    EXPECT_EQ(QuickPrintPaneText(kQuickPrintRunning, false), "Die Schnelldruckfunktion arbeitet.");
    // An unknown state gives an empty string rather than the 32-space blank.
    EXPECT_EQ(QuickPrintPaneText(13, true), "");
}

TEST(StatusTexts, WithoutALayoutNothingChanges) {
    // Without a layout, FormatStatusUpdate sets neither a message nor a pane state.
    const StatusUpdate u = FormatStatusUpdate(kStatusUnsupported, {}, nullptr, true);
    EXPECT_FALSE(u.message);
    EXPECT_FALSE(u.quickPrintState);
    CLayoutSetting noBlock(true);
    // The check only runs when a fresh layout really has no view state.
    if (!noBlock.GetViewState()) { EXPECT_FALSE(FormatStatusUpdate(kStatusReady, {}, &noBlock, true).message); }
}

TEST(StatusTexts, PaneWidthsNeverGoNegativeInANarrowBar) {
    struct Case {
        int bar;
        std::vector<int> expected;
    };
    // The quick-print pane and the two lock panes of the main window.
    const std::vector<int> fixed{320, 46, 46};
    // 420 is 320+46+46 plus the minimum of 8. Below that, the fixed panes scale by (bar-8)/412 and
    // are truncated: at 390 this gives 320*382/412 = 296.7, so 296, and 46*382/412 = 42.6, so 42.
    // No pane goes below 8.
    const Case cases[] = {
        {1000, {-1, 320, 46, 46}},  // room to spare: the first pane takes the rest
        {420, {-1, 320, 46, 46}},   // exactly the minimum left for the first pane
        {419, {8, 319, 45, 45}},    // one pixel short: the fixed panes give way
        {390, {8, 296, 42, 42}},
        {100, {8, 71, 10, 10}},
        {0, {8, 8, 8, 8}},  // nothing at all: still no pane below the minimum
        {-5, {8, 8, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        const std::vector<int> widths = StatusPaneWidths(c.bar, fixed, 8);
        EXPECT_EQ(widths, c.expected);
        // A first width of -1 means the pane stretches, so the sum is only checked when every
        // width is explicit. 32 is four panes at the minimum of 8.
        if (widths[0] > 0) {
            int total = 0;
            for (int w : widths) total += w;
            EXPECT_TRUE(total <= std::max(c.bar, 32)) << "the panes fit the bar when it has room for them";
        }
    }
}

}  // namespace
}  // namespace vx

