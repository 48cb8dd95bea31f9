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
/// name Save As proposes): the file part of its own path, or "Untitled-N.kqf" with its
/// untitled number.
std::string DocumentFileName(const CLayoutSetting& layout);

/// The layout view's title, which names the print job: the file part of its own path,
/// or "Untitled-N". (The main window shows the file part without its extension.)
std::string DocumentTitle(const CLayoutSetting& layout);

}  // namespace vx
