// The layout view's window, the zoom and page bar and the go-to-page dialog in a frame
// of their own, driven by simulated keys, clicks and typing.
#include <gtest/gtest.h>

#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "ui/support/GalleryFixture.h"
#include "core/model/LayoutFixture.h"
#include "core/view/ViewFixture.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "model/PageGeometry.h"
#include "model/UndoStore.h"
#include "platform/gfx/Colour.h"
#include "support/OneViewShell.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingPorts.h"
#include "ui/SurfacePainter.h"
#include "ui/controls/CIconButton.h"
#include "ui/view/CGPDialogBar.h"
#include "ui/view/CGPViewWindow.h"
#include "document/DocumentCommands.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/MenuTable.h"
#include "view/RulerCommand.h"

namespace vx {
namespace {

/// The shell, tool windows and status bar of the frame: the status text "ready" puts
/// the view's page into the bar, as the main frame does.
struct FrameServices : test::OneViewShell, NoToolWindows, StatusPort {
    // Set in SetUp before the frame is shown and cleared in TearDown.
    CGPDialogBar* bar = nullptr;
    CLayoutSetting* layout = nullptr;

    // Forwards the view's zoom to the bar's zoom field.
    void SetZoom(int32_t n, int32_t d) override {
        if (bar) bar->SetZoom(n, d);
    }

    // The page index is zero-based and the bar shows it one-based: index 1 of 3 reads "2 / 3" in
    // the tests below.
    void UpdateStatusText(int code, const Args&) override {
        if (code == kStatusReady && bar && view && layout)
            bar->SetPages(view->GetCurrentPage(), GetPageCount(*layout));
    }
};

// Turns a toolkit assertion into a non-fatal test failure at the assertion's own file and line;
// the test goes on.
void FailOnAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << cond.utf8_string() << " " << msg.utf8_string();
}

// A frame with the zoom and page bar above the view, the layout view's accelerators and the main
// window's command routing, around a three-page layout with a text on page 2; the layout opens
// only when a test calls Open.
class LayoutViewWindow : public Gallery {
protected:
    void SetUp() override {
        // Installed before Gallery::SetUp so assertions raised during setup also fail the test.
        wxSetAssertHandler(FailOnAssert);
        Gallery::SetUp();
        mFrame->Hide();
        FillSystemColours();
        app.undo = &undo;
        t.layout.SetType(kRecordTypeLayout);
        t.layout.SetFree(1);
        t.layout.SetUnit(1);
        // Three pages; the page tests start at "1 / 3".
        t.layout.SetPageNumber(3);
        t.layout.SetColor(2);
        t.layout.SetPaperColor(0xFFFFFF);
        t.layout.SetBaseImage(std::make_unique<CImageObj>(true));
        // A y of one page height plus 1440 places the text on page 2.
        t.Add<CTextObj>(1080, 720, 720, 4209 + 1440);  // a free text on page 2

        frame = new wxFrame(nullptr, wxID_ANY, "Layout", wxPoint(20, 20), wxSize(900, 760));
        frame->SetMenuBar(BuildMenuBar());
        bar = new CGPDialogBar;
        // A failed creation stops the setup at once.
        ASSERT_TRUE(bar->Create(frame));
        view = new CGPViewWindow(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(bar, 0, wxEXPAND);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);

        std::vector<wxAcceleratorEntry> keys = LayoutViewAccelerators();
        wxAcceleratorTable table(int(keys.size()), keys.data());
        // The accelerators turn keys such as Ctrl+R and Ctrl+J into menu events that reach the
        // binding below.
        frame->SetAcceleratorTable(table);
        // Commands reach the view as the main window routes them.
        frame->Bind(wxEVT_MENU, [](wxCommandEvent& e) {
            const int id = FromWxId(e.GetId());
            // Rulers are handled by the frame itself; other forwarded commands go to the view.
            if (id == kCmdViewRulers) ToggleRulers();
            else if (IsForwardedCommand(id)) ForwardCommand(id);
        });
        frame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
            const int id = FromWxId(e.GetId());
            if (id == kCmdViewRulers) {
                // The rulers' item gets its text from RulerCommandState, which the ruler test
                // reads from the menu bar, and is left out of the enabling below.
                e.SetText(wxString::FromUTF8(RulerCommandState().text));
                return;
            }
            if (!IsForwardedCommand(id)) return;
            const CommandState state = ForwardedCommandState(id, app.active != nullptr);
            e.Enable(state.enabled);
        });

