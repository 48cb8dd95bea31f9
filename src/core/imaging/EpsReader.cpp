/*
 * Reads EPS files whose PostScript carries an "%ImageData:" line. Each public entry opens its own
 * EpsFile, and ReadImageData checks the EPSF-3.0 header and parses the seven numbers before
 * anything else. DecodeEpsImage then finds "%%BeginBinary:" and decodes either a JPEG of the given
 * byte count or rows of channel planes into 4-byte pixels, adds the clipping path as alpha for
 * grey and RGB, and scales the result. The "%BeginPhotoshop:" hex block supplies resolution,
 * clipping path and thumbnail, and "%%BeginICCProfile:" supplies the profile. Keyword searches
 * only run forward, so each search that can follow another rewinds first.
 */
#include "imaging/EpsReader.h"

#include <algorithm>
#include <memory>
#include <new>

#include "imaging/DecodeTarget.h"
#include "imaging/EmbeddedThumbnail.h"
#include "imaging/EpsClipMask.h"
#include "imaging/EpsFile.h"
#include "imaging/ImageResources.h"
#include "imaging/JpegDecompressor.h"
#include "imaging/TiffMemoryStream.h"
#include "imaging/TiffReader.h"
#include "platform/system/FourCC.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {

// The data line is searched only after this header, so an "%ImageData:" before it is not found.
constexpr char kEpsfHeader[] = "%!PS-Adobe-3.0 EPSF-3.0";
constexpr char kImageDataKeyword[] = "%ImageData:";
constexpr char kPhotoshopKeyword[] = "%BeginPhotoshop:";
constexpr char kBinaryKeyword[] = "%%BeginBinary:";
constexpr char kIccKeyword[] = "%%BeginICCProfile:";
constexpr uint16_t kResolutionResource = 1005;
constexpr uint16_t kThumbnailResource = 1036;
// Planes are read and converted in bands of about this size.
constexpr size_t kBandBytes = 1u << 20;

// Unreadable maps to IDS_FILE_NOT_READABLE and Unsupported to IDS_IMAGE_FORMAT_UNSUPPORTED in
// MessageFor; None means the values were accepted.
enum class Refusal { None, Unreadable, Unsupported };

int MessageFor(Refusal refusal) {
    return refusal == Refusal::Unsupported ? IDS_IMAGE_FORMAT_UNSUPPORTED : IDS_FILE_NOT_READABLE;
}

// Leaves the position just after the 64 bytes (or fewer) read behind "%ImageData:", and fills
// `values` in EpsImageDataField order. For example, "100 50 8 3 0 100 1" gives 100 columns, 50
// rows, depth 8, RGB mode, no pad channels, block size 100 and binary format.
Refusal ReadImageData(EpsFile& file, EpsImageData& values) {
    // PostScript without picture data of this kind (a drawing, an older EPS) is a kind
    // not read here; a file that is no PostScript at all is damaged.
    uint8_t magic[2] = {};
    const bool postScript = file.Read(magic, 2) && magic[0] == '%' && magic[1] == '!';
    // The magic check moved the position; the header search must start again at the PostScript's
    // first byte.
    file.Rewind();
    if (!file.FindKeyword(kEpsfHeader) || !file.FindKeyword(kImageDataKeyword))
        return postScript ? Refusal::Unsupported : Refusal::Unreadable;
    uint8_t line[64];
    // The buffer may run past the end of the line, since digit runs are taken from whatever bytes
    // follow the keyword, up to 64 of them.
    const size_t length = size_t(std::min<uint64_t>(sizeof line, file.Remaining()));
    if (!file.Read(line, length)) return Refusal::Unreadable;
    // Seven runs of digits, each a whole number in 16 bits.
    size_t at = 0;
    for (int16_t& value : values) {
        while (at < length && (line[at] < '0' || line[at] > '9')) ++at;
        // Fewer than seven numbers in the bytes read counts as damage, not as an unsupported kind.
        if (at == length) return Refusal::Unreadable;
        int32_t v = 0;
        for (; at < length && line[at] >= '0' && line[at] <= '9'; ++at) {
            v = v * 10 + (line[at] - '0');
            // Checked digit by digit, so v never leaves int32 range however long the run is.
            if (v > 32767) return Refusal::Unsupported;
        }
        value = int16_t(v);
    }
    const int mode = values[kEpsMode];
    // Each plane row must hold a whole row of samples (block size at least columns). Formats 1 and
    // 2 are binary and hex planes, and 3 to 6 go to the JPEG path in DecodePixels.
    if (values[kEpsDepth] != 8 || (mode != 1 && mode != 3 && mode != 4) || values[kEpsColumns] < 1 ||
        values[kEpsRows] < 1 || values[kEpsBlockSize] < values[kEpsColumns] || values[kEpsFormat] < 1 ||
        values[kEpsFormat] > 6)
        return Refusal::Unsupported;
    return Refusal::None;
}

