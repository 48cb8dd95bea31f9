/*
 * Works out where the print-settings pane's controls go for three sections that can be opened or
 * folded, how far the dialog template must be narrowed to fit the pane, and the text of the
 * roll-length field. ArrangeSections stacks the sections: each separator and section header moves
 * to a running top, an open section's controls keep their captured distance from that separator,
 * and a folded section's controls are hidden. The scroll extent then follows from the lowest
 * visible control.
 */
#include "printing/PrintPaneSections.h"

#include "platform/system/Format.h"

namespace vx {
namespace {

constexpr int kFoldedSection = 25;  // a closed section keeps its title line
constexpr int kPaneWidth = 332;     // the width the layout window's splitter fixes

}  // namespace

PaneArrangement ArrangeSections(const std::array<PaneRect, kPaneControlCount>& c, const std::array<bool, 3>& expanded,
                                const PaneMetrics& metrics) {
    PaneArrangement a;
    for (int i = 0; i < kPaneControlCount; ++i) a.places[i] = {c[i].x, c[i].y, true};
    // Keeps control i at its captured offset from the reference: with the reference captured at y
    // 200 and the control at 205, a top of 25 puts the control at 30.
    auto moveBy = [&](int i, int top, int reference) { a.places[i] = {c[i].x, top + c[i].y - c[reference].y, true}; };

    // Top of the second section: the captured y of its button when section 1 is open, otherwise
    // the folded height.
    int y0 = kFoldedSection;
    if (expanded[0]) {
        y0 = c[kPaneSection2Button].y;
    } else {
        // Relies on the enum order; section 1's button and title stay visible.
        for (int i = kPanePrinterLabel; i <= kPaneMorePrint; ++i) a.places[i].visible = false;
    }
    a.places[kPaneSeparator1] = {c[kPaneSeparator1].x, y0, true};
    moveBy(kPaneSection2Button, y0, kPaneSeparator1);
    moveBy(kPaneSection2Title, y0, kPaneSeparator1);

    int y1 = y0 + kFoldedSection;
    if (expanded[1]) {
        for (int i = kPaneProfileLabel; i <= kPaneMoreColour; ++i) moveBy(i, y0, kPaneSeparator1);
        // Adds the captured distance from separator 1 to section 3's button: 300 and 380 with y0
        // 25 give a y1 of 105.
        y1 = y0 + c[kPaneSection3Button].y - c[kPaneSeparator1].y;
    } else {
        for (int i = kPaneProfileLabel; i <= kPaneMoreColour; ++i) a.places[i].visible = false;
    }
    a.places[kPaneSeparator2] = {c[kPaneSeparator2].x, y1, true};
    moveBy(kPaneSection3Button, y1, kPaneSeparator2);
    moveBy(kPaneSection3Title, y1, kPaneSeparator2);

    // The lowest control placed, which sets the scroll height.
    int last = kPaneSection3Title;
    if (expanded[2]) {
        moveBy(kPaneTemplateList, y1, kPaneSeparator2);
        moveBy(kPanePencilNote, y1, kPaneSeparator2);
        last = kPanePencilNote;
    } else {
        a.places[kPaneTemplateList].visible = false;
        a.places[kPanePencilNote].visible = false;
    }

    // With the default edge of 2 this is 328.
    a.scrollWidth = kPaneWidth - 2 * metrics.edgeWidth;
    const int needed = a.places[last].y + c[last].height + metrics.scrollBarHeight;
    // The pencil note at y 400 with height 20 and the 16-pixel bar needs 436; a client height of
    // 500 gives 0, while exactly 436 still scrolls.
    a.scrollHeight = metrics.clientHeight > needed ? 0 : needed;
    return a;
}

double PaneHorizontalScale(int templateWidth, int edgeWidth) {
    const int room = kPaneWidth - 2 * edgeWidth;
    // A template 366 wide with edges of 2 gives 328/366, about 0.896; a room of 0 or less keeps
    // the scale at 1.
    return templateWidth > room && room > 0 ? double(room) / templateWidth : 1.0;
}

std::string RollLengthNumber(int32_t bannerLength, int unitItem) {
    const double mm = bannerLength * 0.1;
    if (unitItem == 0) return FormatC("%.2f", mm);
    // 1234 tenths give "123.40" mm, or 123.4 divided by 25.4, which is "4.858" inches.
    return FormatC("%.3f", mm * 0.03937007874015748);
}

}  // namespace vx
