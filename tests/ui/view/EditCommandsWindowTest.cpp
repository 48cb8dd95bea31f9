// The layout view's edit, selection and key commands in its real window, driven by
// simulated keys and clicks: select all, copy, cut and paste, undo, duplicate, nudging
// with a held arrow key, Delete, the right click before the context menu, the cursor
// over a handle and the double click.
#include <gtest/gtest.h>

#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "ui/support/GalleryFixture.h"
#include "core/model/LayoutFixture.h"
#include "core/view/ViewFixture.h"
#include "core/view/VisiblePaper.h"
#include "document/DocumentCommands.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "model/CCutLineObj.h"
#include "model/CLineObj.h"
#include "model/CTextObj.h"
#include "model/FreeLineItem.h"
#include "model/ItemClipboard.h"
#include "model/ObjectList.h"
#include "model/UndoStore.h"
#include "platform/system/Folders.h"
#include "support/OneViewShell.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/MenuTable.h"
#include "ui/view/CGPViewWindow.h"
#include "view/EditCommands.h"
#include "view/HitTesting.h"

namespace vx {
namespace {

/// The shell and tool windows of the frame; records the preview refreshes.
struct EditFrameServices : test::OneViewShell, NoToolWindows {
    // Counts UpdateImage calls; the double-click test waits for it to rise.
    int previewUpdates = 0;

