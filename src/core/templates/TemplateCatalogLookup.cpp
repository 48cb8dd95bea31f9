/*
 * Linear lookups over the template catalogue by index, file name and path, plus a scan of a folder
 * for the entries a new template's name would collide with. Each lookup returns the lowest
 * matching index or -1, so with duplicates the earliest record wins.
 */
#include "templates/TemplateCatalogLookup.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/system/Utf8.h"
#include "templates/TemplateFiles.h"
#include "templates/TemplatePropertyRows.h"

namespace vx {

const TemplateInfo* TemplateAtIndex(const CTemplateInfoArray& array, int index) {
    if (index < 0 || index >= array.GetSize()) return nullptr;
    return &array.ElementAt(index);
}

int FindTemplateByFileName(const CTemplateInfoArray& array, std::string_view fileName) {
    for (int i = 0; i < array.GetSize(); ++i)
        if (TemplateFileNamePart(array.ElementAt(i).Path) == fileName) return i;
    return -1;
}

int FindOtherTemplateNamed(const CTemplateInfoArray& array, std::string_view fileName, int except) {
    // The record at except is skipped, so a template being renamed does not clash with itself.
    for (int i = 0; i < array.GetSize(); ++i)
        if (i != except && EqualsNoCaseAscii(TemplateFileNamePart(array.ElementAt(i).Path), fileName)) return i;
    return -1;
}

TemplateNameClash FindTemplateNameClash(const std::filesystem::path& folder, std::string_view fileName,
                                        const std::filesystem::path& own) {
    namespace fs = std::filesystem;
    const std::string pictures = TemplateImageFolder(folder / fileName).filename().string();
    const fs::path ownPictures = own.empty() ? fs::path() : TemplateImageFolder(own);
    std::vector<fs::path> entries;
    std::error_code ec;
    // Listing stops at the first error, so the answer covers only the entries read before it.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    // The listing's order differs between file systems; the answer should not.
    std::sort(entries.begin(), entries.end());
    TemplateNameClash clash;
    for (const fs::path& entry : entries) {
        if (!own.empty() && (entry == own || entry == ownPictures)) continue;
        const std::string name = entry.filename().string();
        const bool sameName = EqualsNoCaseAscii(name, fileName);
        // Only the first same-named entry that is not a directory becomes templateFile;
        // symlink_status makes a link to a folder count as a file here. A same-named directory, a
        // second match or the picture folder's name fills other, keeping the first one.
        if (sameName && clash.templateFile.empty() && !fs::is_directory(fs::symlink_status(entry, ec))) {
            clash.templateFile = name;
        } else if ((sameName || (!pictures.empty() && EqualsNoCaseAscii(name, pictures))) && clash.other.empty()) {
            clash.other = name;
        }
    }
    return clash;
}

int FindTemplateByPath(const CTemplateInfoArray& array, std::string_view path) {
    for (int i = 0; i < array.GetSize(); ++i)
        if (array.ElementAt(i).Path == path) return i;
    return -1;
}

}  // namespace vx
