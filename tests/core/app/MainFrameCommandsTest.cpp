/*
 * Tests MainFrameCommands, which dispatches main-frame command ids: insert and edit text or line
 * items, header and footer, auto-rotation, preferences, and the commands' enabled states.
 * FrameDialogs stands in for the window side of each dialog. For an insert it makes the new item
 * before the dialog and deletes it on Cancel; the header and footer dialog pushes its own undo
 * step 21 on OK; every OK applies a test-supplied edit. Picture snapshots the items, dirty flag,
 * page number, header text and undo contents. Comparing one snapshot from before a command with
 * one from after shows that a Cancel or refusal left everything as it was. FixedMeasurer gives
 * text items a measurable width, so a text can be laid out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../document/SettingCommandsFixture.h"
#include "app/MainFrameCommands.h"
#include "document/LayoutXmlReader.h"
#include "model/CLineObj.h"
#include "model/CTextObj.h"
#include "model/FreeLineItem.h"
#include "model/FreeTextItem.h"
#include "model/ImageAdding.h"
#include "model/LayoutLimits.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {

using gfx::TextMeasurer;
using test::CommandFixture;
using Dialog = SettingsDialogs::Dialog;

/// Half an em per character: enough for a text to have a box.
struct FixedMeasurer : TextMeasurer {
    // Width is bytes × size / 2. For example, "Gruß" is 5 bytes in UTF-8, which at size 50 gives
    // 125. The face and the remaining arguments are ignored.
    std::optional<double> MeasureLine(std::string_view line, std::string_view, double size, int, bool) override {
        return double(line.size()) * size / 2;
    }
};

/// The main frame's dialogs as the window side runs them: a new free item is made in
/// the layout before the dialog and taken out on Cancel; the header and footer dialog
/// takes undo step 21 on OK. Each OK applies `edit` to the item or layout.
struct FrameDialogs : test::RecordingSettingsDialogs {
    // FrameFixture sets this; RunHeaderFooter pushes onto it on OK.
    UndoStore* undo = nullptr;
    // Applied on OK to the item the dialog works on: the passed item, or the new one it made.
    std::function<void(CLayoutObj&)> edit;
    // Holds the item argument as passed, so an insert records nullptr rather than the created
    // object.
    std::vector<CLayoutObj*> edited;
    int preferences = 0;
    int organiser = 0;
    int headerFooter = 0;

    // `answer` and `change` come from the base recording dialogs.
    bool RunFreeText(CLayoutSetting& layout, CLayoutObj* item) override {
        return RunItem(layout, item, kKindText);
    }
    bool RunFreeLine(CLayoutSetting& layout, CLayoutObj* item) override {
        return RunItem(layout, item, kKindLine);
    }
    bool RunHeaderFooter(CLayoutSetting& layout) override {
        ++headerFooter;
        if (!answer) return false;
        // The undo push comes before `change`, so the undo layout holds the texts as they were
        // before the edit.
        undo->PushUndo(layout, 21);
        if (change) change(layout);
        return true;
    }
    bool RunPreferences() override {
        ++preferences;
        return answer;
    }
    bool RunOrganizeTemplates() override {
        ++organiser;
        return answer;
    }

    // A null `item` means insert: a text (preset to "Neu") or a line is created at the head of the
    // item list before the dialog "runs".
    bool RunItem(CLayoutSetting& layout, CLayoutObj* item, int kind) {
        CLayoutObj* target = item;
        if (!target) {
            target = kind == kKindText ? static_cast<CLayoutObj*>(CreateTextObject(&layout, layout.ItemListHead()))
                                       : CreateLineObject(&layout, layout.ItemListHead());
            if (kind == kKindText) static_cast<CTextObj*>(target)->SetText("Neu");
        }
        edited.push_back(item);
        if (!answer) {
            // On Cancel only an item this method created is deleted; an edited item is left alone.
            if (!item) DeleteLayoutObject(target, layout.ItemListHead());
            return false;
        }
        if (edit) edit(*target);
        // A newly inserted item becomes the layout's current item.
        if (!item) layout.SetCurrentItem(target);
        return true;
    }
};

/// What a test compares of a layout and of the undo store. The undo code is left out:
/// an entry given back carries code 5.
struct Picture {
    // One item's kind, position, size, selection and, for text items only, its text.
    struct Item {
        int kind;
        LayoutPoint position;
        LayoutPoint size;
        int32_t selected;
        std::string text;
        friend bool operator==(const Item&, const Item&) = default;
    };
    std::vector<Item> items;
    int32_t dirty = 0;
    int32_t pageNumber = 0;
    std::string header;
    bool canUndo = false;
    std::vector<Item> undoItems;
    friend bool operator==(const Picture&, const Picture&) = default;
};

// Returns an empty list for a null layout, which is what an empty undo store gives. Walks the item
// list from GetFirstItem.
std::vector<Picture::Item> ItemsOf(const CLayoutSetting* layout) {
    std::vector<Picture::Item> items;
    if (!layout) return items;
    for (const CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) {
        const std::string text = p->GetKind() == kKindText ? static_cast<const CTextObj*>(p)->GetText() : "";
        items.push_back({p->GetKind(), p->GetPosition(), p->GetSize(), p->GetSelected(), text});
    }
    return items;
}

// Member order matters: the dialogs and the measurer are installed before `commands` is built on
// the fixture's document. The layout starts free.
struct FrameFixture : CommandFixture {
    FrameDialogs frameDialogs;
    ScopedHostService<SettingsDialogs> installFrameDialogs{&frameDialogs};
    FixedMeasurer measurer;
    ScopedHostService<TextMeasurer> installMeasurer{&measurer};
    MainFrameCommands commands{&doc};

    FrameFixture() {
        frameDialogs.undo = &undo;
        layout->SetFree(1);
    }
    // Snapshots the current layout and the layout held by the undo store.
    Picture Take() {
        Picture p;
        p.items = ItemsOf(layout);
        p.dirty = layout->GetDirty();
        p.pageNumber = layout->GetPageNumber();
        p.header = layout->Texts().headerText;
        p.canUndo = undo.CanUndo();
        p.undoItems = ItemsOf(undo.GetUndoLayout());
        return p;
    }
    // Lines default to position (1000, 1000).
    CLineObj* Line(bool selected, int32_t x = 1000, int32_t y = 1000) {
        CLineObj* line = Add<CLineObj>(selected);
        line->SetPosition(x, y);
        return line;
    }
    // A fixed face and size 50 give FixedMeasurer something to measure, so the text gets a box at
    // (1200, 1200).
    CTextObj* Text(bool selected, const std::string& text = "Gruß") {
        CTextObj* item = Add<CTextObj>(selected);
        item->SetText(text);
        FontSpec font = item->GetFont();
        font.face = "DejaVu Sans";
        font.size = 50;
        item->SetFont(font);
        item->SetPosition(1200, 1200);
        return item;
    }
    /// An earlier edit the user could still undo.
    void EarlierUndo() {
        // The paper colour change after the push makes the undo entry differ from the current
        // layout.
        undo.PushUndo(*layout, 22);
        layout->SetPaperColor(0);
    }
};

// Each dialog command is cancelled twice, with and without an earlier undo entry. For the edit
// commands the matching item is selected. One dialog must run, the snapshot must match, undo must
// exist only if it did before, and no message may show.
TEST(MainFrameCommands, CancelLeavesItemsLayoutAndUndoAsBefore) {
    struct Case {
        const char* what;
        int command;
    };
    for (const Case& c : std::vector<Case>{{"insert text", 33003},
                                          {"insert line", 33005},
                                          {"edit text", 33004},
                                          {"edit line", 33006},
                                          {"header and footer", 32919}}) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (earlier ? ", with an earlier undo entry" : ", undo empty"));
            FrameFixture f;
            f.Line(c.command == 33006);
            f.Text(c.command == 33004);
            if (earlier) f.EarlierUndo();
            const Picture before = f.Take();
            f.frameDialogs.answer = false;
            f.commands.OnCommand(c.command);
            // An item dialog logs to `edited`; the header and footer dialog only counts.
            EXPECT_EQ(f.frameDialogs.edited.size() + size_t(f.frameDialogs.headerFooter), 1u) << "the dialog ran";
            EXPECT_TRUE(f.Take() == before);
            EXPECT_EQ(f.undo.CanUndo(), earlier);
            EXPECT_TRUE(f.messages.shown.empty());
        }
    }
}

// OK on an insert leaves the new item placed right of kUnplacedX and the layout dirty. The undo
// entry (code 5) holds the layout without the item. The command also posts status code 1 and pane
// hints.
TEST(MainFrameCommands, InsertPlacesTheNewItemAsOneUndoStep) {
    for (const int command : {33003, 33005}) {
        SCOPED_TRACE(command);
        FrameFixture f;
        f.EarlierUndo();
        f.commands.OnCommand(command);
        ASSERT_EQ(f.frameDialogs.edited.size(), 1u);
        EXPECT_EQ(f.frameDialogs.edited[0], nullptr) << "a new item";
        const CLayoutObj* item = f.layout->GetFirstItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetKind(), command == 33003 ? kKindText : kKindLine);
        EXPECT_GT(item->GetPosition().x, kUnplacedX) << "placed";
        EXPECT_EQ(f.layout->GetDirty(), 1);
        EXPECT_EQ(f.undo.GetLastUndoCode(), 5);
        EXPECT_TRUE(ItemsOf(f.undo.GetUndoLayout()).empty()) << "undo takes the item out again";
        EXPECT_EQ(f.status.updates.back().code, 1);
        EXPECT_FALSE(f.host.pane.hints.empty());
    }
}

// With kMaxLayoutObjects lines already present, insert line shows IDS_OBJECT_LIMIT, whose text
// names 999, and never opens the dialog.
TEST(MainFrameCommands, InsertStopsAtTheItemLimit) {
    FrameFixture f;
    for (int i = 0; i < kMaxLayoutObjects; ++i) f.Line(false);
    const Picture before = f.Take();
    f.commands.OnCommand(33005);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].id, IDS_OBJECT_LIMIT);
    EXPECT_EQ(f.messages.shown[0].text, "Die maximale Anzahl von Objekten, die Sie einfügen können, beträgt 999.");
    EXPECT_TRUE(f.frameDialogs.edited.empty()) << "no dialog";
    EXPECT_TRUE(f.Take() == before);
}

// Without a measurer the new text has no box, so it is removed. The earlier undo entry is handed
// back, which then reports code 5.
TEST(MainFrameCommands, ATextThatCannotBeLaidOutIsNotKeptNorItsUndoStep) {
    FrameFixture f;
    f.Line(false);
    f.EarlierUndo();
    const Picture before = f.Take();
    // Without a measurer no text has a box.
    ScopedHostService<TextMeasurer> none{nullptr};
    f.commands.OnCommand(33003);
    EXPECT_TRUE(f.Take() == before);
    EXPECT_EQ(f.undo.GetLastUndoCode(), 5) << "the earlier entry given back";
}

// Editing the one selected item keeps it in place and records one undo step: code 12 for a line,
// 159 for a text. The layout is marked dirty.
TEST(MainFrameCommands, EditChangesTheChosenItemAsOneUndoStep) {
    struct Case {
        int command;
        uint16_t code;
    };
    for (const Case& c : std::vector<Case>{{33006, 12}, {33004, 159}}) {
        SCOPED_TRACE(c.command);
        FrameFixture f;
        CLayoutObj* item = c.command == 33006 ? static_cast<CLayoutObj*>(f.Line(true)) : f.Text(true);
        f.Line(false);
        f.frameDialogs.edit = [](CLayoutObj& o) {
            if (o.GetKind() == kKindText) static_cast<CTextObj&>(o).SetText("Geändert");
            if (o.GetKind() == kKindLine) static_cast<CLineObj&>(o).SetLineColor(0x0000FF);
        };
        f.commands.OnCommand(c.command);
        ASSERT_EQ(f.frameDialogs.edited, std::vector<CLayoutObj*>{item});
        EXPECT_EQ(f.undo.GetLastUndoCode(), c.code);
        EXPECT_EQ(f.layout->GetDirty(), 1);
        EXPECT_EQ(f.status.updates.back().code, 1);
        ASSERT_EQ(f.layout->GetFirstItem(), item) << "kept";
        if (c.command == 33004) { EXPECT_EQ(static_cast<CTextObj*>(item)->GetText(), "Geändert"); }
    }
}

// A text edited down to "" is removed, and the step (code 159) keeps the layout with it so undo
// brings it back.
TEST(MainFrameCommands, AnEditedTextThatComesOutEmptyIsRemovedAndCanBeUndone) {
    FrameFixture f;
    f.Text(true);
    f.frameDialogs.edit = [](CLayoutObj& o) { static_cast<CTextObj&>(o).SetText(""); };
    f.commands.OnCommand(33004);
    EXPECT_EQ(f.layout->GetFirstItem(), nullptr);
    EXPECT_EQ(f.undo.GetLastUndoCode(), 159);
    EXPECT_EQ(ItemsOf(f.undo.GetUndoLayout()).size(), 1u);
}

// With two lines selected, the one flagged as double-clicked is edited, and the flag is cleared on
// both lines.
TEST(MainFrameCommands, ADoubleClickAmongSelectedLinesEditsTheFlaggedOne) {
    FrameFixture f;
    CLineObj* a = f.Line(true);
    CLineObj* b = f.Line(true);
    b->SetDblClickSelected(1);
    f.commands.OnCommand(33006);
    EXPECT_EQ(f.frameDialogs.edited, std::vector<CLayoutObj*>{b});
    EXPECT_EQ(a->GetDblClickSelected() + b->GetDblClickSelected(), 0) << "flags cleared";

    SCOPED_TRACE("nothing flagged: nothing edited, the undo entry kept");
    // The flags are now clear, so a second edit line has no target: no dialog runs and the
    // snapshot, undo entry included, stays as it was.
    f.EarlierUndo();
    const Picture before = f.Take();
    f.frameDialogs.edited.clear();
    f.commands.OnCommand(33006);
    EXPECT_TRUE(f.frameDialogs.edited.empty());
    EXPECT_TRUE(f.Take() == before);
}

// Two ways the header and footer command refuses after the dialog's OK. Each must show its message
// and restore both the layout and the undo state, with and without an earlier entry.
TEST(MainFrameCommands, HeaderFooterRefusalsPutTheLayoutAndUndoBack) {
    struct Case {
        const char* what;
        std::function<void(FrameFixture&)> setup;
        int message;
    };
    const std::vector<Case> cases = {
        // A line on page 4 of a layout allowed 2 pages.
        {"more pages than allowed",
         [](FrameFixture& f) { f.layout->SetPageMax(2), f.Line(false, 1000, 3 * 4209 + 100); },
         IDS_PAPER_LENGTH_LIMIT},
        // 91 pages of 210 x 297 mm print at 90 ppi.
        {"90 ppi",
         [](FrameFixture& f) {
             f.layout->SetPageMax(100), f.layout->SetPaperWidth(2100), f.layout->SetPaperLength(2970);
             f.Line(false, 1000, 90 * 4209 + 100);
         },
         IDS_PAGE_COUNT_LIMIT},
    };
    for (const Case& c : cases) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (earlier ? ", with an earlier undo entry" : ""));
            FrameFixture f;
            // The refusals are checked on a non-free layout.
            f.layout->SetFree(0);
            c.setup(f);
            if (earlier) f.EarlierUndo();
            const Picture before = f.Take();
            // The dialog changes the header, so a refusal must also take back the dialog's own
            // change.
            f.frameDialogs.change = [](CLayoutSetting& l) { l.Texts().headerText = "Kopf"; };
            f.commands.OnCommand(32919);
            ASSERT_EQ(f.messages.shown.size(), 1u);
            EXPECT_EQ(f.messages.shown[0].id, c.message);
            EXPECT_TRUE(f.Take() == before);
            EXPECT_EQ(f.undo.CanUndo(), earlier);
        }
    }
}

// OK keeps the new header and rebuilds the header and footer texts once, from page 0. The dialog's
// own undo step 21 is the last entry, and its layout still has an empty header.
TEST(MainFrameCommands, HeaderFooterOkRebuildsTheTextsAndMarksTheLayout) {
    FrameFixture f;
    f.Line(false);
    f.frameDialogs.change = [](CLayoutSetting& l) { l.Texts().headerText = "Kopf"; };
    f.commands.OnCommand(32919);
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(f.layout->Texts().headerText, "Kopf");
    EXPECT_EQ(f.host.services.headerFooterPages, std::vector<int>{0});
    EXPECT_EQ(f.undo.GetLastUndoCode(), 21) << "the dialog's own step, not pushed twice";
    EXPECT_EQ(f.undo.GetUndoLayout()->Texts().headerText, "");
    EXPECT_EQ(f.layout->GetDirty(), 1);
}

// With no layout window the dialog edits app.defaults: OK stores the header there without marking
// the defaults dirty. The open layout's items and dirty flag stay as they were. The undo is
// cleared on OK and kept on Cancel.
TEST(MainFrameCommands, HeaderFooterWithoutLayoutStoresTheDefaultsOnOkOnly) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        FrameFixture f;
        f.EarlierUndo();
        const Picture before = f.Take();
        f.frameDialogs.answer = ok;
        f.frameDialogs.change = [](CLayoutSetting& l) { l.Texts().headerText = "Kopf"; };
        MainFrameCommands(nullptr).OnCommand(32919);
        EXPECT_EQ(f.frameDialogs.headerFooter, 1);
        EXPECT_EQ(f.app.defaults.Texts().headerText, ok ? "Kopf" : "");
        EXPECT_EQ(f.app.defaults.GetDirty(), 0);
        // The open layout is not the defaults: untouched, not laid out.
        EXPECT_TRUE(f.Take().items == before.items);
        EXPECT_EQ(f.layout->GetDirty(), before.dirty);
        EXPECT_EQ(f.host.services.headerFooterPages, ok ? std::vector<int>{0} : std::vector<int>{});
        // An undo step holding the defaults would later put them into a layout.
        EXPECT_EQ(f.undo.CanUndo(), !ok);
        EXPECT_TRUE(f.messages.shown.empty());
    }
}

// With a window, auto-rotation goes to that layout and marks it dirty. Without one, it goes to the
// defaults, and NewLayoutFromDefaults then picks it up. An OK clears the earlier undo entry in
// either case.
TEST(MainFrameCommands, AutoRotateGoesToTheLayoutOrWithoutOneToTheDefaultsForNewLayouts) {
    struct Case {
        const char* what;
        bool window;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{"layout, OK", true, true},
                                           {"no layout, OK", false, true},
                                           {"no layout, Cancel", false, false}}) {
        SCOPED_TRACE(c.what);
        FrameFixture f;
        f.EarlierUndo();
        f.layout->SetDirty(0);
        f.frameDialogs.answer = c.ok;
        if (c.ok) f.frameDialogs.change = [](CLayoutSetting& l) { l.SetAutoRotate(2); };
        MainFrameCommands(c.window ? &f.doc : nullptr).OnCommand(33614);
        ASSERT_EQ(f.frameDialogs.runs.size(), 1u);
        EXPECT_EQ(f.frameDialogs.runs[0].layout, c.window ? f.layout : &f.app.defaults);
        EXPECT_EQ(f.layout->GetAutoRotate(), c.window ? 2 : 0);
        EXPECT_EQ(f.layout->GetDirty(), c.window ? 1 : 0);
        EXPECT_EQ(f.app.defaults.GetAutoRotate(), !c.window && c.ok ? 2 : 0);
        EXPECT_EQ(f.app.defaults.GetDirty(), 0);
        EXPECT_EQ(f.undo.CanUndo(), !c.ok);
        EXPECT_EQ(NewLayoutFromDefaults()->GetAutoRotate(), !c.window && c.ok ? 2 : 0);
        EXPECT_TRUE(f.messages.shown.empty());
    }
}

// Whether the answer is OK or Cancel, preferences invalidates the view once, refreshes the
// template text for the layout and sets the quick print state. That state is 10 only for a
// non-free layout with quick print on, else 9.
TEST(MainFrameCommands, PreferencesRedrawAndShowTheQuickPrintStateEvenAfterCancel) {
    struct Case {
        int32_t free;
        int32_t quickPrint;
        int state;
    };
    for (const Case& c : std::vector<Case>{{0, 1, 10}, {1, 1, 9}, {0, 0, 9}}) {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(testing::Message() << "free " << c.free << " quick " << c.quickPrint << " ok " << ok);
            FrameFixture f;
            f.layout->SetFree(c.free);
            f.app.preferences.quickPrint = c.quickPrint;
            f.frameDialogs.answer = ok;
            f.commands.OnCommand(32802);
            EXPECT_EQ(f.frameDialogs.preferences, 1);
            EXPECT_EQ(f.host.view.invalidations, 1);
            EXPECT_EQ(f.host.shell.quickPrintStates, std::vector<int>{c.state});
            EXPECT_EQ(f.host.pane.templateTexts, std::vector<const CLayoutSetting*>{f.layout});
        }
    }
}

// Enabled states depend on the layout window, the selection, doNotSave and whether the dialogs are
// bound. Edit line needs exactly one selected item and it must be a line; edit text needs a
// selected text.
TEST(MainFrameCommandStates, FollowTheWindowTheSelectionAndTheRestrictedFlag) {
    struct Case {
        const char* what;
        std::function<void(FrameFixture&)> setup;
        int command;
        bool enabled;
    };
    const auto none = [](FrameFixture&) {};
    const std::vector<Case> cases = {
        {"preferences", none, 32802, true},
        {"organiser", none, 32806, true},
        {"organiser for a restricted user", [](FrameFixture& f) { f.app.preferences.doNotSave = 1; }, 32806, false},
        {"header and footer", none, 32919, true},
        {"auto-rotation", none, 33614, true},
        {"insert text", none, 33003, true},
        {"insert line", none, 33005, true},
        {"edit line, one line selected", [](FrameFixture& f) { f.Line(true), f.Text(false); }, 33006, true},
        {"edit line, two lines selected", [](FrameFixture& f) { f.Line(true), f.Line(true); }, 33006, false},
        {"edit line, line and image selected", [](FrameFixture& f) { f.Line(true), f.AddImage(true); }, 33006, false},
        {"edit line, line and text selected", [](FrameFixture& f) { f.Line(true), f.Text(true); }, 33006, false},
        {"edit line, only a text selected", [](FrameFixture& f) { f.Text(true); }, 33006, false},
        {"edit text, one text selected", [](FrameFixture& f) { f.Text(true), f.Line(false); }, 33004, true},
        {"edit text, nothing selected", [](FrameFixture& f) { f.Text(false); }, 33004, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameFixture f;
        c.setup(f);
        EXPECT_EQ(MainFrameCommands::State(c.command, &f.doc, f.app.preferences, BoundDialogs::All()).enabled,
                  c.enabled);
    }
    // A null document disables every item command but leaves the commands that can edit the
    // defaults enabled.
    SCOPED_TRACE("no layout window: header and footer and auto-rotation edit the defaults");
    FrameFixture f;
    for (int command : {33003, 33004, 33005, 33006})
        EXPECT_FALSE(MainFrameCommands::State(command, nullptr, f.app.preferences, BoundDialogs::All()).enabled);
    for (int command : {32802, 32919, 33614})
        EXPECT_TRUE(MainFrameCommands::State(command, nullptr, f.app.preferences, BoundDialogs::All()).enabled);
    // An empty BoundDialogs disables every dialog command, even with a layout window.
    SCOPED_TRACE("dialogs not bound");
    for (int command : {32802, 32806, 32919, 33614, 33003, 33005})
        EXPECT_FALSE(MainFrameCommands::State(command, &f.doc, f.app.preferences, BoundDialogs()).enabled);
}

}  // namespace
}  // namespace vx
