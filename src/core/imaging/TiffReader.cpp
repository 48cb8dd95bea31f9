/*
 * Decodes uncompressed, strip-organised TIFF pictures into 4-byte pixels of a DibBuffer: blue,
 * green, red, alpha, or C, M, Y, K as stored. ReadFormat is the gate each entry point passes
 * through: it reads the tags into a TiffFormat and refuses anything but the grey, RGB, palette,
 * CMYK and unsubsampled YCbCr layouts that ConvertRow knows. ReadTiffPixels checks each strip's
 * stored byte count and position against the file size, reads the strip whole and converts it row
 * by row into the caller's buffer. DescribeTiff and the Read and Load functions give size,
 * resolution and ICC facts without decoding.
 */
#include "imaging/TiffReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "imaging/DecodeTarget.h"
#include "imaging/TiffMemoryStream.h"
#include "platform/system/FourCC.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {

/// The tags ReadTiffPixels works from, checked against the kinds it decodes.
struct TiffFormat {
    uint32_t width = 0;
    uint32_t length = 0;
    uint16_t photometric = 0;
    uint16_t samples = 0;
    uint16_t bits = 0;
    // ReadFormat clamps this to 1 through length, so a value larger than the picture means one
    // strip for the whole picture.
    uint32_t rowsPerStrip = 0;
    // Bytes per row, rounded up to whole bytes; ReadFormat requires this to equal libtiff's
    // scanline size.
    uint64_t rowBytes = 0;
    const uint16_t* red = nullptr;  // colour map of palette pictures, 2^bits entries each
    const uint16_t* green = nullptr;
    const uint16_t* blue = nullptr;
};

/// 0 for a kind decoded here; else why not: 10526 for another kind, 10417 for a
/// directory without the size or the photometric interpretation.
int ReadFormat(TIFF* tiff, TiffFormat& f) {
    if (!tiff) return IDS_FILE_NOT_READABLE;
    // Tiled files are refused, because the reader walks strips only.
    if (TIFFIsTiled(tiff)) return IDS_IMAGE_FORMAT_UNSUPPORTED;
    uint16_t compression = 0;
    uint16_t planar = 0;
    uint16_t sampleFormat = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    // Only uncompressed, interleaved, unsigned-integer samples are accepted, so a strip's bytes
    // are the rows as stored.
    if (compression != COMPRESSION_NONE || planar != PLANARCONFIG_CONTIG || sampleFormat != SAMPLEFORMAT_UINT)
        return IDS_IMAGE_FORMAT_UNSUPPORTED;
    // Size and photometric have no usable default, so a file lacking them counts as unreadable
    // rather than unsupported.
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &f.width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &f.length) ||
        !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &f.photometric))
        return IDS_FILE_NOT_READABLE;
    if (f.width < 1 || f.length < 1 || f.width > uint32_t(DibBuffer::kMaxSide) ||
        f.length > uint32_t(DibBuffer::kMaxSide))
        return IDS_IMAGE_FORMAT_UNSUPPORTED;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &f.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &f.bits);
    // Only 8 and 16 bits are byte-aligned; 1 and 4 bits go to ConvertPackedSamples.
    const bool wholeBytes = f.bits == 8 || f.bits == 16;
    bool known = false;
    switch (f.photometric) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK:
            known = (f.bits == 1 && f.samples == 1) || (wholeBytes && (f.samples == 1 || f.samples == 2));
            break;
        case PHOTOMETRIC_RGB: known = wholeBytes && (f.samples == 3 || f.samples == 4); break;
        case PHOTOMETRIC_PALETTE:
            // Palette needs a colour map with all three channels. With at most 8 bits, any index
            // fits within its 2^bits entries.
            known = f.samples == 1 && (f.bits == 1 || f.bits == 4 || f.bits == 8) &&
                    TIFFGetField(tiff, TIFFTAG_COLORMAP, &f.red, &f.green, &f.blue) && f.red && f.green && f.blue;
            break;
        case PHOTOMETRIC_SEPARATED: known = wholeBytes && f.samples == 4; break;
        case PHOTOMETRIC_YCBCR: {
            uint16_t horizontal = 0;
            uint16_t vertical = 0;
            TIFFGetFieldDefaulted(tiff, TIFFTAG_YCBCRSUBSAMPLING, &horizontal, &vertical);
            // Only unsubsampled YCbCr is decoded, since ConvertWholeSamples reads three samples
            // for every pixel.
            known = wholeBytes && f.samples == 3 && horizontal == 1 && vertical == 1;
            break;
        }
        default: break;
    }
    if (!known) return IDS_IMAGE_FORMAT_UNSUPPORTED;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &f.rowsPerStrip);
    f.rowsPerStrip = std::clamp<uint32_t>(f.rowsPerStrip, 1, f.length);
    // For example, 10 pixels of one 1-bit sample give (10 + 7) / 8 = 2 bytes, and 10 RGB pixels of
    // 16 bits give 60.
    f.rowBytes = (uint64_t(f.width) * f.samples * f.bits + 7) / 8;
    // A mismatch with libtiff's own row size means a layout the conversion would misread, so it is
    // refused.
    return TIFFScanlineSize64(tiff) == f.rowBytes ? 0 : IDS_IMAGE_FORMAT_UNSUPPORTED;
}