    void UpdateImage() override { ++previewUpdates; }
    int infoShown = 0;
    // Only calls for group 1 count: the comparison adds 1 or 0.
    void ShowImageInfo(const CLayoutObj&, int group) override { infoShown += group == 1; }
};

// Builds a one-page layout with two pictures, two texts, a line and a cut line, shown in a frame
// whose menu commands are routed as the main window routes them, beside a text pane standing as
// the print-settings pane.
class EditCommandsWindow : public Gallery {
protected:
    void SetUp() override {
        Gallery::SetUp();
        // Hides the Gallery's own frame, leaving the frame built below as the window that
        // PumpUntil waits to see active.
        mFrame->Hide();
        ASSERT_TRUE(CreateTempFolder());  // working bitmaps live there
        // The item clipboard is one instance for the whole process; clearing it here and in
        // TearDown keeps one test's cut or copied items out of the next.
        ItemClipboard::Instance().Clear();
        app.undo = &undo;
        // A step of 70 per key-down: the held-arrow test expects three key-downs to move the texts
        // 210.
        app.preferences.arrowKeyStep = 70;
        t.layout.SetType(kRecordTypeLayout);
        t.layout.SetFree(1);
        t.layout.SetUnit(1);
        t.layout.SetPageNumber(1);
        t.layout.SetColor(2);
        t.layout.SetPaperColor(0xFFFFFF);
        t.layout.SetBaseImage(std::make_unique<CImageObj>(true));
        first = test::AddPictureItem(t.layout, 400, 400, 900, 600, test::kPictureColour);
        second = test::AddPictureItem(t.layout, 1500, 400, 900, 600, 0x30A050);
        textA = Text(400, 1400);
        textB = Text(1500, 1400);
        // List order after these additions is first, second, textA, textB, line, cut; the
        // selection tests rely on it.
        line = t.Add<CLineObj>(0, 0, 400, 2400);
        line->SetThickness(40);
        MoveFreeLineEnd(*line, 1500, 0, 1);
        cut = t.Add<CCutLineObj>(2000, 0, 400, 3000);

        // The test's own frame; the menu bar gives the Update UI and accelerator paths a menu to
        // work on.
        frame = new wxFrame(nullptr, wxID_ANY, "Layout", wxPoint(20, 20), wxSize(900, 760));
        frame->SetMenuBar(BuildMenuBar());
        pane = new wxTextCtrl(frame, wxID_ANY, "Druckeinstellungen");
        view = new CGPViewWindow(frame);
        // The pane is where focus goes in the focus test and is the view's print-settings pane.
        view->SetPrintSettingsPane(pane);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(pane, 0, wxEXPAND);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        // Commands reach the view as the main window routes them; the frame records the
        // editor commands and the context menus.
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            // Forwarded commands go to the view; any other id, such as the command a double click
            // on a text raises, is recorded in frameCommands for the tests to check.
            const int id = FromWxId(e.GetId());
            if (IsForwardedCommand(id)) ForwardCommand(id);
            else frameCommands.push_back(id);
        });
        frame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
            const int id = FromWxId(e.GetId());
            // Forwarded commands are enabled only while a layout is active, as
            // ForwardedCommandState decides from app.active.
            if (IsForwardedCommand(id)) e.Enable(ForwardedCommandState(id, app.active != nullptr).enabled);
        });
        // Counts context-menu requests without showing a menu, so no popup blocks the event loop.
        frame->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { ++contextMenus; });
        // The shell's layout view must be set before the first update, which reaches the shell.
        services.view = &view->Core();
        frame->Show();
        frame->Raise();
        Pump(300);
        // Waits until the frame is on screen and active, so that simulated keys and clicks reach
        // it.
        PumpUntil([this] { return frame->IsShownOnScreen() && frame->IsActive(); });

        EXPECT_TRUE(services.creating);  // the new view set it
        // The layout is made active before the initial update, so forwarded commands are enabled
        // from the start.
        app.active = &t.layout;
        view->OnInitialUpdate(&t.layout);
        EXPECT_FALSE(services.creating);  // its initial update cleared it
        Pump(300);
        // Focus on the view: simulated keys go to the focused window.
        view->SetFocus();
        Pump(100);
    }

    void TearDown() override {
        // A top-level window's Destroy is deferred to idle time; the pump lets it finish before
        // services stops pointing at the view.
        if (frame) frame->Destroy();
        Pump(100);
        services.view = nullptr;
        ItemClipboard::Instance().Clear();
        Gallery::TearDown();
    }

    // Adds a text item and gives it an outline of eight points, the corners and edge mid-points of
    // a 600 by 300 box, clockwise from the top left.
    CTextObj* Text(int32_t x, int32_t y) {
        CTextObj* p = t.Add<CTextObj>(600, 300, x, y);
        p->SetText("Text");
        p->SetBoxPoints({LayoutPoint{0, 0}, {300, 0}, {600, 0}, {600, 150}, {600, 300}, {300, 300}, {0, 300}, {0, 150}});
        return p;
    }
    // Ctrl is the default modifier, so Key('A') is Ctrl+A; focus is set and pumped first so the
    // key goes to the view, and the longer pump after lets its command finish.
    void Key(int key, int modifiers = wxMOD_CONTROL) {
        view->SetFocus();
        Pump(30);
        mSim.Char(key, modifiers);
        Pump(200);
    }
    // Sends the command through the frame's handler, taking the same wxEVT_MENU route as a menu
    // choice.
    void Command(int id) {
        wxCommandEvent e(wxEVT_MENU, ToWxId(id));
        frame->GetEventHandler()->ProcessEvent(e);
        Pump(100);
    }
    // Asks the state as if a layout were active, whatever app.active holds.
    bool Enabled(int id) { return ForwardedCommandState(id, true).enabled; }
    int Count() const { return CountObjects(t.layout.ItemListHead()); }
    // One flag per item, in list order.
    std::vector<int> SelectionFlags() const {
        std::vector<int> flags;
        for (const CLayoutObj* p = t.layout.GetFirstItem(); p; p = p->NextItem()) flags.push_back(p->GetSelected());
        return flags;
    }
    // The pixel centre of the item's tracker rectangle, a point the mouse can be moved to.
    wxPoint Centre(const CLayoutObj& item) const {
        const PixelRect r = view->View().SetupObjectTracker(item).Rect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    test::TestRoot root;
    // Declared after root, so it is built after it and can use root's path; SetUp creates the
    // folder.
    test::ScopedEnv tempFolder{"VELLICOREX_TEMP_DIR", (root.Path() / "temp").string()};
    test::TestLayout t{2976, 4209, 100};
    UndoStore undo;
    test::InstalledApplicationState app;
    EditFrameServices services;
    test::RecordingMessagePort messages;
    test::RecordingStatusPort status;
    test::ScopedPorts ports{&messages, nullptr, &status};
    // Declared after services: members are destroyed in reverse order, so these uninstall before
    // services goes away.
    ScopedHostService<Shell> installShell{&services};
    ScopedHostService<ToolWindows> installTools{&services};
    wxFrame* frame = nullptr;
    wxTextCtrl* pane = nullptr;
    CGPViewWindow* view = nullptr;
    CImageObj* first = nullptr;
    CImageObj* second = nullptr;
    CTextObj* textA = nullptr;
    CTextObj* textB = nullptr;
    CLineObj* line = nullptr;
    CCutLineObj* cut = nullptr;
    std::vector<int> frameCommands;
    int contextMenus = 0;
};

