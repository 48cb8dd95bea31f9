/*
 * Tests output commands in the running program's main window: hiding and restoring the layout
 * pane, turning an image, inserting free lines and texts by menu and by keys, and loading a file
 * that is no picture. The suite starts the program once, and every test acts on the fixture's
 * shared `doc` and `layout`. Dialogs reach the run's answering hook, which a test can give an
 * answer function. `ImageChooser` puts its own hook in place of the run's hook so that the real
 * file dialog can be driven. `MenuOpens` lets a typed key wait until a menu is open, and `Shot`
 * repaints before it captures, so each picture shows the state just checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "ui/support/FileChooserUser.h"
#include "ui/support/RealInput.h"
#include "ui/support/RunningProgramTest.h"
#include "app/AppCore.h"
#include "core/imaging/JpegFixtures.h"
#include "document/LayoutDocument.h"
#include "model/CImageBitmapLock.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/CLineObj.h"
#include "model/CTextObj.h"
#include "model/NewItemPlacement.h"
#include "model/Relayout.h"
#include "model/UndoStore.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/dialogs/FreeLineDlg.h"
#include "ui/dialogs/GPTextDlg.h"
#include "ui/document/GPDocument.h"
#include "ui/document/WxSettingsDialogs.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CChildSplitterWnd.h"
#include "ui/shell/CMainToolBar.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/GPView.h"
#include "ui/shell/LayoutPane.h"

namespace fs = std::filesystem;

// Defines `wxGetApp()` for `CGPApp` without a `main`, so the test binary keeps its own entry
// point.
wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace {

using vx::test::MenuCommand;
using vx::test::MenuItem;
using vx::test::Settle;
using vx::test::WaitUntil;

// The single `CGPApp` instance that the macro above declares; tests reach the core and its undo
// store through it.
CGPApp& App() { return wxGetApp(); }
CMainFrame* Frame() { return CMainFrame::Get(); }

/// Counts the menus of the main window the toolkit opens: a key meant for a menu's
/// item reaches it once the menu is open.
class MenuOpens {
public:
    // Binding in the constructor and unbinding in the destructor limits counting to the object's
    // scope. Copying is deleted because the handler is bound to `this`.
    MenuOpens() { Frame()->Bind(wxEVT_MENU_OPEN, &MenuOpens::OnOpen, this); }
    ~MenuOpens() { Frame()->Unbind(wxEVT_MENU_OPEN, &MenuOpens::OnOpen, this); }
    MenuOpens(const MenuOpens&) = delete;
    MenuOpens& operator=(const MenuOpens&) = delete;
    int Count() const { return mCount; }

private:
    // `Skip` passes the event on, so the frame's own handling of the open menu still runs.
    void OnOpen(wxMenuEvent& event) {
        ++mCount;
        event.Skip();
    }
    int mCount = 0;
};

/// What the screen shows of the main window, also written to the test output.
wxImage Shot(const std::string& name) {
    vx::test::Repaint(Frame());
    return vx::test::Shot(Frame(), "uioutputcommands/" + name);
}

// Builds a JPEG of the given size at 150 per inch (JFIF unit 1). For width 600, columns 0–299 are
// red and 300–599 are blue.
std::vector<uint8_t> Jpeg(int width, int height) {
    vx::test::JpegFixture j;
    j.width = width;
    j.height = height;
    j.densityUnit = 1;
    j.xDensity = j.yDensity = 150;
    // Red on the left half, blue on the right: a quarter turn shows.
    j.pixel = [=](int x, int, uint8_t* c) {
        const bool left = x < width / 2;
        c[0] = left ? 210 : 30;
        c[1] = 40;
        c[2] = left ? 30 : 210;
    };
    return vx::test::EncodeJpeg(j);
}

// Field 0 of the status bar, where `Load image` reports an unsupported format.
std::string StatusText() { return std::string(Frame()->GetStatusBar()->GetStatusText(0).utf8_str()); }

class OutputCommandsWindow : public vx::test::RunningProgramTest {
protected:
    static void SetUpTestSuite() {
        // One program run, with its dialogs, serves every test in the suite. Tests therefore share
        // its window, document and layout.
        StartRunWithDialogs(wxSize(1100, 800));
    }
    static void TearDownTestSuite() { EndRun(); }
    /// The proportions of the item's working picture (a preview of the file).
    static wxSize Shape(const vx::CImageObj& image) {
        // The lock holds the item's preview bitmap while its rectangle is read. A missing bitmap
        // yields an empty size, which fails every size comparison below.
        vx::CImageBitmapLock lock(image);
        if (!lock.Bitmap()) return {};
        const vx::Rect16 r = vx::DibBuffer::GetRect(lock.Bitmap());
        // The preview may be scaled: compare proportions at the file's scale.
        const double scale = 600.0 / std::max<int>(r.Width(), r.Height());
        // Rounds the scaled sides to whole pixels. For a 150×100 preview the scale is 600/150 = 4,
        // giving 600×400; after a quarter turn, 100×150 gives 400×600.
        return {int(r.Width() * scale + 0.5), int(r.Height() * scale + 0.5)};
    }
    vx::CImageObj* FirstImage() const {
        // Walks the layout's item list and returns the first image item, or `nullptr` when the
        // list holds none.
        for (vx::CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem())
            if (p->GetKind() == vx::kKindImage) return static_cast<vx::CImageObj*>(p);
        return nullptr;
    }

};

TEST_F(OutputCommandsWindow, LayoutMenuHidesThePaneAndGivesItsWidthBack) {
    CChildFrame* child = Frame()->LayoutWindow();
    CChildSplitterWnd* splitter = child->Splitter();
    ASSERT_TRUE(splitter->IsSplit());
    // The user drew the pane wider than it opened.
    const int width = splitter->InitialLeftWidth() + 57;
    // The width differs from the initial one, so only restoring the width the user drew can pass
    // the equality checks after the pane comes back.
    splitter->SetSashPosition(width);
    Settle();
    const int paneWidth = child->LeftPane()->GetSize().x;
    const int viewWidth = child->RightPane()->GetSize().x;
    EXPECT_EQ(splitter->GetSashPosition(), width);
    EXPECT_EQ(MenuItem(33312)->GetItemLabelText(), wxString::FromUTF8("Layoutmenü ausblenden"));
    Shot("1-pane-shown.png");

    // Command 33312 toggles the pane, and its label switches between hiding and showing.
    MenuCommand(33312);
    EXPECT_FALSE(doc->Core().LayoutPanelShown());
    EXPECT_FALSE(splitter->IsSplit());
    EXPECT_FALSE(child->LeftPane()->IsShown());
    // Requires the view to gain more than half the pane's width, not the exact width, which leaves
    // room for the sash.
    EXPECT_GT(child->RightPane()->GetSize().x, viewWidth + paneWidth / 2) << "the layout takes the room";
    EXPECT_EQ(MenuItem(33312)->GetItemLabelText(), wxString::FromUTF8("Layoutmenü anzeigen"));
    Shot("2-pane-hidden.png");

    MenuCommand(33312);
    EXPECT_TRUE(doc->Core().LayoutPanelShown());
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_TRUE(child->LeftPane()->IsShown());
    EXPECT_EQ(splitter->GetSashPosition(), width);
    EXPECT_EQ(child->LeftPane()->GetSize().x, paneWidth);
    EXPECT_EQ(child->RightPane()->GetSize().x, viewWidth);
    EXPECT_EQ(MenuItem(33312)->GetItemLabelText(), wxString::FromUTF8("Layoutmenü ausblenden"));
    Shot("3-pane-back.png");
}

TEST_F(OutputCommandsWindow, RotateTurnsASelectedImageOfARealLayout) {
    hook->shown.clear();
    const fs::path path = run->Root() / "quer.jpg";
    vx::test::WriteBytes(path, Jpeg(600, 400));
    // `AddImageFile` and `Relayout` must each report 1 before the image is placed and can be
    // checked.
    ASSERT_EQ(doc->Core().AddImageFile(path), 1);
    ASSERT_EQ(vx::Relayout(*layout), 1);
    Settle();
    vx::CImageObj* image = FirstImage();
    ASSERT_NE(image, nullptr);
    // Clearing every selection first shows that command 33201 is enabled by selecting the image
    // and by nothing else.
    for (vx::CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) p->SetSelected(0);
    EXPECT_FALSE(MenuItem(33201)->IsEnabled()) << "nothing selected";
    image->SetSelected(1);
    EXPECT_TRUE(MenuItem(33201)->IsEnabled());
    EXPECT_EQ(Shape(*image), wxSize(600, 400));
    Shot("4-landscape.png");

    // Command 33201 turns the image right, which sets rotation 1 and records undo code 159.
    MenuCommand(33201);
    // The image is looked up again after each command, so the checks read the item the layout
    // holds at that moment.
    image = FirstImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetRotate(), 1);
    EXPECT_EQ(App().Core()->GetUndoStore().GetLastUndoCode(), 159);
    EXPECT_EQ(Shape(*image), wxSize(400, 600)) << "a quarter turn stands the picture up";
    Shot("5-turned-right.png");

    // Command 33207 turns the image back to rotation 0 and restores the 600×400 proportions.
    MenuCommand(33207);
    image = FirstImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetRotate(), 0);
    EXPECT_EQ(Shape(*image), wxSize(600, 400));

    // The mode: an image sized by dimensions shows which way it turns.
    image->SetSelected(1);
    // The size method and frame rotation are set directly. The menu's check marks for 33212 and
    // 33908 must follow these values, and choosing 33908 must set the frame rotation to 0.
    image->SetSizeMethod(1);
    image->SetFrameRotation(1);
    EXPECT_TRUE(MenuItem(33212)->IsChecked());
    EXPECT_FALSE(MenuItem(33908)->IsChecked());
    MenuCommand(33908);
    EXPECT_EQ(FirstImage()->GetFrameRotation(), 0);
    EXPECT_TRUE(MenuItem(33908)->IsChecked());
    // Google Test streams the message only when the check fails, so `front()` runs only on a
    // non-empty list.
    EXPECT_TRUE(hook->shown.empty()) << hook->shown.front();
}

TEST_F(OutputCommandsWindow, InsertFreeLineFromTheMainMenuPlacesALine) {
    vx::CLayoutObj* before = nullptr;
    int count = 0;
    // Counts the items and keeps the last one, so the new item can be told apart by its position
    // at the end of the list.
    for (vx::CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) ++count, before = p;
    EXPECT_TRUE(MenuItem(33005)->IsEnabled());
    MenuCommand(33005);
    int after = 0;
    vx::CLayoutObj* last = nullptr;
    for (vx::CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) ++after, last = p;
    ASSERT_EQ(after, count + 1);
    ASSERT_NE(last, before);
    EXPECT_EQ(last->GetKind(), vx::kKindLine);
    // An x beyond `kUnplacedX` shows the inserted line received a position rather than staying
    // unplaced.
    EXPECT_GT(last->GetPosition().x, vx::kUnplacedX);
    EXPECT_EQ(App().Core()->GetUndoStore().GetLastUndoCode(), 5);
    EXPECT_EQ(layout->GetDirty(), 1);
    Shot("6-free-line.png");
}

// The keys of the menu's insert commands, typed with the focus in the layout view.
TEST_F(OutputCommandsWindow, CtrlTAndCtrlLInTheLayoutViewInsertAFreeTextAndAFreeLine) {
    vx::LayoutPane* view = Frame()->LayoutWindow()->RightPane();
    std::vector<std::string> opened;
    // The dialogs shown as the user sees them, then ended with OK.
    hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
        if (auto* text = dynamic_cast<vx::CGPTextDlg*>(&dialog)) {
            opened.push_back("text");
            // The dialog is shown before typing because simulated keys reach only a visible window
            // that has the focus.
            text->Show();
            Settle(20);
            auto* field = dynamic_cast<wxTextCtrl*>(text->FindWindow(1167));
            if (!field) return wxID_CANCEL;
            field->SetFocus();
            wxUIActionSimulator().Text("Hallo");
            // Typing goes through the real input queue, so the test waits for the field to receive
            // the text.
            EXPECT_TRUE(WaitUntil([field] { return field->GetValue() == "Hallo"; }))
                << "the typed text never reached the field: " << field->GetValue();
            vx::test::Repaint(text);
            vx::test::Shot(text, "uioutputcommands/7-free-text-dialog-from-ctrl-t.png");
            // `PressOk` reports whether the dialog accepted OK, and the result decides which ID
            // the hook returns.
            return text->PressOk() ? wxID_OK : wxID_CANCEL;
        }
        if (auto* line = dynamic_cast<vx::CFreeLineDlg*>(&dialog)) {
            opened.push_back("line");
            line->Show();
            Settle(20);
            return line->PressOk() ? wxID_OK : wxID_CANCEL;
        }
        return std::nullopt;
    };
    struct Case {
        char key;
        const char* dialog;
        int kind;
    };
    for (const Case& c : {Case{'T', "text", vx::kKindText}, Case{'L', "line", vx::kKindLine}}) {
        SCOPED_TRACE(c.dialog);
        opened.clear();
        const auto count = [&] {
            int n = 0;
            for (vx::CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) ++n;
            return n;
        };
        const int before = count();
        // Ctrl+T and Ctrl+L must arrive at the layout view, so the view gets the focus first and
        // the check confirms it has it.
        view->SetFocus();
        Settle();
        ASSERT_TRUE(view->HasFocus());
        wxUIActionSimulator().Char(c.key, wxMOD_CONTROL);
        // The insert happens after the dialog closes, so the test waits for the item count to
        // rise.
        ASSERT_TRUE(WaitUntil([&] { return count() > before; })) << "no item was inserted";
        EXPECT_EQ(opened, std::vector<std::string>{c.dialog});
        int after = 0;
        vx::CLayoutObj* last = nullptr;
        for (vx::CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) ++after, last = p;
        ASSERT_EQ(after, before + 1);
        EXPECT_EQ(last->GetKind(), c.kind);
        EXPECT_GT(last->GetPosition().x, vx::kUnplacedX) << "placed as the menu places it";
        EXPECT_EQ(App().Core()->GetUndoStore().GetLastUndoCode(), 5);
    }
    const vx::CTextObj* text = nullptr;
    for (vx::CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem())
        if (p->GetKind() == vx::kKindText) text = static_cast<const vx::CTextObj*>(p);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Hallo");
    hook->answer = nullptr;
    Shot("8-free-text-and-line-from-keys.png");
}

/// Lets the program's image file dialog show and chooses a path in it as the user does,
/// while the run's answering hook stands aside.
class ImageChooser : public wxModalDialogHook {
public:
    fs::path path;
    int shown = 0;
    int others = 0;  // messages, cancelled

    // Swapping hooks in the constructor and restoring them in the destructor limits the takeover
    // to one case's scope.
    explicit ImageChooser(vx::test::AnsweringHook& hook) : mHook(hook) {
        mHook.Unregister();
        Register();
    }
    ~ImageChooser() override {
        Unregister();
        mHook.Register();
    }

protected:
    int Enter(wxDialog* dialog) override {
        // `FileChooserUser` enters the hook again while it answers. `wxID_NONE` lets that inner
        // modal step run normally.
        if (mUser.Answering(dialog)) return wxID_NONE;  // the file dialog's own modal step
        auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
        // Any other dialog, such as a message, is counted and cancelled, so the test can require
        // that none appeared.
        if (!chooser) {
            ++others;
            return wxID_CANCEL;
        }
        ++shown;
        vx::test::ChooserAnswer answer = vx::test::ChooserAnswer::Select(path);
        answer.shot = "uioutputcommands/9-image-chooser.png";
        return mUser.Answer(*chooser, answer);
    }
    void Exit(wxDialog*) override {}

private:
    vx::test::AnsweringHook& mHook;
    vx::test::FileChooserUser mUser;
};

TEST_F(OutputCommandsWindow, LoadImageOfNoPictureEndsWithTheUnsupportedFormatStatus) {
    // A text file named as a JPEG, alone and in a folder.
    const fs::path folder = run->Root() / "keinbild";
    fs::create_directories(folder / "Ordner");
    vx::test::WriteBytes(folder / "x.jpg", vx::test::Bytes("Das ist kein Bild.\n"));
    vx::test::WriteBytes(folder / "Ordner" / "y.jpg", vx::test::Bytes("Das ist auch kein Bild.\n"));
    int items = 0;
    for (vx::CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) ++items;

    CMainToolBar* tools = Frame()->ToolBar();
    // A point 24 pixels in from the toolbar's left edge, at half its height, is used as the
    // position of the `Bild laden` button.
    const wxPoint button = tools->ClientToScreen(wxPoint(24, tools->GetClientSize().y / 2));  // "Bild laden"
    wxUIActionSimulator sim;
    const auto byMenu = [&] {
        // The pointer is moved into the view and the view is focused, so Alt+D reaches the main
        // window's menu bar.
        sim.MouseMove(Frame()->LayoutWindow()->RightPane()->GetScreenRect().GetPosition() + wxPoint(60, 60));
        Frame()->LayoutWindow()->RightPane()->SetFocus();
        Settle();
        MenuOpens menus;
        sim.Char('d', wxMOD_ALT);
        // `l` is typed only after the menu has opened, so it selects the menu item.
        ASSERT_TRUE(WaitUntil([&] { return menus.Count() > 0; })) << "Alt+D opened no menu";
        sim.Char('l');
    };
    // Clicked, and the pointer stays on the button while the dialog is chosen from.
    const auto byButton = [&] {
        sim.MouseMove(button);
        Settle();
        sim.MouseClick();
    };
    struct Case {
        const char* what;
        std::function<void()> start;
        fs::path chosen;
    };
    const Case cases[] = {{"menu, file", byMenu, folder / "x.jpg"},
                          {"button, file", byButton, folder / "x.jpg"},
                          {"button, folder", byButton, folder / "Ordner"}};
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageChooser chooser(*hook);
        chooser.path = c.chosen;
        // The status is cleared so the wait below can only be satisfied by a message this case
        // produced.
        Frame()->SetStatusText("", 0);
        // The `byMenu` lambda's `ASSERT` only returns from the lambda. This wrapper turns such a
        // failure into a failure of the test.
        ASSERT_NO_FATAL_FAILURE(c.start());
        EXPECT_TRUE(WaitUntil([] { return StatusText() == "Bildformat nicht unterstützt."; })) << StatusText();
        EXPECT_EQ(chooser.shown, 1) << "Load image ran";
        EXPECT_EQ(chooser.others, 0) << "no message";
        Shot("9-load-no-picture-" + std::to_string(++shot) + ".png");
    }
    int after = 0;
    for (vx::CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) ++after;
    // A file that is no picture must leave the item count unchanged for every case.
    EXPECT_EQ(after, items) << "nothing was added";
}

}  // namespace
