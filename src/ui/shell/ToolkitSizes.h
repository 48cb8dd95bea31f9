#pragma once
#include <wx/gdicmn.h>

class wxWindow;

namespace vx {

/// The least size of a window with the toolkit's scroll bars (none: 0 x 0): each bar's own
/// least length beside the other bar's thickness, within the window's border. Given less,
/// the toolkit lays the bars out with negative sizes, and complains.
wxSize ScrollBarsRoom(wxWindow* window);

/// The least size the toolkit itself gives a top-level window (its menu bar's width).
wxSize ToolkitLeastSize(wxWindow* topLevel);

/// Holds every top-level window of the program at the least size it gives the window
/// manager, while no window manager holds it there: on a bare X server any client may make
/// a window any size, and the toolkit would lay the window's widgets out in less room than
/// they take (the menu bar first), and complain. The program holds one while it runs.
class LeastSizeKeeper {
public:
    LeastSizeKeeper();
    ~LeastSizeKeeper();
    LeastSizeKeeper(const LeastSizeKeeper&) = delete;
    LeastSizeKeeper& operator=(const LeastSizeKeeper&) = delete;

private:
    bool mInstalled = false;
};

}  // namespace vx
