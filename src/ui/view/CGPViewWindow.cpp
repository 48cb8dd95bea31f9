/*
 * Hosts a layout view as a scrolled window, turning window events into calls on the view core
 * (mCore), a drag tracker (mDrag) and a painter (mPainter). Each handler runs its work through
 * GuardedHandler. Drags capture the mouse, and SyncDrag keeps the capture and the drawn rubber
 * band in step with the tracker. Painting comes in three kinds: a cached picture under a changed
 * band, the rulers only, or a full paint. Flags set by the invalidation calls choose between them.
 * Focus changes between the view and the print settings pane move the edit activation between
 * them.
 */
#include "ui/view/CGPViewWindow.h"

#include <algorithm>
#include <utility>

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "document/ArrangementCommands.h"
#include "host/HostService.h"
#include "host/Shell.h"
#include "ui/CGPApp.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/WxScreenMetrics.h"
#include "ui/view/CGoToPageDlg.h"
#include "view/RulerCommand.h"

namespace vx {
namespace {

// Maps a scroll event to the core's action. Thumb tracking and thumb release both give Track. Top,
// bottom and any other type give Other.
ScrollAction ActionOf(wxEventType type) {
    if (type == wxEVT_SCROLLWIN_LINEUP) return ScrollAction::LineUp;
    if (type == wxEVT_SCROLLWIN_LINEDOWN) return ScrollAction::LineDown;
    if (type == wxEVT_SCROLLWIN_PAGEUP) return ScrollAction::PageUp;
    if (type == wxEVT_SCROLLWIN_PAGEDOWN) return ScrollAction::PageDown;
    if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE) return ScrollAction::Track;
    return ScrollAction::Other;
}

/// The view's virtual key of a key code: Enter and the arrows, 0 for any other.
int VirtualKeyOf(int keyCode) {
    // The main-keyboard and numpad forms of Enter and the arrows give the same virtual key, so
    // either one moves a selection alike.
    switch (keyCode) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return kKeyReturn;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return kKeyLeft;
    case WXK_UP:
    case WXK_NUMPAD_UP: return kKeyUp;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return kKeyRight;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return kKeyDown;
    default: return 0;
    }
}

// Bound in the constructor to OnCommandEvent and OnUpdateCommandUI, so these edit commands reach
// the core through this window.
constexpr int kEditCommands[] = {kCmdEditUndo,          kCmdEditUndoForwarded,  kCmdEditCut,
                                 kCmdEditCopy,          kCmdEditPaste,          kCmdEditClear,
                                 kCmdEditDuplicate,     kCmdEditDuplicateSeveral, kCmdSelectAll,
                                 kCmdSelectAllImages,   kCmdSelectAllOnPage,    kCmdSelectAllInFolder,
                                 kCmdSelectAllFreeTexts, kCmdSelectAllFreeLines, kCmdSelectInvert,
                                 kCmdSelectNone};

// Shift and Ctrl as the event carries them; a Shift key's own event counts it as held
// while it goes down.
PointerKeys KeysOf(const wxKeyboardState& state) { return {state.ShiftDown(), state.ControlDown()}; }
// For the Shift key's own event the state is taken from the event type: a Shift press counts as
// held, and a Shift release counts as not held, whatever ShiftDown reports.
PointerKeys KeysOf(const wxKeyEvent& event) {
    PointerKeys keys{event.ShiftDown(), event.ControlDown()};
    if (event.GetKeyCode() == WXK_SHIFT) keys.shift = event.GetEventType() == wxEVT_KEY_DOWN;
    return keys;
}

// Bound like kEditCommands: zooming, page moves, going to a page, and inserting or deleting pages.
constexpr int kViewCommands[] = {kCmdViewZoomIn,       kCmdViewZoomOut,     kCmdViewZoomFit,  kCmdFirstPage,
                                 kCmdPrevPage,         kCmdNextPage,        kCmdLastPage,     kCmdGoToPage,
                                 kCmdInsertPageBefore, kCmdInsertPageAfter, kCmdDeletePage};

}  // namespace

