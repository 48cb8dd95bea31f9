#pragma once

namespace vx {

class SettingsDialogs;

/// The installed settings dialogs (HostService<SettingsDialogs>) as the layout's commands
/// run them: a dialog that answers OK on a layout redraws the whole view of that layout,
/// as nothing else repaints what it changed beyond the area the dialog covered. Null while
/// none is installed.
SettingsDialogs* RedrawingSettingsDialogs();

}  // namespace vx
