#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <libxml/xpath.h>

#include "templates/TemplateInfo.h"

namespace vx {

/// Text of at least two characters that starts with '"' loses its first and last
/// character; any other text stays.
void StripQuotes(std::string& text);

/// Fills info with the summary of a layout or template file without loading it as a
/// layout: file time and size, the layout's printer, paper and image settings, category
/// and preview. Elements the file lacks leave their fields as they were. False, info
/// unchanged, when the file cannot be parsed; nothing in the file is ever loaded from
/// elsewhere (no network, no entities).
bool ReadTemplateSummary(const std::filesystem::path& path, TemplateInfo& info);

}  // namespace vx
