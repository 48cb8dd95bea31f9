/*
 * Drives FrameToolWindows, the image information window and the image preview window, inside a
 * fixture frame whose menu bar mimics the main frame's. Toggle sends a menu command straight to
 * the frame, and ToggleText sends an update-UI event for a command and reads back the label and
 * the enabled state the tool windows set. Each test opens a window, either by a toggle or from
 * preferences, then checks its contents, its keys and tips, and what it writes back to
 * app.preferences when it is hidden, closed by Escape or destroyed along with the frame. tools
 * must be reset before the fixture tears the frame down.
 */
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/tooltip.h>

#include "ui/support/ToolWindowsFixture.h"
#include "ui/controls/CDisabledItemCombo.h"
#include "ui/controls/COwnerDrawListCtrl.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/shell/CommandIds.h"
#include "ui/view/CImageInfoWnd.h"
#include "ui/view/CImagePreviewDlg.h"
#include "ui/view/CPreviewPane.h"
#include "ui/view/FrameToolWindows.h"
#include "view/PreviewZoom.h"
#include "view/RulerCommand.h"

namespace vx {
namespace {

// Colour space given to the item in the grey-image test.
constexpr uint32_t kGray = 0x47524159;

/// The frame gets the ruler command on Ctrl+R, as the main frame's menu has it, and
/// the tool windows with their toggles.
class ToolWindows : public test::ToolWindowsFixture {
protected:
    void SetUp() override {
        ToolWindowsFixture::SetUp();
        auto* view = new wxMenu;
        view->Append(ToWxId(kCmdViewRulers), "Lineal anzeigen\tCtrl+R");
        auto* bar = new wxMenuBar;
        bar->Append(view, "Ansicht");
        mFrame->SetMenuBar(bar);
        // Ctrl+R flips app.preferences.ruler; the information window test reads this flag to see
        // whether a key typed in the list reached the frame.
        mFrame->Bind(wxEVT_MENU, [](wxCommandEvent&) { ToggleRulers(); }, ToWxId(kCmdViewRulers));
        // As the main frame has them: every command without a handler of its own is grey
        // and goes nowhere.
        mFrame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, ToWxId(kFirstCommandId),
                     ToWxId(kLastCommandId));
        // Menu events in the whole command range are skipped on, so they carry on past this frame
        // handler to any other handler.
        mFrame->Bind(wxEVT_MENU, [](wxCommandEvent& e) { e.Skip(); }, ToWxId(kFirstCommandId), ToWxId(kLastCommandId));
        // The tool windows are created only after the frame's bindings are in place.
        tools = std::make_unique<FrameToolWindows>(mFrame, nullptr);
    }
    void TearDown() override {
        // The tool windows are released first, while mFrame, their parent, still exists.
        tools.reset();
        ToolWindowsFixture::TearDown();
    }

    void Toggle(int command) {
        wxCommandEvent event(wxEVT_MENU, ToWxId(command));
        event.SetEventObject(mFrame);
        // The event is processed on the frame directly, so no menu item is needed for the toggle
        // commands.
        mFrame->ProcessWindowEvent(event);
        Pump(200);
    }
    wxString ToggleText(int command, bool* enabled = nullptr) {
        wxUpdateUIEvent event(ToWxId(command));
        event.SetEventObject(mFrame);
        mFrame->ProcessWindowEvent(event);
        // The label and the enabled state read here are the ones set by the tool windows' update
        // handler.
        if (enabled) *enabled = event.GetEnabled();
        return event.GetText();
    }
    void Press(wxWindow* window, int key, int modifiers = wxMOD_NONE) {
        window->SetFocus();
        Pump(100);
        // Focus is given to the target window first, because the simulated key goes to whatever
        // window has the focus.
        mSim.Char(key, modifiers);
        Pump(200);
    }

