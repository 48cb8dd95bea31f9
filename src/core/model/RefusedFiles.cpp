#include "model/RefusedFiles.h"

#include "platform/system/Paths.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {

/// Lines of the refused-files message beyond which the list is cut short.
constexpr size_t kRefusedLines = 10;

}  // namespace

std::string RefusedFilesText(const std::vector<RefusedFile>& files) {
    // A long list keeps its first lines and counts the rest.
    const size_t shown = files.size() <= kRefusedLines ? files.size() : kRefusedLines - 1;
    std::string text;
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) text += '\n';
        text += PathText(files[i].path.filename()) + " – " + LoadString(files[i].messageId);
    }
    if (shown < files.size())
        text += '\n' + MessageText(IDS_IMAGES_NOT_TAKEN_MORE, {(long long)(files.size() - shown)});
    return text;
}

}  // namespace vx
