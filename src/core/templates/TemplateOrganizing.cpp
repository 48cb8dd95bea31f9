/*
 * User edits to the template catalog: renaming a template file together with its picture folder,
 * renaming a user category, and dropping a template onto a user category. A drop moves a user
 * template to that category and copies any other template into the template folder. Renames and
 * drops check their input first, change files next and update the catalog records last. They
 * re-sort the catalog whenever a path changes, so indexes that callers held before are stale
 * afterwards.
 */
#include "templates/TemplateOrganizing.h"

#include <algorithm>
#include <system_error>

#include "model/TextAndPathHelpers.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "platform/system/Utf8.h"
#include "templates/CategoryNames.h"
#include "templates/TemplateCatalogLookup.h"
#include "templates/TemplateFiles.h"
#include "templates/TemplateFolders.h"
#include "templates/TemplateNames.h"
#include "templates/TemplateSummary.h"
#include "templates/UserCategories.h"
#include "templates/UserCategoryFile.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A file name may not be longer on Linux, whatever its characters.
constexpr size_t kMaxFileNameBytes = 255;

// The cut falls after the last slash or backslash, so "a/b\\c.kqt" gives "c.kqt"; a path with
// neither is returned whole.
std::string FileNameOf(std::string_view path) {
    const size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// The number shown is the same name limit that CheckTemplatePathLength names, so the user sees one
// limit whichever check refused the name.
void ShowTooLong(bool typedWithExtension) {
    const size_t extension = typedWithExtension ? 0 : CountDisplayChars(LoadString(IDS_TEMPLATE_EXTENSION));
    Messages().Show(IDS_TOO_MANY_CHARS, {static_cast<long long>(kMaxTemplateNameChars - extension)}, Icon::Warning,
                    Buttons::Ok);
}

// symlink_status does not follow links, so a link in place of the picture folder counts and is
// moved itself. An error gives a status that is neither, so false.
bool IsDirectoryOrLink(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    return fs::is_directory(status) || fs::is_symlink(status);
}

}  // namespace

// Allowed under the tree root whose text is IDS_TREE_ROOT_MY_TEMPLATE and under nodes named like a
// user category; any other node text returns false.
bool CanRenameTemplatesUnder(std::string_view treeText) {
    return treeText == LoadString(IDS_TREE_ROOT_MY_TEMPLATE) || IsUserCategoryName(treeText);
}

// True means the record is the open layout: the user has been told, and the caller must stop.
bool RefuseOpenTemplate(const TemplateInfo& record) {
    if (!IsActiveDocumentFile(record.Path)) return false;
    Messages().Show(IDS_TEMPLATE_IN_USE, {}, Icon::Error, Buttons::Ok);
    return true;
}

