/*
 * Turns one numbered field of an image item into display text: file facts, the pixel description,
 * colour profiles and EXIF values. FormatField dispatches on the field number, and the helpers map
 * raw EXIF codes to string-table ids or formatted numbers. Fields without data give empty text.
 */
#include "model/CImageInfoFormatter.h"

#include <chrono>
#include <ctime>
#include <string_view>
#include <utility>

#include "model/CImageObj.h"
#include "model/ProfileDescriptions.h"
#include "platform/system/Format.h"
#include "platform/system/FourCC.h"
#include "platform/system/LocalDates.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {

// GetUseZelFile() of 2 or more wins over everything; otherwise a profile use other than 1 shows
// the stored source profile name, and only 1 shows the embedded profile's description.
std::string SourceProfileText(const CImageObj& item) {
    if (item.GetUseZelFile() >= 2) return ZelWorkingSpaceDescription();
    if (item.GetProfileUseEmbed() != 1) return item.GetSourceProfile();
    return EmbeddedProfileDescription(item);
}

/// Local time as the user's short date and time without seconds.
std::string LocalDateTime(CImageObj::Time time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r fails for a time it cannot convert, and the field is then empty.
    if (!localtime_r(&t, &local)) return {};
    return ShortDateTimeText(local);
}

std::string FileSize(uint64_t size) {
    constexpr uint64_t kMegabyte = 1048576;
    // Sizes below a megabyte are counted in tenths of a kilobyte, truncated: 1536 bytes gives t =
    // 15, passed as 1 and 5.
    if (size < kMegabyte) {
        const uint64_t t = size * 10 / 1024;
        return MessageText(IDS_SIZE_KB, {static_cast<long long>(t / 10), static_cast<long long>(t % 10)});
    }
    // Dividing by 1024 first keeps the times-ten from overflowing: 1572864 bytes gives 1536 x 10 /
    // 1024 = 15, passed as 1 and 5.
    const uint64_t t = size / 1024 * 10 / 1024;
    return MessageText(IDS_SIZE_MB, {static_cast<long long>(t / 10), static_cast<long long>(t % 10)});
}

std::string ExifVersion(const ExifRecord& exif) {
    const auto& v = exif.exifVersion;
    // A zero byte anywhere means no version; otherwise the first two and last two bytes are joined
    // by a dot, so the characters 0, 2, 3, 0 give 02.30.
    for (uint8_t c : v)
        if (c == 0) return {};  // no version was read
    return std::string{char(v[0]), char(v[1]), '.', char(v[2]), char(v[3])};
}

int LightSourceText(uint16_t value) {
    // Codes not listed, including 0, 5 to 8 and 16, fall to the unknown text.
    switch (value) {
        case 1: return IDS_LIGHT_SOURCE_DAYLIGHT;
        case 2: return IDS_LIGHT_SOURCE_FLUORESCENT;
        case 3: return IDS_LIGHT_SOURCE_TUNGSTEN;
        case 4: return IDS_LIGHT_SOURCE_FLASH;
        case 9: return IDS_LIGHT_SOURCE_FINE_WEATHER;
        case 10: return IDS_LIGHT_SOURCE_CLOUDY;
        case 11: return IDS_LIGHT_SOURCE_SHADE;
        case 12: return IDS_LIGHT_SOURCE_DAYLIGHT_FLUORESCENT;
        case 13: return IDS_LIGHT_SOURCE_DAY_WHITE_FLUORESCENT;
        case 14: return IDS_LIGHT_SOURCE_COOL_WHITE_FLUORESCENT;
        case 15: return IDS_LIGHT_SOURCE_WHITE_FLUORESCENT;
        case 17: return IDS_LIGHT_SOURCE_STANDARD_A;
        case 18: return IDS_LIGHT_SOURCE_STANDARD_B;
        case 19: return IDS_LIGHT_SOURCE_STANDARD_C;
        case 20: return IDS_LIGHT_SOURCE_D55;
        case 21: return IDS_LIGHT_SOURCE_D65;
        case 22: return IDS_LIGHT_SOURCE_D75;
        case 23: return IDS_LIGHT_SOURCE_D50;
        case 24: return IDS_LIGHT_SOURCE_ISO_STUDIO_TUNGSTEN;
        case 255: return IDS_LIGHT_SOURCE_OTHER;
        default: return IDS_LIGHT_SOURCE_UNKNOWN;
    }
}

