#pragma once

class wxMenu;

namespace vx {

class RecentFileList;

/// Makes menu list the entries of recent by file name ("&1 name" to "&10 name"), their
/// commands from the first recent file's on; a menu that lists them already stays as it
/// is.
void FillRecentFileMenu(wxMenu& menu, const RecentFileList& recent);

/// Whether command opens a recent file: the first one's (also the toolbar's) and the
/// nine after it.
bool IsRecentFileCommand(int command);

}  // namespace vx
