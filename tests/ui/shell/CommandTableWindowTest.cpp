/*
 * Runs the whole program once for the suite and checks every command offered by the menus, the
 * context menus and the toolbar against a table of rows. Each row gives the command's enabled and
 * ticked marks and its text in the four states that Build creates, plus a state to run it in, an
 * optional prepare step and a check of the outcome. The suite's dialog hook cancels each dialog
 * and records its title, and records each message text, into the shared seen list that the outcome
 * checks read. The Exit command's close request is vetoed and counted. The tests check that the
 * table holds exactly the commands offered, that the update rules set each item as the table says,
 * and that running each command does what its row says; a last test looks at the view behind the
 * presets dialog.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/tglbtn.h>
#include <wx/toolbar.h>

#include "ui/support/ProgramRun.h"
#include "ui/support/RealInput.h"
#include "app/AppCore.h"
#include "core/imaging/JpegFixtures.h"
#include "document/LayoutDocument.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/CLineObj.h"
#include "model/CTextObj.h"
#include "model/ClampedMove.h"
#include "model/FreeLineItem.h"
#include "model/FreeTextItem.h"
#include "model/ItemClipboard.h"
#include "model/PageGeometry.h"
#include "model/Relayout.h"
#include "model/UndoStore.h"
#include "model/ViewStateBlock.h"
#include "support/TestFolders.h"
#include "support/printing/FileQueueOutput.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/document/GPDocument.h"
#include "ui/document/WxSettingsDialogs.h"
#include "ui/dialogs/CPaperPresetPage.h"
#include "ui/dialogs/CPrintPresetDlg.h"
#include "ui/printpane/CDirectPrintDlg.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CMainToolBar.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/LayoutPane.h"
#include "ui/shell/MenuTable.h"

namespace fs = std::filesystem;

// Declares the application class without a main, so the test binary's own main stays in charge.
wxIMPLEMENT_APP_NO_MAIN(CGPApp);

// Every command of the menus, the context menus and the toolbar, in the four states a
// user meets most: what its menu item shows, and what running it does.

namespace {

using vx::test::Settle;

// kStates counts the states and sizes each per-state array; the characters of a row's strings are
// indexed in this order.
enum State { kNone, kAuto, kSelected, kFree, kStates };
const char* const kStateNames[kStates] = {"no layout", "automatic layout, three pictures",
                                          "automatic layout, one picture selected",
                                          "free layout: picture, free text, line"};

/// One command: its item in each state ('x' enabled or ticked, '-' not; ticks null for
/// a plain item), its text in each state where a rule sets one (null: the table's), and
/// what running it does in one state, after an optional step that makes it possible.
struct Row {
    int command;
    // One character per state, in State order; for example "-xxx" is grey with no layout and
    // enabled in the other three states.
    const char* enabled;
    // The same form for the check mark; null when the item has no tick to check.
    const char* ticks;
    // The expected label in each state; a null entry means the main menu's text from the menu
    // table.
    std::array<const char*, kStates> texts;
    // The state that Build makes before the command runs.
    State runIn;
    // Runs after Build and before the command, either to reach a state the command needs or to
    // note a value the outcome compares against.
    std::function<void()> prepare;
    /// Empty when running it did what it should, else what it saw.
    std::function<std::string()> outcome;
};

CMainFrame* Frame() { return CMainFrame::Get(); }
// The document the running program has open, or null when there is none.
vx::GPDocument* Doc() { return vx::test::OpenDocument(); }
// Null with no document, so Items and every helper built on it then see an empty list.
vx::CLayoutSetting* Layout() { return Doc() ? Doc()->Core().GetLayout() : nullptr; }
vx::UndoStore& Undo() { return vx::test::RunningApp().Core()->GetUndoStore(); }

/// The titles of the dialogs shown (each cancelled) and the messages shown (answered as
/// the run's hook does) since the last command.
std::vector<std::string> seen;
// The run's own folder, set when the program is prepared; the pictures, saved files and queue
// output all go under it.
fs::path root;
/// Exit asks the main window to close: refused here and counted.
int closeRequests = 0;

// Joins the texts with " | " inside brackets: {"a","b"} gives "[a | b]" and no texts give "[]".
std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += (all.empty() ? "" : " | ") + t;
    return "[" + all + "]";
}

// Walks the layout's linked item list from its first item; kind 0 takes items of every kind.
std::vector<vx::CLayoutObj*> Items(int kind = 0) {
    std::vector<vx::CLayoutObj*> items;
    if (vx::CLayoutSetting* layout = Layout())
        for (vx::CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem())
            if (!kind || p->GetKind() == kind) items.push_back(p);
    return items;
}

// Declared here so that Does can use it; the definition comes further down.
std::string Kinds();

/// Selects the item alone, as a click on it does (it becomes the current item).
void SelectOnly(vx::CLayoutObj* item) {
    // Selection is kept per item, so every other item is cleared explicitly.
    for (vx::CLayoutObj* p : Items()) p->SetSelected(p == item ? 1 : 0);
    // With null nothing ends up selected, and the current item is left as it was.
    if (item) Layout()->SetCurrentItem(item);
    Settle(2);
}

vx::CImageObj* FirstImage() {
    const auto images = Items(vx::kKindImage);
    return images.empty() ? nullptr : static_cast<vx::CImageObj*>(images.front());
}

// 600×400 pixels of a single colour at 150 dots per inch (JFIF density unit 1), so each picture
// has a known size and colour.
std::vector<uint8_t> Jpeg(uint8_t r, uint8_t g, uint8_t b) {
    vx::test::JpegFixture j;
    j.width = 600;
    j.height = 400;
    j.densityUnit = 1;
    j.xDensity = j.yDensity = 150;
    j.pixel = [=](int, int, uint8_t* c) { c[0] = r, c[1] = g, c[2] = b; };
    return vx::test::EncodeJpeg(j);
}

void CloseLayout() {
    // Closes documents one after another, at most three, each marked clean first so that the close
    // asks no question.
    for (int i = 0; i < 3 && Doc(); ++i) {
        if (vx::CLayoutSetting* layout = Layout()) layout->SetDirty(0);
        Doc()->Core().OnFileClose();
        Settle(3);
    }
}

/// Opens a fresh layout in the state (none closes the open one).
void Build(State state) {
    // Every state starts with no document and an empty item clipboard, so a row does not see what
    // an earlier row left.
    CloseLayout();
    vx::ItemClipboard::Instance().Clear();
    if (state == kNone) {
        Settle(5);
        return;
    }
    // Creates a new document through the document manager, the way a new file would be made.
    wxDocManager::GetDocumentManager()->CreateDocument(wxEmptyString, wxDOC_NEW);
    Settle(5);
    vx::CLayoutSetting* layout = Layout();
    ASSERT_NE(layout, nullptr) << "New opened no layout";
    // The free state has one picture; the two automatic states have three.
    const int pictures = state == kFree ? 1 : 3;
    for (int i = 0; i < pictures; ++i) {
        const fs::path path = root / ("bild" + std::to_string(i) + ".jpg");
        // Written once and reused by later builds; picture i has red 60 × i, that is 0, 60 and
        // 120, so the pictures differ.
        if (!fs::exists(path)) vx::test::WriteBytes(path, Jpeg(uint8_t(60 * i), 90, 200));
        ASSERT_EQ(Doc()->Core().AddImageFile(path), 1);
    }
    if (state == kFree) {
        // The layout is made free first, so the text and line created next are free items.
        layout->SetFree(1);
        vx::CTextObj* text = vx::CreateTextObject(layout, layout->ItemListHead());
        ASSERT_NE(text, nullptr);
        text->SetText("Freier Text");
        text->SetPosition(400, 2600);
        ASSERT_TRUE(vx::MeasureFreeText(*text));
        vx::CLineObj* line = vx::CreateLineObject(layout, layout->ItemListHead());
        ASSERT_NE(line, nullptr);
        // Laid out before the move, so the picture rectangle read below is its final one.
        ASSERT_EQ(vx::Relayout(*layout), 1);
        // Both over the picture: the stacking commands move items among those they overlap.
        const vx::LayoutRect r = FirstImage()->GetRect();
        // Moves each item by the gap between the picture's centre and its own top-left corner, so
        // that corner lands on the centre and the item overlaps the picture.
        for (vx::CLayoutObj* item : {static_cast<vx::CLayoutObj*>(text), static_cast<vx::CLayoutObj*>(line)})
            vx::MoveItemClamped(*item, (r.left + r.right) / 2 - item->GetRect().left,
                                (r.top + r.bottom) / 2 - item->GetRect().top, 0);
    }
    ASSERT_EQ(vx::Relayout(*layout), 1);
    // Only the selected state leaves the first picture selected; the other states leave nothing
    // selected.
    SelectOnly(state == kSelected ? FirstImage() : nullptr);
    // The history is cleared, so undo starts grey and the sort rows see only the step their own
    // command pushes.
    Undo().ClearUndo();
    Settle(5);
}

std::string Label(int command) {
    wxMenuItem* item = vx::test::MenuItem(command);
    // The label includes its accelerator part, e.g. "\tCtrl+G", and the rows compare it in that
    // form.
    return item ? std::string(item->GetItemLabel().utf8_str()) : "(no item)";
}

bool Enabled(int command) {
    wxMenuItem* item = vx::test::MenuItem(command);
    return item && item->IsEnabled();
}

/// Sends what the menu bar sends; true when a handler took it.
bool Send(int command) {
    // The id goes through ToWxId, the same mapping the menu items are built with.
    wxCommandEvent event(wxEVT_MENU, vx::ToWxId(command));
    event.SetEventObject(Frame());
    // ProcessEvent reports whether any handler in the chain took the event.
    const bool taken = Frame()->GetEventHandler()->ProcessEvent(event);
    Settle(5);
    return taken;
}

/// Asks for the item's state as the menus do; true when a rule answered.
bool HasUpdateRule(int command, wxWindow* from) {
    wxUpdateUIEvent event(vx::ToWxId(command));
    event.SetEventObject(from);
    // True only when an update handler took the event, which means a rule exists for this window.
    return from->GetEventHandler()->ProcessEvent(event);
}

// Outcomes.
std::function<std::string()> Shows(std::string expected) {
    // Passes only when exactly one dialog or message was seen and it is the expected one.
    return [expected] {
        return seen == std::vector<std::string>{expected} ? "" : "expected " + expected + ", saw " + Joined(seen);
    };
}
std::function<std::string()> Does(std::string what, std::function<bool()> done) {
    return [what, done] {
        // Passes only when nothing was shown and the check holds; on failure the text also gives
        // the item kinds from bottom to top.
        return seen.empty() && done() ? "" : "expected: " + what + "; saw " + Joined(seen) + " " + Kinds();
    };
}

/// A message first, then the change.
std::array<const char*, kStates> Texts(const char* none, const char* layout) { return {none, layout, layout, layout}; }
// The same text in all four states.
std::array<const char*, kStates> AllTexts(const char* text) { return {text, text, text, text}; }
// All null, so every state expects the text from the menu table.
constexpr std::array<const char*, kStates> kTableText{};

size_t ItemCount() { return Items().size(); }
int SelectedCount() {
    int n = 0;
    for (vx::CLayoutObj* p : Items()) n += p->GetSelected() ? 1 : 0;
    return n;
}
int CurrentPage() {
    CChildFrame* child = Frame()->LayoutWindow();
    // -1 when there is no layout window or no right pane.
    return child && child->RightPane() ? child->RightPane()->GetCurrentPage() : -1;
}
int Zoom() {
    const vx::ViewStateBlock* block = Layout() ? Layout()->GetViewState() : nullptr;
    // Zoom in thousandths: 3/2 gives 1500; 0 when there is no view state or the denominator is 0.
    return block && block->zoomDenominator ? block->zoomNumerator * 1000 / block->zoomDenominator : 0;
}
/// The item list from bottom to top: I picture, T free text, L line.
std::string Kinds() {
    std::string kinds;
    // Anything that is neither a picture nor a text counts as L.
    for (vx::CLayoutObj* p : Items())
        kinds += p->GetKind() == vx::kKindImage ? 'I' : p->GetKind() == vx::kKindText ? 'T' : 'L';
    return kinds;
}
/// A second page after the first, the view on the first.
void TwoPages() {
    // Adds the page and checks there are two of them before the view is moved to the first page.
    ASSERT_TRUE(Send(32865));
    ASSERT_EQ(vx::GetPageCount(*Layout()), 2);
    Send(33305);
}

/// What a row's step before the command noted.
size_t before = 0;
// Like before, set by a row's prepare step and read by that row's outcome after the command.
int zoom = 0;

std::vector<Row> MakeRows() {
    // Notes the item count before the command, for the rows that add or remove one item.
    const auto count = [] { before = ItemCount(); };
    const auto zoomNow = [] { zoom = Zoom(); };
    // The file that the save row and the recent-file row write.
    const fs::path saved = root / "gespeichert.kqf";
    return {
        // Datei
        // The run's template may ask about its profiles first (answered Yes).
        {57600, "xxxx", nullptr, kTableText, kNone, {},
         [] { return Layout() ? std::string() : "no layout opened; saw " + Joined(seen); }},
        {57601, "xxxx", nullptr, kTableText, kAuto, {}, Shows("Öffnen")},
        {57602, "-xxx", nullptr, kTableText, kAuto, {},
         // The layout New made from the template is untitled: the question names it so.
         [] {
             // Checks the message by its start and its end, because the untitled number between
             // them varies.
             const bool asked = seen.size() == 1 && seen[0].rfind("Möchten Sie \"Untitled-", 0) == 0 &&
                                seen[0].find(".kqf\" vor dem Schließen speichern?") != std::string::npos;
             // Passes only when the question came and the document is gone afterwards.
             return asked && !Doc() ? std::string() : "expected: the layout closes; saw " + Joined(seen);
         }},
        {57603, "----", nullptr, kTableText, kAuto,
         [saved] {
             // Saves once so that both the path and the file exist, then deletes the file and
             // dirties the layout, so only the command under test can bring the file back.
             Layout()->Texts().documentPath = saved.string();
             ASSERT_EQ(Doc()->Core().SaveLayoutFile(Doc()->Core().GetLayout(), saved), 1);
             fs::remove(saved);
             Layout()->SetDirty(1);
         },
         Does("the layout is written to its file", [saved] { return fs::exists(saved) && !Layout()->GetDirty(); })},
        {57604, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Speichern unter")},
        {32804, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Vorlage speichern unter")},
        {32805, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Vorlage speichern unter")},
        {32800, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Öffnen")},
        {32807, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Druckvoreinstellungen")},
        {57607, "-xxx", nullptr, kTableText, kAuto, {},
         Does("a PDF in the file queue's folder", [] {
             // Waits for exactly one PDF and no ".part" file beside it, so the check only passes
             // on finished output.
             return vx::test::WaitUntil([] {
                 const auto pdfs = vx::test::PdfsIn(root / "Druckausgabe");
                 return pdfs.size() == 1 && !fs::exists(pdfs[0].string() + ".part");
             });
         })},
        {32811, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Druckertreiber-Einstellungen")},
        {57665, "xxxx", nullptr, kTableText, kNone, {}, Does("the main window is asked to close", [] {
             // Counted by the suite's close handler, which vetoes the close.
             return closeRequests == 1;
         })},
        // Bearbeiten
        {57643, "----", nullptr, kTableText, kAuto,
         [] {
             // An undo step is pushed before the paper colour changes, so undoing brings back
             // white.
             Undo().PushUndo(*Layout(), 22);
             Layout()->SetPaperColor(0);
         },
         Does("the paper is white again", [] { return Layout()->GetPaperColor() == 0xFFFFFF; })},
        {57635, "--x-", nullptr, kTableText, kSelected, count,
         Does("one item fewer", [] { return ItemCount() + 1 == before; })},
        {57634, "--x-", nullptr, kTableText, kSelected, {},
         Does("the clipboard holds the picture", [] { return !vx::ItemClipboard::Instance().IsEmpty(); })},
        {57637, "----", nullptr, kTableText, kSelected, [count] {
             // Copies first so the clipboard holds an item, then notes the count.
             ASSERT_TRUE(Send(57634));
             count();
         },
         Does("one item more", [] { return ItemCount() == before + 1; })},
        {57632, "--x-", nullptr, kTableText, kSelected, count,
         Does("one item fewer", [] { return ItemCount() + 1 == before; })},
        {32851, "--x-", nullptr, kTableText, kSelected, count,
         Does("one item more", [] { return ItemCount() == before + 1; })},
        {32857, "--x-", nullptr, kTableText, kSelected, {}, Shows("Duplizieren")},
        {32852, "-xxx", nullptr, kTableText, kFree, {},
         Does("all three selected", [] { return SelectedCount() == 3; })},
        {32858, "-xxx", nullptr, kTableText, kFree, {}, Does("the picture selected", [] {
             return SelectedCount() == 1 && FirstImage()->GetSelected();
         })},
        {32853, "-xxx", nullptr, kTableText, kAuto, {},
         Does("the pictures selected", [] { return SelectedCount() == 3; })},
        {32854, "--x-", nullptr, kTableText, kSelected, {}, Does("the pictures of the folder selected", [] {
             return SelectedCount() == 3;
         })},
        {32859, "---x", nullptr, kTableText, kFree, {}, Does("the text selected", [] {
             return SelectedCount() == 1 && Items(vx::kKindText)[0]->GetSelected();
         })},
        {32860, "---x", nullptr, kTableText, kFree, {}, Does("the line selected", [] {
             return SelectedCount() == 1 && Items(vx::kKindLine)[0]->GetSelected();
         })},
        {32855, "-xxx", nullptr, kTableText, kSelected, {}, Does("the two others selected", [] {
             return SelectedCount() == 2 && !FirstImage()->GetSelected();
         })},
        {32856, "--x-", nullptr, kTableText, kSelected, {},
         Does("nothing selected", [] { return SelectedCount() == 0; })},
        // Layout
        // Back to automatic from a free layout without pictures.
        {32900, "-xx-", "-xx-", kTableText, kAuto,
         [] {
             // Selects all and deletes, then makes the layout free, leaving a free layout with no
             // items for the command to turn back to automatic.
             Send(32852), Send(57632), Send(32901);
             ASSERT_TRUE(Items().empty() && Layout()->GetFree());
         },
         Does("automatic again", [] { return Layout()->GetFree() == 0; })},
        {32901, "-xxx", "---x", kTableText, kAuto, {}, Does("a free layout", [] { return Layout()->GetFree() == 1; })},
        {32863, "---x", nullptr, kTableText, kFree, {}, Does("a page before the first", [] {
             // A new page placed before the first still leaves two pages in all.
             return vx::GetPageCount(*Layout()) == 2;
         })},
        {32865, "---x", nullptr, kTableText, kFree, {},
         Does("a second page", [] { return vx::GetPageCount(*Layout()) == 2; })},
        {32867, "----", nullptr, kTableText, kFree, [] { ASSERT_TRUE(Send(32865)); Send(33308); },
         Does("one page again", [] { return vx::GetPageCount(*Layout()) == 1; })},
        {32902, "-xx-", nullptr, kTableText, kAuto, {}, Shows("Bildausrichtung")},
        {32926, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Seitenränder")},
        {32924, "-xxx", "----", kTableText, kAuto, {},
         Does("a black page", [] { return Layout()->GetPaperColor() == 0; })},
        {32923, "-xxx", "-xxx", kTableText, kAuto, [] { ASSERT_TRUE(Send(32924)); },
         Does("a white page", [] { return Layout()->GetPaperColor() == 0xFFFFFF; })},
        {32925, "-xxx", "----", kTableText, kAuto, {}, Shows("wxColourDialog")},
        {32914, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Schneidlinien")},
        {32919, "xxxx", nullptr, kTableText, kNone, {}, Shows("Kopf-/Fußzeile ")},
        {32922, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Bildstempel")},
        {33303, "---x", nullptr, Texts(nullptr, "Raster anzeigen\tCtrl+G"), kFree, {},
         Does("the grid shows", [] { return Label(33303) == "Raster ausblenden\tCtrl+G"; })},
        {33304, "---x", "----", kTableText, kFree, {}, Does("snapping on", [] {
             // The two snapping items tick apart: one on means the other is off.
             return vx::test::MenuItem(33304)->IsChecked() && !vx::test::MenuItem(33909)->IsChecked();
         })},
        {33909, "---x", "-xxx", kTableText, kFree, [] { ASSERT_TRUE(Send(33304)); },
         Does("snapping off", [] { return vx::test::MenuItem(33909)->IsChecked(); })},
        {32903, "-xx-", nullptr, kTableText, kAuto, {}, Does("sorted", [] { return Undo().CanUndo(); })},
        {32904, "-xx-", nullptr, kTableText, kAuto, {}, Does("sorted", [] { return Undo().CanUndo(); })},
        {32905, "-xx-", nullptr, kTableText, kAuto, {}, Does("sorted", [] { return Undo().CanUndo(); })},
        {32906, "-xx-", nullptr, kTableText, kAuto, {}, Does("sorted", [] { return Undo().CanUndo(); })},
        {32907, "-xx-", nullptr, kTableText, kAuto, {}, Does("sorted", [] { return Undo().CanUndo(); })},
        {32908, "-xx-", nullptr, kTableText, kAuto, {}, Does("sorted", [] { return Undo().CanUndo(); })},
        {32910, "-xx-", nullptr, kTableText, kAuto, {}, Does("sorted", [] { return Undo().CanUndo(); })},
        {32911, "-xx-", nullptr, kTableText, kAuto, {}, Does("sorted", [] { return Undo().CanUndo(); })},
        {32921, "-xx-", nullptr, kTableText, kAuto, {}, Does("the last picture first", [] {
             // The last picture that Build added, bild2.jpg, must now come first in the list.
             return static_cast<vx::CImageObj*>(Items()[0])->GetFilePath().filename() == "bild2.jpg";
         })},
        {32808, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Management Ausgabefarben")},
        // Objekt
        // The free text lies over the picture (the straight line overlaps nothing).
        {32915, "----", nullptr, kTableText, kFree, [] { SelectOnly(FirstImage()); },
         Does("the picture over the text", [] { return Kinds() == "TIL"; })},
        {32916, "----", nullptr, kTableText, kFree, [] { SelectOnly(FirstImage()); },
         Does("the picture a step up", [] { return Kinds() == "TIL"; })},
        {32917, "----", nullptr, kTableText, kFree, [] { SelectOnly(Items(vx::kKindText)[0]); },
         Does("the text a step down", [] { return Kinds() == "TIL"; })},
        {32918, "----", nullptr, kTableText, kFree, [] { SelectOnly(Items(vx::kKindText)[0]); },
         Does("the text at the bottom", [] { return Kinds() == "TIL"; })},
        {33100, "--x-", nullptr, kTableText, kSelected, {}, Shows("Bildgröße (Bild)")},
        {33101, "--x-", nullptr, kTableText, kSelected, {}, Shows("Zuschneiden")},
        {33600, "--x-", nullptr, kTableText, kSelected, {}, Shows("Farbtönung")},
        {33103, "--x-", nullptr, kTableText, kSelected, {}, Shows("Beschriftungen")},
        {33104, "--x-", nullptr, kTableText, kSelected, {}, Shows("Bildunter-/überschrift")},
        {33200, "--x-", nullptr, kTableText, kSelected, {},
         Does("turned", [] { return FirstImage()->GetRotate() == 2; })},
        {33201, "--x-", nullptr, kTableText, kSelected, {},
         Does("turned", [] { return FirstImage()->GetRotate() == 1; })},
        {33202, "--x-", nullptr, kTableText, kSelected, {},
         Does("turned", [] { return FirstImage()->GetRotate() == 4; })},
        {33209, "--x-", nullptr, kTableText, kSelected, {},
         Does("flipped", [] { return FirstImage()->GetRotate() != 0; })},
        {33210, "--x-", nullptr, kTableText, kSelected, {},
         Does("flipped", [] { return FirstImage()->GetRotate() != 0; })},
        {33207, "--x-", nullptr, kTableText, kSelected, [] { ASSERT_TRUE(Send(33201)); },
         Does("as loaded", [] { return FirstImage()->GetRotate() == 0; })},
        {33212, "--x-", "----", kTableText, kSelected, {},
         Does("turns with its frame", [] { return FirstImage()->GetFrameRotation() == 1; })},
        {33908, "--x-", "--x-", kTableText, kSelected, [] { FirstImage()->SetFrameRotation(1); },
         Does("turns in its frame", [] { return FirstImage()->GetFrameRotation() == 0; })},
        {33002, "--x-", nullptr, kTableText, kSelected, {}, Shows("Öffnen")},
        {33211, "--x-", nullptr, kTableText, kSelected, {}, Shows("Management Bildfarben")},
        {33601, "--x-", nullptr, kTableText, kSelected, {},
         Does("matched", [] { return FirstImage()->GetColorMatched(); })},
        {33003, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Freier Text")},
        {33004, "----", nullptr, kTableText, kFree, [] { SelectOnly(Items(vx::kKindText)[0]); }, Shows("Freier Text")},
        {33005, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Freie Linie")},
        {33006, "----", nullptr, kTableText, kFree, [] { SelectOnly(Items(vx::kKindLine)[0]); }, Shows("Freie Linie")},
        {33000, "xxxx", nullptr, kTableText, kNone, {}, Shows("Bildgröße (Layout)")},
        {33008, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Beschriftungen")},
        {33007, "-xxx", nullptr, kTableText, kAuto, {}, Shows("Bildunter-/überschrift")},
        {33009, "-xxx", nullptr, kTableText, kAuto, {},
         Shows("Management Eingabefarben - Standardeinstellungen")},
        // Extras
        {32802, "xxxx", nullptr, kTableText, kNone, {}, Shows("Voreinstellungen")},
        {32806, "xxxx", nullptr, kTableText, kNone, {}, Shows("Vorlagen organisieren")},
        {33614, "xxxx", nullptr, kTableText, kNone, {}, Shows("Automatisch drehen")},
        // Ansicht
        {33300, "-xxx", nullptr, kTableText, kAuto, zoomNow, Does("larger", [] { return Zoom() > zoom; })},
        {33301, "-xxx", nullptr, kTableText, kAuto, zoomNow, Does("smaller", [] { return Zoom() < zoom; })},
        {33302, "-xxx", nullptr, kTableText, kAuto, [] { ASSERT_TRUE(Send(33300)); Send(33300); },
         Does("the page fits", [] { return Zoom() < 1000; })},
        {33305, "----", nullptr, kTableText, kFree, [] { TwoPages(), Send(33308); },
         Does("page 1", [] { return CurrentPage() == 0; })},
        {33306, "----", nullptr, kTableText, kFree, [] { TwoPages(), Send(33308); },
         Does("page 1", [] { return CurrentPage() == 0; })},
        {33307, "----", nullptr, kTableText, kFree, TwoPages, Does("page 2", [] { return CurrentPage() == 1; })},
        {33308, "----", nullptr, kTableText, kFree, TwoPages, Does("page 2", [] { return CurrentPage() == 1; })},
        {33313, "----", nullptr, kTableText, kFree, TwoPages, Shows("Angegebene Seite")},
        {33311, "xxxx", nullptr, AllTexts("Lineal anzeigen\tCtrl+R"), kAuto, {},
         Does("the rulers show", [] { return Label(33311) == "Lineal ausblenden\tCtrl+R"; })},
        {33312, "-xxx", nullptr, Texts(nullptr, "Layoutmenü ausblenden"), kAuto, {},
         Does("the pane hidden", [] { return !Doc()->Core().LayoutPanelShown(); })},
        {33309, "-xxx", nullptr, Texts(nullptr, "Druckränder ausblenden"), kAuto, {},
         Does("the print margins hidden", [] { return Layout()->GetMarginShow() == 0; })},
        {33310, "-xxx", nullptr, Texts(nullptr, "Seitenränder ausblenden"), kAuto, {},
         Does("the page margins hidden", [] { return Layout()->GetLayoutMarginShow() == 0; })},
        {33605, "xxxx", nullptr, AllTexts("Bildvorschau anzeigen"), kAuto, {},
         Does("the preview shows", [] { return Label(33605) == "Bildvorschau ausblenden"; })},
        {33604, "xxxx", nullptr, AllTexts("Bildinformation anzeigen"), kAuto, {},
         Does("the information shows", [] { return Label(33604) == "Bildinformation ausblenden"; })},
        {33401, "xxxx", nullptr, AllTexts("Direktdruckfenster anzeigen"), kNone, {},
         Does("the direct-print window shows", [] {
             // The window must exist and be shown, and its menu text must have switched to the
             // hide form.
             return CDirectPrintDlg::Instance() && CDirectPrintDlg::Instance()->IsShown() &&
                    Label(33401) == "Direktdruckfenster ausblenden";
         })},
        // Hilfe
        // The manual is looked for in a data folder without it: run, it would open a browser.
        {33500, "xxxx", nullptr, kTableText, kNone,
         [] { setenv("VELLICOREX_DATA_DIR", (root / "home").c_str(), 1); },
         [] {
             // Removed before the check, so later rows see the normal data folder.
             unsetenv("VELLICOREX_DATA_DIR");
             // Shows builds the check and the trailing call runs it at once.
             return Shows("Handbuchdatei nicht gefunden.")();
         }},
        {57664, "xxxx", nullptr, kTableText, kNone, {}, Shows("Über Vellicor EX")},
        // The first recent file: the toolbar's button and the first entry of "Letzte öffnen",
        // which lists the template New started from.
        {57616, "xxxx", nullptr, AllTexts("&1 Vorlage.kqt"), kAuto,
         [saved] {
             // Saved and added to the recent list, then closed, so that the first recent entry
             // reopens it.
             Layout()->Texts().documentPath = saved.string();
             ASSERT_EQ(Doc()->Core().SaveLayoutFile(Doc()->Core().GetLayout(), saved), 1);
             vx::test::RunningApp().Core()->AddRecentFile(saved);
             CloseLayout();
         },
         Does("the saved layout opens", [saved] {
             // The reopened layout carries the saved file's path.
             return Layout() && fs::path(Layout()->Texts().documentPath) == saved;
         })},
    };
}

class CommandTable : public testing::Test {
protected:
    // Starts one program run that every test shares; Build resets the document between rows.
    static void SetUpTestSuite() {
        dialogs = new vx::WxSettingsDialogs;
        home = new vx::test::ScopedEnv("HOME", std::nullopt);
        vx::test::ProgramRun::Setup setup;
        // Runs with the run's folder before the program starts: it makes the home, output and user
        // folders and writes the preferences and the file queue.
        setup.prepare = [](const fs::path& r) {
            root = r;
            fs::create_directories(r / "home");
            setenv("HOME", (r / "home").c_str(), 1);
            fs::create_directories(r / "Druckausgabe");
            fs::create_directories(r / "user");
            // The direct-print window was open when the program last ended.
            std::ofstream(r / "user" / "VellicorEX_Preferences.ini") << "User\n\tdirectPrintShow:true\n\tdone\n";
            // The queue writes to the Druckausgabe folder, where the print row looks for the PDF.
            vx::test::WriteShippedFileQueue(r / "user", r / "Druckausgabe");
        };
        setup.shapeTemplate = [](vx::CLayoutSetting& layout) { layout.SetColor(2); };
        setup.dialogs = dialogs;
        run = new vx::test::ProgramRun(setup);
        // Without a running program the setup stops here, and SetUp then fails every test.
        if (!run->Started() || !Frame()) return;
        Frame()->SetSize(wxSize(1200, 900));
        Settle(10);
        // Noted before the window's own command closes it, for the start test to check.
        directPrintAtStart = CDirectPrintDlg::Instance() && CDirectPrintDlg::Instance()->IsShown();
        if (directPrintAtStart) {
            vx::test::Repaint(CDirectPrintDlg::Instance());
            vx::test::Shot(CDirectPrintDlg::Instance(), "uicommands/direct-print-at-start.png");
        }
        // The table starts with it closed, by its own command.
        if (CDirectPrintDlg::Instance()) Send(33401);
        // Dialogs are cancelled and named; messages go to the run's hook.
        run->Hook().answer = [](wxDialog& dialog) -> std::optional<int> {
            if (auto* message = dynamic_cast<wxMessageDialog*>(&dialog)) {
                seen.push_back(std::string(message->GetMessage().utf8_str()));
                return std::nullopt;
            }
            // The native dialogs keep their title elsewhere.
            wxString title = dialog.GetTitle();
            if (auto* files = dynamic_cast<wxFileDialog*>(&dialog)) title = files->GetMessage();
            // The last fallback is the class name, which is why the colour dialog row expects
            // "wxColourDialog".
            if (title.empty()) title = dialog.GetClassInfo()->GetClassName();
            seen.push_back(std::string(title.utf8_str()));
            return wxID_CANCEL;
        };
        // Vetoes the frame's closes while the suite runs, so the Exit row counts a request instead
        // of ending the program.
        Frame()->Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
            if (!closing && event.CanVeto()) {
                ++closeRequests;
                event.Veto();
                return;
            }
            event.Skip();
        });
        Settle(10);
    }
    static void TearDownTestSuite() {
        // From here on closes are let through, so the frame can close for real.
        closing = true;
        // The direct-print window is destroyed before the run that owns the program is deleted.
        if (CDirectPrintDlg* direct = CDirectPrintDlg::Instance()) direct->Destroy();
        delete run;
        run = nullptr;
        delete dialogs;
        dialogs = nullptr;
        delete home;
        home = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(run->Started());
        ASSERT_NE(Frame(), nullptr);
    }

    /// Every command the menus, the context menus and the toolbar give.
    static std::set<int> AllCommands() {
        std::set<int> ids;
        // Entries whose command is 0 or less are not commands and are left out.
        for (const vx::MenuEntry& e : vx::MenuEntries())
            if (e.command > 0) ids.insert(e.command);
        CMainToolBar* bar = Frame()->ToolBar();
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
            // Only toolbar buttons count; separators and controls are skipped.
            if (tool && tool->IsButton()) ids.insert(vx::FromWxId(tool->GetId()));
        }
        return ids;
    }
    static bool OnToolBar(int command) { return Frame()->ToolBar()->FindById(vx::ToWxId(command)) != nullptr; }

    static inline vx::test::ProgramRun* run = nullptr;
    static inline vx::WxSettingsDialogs* dialogs = nullptr;
    static inline vx::test::ScopedEnv* home = nullptr;
    static inline bool closing = false;
    static inline bool directPrintAtStart = false;
};

TEST_F(CommandTable, DirectPrintWindowComesAtStartWhenItWasOpen) {
    // The preferences file written at setup had the window open at the last end.
    EXPECT_TRUE(directPrintAtStart);
    EXPECT_EQ(CDirectPrintDlg::Instance(), nullptr) << "its command closed it again";
    const vx::ApplicationState* app = vx::HostService<vx::ApplicationState>();
    ASSERT_NE(app, nullptr);
    // Closing the window by its command stored it as not shown.
    EXPECT_EQ(const_cast<vx::ApplicationState*>(app)->Preferences().directPrintWindow, 0);
}

TEST_F(CommandTable, HoldsEveryCommandOfTheMenusAndTheToolbar) {
    const std::set<int> all = AllCommands();
    std::set<int> rows;
    for (const Row& row : MakeRows()) {
        // insert returns false for a second row with the same command.
        EXPECT_TRUE(rows.insert(row.command).second) << row.command << " has two rows";
        EXPECT_TRUE(all.count(row.command)) << row.command << " is on no menu and no toolbar";
    }
    // Each command that is offered but has no row fails here.
    for (int command : all) EXPECT_TRUE(rows.count(command)) << command << " has no row: what does it do?";
}

TEST_F(CommandTable, EveryItemShowsWhatItsRuleSaysInEachState) {
    const std::vector<Row> rows = MakeRows();
    for (int state = 0; state < kStates; ++state) {
        SCOPED_TRACE(kStateNames[state]);
        // Each state is built once, and every row is checked in it without running any command.
        Build(State(state));
        // A failed assertion inside Build is fatal, and the test stops rather than check a
        // half-built state.
        if (HasFatalFailure()) return;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.command);
            EXPECT_TRUE(HasUpdateRule(row.command, Frame())) << "no rule gives its menu state";
            if (OnToolBar(row.command)) {
                EXPECT_TRUE(HasUpdateRule(row.command, Frame()->ToolBar())) << "no rule gives its button state";
                // The toolbar is refreshed by hand, as idle time would do it, before its state is
                // read.
                Frame()->ToolBar()->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
                EXPECT_EQ(Frame()->ToolBar()->GetToolEnabled(vx::ToWxId(row.command)), row.enabled[state] == 'x')
                    << "toolbar button";
            }
            wxMenuItem* item = vx::test::MenuItem(row.command);
            // Toolbar-only commands have no menu item to check.
            if (!item) continue;  // toolbar only
            EXPECT_EQ(item->IsEnabled(), row.enabled[state] == 'x') << "enabled";
            if (row.ticks) {
                EXPECT_EQ(item->IsChecked(), row.ticks[state] == 'x') << "ticked";
            }
            std::string table;
            // The expected default text is the main menu's entry for the command; if there are
            // several, the last one wins.
            for (const vx::MenuEntry& e : vx::MenuEntries())
                if (e.menu == vx::kMainMenu && e.command == row.command) table = e.text;
            EXPECT_EQ(Label(row.command), row.texts[state] ? row.texts[state] : table) << "text";
        }
        vx::test::Repaint(Frame());
        vx::test::Shot(Frame(), "uicommands/state-" + std::to_string(state) + ".png");
    }
}

TEST_F(CommandTable, RunningEachCommandDoesWhatItsPartSays) {
    for (const Row& row : MakeRows()) {
        SCOPED_TRACE(testing::Message() << row.command << " in the state " << kStateNames[row.runIn]);
        // Each row gets a fresh build, so one command's effect cannot carry into the next row.
        Build(row.runIn);
        if (HasFatalFailure()) return;
        if (row.prepare) row.prepare();
        if (HasFatalFailure()) return;
        Settle(3);
        // Toolbar-only commands have no menu item, so being on the toolbar is accepted instead.
        EXPECT_TRUE(Enabled(row.command) || OnToolBar(row.command)) << "grey where it is run";
        // Cleared after the prepare step, so only what the command itself shows is checked.
        seen.clear();
        EXPECT_TRUE(Send(row.command)) << "no handler takes it";
        EXPECT_EQ(row.outcome(), "");
        // Windows it opened go, so that the next command starts as the others.
        if (CDirectPrintDlg* direct = CDirectPrintDlg::Instance()) Send(33401), (void)direct;
        // Views that were toggled on are turned off again, found by their labels, so the next row
        // starts with them hidden.
        if (Label(33605) == "Bildvorschau ausblenden") Send(33605);
        if (Label(33604) == "Bildinformation ausblenden") Send(33604);
        if (Label(33311) == "Lineal ausblenden\tCtrl+R") Send(33311);
    }
}

}  // namespace

namespace {

/// The share of pixels (0 to 1) in which two shots of one size differ clearly.
double Differing(const wxImage& a, const wxImage& b) {
    // Different sizes, or an image that is not valid, count as entirely different.
    if (a.GetSize() != b.GetSize() || !a.IsOk()) return 1.0;
    // A pixel counts when its red, green and blue differences sum to more than 60: 25+25+15=65
    // counts, 20+20+20=60 does not.
    long n = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            n += std::abs(a.GetRed(x, y) - b.GetRed(x, y)) + std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
                     std::abs(a.GetBlue(x, y) - b.GetBlue(x, y)) >
                 60;
    return double(n) / (double(a.GetWidth()) * a.GetHeight());
}

TEST_F(CommandTable, PrintPresetsNoLeavesTheLayoutShownBehindTheDialog) {
    Build(kAuto);
    ASSERT_FALSE(HasFatalFailure());
    // Fits the page to the view before the first shot is taken.
    Send(33302);
    vx::LayoutPane* pane = Frame()->LayoutWindow()->RightPane();
    vx::test::Repaint(Frame());
    const wxImage before = vx::test::Shot(pane, "uicommands/presets-0-before.png");
    const int orientation = Layout()->GetOrientation();

    wxImage afterNo;
    std::vector<std::string> questions;
    auto& answer = run->Hook().answer;
    // The suite's hook is kept here and put back after the command; dialogs other than these two
    // still go to it.
    const auto kept = answer;
    answer = [&](wxDialog& dialog) -> std::optional<int> {
        if (auto* message = dynamic_cast<wxMessageDialog*>(&dialog)) {
            questions.push_back(std::string(message->GetMessage().utf8_str()));
            // The question's box uncovers the view when it comes: it paints meanwhile.
            vx::test::Repaint(Frame());
            vx::test::Shot(pane, "uicommands/presets-1-question.png");
            // Answering No to the rearranging question is meant to keep the page as it was.
            return wxID_NO;
        }
        auto* presets = dynamic_cast<vx::CPrintPresetDlg*>(&dialog);
        // Any other dialog is answered as the suite's hook answers it.
        if (!presets) return kept(dialog);
        // The dialog runs: turn the page, say No to the question, look at the view behind.
        presets->CallAfter([&, presets] {
            wxBitmapToggleButton* landscape = presets->PaperPage()->Landscape();
            landscape->SetValue(true);
            wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, landscape->GetId());
            toggle.SetEventObject(landscape);
            toggle.SetInt(1);
            landscape->GetEventHandler()->ProcessEvent(toggle);
            Settle(10);
            // Moved almost past the frame's bottom-right corner, so the shot sees the view behind
            // the dialog.
            presets->Move(Frame()->GetScreenRect().GetBottomRight() - wxPoint(40, 40));
            Settle(10);
            afterNo = vx::test::Shot(pane, "uicommands/presets-2-after-no.png");
            presets->EndModal(wxID_CANCEL);
        });
        // wxID_NONE leaves the presets dialog to run, and the queued call ends it.
        return wxID_NONE;
    };
    Send(32807);
    answer = kept;
    EXPECT_EQ(questions, std::vector<std::string>{"Bilder werden automatisch entsprechend den aktuellen Einstellungen "
                                                  "im Dialogfeld \"Bildausrichtung\" neu angeordnet."});
    EXPECT_EQ(Layout()->GetOrientation(), orientation) << "No keeps the page as it was";
    // Fewer than 1% of the pixels may differ from the shot taken before.
    EXPECT_LT(Differing(before, afterNo), 0.01) << "the view behind the dialog shows the page given up";
}

}  // namespace
