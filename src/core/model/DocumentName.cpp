/*
 * Works out the names a layout document shows and proposes, from its stored document path and its
 * view state's untitled number. OwnDocumentPath decides whether the stored path counts as the
 * layout's own. DocumentTitle and DocumentFileName fall back to the numbered untitled name when it
 * does not. SaveAsFileName reads the stored path directly, so a template's path also counts there.
 */
#include "model/DocumentName.h"

#include "model/CLayoutSetting.h"
#include "model/ViewStateBlock.h"
#include "platform/system/Paths.h"
#include "platform/system/StringTable.h"
#include "platform/system/Utf8.h"

namespace vx {

std::filesystem::path OwnDocumentPath(const CLayoutSetting& layout) {
    const ViewStateBlock* block = layout.GetViewState();
    // A nonzero untitled number without a saved layout means the stored path is not the layout's
    // own; with no view state the stored path always counts.
    const bool untitled = block && block->untitledNumber != 0 && !layout.GetSavedLayout();
    if (untitled) return {};
    return PathFromStored(layout.Texts().documentPath);
}

std::string DocumentTitle(const CLayoutSetting& layout) {
    const std::filesystem::path own = OwnDocumentPath(layout);
    // A path whose file part is empty, such as one ending in a separator, also falls back to the
    // untitled name.
    if (!own.empty() && !own.filename().empty()) return PathText(own.filename());
    const ViewStateBlock* block = layout.GetViewState();
    // Without a view state the untitled number shown is 0.
    return MessageText(IDS_UNTITLED_LAYOUT, {static_cast<long long>(block ? block->untitledNumber : 0)});
}

std::string DocumentFileName(const CLayoutSetting& layout) {
    const std::filesystem::path own = OwnDocumentPath(layout);
    if (!own.empty() && !own.filename().empty()) return PathText(own.filename());
    // The title here is always the untitled name, so the result is that name plus the layout
    // extension.
    return DocumentTitle(layout) + LoadString(IDS_LAYOUT_EXTENSION);
}

std::string SaveAsFileName(const CLayoutSetting& layout) {
    const std::filesystem::path path = PathFromStored(layout.Texts().documentPath);
    if (path.filename().empty()) return DocumentFileName(layout);
    // Proposed as it stands, a template's name would be saved as "Foto_A4.kqt.kqf".
    std::string name = PathText(path.filename());
    const std::string templateExtension = LoadString(IDS_TEMPLATE_EXTENSION);
    const size_t n = templateExtension.size();
    // The length check keeps substr in range, and the suffix is compared case-insensitively in
    // ASCII, so an upper-case template extension is replaced too.
    if (name.size() >= n && EqualsNoCaseAscii(std::string_view(name).substr(name.size() - n), templateExtension))
        name.replace(name.size() - n, n, LoadString(IDS_LAYOUT_EXTENSION));
    return name;
}

}  // namespace vx
