/*
 * Tests EditCommands, the layout view's edit and selection handling, through the ViewCoreTest
 * fixture. Recording tool windows and dialogs are installed as host services, so each test can
 * count info-window, preview and dialog calls after issuing commands, mouse events or keys. The
 * areas covered are the enable rules, selection commands, duplicate with its limits and restore
 * paths, undo, cut and delete with the clipboard's parked items, right button, double click and
 * cursor choice, view activation, and arrow-key sessions with their undo and relayout. The file
 * also replaces the global nothrow operator new, so one test can make the undo store's allocation
 * fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "ViewCoreFixture.h"
#include "host/ApplicationState.h"
#include "host/DocumentServices.h"
#include "model/CCutLineObj.h"
#include "model/CLineObj.h"
#include "model/ClipboardCommands.h"
#include "model/ItemClipboard.h"
#include "model/ObjectList.h"
#include "model/PageGeometry.h"
#include "model/Relayout.h"
#include "platform/system/StringTable.h"
#include "view/EditCommands.h"
#include "view/ItemTracker.h"
#include "view/KeySession.h"

namespace {
// Set to make the next allocations of the nothrow new fail (the undo store's entry).
bool gFailNothrowNew = false;
}  // namespace

// Replaces the global nothrow operator new for the whole test binary. While the flag is set every
// nothrow allocation returns null. Otherwise it forwards to the throwing operator new and turns
// any exception into null, as the nothrow form requires.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gFailNothrowNew) return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace vx {
namespace {

using test::TestLayout;

/// Tool windows that record the image information and preview calls.
struct EditTools : NoToolWindows {
    // Records only calls made with group 1, so info-window tests see the shown item rather than
    // every row update.
    std::vector<const CLayoutObj*> infoShown;  // one per item shown (group 1 only)
    int infoResets = 0;
    std::vector<uint32_t> previewRemoved;
    int previewShown = 0;   // ShowToolWindowsFromSettings with the preview flag
    int previewUpdates = 0;
    // Always reports the information window as shown, so commands go on to call ShowImageInfo or
    // ResetImageInfoRows.
    bool IsImageInfoShown() override { return true; }
    void ShowImageInfo(const CLayoutObj& item, int group) override {
        if (group == 1) infoShown.push_back(&item);
    }
    void ResetImageInfoRows() override { ++infoResets; }
    void OnPreviewObjectRemoved(uint32_t id) override { previewRemoved.push_back(id); }
    void ShowToolWindowsFromSettings(const AppPreferences& p) override {
        if (p.imagePreviewWindow) ++previewShown;
    }
    void UpdateImage() override { ++previewUpdates; }
};

/// The duplicate-several-times dialog, bound or not, recording its runs.
struct EditDialogs : SettingsDialogs {
    // Setting this to false makes Has report the duplicate-several-times dialog as absent. The
    // rule tests expect that to disable the command.
    bool bound = true;
    int runs = 0;
    bool Has(Dialog d) override { return bound && d == Dialog::DuplicateSeveralTimes; }
    bool RunAutoRotate(CLayoutSetting&) override { return false; }
    std::optional<std::filesystem::path> ChooseTemplate() override { return std::nullopt; }
    bool RunDuplicateSeveralTimes(CLayoutSetting&) override {
        ++runs;
        return true;
    }
};

/// A text whose end is counted, to see when the clipboard frees a deleted item.
struct CountedText : CTextObj {
    // Static, so the count outlives the item, which the clipboard frees. Tests reset it to 0
    // before use.
    static inline int freed = 0;
    CountedText() : CTextObj(true) {}
    ~CountedText() override { ++freed; }
};

/// The view fixture (free layout, three pages of 1200 x 1000 units, margins 100) with
/// recording tool windows and dialogs and an empty clipboard.
struct EditCommandsTest : test::ViewCoreTest {
    EditTools editTools;
    ScopedHostService<ToolWindows> installEditTools{&editTools};
    EditDialogs dialogs;
    ScopedHostService<SettingsDialogs> installDialogs{&dialogs};

    void SetUp() override {
        ViewCoreTest::SetUp();
        // ItemClipboard is a process-wide instance. Clearing it here and in TearDown stops parked
        // or copied items from leaking between tests.
        ItemClipboard::Instance().Clear();
    }
    void TearDown() override { ItemClipboard::Instance().Clear(); }

    EditCommands& Edit() { return core.Edit(); }
    CImageObj* Image(int32_t x, int32_t y, bool selected = false) {
        // Images are 300 x 200 layout units and other items are 200 x 100, placed with their
        // top-left at x, y.
        CImageObj* p = t.Add(300, 200, x, y);
        p->SetSelected(selected);
        return p;
    }
    template <class T>
    T* Other(int32_t x, int32_t y, bool selected = false) {
        T* p = t.Add<T>(200, 100, x, y);
        p->SetSelected(selected);
        return p;
    }
    int Count() const { return CountObjects(t.layout.ItemListHead()); }
    /// A free text whose frame is its rectangle.
    CTextObj* Text(int32_t x, int32_t y, bool selected = false) {
        CTextObj* p = Other<CTextObj>(x, y, selected);
        // Eight points around the 200 x 100 box, corners and side midpoints, so the text's frame
        // matches its rectangle for hit testing.
        p->SetBoxPoints({LayoutPoint{0, 0}, {100, 0}, {200, 0}, {200, 50}, {200, 100}, {100, 100}, {0, 100}, {0, 50}});
        return p;
    }
    /// A free line along its rectangle's diagonal.
    CLineObj* Line(int32_t x, int32_t y, bool selected = false) {
        CLineObj* p = Other<CLineObj>(x, y, selected);
        p->SetOffsetStart({0, 0});
        p->SetOffsetEnd({200, 100});
        return p;
    }
    PixelPoint Centre(const CLayoutObj& item) {
        // Midpoint of the item's tracker rectangle in pixels, so mouse tests hit the item at
        // whatever zoom the view uses.
        const PixelRect r = view.SetupObjectTracker(item).Rect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

PixelPoint operator+(PixelPoint a, PixelPoint b) { return {a.x + b.x, a.y + b.y}; }

// --- update rules -------------------------------------------------------------------

struct RuleCase {
    const char* what;
    int id;
    bool enabled;
    std::function<void(EditCommandsTest&)> build;
};
// Lets gtest print a failing parameter by its label instead of its raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

struct UpdateRules : EditCommandsTest, testing::WithParamInterface<RuleCase> {};

TEST_P(UpdateRules, EnableByLayoutUndoAndClipboard) {
    // Builds the layout, undo and clipboard state the case names, then reads the enabled flag the
    // core reports for the command.
    GetParam().build(*this);
    EXPECT_EQ(State(GetParam().id).enabled, GetParam().enabled);
}

using F = EditCommandsTest;
// A selected text on page 1: the selection is present but it holds no image.
void SelectedText(F& f) { f.Other<CTextObj>(200, 200, true); }
void UnselectedImage(F& f) { f.Image(200, 200); }
// Pushes an undo entry with code 3, the same code the other tests push by hand.
void UndoEntry(F& f) { f.undo.PushUndo(f.t.layout, 3); }

INSTANTIATE_TEST_SUITE_P(
    Edit, UpdateRules,
    testing::Values(
        RuleCase{"undo without an entry", kCmdEditUndo, false, UnselectedImage},
        RuleCase{"undo with an entry", kCmdEditUndo, true, UndoEntry},
        RuleCase{"forwarded undo with an entry", kCmdEditUndoForwarded, true, UndoEntry},
        RuleCase{"cut with a selection", kCmdEditCut, true, SelectedText},
        RuleCase{"cut without", kCmdEditCut, false, UnselectedImage},
        RuleCase{"copy with a selection", kCmdEditCopy, true, SelectedText},
        RuleCase{"copy without", kCmdEditCopy, false, UnselectedImage},
        RuleCase{"duplicate with a selection", kCmdEditDuplicate, true, SelectedText},
        RuleCase{"duplicate without", kCmdEditDuplicate, false, UnselectedImage},
        RuleCase{"duplicate several with a selection", kCmdEditDuplicateSeveral, true, SelectedText},
        RuleCase{"duplicate several without", kCmdEditDuplicateSeveral, false, UnselectedImage},
        RuleCase{"duplicate several, dialog not bound", kCmdEditDuplicateSeveral, false,
                 [](F& f) {
                     SelectedText(f);
                     f.dialogs.bound = false;
                 }},
        RuleCase{"clear with a selection", kCmdEditClear, true, SelectedText},
        RuleCase{"clear without", kCmdEditClear, false, UnselectedImage},
        RuleCase{"paste, empty clipboard", kCmdEditPaste, false, SelectedText},
        RuleCase{"paste, full clipboard", kCmdEditPaste, true,
                 [](F& f) {
                     // Copies the selected text so the clipboard holds something. Paste is then
                     // enabled whatever is selected.
                     SelectedText(f);
                     CopyObjects(f.t.layout);
                 }},
        RuleCase{"all with items", kCmdSelectAll, true, [](F& f) { f.Other<CCutLineObj>(200, 200); }},
        RuleCase{"all without", kCmdSelectAll, false, [](F&) {}},
        RuleCase{"invert with items", kCmdSelectInvert, true, [](F& f) { f.Other<CLineObj>(200, 200); }},
        RuleCase{"invert without", kCmdSelectInvert, false, [](F&) {}},
        RuleCase{"images with an image", kCmdSelectAllImages, true, UnselectedImage},
        RuleCase{"images without", kCmdSelectAllImages, false, SelectedText},
        RuleCase{"on page, an image on the current page", kCmdSelectAllOnPage, true, UnselectedImage},
        RuleCase{"on page, an image on another page", kCmdSelectAllOnPage, false,
                 [](F& f) { f.Image(200, 2200); }},
        RuleCase{"in folder with a selected image", kCmdSelectAllInFolder, true, [](F& f) { f.Image(200, 200, true); }},
        RuleCase{"in folder, only a text selected", kCmdSelectAllInFolder, false, SelectedText},
        RuleCase{"free texts with a text", kCmdSelectAllFreeTexts, true, [](F& f) { f.Other<CTextObj>(200, 200); }},
        RuleCase{"free texts without", kCmdSelectAllFreeTexts, false, UnselectedImage},
        RuleCase{"free lines with a line", kCmdSelectAllFreeLines, true, [](F& f) { f.Other<CLineObj>(200, 200); }},
        RuleCase{"free lines without", kCmdSelectAllFreeLines, false, SelectedText},
        RuleCase{"none with a selection", kCmdSelectNone, true, SelectedText},
        RuleCase{"none without", kCmdSelectNone, false, UnselectedImage}));

// --- selection commands ---------------------------------------------------------------

TEST_F(EditCommandsTest, SelectionCommandsRefreshTheInformationWindowByMode) {
    // Turns the information window on, so selection commands update it.
    app.preferences.imageInfoWindow = 1;
    CImageObj* first = Image(200, 200);
    CImageObj* second = Image(600, 200);
    Other<CTextObj>(200, 600);
    Other<CLineObj>(600, 600);

    struct Step {
        int id;
        int shown;   // items shown afterwards
        int resets;  // clears afterwards
        const CLayoutObj* last;
    };
    // Selecting only free texts or free lines leaves the window alone. Any selection with two
    // images clears it. Select all images shows the current item, which is the image selected
    // last.
    const std::vector<Step> steps = {
        {kCmdSelectAllFreeTexts, 0, 0, nullptr},  // leaves it
        {kCmdSelectAllFreeLines, 0, 0, nullptr},  // leaves it
        {kCmdSelectAll, 0, 1, nullptr},            // two images: cleared
        {kCmdSelectNone, 0, 2, nullptr},
        {kCmdSelectAllImages, 1, 2, second},       // the current item: the last image
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        core.OnCommand(s.id);
        EXPECT_EQ(int(editTools.infoShown.size()), s.shown);
        EXPECT_EQ(editTools.infoResets, s.resets);
        if (s.last) { EXPECT_EQ(editTools.infoShown.back(), s.last); }
    }
    // Select all with one image shows it.
    core.OnCommand(kCmdSelectNone);
    // Relinks the first image past the second, which takes the second image out of the list. The
    // unique_ptr then owns the unlinked image, and clearing its link stops it from pointing back
    // into the layout.
    t.layout.GetFirstItem()->SetNext(first->NextItem()->NextItem());  // drops the second image
    std::unique_ptr<CLayoutObj> dropped(second);
    second->SetNext(nullptr);
    core.OnCommand(kCmdSelectAll);
    // With only one image left, select all selects exactly that image, and the window shows it.
    ASSERT_EQ(t.layout.GetSelected(), 1);
    EXPECT_EQ(editTools.infoShown.back(), first);
}

TEST_F(EditCommandsTest, SelectAllLeavesTheCutLineAsItWas) {
    CCutLineObj* cut = Other<CCutLineObj>(200, 200);
    Other<CTextObj>(200, 600);
    // Select all does not select an unselected cut line. Only the text counts, so GetOther reports
    // 1.
    core.OnCommand(kCmdSelectAll);
    EXPECT_EQ(cut->GetSelected(), 0);
    EXPECT_EQ(t.layout.GetOther(), 1);
    cut->SetSelected(1);
    core.OnCommand(kCmdSelectAll);
    // A cut line that was already selected stays selected after select all.
    EXPECT_EQ(cut->GetSelected(), 1);
}

// --- duplicate, undo, cut ---------------------------------------------------------------

TEST_F(EditCommandsTest, RefusedDuplicatePutsLayoutAndUndoBack) {
    // Automatic layout of one page at most, full with four images.
    t.layout.SetFree(0);
    // Limiting the automatic layout to one page makes four 450 x 350 images fill it, so any
    // duplicate needs a second page and is refused.
    t.layout.SetPageMax(1);
    for (int i = 0; i < 4; ++i) t.Add(450, 350)->SetSelected(1);
    ASSERT_EQ(Relayout(t.layout), 1);
    undo.PushUndo(t.layout, 3);
    const std::string before = test::DescribeByName(t.layout);
    // Saved to prove the undo entry is the same entry after the refusal, not a fresh copy of the
    // restored layout.
    const uint32_t undoFirstId = undo.GetUndoLayout()->GetFirstItem()->GetObjectId();

    core.OnCommand(kCmdEditDuplicate);
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_PAPER_LENGTH_LIMIT});
    EXPECT_EQ(test::DescribeByName(t.layout), before);
    ASSERT_TRUE(undo.CanUndo());
    EXPECT_EQ(undo.GetUndoLayout()->GetFirstItem()->GetObjectId(), undoFirstId);
    EXPECT_EQ(CountObjects(undo.GetUndoLayout()->ItemListHead()), 4);
}

TEST_F(EditCommandsTest, DuplicateAtTheItemLimitKeepsTheCopiesAndShowsTheLimit) {
    // 997 unselected texts plus two selected texts make 999 items. Duplicating reports the limit
    // with 999 as its argument, and the count stays at 999.
    for (int i = 0; i < 997; ++i) Other<CTextObj>(200, 200);
    Other<CTextObj>(300, 300, true);
    Other<CTextObj>(400, 400, true);
    core.OnCommand(kCmdEditDuplicate);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, IDS_OBJECT_LIMIT);
    EXPECT_EQ(messages.shown[0].args, Args{999LL});
    EXPECT_EQ(Count(), 999);
}

struct DuplicateCase {
    const char* what;
    int message;
    bool restored;
    // Zero width and length give the printer no sheet size, so the cut-sheet check plays no part.
    int32_t paperWidth = 0, paperLength = 0;  // printer paper, for the sheet check
    int16_t pictureWidth = 100;               // of the selected images
};
void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.what; }

struct DuplicateOutcome : EditCommandsTest, testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateOutcome, ShowsTheMessageAndRestoresOrKeeps) {
    const DuplicateCase& c = GetParam();
    t.layout.SetFree(0);
    t.layout.SetPaperWidth(c.paperWidth);
    t.layout.SetPaperLength(c.paperLength);
    // Nine images fill a page of the automatic layout. The first three are selected and given the
    // case's picture size, so the duplicate runs the size and memory checks on them.
    std::vector<CImageObj*> images = t.AddImages(9);  // a page full
    ASSERT_EQ(Relayout(t.layout), 1);
    for (int i = 0; i < 3; ++i) {
        images[size_t(i)]->SetSelected(1);
        images[size_t(i)]->SetDescription(ImageDescription{0, c.pictureWidth, 8000, 72, 72, 24, std::nullopt});
    }
    undo.PushUndo(t.layout, 3);
    const std::string before = test::DescribeByName(t.layout);

    core.OnCommand(kCmdEditDuplicate);
    EXPECT_EQ(messages.Ids(), std::vector<int>{c.message});
    // A restoring refusal puts back both the layout and the nine-item undo entry. The memory stop
    // keeps whatever was copied and leaves the duplicate as the last undo step.
    if (c.restored) {
        EXPECT_EQ(test::DescribeByName(t.layout), before);
        ASSERT_TRUE(undo.CanUndo());
        EXPECT_EQ(CountObjects(undo.GetUndoLayout()->ItemListHead()), 9);
    } else {
        EXPECT_GE(Count(), 9);  // what was copied before the stop stays
        EXPECT_EQ(undo.GetLastUndoCode(), kUndoCodeDuplicate);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edit, DuplicateOutcome,
    testing::Values(
        // Two pages of 13,000 x 20,400: past the cut-sheet area, 90 ppi.
        DuplicateCase{"too much cut-sheet area", IDS_PAGE_COUNT_LIMIT, true, 13000, 20400},
        // Three pictures of 512,000,000 bytes are past the memory budget.
        DuplicateCase{"memory budget", IDS_NOT_ENOUGH_MEMORY, false, 0, 0, 16000}));

TEST_F(EditCommandsTest, DuplicateShowsTheCurrentImageAndPutsCopiesBesideTheSources) {
    app.preferences.imageInfoWindow = 1;
    CImageObj* source = Image(200, 200, true);
    core.OnCommand(kCmdEditDuplicate);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(Count(), 2);
    // The copy goes into the list right after its source, offset 50 units down and right: 200,200
    // becomes 250,250.
    const CLayoutObj* copy = source->NextItem();
    EXPECT_EQ(copy->GetPosition(), (LayoutPoint{250, 250}));
    ASSERT_FALSE(editTools.infoShown.empty());
    EXPECT_EQ(editTools.infoShown.back(), copy);
}

TEST_F(EditCommandsTest, DuplicateSeveralTimesRunsTheBoundDialog) {
    Other<CTextObj>(200, 200, true);
    core.OnCommand(kCmdEditDuplicateSeveral);
    EXPECT_EQ(dialogs.runs, 1);
    // Without the dialog the command does nothing, so the run count stays at 1.
    dialogs.bound = false;
    core.OnCommand(kCmdEditDuplicateSeveral);
    EXPECT_EQ(dialogs.runs, 1);
}

TEST_F(EditCommandsTest, UndoRestoresLaysOutAndCannotBeRepeated) {
    Other<CTextObj>(200, 200, true);
    Image(600, 200, true);
    // Clear removes both selected items. Undo restores them, sets the status to Ready and then
    // disables itself.
    core.OnCommand(kCmdEditClear);
    ASSERT_EQ(Count(), 0);
    status.updates.clear();
    core.OnCommand(kCmdEditUndo);
    EXPECT_EQ(Count(), 2);
    EXPECT_FALSE(State(kCmdEditUndo).enabled);
    ASSERT_FALSE(status.updates.empty());
    EXPECT_EQ(status.updates.back().code, kStatusReady);
    // The second undo does nothing.
    core.OnCommand(kCmdEditUndoForwarded);
    EXPECT_EQ(Count(), 2);
}

TEST_F(EditCommandsTest, UndoneAutomaticLayoutIsFlowedAgain) {
    t.layout.SetFree(0);
    Image(0, 0);
    Image(0, 0);
    Relayout(t.layout);
    undo.PushUndo(t.layout, 3);
    // The entry holds the layout with an image out of its row place.
    undo.GetUndoLayout()->GetFirstItem()->SetPosition(700, 700);
    core.OnCommand(kCmdEditUndo);
    EXPECT_NE(t.layout.GetFirstItem()->GetPosition(), (LayoutPoint{700, 700}));
}

TEST_F(EditCommandsTest, CutTellsThePreviewWindowTheItemIsGone) {
    app.preferences.imageInfoWindow = 1;
    CImageObj* image = Image(200, 200, true);
    const uint32_t id = image->GetObjectId();
    // Makes the image the current item, so the info window is cleared and the preview window is
    // told the id is gone.
    t.layout.SetCurrentItem(image);
    core.OnCommand(kCmdEditCut);
    EXPECT_EQ(editTools.previewRemoved, std::vector<uint32_t>{id});
    EXPECT_EQ(editTools.infoResets, 1);
    EXPECT_EQ(Count(), 0);
    core.OnCommand(kCmdEditPaste);
    EXPECT_EQ(Count(), 1);
}

// --- delete -----------------------------------------------------------------------------

TEST_F(EditCommandsTest, DeleteTakesOneUndoStepAndParksTheItemsUntilTheNextCopy) {
    CountedText::freed = 0;
    auto text = std::make_unique<CountedText>();
    // Built by hand, so the layout holds an item whose destructor is counted. The owner is set
    // before AppendObject takes the unique_ptr.
    text->SetOwner(&t.layout);
    text->SetPosition(200, 200);
    text->SetSize(200, 100);
    text->SetSelected(1);
    CountedText* raw = text.get();
    ASSERT_TRUE(AppendObject(t.layout.ItemListHead(), text));
    CImageObj* image = Image(600, 200, true);
    CTextObj* kept = Other<CTextObj>(200, 600);
    t.layout.SetDirty(0);
    PixelRect textRect, imageRect;
    // Pixel rectangles of the two items before they are deleted. The first redraw must be their
    // union, with no redraw per item.
    view.SetupObjectTracker(*raw, &textRect);
    view.SetupObjectTracker(*image, &imageRect);
    window.rects.clear();

    core.OnCommand(kCmdEditClear);
    // One redraw of both places, none per item (the relayout redraws the kept item).
    ASSERT_FALSE(window.rects.empty());
    // The text spans 200..400 by 200..300 units and the image 600..900 by 200..400. The union
    // therefore takes left and top from the text and right and bottom from the image.
    EXPECT_EQ(window.rects[0], (PixelRect{textRect.left, textRect.top, imageRect.right, imageRect.bottom}));
    for (const PixelRect& r : window.rects) {
        EXPECT_NE(r, textRect);
        EXPECT_NE(r, imageRect);
    }
    EXPECT_EQ(undo.GetLastUndoCode(), kUndoCodeDelete);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(t.layout.GetFirstItem(), kept);
    EXPECT_EQ(t.layout.GetDirty(), 1);
    EXPECT_EQ(t.layout.GetCurrentItem(), nullptr);
    int parked = 0;
    // Deleted items are parked in the clipboard's Previous list with their owner cleared. Current
    // stays empty, so they cannot be pasted.
    for (const CLayoutObj* p = ItemClipboard::Instance().Previous(); p; p = p->NextItem()) {
        ++parked;
        EXPECT_EQ(p->GetOwner(), nullptr);
    }
    EXPECT_EQ(parked, 2);
    EXPECT_EQ(ItemClipboard::Instance().Current(), nullptr);
    EXPECT_EQ(CountedText::freed, 0);

    kept->SetSelected(1);
    core.OnCommand(kCmdEditCopy);
    // The next copy replaces the parked items and frees them. That is the first time the counted
    // text's destructor runs.
    EXPECT_EQ(CountedText::freed, 1);
}

TEST_F(EditCommandsTest, DeleteWithoutAnUndoEntryDeletesNothing) {
    Other<CTextObj>(200, 200, true);
    // Makes the undo store's entry allocation fail. Clear must then delete nothing and park
    // nothing.
    gFailNothrowNew = true;
    core.OnCommand(kCmdEditClear);
    gFailNothrowNew = false;
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(ItemClipboard::Instance().Previous(), nullptr);
}

TEST_F(EditCommandsTest, DeletingTheLastPageOfAnAutomaticLayoutShowsTheNewLastPage) {
    t.layout.SetFree(0);
    // Four 450 x 350 images fit on a page, so nine images fill pages 1 and 2 and put one image on
    // page 3.
    for (int i = 0; i < 9; ++i) t.Add(450, 350);  // four a page: three pages
    ASSERT_EQ(Relayout(t.layout), 1);
    ASSERT_EQ(GetPageCount(t.layout), 3);
    // SetCurrentPage counts from 0 while PageOfY counts from 1. So index 2 is page 3, which is the
    // page whose items are selected.
    core.SetCurrentPage(2);
    for (CLayoutObj* p = t.layout.GetFirstItem(); p; p = p->NextItem())
        p->SetSelected(PageOfY(t.layout, p->GetPosition().y) == 3);
    status.updates.clear();
    core.OnCommand(kCmdEditClear);
    EXPECT_EQ(GetPageCount(t.layout), 2);
    // With page 3 gone, the view moves to index 1, the new last page.
    EXPECT_EQ(core.GetCurrentPage(), 1);
    ASSERT_FALSE(status.updates.empty());
    EXPECT_EQ(status.updates.back().code, kStatusReady);
}

// --- right button, double click, activation -------------------------------------------

TEST_F(EditCommandsTest, RightButtonSelectsOrClearsThenUpdatesTheSelection) {
    app.preferences.imageInfoWindow = 1;
    CImageObj* first = Image(200, 200);
    CImageObj* second = Image(700, 200);
    // A point 80 pixels below the centre of a third, unselected image. The right-button calls
    // treat it as empty page space.
    const PixelPoint emptyPage = Centre(*Image(200, 600)) + PixelPoint{0, 80};
    const PixelPoint offPage{2, 2};
    const auto selected = [&] { return std::vector<int>{first->GetSelected(), second->GetSelected()}; };

    // The second argument adds to the selection. Without it, a click on an item selects only that
    // item, and a click on empty space clears the selection.
    Edit().OnRightButtonDown(Centre(*first), false);
    EXPECT_EQ(selected(), (std::vector<int>{1, 0}));
    EXPECT_EQ(editTools.infoShown.back(), first);  // hint 3: the one selected image
    Edit().OnRightButtonDown(Centre(*second), true);
    EXPECT_EQ(selected(), (std::vector<int>{1, 1}));
    Edit().OnRightButtonDown(emptyPage, true);
    EXPECT_EQ(selected(), (std::vector<int>{1, 1}));
    Edit().OnRightButtonDown(emptyPage, false);
    EXPECT_EQ(selected(), (std::vector<int>{0, 0}));
    // The window is reset once for the two-image selection, once when the selection is extended
    // and once when it is cleared.
    EXPECT_EQ(editTools.infoResets, 3);  // two selected, then none: cleared each time
    Edit().OnRightButtonDown(Centre(*first), false);
    // A point off the page clears the selection even when the adding flag is set.
    Edit().OnRightButtonDown(offPage, true);
    EXPECT_EQ(selected(), (std::vector<int>{0, 0}));
}

TEST_F(EditCommandsTest, DoubleClickOpensTheViewerOrEditorOfTheTopmostItem) {
    CImageObj* image = Image(200, 200);
    CTextObj* text = Text(700, 200);
    CLineObj* line = Line(200, 600);
    CCutLineObj* cut = Other<CCutLineObj>(700, 600);
    // The top-left of the line's tracker rectangle, where its start point lies, since the line
    // runs along the diagonal. A left edge of 0 is taken to be the origin.
    const PixelPoint lineStart = view.SetupObjectTracker(*line).Rect().left == 0 ? PixelPoint{}
                                 : PixelPoint{view.SetupObjectTracker(*line).Rect().left,
                                              view.SetupObjectTracker(*line).Rect().top};

    Edit().OnDoubleClick(Centre(*image));  // nothing selected
    EXPECT_EQ(t.layout.GetCurrentItem(), nullptr);
    EXPECT_EQ(editTools.previewUpdates, 0);

    image->SetSelected(1);
    // A double click on a selected image makes it the current item. It also turns on the
    // preview-window preference and shows the tool windows once, then refreshes the preview.
    Edit().OnDoubleClick(Centre(*image));
    EXPECT_EQ(t.layout.GetCurrentItem(), image);
    EXPECT_EQ(app.preferences.imagePreviewWindow, 1);
    EXPECT_EQ(editTools.previewShown, 1);
    EXPECT_EQ(editTools.previewUpdates, 1);
    Edit().OnDoubleClick(Centre(*image));  // shown already: refreshed only
    EXPECT_EQ(editTools.previewShown, 1);
    EXPECT_EQ(editTools.previewUpdates, 2);

    Edit().OnDoubleClick(Centre(*text));  // unselected text
    Edit().OnDoubleClick(Centre(*cut));
    cut->SetSelected(1);
    Edit().OnDoubleClick(Centre(*cut));
    // Unselected texts and cut lines, selected or not, post no frame command.
    EXPECT_TRUE(window.frameCommands.empty());

    text->SetSelected(1);
    Edit().OnDoubleClick(Centre(*text));
    EXPECT_EQ(text->GetDblClickSelected(), 1);
    line->SetSelected(1);
    Edit().OnDoubleClick(lineStart);
    EXPECT_EQ(line->GetDblClickSelected(), 1);
    // Selected texts and lines are marked as double-click selected and post one frame command
    // each, in click order.
    EXPECT_EQ(window.frameCommands, (std::vector<int>{33004, 33006}));
    EXPECT_EQ(t.layout.GetSelected() + t.layout.GetOther(), 4);

    // A double click off the page clears every selection, images and others alike.
    Edit().OnDoubleClick({2, 2});  // off the page
    EXPECT_EQ(t.layout.GetSelected() + t.layout.GetOther(), 0);
}

TEST_F(EditCommandsTest, DoubleClickTakesTheTopmostItemOfTheShownPage) {
    Image(200, 200, true);
    CImageObj* upper = Image(250, 250, true);
    CImageObj* below = Image(250, 1250, true);  // the same place on page 2
    // Items added later are on top, so the overlapping upper image is taken rather than the one
    // added first.
    Edit().OnDoubleClick(Centre(*upper));
    EXPECT_EQ(t.layout.GetCurrentItem(), upper);
    core.SetCurrentPage(1);
    // Only items on the shown page count, so after switching to page 2 the image placed at the
    // same spot there is taken.
    Edit().OnDoubleClick(Centre(*below));
    EXPECT_EQ(t.layout.GetCurrentItem(), below);
}

TEST_F(EditCommandsTest, CursorFollowsTheLowestSelectedItemUnderThePointer) {
    CImageObj* lower = Image(200, 200);
    CImageObj* upper = Image(300, 300);
    const ItemTracker tracker = view.SetupObjectTracker(*upper);
    const PixelRect r = tracker.Rect();
    const PixelPoint inside = Centre(*upper);
    using K = CursorChoice::Kind;
    EXPECT_EQ(Edit().CursorAt(inside), (CursorChoice{K::Default, -1}));  // nothing selected

    upper->SetSelected(1);
    for (int index = 1; index <= 8; ++index) {
        SCOPED_TRACE(index);
        const PixelPoint square = tracker.HandleSquare(index);
        // Each handle index maps to its own hit code through HandleHitCode. A point 2 pixels
        // inside each handle square is enough to hit it.
        EXPECT_EQ(Edit().CursorAt(square + PixelPoint{2, 2}), (CursorChoice{K::Index, HandleHitCode(index)}));
    }
    // Hit code 8 is the item's body. Points outside every selected item give the default cursor.
    EXPECT_EQ(Edit().CursorAt(inside), (CursorChoice{K::Index, 8}));
    EXPECT_EQ(Edit().CursorAt({r.right + 40, r.bottom + 40}), (CursorChoice{K::Default, -1}));

    // Both selected: over the upper one's top-left handle, inside the lower one.
    lower->SetSelected(1);
    const PixelPoint handle = tracker.HandleSquare(1) + PixelPoint{2, 2};
    // The upper item's hit test misses at its own handle point, while the lower item reports its
    // body there. The cursor then takes the lower item's code.
    ASSERT_EQ(view.HitTestItem(*upper, handle), 0);
    ASSERT_EQ(view.HitTestItem(*lower, handle), 8);
    EXPECT_EQ(Edit().CursorAt(handle), (CursorChoice{K::Index, 8}));

    // A selected item reaching off the page: the cursor stays as it is there.
    CImageObj* edge = Image(1000, 700, true);
    edge->SetSize(600, 600);
    const PixelRect e = view.SetupObjectTracker(*edge).Rect();
    // A point inside an item that reaches past the page edge keeps the current cursor instead of
    // choosing one.
    EXPECT_EQ(Edit().CursorAt({e.right - 3, e.bottom - 20}), (CursorChoice{K::Keep, -1}));
}

TEST_F(EditCommandsTest, ActivationShowsOrClearsTheInformationWindow) {
    app.preferences.imageInfoWindow = 1;
    CImageObj* image = Image(200, 200, true);
    t.layout.SetCurrentItem(image);
    // The core as the layout view and the window as a pane, both showing the same layout. The last
    // flag marks the pane.
    const EditCommands::ActiveView layoutView{&core, &t.layout, false};
    const EditCommands::ActiveView pane{&window, &t.layout, true};

    // The layout view hears of its own activation and deactivation only.
    Edit().OnActivateView(true, &layoutView, nullptr, true);  // first activation: nothing
    EXPECT_TRUE(editTools.infoShown.empty());
    Edit().OnActivateView(false, &pane, &layoutView, true);  // to the pane: kept
    EXPECT_EQ(editTools.infoResets, 0);
    // Coming back from the pane to the layout view shows the current item. Activating the view
    // that is already active does nothing.
    Edit().OnActivateView(true, &layoutView, &pane, true);  // and back: the current item
    ASSERT_EQ(editTools.infoShown.size(), 1u);
    EXPECT_EQ(editTools.infoShown[0], image);
    Edit().OnActivateView(true, &layoutView, &pane, true);  // the same view again: nothing
    EXPECT_EQ(editTools.infoShown.size(), 1u);
    // With no view activated and no document left, the window is cleared. A deactivation toward
    // the pane keeps its contents.
    Edit().OnActivateView(false, nullptr, &layoutView, false);  // no document left: cleared
    EXPECT_EQ(editTools.infoResets, 1);
    Edit().OnActivateView(false, &pane, &layoutView, false);  // the pane keeps it
    EXPECT_EQ(editTools.infoResets, 1);
}

// The document's selection update, as after a click or after handed-over pictures came
// chosen beside the shown one: the information window shows the current picture only
// while it is the one chosen.
TEST_F(EditCommandsTest, SelectionUpdateShowsTheCurrentImageOnlyWhenItIsTheOneChosen) {
    app.preferences.imageInfoWindow = 1;
    CImageObj* images[] = {Image(200, 200), Image(600, 200), Image(200, 600)};
    const struct {
        const char* what;
        int chosen;  // the first n images
        bool current;
        bool shown;
    } cases[] = {
        {"one chosen and current", 1, true, true},
        {"three chosen, one current", 3, true, false},
        {"one chosen, none current", 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) images[i]->SetSelected(i < c.chosen);
        t.layout.SetCurrentItem(c.current ? images[0] : nullptr);
        editTools.infoShown.clear();
        editTools.infoResets = 0;
        // A selection hint with no rectangle, as sent after a click. The window shows the current
        // image only when it is the single selected item, otherwise it is reset once.
        core.OnViewUpdate({kViewHintSelection, std::nullopt});
        const std::vector<const CLayoutObj*> shown = c.shown ? std::vector<const CLayoutObj*>{images[0]}
                                                             : std::vector<const CLayoutObj*>{};
        EXPECT_EQ(editTools.infoShown, shown);
        EXPECT_EQ(editTools.infoResets, c.shown ? 0 : 1);
    }
}

TEST_F(EditCommandsTest, InitialUpdateClearsTheViewCreatingFlag) {
    shell.creating = true;
    TestLayout other;
    other.layout.SetType(kRecordTypeLayout);
    // Any initial update clears the shell's creating flag, even for a layout other than the view's
    // own. The second call makes sure the fixture's layout still takes an initial update
    // afterwards.
    core.OnInitialUpdate(&other.layout);
    EXPECT_FALSE(shell.creating);
    core.OnInitialUpdate(&t.layout);
}

// --- arrow keys -------------------------------------------------------------------------

TEST_F(EditCommandsTest, ArrowKeysMoveEverySelectedItemOfAFreeLayoutByTheStep) {
    // Snap to grid at 100 would round the 70-unit step. The nudge turns it off for the move and
    // restores it, which the loop checks after every key.
    app.preferences.snapToGrid = 1;  // off for the move, on again afterwards
    app.preferences.gridX = app.preferences.gridY = 100;
    CTextObj* text = Other<CTextObj>(400, 400, true);
    CImageObj* image = Image(600, 300, true);
    CImageObj* unselected = Image(200, 600);
    struct Case {
        int key;
        LayoutPoint delta;
    };
    for (const Case& c : {Case{kKeyLeft, {-70, 0}}, Case{kKeyUp, {0, -70}}, Case{kKeyRight, {70, 0}},
                          Case{kKeyDown, {0, 70}}}) {
        SCOPED_TRACE(c.key);
        const LayoutPoint t0 = text->GetPosition(), i0 = image->GetPosition();
        // Each arrow moves every selected item by the step of 70 and returns 1. Unselected items
        // stay put.
        EXPECT_EQ(NudgeSelection(t.layout, c.key), 1);
        EXPECT_EQ(text->GetPosition(), (LayoutPoint{t0.x + c.delta.x, t0.y + c.delta.y}));
        EXPECT_EQ(image->GetPosition(), (LayoutPoint{i0.x + c.delta.x, i0.y + c.delta.y}));
        EXPECT_EQ(app.preferences.snapToGrid, 1);
    }
    EXPECT_EQ(unselected->GetPosition(), (LayoutPoint{200, 600}));
    // Keys other than the arrows return 0 and move nothing. After left, up, right and down the
    // text is back at 400,400.
    EXPECT_EQ(NudgeSelection(t.layout, kKeyReturn), 0);
    EXPECT_EQ(NudgeSelection(t.layout, 'A'), 0);
    EXPECT_EQ(text->GetPosition(), (LayoutPoint{400, 400}));
}

// A free layout lays its items out onto the top margin's edge, where a sideways key used
// to push them 1 unit down: the key's own axis is all that changes, at every zoom and
// step, while the key is held and once the layout is laid out again at its release.
TEST_F(EditCommandsTest, ArrowKeysMoveAlongTheirOwnAxisOnly) {
    // Each case's key list holds only the keys that keep the item inside the margins along that
    // key's axis.
    const LayoutRect r = GetMarginRect(t.layout);
    const int32_t page = t.layout.GetPaper().y;
    struct Case {
        const char* what;
        LayoutPoint at;
        std::vector<int> keys;  // those that keep the item inside along their own axis
    };
    const std::vector<Case> cases = {
        {"inside", {400, 400}, {kKeyLeft, kKeyUp, kKeyRight, kKeyDown}},
        {"on the top margin", {400, r.top}, {kKeyLeft, kKeyRight, kKeyDown}},
        {"on the left margin", {r.left, 400}, {kKeyUp, kKeyRight, kKeyDown}},
        {"on the top margin of page 2", {400, page + r.top}, {kKeyLeft, kKeyRight, kKeyDown}},
    };
    CImageObj* image = Image(0, 0);
    CTextObj* text = Text(0, 0);
    for (CLayoutObj* item : {static_cast<CLayoutObj*>(image), static_cast<CLayoutObj*>(text)})
        for (const ZoomRatio zoom : {ZoomRatio{1, 4}, ZoomRatio{1, 1}, ZoomRatio{3, 1}})
            for (const int32_t step : {1, 70, 283})
                for (const Case& c : cases)
                    for (const int key : c.keys) {
                        SCOPED_TRACE(testing::Message() << (item == image ? "image " : "text ") << c.what << ", key "
                                                        << key << ", step " << step << ", zoom " << zoom.numerator
                                                        << "/" << zoom.denominator);
                        SetZoomPair(zoom);
                        app.preferences.arrowKeyStep = step;
                        for (CLayoutObj* p : {static_cast<CLayoutObj*>(image), static_cast<CLayoutObj*>(text)})
                            p->SetSelected(p == item);
                        item->SetPosition(c.at.x, c.at.y);
                        const int32_t dx = key == kKeyLeft ? -step : key == kKeyRight ? step : 0;
                        const int32_t dy = key == kKeyUp ? -step : key == kKeyDown ? step : 0;
                        // The position is checked both while the key session is open and after it
                        // closes. Closing lays the layout out again, and that relayout must not
                        // shift the other axis either.
                        EXPECT_TRUE(Edit().OnKeyDown(key));
                        EXPECT_EQ(item->GetPosition(), (LayoutPoint{c.at.x + dx, c.at.y + dy})) << "while held";
                        Edit().CloseKeySession();
                        EXPECT_EQ(item->GetPosition(), (LayoutPoint{c.at.x + dx, c.at.y + dy})) << "released";
                    }
}

TEST_F(EditCommandsTest, ArrowKeysOverOnlyImagesOfAnAutomaticLayoutKeepTheLastUndo) {
    t.layout.SetFree(0);
    CImageObj* first = Image(0, 0, true);
    CImageObj* second = Image(0, 0, true);
    // Lays the two images out automatically and pushes an entry with code 3. Arrow keys must then
    // leave the images' places, their offsets and that undo entry alone.
    Relayout(t.layout);
    const std::vector<LayoutPoint> before = test::PositionsOf({first, second});
    const LayoutPoint offset = first->GetOffsetFromPageTop();
    undo.PushUndo(t.layout, 3);
    t.layout.SetDirty(0);

    EXPECT_TRUE(Edit().OnKeyDown(kKeyDown));
    EXPECT_TRUE(Edit().OnKeyDown(kKeyDown));
    Edit().CloseKeySession();
    EXPECT_EQ(undo.GetLastUndoCode(), 3);
    EXPECT_EQ(test::PositionsOf({first, second}), before);
    EXPECT_EQ(first->GetOffsetFromPageTop(), offset);
    // Closing the session still lays the layout out again and marks it dirty, as after any key.
    EXPECT_EQ(t.layout.GetDirty(), 1);  // laid out again and marked, as after any key
    EXPECT_TRUE(State(kCmdEditUndo).enabled);
}

TEST_F(EditCommandsTest, ArrowKeysInAnAutomaticLayoutMoveTheTextAndShiftTheImagesOffset) {
    t.layout.SetFree(0);
    CImageObj* image = Image(0, 0, true);
    CTextObj* text = Other<CTextObj>(400, 600, true);
    Relayout(t.layout);
    const LayoutPoint imageAt = image->GetPosition();
    const LayoutPoint offset = image->GetOffsetFromPageTop();
    // In an automatic layout a nudge moves the text itself. For the image it moves only the offset
    // from the page top by the step (70 here), while the laid-out position stays.
    EXPECT_EQ(NudgeSelection(t.layout, kKeyDown), 1);
    EXPECT_EQ(text->GetPosition(), (LayoutPoint{400, 670}));
    EXPECT_EQ(image->GetPosition(), imageAt);
    EXPECT_EQ(image->GetOffsetFromPageTop(), (LayoutPoint{offset.x, offset.y + 70}));
}

// A step beyond what the preferences take, or a position at the end of its range, must
// not run the image's offset past 32 bits.
TEST_F(EditCommandsTest, AnArrowKeyNeverRunsAnOffsetOutOfRange) {
    CImageObj* image = Image(600, 300, true);  // in a free layout
    const LayoutPoint offset = image->GetOffsetFromPageTop();
    struct Case {
        const char* what;
        int32_t step;
        int32_t y;
        int key;
        int32_t expected;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // A huge step is clamped to kMaxArrowKeyStep and a negative step moves nothing. An offset near
    // either end of int32_t stops at that end instead of wrapping.
    for (const Case& c : {Case{"the largest step", kMax, offset.y, kKeyDown, offset.y + kMaxArrowKeyStep},
                          Case{"the smallest step", kMin, offset.y, kKeyDown, offset.y},
                          Case{"down at the end", 70, kMax - 10, kKeyDown, kMax},
                          Case{"up at the start", 70, kMin + 10, kKeyUp, kMin}}) {
        SCOPED_TRACE(c.what);
        app.preferences.arrowKeyStep = c.step;
        image->SetOffsetFromPageTop({offset.x, c.y});
        NudgeSelection(t.layout, c.key);
        EXPECT_EQ(image->GetOffsetFromPageTop(), (LayoutPoint{offset.x, c.expected}));
    }
}

TEST_F(EditCommandsTest, AKeySessionMovesWithOneUndoStepUntilItCloses) {
    CTextObj* first = Other<CTextObj>(200, 200, true);
    CTextObj* second = Other<CTextObj>(200, 500, true);
    t.layout.SetDirty(0);
    // Three presses of the right key at step 70 move both texts from x 200 to 410, all inside one
    // open session.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Edit().OnKeyDown(kKeyRight));
    EXPECT_TRUE(Edit().Keys().IsOpen());
    EXPECT_EQ(first->GetPosition(), (LayoutPoint{410, 200}));
    EXPECT_EQ(second->GetPosition(), (LayoutPoint{410, 500}));
    // A key the session does not handle returns false, and the session stays open.
    EXPECT_FALSE(Edit().OnKeyDown('A'));
    Edit().CloseKeySession();  // the focus went elsewhere
    EXPECT_FALSE(Edit().Keys().IsOpen());
    EXPECT_EQ(t.layout.GetDirty(), 1);

    // One undo step brings both items back to where the session started.
    core.OnCommand(kCmdEditUndo);
    const CLayoutObj* a = t.layout.GetFirstItem();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetPosition(), (LayoutPoint{200, 200}));
    EXPECT_EQ(a->NextItem()->GetPosition(), (LayoutPoint{200, 500}));
}

TEST_F(EditCommandsTest, EnterTakesNoUndoAndLaysOutWhenReleased) {
    CTextObj* text = Other<CTextObj>(200, 200, true);
    t.layout.SetDirty(0);
    // Return is handled and opens the session, but it pushes no undo entry and moves nothing. The
    // close still lays the layout out again and marks it dirty.
    EXPECT_TRUE(Edit().OnKeyDown(kKeyReturn));
    EXPECT_FALSE(undo.CanUndo());
    Edit().CloseKeySession();
    EXPECT_EQ(text->GetPosition(), (LayoutPoint{200, 200}));
    EXPECT_EQ(t.layout.GetDirty(), 1);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(EditCommandsTest, ARefusedRelayoutAtTheCloseRestoresTheLayout) {
    CTextObj* text = Other<CTextObj>(200, 200, true);
    undo.PushUndo(t.layout, 3);
    // The entry pushed just before holds the single text at 200,200, ahead of this key's move.
    Edit().OnKeyDown(kKeyRight);
    // A layout that no longer fits its page limit refuses the relayout.
    t.layout.SetFree(0);
    t.layout.SetPageMax(1);
    for (int i = 0; i < 5; ++i) t.Add(450, 350);
    // The close's relayout fails against the one-page limit. The layout is then restored from the
    // undo entry: only the text, at its start, with the undo code set to restored.
    Edit().CloseKeySession();
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_PAPER_LENGTH_LIMIT});
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(t.layout.GetFirstItem()->GetPosition(), (LayoutPoint{200, 200}));
    EXPECT_EQ(undo.GetLastUndoCode(), kUndoCodeRestored);
    (void)text;
}

}  // namespace
}  // namespace vx
