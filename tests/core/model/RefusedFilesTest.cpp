/*
 * Checks the text RefusedFilesText builds for refused files. It has one line per file, giving the
 * bare file name and the reason's string, joined by newlines, and never more than ten lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/RefusedFiles.h"
#include "platform/system/StringTable.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

TEST(RefusedFilesText, ShortensALongListToTenLines) {
    struct Case {
        size_t files;
        size_t named;        // lines that name a file
        const char* last;    // the last line
    };
    // Up to ten files, each one gets a line. From eleven on, nine are named and a tenth line
    // counts the rest: 11 - 9 = 2 and 500 - 9 = 491.
    for (const Case& c : {Case{1, 1, "f1.jpg – Datei nicht lesbar."}, Case{10, 10, "f10.jpg – Datei nicht lesbar."},
                          Case{11, 9, "… und 2 weitere Dateien."}, Case{500, 9, "… und 491 weitere Dateien."}}) {
        SCOPED_TRACE(c.files);
        std::vector<RefusedFile> files;
        for (size_t i = 1; i <= c.files; ++i)
            files.push_back({fs::path("/bilder") / ("f" + std::to_string(i) + ".jpg"), IDS_FILE_NOT_READABLE});
        const std::string text = RefusedFilesText(files);
        std::vector<std::string> lines;
        // Splits at each newline; the last piece runs to the end, so a text without a newline
        // gives one line.
        for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
            end = text.find('\n', start);
            lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        }
        EXPECT_EQ(lines.size(), std::min<size_t>(c.files, 10));
        EXPECT_EQ(lines.front(), "f1.jpg – Datei nicht lesbar.");
        EXPECT_EQ(lines.back(), c.last);
        // Lines naming a file are counted by the '.jpg – ' between name and reason, and they start
        // with the file name alone, without /bilder.
        EXPECT_EQ(size_t(std::count_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.find(".jpg – ") != std::string::npos; })),
                  c.named);
    }
}

}  // namespace
}  // namespace vx