    std::unique_ptr<FrameToolWindows> tools;
};

TEST_F(ToolWindows, InformationWindowListsTheCurrentImage) {
    bool enabled = false;
    // The toggle's label reads "anzeigen" while the window is hidden and "ausblenden" while it is
    // shown.
    EXPECT_EQ(ToggleText(FrameToolWindows::kToggleImageInfo, &enabled), "Bildinformation anzeigen");
    EXPECT_TRUE(enabled);
    // The item is selected before the window opens, so the window lists it at once.
    item->SetSelected(1);
    Toggle(FrameToolWindows::kToggleImageInfo);
    CImageInfoWnd* info = tools->InfoWindow();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(app.preferences.imageInfoWindow, 1);
    EXPECT_EQ(ToggleText(FrameToolWindows::kToggleImageInfo), "Bildinformation ausblenden");
    ASSERT_TRUE(PumpUntil([&] { return info->IsShownOnScreen(); }));
    Pump(200);
    COwnerDrawListCtrl* list = info->List();
    EXPECT_EQ(list->GetItemCount(), 26);
    EXPECT_TRUE(list->HasFlag(wxLC_NO_HEADER));
    EXPECT_EQ(list->GetItemText(1, 2), "blau.jpg");
    // Column 1 is the separator between label and value, and column 2 holds the value.
    EXPECT_EQ(list->GetItemText(0, 1), ":");
    SavePng(info, "image-information.png");

    // The whole value is the tip over the separator and the value.
    wxWindow* rows = ListRowsWindow(list);
    wxRect cell;
    ASSERT_TRUE(list->GetItemRect(1, cell));
    // 5 pixels past the first two columns is inside the value column; x 5 is inside the label
    // column.
    const int valueX = list->GetColumnWidth(0) + list->GetColumnWidth(1) + 5;
    EXPECT_EQ(info->TipAt(wxPoint(valueX, cell.y + cell.height / 2)), "blau.jpg");
    EXPECT_EQ(info->TipAt(wxPoint(5, cell.y + cell.height / 2)), "Name");
    (void)rows;

    // Resetting blanks the values, and ShowImageInfo fills them in again from the item.
    tools->ResetImageInfoRows();
    EXPECT_EQ(list->GetItemText(1, 2), "");
    tools->ShowImageInfo(*item, 3);
    EXPECT_EQ(list->GetItemText(1, 2), "blau.jpg");

    Toggle(FrameToolWindows::kToggleImageInfo);
    EXPECT_EQ(app.preferences.imageInfoWindow, 0);
    // The window is destroyed later, after the toggle, so the test waits for it to be gone.
    ASSERT_TRUE(PumpUntil([&] { return tools->InfoWindow() == nullptr; }));
}

TEST_F(ToolWindows, InformationWindowKeysAndRepaints) {
    app.preferences.imageInfoWindow = 1;
    tools->ShowToolWindowsFromSettings(app.preferences);
    CImageInfoWnd* info = tools->InfoWindow();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return info->IsShownOnScreen(); }));
    // Raising the window keeps other windows from catching the simulated pointer.
    info->Raise();
    Pump(300);

    // The pointer over a label brings its tip, which stays while the list repaints.
    wxWindow* rows = ListRowsWindow(info->List());
    const auto tip = [rows] { return rows->GetToolTip() ? rows->GetToolTip()->GetTip() : wxString(); };
    wxRect cell;
    ASSERT_TRUE(info->List()->GetItemRect(1, cell));
    // Into the rows, then on inside the label: entering brings no motion of its own.
    MoveTo(rows, wxPoint(5, cell.y + cell.height / 2));
    MoveTo(rows, wxPoint(9, cell.y + cell.height / 2));
    ASSERT_TRUE(PumpUntil([&] { return tip() == "Name"; })) << "the tip over the label: \"" << tip() << "\"";
    // Repeated repaints must not drop the tip that is showing.
    for (int i = 0; i < 10; ++i) {
        info->List()->Refresh();
        info->List()->Update();
        Pump(30);
    }
    EXPECT_EQ(tip(), "Name");

    // Enter in the list does nothing: the ruler flag stays 0.
    Press(info->List(), WXK_RETURN);
    EXPECT_EQ(app.preferences.ruler, 0);
    // Ctrl+R typed in the list has to reach the frame's command.
    Press(info->List(), 'R', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return app.preferences.ruler == 1; })) << "the frame's command ran";
    // Handled after the Enter before it, which did nothing.
    EXPECT_NE(tools->InfoWindow(), nullptr);

    // Escape closes the window and records it as hidden in the preferences.
    Press(info->List(), WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return tools->InfoWindow() == nullptr; }));
    EXPECT_EQ(app.preferences.imageInfoWindow, 0);
}