        services.view = &view->Core();
        services.bar = bar;
        // The status port needs the view, bar and layout to put the page count into the bar.
        services.layout = &t.layout;
        frame->Show();
        frame->Raise();
        Pump(300);
        PumpUntil([this] { return frame->IsShownOnScreen() && frame->IsActive(); });
    }

    void TearDown() override {
        if (frame) frame->Destroy();
        services.view = nullptr;
        services.bar = nullptr;
        Gallery::TearDown();
    }

    /// Opens the layout in the view as the document does.
    void Open() {
        // The layout is active before the initial update, so forwarded commands and the bar's
        // controls become enabled.
        app.active = &t.layout;
        view->OnInitialUpdate(&t.layout);
        Pump(300);
        view->SetFocus();
        Pump(100);
    }

    ZoomRatio Zoom() const {
        // The view keeps its zoom in the layout's view state, so this reads what the view last
        // set.
        const ViewStateBlock* b = t.layout.GetViewState();
        return {b->zoomNumerator, b->zoomDenominator};
    }
    void Key(int key, int modifiers = wxMOD_CONTROL) {
        view->SetFocus();
        Pump(30);
        mSim.Char(key, modifiers);
        Pump(200);
    }
    void Command(int id) {
        wxCommandEvent e(wxEVT_MENU, ToWxId(id));
        frame->GetEventHandler()->ProcessEvent(e);
        Pump(100);
    }
    std::string ZoomField() const { return bar->ZoomList()->GetValue().utf8_string(); }
    std::string PageField() const { return bar->PageList()->GetValue().utf8_string(); }
    // Selecting all first makes the typed text replace the field's contents; Return commits it.
    void TypeInto(wxComboBox* combo, const char* text) {
        combo->SetFocus();
        Pump(50);
        combo->SelectAll();
        mSim.Text(text);
        mSim.Char(WXK_RETURN);
        Pump(250);
    }
    // True once all six bar controls, found by their ids, match the expected enabled state before
    // PumpUntil gives up.
    bool ControlsEnabled(bool expected) {
        return PumpUntil([&] {
            for (int id : {3748, 3750, 3751, 3752, 3880, 3881})
                if (bar->FindWindow(id)->IsEnabled() != expected) return false;
            return true;
        });
    }

    test::TestLayout t{2976, 4209, 100};
    UndoStore undo;
    test::InstalledApplicationState app;
    FrameServices services;
    test::RecordingMessagePort messages;
    // The services object is also the status port, so the view's status texts reach
    // UpdateStatusText.
    test::ScopedPorts ports{&messages, nullptr, &services};
    ScopedHostService<Shell> installShell{&services};
    ScopedHostService<ToolWindows> installTools{&services};
    wxFrame* frame = nullptr;
    CGPDialogBar* bar = nullptr;
    CGPViewWindow* view = nullptr;
};

