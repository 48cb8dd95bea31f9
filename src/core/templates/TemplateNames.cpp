/*
 * Text rules for template names and categories. MapTemplateCategory translates between built-in
 * key texts and display texts through parallel string-table ranges, and TemplateHasCategory tests
 * one entry of a ':'-separated category list. IsValidTemplateFileName, MakeStoredTemplateName and
 * CheckTemplatePathLength check and normalize a name the user typed before it is used on disk. The
 * last of these also explains a refusal in a message box.
 */
#include "templates/TemplateNames.h"

#include "model/TextAndPathHelpers.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "platform/system/Utf8.h"

namespace vx {
namespace {

/// A vocabulary: key ids run upward from firstKey, their display texts from firstDisplay.
struct Vocabulary {
    int firstKey;
    int firstDisplay;
};

// Each vocabulary relies on its key ids and display ids running in step: the key at offset i pairs
// with the display text at offset i.
constexpr Vocabulary kCategories{IDS_CATEGORY_KEY_BUSINESS, IDS_CATEGORY_BUSINESS};
constexpr Vocabulary kMasks{IDS_IMAGE_MASK_KEY_A_VERSION, IDS_IMAGE_MASK_A_VERSION};

// The search runs upward from the first id of the source range and stops at the first id whose
// text is empty. A match at offset i is replaced by the text at the same offset in the other
// range; e.g. a match at firstKey + 2 becomes the text of firstDisplay + 2.
bool MapIn(std::string& text, const Vocabulary& v, bool toDisplay) {
    const int from = toDisplay ? v.firstKey : v.firstDisplay;
    const int to = toDisplay ? v.firstDisplay : v.firstKey;
    for (int i = 0;; ++i) {
        const std::string& candidate = LoadString(from + i);
        if (candidate.empty()) return false;
        if (candidate == text) {
            text = LoadString(to + i);
            return true;
        }
    }
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// The list is walked one colon at a time and each whole entry is compared, so "Photo" matches
// "Travel:Photo" but not "Photos". An empty Category matches only an empty name.
bool TemplateHasCategory(std::string_view name, const TemplateInfo& info) {
    std::string_view rest = info.Category;
    for (;;) {
        const size_t colon = rest.find(':');
        if (rest.substr(0, colon) == name) return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

// Categories are searched before masks when both are asked for, and a text found among the
// categories is not looked up again. Any other table value maps nothing.
void MapTemplateCategory(std::string& text, int table, bool toDisplay) {
    if (table == kCategoriesAndImageMasks || table == kTemplateCategories)
        if (MapIn(text, kCategories, toDisplay)) return;
    if (table == kCategoriesAndImageMasks || table == kImageMasks) MapIn(text, kMasks, toDisplay);
}

bool IsValidTemplateFileName(std::string_view raw) {
    const std::string_view name = TrimBlanks(raw);
    // A name that is only the extension leaves no base name to store.
    if (name.empty() || EqualsNoCaseAscii(name, LoadString(IDS_TEMPLATE_EXTENSION))) return false;
    // Split as drive, folder, base name and extension; only the base name is examined.
    if (name.size() >= 2 && name[1] == ':') return false;
    for (char c : name)
        if (IsSeparator(c)) return false;
    // Only the last dot starts the extension, so "a.b" + extension has base "a.b", and a name
    // without a dot is all base. ".hidden" + extension has base ".hidden" and is refused.
    const size_t dot = name.rfind('.');
    const std::string_view base = name.substr(0, dot);
    if (base.empty() || base.front() == '.') return false;
    return base.find_first_of("\\/:,;*?<>|\"%") == std::string_view::npos;
}

// With extension text E, blanks around the name are trimmed and a trailing E in any letter case is
// replaced by E. So "  Foto" + E in capitals gives bare "Foto", name "Foto" + E and
// typedWithExtension true, while "Foto" alone gives the same name with the flag false.
StoredTemplateName MakeStoredTemplateName(std::string_view typed) {
    const std::string& extension = LoadString(IDS_TEMPLATE_EXTENSION);
    const std::string_view trimmed = TrimBlanks(typed);
    StoredTemplateName stored;
    stored.typedWithExtension =
        trimmed.size() >= extension.size() &&
        EqualsNoCaseAscii(trimmed.substr(trimmed.size() - extension.size()), extension);
    stored.bare =
        std::string(stored.typedWithExtension ? trimmed.substr(0, trimmed.size() - extension.size()) : trimmed);
    // One spelling on disk: a scan, a rename and the picture folder all agree on it.
    stored.name = stored.bare + extension;
    return stored;
}

bool CheckTemplatePathLength(std::string_view folder, std::string_view name, bool nameHasExtension) {
    // The extension counts only when it is still to be added. With a 4-character extension and no
    // extension typed, maxName is 64 - 4 = 60.
    const size_t extension = nameHasExtension ? 0 : CountDisplayChars(LoadString(IDS_TEMPLATE_EXTENSION));
    const size_t maxName = kMaxTemplateNameChars - extension;
    const size_t nameChars = CountDisplayChars(name);
    if (nameChars > maxName) {
        Messages().Show(IDS_TOO_MANY_CHARS, {static_cast<long long>(maxName)}, Icon::Warning, Buttons::Ok);
        return false;
    }
    // folder + separator + name + extension must fit the path limit.
    const size_t folderChars = CountDisplayChars(folder);
    const size_t fixedChars = folderChars + 1 + extension;
    if (fixedChars + nameChars <= kMaxTemplatePathChars) return true;
    // When folder, separator and extension leave room, the message names what is left; e.g. a
    // 200-character folder and a 4-character extension fix 205, so 50 remain. A folder of 251 or
    // more characters leaves no room, and the save is refused without a number.
    if (fixedChars < kMaxTemplatePathChars) {
        Messages().Show(IDS_TOO_MANY_CHARS, {static_cast<long long>(kMaxTemplatePathChars - fixedChars)}, Icon::Warning,
                        Buttons::Ok);
    } else {
        Messages().Show(IDS_TEMPLATE_NOT_SAVED, {}, Icon::Error, Buttons::Ok);
    }
    return false;
}

}  // namespace vx
