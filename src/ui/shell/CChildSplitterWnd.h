#pragma once
#include <wx/splitter.h>

/// The layout window's splitter: the print-settings pane on the left, the layout view on
/// the right. The left pane opens 332 pixels plus a scroll bar and two edges wide.
class CChildSplitterWnd : public wxSplitterWindow {
public:
    explicit CChildSplitterWnd(wxWindow* parent);

    int InitialLeftWidth() const { return mLeftWidth; }
    /// Puts the two panes in and opens the split at the initial width. Neither pane is
    /// made narrower than its scroll bars need, whatever the sash or the window does.
    void SplitPanes(wxWindow* left, wxWindow* right);
    /// The least size at which both panes keep the room their scroll bars need.
    wxSize LeastSize() const;

private:
    int mLeftWidth;
    int mLeastHeight = 0;
};