bool ReadPhotoshopBlock(EpsFile& file, std::vector<uint8_t>& block) {
    file.Rewind();
    return file.ReadHexBlock(kPhotoshopKeyword, block);
}

// False, with the outputs possibly already overwritten, when resource 1005 is missing, shorter
// than 10 bytes, or has a zero value; callers then fall back to 72.
bool Resolution(std::span<const uint8_t> resources, uint32_t& horizontal, uint32_t& vertical) {
    const std::optional<ImageResource> r = FindImageResource(resources, kResolutionResource);
    // Integer parts of the 16.16 horizontal (offset 0) and vertical (offset 8) values.
    if (!r || r->data.size() < 10) return false;
    horizontal = BigEndianValue(r->data.data(), 2);
    vertical = BigEndianValue(r->data.data() + 8, 2);
    return horizontal > 0 && vertical > 0;
}

/// The JPEG of the pixel data; CMYK data comes out as C,M,Y,K bytes. Null when it is
/// damaged, of another kind than the mode says, or not of the described size.
DibBufferPtr DecodeJpegData(const uint8_t* data, size_t length, const EpsImageData& v) {
    // Only mode 4 is CMYK; grey and RGB both take the BGRA output that PrepareOutput asks for by
    // default.
    const bool cmyk = v[kEpsMode] == 4;
    JpegDecompressor d;
    if (!d.Open(data, length) || !d.ReadHeader()) return nullptr;
    const jpeg_decompress_struct& info = d.Info();
    if (info.image_width != JDIMENSION(v[kEpsColumns]) || info.image_height != JDIMENSION(v[kEpsRows]))
        return nullptr;
    const bool cmykData = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // A CMYK file whose JPEG is not CMYK or YCCK, or the reverse, is refused rather than
    // converted.
    if (cmyk != cmykData || !d.PrepareOutput(1)) return nullptr;
    // Set after PrepareOutput: libjpeg works the output out again when it starts.
    if (cmyk) d.Info().out_color_space = JCS_CMYK;
    // Both BGRA and CMYK output have four components, which matches what ReadPicture requires of
    // the buffer.
    DibBufferPtr picture = NewDibBuffer(v[kEpsColumns], v[kEpsRows]);
    if (!picture || !d.ReadPicture(picture.get())) return nullptr;
    return picture;
}

