#pragma once
#include <filesystem>
#include <string>

namespace vx {

class CLayoutSetting;

/// The layout's own file: its document path, except for a new layout made from a
/// template and not yet saved as a layout, which carries the template's path. Empty
/// when it has none.
std::filesystem::path OwnDocumentPath(const CLayoutSetting& layout);

/// The document's name wherever the program names its file (the save question, the
/// messages): the file part of its own path, or "Untitled-N.kqf" with its untitled
/// number.
std::string DocumentFileName(const CLayoutSetting& layout);

/// The name Save As proposes: the file part of the layout's path, whether its own or
/// the template's it was made from, with a template's extension turned into the layout
/// extension ("Version_B_A3.kqt" proposes "Version_B_A3.kqf"); "Untitled-N.kqf" while
/// it has no path at all.
std::string SaveAsFileName(const CLayoutSetting& layout);

/// The layout view's title, which names the print job: the file part of its own path,
/// or "Untitled-N". (The main window shows the file part without its extension.)
std::string DocumentTitle(const CLayoutSetting& layout);

}  // namespace vx
