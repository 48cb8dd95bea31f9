/*
 * Tests CCropTracker, which keeps a crop frame inside fixed bounds while it is dragged by handles,
 * moved, drawn as a rubber band or sized from typed pixels, with an optional locked aspect ratio
 * and a minimum size. The tracker writes the frame's size, scaled, into edit fields through
 * CropEditPort and raises a width or height flag before each write, which a change handler then
 * clears. Most cases go through RunCases, which sets up tracker and edits in a fixed order and
 * compares the final frame and edit values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/CCropTracker.h"

namespace vx {
namespace {

/// Edits that keep what the tracker writes and clear its flags as a change handler would.
struct Edits : CropEditPort {
    // Must be set before the tracker writes, since WriteEdit clears the flag through it.
    CCropTracker* tracker = nullptr;
    int32_t width = 0, height = 0;
    std::vector<std::string> writes;
    // The aspect lock reads these values as its ratio.
    int32_t EditValue(Axis axis) const override { return axis == kWidth ? width : height; }
    void WriteEdit(Axis axis, int32_t value) override {
        (axis == kWidth ? width : height) = value;
        // Records each write as its axis letter and value, for example "w450".
        writes.push_back((axis == kWidth ? "w" : "h") + std::to_string(value));
        (axis == kWidth ? tracker->WidthSetByProgram() : tracker->HeightSetByProgram()) = false;
    }
};

struct TrackerCase {
    const char* what;
    PixelRect bounds;
    PixelRect frame;
    bool adjustable;
    bool lock;  // locks the ratio of the edits' values below
    int32_t ratioW, ratioH;
    std::function<void(CCropTracker&)> act;
    PixelRect expected;
    int32_t width, height;  // in the edits afterwards; -1: not checked
};

void RunCases(const std::vector<TrackerCase>& cases) {
    for (const TrackerCase& c : cases) {
        SCOPED_TRACE(c.what);
        CCropTracker tracker(c.bounds, c.adjustable);
        Edits edits;
        edits.tracker = &tracker;
        tracker.SetRect(c.frame);
        // A scale of 1.0 on both axes makes the edit values equal the frame's pixel size.
        tracker.SetConstraints(&edits, 1.0, 1.0);
        // A 10 by 10 minimum, which the below-minimum rows rely on.
        tracker.SetMinSize(10, 10);
        // The edits hold the ratio only while the lock is taken.
        edits.width = c.ratioW;
        edits.height = c.ratioH;
        if (c.lock) { ASSERT_TRUE(tracker.SetAspectLock(true)); }
        // After that -1 is stored, so an expected value of 0 or more proves a write happened
        // during the action.
        edits.width = edits.height = -1;
        c.act(tracker);
        const PixelRect& r = tracker.Rect();
        EXPECT_EQ(r, c.expected) << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
        if (c.width >= 0) { EXPECT_EQ(edits.width, c.width); }
        if (c.height >= 0) { EXPECT_EQ(edits.height, c.height); }
    }
}

TEST(CCropTracker, KeepsTheFrameInsideItsBoundsAtItsRatioAndMinimum) {
    const PixelRect bounds{0, 0, 600, 400};
    // Worked rows: the right edge dragged from 299 to 449 gives width 450 and, at 3:2, height 300;
    // a top-left drag to y -200 stops at top 0, height 300, so width 450 and left 500-450=50; a
    // move of -200 clamps left to 0 and keeps 200 wide; a right edge pulled to 103 leaves 4
    // pixels, so the frame widens to 10, leftward when the bound at 600 blocks it; a fixed frame
    // ignores drags, a handle drag still writing its size.
    const std::vector<TrackerCase> cases = {
        {"3:2 lock, right edge from 300 to 450 wide", bounds, {0, 0, 300, 200}, true, true, 3, 2,
         [](CCropTracker& t) { t.BeginTrack(kHitRight, {299, 100}); t.TrackTo({449, 100}); t.EndTrack(); },
         {0, 0, 450, 300}, 450, 300},
        {"top-left corner past the top bound: the width follows the height", bounds, {200, 100, 500, 300}, true,
         true, 3, 2,
         [](CCropTracker& t) { t.BeginTrack(kHitTopLeft, {200, 100}); t.TrackTo({0, -200}); t.EndTrack(); },
         {50, 0, 500, 300}, 450, 300},
        {"a move against the left bound keeps the size", bounds, {100, 50, 300, 250}, true, false, 0, 0,
         [](CCropTracker& t) { t.BeginTrack(kHitMiddle, {150, 100}); t.TrackTo({-50, 120}); t.EndTrack(); },
         {0, 70, 200, 270}, -1, -1},
        {"below the minimum it widens to the right", bounds, {100, 100, 300, 300}, true, false, 0, 0,
         [](CCropTracker& t) { t.BeginTrack(kHitRight, {299, 200}); t.TrackTo({103, 200}); t.EndTrack(); },
         {100, 100, 110, 300}, 10, 200},
        {"below the minimum at the right bound it widens to the left", bounds, {500, 100, 600, 300}, true, false, 0,
         0, [](CCropTracker& t) { t.BeginTrack(kHitLeft, {500, 200}); t.TrackTo({597, 200}); t.EndTrack(); },
         {590, 100, 600, 300}, 10, 200},
        {"a fixed frame stays on the bounds", bounds, {0, 0, 600, 400}, false, false, 0, 0,
         [](CCropTracker& t) { t.BeginTrack(kHitBottomRight, {599, 399}); t.TrackTo({100, 100}); t.EndTrack(); },
         {0, 0, 600, 400}, 600, 400},
        {"a fixed frame does not move either", bounds, {0, 0, 600, 400}, false, false, 0, 0,
         [](CCropTracker& t) { t.BeginTrack(kHitMiddle, {300, 200}); t.TrackTo({250, 150}); t.EndTrack(); },
         {0, 0, 600, 400}, -1, -1},
        {"width from pixels clamped at the right bound writes the clamped width", bounds, {500, 0, 550, 100}, true,
         false, 0, 0, [](CCropTracker& t) { t.SetWidthFromPixels(300, true); }, {300, 0, 600, 100}, 300, -1},
        {"width from pixels past both bounds stops at the left one", bounds, {500, 0, 550, 100}, true, false, 0, 0,
         [](CCropTracker& t) { t.SetWidthFromPixels(900, true); }, {0, 0, 600, 100}, 600, -1},
        {"width from pixels with the lock sets the height", bounds, {0, 0, 300, 200}, true, true, 3, 2,
         [](CCropTracker& t) { t.SetWidthFromPixels(150, true); }, {0, 0, 150, 100}, 150, 100},
        {"shift-arrow moves stop at the right bound", bounds, {590, 0, 600, 10}, true, false, 0, 0,
         [](CCropTracker& t) { t.MoveBy(1, 0); }, {590, 0, 600, 10}, -1, -1},
        {"rubber band from a point with the lock", bounds, {0, 0, 300, 200}, true, true, 3, 2,
         [](CCropTracker& t) { t.BeginRubberBand({100, 100}); t.TrackTo({250, 300}); t.EndTrack(); },
         {100, 100, 250, 200}, 150, 100},
        {"lock with ry > rx: a widened frame keeps the ratio", bounds, {100, 100, 102, 300}, true, true, 1, 2,
         [](CCropTracker& t) { t.EnforceMinSize(); }, {100, 100, 110, 120}, 10, 20},
        {"lock with rx > ry: a widened frame keeps the ratio", bounds, {100, 100, 102, 300}, true, true, 2, 1,
         [](CCropTracker& t) { t.EnforceMinSize(); }, {100, 100, 120, 110}, 20, 10},
    };
    // Further rows: typed widths that overrun the right bound shift the frame left (300 from left
    // 500 gives 300..600) and 900 fills 0..600; a 150 by 200 rubber band at 3:2 keeps the width
    // and cuts the height to 100; the minimum widens a 2-pixel frame to 10, at 1:2 giving height
    // 20, while at 2:1 a height of 5 would be too small, so it becomes 10 and the width 20.
    RunCases(cases);
}

// Builds an action that presses a handle, drags it once and lets go.
std::function<void(CCropTracker&)> Drag(int hit, PixelPoint from, PixelPoint to) {
    return [=](CCropTracker& t) {
        t.BeginTrack(hit, from);
        t.TrackTo(to);
        t.EndTrack();
    };
}

// A handle dragged across the opposite edge turns the frame over to that side: the
// opposite edge stays where it was, the frame keeps its ratio and stops at the bound.
TEST(CCropTracker, AHandleDraggedAcrossTheFrameTurnsItOverAtItsRatio) {
    const PixelRect bounds{0, 0, 600, 400};
    const PixelRect frame{200, 100, 500, 300};
    // Sizes round down at 3:2: 200 wide gives 133 high, 49 gives 32, 100 gives 66. The edge the
    // handle crossed becomes the anchor, so the right handle pulled to -100 gives left 0 and right
    // 200 with the top kept at 100, and the top-right corner dragged left and up keeps the bottom
    // at 300, putting the top at 300-133=167.
    const std::vector<TrackerCase> cases = {
        {"right handle past the left bound", bounds, frame, true, true, 3, 2, Drag(kHitRight, {499, 200}, {-100, 200}),
         {0, 100, 200, 233}, 200, 133},
        {"right handle a little across the left edge", bounds, frame, true, true, 3, 2,
         Drag(kHitRight, {499, 200}, {150, 200}), {151, 100, 200, 132}, 49, 32},
        {"right handle back inside the frame", bounds, frame, true, true, 3, 2, Drag(kHitRight, {499, 200}, {250, 200}),
         {200, 100, 251, 134}, 51, 34},
        {"left handle past the right bound", bounds, frame, true, true, 3, 2, Drag(kHitLeft, {200, 200}, {700, 200}),
         {500, 100, 600, 166}, 100, 66},
        {"bottom handle past the top bound", bounds, frame, true, true, 3, 2, Drag(kHitBottom, {350, 299}, {350, -50}),
         {200, 0, 350, 100}, 150, 100},
        {"top handle across the bottom edge", bounds, frame, true, true, 3, 2, Drag(kHitTop, {350, 100}, {350, 390}),
         {200, 300, 335, 390}, 135, 90},
        {"top-left corner past the bottom-right bounds", bounds, frame, true, true, 3, 2,
         Drag(kHitTopLeft, {200, 100}, {650, 450}), {500, 300, 600, 366}, 100, 66},
        {"bottom-right corner across the left edge only", bounds, frame, true, true, 3, 2,
         Drag(kHitBottomRight, {499, 299}, {50, 350}), {52, 100, 200, 199}, 148, 99},
        {"top-right corner across the left edge and past the left bound", bounds, frame, true, true, 3, 2,
         Drag(kHitTopRight, {499, 100}, {-100, 50}), {0, 167, 200, 300}, 200, 133},
        {"bottom-left corner down and across the right edge", bounds, frame, true, true, 3, 2,
         Drag(kHitBottomLeft, {200, 299}, {560, 330}), {500, 100, 560, 140}, 60, 40},
        {"a rubber band drawn up and to the left", bounds, frame, true, true, 3, 2,
         [](CCropTracker& t) {
             t.BeginRubberBand({100, 100});
             t.TrackTo({20, 50});
             t.EndTrack();
         },
         {21, 47, 100, 100}, 79, 53},
        {"without the lock the edges are clipped alone", bounds, frame, true, false, 0, 0,
         Drag(kHitRight, {499, 200}, {-100, 200}), {0, 100, 200, 300}, 200, 200},
    };
    // The last row shows the unlocked case: x is clipped to 0 on its own and the height stays 200.
    RunCases(cases);
}

TEST(CCropTracker, LockTakesTheFramesSizeWhenAnEditIsZeroAndRefusesAnEmptyFrame) {
    CCropTracker tracker({0, 0, 600, 400}, true);
    Edits edits;
    edits.tracker = &tracker;
    tracker.SetConstraints(&edits, 2.0, 2.0);
    tracker.SetRect({0, 0, 0, 100});
    // A frame of zero width has no ratio, so the lock is refused.
    EXPECT_FALSE(tracker.SetAspectLock(true));
    tracker.SetRect({0, 0, 40, 100});
    // A zero width edit makes the lock take the frame's own 40:100 instead of the edits' values.
    edits.width = 0;
    edits.height = 300;
    ASSERT_TRUE(tracker.SetAspectLock(true));
    // The frame's own 40:100 holds: the right handle 40 pixels out takes the height along.
    tracker.BeginTrack(kHitRight, {39, 50});
    tracker.TrackTo({79, 50});
    tracker.EndTrack();
    EXPECT_EQ(tracker.Rect(), (PixelRect{0, 0, 80, 200}));
    ASSERT_TRUE(tracker.SetAspectLock(false));
    tracker.BeginTrack(kHitRight, {79, 100});
    tracker.TrackTo({119, 100});
    tracker.EndTrack();
    EXPECT_EQ(tracker.Rect(), (PixelRect{0, 0, 120, 200})) << "unlocked, the height stays";
}

TEST(CCropTracker, ReportsImagePixelsAndRaisesItsFlagsBeforeEachWrite) {
    CCropTracker tracker({0, 0, 300, 200}, true);
    struct FlagEdits : CropEditPort {
        CCropTracker* t = nullptr;
        std::vector<bool> flags;
        std::vector<int32_t> values;
        int32_t EditValue(Axis) const override { return 0; }
        // These edits never clear the flags, so each recorded flag is what the tracker raised
        // before that write.
        void WriteEdit(Axis axis, int32_t value) override {
            flags.push_back(axis == kWidth ? t->WidthSetByProgram() : t->HeightSetByProgram());
            values.push_back(value);
        }
    } edits;
    edits.t = &tracker;
    // Scale 10 turns a 150 by 80 pixel frame into edit values 1500 and 800.
    tracker.SetConstraints(&edits, 10.0, 10.0);
    tracker.SetRect({0, 0, 100, 100});
    tracker.BeginTrack(kHitBottomRight, {99, 99});
    tracker.TrackTo({149, 79});
    // The writes happen during TrackTo, before the drag ends.
    EXPECT_EQ(edits.values, (std::vector<int32_t>{1500, 800}));  // width, then height
    EXPECT_EQ(edits.flags, (std::vector<bool>{true, true}));
    tracker.EndTrack();
    EXPECT_FALSE(tracker.Tracking());
}

TEST(CCropTracker, HitsHandlesInsideTheFrame) {
    CCropTracker tracker({0, 0, 600, 400}, true);
    tracker.SetRect({100, 100, 300, 200});
    // Right and bottom are exclusive, so 299 and 199 are the last pixels inside; corners sit on
    // the outermost pixels, edge handles one pixel in, and x 99 or 300 misses the frame.
    const std::vector<std::pair<PixelPoint, int>> hits = {
        {{100, 100}, kHitTopLeft},     {{299, 100}, kHitTopRight}, {{299, 199}, kHitBottomRight},
        {{100, 199}, kHitBottomLeft},  {{200, 101}, kHitTop},      {{298, 150}, kHitRight},
        {{200, 198}, kHitBottom},      {{101, 150}, kHitLeft},     {{150, 150}, kHitMiddle},
        {{99, 150}, kHitNothing},      {{300, 150}, kHitNothing},
    };
    for (const auto& [point, hit] : hits) EXPECT_EQ(tracker.HitTest(point), hit) << point.x << ',' << point.y;
}

}  // namespace
}  // namespace vx