/// Sample i of a row of 8- or 16-bit samples as a byte (the high byte of 16 bits; libtiff
/// has put them in host order).
template <int Bits>
uint8_t Sample(const uint8_t* row, size_t i) {
    if constexpr (Bits == 8) {
        return row[i];
    } else {
        uint16_t v;
        std::memcpy(&v, row + 2 * i, 2);
        // Only the high byte is kept: 0x1234 becomes 0x12.
        return uint8_t(v >> 8);
    }
}

// Truncates rather than rounds: 254.9 gives 254, and negatives give 0.
uint8_t ClampTruncated(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v); }

template <int Bits>
void ConvertWholeSamples(const TiffFormat& f, const uint8_t* in, uint8_t* out) {
    const size_t n = f.samples;
    const size_t width = f.width;
    switch (f.photometric) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK: {
            // XOR with 255 inverts a min-is-white sample, so 0 becomes 255.
            const uint8_t flip = f.photometric == PHOTOMETRIC_MINISWHITE ? 255 : 0;
            for (size_t x = 0; x < width; ++x, out += 4) {
                const uint8_t g = uint8_t(Sample<Bits>(in, x * n) ^ flip);
                out[0] = out[1] = out[2] = g;
                // A second sample is alpha; without one the pixel is opaque.
                out[3] = n == 2 ? Sample<Bits>(in, x * n + 1) : 255;
            }
            break;
        }
        case PHOTOMETRIC_RGB:
            if (n == 3) {
                for (size_t x = 0; x < width; ++x, out += 4) {
                    // The output order is blue, green, red, alpha, so the stored R, G, B are taken
                    // in reverse.
                    out[0] = Sample<Bits>(in, x * 3 + 2);
                    out[1] = Sample<Bits>(in, x * 3 + 1);
                    out[2] = Sample<Bits>(in, x * 3);
                    out[3] = 255;
                }
            } else {
                for (size_t x = 0; x < width; ++x, out += 4) {
                    out[0] = Sample<Bits>(in, x * 4 + 2);
                    out[1] = Sample<Bits>(in, x * 4 + 1);
                    out[2] = Sample<Bits>(in, x * 4);
                    out[3] = Sample<Bits>(in, x * 4 + 3);
                }
            }
            break;
        case PHOTOMETRIC_SEPARATED:  // C,M,Y,K as stored; colour management knows them
            for (size_t x = 0; x < width * 4; ++x) out[x] = Sample<Bits>(in, x);
            break;
        case PHOTOMETRIC_YCBCR:
            for (size_t x = 0; x < width; ++x, out += 4) {
                const double y = Sample<Bits>(in, x * 3);
                const double cb = Sample<Bits>(in, x * 3 + 1) - 128.0;
                const double cr = Sample<Bits>(in, x * 3 + 2) - 128.0;
                // Green from the unclamped blue and red; everything is clamped last.
                const double blue = y + 1.772 * cb;
                const double red = y + 1.402 * cr;
                // Solves y = 0.299 red + 0.587 green + 0.114 blue for green, so the factor is 1 /
                // 0.587. A neutral pixel with y 100 and cb and cr 128 gives 100 in every channel.
                const double green = (y - 0.114 * blue - 0.299 * red) * 1.7035775127768313;
                out[0] = ClampTruncated(blue);
                out[1] = ClampTruncated(green);
                out[2] = ClampTruncated(red);
                out[3] = 255;
            }
            break;
        case PHOTOMETRIC_PALETTE:
            for (size_t x = 0; x < width; ++x, out += 4) {
                const uint8_t i = in[x];
                // The 16-bit colour map entries are reduced to their high byte.
                out[0] = uint8_t(f.blue[i] >> 8);
                out[1] = uint8_t(f.green[i] >> 8);
                out[2] = uint8_t(f.red[i] >> 8);
                out[3] = 255;
            }
            break;
        default: break;
    }
}