// wxWANTS_CHARS lets Enter and the arrows reach OnKeyDown instead of being taken for navigation.
CGPViewWindow::CGPViewWindow(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS),
      mCore(mView, *this),
      mPainter(*this, mView) {
    SetCursor(wxCursor(wxCURSOR_ARROW));
    Bind(wxEVT_PAINT, &CGPViewWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &CGPViewWindow::OnSize, this);
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CGPViewWindow::OnScrollWin, this);
    Bind(wxEVT_MOUSEWHEEL, &CGPViewWindow::OnWheel, this);
    Bind(wxEVT_MOTION, &CGPViewWindow::OnMotion, this);
    Bind(wxEVT_KEY_DOWN, &CGPViewWindow::OnKeyDown, this);
    Bind(wxEVT_LEFT_DOWN, &CGPViewWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CGPViewWindow::OnLeftUp, this);
    Bind(wxEVT_KEY_UP, &CGPViewWindow::OnKeyUp, this);
    // Losing the capture ends a running drag the same way focus loss or a new layout does.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { OnDragInterrupted(); });
    for (int command : kViewCommands) {
        Bind(wxEVT_MENU, &CGPViewWindow::OnCommandEvent, this, ToWxId(command));
        Bind(wxEVT_UPDATE_UI, &CGPViewWindow::OnUpdateCommandUI, this, ToWxId(command));
    }
    for (int command : kEditCommands) {
        Bind(wxEVT_MENU, &CGPViewWindow::OnCommandEvent, this, ToWxId(command));
        Bind(wxEVT_UPDATE_UI, &CGPViewWindow::OnUpdateCommandUI, this, ToWxId(command));
    }
    Bind(wxEVT_SET_FOCUS, &CGPViewWindow::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CGPViewWindow::OnKillFocus, this);
    Bind(wxEVT_MIDDLE_DOWN, &CGPViewWindow::OnMousePress, this);
    Bind(wxEVT_RIGHT_DOWN, &CGPViewWindow::OnRightDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CGPViewWindow::OnDoubleClick, this);
    // The main frame's save question offers Yes and No only until the initial update.
    if (Shell* shell = HostService<Shell>()) shell->SetViewCreating(true);
    // The print job itself: Print now sends it after syncing the layout with the driver.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { GuardedHandler([&] { mView.DoPrintJob(); }); },
         ToWxId(kCmdPrintDirect));
    // Sets both scroll bars from empty sizes until the core gives real ones.
    ShowScrollBars({}, {});
}

// Releases any capture the window still holds.
CGPViewWindow::~CGPViewWindow() {
    if (HasCapture()) ReleaseMouse();
    // A view that goes before its initial update (a failed open) is no longer creating.
    if (!mCore.LayoutSetting())
        if (Shell* shell = HostService<Shell>()) shell->SetViewCreating(false);
    // Thaws once for each freeze SetRedraw left open, so the window is not destroyed while frozen.
    while (mFrozen > 0) {
        --mFrozen;
        Thaw();
    }
}

// Negative client extents are clamped to 0, so callers never get a negative size.
PixelPoint CGPViewWindow::ClientSize() const {
    const wxSize size = GetClientSize();
    return {std::max(size.x, 0), std::max(size.y, 0)};
}

FitMetrics CGPViewWindow::Metrics() const {
    const ScreenMetrics m = CurrentScreenMetrics();
    return {m.edge, m.frame, m.scrollBar};
}

// Counts the freezes. A redraw-on call with the count at zero is ignored, so Thaw never runs
// without a Freeze. Example: off, off, on leaves the count at 1, and the window stays frozen.
void CGPViewWindow::SetRedraw(bool on) {
    if (!on) {
        ++mFrozen;
        Freeze();
    } else if (mFrozen > 0) {
        --mFrozen;
        Thaw();
    }
}

