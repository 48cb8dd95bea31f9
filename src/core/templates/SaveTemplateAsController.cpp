/*
 * Checks the Save Template As input and settles the template's file name before anything is
 * written. Ok runs its tests in a fixed order and stops at the first failure, returning the field
 * to focus. The order is: note length, empty name, allowed characters, creating the folder, byte
 * and path length, clashes with other entries, and an existing file. mFields is written only when
 * every test passes. MakeUniqueTemplatePath and InitialName propose a name from the document's
 * path that does not replace a standard template.
 */
#include "templates/SaveTemplateAsController.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "model/TextAndPathHelpers.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "platform/system/Utf8.h"
#include "templates/CategoryNames.h"
#include "templates/TemplateCatalogLookup.h"
#include "templates/TemplateNames.h"
#include "templates/TemplateSummary.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxNameBytes = 255;

bool IsStandardTemplate(const fs::path& path) {
    TemplateInfo info;
    // A file whose summary cannot be read counts as standard, so Ok refuses to replace it.
    return !ReadTemplateSummary(path, info) || info.IsUserTemplate != 1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCaseAscii(text.substr(0, prefix.size()), prefix);
}

}  // namespace

fs::path MakeUniqueTemplatePath(const fs::path& path, const CTemplateInfoArray& catalog) {
    const std::string extension = LoadString(IDS_TEMPLATE_EXTENSION);
    const fs::path folder = path.parent_path();
    const std::string stem = path.stem().string();
    const fs::path candidate = folder / (stem + extension);
    const int index = FindTemplateByPath(catalog, candidate.string());
    // The document's own path is returned when no catalogue record has its stem with the template
    // extension, or when that record is a user template. Otherwise numbered names are tried in the
    // same folder, so Plan gives Plan(0), then Plan(1), and so on while each is taken.
    if (index < 0 || catalog.ElementAt(index).IsUserTemplate == 1) return path;
    fs::path numbered;
    for (int n = 0; n < 100; ++n) {
        numbered = folder / (stem + "(" + std::to_string(n) + ")" + extension);
        if (FindTemplateByPath(catalog, numbered.string()) < 0) return numbered;
    }
    return numbered;
}

SaveTemplateAsController::SaveTemplateAsController(SaveTemplateAsFields& fields, const CTemplateInfoArray& catalog,
                                                   std::vector<std::string> userCategories, std::string documentPath,
                                                   fs::path folder)
    : mFields(fields),
      mCatalog(catalog),
      mCategories(std::move(userCategories)),
      mDocumentPath(std::move(documentPath)),
      mFolder(std::move(folder)) {}

std::string SaveTemplateAsController::InitialName() const {
    if (!mFields.name.empty()) return mFields.name;
    // A layout never saved has no name to propose.
    if (mDocumentPath.empty()) return {};
    const fs::path unique = MakeUniqueTemplatePath(fs::path(mDocumentPath), mCatalog);
    // Only the stem is kept, so the proposed name ends in the template extension whatever the
    // document's extension is.
    return unique.stem().string() + LoadString(IDS_TEMPLATE_EXTENSION);
}

int SaveTemplateAsController::InitialCategory() const {
    // Returns -1 when there are no categories. Otherwise it returns the first category starting
    // with the default category's text, ignoring ASCII case, or else the first category.
    if (mCategories.empty()) return -1;
    const std::string& prefix = LoadString(IDS_DEFAULT_USER_CATEGORY);
    for (size_t i = 0; i < mCategories.size(); ++i)
        if (StartsWithNoCase(mCategories[i], prefix)) return static_cast<int>(i);
    return 0;
}

SaveTemplateAsController::OkResult SaveTemplateAsController::Ok(const std::string& typed, int category,
                                                                const std::string& note, bool saveWithImages) {
    MessagePort& messages = Messages();
    if (CountDisplayChars(note) > kMaxNoteChars) {
        messages.Show(IDS_TOO_MANY_CHARS, {static_cast<long long>(kMaxNoteChars)}, Icon::Error, Buttons::Ok);
        return {false, Field::Note};
    }
    // An empty name fails with no message, only focusing the name field.
    if (typed.empty()) return {false, Field::Name};

    // Blanks go before the extension test, so "Plan.kqt " does not become "Plan.kqt .kqt".
    const StoredTemplateName stored = MakeStoredTemplateName(typed);
    std::string name = stored.name;
    if (!IsValidTemplateFileName(name) || HasControlCharacter(name)) {
        messages.Show(IDS_TEMPLATE_NAME_CHARS, {ForbiddenNameCharsText()}, Icon::Warning, Buttons::Ok);
        return {false, Field::Name};
    }

    std::error_code ec;
    // The folder is created before the path and clash checks, which look at the folder on disk.
    fs::create_directories(mFolder, ec);
    if (ec) {
        messages.Show(IDS_TEMPLATE_NOT_SAVED, {}, Icon::Error, Buttons::Ok);
        return {false, Field::Name};
    }
    const bool typedWithExtension = stored.typedWithExtension;
    if (name.size() > kMaxNameBytes) {
        // One directory entry holds no more bytes, whatever the characters count.
        const size_t limit =
            kMaxTemplateNameChars - (typedWithExtension ? 0 : CountDisplayChars(LoadString(IDS_TEMPLATE_EXTENSION)));
        messages.Show(IDS_TOO_MANY_CHARS, {static_cast<long long>(limit)}, Icon::Warning, Buttons::Ok);
        return {false, Field::Name};
    }
    if (!CheckTemplatePathLength(mFolder.string(), typedWithExtension ? name : stored.bare, typedWithExtension))
        return {false, Field::Name};

    // A template of this name in other letters is the one replaced, under its own name;
    // anything else of this name or of its picture folder's is not ours to take.
    TemplateNameClash clash = FindTemplateNameClash(mFolder, name);
    if (!clash.templateFile.empty()) {
        // The disk's spelling is adopted, so typing plan where Plan exists saves as Plan. The
        // second search skips that file and its picture folder, so only other entries of the name
        // remain as clashes.
        name = clash.templateFile;
        clash = FindTemplateNameClash(mFolder, name, mFolder / name);
    }
    if (!clash.templateFile.empty() || !clash.other.empty()) {
        const std::string& taken = clash.templateFile.empty() ? clash.other : clash.templateFile;
        messages.Show(IDS_TEMPLATE_NAME_TAKEN, {taken}, Icon::Warning, Buttons::Ok);
        return {false, Field::Name};
    }

    const fs::path target = mFolder / name;
    struct stat st {};
    // ENOENT means a new file, and any other lstat error stops the save. An existing entry must be
    // a user template, and the user must answer Yes to replace it.
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            messages.Show(IDS_TEMPLATE_NOT_SAVED, {}, Icon::Error, Buttons::Ok);
            return {false, Field::Name};
        }
    } else {
        if (IsStandardTemplate(target)) {
            messages.Show(IDS_STANDARD_TEMPLATE_NOT_REPLACED, {}, Icon::Warning, Buttons::Ok);
            return {false, Field::Name};
        }
        if (messages.Show(IDS_TEMPLATE_REPLACE_QUESTION, {}, Icon::Warning, Buttons::YesNo) != kIdYes)
            return {false, Field::Name};
    }
    mFields.name = name;
    // A category index outside the list stores an empty category.
    mFields.category = category >= 0 && category < static_cast<int>(mCategories.size())
                           ? mCategories[static_cast<size_t>(category)]
                           : std::string();
    mFields.note = note;
    mFields.saveWithImages = saveWithImages ? 1 : 0;
    return {true, Field::None};
}

}  // namespace vx