// Returns the stored name on success and nullopt on every refusal or failure. Quiet refusals (bad
// index, blank text, unchanged name, name already listed) come before the checks that show a
// message.
std::optional<std::string> RenameTemplate(CTemplateInfoArray& catalog, int index, std::string_view typed) {
    if (index < 0 || index >= catalog.GetSize()) return std::nullopt;
    if (TrimBlanks(typed).empty()) return std::nullopt;
    const StoredTemplateName stored = MakeStoredTemplateName(typed);
    const std::string& name = stored.name;
    const fs::path oldPath(catalog.ElementAt(index).Path);
    // The comparison uses the stored spelling, so retyping the current name with or without the
    // extension is a no-op.
    if (name == oldPath.filename().string()) return std::nullopt;
    // The final name is what must be unique: "Foto" is "Foto.kqt" once renamed. Letters
    // that differ only in case would give two templates one picture folder.
    if (FindOtherTemplateNamed(catalog, name, index) >= 0) return std::nullopt;
    if (RefuseOpenTemplate(catalog.ElementAt(index))) return std::nullopt;
    if (!IsValidTemplateFileName(name) || HasControlCharacter(name)) {
        Messages().Show(IDS_TEMPLATE_NAME_CHARS, {ForbiddenNameCharsText()}, Icon::Warning, Buttons::Ok);
        return std::nullopt;
    }
    const fs::path folder = oldPath.parent_path();
    if (!CheckTemplatePathLength(folder.string(), stored.typedWithExtension ? name : stored.bare,
                                 stored.typedWithExtension))
        return std::nullopt;
    // A byte limit on top of the character limits: a name of few characters can still need more
    // bytes in UTF-8.
    if (name.size() > kMaxFileNameBytes) {
        ShowTooLong(stored.typedWithExtension);
        return std::nullopt;
    }
    const TemplateNameClash clash = FindTemplateNameClash(folder, name, oldPath);
    // Another template's file, though not listed, is refused as a listed one is.
    if (!clash.templateFile.empty()) return std::nullopt;
    if (!clash.other.empty()) {
        Messages().Show(IDS_TEMPLATE_NAME_TAKEN, {clash.other}, Icon::Warning, Buttons::Ok);
        return std::nullopt;
    }

    const fs::path newPath = folder / name;
    // The file moves first; when this fails, nothing else has changed.
    if (!RenameNoReplace(oldPath, newPath)) return std::nullopt;
    const fs::path oldImages = TemplateImageFolder(oldPath);
    const fs::path newImages = TemplateImageFolder(newPath);
    // The picture folder follows the file, and the template's relative paths are rewritten to it.
    // If either step fails, the folder is moved back and then the file.
    if (!oldImages.empty() && IsDirectoryOrLink(oldImages)) {
        bool ok = RenameNoReplace(oldImages, newImages);
        if (ok && !RewriteTemplateRelativePaths(newPath)) {
            ok = false;
            RenameNoReplace(newImages, oldImages);
        }
        if (!ok) {
            // When even that fails, the record follows the file so the two still agree.
            if (!RenameNoReplace(newPath, oldPath)) {
                catalog.ElementAt(index).Path = newPath.string();
                SortTemplateInfoArray(catalog);
            }
            return std::nullopt;
        }
    }
    // The sort key is the file name, so the catalog is re-sorted after the record takes the new
    // path.
    catalog.ElementAt(index).Path = newPath.string();
    SortTemplateInfoArray(catalog);
    return name;
}

// Folded keys decide first, and names with equal keys fall back to byte order. Two distinct names
// therefore never compare equal, and the list order does not depend on the order of insertion.
bool UserCategoryLess(std::string_view a, std::string_view b) {
    const std::string fa = FoldForSort(a);
    const std::string fb = FoldForSort(b);
    return fa != fb ? fa < fb : a < b;
}

std::optional<std::string> RenameUserCategory(CTemplateInfoArray& catalog, std::string_view oldName,
                                              std::string_view typed, const fs::path& categoryFile) {
    // Typing the old name again, blanks aside, is a no-op without a check or message.
    if (TrimBlanks(typed) == oldName) return std::nullopt;
    std::vector<std::string>& list = UserCategoryList();
    CategoryNameCheck check = CheckCategoryName(typed, list);
    // FocusName returns without a message and Refuse shows the check's message; otherwise
    // check.name holds the name to use.
    if (check.outcome == CategoryNameCheck::Outcome::FocusName) return std::nullopt;
    if (check.outcome == CategoryNameCheck::Outcome::Refuse) {
        Messages().Show(check.message.stringId, check.message.args, Icon::Warning, Buttons::Ok);
        return std::nullopt;
    }
    const std::string name = std::move(check.name);

    // The old entry is replaced in place. If the old name is not in the list, nothing is replaced,
    // but the list is still sorted and saved.
    const auto old = std::find(list.begin(), list.end(), oldName);
    if (old != list.end()) *old = name;
    std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) { return UserCategoryLess(a, b); });
    // Saved at once: a crash later must not leave templates naming a category the file lacks.
    SaveUserCategoryList(categoryFile);
    // Only user templates whose Category equals the old name exactly are updated, and a record
    // changes only after its file has been rewritten. A file that cannot be rewritten keeps the
    // old name both on disk and in its record.
    for (TemplateInfo& record : catalog)
        if (record.IsUserTemplate == 1 && record.Category == oldName && SetUserCategoryInFile(record.Path, name))
            record.Category = name;
    return name;
}

