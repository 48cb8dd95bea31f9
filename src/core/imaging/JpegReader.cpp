/*
 * Reads JPEG headers and pixels through JpegDecompressor, from a path, an open stream or memory.
 * ReadJpegInfo keeps the APP1, APP5 and APP2 markers while reading the header, so the EFF test,
 * the Exif parse and the ICC check can look at them. It takes the resolution from Exif, then JFIF,
 * then 72. All decode paths meet in DecodeJpegFor, which reads the header, refuses colour spaces
 * other than grey, YCbCr and RGB, picks a DCT reduction, decodes into a 32-bit DibBuffer and then
 * scales to the target unless covering mode wants the rows as decoded. The overloads taking a
 * JpegDecompressor need one that is opened but has not read its header.
 */
#include "imaging/JpegReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>
#include <utility>

#include "imaging/CopyDib.h"
#include "imaging/ExifIfd.h"
#include "imaging/JpegDecompressor.h"
#include "platform/system/FourCC.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

/// An open JPEG file; read whole through a large buffer of its own, as libjpeg asks for
/// 4 KiB at a time, a system call each: thousands for a photograph.
class JpegFile {
public:
    // A failed fopen leaves mFile null, which operator bool reports. The large buffer is made only
    // when the whole file will be decoded, since a header read touches only the start of the file.
    JpegFile(const std::filesystem::path& path, bool whole) : mFile(std::fopen(path.c_str(), "rb")) {
        if (mFile && whole) {
            mBuffer.reset(new char[kBufferBytes]);
            // setvbuf is valid only before any other operation on the stream, so it is done here,
            // right after opening.
            std::setvbuf(mFile.get(), mBuffer.get(), _IOFBF, kBufferBytes);
        }
    }
    std::FILE* get() const { return mFile.get(); }
    explicit operator bool() const { return mFile != nullptr; }

private:
    static constexpr size_t kBufferBytes = size_t(1) << 18;
    std::unique_ptr<char[]> mBuffer;  // outlives the file, which closes first
    File mFile;
};

// The length test comes first so memcmp never reads past a marker shorter than the prefix. The
// lengths passed count the NULs that end the text, for example 8 for "EFFHEAD".
bool StartsWith(const jpeg_marker_struct* m, const char* text, size_t length) {
    return m->data_length >= length && std::memcmp(m->data, text, length) == 0;
}

bool IsEffJpeg(const jpeg_decompress_struct& info) {
    for (const jpeg_marker_struct* m = info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 5 && StartsWith(m, "EFFHEAD", 8)) return true;
    return false;
}

/// The first APP1 marker that is Exif; an XMP or other APP1 is not.
const jpeg_marker_struct* FindExifMarker(const jpeg_decompress_struct& info) {
    for (const jpeg_marker_struct* m = info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && StartsWith(m, "Exif\0\0", 6)) return m;
    return nullptr;
}

/// Pixels per inch from a density and its unit (inch or centimetre, truncated); both 0
/// for any other unit or when either value is 0.
std::pair<uint32_t, uint32_t> PerInch(uint32_t x, uint32_t y, bool centimetres) {
    // Centimetres become inches by × 2.54 in 64-bit integers, truncated: 118 per cm gives 118 ×
    // 254 / 100 = 299.
    if (centimetres) {
        x = uint32_t(uint64_t(x) * 254 / 100);
        y = uint32_t(uint64_t(y) * 254 / 100);
    }
    // Either value 0 zeroes both, so a caller need test only the first.
    if (x == 0 || y == 0) return {0, 0};
    return {x, y};
}

std::pair<uint32_t, uint32_t> Resolution(const ExifRecord& exif, const jpeg_decompress_struct& info) {
    std::pair<uint32_t, uint32_t> r{0, 0};
    // A missing unit tag means inches, the TIFF default.
    if (exif.resolutionUnit == 0 || exif.resolutionUnit == 2 || exif.resolutionUnit == 3)
        r = PerInch(exif.xResolution, exif.yResolution, exif.resolutionUnit == 3);
    // Only r.first is tested because PerInch returns both values 0 or neither. JFIF unit 1 is
    // inches and unit 2 is centimetres; unit 0 falls through to 72.
    if (r.first == 0 && info.saw_JFIF_marker && (info.density_unit == 1 || info.density_unit == 2))
        r = PerInch(info.X_density, info.Y_density, info.density_unit == 2);
    if (r.first == 0) r = {72, 72};
    return r;
}

