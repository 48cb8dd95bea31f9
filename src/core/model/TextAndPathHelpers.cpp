/*
 * Small text and path helpers: counting displayed characters, testing for a file without throwing,
 * and naming a path's parent folder.
 */
#include "model/TextAndPathHelpers.h"

#include <system_error>

#include "platform/system/Utf8.h"

namespace vx {

// Counts UTF-8 sequences, skipping CR and LF; a zero sequence length advances one byte, so the
// loop always ends.
size_t CountDisplayChars(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t len = Utf8SequenceLength(text, i);
        if (text[i] != '\r' && text[i] != '\n') ++n;
        i += len ? len : 1;
    }
    return n;
}

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload makes errors read as false instead of throwing.
    return std::filesystem::exists(path, ec);
}

std::string GetParentFolderName(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path().filename();
    // A path with no parent folder gives "/".
    return "/" + folder.string();
}

}  // namespace vx