/// Rows of 1-bit (grey or palette) and 4-bit (palette) pixels, most significant first.
void ConvertPackedSamples(const TiffFormat& f, const uint8_t* in, uint8_t* out) {
    const int bits = f.bits;
    const unsigned mask = (1u << bits) - 1;
    for (uint32_t x = 0; x < f.width; ++x, out += 4) {
        const uint32_t bit = x * uint32_t(bits);
        // For example, 4 bits at x = 3 gives bit 12, byte 1 and shift 8 - 4 - 4 = 0, the low
        // nibble; 1 bit at x = 10 gives byte 1 and shift 5.
        const unsigned v = (in[bit / 8] >> (8 - bits - bit % 8)) & mask;
        if (f.photometric == PHOTOMETRIC_PALETTE) {
            out[0] = uint8_t(f.blue[v] >> 8);
            out[1] = uint8_t(f.green[v] >> 8);
            out[2] = uint8_t(f.red[v] >> 8);
        } else {
            // Bilevel: 0 is white for photometric 0 and black for photometric 1.
            const uint8_t g = (v != 0) == (f.photometric == PHOTOMETRIC_MINISBLACK) ? 255 : 0;
            out[0] = out[1] = out[2] = g;
        }
        out[3] = 255;
    }
}

void ConvertRow(const TiffFormat& f, const uint8_t* in, uint8_t* out) {
    // Dispatches by bit depth. ReadFormat admits only 1 and 4 besides 8 and 16, and those two take
    // the packed path.
    if (f.bits == 8) ConvertWholeSamples<8>(f, in, out);
    else if (f.bits == 16) ConvertWholeSamples<16>(f, in, out);
    else ConvertPackedSamples(f, in, out);
}

// Pairs with the malloc of the strip buffer in ReadTiffPixels.
struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};

}  // namespace

bool DescribeTiff(TIFF* tiff, ImageDescription& description, bool& hasIccProfile, int* messageId) {
    TiffFormat f;
    if (const int refused = ReadFormat(tiff, f)) {
        if (messageId) *messageId = refused;
        return false;
    }
    uint16_t unit = 0;
    float x = 0;
    float y = 0;
    uint32_t hRes = 0;
    uint32_t vRes = 0;
    // Not the defaulted value: a file without a unit gets 72.
    if (TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit) && (unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER) &&
        TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y)) {
        // Centimetre values become values per inch: 118.11 per cm × 2.54 gives 299.99, truncated
        // to 299.
        const double factor = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        // Values below 1 or at least 2^31 become 0 and so fall back to 72 below.
        auto whole = [](double v) { return v >= 1 && v < 2147483648.0 ? uint32_t(v) : 0u; };
        hRes = whole(double(x) * factor);
        vRes = whole(double(y) * factor);
    }
    // Either side being missing or out of range resets both, so the two sides always come from the
    // same source.
    if (hRes == 0 || vRes == 0) hRes = vRes = 72;

    uint32_t count = 0;
    void* profile = nullptr;
    // Only presence is reported; count and profile are not kept.
    hasIccProfile = TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &count, &profile) != 0;
    description = ImageDescription{};
    description.codecType = FourCC("tiff");
    // ReadFormat has limited both sides to DibBuffer::kMaxSide, which these int16_t casts rely on.
    description.width = int16_t(f.width);
    description.height = int16_t(f.length);
    description.hRes = hRes;
    description.vRes = vRes;
    // Bits per pixel: 8-bit RGB with alpha gives 32.
    description.depth = uint16_t(f.bits * f.samples);
    return true;
}

bool ReadTiffInfo(const std::filesystem::path& path, ImageDescription& description, bool& hasIccProfile,
                  int* messageId) {
    TiffFile tiff = OpenTiffFile(path);
    if (!tiff) {
        if (messageId) *messageId = IDS_FILE_NOT_READABLE;
        return false;
    }
    return DescribeTiff(tiff.get(), description, hasIccProfile, messageId);
}