TEST_F(ToolWindows, PreviewZoomsByButtonsAndClosesOnEscape) {
    bool enabled = false;
    EXPECT_EQ(ToggleText(FrameToolWindows::kToggleImagePreview, &enabled), "Bildvorschau anzeigen");
    EXPECT_TRUE(enabled);
    Toggle(FrameToolWindows::kToggleImagePreview);
    CImagePreviewDlg* preview = tools->PreviewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(app.preferences.imagePreviewWindow, 1);
    EXPECT_EQ(ToggleText(FrameToolWindows::kToggleImagePreview), "Bildvorschau ausblenden");
    ASSERT_TRUE(PumpUntil([&] { return preview->IsShownOnScreen(); }));
    Pump(300);

    CDisabledItemCombo* list = preview->ZoomList();
    // The list starts with twelve steps, with "whole image" (the last) selected, so zoom-out is
    // greyed.
    EXPECT_EQ(list->GetCount(), 12u);
    EXPECT_EQ(list->GetString(11), "Ganzes Bild");
    EXPECT_EQ(list->GetSelection(), 11);
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_FALSE(preview->ZoomOutButton()->IsEnabled());
    EXPECT_TRUE(preview->ColourBox()->GetValue());
    SavePng(preview, "image-preview-whole.png");

    // "+" goes to the first step that shows the picture larger than the real pane's fit.
    const wxSize area = preview->Pane()->DrawingArea();
    PreviewZoom expected;
    expected.SetDrawingArea(area.x, area.y);
    expected.Prepare(3600, 2400);
    ClickAt(preview->ZoomInButton());
    EXPECT_EQ(list->GetSelection(), expected.FirstAllowed());
    EXPECT_TRUE(preview->ZoomOutButton()->IsEnabled());
    // Every step between the first allowed one and "whole image" stays greyed.
    for (int step = expected.FirstAllowed() + 1; step < 11; ++step) EXPECT_FALSE(list->IsItemEnabled(step)) << step;
    SavePng(preview, "image-preview-zoomed.png");
    ClickAt(preview->ZoomOutButton());
    EXPECT_EQ(list->GetSelection(), 11);
    EXPECT_EQ(list->GetValue(), "Ganzes Bild");

    // Hiding keeps the window; showing again shows the image again.
    Toggle(FrameToolWindows::kToggleImagePreview);
    EXPECT_EQ(app.preferences.imagePreviewWindow, 0);
    // Hiding keeps the same window object; only Escape (below) removes it.
    EXPECT_EQ(tools->PreviewWindow(), preview);
    EXPECT_FALSE(preview->IsShown());
    Toggle(FrameToolWindows::kToggleImagePreview);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(tools->GetCurrentObject(), item);

    ASSERT_TRUE(PumpUntil([&] { return preview->IsShownOnScreen(); }));
    preview->Raise();
    Pump(200);
    Press(preview->ZoomList(), WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return tools->PreviewWindow() == nullptr; }));
    EXPECT_EQ(app.preferences.imagePreviewWindow, 0);
    // The saved size is what PreviewSizeOnClose makes of a 450 x 450 window.
    EXPECT_EQ(app.preferences.imagePreviewSize, PreviewSizeOnClose(450, 450));
}

TEST_F(ToolWindows, GreyImageUnticksAndGreysTheColourBox) {
    item->SetColorSpace(kGray);
    app.preferences.imagePreviewWindow = 1;
    tools->ShowToolWindowsFromSettings(app.preferences);
    CImagePreviewDlg* preview = tools->PreviewWindow();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return preview->IsShownOnScreen(); }));
    EXPECT_FALSE(preview->ColourBox()->GetValue());
    EXPECT_FALSE(preview->ColourBox()->IsEnabled());
    SavePng(preview, "image-preview-grey.png");

    // The item leaves the layout: the pane empties and its controls grey.
    tools->OnPreviewObjectRemoved(item->GetObjectId());
    EXPECT_FALSE(preview->ZoomList()->IsEnabled());
    EXPECT_EQ(tools->GetCurrentObject(), nullptr);
}

TEST_F(ToolWindows, WindowsGoingWithTheFrameKeepTheirPlaceAndShownFlags) {
    app.preferences.imageInfoWindow = 1;
    app.preferences.imagePreviewWindow = 1;
    tools->ShowToolWindowsFromSettings(app.preferences);
    ASSERT_NE(tools->InfoWindow(), nullptr);
    ASSERT_NE(tools->PreviewWindow(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return tools->PreviewWindow()->IsShownOnScreen(); }));
    // The window is moved so that the saved position is not just the default.
    tools->InfoWindow()->Move(123, 77);
    Pump(300);
    const wxPoint info = tools->InfoWindow()->GetPosition();
    const wxRect preview = tools->PreviewWindow()->GetRect();

    // The tool windows are torn down together with the frame, and the test waits for that.
    mFrame->Destroy();
    mFrame = nullptr;
    EXPECT_TRUE(PumpUntil([&] { return !tools->InfoWindow() && !tools->PreviewWindow(); }));
    EXPECT_EQ(app.preferences.imageInfoX, info.x);
    EXPECT_EQ(app.preferences.imageInfoY, info.y);
    EXPECT_EQ(app.preferences.imagePreviewX, preview.x);
    EXPECT_EQ(app.preferences.imagePreviewSize, PreviewSizeOnClose(preview.width, preview.height));
    // Shown when the program ended: shown again at the next start.
    EXPECT_EQ(app.preferences.imageInfoWindow, 1);
    // Closing along with the frame, unlike Escape or a toggle, leaves both shown flags at 1.
    EXPECT_EQ(app.preferences.imagePreviewWindow, 1);
}

}  // namespace
}  // namespace vx