TEST_F(EditCommandsWindow, SelectCopyPasteUndoAndDuplicateByKeys) {
    // Ctrl+A selects every item but the cut line, the last one.
    Key('A');
    EXPECT_EQ(SelectionFlags(), (std::vector<int>{1, 1, 1, 1, 1, 0}));
    Key('C');
    Key('V');
    // Five copies pasted beside the six items.
    ASSERT_EQ(Count(), 11);
    // The copies lie around the centre of the visible part of the page.
    SavePng(view, "layout-view-edit-paste.png");
    const LayoutRect visible = VisiblePaperOf(view->Core());
    // Starts inverted so the first pasted item sets every edge.
    LayoutRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    int pasted = 0;
    for (const CLayoutObj* p = t.layout.GetFirstItem(); p; p = p->NextItem()) {
        if (!p->GetSelected()) continue;
        ++pasted;
        box = {std::min(box.left, p->GetPosition().x), std::min(box.top, p->GetPosition().y),
               std::max(box.right, p->GetPosition().x + p->GetSize().x),
               std::max(box.bottom, p->GetPosition().y + p->GetSize().y)};
    }
    EXPECT_EQ(pasted, 5);
    // The centre of the copies' bounding box must lie within 2 units of the visible paper's
    // centre, in each axis.
    EXPECT_NEAR((box.left + box.right) / 2, (visible.left + visible.right) / 2, 2);
    EXPECT_NEAR((box.top + box.bottom) / 2, (visible.top + visible.bottom) / 2, 2);

    Key('Z');
    // One Ctrl+Z removes the paste; nothing is left to undo, so a second Ctrl+Z leaves the count
    // unchanged.
    EXPECT_EQ(Count(), 6);
    EXPECT_FALSE(Enabled(kCmdEditUndoForwarded));
    Key('Z');
    EXPECT_EQ(Count(), 6);

    // Selects the two pictures.
    Command(kCmdSelectAllImages);
    const LayoutPoint at = t.layout.GetFirstItem()->GetPosition();
    Key('D');
    ASSERT_EQ(Count(), 8);
    const CLayoutObj* copy = t.layout.GetFirstItem()->NextItem();
    // Ctrl+D adds two copies; the first copy follows the first item in the list, 50 right and 50
    // down of it.
    EXPECT_EQ(copy->GetPosition(), (LayoutPoint{at.x + 50, at.y + 50}));
}

TEST_F(EditCommandsWindow, CutAndPasteUseTheProgramsOwnClipboardAlone) {
    // Another program's text on the system clipboard is no item to paste, and Cut and
    // Paste leave it there.
    const wxString foreign = "Text aus einem anderen Programm";
    ASSERT_TRUE(wxTheClipboard->Open());
    // The system clipboard holds only foreign text from here on.
    wxTheClipboard->SetData(new wxTextDataObject(foreign));
    wxTheClipboard->Close();
    const auto systemText = [] {
        wxTextDataObject data;
        if (!wxTheClipboard->Open()) return wxString("(not open)");
        const bool got = wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        return got ? data.GetText() : wxString("(no text)");
    };
    wxMenuItem* paste = frame->GetMenuBar()->FindItem(ToWxId(kCmdEditPaste));
    ASSERT_NE(paste, nullptr);
    // Updating the menus runs the Update UI binding, so the item's enabled state reflects the
    // command state now.
    const auto pasteEnabled = [&] {
        frame->GetMenuBar()->UpdateMenus();
        return paste->IsEnabled();
    };
    // Foreign text alone leaves Paste disabled and Ctrl+V adds nothing.
    EXPECT_FALSE(pasteEnabled());
    Key('V');
    EXPECT_EQ(Count(), 6);

    Command(kCmdSelectAllFreeTexts);
    Key('X');
    // Cutting the two texts leaves four items.
    EXPECT_EQ(Count(), 4);
    EXPECT_TRUE(pasteEnabled());
    Key('V');
    Key('V');
    // Each paste adds the two cut texts again: 4 + 2 + 2.
    EXPECT_EQ(Count(), 8);
    int texts = 0;
    for (const CLayoutObj* p = t.layout.GetFirstItem(); p; p = p->NextItem()) texts += p->GetKind() == kKindText;
    EXPECT_EQ(texts, 4);
    // Neither Cut nor Paste wrote to the system clipboard.
    EXPECT_EQ(systemText(), foreign);

    wxTheClipboard->Clear();
    ItemClipboard::Instance().Clear();
    // With both clipboards empty, Paste is disabled again.
    EXPECT_FALSE(pasteEnabled());
}

