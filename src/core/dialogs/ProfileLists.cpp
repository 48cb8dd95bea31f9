/*
 * Builds and searches the profile drop-down lists of the colour dialogs. FillInputProfileLists
 * reads the shared profile directory cache once and sorts each listing into the source list, the
 * RGB simulation list or the CMYK simulation list, putting the default profiles in front. The
 * lookup helpers map between entry indexes and the descriptions or file names the layout stores.
 * The intent texts are loaded on first use and kept.
 */
#include "dialogs/ProfileLists.h"

#include <optional>

#include "colourmanagement/ProfileCatalogue.h"
#include "colourmanagement/ProfileDirectoryCache.h"
#include "platform/colour/ColourProfile.h"
#include "platform/system/StringTable.h"
#include "platform/system/Utf8.h"

namespace vx {

int FindProfileComboItem(uint32_t classCode, const ProfileListModel& list, std::string_view description) {
    // Printer-class lists keep entry 0 for the recommended choice, so both the search and the
    // not-found answer start at 1 there. An empty or unknown description therefore selects entry 1
    // in such a list and entry 0 in any other.
    const int start = (classCode == kClassPrinter || list.IsPrinterClass()) ? 1 : 0;
    if (description.empty()) return start;
    for (size_t i = size_t(start); i < list.Size(); ++i)
        if (list.At(i).description == description) return int(i);
    return start;
}

std::string GetComboProfileFileName(const ProfileListModel& list, int index) {
    if (index < 0 || size_t(index) >= list.Size()) return {};
    return list.At(size_t(index)).fileName;
}

std::string GetComboProfileDescription(const ProfileListModel& list, int index) {
    const std::string name = GetComboProfileFileName(list, index);
    // The file name is passed only when it is non-empty. If no description comes back, the entry's
    // own text is used, and an index outside the list gives an empty string.
    if (std::optional<std::string> text =
            GetProfileDescriptionOrDefault(kClassPrinter, name.empty() ? std::nullopt : std::optional<std::string_view>(name)))
        return *text;
    return index >= 0 && size_t(index) < list.Size() ? list.At(size_t(index)).description : std::string();
}

bool ReadProfileDescription(const std::filesystem::path& path, std::string& description) {
    description.clear();
    const ColourProfile profile = OpenProfileByName(path.string());
    if (!profile) return false;
    GetProfileDescription(profile, description);
    return true;
}

namespace {

bool SameNameNoCase(const std::string& a, const std::string& b) {
    // Lengths are compared first, so EqualsNoCaseAscii only ever sees names of equal length.
    return a.size() == b.size() && EqualsNoCaseAscii(a, b);
}

// The facts of a default profile that the catalogue does not list (it lies elsewhere
// or is unusable): by opening it.
std::optional<ProfileListing> OpenedFacts(const std::string& name, uint32_t code) {
    // Returns nothing when the profile does not open. A default left without facts gets no device
    // class, so it is kept out of the simulation lists.
    const ColourProfile profile = OpenProfileOrDefault(name, code);
    if (!profile) return std::nullopt;
    ProfileListing p;
    p.fileName = name;
    GetProfileDescription(profile, p.description);
    p.deviceClass = profile.Header().deviceClass;
    p.colourSpace = profile.Header().colourSpace;
    return p;
}

}  // namespace

void FillInputProfileLists(InputProfileLists& lists) {
    const std::string rgbName = GetDefaultProfileName(kSpaceRgb).value_or(std::string(kDefaultRgbProfileFile));
    const std::string cmykName = GetDefaultProfileName(kSpaceCmyk).value_or(LoadString(IDS_DEFAULT_CMYK_PROFILE));
    // The defaults lead their lists; their places are kept while the catalogue is read
    // once, straight into the lists.
    ProfileListModel source, rgbSimulation, cmykSimulation;
    std::optional<ProfileListing> rgb, cmyk;
    source.Reserve(64);
    // Entry 0 is added with an empty description, which is filled in after the catalogue has been
    // read. The catalogue's own listing of the default is skipped below, so the default appears
    // only once.
    source.Add(std::string(), rgbName);
    SharedProfileDirectoryCache().Visit([&](const ProfileListing& p) {
        // A default's facts are taken from the first listing whose name matches exactly. The
        // duplicate skip below compares names without regard to case.
        if (!rgb && p.fileName == rgbName) rgb = p;
        if (!cmyk && p.fileName == cmykName) cmyk = p;
        if (p.colourSpace == kSpaceRgb) {
            if (SameNameNoCase(p.fileName, rgbName)) return;
            source.Add(p.description, p.fileName);
            // An RGB printer profile goes into both the source list and the RGB simulation list.
            if (p.deviceClass == kClassPrinter) rgbSimulation.Add(p.description, p.fileName);
        } else if (p.colourSpace == kSpaceCmyk && p.deviceClass == kClassPrinter) {
            if (!SameNameNoCase(p.fileName, cmykName)) cmykSimulation.Add(p.description, p.fileName);
        }
    });
    if (!rgb) rgb = OpenedFacts(rgbName, kSpaceRgb);
    if (!cmyk) cmyk = OpenedFacts(cmykName, kSpaceCmyk);

    std::string rgbText = rgb ? rgb->description : std::string();
    // The description falls back in order: the listed or opened description, then
    // GetProfileDescriptionOrDefault, then the bare file name.
    if (rgbText.empty()) rgbText = GetProfileDescriptionOrDefault(kSpaceRgb, rgbName).value_or(rgbName);
    source.SetDescription(0, rgbText);
    lists.source = std::move(source);
    // Both simulation lists are reset first, so calling this again does not add entries to the
    // earlier results.
    lists.rgbSimulation = ProfileListModel();
    // The default RGB profile leads the RGB simulation list only when its device class is printer.
    // The other RGB printer profiles follow in catalogue order.
    if (rgb && rgb->deviceClass == kClassPrinter) lists.rgbSimulation.Add(std::move(rgbText), rgbName);
    lists.rgbSimulation.Append(std::move(rgbSimulation));
    lists.cmykSimulation = ProfileListModel();
    if (cmyk && cmyk->deviceClass == kClassPrinter) lists.cmykSimulation.Add(cmyk->description, cmykName);
    lists.cmykSimulation.Append(std::move(cmykSimulation));
}

const std::vector<std::string>& IntentListTexts() {
    // Built on the first call from kIntentCount consecutive string ids, starting at
    // IDS_INTENT_PERCEPTUAL.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (int id = IDS_INTENT_PERCEPTUAL; id < IDS_INTENT_PERCEPTUAL + kIntentCount; ++id)
            t.push_back(LoadString(id));
        return t;
    }();
    return texts;
}

// Code 1 gives entry 0 and code 5 gives entry 4; codes 0 and 6 both fall back to entry 0.
int IntentEntryForCode(int code) { return code >= 1 && code <= kIntentCount ? code - 1 : 0; }

}  // namespace vx
