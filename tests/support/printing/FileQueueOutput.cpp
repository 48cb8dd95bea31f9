/*
 * Points the shipped file queue, and any further queues, at a folder of the test's own by writing
 * the user's queue file. PdfsIn and PdfInfo then find and describe the PDFs printed there.
 */
#include "support/printing/FileQueueOutput.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/spool/QueueFile.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace vx::test {

void WriteShippedFileQueue(const fs::path& userFolder, const fs::path& output, const std::vector<FileQueue>& further) {
    // Without the file the shipped queue's own output folder, in the home folder, would
    // take the test's prints.
    fs::create_directories(userFolder);
    std::ofstream file(userFolder / QueueFile::kFileName);
    file << "[" << kShippedFileQueue << "]\nModel=TEVRA Proof 44\nOutput=" << output.string() << "\nDefault=1\n";
    // Only the shipped queue is written with Default=1.
    for (const FileQueue& queue : further)
        file << "\n[" << queue.name << "]\nModel=" << queue.model << "\nOutput=" << output.string() << "\n";
    file.close();
    // The stream is checked after close, so a failed open, write or flush all throw.
    if (!file) throw std::runtime_error("cannot write the queue file in " + userFolder.string());
}

std::vector<fs::path> PdfsIn(const fs::path& folder) {
    std::vector<fs::path> pdfs;
    std::error_code ec;
    // A missing folder gives an empty list; the extension comparison is case-sensitive, so ".PDF"
    // is skipped.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
    return pdfs;
}

std::optional<std::string> PdfInfo(const fs::path& pdf, int first, int last) {
    // The shell probe fails when pdfinfo is not on PATH.
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) return std::nullopt;
    const std::string command =
        "pdfinfo -f " + std::to_string(first) + " -l " + std::to_string(last) + " '" + pdf.string() + "'";
    std::string out = RunCommand(command);
    // Adjacent spaces are merged, for example "Pages:     3" becomes "Pages: 3".
    out.erase(std::unique(out.begin(), out.end(), [](char a, char b) { return a == ' ' && b == ' '; }), out.end());
    return out;
}

}  // namespace vx::test