TEST_F(EditCommandsWindow, CutThenPasteByKeysKeepsTheOrderOfTheItems) {
    Key('A');
    Key('X');
    ASSERT_EQ(Count(), 1);  // the cut line is the layout's own
    Key('V');
    // The five cut items come back.
    ASSERT_EQ(Count(), 6);
    SavePng(view, "layout-view-edit-cut-paste.png");
    std::vector<int> kinds;
    std::vector<int32_t> lefts;
    for (const CLayoutObj* p = t.layout.GetFirstItem(); p; p = p->NextItem()) {
        kinds.push_back(p->GetKind());
        lefts.push_back(p->GetPosition().x);
    }
    // The cut line stays first; the pasted items follow it in the order they had before.
    EXPECT_EQ(kinds, (std::vector<int>{kKindCutLine, kKindImage, kKindImage, kKindText, kKindText, kKindLine}));
    // Moved as one group: the first picture and the first text still lie left of the second.
    EXPECT_LT(lefts[1], lefts[2]);
    EXPECT_LT(lefts[3], lefts[4]);
}

// Three key-downs before a single key-up each move the selected texts by the arrow step, and the
// whole run is one undo step.
TEST_F(EditCommandsWindow, AHeldArrowMovesTheTextsAndOneUndoPutsThemBack) {
    Command(kCmdSelectAllFreeTexts);
    const LayoutPoint a = textA->GetPosition(), b = textB->GetPosition();
    view->SetFocus();
    Pump(50);
    // One press, then the toolkit's auto-repeat: key-downs without a key-up between.
    mSim.KeyDown(WXK_RIGHT);
    // After the real press, two key-downs are sent straight to the view's handler, as auto-repeat
    // delivers them.
    Pump(60);
    for (int i = 0; i < 2; ++i) {
        wxKeyEvent repeat(wxEVT_KEY_DOWN);
        repeat.m_keyCode = WXK_RIGHT;
        repeat.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(repeat);
        Pump(30);
    }
    mSim.KeyUp(WXK_RIGHT);
    Pump(200);
    // Three key-downs of 70 each: 210 to the right, no vertical move.
    EXPECT_EQ(textA->GetPosition(), (LayoutPoint{a.x + 210, a.y}));
    EXPECT_EQ(textB->GetPosition(), (LayoutPoint{b.x + 210, b.y}));
    // The key-up closed the view's keyboard move.
    EXPECT_FALSE(view->Core().Edit().Keys().IsOpen());
    EXPECT_EQ(t.layout.GetDirty(), 1);
    // The window did not scroll with the arrows.
    EXPECT_EQ(view->Core().ScrollPosition().x, 0);

    // One Ctrl+Z undoes all three steps.
    Key('Z');
    std::vector<LayoutPoint> texts;
    for (const CLayoutObj* p = t.layout.GetFirstItem(); p; p = p->NextItem())
        if (p->GetKind() == kKindText) texts.push_back(p->GetPosition());
    EXPECT_EQ(texts, (std::vector<LayoutPoint>{a, b}));
}

