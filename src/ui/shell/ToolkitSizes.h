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

}  // namespace vx