std::string ExposureTime(uint32_t numerator, uint32_t denominator) {
    // Zero time is checked before the zero denominator, so 0/0 shows 0sec.
    if (numerator == 0) return "0sec";
    if (denominator == 0) return {};  // n/0 is no time
    // A second or more is shown as a decimal, 5/2 as 2.5 sec; a shorter time as a reciprocal,
    // 1/250 as 1/250.0 sec and 10/25 as 1/2.50 sec.
    if (numerator >= denominator) return FormatC("%.1f sec", double(numerator) / denominator);
    const double q = double(denominator) / numerator;
    return FormatC(q >= 10.0 ? "1/%.1f sec" : "1/%.2f sec", q);
}

int WhiteBalanceText(uint16_t v) {
    return v == 0 ? IDS_WHITE_BALANCE_AUTO : v == 1 ? IDS_WHITE_BALANCE_MANUAL : IDS_WHITE_BALANCE_UNKNOWN;
}
int ContrastText(uint16_t v) {
    return v == 1 ? IDS_CONTRAST_SOFT : v == 2 ? IDS_CONTRAST_HARD : IDS_CONTRAST_NORMAL;
}
int SaturationText(uint16_t v) {
    return v == 1 ? IDS_SATURATION_LOW : v == 2 ? IDS_SATURATION_HIGH : IDS_SATURATION_NORMAL;
}

/// The first flash text: fired or not, and with or without red-eye reduction.
std::string FlashFired(uint8_t flash) {
    // Bit 0 says whether the flash fired and bit 6 whether red-eye reduction was on.
    if (!(flash & 0x01)) return LoadString(IDS_FLASH_NOT_FIRED);
    return LoadString(IDS_FLASH_FIRED) + " " +
           LoadString(flash & 0x40 ? IDS_FLASH_RED_EYE_REDUCTION : IDS_FLASH_NO_RED_EYE_REDUCTION);
}

/// The second flash text: the flash mode, only when it fired.
std::string FlashMode(uint8_t flash) {
    if (!(flash & 0x01)) return {};
    static constexpr int kModes[] = {IDS_FLASH_COMPULSORY_UNKNOWN, IDS_FLASH_COMPULSORY_FIRED,
                                     IDS_FLASH_COMPULSORY_SUPPRESSED, IDS_FLASH_AUTO_MODE};
    // Bits 3 and 4 pick the mode: 0x18 gives index 3, the auto mode text.
    return LoadString(kModes[(flash >> 3) & 3]);
}

}  // namespace

std::string CImageInfoFormatter::FormatField(int field) const {
    const ExifRecord& exif = mItem.GetExif();
    const std::optional<ImageDescription>& description = mItem.GetDescription();
    switch (field) {
        case 0: return FormatC("%d", int(mItem.GetLabelNumber()));
        case 1: return mItem.GetFilePath().filename().string();
        case 2: return LocalDateTime(mItem.GetCreationTime());
        case 3: return LocalDateTime(mItem.GetLastWriteTime());
        case 4: return FileSize(mItem.GetFileSize());
        case 5: return FourCCText(mItem.GetFileType());
        case 6:
            // Fields 6 and 7 are empty while the item has no description.
            if (!description) return {};
            return MessageText(IDS_PIXEL_SIZE, {static_cast<long long>(description->width),
                                                static_cast<long long>(description->height)});
        case 7:
            if (!description) return {};
            return MessageText(IDS_PIXELS_PER_INCH, {static_cast<long long>(description->hRes)});
        case 8: return SourceProfileText(mItem);
        // The simulation profile is shown only while colour proofing is on.
        case 9: return mItem.GetColorProof() != 0 ? mItem.GetSimulationProfile() : std::string();
        case 10: return exif.maker;
        case 11: return exif.model;
        case 12: return ExifVersion(exif);
        case 13: return exif.dateTimeOriginal;
        case 14: return exif.dateTimeDigitized;
        case 15: return LoadString(LightSourceText(exif.lightSource));
        case 16: return ExposureTime(exif.exposureTimeNumerator, exif.exposureTimeDenominator);
        case 17: return FormatC("%.2f", exif.exposureBiasValue);
        case 18: return FormatC("%.2f", exif.fNumber);
        case 19: return FormatC("%d", int(exif.isoSpeedRatings));
        case 20: return LoadString(WhiteBalanceText(exif.whiteBalance));
        case 21: return LoadString(exif.colorSpace == 1 ? IDS_COLOR_SPACE_SRGB : IDS_COLOR_SPACE_OTHER);
        case 22: return LoadString(ContrastText(exif.contrast));
        case 23: return LoadString(SaturationText(exif.saturation));
        case 24: return FlashFired(uint8_t(exif.flash));  // the low byte holds the bits shown
        case 25: return FlashMode(uint8_t(exif.flash));
        default: return {};
    }
}

}  // namespace vx