// Setting mFullPaintNeeded makes the next OnPaint do a full paint rather than a cached or
// ruler-only one. A null rect refreshes the whole client area. Edges become a size: {10,20,110,70}
// refreshes 100 by 50 at (10,20).
void CGPViewWindow::InvalidateClient(const PixelRect* rect) {
    mFullPaintNeeded = true;
    if (!rect) {
        Refresh(false);
        return;
    }
    RefreshRect(wxRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), false);
}

// Leaves mFullPaintNeeded alone, so while the ruler pointer is set, the resulting paint redraws
// only the rulers.
void CGPViewWindow::InvalidateRulerBands(const PixelRect& top, const PixelRect& left) {
    RefreshRect(wxRect(top.left, top.top, top.right - top.left, top.bottom - top.top), false);
    RefreshRect(wxRect(left.left, left.top, left.right - left.left, left.bottom - left.top), false);
}

// The thumb spans the client extent. Example: total.y 2000, client height 500 and position 300
// give a 500-pixel thumb at 300 of 2000. A total of zero or less sets range 0 for that bar.
void CGPViewWindow::ShowScrollBars(const ScrollSizes& sizes, PixelPoint position) {
    const PixelPoint client = ClientSize();
    if (sizes.total.x > 0) SetScrollbar(wxHORIZONTAL, position.x, client.x, sizes.total.x);
    else SetScrollbar(wxHORIZONTAL, 0, 0, 0);
    if (sizes.total.y > 0) SetScrollbar(wxVERTICAL, position.y, client.y, sizes.total.y);
    else SetScrollbar(wxVERTICAL, 0, 0, 0);
}

// The task runs later from the event loop, also inside GuardedHandler.
void CGPViewWindow::Post(std::function<void()> task) {
    CallAfter([task = std::move(task)] { GuardedHandler(task); });
}

// Any dialog result other than OK gives no page.
std::optional<int> CGPViewWindow::AskPageNumber(int currentPage, int pageCount) {
    CGoToPageDlg dialog(this);
    dialog.SetPages(currentPage, pageCount);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.GetPageNumber();
}

// The wxPaintDC is made before the guarded work, so the paint event is answered even when that
// work stops early.
void CGPViewWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    GuardedHandler([&] {
        const PixelRect viewport = mCore.ClientToDocRect();
        // Reading the flag also resets it, so a band-only request never carries over into a later
        // paint.
        const bool overlayOnly = std::exchange(mOverlayOnly, false);
        if (!mFullPaintNeeded && overlayOnly) {
            mPainter.PaintCached(dc, viewport);
            return;
        }
        if (!mFullPaintNeeded && mView.rulerPointer) {
            mPainter.PaintRulers(dc, viewport);
            return;
        }
        // A full paint clears the request, and its result is kept in mLastPaint.
        mFullPaintNeeded = false;
        mLastPaint = mPainter.Paint(dc, viewport);
    });
}

// Skip lets the default size handling run after the core has adapted.
void CGPViewWindow::OnSize(wxSizeEvent& event) {
    GuardedHandler([&] { mCore.OnSize(); });
    event.Skip();
}

void CGPViewWindow::OnScrollWin(wxScrollWinEvent& event) {
    GuardedHandler([&] {
        mCore.OnScroll(event.GetOrientation() == wxVERTICAL, ActionOf(event.GetEventType()), event.GetPosition());
    });
}

// A sideways wheel goes to its own core call without the Ctrl state. The vertical wheel passes
// Ctrl along.
void CGPViewWindow::OnWheel(wxMouseEvent& event) {
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
        GuardedHandler([&] { mCore.OnSidewaysWheel(event.GetWheelRotation()); });
        return;
    }
    GuardedHandler([&] { mCore.OnWheel(event.GetWheelRotation(), event.ControlDown()); });
}