TEST_F(LayoutViewWindow, ZoomChangesFromKeysWheelListTypingAndFit) {
    // Before a layout opens, the bar's controls are disabled.
    EXPECT_TRUE(ControlsEnabled(false));
    Open();
    EXPECT_TRUE(ControlsEnabled(true));
    const ZoomRatio fitted = Zoom();
    std::cout << "fitted ratio " << fitted.numerator << "/" << fitted.denominator << " = "
              << ZoomPercentText(fitted) << " in a client of " << view->GetClientSize().x << " x "
              << view->GetClientSize().y << "\n";
    // The fitted zoom shows two decimals, in a form such as "12.34%".
    EXPECT_TRUE(std::regex_match(ZoomField(), std::regex(R"(\d+\.\d\d%)"))) << ZoomField();
    // The fit keeps the whole page height inside the client area.
    EXPECT_LE(view->Core().GetPageRect().page.bottom, view->GetClientSize().y);

    Key(WXK_NUMPAD_ADD);
    const ZoomRatio afterPad = Zoom();
    EXPECT_NE(afterPad, fitted);
    // Numpad plus moves to a table row and the field shows that row's label.
    EXPECT_EQ(ZoomField(), ZoomTable[size_t(FindZoomRow(afterPad))].label);
    Key(WXK_NUMPAD_SUBTRACT);
    Key('-');
    // Numpad minus and '-' both zoom out, ending below the ratio after numpad plus.
    EXPECT_LT(double(Zoom().numerator) / Zoom().denominator, double(afterPad.numerator) / afterPad.denominator);
    const ZoomRatio beforePlus = Zoom();
    Key('=', wxMOD_CONTROL | wxMOD_SHIFT);  // the main keyboard's plus
    EXPECT_NE(Zoom(), beforePlus);

    // Ctrl with the wheel zooms in one step.
    const ZoomRatio beforeWheel = Zoom();
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    // One notch (rotation 120 over delta 120) with Ctrl held.
    wheel.m_controlDown = true;
    wheel.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(wheel);
    Pump(100);
    EXPECT_EQ(Zoom(), *ZoomInStepRatio(beforeWheel));

    // A choice from the list, typed percentages, and the fit.
    bar->ZoomList()->SetSelection(kZoomRow100);
    // SetSelection sends no event, so the list's choice event is sent by hand.
    wxCommandEvent choice(wxEVT_COMBOBOX, CGPDialogBar::kIdZoomList);
    choice.SetInt(kZoomRow100);
    choice.SetEventObject(bar->ZoomList());
    bar->ZoomList()->GetEventHandler()->ProcessEvent(choice);
    Pump(200);
    EXPECT_EQ(Zoom(), (ZoomRatio{1, 1}));
    // At 100% a 96-ppi screen shows A4 as 793 x 1122 pixels.
    EXPECT_EQ(view->Core().GetPageRect().page, (PixelRect{0, 0, 793, 1122}));
    SavePng(frame, "layout-view-100.png");

    TypeInto(bar->ZoomList(), "250");
    EXPECT_EQ(Zoom(), (ZoomRatio{250, 100}));
    EXPECT_EQ(ZoomField(), "250%");
    TypeInto(bar->ZoomList(), "abc");
    // Text that is no number is refused; the zoom stays at 1:1 and the field shows it again.
    EXPECT_EQ(Zoom(), (ZoomRatio{1, 1}));
    EXPECT_EQ(ZoomField(), "100%");

    Command(kCmdViewZoomFit);
    // Fit gives the same ratio as when the layout opened.
    EXPECT_EQ(Zoom(), fitted);
    EXPECT_EQ(ZoomField(), ZoomPercentText(fitted));

    // The bar's buttons.
    ClickAt(bar->FindWindow(CGPDialogBar::kIdZoomIn));
    EXPECT_EQ(Zoom(), *ZoomInStepRatio(fitted));
    EXPECT_EQ(ZoomField(), ZoomTable[size_t(FindZoomRow(Zoom()))].label);
    SavePng(frame, "layout-view-zoom.png");

    app.active = nullptr;
    // With no active layout, the bar's controls disable again; the layout is set back afterwards.
    EXPECT_TRUE(ControlsEnabled(false));
    app.active = &t.layout;
}

TEST_F(LayoutViewWindow, ZoomKeepsThePointAtTheWindowCentre) {
    Open();
    view->Core().SetZoom(1, 1);
    Pump(100);
    view->Core().ScrollTo({0, 300});
    Pump(100);
    const PixelPoint client = {view->GetClientSize().x, view->GetClientSize().y};
    const auto centreOnPage = [&] {
        const ViewPageRect r = view->Core().GetPageRect();
        const PixelPoint s = view->Core().ScrollPosition();
        // The page coordinate at the window's vertical centre; with scroll 300, a 700-pixel
        // client, page offset 10 and zoom 1 it is (300 + 350 - 10) / 1 = 640, and at 2:1 keeping
        // it there needs a scroll of about 640 x 2 + 10 - 350 = 940.
        return (s.y + client.y / 2 - r.offset.y) / (double(Zoom().numerator) / Zoom().denominator);
    };
    const double before = centreOnPage();
    Key(WXK_NUMPAD_ADD);
    // One numpad plus from 1:1 goes to 2:1.
    EXPECT_EQ(Zoom(), (ZoomRatio{2, 1}));
    EXPECT_NEAR(centreOnPage(), before, 10.0);
    // The scroll bar's position agrees with the view's own scroll position.
    EXPECT_EQ(view->GetScrollPos(wxVERTICAL), view->Core().ScrollPosition().y);
}

