#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The shipped file queue printing into a folder of the test's own, and what it leaves.

namespace vx::test {

/// The shipped printer's file queue.
inline constexpr const char* kShippedFileQueue = "TEVRA Proof 44 (Datei)";

/// A further file queue: its name and its printer model.
struct FileQueue {
    std::string name;
    std::string model;
};

/// Writes the queue file of userFolder: the shipped file queue, the default, and the
/// further queues, all printing into output. Throws when the file cannot be written.
void WriteShippedFileQueue(const std::filesystem::path& userFolder, const std::filesystem::path& output,
                           const std::vector<FileQueue>& further = {});

/// The PDF files in folder.
std::vector<std::filesystem::path> PdfsIn(const std::filesystem::path& folder);

/// pdfinfo's report of the pages first to last (with their sizes), runs of spaces made
/// one; nullopt when pdfinfo (poppler-utils) is not installed.
std::optional<std::string> PdfInfo(const std::filesystem::path& pdf, int first, int last);

}  // namespace vx::test