// During a drag the tracker gets the motion and the band is synced first. The core then sees every
// move, dragging or not.
void CGPViewWindow::OnMotion(wxMouseEvent& event) {
    GuardedHandler([&] {
        if (mDrag.Tracking()) {
            mDrag.Motion({event.GetX(), event.GetY()}, KeysOf(event));
            SyncDrag();
        }
        mCore.OnMouseMove({event.GetX(), event.GetY()});
    });
    // The cursor a drag started with stays until its release.
    if (!mDrag.Tracking()) UpdateCursor(PixelPoint{event.GetX(), event.GetY()});
    event.Skip();
}

void CGPViewWindow::OnLeftDown(wxMouseEvent& event) {
    // The focus brings the keys (Esc) here during the drag.
    SetFocus();
    // Ends any key session before the press. If the press starts tracking, the mouse is captured
    // so that moves and the release outside the window still arrive.
    GuardedHandler([&] {
        mCore.Edit().CloseKeySession();
        mDrag.Press({event.GetX(), event.GetY()}, KeysOf(event), event.RightIsDown());
        if (mDrag.Tracking() && !HasCapture()) CaptureMouse();
        SyncDrag();
    });
}

// SyncDrag after the release also lets go of the capture once tracking has ended.
void CGPViewWindow::OnLeftUp(wxMouseEvent& event) {
    GuardedHandler([&] {
        mDrag.Release({event.GetX(), event.GetY()}, KeysOf(event));
        SyncDrag();
    });
    UpdateCursor(PixelPoint{event.GetX(), event.GetY()});
}

// Outside a drag, a key release ends the key session, resets the cursor at the current mouse
// position and is passed on. During a drag it goes only to the tracker.
void CGPViewWindow::OnKeyUp(wxKeyEvent& event) {
    if (!mDrag.Tracking()) {
        GuardedHandler([&] { mCore.Edit().CloseKeySession(); });
        UpdateCursor();
        event.Skip();
        return;
    }
    GuardedHandler([&] {
        mDrag.KeyUp(event.GetKeyCode(), KeysOf(event));
        SyncDrag();
    });
}

// Ends any drag first, so it does not go on over the new layout.
void CGPViewWindow::TakeLayout(CLayoutSetting& layout) {
    OnDragInterrupted();
    mCore.TakeLayout(layout);
}

// Without a running drag there is nothing to cancel, and the band is left as it is.
void CGPViewWindow::OnDragInterrupted() {
    if (!mDrag.Tracking()) return;
    GuardedHandler([&] {
        mDrag.CaptureLost();
        SyncDrag();
    });
}

// Repaints only when the band actually changed. Two empty bands compare equal, so nothing is
// refreshed.
void CGPViewWindow::SyncDrag() {
    if (!mDrag.Tracking() && HasCapture()) ReleaseMouse();
    const std::optional<PixelRect> band = mDrag.Band();
    if (band == mShownBand) return;
    mShownBand = band;
    mPainter.SetBand(band);
    // Only the band changed: the kept picture is copied again beneath it.
    mOverlayOnly = true;
    Refresh(false);
}

// During a drag every key goes to the tracker, with Escape turned into kKeyEscape, and none is
// passed on.
void CGPViewWindow::OnKeyDown(wxKeyEvent& event) {
    if (mDrag.Tracking()) {
        GuardedHandler([&] {
            mDrag.KeyDown(event.GetKeyCode() == WXK_ESCAPE ? kKeyEscape : event.GetKeyCode(), KeysOf(event));
            SyncDrag();
        });
        return;
    }
    // Consumed, so that the arrows do not scroll the window as well.
    if (const int key = VirtualKeyOf(event.GetKeyCode())) {
        GuardedHandler([&] { mCore.Edit().OnKeyDown(key); });
        return;
    }
    // Ctrl with the plus key of the main keyboard arrives as '+' or as a shifted '='
    // by keyboard layout; frames whose accelerators already took it never get here.
    if (event.GetModifiers() & wxMOD_CONTROL) {
        // Example: Ctrl with Shift and '=' on a layout where that makes '+' matches the shifted
        // '=' test and zooms in.
        const int key = event.GetKeyCode();
        const int ch = int(event.GetUnicodeKey());
        if (key == WXK_NUMPAD_ADD || key == '+' || ch == '+' || (key == '=' && event.ShiftDown())) {
            GuardedHandler([&] { mCore.ZoomIn(); });
            return;
        }
        if (key == WXK_NUMPAD_SUBTRACT || key == '-' || ch == '-') {
            GuardedHandler([&] { mCore.ZoomOut(); });
            return;
        }
    }
    // Keys not handled here go on to the default handling.
    event.Skip();
}