TEST_F(LayoutViewWindow, PagesMoveByKeysBarAndDialog) {
    Open();
    EXPECT_EQ(PageField(), "1 / 3");
    // Key adds Ctrl, so this is Ctrl+Page Down; Ctrl+End and Ctrl+Home go to the last and the
    // first page.
    Key(WXK_PAGEDOWN);
    EXPECT_EQ(view->Core().GetCurrentPage(), 1);
    EXPECT_EQ(PageField(), "2 / 3");
    SavePng(frame, "layout-view-page-2.png");
    Key(WXK_END);
    EXPECT_EQ(PageField(), "3 / 3");
    Key(WXK_PAGEUP);
    EXPECT_EQ(PageField(), "2 / 3");
    Key(WXK_HOME);
    EXPECT_EQ(PageField(), "1 / 3");

    // Ctrl+J: 0 is refused with the range message, 3 shows the third page.
    bool dialogSeen = false;
    // Ctrl+J shows a modal dialog that blocks until it closes; the timer fires inside the dialog's
    // event loop and fills it in.
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDialog* dialog = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) dialog = d;
        // Acts once: the first time a modal dialog is found.
        if (!dialog || dialogSeen) return;
        dialogSeen = true;
        poll.Stop();
        auto* field = wxDynamicCast(dialog->FindWindow(1175), wxTextCtrl);
        ASSERT_NE(field, nullptr);
        // The field starts at the current page, one-based.
        EXPECT_EQ(field->GetValue(), "1");
        field->ChangeValue("0");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->GetEventHandler()->ProcessEvent(ok);
        // Page 0 is out of range: the dialog stays open and shows a message.
        EXPECT_TRUE(dialog->IsModal());
        field->ChangeValue("3");
        dialog->GetEventHandler()->ProcessEvent(ok);
    });
    poll.Start(50);
    Key('J');
    PumpUntil([&] { return dialogSeen && view->Core().GetCurrentPage() == 2; });
    EXPECT_TRUE(dialogSeen);
    // The one message shown is the range message from the refused 0.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, 10523);
    // Page 3 accepted: index 2.
    EXPECT_EQ(view->Core().GetCurrentPage(), 2);
    EXPECT_EQ(PageField(), "3 / 3");

    // Insert after the third page, go to the new empty one, delete it.
    Command(kCmdInsertPageAfter);
    EXPECT_EQ(PageField(), "3 / 4");
    ClickAt(bar->FindWindow(CGPDialogBar::kIdNextPage));
    EXPECT_EQ(PageField(), "4 / 4");
    // On the last page the next button leaves the page unchanged.
    ClickAt(bar->FindWindow(CGPDialogBar::kIdNextPage));  // on the last page: nothing
    EXPECT_EQ(view->Core().GetCurrentPage(), 3);
    Command(kCmdDeletePage);
    // Deleting the empty fourth page returns to three.
    EXPECT_EQ(PageField(), "3 / 3");
    ClickAt(bar->FindWindow(CGPDialogBar::kIdPrevPage));
    EXPECT_EQ(PageField(), "2 / 3");

    // A typed page.
    TypeInto(bar->PageList(), "3");
    EXPECT_EQ(view->Core().GetCurrentPage(), 2);
    // A typed 3 goes to index 2.
    EXPECT_EQ(PageField(), "3 / 3");
}