// Takes the floor of the width ratio and maps it down to 8, 4, 2 or 1, so the reduced width never
// drops below the target. For example, 4000 wide for a 600 target gives ratio 6 and so 1/4, which
// is 1000 pixels. Height is ignored, and targetWidth must be at least 1.
int DenominatorFor(int imageWidth, int targetWidth) {
    const int ratio = imageWidth / targetWidth;
    return ratio >= 8 ? 8 : ratio >= 4 ? 4 : ratio >= 2 ? 2 : 1;
}

// The int16_t casts rely on callers having checked both sides against DibBuffer::kMaxSide. The
// result is null when Create leaves raw null, and the callers shown test for that.
DibBufferPtr NewBuffer(int width, int height) {
    Rect16 rect;
    rect.Set(0, 0, int16_t(width), int16_t(height));
    DibBuffer* raw = nullptr;
    DibBuffer::Create(&raw, 32, rect);
    return DibBufferPtr(raw);
}

}  // namespace

// Tries 8, then 4, then 2, and takes the first whose rounded-up sides reach the cover. For
// example, 6000 × 4000 for 800 × 600 fails at 8 (750 wide) and returns 4 (1500 × 1000).
int JpegCoveringDenominator(uint32_t imageWidth, uint32_t imageHeight, int coverWidth, int coverHeight) {
    // libjpeg rounds the reduced size up.
    for (int d : {8, 4, 2})
        if ((imageWidth + uint32_t(d) - 1) / uint32_t(d) >= uint32_t(std::max(coverWidth, 1)) &&
            (imageHeight + uint32_t(d) - 1) / uint32_t(d) >= uint32_t(std::max(coverHeight, 1)))
            return d;
    return 1;
}

bool ReadJpegInfo(JpegDecompressor& d, JpegFileInfo& out, int* messageId) {
    // Only these markers are kept for the lookups below: APP1 for Exif, APP5 for the EFF test and
    // APP2 for the ICC profile.
    if (!d.ReadHeader({JPEG_APP0 + 1, JPEG_APP0 + 5, JPEG_APP0 + 2})) {
        if (messageId) *messageId = IDS_FILE_NOT_READABLE;
        return false;
    }
    const jpeg_decompress_struct& info = d.Info();
    // This check runs before anything is stored, so the int16_t size casts below cannot wrap.
    if (info.image_width > uint32_t(DibBuffer::kMaxSide) ||
        info.image_height > uint32_t(DibBuffer::kMaxSide)) {
        if (messageId) *messageId = IDS_IMAGE_SIZE_OUT_OF_RANGE;
        return false;
    }

    // Resetting here stops fields from an earlier use of out, such as cmyk or the Exif record,
    // from surviving.
    out = JpegFileInfo{};
    ImageDescription& desc = out.description;
    if (IsEffJpeg(info)) {
        desc.codecType = FourCC("EFF ");
    } else {
        desc.codecType = FourCC("jpeg");
        out.cmyk = info.out_color_space == JCS_CMYK;
    }
    // StartsWith has proved at least 6 bytes, so skipping the prefix cannot wrap the length.
    if (const jpeg_marker_struct* exif = FindExifMarker(info))
        ParseExifIfd(out.exif, exif->data + 6, exif->data_length - 6);
    desc.width = int16_t(info.image_width);
    desc.height = int16_t(info.image_height);
    // This must follow the Exif parse, which supplies the first choice of resolution.
    std::tie(desc.hRes, desc.vRes) = Resolution(out.exif, info);
    desc.depth = uint16_t(info.num_components * 8);
    // The profile is read only to learn whether a complete one is present, and is then dropped.
    std::vector<uint8_t> profile;
    out.hasIccProfile = d.ReadIccProfile(profile);
    return true;
}

bool ReadJpegInfo(const std::filesystem::path& path, JpegFileInfo& info, int* messageId) {
    JpegFile file(path, false);
    JpegDecompressor d;
    if (!file || !d.Open(file.get())) {
        if (messageId) *messageId = IDS_FILE_NOT_READABLE;
        return false;
    }
    return ReadJpegInfo(d, info, messageId);
}