// A path not in the catalog gives None. A user template is moved between categories, and every
// other template is copied.
TemplateDropEffect DropEffectFor(const CTemplateInfoArray& catalog, std::string_view draggedPath) {
    const TemplateInfo* record = TemplateAtIndex(catalog, FindTemplateByPath(catalog, draggedPath));
    if (!record) return TemplateDropEffect::None;
    return record->IsUserTemplate == 1 ? TemplateDropEffect::Move : TemplateDropEffect::Copy;
}

bool IsUserCategoryName(std::string_view text) {
    const std::vector<std::string>& list = UserCategoryList();
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool MoveTemplateToCategory(CTemplateInfoArray& catalog, std::string_view path, std::string_view category) {
    const int index = FindTemplateByPath(catalog, path);
    // The file is written before the record, so a failed write leaves the catalog as it was.
    if (index < 0 || !SetTemplateCategoryInFile(fs::path(std::string(path)), category)) return false;
    catalog.ElementAt(index).Category = std::string(category);
    return true;
}

bool CopyTemplateToCategory(CTemplateInfoArray& catalog, std::string_view path, std::string_view category,
                            const fs::path& templateFolder) {
    const int index = FindTemplateByPath(catalog, path);
    if (index < 0) return false;
    std::error_code ec;
    // A missing template folder is created only when TemplateFileStep agrees; a refusal or a
    // failed creation ends the copy.
    if (!fs::is_directory(templateFolder, ec) && (!TemplateFileStep() || !fs::create_directories(templateFolder, ec)))
        return false;
    const std::string name = FileNameOf(path);
    const size_t dot = name.rfind('.');
    // A dot at position 0 belongs to the name: ".x" gives stem ".x" and no extension, while
    // "Foto.kqt" gives "Foto" and ".kqt".
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = stem.size() == name.size() ? std::string() : name.substr(dot);
    fs::path target;
    // Tries "Foto_copy(0).kqt" through "Foto_copy(99).kqt" and takes the first name that is free
    // both on disk and in the catalog. When all 100 are taken, the copy fails.
    for (int n = 0; n < 100 && target.empty(); ++n) {
        const std::string candidate = stem + "_copy(" + std::to_string(n) + ")" + extension;
        // A leftover folder of that name is not the copy's to fill, nor to delete later.
        const TemplateNameClash clash = FindTemplateNameClash(templateFolder, candidate);
        if (clash.templateFile.empty() && clash.other.empty() && FindOtherTemplateNamed(catalog, candidate, -1) < 0)
            target = templateFolder / candidate;
    }
    if (target.empty() || !WriteCopiedTemplate(fs::path(std::string(path)), target, category)) return false;

    TemplateInfo record;
    // If the written copy cannot be read back, its record is built from the source's with the new
    // category and the user-template flag. index is still valid here because the catalog does not
    // change before Add.
    if (!ReadTemplateSummary(target, record)) {
        record = catalog.ElementAt(index);
        record.Category = std::string(category);
        record.IsUserTemplate = 1;
    }
    record.Path = target.string();
    catalog.Add(std::move(record));
    SortTemplateInfoArray(catalog);
    return true;
}

bool DropTemplateOnCategory(CTemplateInfoArray& catalog, std::string_view path, std::string_view category,
                            const fs::path& templateFolder) {
    // Only an existing user category accepts a drop; built-in categories and unknown texts refuse
    // it.
    if (!IsUserCategoryName(category)) return false;
    switch (DropEffectFor(catalog, path)) {
        case TemplateDropEffect::Move: return MoveTemplateToCategory(catalog, path, category);
        case TemplateDropEffect::Copy: return CopyTemplateToCategory(catalog, path, category, templateFolder);
        case TemplateDropEffect::None: break;
    }
    return false;
}

}  // namespace vx