TEST_F(LayoutViewWindow, RulersShowWithCtrlRAndFollowThePointer) {
    Open();
    view->Core().SetZoom(1, 1);
    Pump(200);
    const ViewPageRect before = view->Core().GetPageRect();
    // Runs the Update UI handlers so the rulers' label is current before it is read.
    frame->UpdateWindowUI();
    EXPECT_EQ(frame->GetMenuBar()->GetLabel(ToWxId(kCmdViewRulers)).utf8_string(), "Lineal anzeigen\tCtrl+R");
    frame->SetFocus();
    Key('R');
    // Ctrl+R turned the rulers preference on.
    EXPECT_EQ(app.preferences.ruler, 1);
    frame->UpdateWindowUI();
    Pump(100);
    EXPECT_EQ(frame->GetMenuBar()->GetLabel(ToWxId(kCmdViewRulers)).utf8_string(), "Lineal ausblenden\tCtrl+R");
    const ViewPageRect after = view->Core().GetPageRect();
    // The page is taller than the window: the least offset, 10, and the band.
    EXPECT_EQ(after.offset.y - before.offset.y, 20);

    // What the screen shows at each point (or does not, for a mark gone), waited for:
    // each change repaints the view.
    struct Pixel {
        wxPoint at;
        wxColour colour;
        // False means the pixel must not have that colour.
        bool is = true;
    };
    wxImage shot;
    // Waits until every pixel matches and returns a description of each pixel still wrong, empty
    // when all match; shot keeps the last grab for later checks.
    const auto shows = [&](const std::vector<Pixel>& pixels) {
        const auto all = [&] {
            shot = Grab(view);
            for (const Pixel& p : pixels)
                if ((PixelAt(shot, p.at) == p.colour) != p.is) return false;
            return true;
        };
        PumpUntil(all);
        std::string wrong;
        for (const Pixel& p : pixels)
            if ((PixelAt(shot, p.at) == p.colour) != p.is)
                wrong += " (" + std::to_string(p.at.x) + ", " + std::to_string(p.at.y) + ") is " +
                         PixelAt(shot, p.at).GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
        return wrong;
    };
    // The ruler bands are painted in the button face colour, the desk around the page in a fixed
    // grey.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour desk(0xB4, 0xB4, 0xB4);
    // The page is taller than the window, its top scrolled away; it moves right by half
    // the band.
    const int scrollX = view->Core().ScrollPosition().x;
    const int oldLeft = before.offset.x - scrollX, newLeft = after.offset.x - scrollX;
    // More than 4 pixels of shift puts the desk probe at newLeft - 2 right of oldLeft + 2, where
    // the page's white used to be, so passing shows the view was repainted.
    ASSERT_GT(newLeft, oldLeft + 4);
    // The whole view was painted again: the bands, and the page beside them.
    EXPECT_EQ(shows({{{10, 150}, face}, {{newLeft - 2, 300}, desk}, {{newLeft + 2, 300}, *wxWHITE}}), "");

    // The pointer's marks follow it on both rulers. Entering the view brings no motion of
    // its own: the pointer moves on inside.
    MoveTo(view, wxPoint(300, 200));
    MoveTo(view, wxPoint(320, 220));
    // The marks sit at the pointer's x on the top ruler and its y on the left ruler.
    EXPECT_EQ(shows({{{320, 10}, *wxRED}, {{10, 220}, *wxRED}}), "");
    MoveTo(view, wxPoint(300, 200));
    // Moving back draws new marks and removes the old ones at 320 and 220.
    EXPECT_EQ(shows({{{300, 10}, *wxRED}, {{10, 200}, *wxRED}, {{320, 10}, *wxRED, false}, {{10, 220}, *wxRED, false}}),
              "");
    SavePng(view, "layout-view-rulers.png");
    // The 20 mm tick: page left + trunc(200 / 2100 x 793) = + 75, from the bottom up.
    const int tick = newLeft + 75;
    // The tick is drawn in the button text colour, checked in the last grab.
    EXPECT_EQ(PixelAt(shot, {tick, 18}), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));

    Key('R');
    EXPECT_EQ(app.preferences.ruler, 0);
    // Hiding the rulers puts the page back at its old offset.
    EXPECT_EQ(view->Core().GetPageRect().offset, before.offset);
    // The bands are gone and the page is back where it was.
    EXPECT_EQ(shows({{{10, 150}, desk}, {{oldLeft + 2, 300}, *wxWHITE}}), "");
}

}  // namespace
}  // namespace vx