TEST_F(EditCommandsWindow, DeleteParksTheItemsOnTheClipboardUntilTheNextCopy) {
    Command(kCmdSelectAllFreeTexts);
    // Delete, without Ctrl, removes the two selected texts.
    Key(WXK_DELETE, wxMOD_NONE);
    EXPECT_EQ(Count(), 4);
    int parked = 0;
    for (const CLayoutObj* p = ItemClipboard::Instance().Previous(); p; p = p->NextItem()) ++parked;
    // The deleted texts are kept on the clipboard's previous list.
    EXPECT_EQ(parked, 2);
    Command(kCmdSelectAllImages);
    Key('C');
    // A copy empties the previous list.
    EXPECT_EQ(ItemClipboard::Instance().Previous(), nullptr);
}

TEST_F(EditCommandsWindow, RightClickWithShiftOnTheDeskClearsThenTheMenuOpens) {
    Key('A');
    mSim.KeyDown(WXK_SHIFT);
    // The point (4, 4) lies on the desk beside the page.
    ClickAt(view, wxMOUSE_BTN_RIGHT, wxPoint(4, 4));
    mSim.KeyUp(WXK_SHIFT);
    EXPECT_TRUE(PumpUntil([&] { return contextMenus >= 1; })) << "the context menu was asked for";
    // The Shift right click on the desk cleared the whole selection.
    EXPECT_EQ(SelectionFlags(), (std::vector<int>(6, 0)));

    ClickAt(view, wxMOUSE_BTN_RIGHT, Centre(*second));
    // A right click on the second picture selects it alone.
    EXPECT_EQ(SelectionFlags(), (std::vector<int>{0, 1, 0, 0, 0, 0}));
}

TEST_F(EditCommandsWindow, TheCursorShowsTheHandleOfASelectedImage) {
    const PixelRect r = view->View().SetupObjectTracker(*first).Rect();
    // One pixel beyond the bottom-right corner of the first picture's tracker, where its handle
    // lies once it is selected.
    const wxPoint handle(r.right + 1, r.bottom + 1);
    MoveTo(view, handle);
    EXPECT_EQ(view->CursorIndex(), -1);  // nothing selected: the arrow
    Command(kCmdSelectAllImages);
    // Moving away first, so that the next move to the handle is a change of position the view sees
    // as motion.
    MoveTo(view, Centre(*first));
    MoveTo(view, handle);
    EXPECT_EQ(view->CursorIndex(), kHitBottomRight);
    // The bottom-right handle shows the diagonal resize cursor.
    EXPECT_EQ(TrackerStockCursor(view->CursorIndex()), wxCURSOR_SIZENWSE);
    SavePng(view, "layout-view-edit-cursor.png");
}

TEST_F(EditCommandsWindow, DoubleClicksOpenTheTextEditorAndThePreview) {
    Command(kCmdSelectAllFreeTexts);
    MoveTo(view, Centre(*textA));
    mSim.MouseDblClick();
    // A double click on a selected text sends a command to the frame instead of the view.
    EXPECT_TRUE(PumpUntil([&] { return !frameCommands.empty(); })) << "the text editor's command";
    EXPECT_EQ(textA->GetDblClickSelected(), 1);
    // That command is the only one the frame recorded.
    EXPECT_EQ(frameCommands, std::vector<int>{33004});

    Command(kCmdSelectAllImages);
    MoveTo(view, Centre(*second));
    mSim.MouseDblClick();
    EXPECT_TRUE(PumpUntil([&] { return services.previewUpdates >= 1; })) << "the preview was updated";
    // A double click on the second picture refreshes the preview and makes the picture the current
    // item.
    EXPECT_EQ(t.layout.GetCurrentItem(), second);
}

TEST_F(EditCommandsWindow, FocusMovesBetweenTheViewAndThePaneAndBack) {
    app.preferences.imageInfoWindow = 1;
    Command(kCmdSelectAllImages);
    t.layout.SetCurrentItem(first);
    // Counted from here, so earlier showings do not matter.
    const int shown = services.infoShown;
    pane->SetFocus();
    Pump(100);
    // Moving focus to the pane shows no image info.
    EXPECT_EQ(services.infoShown, shown);
    view->SetFocus();
    Pump(100);
    // Back from the pane: the current item is shown again.
    EXPECT_EQ(services.infoShown, shown + 1);
}

}  // namespace
}  // namespace vx