/// Grey, RGB or CMYK pixels from rows of channel planes (block size bytes each, pad
/// planes after them), binary or hexadecimal.
bool DecodePlanes(EpsFile& file, const EpsImageData& v, DibBuffer* picture) {
    const size_t columns = size_t(v[kEpsColumns]);
    const size_t block = size_t(v[kEpsBlockSize]);
    const int mode = v[kEpsMode];
    // Example: mode 3, one pad channel and block size 100 give 400 bytes per row. That makes
    // bandRows = 1048576 / 400 = 2621, clamped to the row count.
    const size_t rowBytes = size_t(mode + v[kEpsPadChannels]) * block;
    const bool hex = v[kEpsFormat] == 2;
    // At least one row per band even when a single row exceeds kBandBytes, and never more rows
    // than the picture has.
    const size_t bandRows = std::clamp<size_t>(kBandBytes / rowBytes, 1, size_t(v[kEpsRows]));
    std::unique_ptr<uint8_t[]> band(new (std::nothrow) uint8_t[bandRows * rowBytes]);
    if (!band) return false;
    uint8_t* out = DibBuffer::GetBits(picture);
    for (size_t first = 0, rows = size_t(v[kEpsRows]); first < rows; first += bandRows) {
        const size_t count = std::min(bandRows, rows - first);
        // Format 2 reads two hex digits per byte, and any other format here (1) reads raw bytes.
        if (!(hex ? file.ReadHex(band.get(), count * rowBytes) : file.Read(band.get(), count * rowBytes)))
            return false;
        for (size_t r = 0; r < count; ++r) {
            const uint8_t* p = band.get() + r * rowBytes;
            if (mode == 1) {
                // Grey spreads the single sample to B, G and R and writes opaque alpha.
                for (size_t x = 0; x < columns; ++x, out += 4) {
                    out[0] = out[1] = out[2] = p[x];
                    out[3] = 255;
                }
            } else if (mode == 3) {
                // Plane order in the file is red, green, blue, each block bytes long; the pixel is
                // written as B,G,R,A.
                const uint8_t* green = p + block;
                const uint8_t* blue = p + 2 * block;
                for (size_t x = 0; x < columns; ++x, out += 4) {
                    out[0] = blue[x];
                    out[1] = green[x];
                    out[2] = p[x];
                    out[3] = 255;
                }
            } else {
                // CMYK copies its four planes straight into bytes 0 to 3, with no alpha.
                for (size_t x = 0; x < columns; ++x, out += 4)
                    for (size_t c = 0; c < 4; ++c) out[c] = p[c * block + x];
            }
        }
    }
    return true;
}

// Sets messageId only on failure.
DibBufferPtr DecodePixels(EpsFile& file, const EpsImageData& v, int& messageId) {
    uint64_t count = 0;
    file.Rewind();
    // The count is the number on the keyword's line; reading then continues past two line ends,
    // where the data is expected to begin.
    if (!file.FindKeyword(kBinaryKeyword, &count, 2)) {
        messageId = IDS_FILE_NOT_READABLE;
        return nullptr;
    }
    // JPEG data needs the byte count; a count of 0 or one larger than the rest of the PostScript
    // is damage.
    if (v[kEpsFormat] >= 3) {
        std::vector<uint8_t> data;
        if (count == 0 || count > file.Remaining()) {
            messageId = IDS_FILE_NOT_READABLE;
            return nullptr;
        }
        data.resize(size_t(count));
        DibBufferPtr picture;
        if (file.Read(data.data(), data.size())) picture = DecodeJpegData(data.data(), data.size(), v);
        if (!picture) {
            messageId = IDS_FILE_NOT_READABLE;
            return nullptr;
        }
        // The JPEG's CMYK samples are stored inverted, so every byte is turned back to plain
        // C,M,Y,K.
        if (v[kEpsMode] == 4) InvertPixelBytes(picture.get());
        return picture;
    }
    DibBufferPtr picture = NewDibBuffer(v[kEpsColumns], v[kEpsRows]);
    if (!picture) {
        messageId = IDS_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    if (!DecodePlanes(file, v, picture.get())) {
        messageId = IDS_FILE_NOT_READABLE;
        return nullptr;
    }
    return picture;
}

}  // namespace

// `description` is written only after all checks pass. A missing or unusable resolution block
// gives 72 on both axes.
bool ReadEpsInfo(const std::filesystem::path& path, ImageDescription& description, bool& hasIccProfile,
                 int* messageId) {
    EpsFile file;
    EpsImageData values{};
    const Refusal refusal = file.Open(path) ? ReadImageData(file, values) : Refusal::Unreadable;
    if (refusal != Refusal::None) {
        if (messageId) *messageId = MessageFor(refusal);
        return false;
    }
    uint32_t horizontal = 72;
    uint32_t vertical = 72;
    std::vector<uint8_t> block;
    if (!ReadPhotoshopBlock(file, block) || !Resolution(block, horizontal, vertical)) horizontal = vertical = 72;
    file.Rewind();
    // Reuses `block` only to find out whether a profile block exists; its contents are not kept.
    hasIccProfile = file.ReadHexBlock(kIccKeyword, block);

    description = ImageDescription{};
    description.codecType = FourCC("raw ");
    description.width = values[kEpsColumns];
    description.height = values[kEpsRows];
    description.hRes = horizontal;
    description.vRes = vertical;
    // Eight bits per channel times the mode: 8 for grey, 24 for RGB, 32 for CMYK.
    description.depth = uint16_t(values[kEpsDepth] * values[kEpsMode]);
    description.epsImageData = values;
    return true;
}