// The caller's buffer must match the picture's size exactly; rows are written unscaled.
bool ReadTiffPixels(TIFF* tiff, DibBuffer* pixels, int& messageId) {
    TiffFormat f;
    if (const int refused = ReadFormat(tiff, f)) {
        messageId = refused;
        return false;
    }
    const Rect16 rect = DibBuffer::GetRect(pixels);
    if (rect.Width() != int(f.width) || rect.Height() != int(f.length)) {
        messageId = IDS_NOT_ENOUGH_MEMORY;  // a caller's buffer of another size
        return false;
    }
    // Every strip must hold all its rows, and lie in the file: a shorter strip, or one
    // that a damaged offset or count puts elsewhere, gives an unreadable file.
    const uint32_t strips = TIFFNumberOfStrips(tiff);
    // The size comes from the handle's own size procedure, so memory streams and files are
    // measured alike.
    const uint64_t fileSize = TIFFGetSizeProc(tiff)(TIFFClientdata(tiff));
    auto fits = [&](uint32_t index, uint64_t want) {
        const uint64_t offset = TIFFGetStrileOffset(tiff, index);
        // offset <= fileSize is tested before the subtraction, so the subtraction cannot wrap; an
        // index at or past the strip count also fails.
        return index < strips && TIFFGetStrileByteCount(tiff, index) >= want && offset <= fileSize &&
               want <= fileSize - offset;
    };
    // The first strip is the largest; checked before its buffer is made.
    const uint64_t stripBytes = uint64_t(f.rowsPerStrip) * f.rowBytes;
    // Later strips hold at most rowsPerStrip rows, so a buffer of this size fits each of them.
    if (!fits(0, stripBytes)) {
        messageId = IDS_FILE_NOT_READABLE;
        return false;
    }
    std::unique_ptr<uint8_t, FreeDeleter> strip(static_cast<uint8_t*>(std::malloc(size_t(stripBytes))));
    if (!strip) {
        messageId = IDS_NOT_ENOUGH_MEMORY;
        return false;
    }
    uint8_t* out = DibBuffer::GetBits(pixels);
    const size_t outRow = size_t(DibBuffer::GetRowBytes(pixels));
    uint32_t index = 0;
    for (uint32_t row = 0; row < f.length; row += f.rowsPerStrip, ++index) {
        // The last strip may be short: 100 rows at 16 per strip give 7 strips, the last holding 4
        // rows.
        const uint32_t rows = std::min(f.rowsPerStrip, f.length - row);
        const tmsize_t want = tmsize_t(uint64_t(rows) * f.rowBytes);
        // Each strip is read in one call and must yield exactly the bytes its rows need.
        if (!fits(index, uint64_t(want)) || TIFFReadEncodedStrip(tiff, index, strip.get(), want) != want) {
            messageId = IDS_FILE_NOT_READABLE;
            return false;
        }
        // Picture row row + r goes to buffer row row + r, taken from the strip at steps of
        // rowBytes.
        for (uint32_t r = 0; r < rows; ++r)
            ConvertRow(f, strip.get() + r * f.rowBytes, out + (row + r) * outRow);
    }
    return true;
}

DibBufferPtr DecodeTiff(TIFF* tiff, int& messageId) {
    TiffFormat f;
    if (const int refused = ReadFormat(tiff, f)) {
        messageId = refused;
        return nullptr;
    }
    // The buffer is sized from the same tags that ReadTiffPixels reads again, so its size check
    // passes for this buffer.
    DibBufferPtr pixels = NewDibBuffer(int(f.width), int(f.length));
    if (!pixels) {
        messageId = IDS_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    if (!ReadTiffPixels(tiff, pixels.get(), messageId)) return nullptr;
    return pixels;
}

DibBufferPtr DecodeTiffImage(const std::filesystem::path& path, const Rect16* target, int& messageId) {
    TiffFile tiff = OpenTiffFile(path);
    if (!tiff) {
        messageId = IDS_FILE_NOT_READABLE;
        return nullptr;
    }
    DibBufferPtr pixels = DecodeTiff(tiff.get(), messageId);
    // The libtiff handle is closed before scaling, so the file is not held open while scaling
    // runs.
    tiff.reset();
    return ScaleToTarget(std::move(pixels), target, messageId);
}

bool LoadTiffIccProfile(const std::filesystem::path& path, std::vector<uint8_t>& profile) {
    profile.clear();
    TiffFile tiff = OpenTiffFile(path);
    uint32_t count = 0;
    void* data = nullptr;
    // TIFFGetField hands back libtiff's own memory, so the bytes are copied out before the handle
    // closes at return.
    if (!tiff || !TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &count, &data) || !data || count == 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    profile.assign(bytes, bytes + count);
    return true;
}

}  // namespace vx
