/*
 * Parses the little-endian fields of a packed DIB header into PackedDibHeader. It tells the
 * 12-byte core layout from the info layout of 40 bytes or more by the size in the first four
 * bytes. Nothing past the fixed part is read unless available reaches it.
 */
#include "imaging/PackedDib.h"

namespace vx {
namespace {
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
}  // namespace

std::optional<PackedDibHeader> ReadPackedDibHeader(const uint8_t* dib, size_t available) {
    if (!dib || available < 4) return std::nullopt;
    PackedDibHeader h;
    h.headerSize = U32(dib);
    h.core = h.headerSize == PackedDibHeader::kCoreBytes;
    if (!h.core && h.headerSize < PackedDibHeader::kInfoBytes) return std::nullopt;
    // Fields past the first 40 bytes are read only when the header has them.
    if (available < (h.core ? PackedDibHeader::kCoreBytes : PackedDibHeader::kInfoBytes)) return std::nullopt;
    int64_t height = 0;
    if (h.core) {
        h.width = U16(dib + 4);
        height = U16(dib + 6);
        h.planes = U16(dib + 8);
        h.bitCount = U16(dib + 10);
        // A core header's table has 2 to the bit count entries in 16 bits.
        h.colourEntries = h.bitCount <= 8 ? (1u << h.bitCount) & 0xFFFF : 0;
        // Core entries are 3 bytes each: 8 bits gives 256 entries, 768 bytes.
        h.colourTableBytes = h.colourEntries * 3;
    } else {
        h.width = int32_t(U32(dib + 4));
        height = int32_t(U32(dib + 8));
        h.planes = U16(dib + 12);
        h.bitCount = U16(dib + 14);
        h.compression = U32(dib + 16);
        h.xPelsPerMeter = int32_t(U32(dib + 24));
        h.yPelsPerMeter = int32_t(U32(dib + 28));
        const uint32_t used = U32(dib + 32);
        // clrUsed wins when it is non-zero. Otherwise the count is 2 to the bit count up to 8
        // bits, and 0 above that: 4 bits gives 16 entries, 64 bytes.
        h.colourEntries = used != 0 ? used : h.bitCount <= 8 ? (1u << h.bitCount) : 0;
        // Below a V4 header the three masks follow the header and take 12 bytes counted as the
        // table; a V4 or longer header holds them itself.
        const bool maskBytes = h.compression == PackedDibHeader::kBitFields && h.headerSize < PackedDibHeader::kV4Bytes;
        h.colourTableBytes = maskBytes ? 12 : h.colourEntries * 4;
        if (h.compression == PackedDibHeader::kBitFields) {
            // The masks follow a 40-byte header, or are part of a longer one.
            const uint8_t* m = dib + PackedDibHeader::kInfoBytes;
            if (available >= PackedDibHeader::kInfoBytes + 12) {
                h.masks[0] = U32(m);
                h.masks[1] = U32(m + 4);
                h.masks[2] = U32(m + 8);
            }
            if (h.headerSize >= PackedDibHeader::kV4Bytes && available >= PackedDibHeader::kInfoBytes + 16)
                h.alphaMask = U32(m + 12);
        }
    }
    // The stored height is kept in 64 bits until its sign has been turned into topDown.
    h.topDown = height < 0;
    h.height = int32_t(height < 0 ? -height : height);
    return h;
}

}  // namespace vx
