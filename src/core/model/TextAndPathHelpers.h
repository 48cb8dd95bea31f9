#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

/// Characters of UTF-8 text as the user counts them: code points, not counting
/// carriage returns and line feeds; a byte that is not valid UTF-8 counts as one.
size_t CountDisplayChars(std::string_view text);

/// Whether the path exists (no wildcard meaning).
bool FileExists(const std::filesystem::path& path);

/// "/" followed by the name of the folder that holds the file; "/" alone when the file
/// lies in the root folder or the path names no folder. A sort key, never shown.
std::string GetParentFolderName(const std::filesystem::path& path);

}  // namespace vx