void CGPViewWindow::OnCommandEvent(wxCommandEvent& event) {
    // Turns the wx id back into the program's command id for the core.
    GuardedHandler([&] { mCore.OnCommand(FromWxId(event.GetId())); });
}

void CGPViewWindow::OnUpdateCommandUI(wxUpdateUIEvent& event) {
    GuardedHandler([&] {
        CommandState state;
        // The core fills state for the command. Only whether it is enabled is passed on to the UI.
        mCore.OnUpdateCommand(FromWxId(event.GetId()), state);
        event.Enable(state.enabled);
    });
}

// Queued on the top-level window's handler rather than handled now, so the command runs after the
// current handler returns. A window without a top-level parent posts nothing.
void CGPViewWindow::PostFrameCommand(int commandId) {
    wxWindow* top = wxGetTopLevelParent(this);
    if (!top) return;
    wxCommandEvent* command = new wxCommandEvent(wxEVT_MENU, ToWxId(commandId));
    command->SetEventObject(top);
    wxQueueEvent(top->GetEventHandler(), command);
}

bool CGPViewWindow::InPrintSettingsPane(const wxWindow* window) const {
    // Walks up from window through its parents. With no pane set or a null window, the answer is
    // false.
    for (; mPrintSettingsPane && window; window = window->GetParent())
        if (window == mPrintSettingsPane) return true;
    return false;
}

void CGPViewWindow::OnSetFocus(wxFocusEvent& event) {
    GuardedHandler([&] {
        // When focus comes back from the print settings pane, activation moves from the pane to
        // this view. Otherwise the view is activated only on its first focus. mActivated is set on
        // either path.
        const EditCommands::ActiveView self{this, mCore.LayoutSetting(), false};
        const EditCommands::ActiveView pane{mPrintSettingsPane, mCore.LayoutSetting(), true};
        // Focus back from a dialog or a bar leaves the active view as it was.
        if (InPrintSettingsPane(event.GetWindow()))
            mCore.Edit().OnActivateView(true, &self, &pane, true);
        else if (!mActivated)
            mCore.Edit().OnActivateView(true, &self, nullptr, true);
        mActivated = true;
    });
    event.Skip();
}

// Losing the focus ends any drag and any key session. Activation moves to the pane only when the
// focus goes into the print settings pane; the last argument tells whether a layout is loaded.
void CGPViewWindow::OnKillFocus(wxFocusEvent& event) {
    OnDragInterrupted();
    GuardedHandler([&] {
        mCore.Edit().CloseKeySession();
        if (!InPrintSettingsPane(event.GetWindow())) return;
        const EditCommands::ActiveView self{this, mCore.LayoutSetting(), false};
        const EditCommands::ActiveView pane{mPrintSettingsPane, mCore.LayoutSetting(), true};
        mCore.Edit().OnActivateView(false, &pane, &self, mCore.LayoutSetting() != nullptr);
    });
    event.Skip();
}

void CGPViewWindow::ActivateView(bool activate) {
    GuardedHandler([&] {
        const EditCommands::ActiveView self{this, mCore.LayoutSetting(), false};
        // One layout at a time: the view deactivated is the closing layout's, and none
        // stays active.
        mCore.Edit().OnActivateView(activate, &self, &self, activate);
    });
}

// A middle press ends the key session and takes the focus, then goes on to the default handling.
void CGPViewWindow::OnMousePress(wxMouseEvent& event) {
    GuardedHandler([&] { mCore.Edit().CloseKeySession(); });
    if (!HasFocus()) SetFocus();
    event.Skip();
}