DibBufferPtr DecodeEpsImage(const std::filesystem::path& path, const Rect16* target, int& messageId) {
    EpsFile file;
    if (!file.Open(path)) {
        messageId = IDS_FILE_NOT_READABLE;
        return nullptr;
    }
    EpsImageData values{};
    if (const Refusal refusal = ReadImageData(file, values); refusal != Refusal::None) {
        messageId = MessageFor(refusal);
        return nullptr;
    }
    DibBufferPtr picture = DecodePixels(file, values, messageId);
    if (!picture) return nullptr;
    // Grey and RGB pixels come with full alpha, which the clipping path narrows. CMYK
    // pictures keep their black plane in byte 3: no mask for them.
    std::vector<uint8_t> block;
    std::vector<uint8_t> mask;
    if (values[kEpsMode] != 4 && ReadPhotoshopBlock(file, block) &&
        BuildEpsClipMask(block, values[kEpsColumns], values[kEpsRows], mask)) {
        // Byte 3 of each 4-byte pixel is alpha; mask byte i goes to pixel i in buffer order.
        uint8_t* alpha = DibBuffer::GetBits(picture.get()) + 3;
        for (size_t i = 0; i < mask.size(); ++i) alpha[i * 4] = mask[i];
    }
    // ScaleToTarget receives messageId to report its own failures.
    return ScaleToTarget(std::move(picture), target, messageId);
}

DibBufferPtr ReadEpsThumbnail(const std::filesystem::path& path) {
    EpsFile file;
    if (!file.Open(path)) return nullptr;
    // A DOS header with a TIFF preview wins; the Photoshop resource is tried only without one.
    if (file.Dos() && file.Dos()->tiffLength > 0) {
        std::vector<uint8_t> tiff(size_t(file.Dos()->tiffLength));
        if (!file.ReadAt(file.Dos()->tiffOffset, tiff.data(), tiff.size())) return nullptr;
        TiffMemoryStream stream = TiffMemoryStream::ForReading(tiff.data(), tiff.size());
        TiffFile handle = OpenTiffFromMemory(stream);
        ImageDescription d;
        bool icc = false;
        // The size is checked from the TIFF's description before any pixel is decoded.
        if (!handle || !DescribeTiff(handle.get(), d, icc) || d.width > kMaxThumbnailSide ||
            d.height > kMaxThumbnailSide)
            return nullptr;
        int messageId = 0;
        return DecodeTiff(handle.get(), messageId);
    }
    std::vector<uint8_t> block;
    if (!ReadPhotoshopBlock(file, block)) return nullptr;
    const std::optional<ImageResource> r = FindImageResource(block, kThumbnailResource);
    if (!r) return nullptr;
    // The JPEG starts at the first FF D8, behind the thumbnail's own header.
    const uint8_t soi[2] = {0xFF, 0xD8};
    const auto start = std::search(r->data.begin(), r->data.end(), soi, soi + 2);
    if (start == r->data.end()) return nullptr;
    const size_t offset = size_t(start - r->data.begin());
    return DecodeEmbeddedThumbnail(r->data.data() + offset, r->data.size() - offset);
}

bool LoadEpsIccProfile(const std::filesystem::path& path, std::vector<uint8_t>& profile) {
    // Emptied again on failure, whatever the block read left in it.
    profile.clear();
    EpsFile file;
    if (file.Open(path) && file.ReadHexBlock(kIccKeyword, profile)) return true;
    profile.clear();
    return false;
}

void InvertPixelBytes(DibBuffer* buffer) {
    if (!buffer) return;
    uint64_t bytes = 0;
    uint8_t* p = DibBuffer::GetBitsAndCount(buffer, &bytes);
    // Alpha or black bytes are inverted as well, since every byte in the buffer is treated alike.
    for (uint64_t i = 0; i < bytes; ++i) p[i] = uint8_t(255 - p[i]);
}

}  // namespace vx
