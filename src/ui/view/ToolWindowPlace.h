#pragma once
#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace vx {

/// The top left corner of a tool window with the frame its window manager puts around
/// it: the corner the window is placed by when it opens, so that a place kept and given
/// back leaves it where the user left it. The window's own corner without a manager.
wxPoint ToolWindowOrigin(wxTopLevelWindow& window);

}  // namespace vx
