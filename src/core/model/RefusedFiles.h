#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace vx {

/// A file an import or a load did not take, and the message id that says why.
struct RefusedFile {
    std::filesystem::path path;
    int messageId = 0;
};

/// The list of the refused-files message: one line per file, its name and the reason;
/// beyond ten files the first nine and a line that counts the others.
std::string RefusedFilesText(const std::vector<RefusedFile>& files);

}  // namespace vx
