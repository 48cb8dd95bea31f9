/*
 * Builds the paths of the adjustment profiles from a kind and a level, and checks that they and
 * the default CMYK profile exist. AdjustmentProfilePath puts the folder named in the string table
 * under the data folder. It adds a kind name from the string table and, for the first three kinds,
 * a signed level. CheckApplicationProfiles lists every expected path, logs each missing one and
 * shows a single error message.
 */
#include "colourmanagement/AdjustmentProfiles.h"

#include <string>
#include <system_error>
#include <vector>

#include "colourmanagement/ProfileCatalogue.h"
#include "platform/colour/ColourLog.h"
#include "platform/system/Folders.h"
#include "platform/system/Format.h"
#include "platform/system/Paths.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

constexpr int kLevelsPerKind = 3;

// Kind names are consecutive strings from IDS_TINT_BRIGHT, so each later kind maps to the next
// string.
std::string KindName(int kind) { return LoadString(IDS_TINT_BRIGHT + (kind - kTintBright)); }

}  // namespace

fs::path AdjustmentProfileFolder() {
    // The stored name ends in a separator.
    const fs::path folder = PathFromStored(LoadString(IDS_ADJUSTMENT_PROFILE_FOLDER));
    // A stored name ending in a separator has no filename part, so its parent path is used.
    return DataFolder() / (folder.has_filename() ? folder : folder.parent_path());
}

std::optional<fs::path> AdjustmentProfilePath(int kind, int level) {
    if (kind < kTintBright || kind > kTintShadow) return std::nullopt;
    std::string name = KindName(kind);
    if (kind <= kTintVivid) {
        if (level == 0) return std::nullopt;
        // %+d always writes the sign: level 2 appends "+2", level -1 appends "-1".
        name += FormatC("%+d", level);
    }
    return AdjustmentProfileFolder() / name;
}

bool CheckApplicationProfiles() {
    std::vector<fs::path> wanted;
    // Three kinds times six levels (-3 to +3 without 0) make 18 files; with the three below, 21 in
    // all. Every kind is in range and every level non-zero, so each optional dereferenced here
    // holds a path.
    for (int kind = kTintBright; kind <= kTintVivid; ++kind)
        for (int level = -kLevelsPerKind; level <= kLevelsPerKind; ++level)
            if (level != 0) wanted.push_back(*AdjustmentProfilePath(kind, level));
    wanted.push_back(*AdjustmentProfilePath(kTintGrayStable, 0));
    wanted.push_back(*AdjustmentProfilePath(kTintShadow, 0));
    wanted.push_back(AdjustmentProfileFolder() / "TV_sRGB");

    std::vector<std::string> missing;
    for (const fs::path& p : wanted) {
        std::error_code ec;
        // The error_code overload does not throw; any error counts as missing.
        if (!fs::is_regular_file(p, ec)) missing.push_back(PathText(p));
    }
    const std::string cmyk = LoadString(IDS_DEFAULT_CMYK_PROFILE);
    // The CMYK profile is looked up by name through the catalogue, not in the adjustment folder.
    if (!LocateProfileFile(cmyk)) missing.push_back(cmyk + " (colour directories)");
    if (missing.empty()) return true;
    for (const std::string& m : missing) LogColourError("application profile missing: " + m);
    Messages().Show(IDS_APPLICATION_PROFILES_MISSING, {}, Icon::Error, Buttons::Ok);
    return false;
}

}  // namespace vx
