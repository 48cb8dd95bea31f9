/*
 * Finds and opens colour profiles by file name, path or description, and supplies default profile
 * names per colour space or device class. Bare names go through the shared profile directory
 * cache, while names containing a slash are checked as files. Each open goes through KeepValid,
 * which logs and drops a profile that opens but is not valid. Description lookups also go through
 * the cache, or fall back to opening the file and reading its description.
 */
#include "colourmanagement/ProfileCatalogue.h"

#include <system_error>

#include "colourmanagement/DeviceProfiles.h"
#include "platform/colour/ColourLog.h"
#include "platform/colour/ProgramProfiles.h"
#include "platform/system/FourCC.h"
#include "platform/system/StringTable.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

constexpr uint32_t kMediaTag = FourCC("mdea");
constexpr size_t kMediaTagLimit = 512;

// Only a forward slash makes a path; a name with only backslashes is looked up as a bare name.
bool IsBareName(std::string_view name) { return name.find('/') == std::string_view::npos; }

// An empty profile passes through without a log entry; only a non-empty, invalid one is logged and
// replaced by an empty profile.
ColourProfile KeepValid(ColourProfile profile, std::string_view what) {
    if (profile && !profile.IsValid()) {
        LogColourError("not a usable profile: " + std::string(what));
        return {};
    }
    return profile;
}

}  // namespace

std::optional<fs::path> LocateProfileFile(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return std::nullopt;
    if (IsBareName(nameOrPath)) return SharedProfileDirectoryCache().Locate(nameOrPath);
    std::error_code ec;
    fs::path path(nameOrPath);
    // A path that is not a regular file, or whose check fails, gives nullopt without logging;
    // OpenProfileByName does the logging.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

ColourProfile OpenProfileByName(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return {};
    std::optional<fs::path> path = LocateProfileFile(nameOrPath);
    if (!path) {
        LogColourError("no profile file " + std::string(nameOrPath));
        return {};
    }
    return KeepValid(ColourProfile::OpenFile(*path), nameOrPath);
}

ColourProfile OpenProfileFromMemory(std::span<const uint8_t> bytes) {
    return KeepValid(ColourProfile::OpenMemory(bytes), "profile data in memory");
}

ColourProfile OpenProfileOrDefault(std::string_view name, uint32_t classCode) {
    // A given name never falls back to the default, even when it cannot be opened.
    if (!name.empty()) return OpenProfileByName(name);
    std::optional<std::string> fallback = GetDefaultProfileName(classCode);
    if (!fallback) return {};
    return OpenProfileByName(*fallback);
}

ColourProfile OpenEmbeddedMonitorProfile() {
    return KeepValid(OpenProgramProfile(kZelMonitorProfileResource), "the Zel working space");
}

bool GetProfileDescription(const ColourProfile& profile, std::string& text) {
    text.clear();
    // An empty profile counts as success with empty text; only a profile without a readable
    // description fails.
    if (!profile) return true;
    std::optional<std::string> description = profile.Description();
    if (!description) return false;
    text = std::move(*description);
    return true;
}

std::optional<std::string> FindProfileFileByDescription(std::string_view description) {
    if (description.empty()) return std::nullopt;
    return SharedProfileDirectoryCache().FindByDescription(description);
}

std::optional<std::string> GetProfileDescriptionOrDefault(uint32_t classCode,
                                                          std::optional<std::string_view> fileName) {
    const std::optional<std::string> fallback = GetDefaultProfileName(classCode);
    // A file name is tried first and the class default second; without a file name only the
    // default is tried, and without either the empty name opens nothing.
    std::string tried = fileName ? std::string(*fileName) : fallback.value_or("");
    ColourProfile profile = OpenProfileByName(tried);
    if (!profile && fileName && fallback) {
        tried = *fallback;
        profile = OpenProfileByName(tried);
    }
    if (profile) {
        std::string text;
        // The result is ignored, so an unreadable description gives empty text rather than
        // nullopt.
        GetProfileDescription(profile, text);
        return text;
    }
    // When nothing opens but the file is found, its name without extension is returned.
    if (std::optional<fs::path> path = LocateProfileFile(tried)) return path->stem().string();
    return std::nullopt;
}

std::string GetEmbeddedProfileDescription() {
    std::string text;
    GetProfileDescription(OpenEmbeddedMonitorProfile(), text);
    return text;
}

std::optional<std::string> GetDefaultProfileName(uint32_t classCode) {
    // The RGB space and the printer class share the default RGB file; the monitor class asks the
    // preference, and other codes have no default.
    switch (classCode) {
        case kSpaceRgb:
        case kClassPrinter: return std::string(kDefaultRgbProfileFile);
        case kSpaceCmyk: return LoadString(IDS_DEFAULT_CMYK_PROFILE);
        case kClassMonitor: return GetMonitorProfileName();
        default: return std::nullopt;
    }
}

std::optional<std::string> GetDefaultProfileNameForMode(int colourMode) {
    if (colourMode == kColourModeCmyk) return GetDefaultProfileName(kSpaceCmyk);
    if (colourMode == kColourModeRgb) return GetDefaultProfileName(kSpaceRgb);
    return std::nullopt;
}

bool ProfileFileExists(std::string_view description) {
    std::optional<std::string> file = FindProfileFileByDescription(description);
    // Both steps must succeed: the description must map to a file name, and that name must locate
    // a file.
    return file && LocateProfileFile(*file);
}

bool IsProfileWithoutMdeaTag(std::string_view description) {
    std::optional<std::string> file = FindProfileFileByDescription(description);
    if (!file) return false;
    ColourProfile profile = OpenProfileByName(*file);
    if (!profile) return false;
    // True only when the profile opens and RawTag finds no media tag; an unknown description or a
    // file that cannot be opened gives false.
    return !profile.RawTag(kMediaTag, kMediaTagLimit);
}

std::vector<ProfileListing> ListProfiles() { return SharedProfileDirectoryCache().List(); }

}  // namespace vx
