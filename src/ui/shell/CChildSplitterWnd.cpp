/*
 * Splitter for the layout window that keeps the left pane's width while the window resizes.
 * SplitPanes sets the minimum pane width from the scroll bars both panes need. LeastSize turns
 * that minimum into the smallest window size that still fits both panes.
 */
#include "ui/shell/CChildSplitterWnd.h"

#include <algorithm>

#include "ui/shell/ToolkitSizes.h"
#include "ui/shell/WxScreenMetrics.h"

CChildSplitterWnd::CChildSplitterWnd(wxWindow* parent)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3DSASH),
      mLeftWidth(vx::CurrentScreenMetrics().LeftPaneWidth()) {
    // A window that grows or shrinks gives and takes on the layout side only.
    SetSashGravity(0.0);
    SetMinimumPaneSize(1);
}

void CChildSplitterWnd::SplitPanes(wxWindow* left, wxWindow* right) {
    const wxSize leftRoom = vx::ScrollBarsRoom(left);
    const wxSize rightRoom = vx::ScrollBarsRoom(right);
    // The minimum is at least 1 and the widest scroll-bar room of either pane.
    SetMinimumPaneSize(std::max({1, leftRoom.x, rightRoom.x}));
    mLeastHeight = std::max(leftRoom.y, rightRoom.y);
    SplitVertically(left, right, mLeftWidth);
}

wxSize CChildSplitterWnd::LeastSize() const {
    const wxSize border = GetWindowBorderSize();
    // For example, a minimum pane of 20, a sash of 5, a splitter border of 1 and a window border
    // of 4 give 2*20+5+2+4 = 51 pixels wide.
    return {2 * GetMinimumPaneSize() + GetSashSize() + 2 * GetBorderSize() + border.x, mLeastHeight + border.y};
}
