#include "model/DocumentName.h"

#include "model/CLayoutSetting.h"
#include "model/ViewStateBlock.h"
#include "platform/system/Paths.h"
#include "platform/system/StringTable.h"

namespace vx {

std::filesystem::path OwnDocumentPath(const CLayoutSetting& layout) {
    const ViewStateBlock* block = layout.GetViewState();
    const bool untitled = block && block->untitledNumber != 0 && !layout.GetSavedLayout();
    if (untitled) return {};
    return PathFromStored(layout.Texts().documentPath);
}

std::string DocumentTitle(const CLayoutSetting& layout) {
    const std::filesystem::path own = OwnDocumentPath(layout);
    if (!own.empty() && !own.filename().empty()) return PathText(own.filename());
    const ViewStateBlock* block = layout.GetViewState();
    return MessageText(IDS_UNTITLED_LAYOUT, {static_cast<long long>(block ? block->untitledNumber : 0)});
}

std::string DocumentFileName(const CLayoutSetting& layout) {
    const std::filesystem::path own = OwnDocumentPath(layout);
    if (!own.empty() && !own.filename().empty()) return PathText(own.filename());
    return DocumentTitle(layout) + LoadString(IDS_LAYOUT_EXTENSION);
}

}  // namespace vx
