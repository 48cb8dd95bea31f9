/*
 * Drives one running instance of the program through its main window, shared by every test in the
 * suite. SetUpTestSuite starts a ProgramRun once and keeps its answering hook, whose shown list
 * records the texts of messages the program puts up, and each test first checks that start-up
 * succeeded and the main frame exists. Tests act on the same frame, document and layout, so state
 * carries over: images dropped in one test are needed by the context-menu test, and the closing
 * test ends the program, so it must stay last in the file. The helpers find the active view, count
 * layout items and read menu labels up a submenu chain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>


#include "ui/support/LayoutOnScreen.h"
#include "ui/support/ProgramRun.h"
#include "ui/support/RealInput.h"
#include "app/AppCore.h"
#include "app/SettingsStore.h"
#include "core/imaging/JpegFixtures.h"
#include "core/view/ViewFixture.h"
#include "document/LayoutDocument.h"
#include "model/CLayoutObj.h"
#include "model/CLayoutSetting.h"
#include "platform/system/Folders.h"
#include "support/TestFolders.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/document/GPDocument.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CChildSplitterWnd.h"
#include "ui/shell/CMainToolBar.h"
#include "ui/shell/CStartupWarningDlg.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/ContextMenus.h"
#include "ui/shell/DropTargets.h"
#include "ui/shell/GPView.h"
#include "ui/shell/LayoutPane.h"
#include "ui/shell/LongLoopFilter.h"
#include "ui/shell/MenuTable.h"
#include "ui/shell/WxScreenMetrics.h"
#include "ui/view/CGPViewWindow.h"

namespace fs = std::filesystem;

// Makes CGPApp the application class so wxGetApp returns it, without defining main; the test
// runner's main stays the entry point.
wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace {

using vx::test::Settle;
using vx::test::Shot;

// Shortcuts used throughout. Frame() returns null once the main frame has been destroyed, which
// the closing test relies on.
CGPApp& App() { return wxGetApp(); }
CMainFrame* Frame() { return CMainFrame::Get(); }

// Walks every document of the document manager and each of its views, returning the first GPView
// found. Returns null when no open document has one, as after the layout is closed.
vx::GPView* ActiveView() {
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    for (wxDocument* doc : manager->GetDocumentsVector())
        for (wxView* view : doc->GetViewsVector())
            if (auto* gp = dynamic_cast<vx::GPView*>(view)) return gp;
    return nullptr;
}

// Walks the layout's item list and counts the items whose kind is 1. The drop tests compare the
// count before and after an action, so only the difference matters.
int ImageItems(const vx::CLayoutSetting& layout) {
    int n = 0;
    for (const vx::CLayoutObj* item = layout.GetFirstItem(); item; item = item->NextItem()) n += item->GetKind() == 1;
    return n;
}

/// One run of the program for the suite.
class MainWindow : public testing::Test {
protected:
    // Runs once before the first test. Start-up success is kept in a flag rather than asserted
    // here, so SetUp fails each test on its own.
    static void SetUpTestSuite() {
        run = new vx::test::ProgramRun;
        hook = &run->Hook();
        started = run->Started();
    }
    // Runs after the last test, which has already closed the program.
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    // Every test stops at once if start-up was refused or the main frame is gone.
    void SetUp() override {
        ASSERT_TRUE(started) << "start-up refused";
        ASSERT_NE(Frame(), nullptr);
    }

    // Shared by all tests. hook points into run and is valid only while run lives.
    static inline vx::test::ProgramRun* run = nullptr;
    static inline vx::test::AnsweringHook* hook = nullptr;
    static inline bool started = false;
};

TEST_F(MainWindow, StartsWithTheNewLayoutInOneWindow) {
    CMainFrame* frame = Frame();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(App().StartupComplete());
    EXPECT_TRUE(fs::is_directory(vx::TempFolder()));
    // Start-up document 0 runs New: the layout window shows Untitled-1.
    Settle();
    EXPECT_EQ(std::string(frame->GetTitle().utf8_str()), "TEVRA Vellicor EX - Untitled-1");
    ASSERT_NE(frame->LayoutWindow(), nullptr);
    // wxTopLevelWindows must hold exactly one window: the main frame.
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u) << "the splash is gone and no other frame is open";

    // Menus from the table; a command without a handler is grey.
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // Seven top-level menus, the first labelled "Datei".
    EXPECT_EQ(bar->GetMenuCount(), 7u);
    EXPECT_EQ(bar->GetMenuLabelText(0), "Datei");
    // Update-UI events must run before enabled states are read; without them the menu items keep
    // whatever state they had when built.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    EXPECT_TRUE(bar->IsEnabled(vx::ToWxId(vx::kCmdNew)));
    EXPECT_TRUE(bar->IsEnabled(vx::ToWxId(vx::kCmdLoadImage)));
    EXPECT_FALSE(bar->IsEnabled(vx::ToWxId(32802))) << "preferences have no handler yet";
    EXPECT_FALSE(bar->IsEnabled(vx::ToWxId(vx::kCmdSave))) << "an unchanged new layout";
    // Every accelerator the table gives is understood by the toolkit.
    for (const vx::MenuEntry& e : vx::MenuEntries()) {
        // Skips entries of other menus, entries with no command (command <= 0) and texts with no
        // tab, that is, with no accelerator part.
        if (e.menu != vx::kMainMenu || e.command <= 0 || !std::strchr(e.text, '\t')) continue;
        SCOPED_TRACE(e.text);
        wxMenuItem* item = bar->FindItem(vx::ToWxId(e.command));
        ASSERT_NE(item, nullptr);
        // GetAccel allocates a new entry owned by the caller, or returns null when the text after
        // the tab is not understood; unique_ptr frees it.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        EXPECT_TRUE(accel && accel->IsOk());
    }

    // Status bar: message | 320-pixel quick-print pane | CAP | NUM.
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->GetFieldsCount(), 4);
    wxRect pane;
    // Field 1 is the quick-print pane; its width may differ from the constant by up to 4 pixels.
    ASSERT_TRUE(status->GetFieldRect(1, pane));
    EXPECT_NEAR(pane.width, CMainFrame::kQuickPrintPaneWidth, 4);
    EXPECT_EQ(std::string(status->GetStatusText(0).utf8_str()), "Bereit");

    Shot(frame, "ui-main-window-start.png");

    // The quick-print pane follows the state and the preference.
    vx::AppPreferences& prefs = App().Core()->Preferences();
    // The preference is saved so it can be restored after the loop; later tests must see the
    // original value.
    const int32_t kept = prefs.quickPrint;
    struct Pane {
        int state;
        int32_t on;
        const char* text;
    };
    // Each case sets the preference and the state, then reads pane 1. State 10 shows the enabled
    // text only when quick print is on, state 11 shows the working text, and state 9 leaves the
    // pane empty. Trim drops trailing padding before the compare.
    for (const Pane& p : {Pane{10, 1, "Die Schnelldruckfunktion ist aktiviert."}, Pane{10, 0, ""},
                          Pane{11, 1, "Die Schnelldruckfunktion arbeitet."}, Pane{9, 1, ""}}) {
        SCOPED_TRACE(p.state);
        prefs.quickPrint = p.on;
        frame->SetQuickPrintStatus(p.state);
        wxString text = status->GetStatusText(1);
        text.Trim();
        EXPECT_EQ(std::string(text.utf8_str()), p.text);
    }
    prefs.quickPrint = kept;

    // Moving the pointer over a toolbar button reads "Bereit"; over the rest of the bar,
    // or only entering a button, leaves the text alone.
    wxUIActionSimulator sim;
    CMainToolBar* tools = frame->ToolBar();
    const int middle = tools->GetClientSize().y / 2;
    // The bar's own motions, seen as the program sees them: a move is handled once the
    // bar had it.
    wxPoint lastMotion = wxDefaultPosition;
    // Records each motion position in the bar's client coordinates. Skip lets the bar's own
    // handler still see the event.
    const auto seen = [&lastMotion](wxMouseEvent& event) {
        lastMotion = event.GetPosition();
        event.Skip();
    };
    tools->Bind(wxEVT_MOTION, seen);
    const wxPoint rest(tools->GetClientSize().x - 8, middle);
    // The first move lands near the bar's right end. The sentinel text "anders" is set afterwards,
    // so any reset to "Bereit" becomes visible.
    sim.MouseMove(tools->ClientToScreen(wxPoint(tools->GetClientSize().x - 3, middle)));
    Settle();
    frame->SetMessageText("anders");
    sim.MouseMove(tools->ClientToScreen(rest));
    // Only once the bar has seen the move to rest does the unchanged sentinel prove that moving
    // over an empty part leaves the text alone.
    EXPECT_TRUE(vx::test::WaitUntil([&] { return lastMotion == rest; })) << "the bar never had the move";
    EXPECT_EQ(std::string(status->GetStatusText(0).utf8_str()), "anders");
    // Entering a button alone, called directly, must not change the message either.
    tools->OnMouseEnter(vx::ToWxId(vx::kCmdLoadImage));
    EXPECT_EQ(std::string(status->GetStatusText(0).utf8_str()), "anders");
    // Two moves inside the same button: the second is a move over a button, not an entry, and that
    // is what sets "Bereit".
    sim.MouseMove(tools->ClientToScreen(wxPoint(24, middle)));  // "Bild laden"
    Settle();
    sim.MouseMove(tools->ClientToScreen(wxPoint(26, middle)));
    EXPECT_TRUE(vx::test::WaitUntil([&] { return status->GetStatusText(0) == "Bereit"; }))
        << "moving over a button left " << status->GetStatusText(0);
    // Unbinding is required before the test returns, because the handler captures lastMotion, a
    // local, by reference.
    tools->Unbind(wxEVT_MOTION, seen);
    EXPECT_EQ(std::string(status->GetStatusText(0).utf8_str()), "Bereit");
    // Parks the pointer over the layout window, so later tests do not start with it over a toolbar
    // button.
    sim.MouseMove(frame->LayoutWindow()->GetScreenRect().GetPosition() + wxPoint(40, 40));
    Settle();
}

TEST_F(MainWindow, KeysOfTheCommandsAreTheMenuAccelerators) {
    struct Key {
        int command;
        int flags;
        int code;
    };
    constexpr int kCtrl = wxACCEL_CTRL, kShift = wxACCEL_SHIFT;
    // Each row gives a command id, the expected modifier flags and the key code. Some rows are
    // named by their trailing comments.
    const Key keys[] = {
        {33003, kCtrl, 'T'},  // free text
        {33005, kCtrl, 'L'},  // free line
        {57643, kCtrl, 'Z'}, {57635, kCtrl, 'X'}, {57634, kCtrl, 'C'}, {57637, kCtrl, 'V'},
        {57632, wxACCEL_NORMAL, WXK_DELETE}, {32851, kCtrl, 'D'}, {32857, kCtrl | kShift, 'D'},
        {32852, kCtrl, 'A'},
        {33303, kCtrl, 'G'}, {32915, kCtrl | kShift, ']'}, {32916, kCtrl, ']'}, {32917, kCtrl, '['},
        {32918, kCtrl | kShift, '['},
        {33300, kCtrl, '+'}, {33301, kCtrl, '-'},
        {33313, kCtrl, 'J'}, {33305, kCtrl, WXK_HOME}, {33306, kCtrl, WXK_PAGEUP}, {33307, kCtrl, WXK_PAGEDOWN},
        {33308, kCtrl, WXK_END},
    };
    wxMenuBar* bar = Frame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // Updates menu states before the items are read, as in the first test.
    Frame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    for (const Key& k : keys) {
        SCOPED_TRACE(k.command);
        wxMenuItem* item = bar->FindItem(vx::ToWxId(k.command));
        ASSERT_NE(item, nullptr);
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        // A missing or unparsed accelerator is recorded as a failure, but the loop goes on and
        // checks the remaining commands.
        if (!accel || !accel->IsOk()) {
            ADD_FAILURE() << "no key: " << item->GetItemLabel().utf8_string();
            continue;
        }
        EXPECT_EQ(accel->GetFlags(), k.flags) << accel->ToString().utf8_string();
        EXPECT_EQ(accel->GetKeyCode(), k.code) << accel->ToString().utf8_string();
    }
    // The numeric pad's plus and minus zoom as well.
    std::vector<std::pair<int, int>> pad;
    // Keeps the layout view's accelerators whose flags are exactly Ctrl and maps their ids back to
    // commands. The expected vector fixes both the order and the count: exactly these two
    // numeric-pad entries.
    for (const wxAcceleratorEntry& e : vx::LayoutViewAccelerators())
        if (e.GetFlags() == kCtrl) pad.emplace_back(e.GetKeyCode(), vx::FromWxId(e.GetCommand()));
    EXPECT_EQ(pad, (std::vector<std::pair<int, int>>{{WXK_NUMPAD_ADD, 33300}, {WXK_NUMPAD_SUBTRACT, 33301}}));

    // No key of the main menu runs two commands.
    std::vector<std::pair<int, int>> seen;
    for (const vx::MenuEntry& e : vx::MenuEntries()) {
        if (e.menu != vx::kMainMenu || e.command <= 0 || !std::strchr(e.text, '\t')) continue;
        std::unique_ptr<wxAcceleratorEntry> accel(bar->FindItem(vx::ToWxId(e.command))->GetAccel());
        if (!accel) continue;
        const std::pair<int, int> key{accel->GetFlags(), accel->GetKeyCode()};
        EXPECT_EQ(std::count(seen.begin(), seen.end(), key), 0) << e.text;
        seen.push_back(key);
    }
}

/// A text of the menus: the item of a command (level 0), or the submenu that many levels
/// above it.
struct MenuText {
    int command;
    int level;
    const char* text;
    bool changes = false;  // the program puts a text of the item's state in its place
};

/// The label of the item level steps up from command's item in bar; empty when missing.
std::string LabelAbove(wxMenuBar* bar, int command, int level) {
    wxMenu* menu = nullptr;
    wxMenuItem* item = bar->FindItem(vx::ToWxId(command), &menu);
    for (int l = 0; item && l < level; ++l) {
        wxMenu* parent = menu->GetParent();
        // item is cleared first, so a menu with no parent, or a parent with no matching entry,
        // ends the walk with an empty result.
        item = nullptr;
        if (!parent) break;
        for (wxMenuItem* candidate : parent->GetMenuItems())
            if (candidate->GetSubMenu() == menu) item = candidate;
        menu = parent;
    }
    return item ? std::string(item->GetItemLabel().utf8_str()) : std::string();
}

// Every text with its access key and accelerator that the menu tables of the design give,
// in the menus as built and in the running window's menu bar.
TEST_F(MainWindow, MenuTextsAndAccessKeysAreTheDesignsOwn) {
    // Level 1 rows check a submenu's label, reached from one of its commands. Rows marked true are
    // compared only against the freshly built bar, because the running program replaces their text
    // with one that follows the item's state.
    const MenuText texts[] = {
        {57600, 0, "Neu(&N)...\tCtrl+N"}, {57601, 0, "Öffnen(&O)...\tCtrl+O"},
        {32805, 0, "Vorlage speichern unter(&E)..."}, {32807, 0, "Druckvoreinstellungen(&F)..."},
        {57607, 0, "Jetzt drucken(&P)\tCtrl+P"},
        {32811, 0, "Druckertreiber-Einstellungen vornehmen und dann drucken(&D)..."},
        {57665, 0, "Beenden Vellicor EX(&Q)\tCtrl+Q"},
        {57643, 0, "Rückgängig(&U)\tCtrl+Z"}, {57635, 0, "Ausschneiden(&T)\tCtrl+X"},
        {57634, 0, "Kopieren(&C)\tCtrl+C"}, {57637, 0, "Einfügen(&P)\tCtrl+V"}, {57632, 0, "Löschen(&D)\tDel"},
        {32851, 0, "Duplizieren(&L)\tCtrl+D"}, {32857, 0, "Duplizieren(mehrfach)(&M)...\tCtrl+Shift+D"},
        {32852, 1, "Markieren(&S)"}, {32852, 0, "Alle(&A)\tCtrl+A"}, {32858, 0, "Alle Bilder(&I)"},
        {32853, 0, "Alle Bilder auf Seite(&P)"}, {32854, 0, "Alle Bilder im Ordner(&F)"},
        {32859, 0, "Jeden freien Text(&T)"}, {32860, 0, "Alle freien Linien(&L)"}, {32855, 0, "Umkehren(&V)"},
        {32856, 0, "Markierung aufheben(&D)"},
        {32900, 0, "Automatisches Layout(&A)"}, {32901, 0, "Freies Layout(&F)"},
        {32863, 0, "Vor aktueller Seite(&F)"}, {32865, 0, "Nach aktueller Seite(&B)"}, {32867, 0, "Seite löschen(&E)"},
        {32902, 0, "Bildausrichtung(&A)..."}, {32926, 0, "Seitenränder(&P)..."},
        {32924, 1, "Hintergrundfarbe(B)..."}, {32924, 0, "Schwarz(&B)"}, {32923, 0, "Weiß(&W)"},
        {32925, 0, "Andere(&O)..."}, {32914, 0, "Schneidlinien(&C)..."}, {32919, 0, "Kopf-/Fußzeile(&H)..."},
        {32922, 0, "Bildstempel(&T)..."}, {33303, 0, "Raster anzeigen(&G)\tCtrl+G", true},
        {33304, 0, "Am Raster ausrichten"}, {33909, 0, "Vom Raster lösen"},
        {32903, 1, "Sortiere (&S)"}, {32903, 0, "Dateiname(&F)"}, {32904, 0, "Ordnername(&L)"},
        {32905, 0, "Erstelldatum(&C)"}, {32906, 0, "Änderungsdatum(&M)"}, {32907, 0, "Breite(&W)"},
        {32908, 0, "Höhe(&H)"}, {32910, 0, "Dateityp(&T)"}, {32911, 0, "Dateigröße(&S)"},
        {32921, 0, "Umgekehrte Reihenfolge(&R)"}, {32808, 0, "Management Ausgabefarben(&M)..."},
        {32915, 0, "Auf oberste Ebene(&T)\tShift+Ctrl+]"}, {32916, 0, "Eine Ebene nach vorne(&F)\tCtrl+]"},
        {32917, 0, "Eine Ebene nach hinten(&B)\tCtrl+["}, {32918, 0, "Auf unterste Ebene(&O)\tShift+Ctrl+["},
        {33100, 0, "Größe(&S)..."}, {33101, 0, "Zuschneiden(&O)..."}, {33600, 0, "Farbtönung(&T)..."},
        {33103, 0, "Beschriftungen(&L)..."}, {33104, 0, "Bildunter-/überschrift(&C)..."},
        {33200, 0, "180 Grad"}, {33201, 0, "90 Grad rechts"}, {33202, 0, "90 Grad links"},
        {33209, 0, "Horizontal kippen"}, {33210, 0, "Vertikal kippen"}, {33207, 0, "Ursprüngliche Ausrichtung "},
        {33212, 0, "Bild mit Rahmen drehen"}, {33908, 0, "Bild im Rahmen drehen"},
        {33002, 0, "Bild ersetzen(&R)..."}, {33211, 0, "Management Bildfarben(&M)..."},
        {33601, 0, "Farbangepasste Ansicht(&V)"},
        {33003, 0, "Freien Text einfügen(&T)...\tCtrl+T"}, {33004, 0, "Freien Text bearbeiten(&E)..."},
        {33005, 0, "Freie Linie einfügen(&L)...\tCtrl+L"}, {33006, 0, "Freie Linie bearbeiten(&F)..."},
        {33000, 1, "Bildvoreinstellungen(&P)"}, {33000, 0, "Größe(&S)..."}, {33008, 0, "Beschriftungen(&L)..."},
        {33007, 0, "Bildunter-/überschrift(&C)..."}, {33009, 0, "Management Eingabefarben(&M)..."},
        {32802, 0, "Voreinstellungen: Anwendung(&L)..."}, {32806, 0, "Vorlagen organisieren(&G)..."},
        {33614, 0, "Autom. Drehung(&R)..."},
        {33300, 0, "Vergrößern(&I)\tCtrl++"}, {33301, 0, "Verkleinern(&O)\tCtrl+-"},
        {33302, 0, "An Fenster anpassen(&F)"}, {33305, 0, "Erste Seite(&F)\tCtrl+Home"},
        {33306, 0, "Vorhergehende Seite(&P)\tCtrl+PgUp"}, {33307, 0, "Nächste Seite(&N)\tCtrl+PgDn"},
        {33308, 0, "Letzte Seite(&L)\tCtrl+End"}, {33313, 0, "Angegebene Seite(&S)...\tCtrl+J"},
        {33311, 0, "Lineal anzeigen(&R)\tCtrl+R", true}, {33312, 0, "Layoutmenü anzeigen(&A)", true},
        {33309, 0, "Druckränder anzeigen(&M)", true}, {33310, 0, "Seitenränder anzeigen(&P)", true},
        {33605, 0, "Bildvorschau anzeigen(&P)", true}, {33604, 0, "Bildinformation anzeigen(&I)", true},
        {33401, 0, "Direktdruckfenster anzeigen(&D)", true},
        {33500, 0, "TEVRA Vellicor EX Benutzerhandbuch(&U)"}, {57664, 0, "Über Vellicor EX(&A)"},
    };
    // A new bar built from the tables, owned here, beside the running window's bar.
    std::unique_ptr<wxMenuBar> built(vx::BuildMenuBar());
    wxMenuBar* running = Frame()->GetMenuBar();
    ASSERT_NE(running, nullptr);
    Frame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    running->UpdateMenus();
    for (const MenuText& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(LabelAbove(built.get(), t.command, t.level), t.text);
        if (!t.changes) {
            EXPECT_EQ(LabelAbove(running, t.command, t.level), t.text);
        }
    }
    // The edit entries of the free-line and free-text menus.
    for (auto [menuId, command, text] : {std::tuple{205, 33006, "Freie Linie bearbeiten..."},
                                         std::tuple{206, 33004, "Freien Text bearbeiten..."}}) {
        std::unique_ptr<wxMenu> menu(vx::BuildMenu(menuId));
        ASSERT_NE(menu, nullptr);
        wxMenuItem* item = menu->FindItem(vx::ToWxId(command));
        ASSERT_NE(item, nullptr) << text;
        EXPECT_EQ(std::string(item->GetItemLabel().utf8_str()), text);
    }
}

TEST_F(MainWindow, ToolbarHoldsItsButtonsInOneRowWithTheZoomBarPlace) {
    CMainFrame* frame = Frame();
    CMainToolBar* tools = frame->ToolBar();
    ASSERT_NE(tools, nullptr);
    // The expected order of the button tools. IsButton skips separators and controls such as the
    // gap windows.
    const int expected[] = {vx::kCmdLoadImage, vx::kCmdPrint, vx::kCmdNew, vx::kCmdOpen, vx::kCmdOpenLast, vx::kCmdSave};
    std::vector<int> ids;
    for (size_t i = 0; i < tools->GetToolsCount(); ++i)
        if (const wxToolBarToolBase* tool = tools->GetToolByPos(int(i)); tool && tool->IsButton())
            ids.push_back(vx::FromWxId(tool->GetId()));
    EXPECT_EQ(ids, std::vector<int>(std::begin(expected), std::end(expected)));
    EXPECT_EQ(tools->GetToolBitmapSize(), wxSize(32, 32));
    // The three gap windows must each be kGapWidth wide.
    ASSERT_EQ(tools->Gaps().size(), 3u);
    for (wxWindow* gap : tools->Gaps()) EXPECT_EQ(gap->GetSize().x, CMainToolBar::kGapWidth);

    // Both a narrow and a wide frame must keep the toolbar and the zoom bar place in one row.
    for (int width : {800, 1600}) {
        SCOPED_TRACE(width);
        frame->SetSize(wxSize(width, 700));
        frame->Layout();
        Settle();
        const wxRect t = tools->GetScreenRect();
        const wxRect z = frame->ZoomBarPlace()->GetScreenRect();
        // One row: the zoom bar's place stands right of the toolbar, at the same height.
        EXPECT_GE(z.x, t.GetRight());
        EXPECT_LT(z.y, t.GetBottom());
        EXPECT_LT(t.y, z.GetBottom());
        // The row is at most 2 pixels taller than the taller of the two bars.
        EXPECT_LE(frame->BarRow()->GetSize().y, std::max(t.height, z.height) + 2);
        // The layout window starts below the row.
        EXPECT_GE(frame->LayoutWindow()->GetScreenRect().y, frame->BarRow()->GetScreenRect().GetBottom());
        Shot(frame, "ui-main-window-" + std::to_string(width) + ".png");
    }
    // Restores a fixed size so later tests and screenshots start from the same frame.
    frame->SetSize(wxSize(1024, 768));
    Settle();
}

TEST_F(MainWindow, LayoutWindowOpensItsLeftPaneAtTheSetWidthAndPaintsThePage) {
    CChildFrame* child = Frame()->LayoutWindow();
    ASSERT_NE(child, nullptr);
    const vx::ScreenMetrics m = vx::CurrentScreenMetrics();
    // Left width = 332 + scroll bar width + two edges from the current metrics; e.g. a 17-pixel
    // scroll bar and 2-pixel edges give 332 + 17 + 4 = 353. The sash and the left pane must both
    // match it.
    EXPECT_EQ(child->Splitter()->InitialLeftWidth(), 332 + m.scrollBar + 2 * m.edge);
    EXPECT_EQ(child->Splitter()->GetSashPosition(), child->Splitter()->InitialLeftWidth());
    EXPECT_EQ(child->LeftPane()->GetSize().x, child->Splitter()->InitialLeftWidth());

    vx::LayoutPane* pane = child->RightPane();
    ASSERT_NE(pane, nullptr);
    pane->Refresh();
    Settle();
    // LastPaint tells that the refresh really painted the page, not just that a paint event came.
    EXPECT_EQ(pane->LastPaint(), vx::PaintResult::Drawn);
    EXPECT_EQ(Frame()->GetLayoutView(), pane);
    // The page at zoom 1/1, centred when there is room, else 10 pixels in.
    const vx::ViewPageRect page = pane->GetPageRect();
    EXPECT_GT(page.page.right, 0);
    EXPECT_GT(page.page.bottom, 0);
    // Both offsets are at least 10, whether the page is centred or placed at the margin.
    EXPECT_GE(page.offset.x, 10);
    EXPECT_GE(page.offset.y, 10);
    wxImage shot = Shot(pane, "ui-layout-window.png");
    // Pixel (3,3) lies on the desk outside the page, whose red channel must be 0xB4.
    EXPECT_EQ(shot.GetRed(3, 3), 0xB4) << "the desk";
}

TEST_F(MainWindow, DropsAddImagesAndOpenLayouts) {
    vx::GPView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    vx::CLayoutSetting* layout = view->Document()->Core().GetLayout();
    ASSERT_NE(layout, nullptr);
    // All files are written under the run's own root folder.
    const fs::path folder = run->Root() / "drops";
    fs::create_directories(folder);
    vx::test::JpegFixture jpeg;
    jpeg.width = 400;
    jpeg.height = 300;
    // Two 400 by 300 JPEG files and one text file that holds no image.
    vx::test::WriteBytes(folder / "a.jpg", vx::test::EncodeJpeg(jpeg));
    vx::test::WriteBytes(folder / "b.jpg", vx::test::EncodeJpeg(jpeg));
    vx::test::WriteBytes(folder / "note.txt", vx::test::Bytes("no picture"));

    const int before = ImageItems(*layout);
    hook->shown.clear();
    // Dropping three files adds exactly two image items. The text file is refused, and the refusal
    // is reported in the status bar.
    vx::DropOnLayout(view, {folder / "a.jpg", folder / "b.jpg", folder / "note.txt"});
    Settle();
    EXPECT_EQ(ImageItems(*layout), before + 2);
    EXPECT_EQ(std::string(Frame()->GetStatusBar()->GetStatusText(0).utf8_str()), "Bildformat nicht unterstützt.");
    Shot(Frame(), "ui-main-window-dropped.png");

    // A layout file dropped on the main window opens in place of the open one.
    const fs::path saved = folder / "saved.kqf";
    // The current layout is saved first, so it can be reopened by a drop after closing.
    // SaveLayoutFile must return 1 here.
    ASSERT_EQ(view->Document()->Core().SaveLayoutFile(view->Document()->Core().GetLayout(), saved), 1);
    // A text file dropped on the frame is not a layout: the hook records the message shown
    // instead.
    vx::DropOnFrame({folder / "note.txt"});
    EXPECT_EQ(hook->shown.back(), "Datei nicht lesbar.");
    // Closing leaves no view, no layout window and a title without a document name.
    view->Document()->Core().OnFileClose();
    Settle();
    EXPECT_EQ(ActiveView(), nullptr);
    EXPECT_EQ(Frame()->LayoutWindow(), nullptr);
    EXPECT_EQ(std::string(Frame()->GetTitle().utf8_str()), "TEVRA Vellicor EX");
    // Dropping the saved file reopens it with its two added images. The title is taken from the
    // file name without its extension.
    vx::DropOnFrame({saved});
    Settle();
    ASSERT_NE(ActiveView(), nullptr);
    ASSERT_NE(Frame()->LayoutWindow(), nullptr);
    EXPECT_EQ(ImageItems(*ActiveView()->Document()->Core().GetLayout()), before + 2);
    EXPECT_EQ(std::string(Frame()->GetTitle().utf8_str()), "TEVRA Vellicor EX - saved");
}

TEST_F(MainWindow, ContextMenusFollowThePointAndTheSelection) {
    CMainFrame* frame = Frame();
    vx::LayoutPane* pane = frame->LayoutWindow() ? frame->LayoutWindow()->RightPane() : nullptr;
    ASSERT_NE(pane, nullptr);
    vx::CLayoutSetting* layout = pane->View().GetLayout();
    ASSERT_NE(layout, nullptr);
    vx::CLayoutObj* image = nullptr;
    for (vx::CLayoutObj* item = layout->GetFirstItem(); item; item = item->NextItem())
        if (item->GetKind() == vx::kKindImage) image = item;
    // Relies on the images dropped by the previous test.
    ASSERT_NE(image, nullptr) << "the images dropped before";
    // Clears every selection so the cases start from a known state.
    for (vx::CLayoutObj* item = layout->GetFirstItem(); item; item = item->NextItem()) item->SetSelected(0);
    // Adds a free text 300 by 200 in size. The eight box points are the corners and edge midpoints
    // of that box, which is the outline the menu lookup tests against.
    auto* text = vx::test::AppendItem<vx::CTextObj>(*layout);
    text->SetRect(100, 100, 400, 300);
    // Its frame, unrotated: the menu follows the free text's outline.
    text->SetBoxPoints({{{0, 0}, {150, 0}, {300, 0}, {300, 100}, {300, 200}, {150, 200}, {0, 200}, {0, 100}}});

    const vx::PixelPoint onImage = vx::test::ItemCentreInPicture(*pane, *image);
    const vx::PixelPoint onText = vx::test::ItemCentreInPicture(*pane, *text);
    const vx::PixelPoint onDesk{2, 2};

    struct Case {
        const char* what;
        bool selected;
        vx::PixelPoint at;
        int kind;
    };
    // The same point over the image gives the page menu when nothing is selected, so the menu
    // depends on the selection, not on the point alone. A point on the desk gives the page menu
    // even with a selection.
    for (const Case& c : {Case{"nothing selected", false, onImage, vx::kMenuPage},
                          Case{"an image", true, onImage, vx::kMenuImage},
                          Case{"a free text", true, onText, vx::kMenuFreeText},
                          Case{"no item", true, onDesk, vx::kMenuPage}}) {
        SCOPED_TRACE(c.what);
        // Each case sets the image's selection anew, because the cases share the one image.
        image->SetSelected(c.selected ? 1 : 0);
        EXPECT_EQ(vx::ContextMenuKind(*pane, c.at), c.kind);
    }
    image->SetSelected(0);
    // Over the bars there is no menu; beside the layout view, the page menu.
    EXPECT_EQ(frame->ContextMenuKindAt(frame->ToolBar()->GetScreenRect().GetPosition() + wxPoint(4, 4)), 0);
    EXPECT_EQ(frame->ContextMenuKindAt(frame->LayoutWindow()->LeftPane()->GetScreenRect().GetPosition() + wxPoint(4, 4)),
              vx::kMenuPage);
    // Removes the added text, leaving the layout as the drop test left it.
    vx::RemoveObjectById(layout->ItemListHead(), text);
}

TEST_F(MainWindow, StartupWarningsOfferTheirButtonsAndTheSilencingBox) {
    struct Case {
        CStartupWarningDlg::Kind kind;
        const char* first;
        const char* second;
    };
    // Each kind: the title is "Warnung", the OK and Cancel buttons carry the case's labels, Escape
    // maps to Cancel, and the silencing box starts unchecked, with DontShowAgain following it.
    for (const Case& c : {Case{CStartupWarningDlg::Kind::DiskSpace, "Ja", "Nein"},
                          Case{CStartupWarningDlg::Kind::QuickTime, "Ja", "Nein"},
                          Case{CStartupWarningDlg::Kind::UserRights, "OK", "Abbrechen"}}) {
        SCOPED_TRACE(c.first);
        CStartupWarningDlg dialog(Frame(), c.kind, "Text");
        EXPECT_EQ(std::string(dialog.GetTitle().utf8_str()), "Warnung");
        auto* first = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
        auto* second = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(std::string(first->GetLabel().utf8_str()), c.first);
        EXPECT_EQ(std::string(second->GetLabel().utf8_str()), c.second);
        EXPECT_EQ(dialog.GetEscapeId(), wxID_CANCEL);
        EXPECT_EQ(std::string(dialog.CheckBox()->GetLabel().utf8_str()),
                  "Dieses Dialogfeld in der Zukunft nicht mehr anzeigen.");
        EXPECT_FALSE(dialog.DontShowAgain());
        dialog.CheckBox()->SetValue(true);
        EXPECT_TRUE(dialog.DontShowAgain());
    }
}

TEST_F(MainWindow, LongLoopsDropUserInputAndRecordTheStopChord) {
    vx::LongLoopFilter& filter = vx::LongLoopFilter::Instance();
    struct Case {
        int key;
        bool control;
        bool stop;
    };
    // Only Ctrl with '.' or with the numeric-pad decimal key is the stop chord; '.' alone or
    // Ctrl+A is not.
    for (const Case& c : {Case{'.', true, true}, Case{WXK_NUMPAD_DECIMAL, true, true}, Case{'.', false, false},
                          Case{'A', true, false}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(vx::LongLoopFilter::IsCancelChord(c.key, c.control), c.stop);
    }
    // Outside a pump nothing is filtered.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    // Event_Skip lets the event go on to normal handling.
    EXPECT_EQ(filter.FilterEvent(key), wxEventFilter::Event_Skip);

    // Inside a pump: keys and clicks are dropped, timers and posted events run.
    int posted = 0;
    int clicks = 0;
    // Counts left clicks that reach the frame; a dropped click leaves the count at 0.
    Frame()->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) { ++clicks; e.Skip(); });
    // CallAfter queues the lambda until events are next processed. It runs inside
    // IsCtrlDecimalKeyDown's pump, as posted being 1 afterwards shows: there the chord is recorded
    // and the click is dropped.
    wxTheApp->CallAfter([&] {
        ++posted;
        wxKeyEvent chord(wxEVT_KEY_DOWN);
        chord.m_keyCode = '.';
        chord.SetControlDown(true);
        Frame()->GetEventHandler()->ProcessEvent(chord);
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        Frame()->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_TRUE(vx::IsCtrlDecimalKeyDown());
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(clicks, 0);
    // A second query returns false: reading the chord takes it.
    EXPECT_FALSE(vx::IsCtrlDecimalKeyDown()) << "the chord is taken once";
}

TEST_F(MainWindow, LongLoopsDropMenuCommandsChosenInTheMenuBar) {
    // The toolkit's menus take their keys themselves, past the filter: a command chosen
    // in one while a long loop pumps must not run inside the loop, where every key and
    // click of the dialog it opens would be dropped.
    wxMenu* menu = nullptr;
    ASSERT_NE(Frame()->GetMenuBar()->FindItem(vx::ToWxId(vx::kCmdAbout), &menu), nullptr);
    ASSERT_NE(menu, nullptr);
    // The number of messages shown so far. Opening the About box adds one entry.
    const size_t before = hook->shown.size();
    // The menu command is sent while PumpAndTakeCancel pumps events. Even after Settle nothing has
    // been shown, so the command is dropped, not merely deferred.
    wxTheApp->CallAfter([menu] { menu->SendEvent(vx::ToWxId(vx::kCmdAbout)); });
    vx::LongLoopFilter::Instance().PumpAndTakeCancel();
    vx::test::Settle();
    EXPECT_EQ(hook->shown.size(), before) << "the About box opened inside the loop";

    // Outside a loop the same way runs it.
    menu->SendEvent(vx::ToWxId(vx::kCmdAbout));
    vx::test::Settle();
    EXPECT_EQ(hook->shown.size(), before + 1);
}

// Ends the program and the suite's shared run, so it has to remain the last test in the file.
TEST_F(MainWindow, ZClosingSavesTheUserFilesAndRemovesTheTemporaryFolder) {
    CMainFrame* frame = Frame();
    vx::AppCore* core = App().Core();
    ASSERT_NE(core, nullptr);
    const fs::path prefs = core->PreferencesPath();
    const fs::path categories = core->UserCategoryPath();
    const fs::path settings = core->Settings().Path();
    const fs::path tempFolder = vx::TempFolder();
    // The open layout changed above: closing asks about saving; the hook answers.
    frame->Close(false);
    Settle();
    wxTheApp->ProcessIdle();
    if (CMainFrame::Get()) {
        CMainFrame::Get()->Close(true);
        Settle();
    }
    EXPECT_EQ(CMainFrame::Get(), nullptr);
    // OnExit and wxEntryCleanup shut the application down. Only after that can the removal of the
    // temporary folder and the writing of the user files be checked.
    wxTheApp->OnExit();
    wxEntryCleanup();
    EXPECT_FALSE(fs::exists(tempFolder));
    EXPECT_TRUE(fs::exists(prefs)) << prefs;
    EXPECT_TRUE(fs::exists(categories)) << categories;
    EXPECT_TRUE(fs::exists(settings)) << settings;
    // Reads the saved settings back: the window position text is not empty, and the stored right
    // edge lies right of the left edge.
    vx::SettingsStore store(settings);
    EXPECT_NE(store.GetString("Settings", "WindowPos"), "");
    EXPECT_GT(store.GetInt("Window", "right"), store.GetInt("Window", "left"));
}

}  // namespace