namespace {

// With `covering` the target only bounds the reduction: the decoded rows come back as
// they are, the caller scales them.
DibBufferPtr DecodeJpegFor(JpegDecompressor& d, const Rect16* target, bool covering, int& messageId) {
    // No markers are kept, because decoding does not look at them.
    if (!d.ReadHeader()) {
        messageId = d.MessageId();
        return nullptr;
    }
    const jpeg_decompress_struct& info = d.Info();
    if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
        info.jpeg_color_space != JCS_RGB) {
        messageId = IDS_IMAGE_FORMAT_UNSUPPORTED;  // CMYK and YCCK are not ours to decode
        return nullptr;
    }
    int targetWidth = 0;
    int targetHeight = 0;
    int denominator = 1;
    if (target) {
        targetWidth = std::max(1, target->Width());
        targetHeight = std::max(1, target->Height());
        // The plain mode clamps the width into int range before DenominatorFor divides it.
        denominator = covering ? JpegCoveringDenominator(info.image_width, info.image_height, targetWidth, targetHeight)
                               : DenominatorFor(int(std::min<JDIMENSION>(info.image_width, 65535)), targetWidth);
    }
    if (!d.PrepareOutput(denominator)) {
        messageId = d.MessageId();
        return nullptr;
    }
    // The output size is known only after PrepareOutput has applied the reduction.
    if (info.output_width > uint32_t(DibBuffer::kMaxSide) ||
        info.output_height > uint32_t(DibBuffer::kMaxSide)) {
        messageId = IDS_IMAGE_FORMAT_UNSUPPORTED;
        return nullptr;
    }
    DibBufferPtr decoded = NewBuffer(int(info.output_width), int(info.output_height));
    if (!decoded) {
        messageId = IDS_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    if (!d.ReadPicture(decoded.get())) {
        messageId = d.MessageId();
        return nullptr;
    }
    const Rect16 rect = DibBuffer::GetRect(decoded.get());
    // Covering mode and an exact size match return the decoded rows. Otherwise CopyDib scales into
    // a buffer of exactly the target size.
    if (!target || covering || (rect.Width() == targetWidth && rect.Height() == targetHeight)) return decoded;
    DibBufferPtr scaled = NewBuffer(targetWidth, targetHeight);
    if (!scaled || !CopyDib(decoded.get(), scaled.get())) {
        messageId = IDS_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    return scaled;
}

}  // namespace

DibBufferPtr DecodeJpeg(JpegDecompressor& d, const Rect16* target, int& messageId) {
    return DecodeJpegFor(d, target, false, messageId);
}

DibBufferPtr DecodeJpegCovering(const std::filesystem::path& path, const Rect16& cover, int& messageId) {
    JpegFile file(path, true);
    if (!file) {
        messageId = IDS_FILE_NOT_READABLE;
        return nullptr;
    }
    JpegDecompressor d;
    if (!d.Open(file.get())) {
        messageId = d.MessageId();
        return nullptr;
    }
    return DecodeJpegFor(d, &cover, true, messageId);
}

// The decompressor lives only for this call. The stream belongs to the caller and is not closed
// here.
DibBufferPtr DecodeJpegStream(std::FILE* file, const Rect16* target, int& messageId) {
    JpegDecompressor d;
    if (!d.Open(file)) {
        messageId = d.MessageId();
        return nullptr;
    }
    return DecodeJpeg(d, target, messageId);
}

DibBufferPtr DecodeJpegFile(const std::filesystem::path& path, const Rect16* target,
                            int& messageId) {
    JpegFile file(path, true);
    if (!file) {
        messageId = IDS_FILE_NOT_READABLE;
        return nullptr;
    }
    return DecodeJpegStream(file.get(), target, messageId);
}

// There is no target, so the picture decodes at full size, and the reason for any failure is
// discarded.
DibBufferPtr DecodeJpegFromMemory(const uint8_t* data, size_t length) {
    JpegDecompressor d;
    int messageId = 0;
    if (!d.Open(data, length)) return nullptr;
    return DecodeJpeg(d, nullptr, messageId);
}

bool LoadJpegIccProfile(const std::filesystem::path& path, std::vector<uint8_t>& profile) {
    profile.clear();
    JpegFile file(path, false);
    if (!file) return false;
    JpegDecompressor d;
    // The steps short-circuit: the header is read, keeping only APP2, only after Open succeeds,
    // and the profile only after that.
    return d.Open(file.get()) && d.ReadHeader({JPEG_APP0 + 2}) && d.ReadIccProfile(profile);
}

}  // namespace vx
