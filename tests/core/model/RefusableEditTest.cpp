/*
 * Tests RunRefusableEdit. It applies an edit under an undo code, refuses the result when it passes
 * the page maximum, a banner's roll or the cut-sheet area, and on refusal shows one error message
 * and puts layout and undo state back. Each case compares a by-name description of the layout
 * taken before the edit with one taken after. The Example fixture gives each case its own layout,
 * recording host, message port and undo store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "model/RefusableEdit.h"
#include "model/Relayout.h"
#include "model/UndoStore.h"
#include "platform/system/StringTable.h"
#include "support/RecordingHost.h"
#include "support/RecordingPorts.h"

namespace vx {
namespace {

using test::DescribeByName;
using test::TestLayout;

// Turns on the cut-sheet area check that the TooManySheets case needs.
constexpr bool kCheckSheets = true;

// Ten images over two pages, the second one current.
struct Example : TestLayout {
    test::RecordingHost host;
    test::RecordingMessagePort messages;
    // Declared after messages, which must exist before the port is installed for the fixture's
    // lifetime.
    test::ScopedPorts ports{&messages};
    UndoStore undo;

    Example() {
        auto images = AddImages(10);
        layout.SetCurrentItem(images[1]);
        // The starting layout must relayout successfully before an edit can be judged against it.
        EXPECT_EQ(Relayout(layout), 1);
    }
};

TEST(RunRefusableEdit, RefusalPutsLayoutAndUndoStateBack) {
    struct Case {
        const char* what;
        bool banner;
        int16_t pageMax;
        int32_t paperWidth, paperLength;  // printer paper units, for the sheet check
        EditOutcome outcome;
        int message;
    };
    const std::vector<Case> cases = {
        {"more than the page maximum", false, 2, 0, 0, EditOutcome::TooLong, 15168},
        // A roll is one page: its paper size keeps the rows of a second one off it.
        {"more than a banner's roll", true, 50, 0, 0, EditOutcome::TooLong, 59450},
        // 3 pages of 13,000 x 13,600 = 530,400,000 > 529,932,300: 90 ppi.
        {"too much cut-sheet area", false, 50, 13000, 13600, EditOutcome::TooManySheets, 59450},
    };
    for (const Case& c : cases)
        for (bool earlierEntry : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (earlierEntry ? ", with an undo entry" : ""));
            Example e;
            e.layout.SetBanner(c.banner);
            e.layout.SetPageMax(c.pageMax);
            e.layout.SetPaperWidth(c.paperWidth);
            e.layout.SetPaperLength(c.paperLength);
            std::string undoBefore;
            if (earlierEntry) {
                // The entry is pushed under code 22 and the paper colour is changed afterwards, so
                // the layout and the stored undo layout differ. Both must come through the refusal
                // unchanged.
                e.undo.PushUndo(e.layout, 22);
                e.layout.SetPaperColor(0xFF);
                undoBefore = DescribeByName(*e.undo.GetUndoLayout());
            }
            const std::string before = DescribeByName(e.layout);
            const int invalidations = e.host.view.invalidations;

            const EditOutcome outcome = RunRefusableEdit(e.undo, e.layout, 6, kCheckSheets, [&](CLayoutSetting&) {
                e.AddImages(9);  // a third page
            });
            EXPECT_EQ(outcome, c.outcome);
            // ASSERT, because shown[0] is read next: exactly one message must have been shown.
            ASSERT_EQ(e.messages.Ids(), std::vector<int>{c.message});
            EXPECT_EQ(e.messages.shown[0].icon, Icon::Error);
            EXPECT_EQ(DescribeByName(e.layout), before);
            // After the restore, the current item must still have this layout as its owner.
            EXPECT_EQ(e.layout.GetCurrentItem()->GetOwner(), &e.layout);
            EXPECT_EQ(e.layout.GetPaperColor(), earlierEntry ? 0xFFu : 0u);
            EXPECT_EQ(e.undo.CanUndo(), earlierEntry);
            if (earlierEntry) {
                EXPECT_EQ(DescribeByName(*e.undo.GetUndoLayout()), undoBefore);
            }
            // A refusal redraws the view at least once.
            EXPECT_GT(e.host.view.invalidations, invalidations);
        }
}

TEST(RunRefusableEdit, AnEditThatFitsStandsAndCanBeUndone) {
    struct Case { const char* what; bool banner; int32_t paperLength; };
    // 3 pages of 13,000 x 13,000 = 507,000,000: 120 ppi. A banner is no cut sheet; its
    // roll is its one page, long enough here for all seven rows.
    for (const Case& c : {Case{"cut sheets within the area", false, 13000}, Case{"banner", true, 13600}}) {
        SCOPED_TRACE(c.what);
        Example e;
        e.layout.SetBanner(c.banner);
        // A banner's roll is its one page; at 3000 high it holds all seven rows of nineteen
        // images.
        if (c.banner) e.layout.SetPaper({1200, 3000});
        e.layout.SetPageNum(3);
        e.layout.SetPaperWidth(13000);
        e.layout.SetPaperLength(c.paperLength);
        const std::string before = DescribeByName(e.layout);
        const EditOutcome outcome = RunRefusableEdit(e.undo, e.layout, 6, kCheckSheets, [&](CLayoutSetting&) {
            e.AddImages(9);
        });
        EXPECT_EQ(outcome, EditOutcome::Applied);
        EXPECT_TRUE(e.messages.shown.empty());
        // Ten images plus nine makes 19, and the undo entry holds the layout from before the edit
        // under code 6.
        EXPECT_EQ(CountObjects(e.layout.ItemListHead()), 19);
        ASSERT_TRUE(e.undo.CanUndo());
        EXPECT_EQ(e.undo.GetLastUndoCode(), 6);
        EXPECT_EQ(DescribeByName(*e.undo.GetUndoLayout()), before);
    }
}

}  // namespace
}  // namespace vx