void CGPViewWindow::OnRightDown(wxMouseEvent& event) {
    // A right press during a drag cancels it; otherwise it selects, and the context
    // menu follows.
    if (mDrag.Tracking()) {
        GuardedHandler([&] {
            mDrag.RightPress();
            SyncDrag();
        });
        return;
    }
    if (!HasFocus()) SetFocus();
    GuardedHandler([&] { mCore.Edit().OnRightButtonDown({event.GetX(), event.GetY()}, event.ShiftDown()); });
    UpdateCursor(PixelPoint{event.GetX(), event.GetY()});
    // The main frame's context menu follows.
    event.Skip();
}

void CGPViewWindow::OnDoubleClick(wxMouseEvent& event) {
    GuardedHandler([&] { mCore.Edit().OnDoubleClick({event.GetX(), event.GetY()}); });
    UpdateCursor(PixelPoint{event.GetX(), event.GetY()});
}

// Without a point, the current mouse position is used, turned into client coordinates.
void CGPViewWindow::UpdateCursor(std::optional<PixelPoint> client) {
    if (!client) {
        const wxPoint p = ScreenToClient(wxGetMousePosition());
        client = PixelPoint{p.x, p.y};
    }
    CursorChoice choice;
    GuardedHandler([&] { choice = mCore.Edit().CursorAt(*client); });
    // Keep leaves the cursor as it is. Default sets the arrow and clears mCursorIndex to -1. Index
    // first tries the application's own cursor and otherwise falls back to a stock cursor.
    switch (choice.kind) {
    case CursorChoice::Kind::Keep: return;
    case CursorChoice::Kind::Default:
        mCursorIndex = -1;
        SetCursor(wxCursor(wxCURSOR_ARROW));
        return;
    case CursorChoice::Kind::Index:
        mCursorIndex = choice.index;
        if (auto* app = dynamic_cast<CGPApp*>(wxTheApp); app && app->SetCursorByIndex(choice.index)) return;
        SetCursor(wxCursor(TrackerStockCursor(choice.index)));
        return;
    }
}

// Hit codes 0 to 8 pick a stock cursor, in the order of the comment below, and any other code
// gives the arrow. Example: 5 is the right edge and gives wxCURSOR_SIZEWE.
wxStockCursor TrackerStockCursor(int hitCode) {
    // Top-left, top-right, bottom-right, bottom-left, top, right, bottom, left, middle.
    static constexpr wxStockCursor kCursors[9] = {wxCURSOR_SIZENWSE, wxCURSOR_SIZENESW, wxCURSOR_SIZENWSE,
                                                  wxCURSOR_SIZENESW, wxCURSOR_SIZENS,   wxCURSOR_SIZEWE,
                                                  wxCURSOR_SIZENS,   wxCURSOR_SIZEWE,   wxCURSOR_SIZING};
    return hitCode >= 0 && hitCode <= 8 ? kCursors[hitCode] : wxCURSOR_ARROW;
}

// Ctrl with the numpad plus or minus zooms. Each stacking command is listed under both the bracket
// and the brace, so it works whichever character the shifted key delivers.
std::vector<wxAcceleratorEntry> LayoutViewAccelerators() {
    return {
        {wxACCEL_CTRL, WXK_NUMPAD_ADD, ToWxId(kCmdViewZoomIn)},
        {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, ToWxId(kCmdViewZoomOut)},
        // The toolkit's menu shortcuts miss a shifted bracket, which arrives as a brace.
        {wxACCEL_CTRL | wxACCEL_SHIFT, ']', ToWxId(kCmdStackToFront)},
        {wxACCEL_CTRL | wxACCEL_SHIFT, '}', ToWxId(kCmdStackToFront)},
        {wxACCEL_CTRL | wxACCEL_SHIFT, '[', ToWxId(kCmdStackToBack)},
        {wxACCEL_CTRL | wxACCEL_SHIFT, '{', ToWxId(kCmdStackToBack)},
    };
}

}  // namespace vx
