/*
 * Converts between packed 24-bit R,G,B rows stored bottom row first and the top-first B,G,R,A
 * pixels of a DibBuffer. It also copies one byte of each pixel between buffers of equal size, and
 * averages green over the centre of a buffer. Every routine reaches the pixels through
 * DibBuffer::GetBits and GetRect, and walks rows of width × 4 bytes with no padding.
 */
#include "imaging/DibPixels.h"

#include <cstring>
#include <new>

namespace vx {

DibBufferPtr CreateARGBBuffer(const uint8_t* rgbRows, int width, int height) {
    if (!rgbRows) return nullptr;
    Rect16 rect;
    // The sides are cast to int16_t, so 70000 wraps to 4464, which the check below then rejects.
    rect.Set(0, 0, int16_t(width), int16_t(height));
    if (width != rect.Width() || height != rect.Height()) return nullptr;  // beyond 16 bits
    DibBuffer* raw = nullptr;
    // Create refuses sides outside 1 to 32767, so zero and negative sizes end here.
    if (DibBuffer::Create(&raw, 32, rect) != 0) return nullptr;
    // From here the smart pointer frees the buffer on every return.
    DibBufferPtr buffer(raw);
    uint8_t* out = DibBuffer::GetBits(raw);
    const size_t inRow = size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
        // Output runs top row first, so output row y reads input row height-1-y: with height 3,
        // row 0 comes from input row 2.
        const uint8_t* in = rgbRows + size_t(height - 1 - y) * inRow;
        for (int x = 0; x < width; ++x, in += 3, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            // Every pixel becomes fully opaque.
            out[3] = 255;
        }
    }
    return buffer;
}

std::unique_ptr<uint8_t[]> CopyToRGBRows(const DibBuffer* buffer) {
    if (!buffer) return nullptr;
    const Rect16 rect = DibBuffer::GetRect(buffer);
    const int width = rect.Width();
    const int height = rect.Height();
    const size_t outRow = size_t(width) * 3;
    // The nothrow new gives null instead of throwing when memory is short.
    std::unique_ptr<uint8_t[]> rows(new (std::nothrow) uint8_t[outRow * size_t(height)]);
    if (!rows) return nullptr;
    const uint8_t* in = DibBuffer::GetBits(buffer);
    for (int y = 0; y < height; ++y) {
        // The same flip in reverse: buffer row y lands at output row height-1-y.
        uint8_t* out = rows.get() + size_t(height - 1 - y) * outRow;
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return rows;
}

void CopyBufferChannel(const DibBuffer* source, DibBuffer* target, ChannelCopy mode) {
    if (!source || !target) return;
    const Rect16 rect = DibBuffer::GetRect(source);
    // With different sizes the loop would run past the smaller block, so nothing is copied.
    if (!(rect == DibBuffer::GetRect(target))) return;
    int from = 0;
    int to = 0;
    // from and to are byte offsets inside a 4-byte pixel, 0 for blue and 3 for alpha; any other
    // mode leaves target unchanged.
    switch (mode) {
        case ChannelCopy::BlueToBlue: break;
        case ChannelCopy::BlueToAlpha: to = 3; break;
        case ChannelCopy::AlphaToBlue: from = 3; break;
        case ChannelCopy::AlphaToAlpha: from = to = 3; break;
        default: return;
    }
    const uint64_t count = uint64_t(rect.Width()) * uint64_t(rect.Height());
    const uint8_t* in = DibBuffer::GetBits(source) + from;
    uint8_t* out = DibBuffer::GetBits(target) + to;
    // Rows have no padding, so one pass with a stride of 4 covers every pixel.
    for (uint64_t i = 0; i < count; ++i) out[i * 4] = in[i * 4];
}

uint32_t MeanChannelValue(const DibBuffer* buffer) {
    if (!buffer) return 0;
    Rect16 area = DibBuffer::GetRect(buffer);
    const int width = area.Width();
    // The inset is 15 percent in integers: a width of 100 gives 15, leaving 70 columns when both
    // sides are trimmed.
    area.Inset(width * 15 / 100, area.Height() * 15 / 100);
    // This keeps the division below from dividing by zero.
    if (area.Width() <= 0 || area.Height() <= 0) return 0;
    const uint8_t* bits = DibBuffer::GetBits(buffer);
    uint64_t sum = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        // Byte 1 of a pixel is green; each row pointer starts at column area.left of row y.
        const uint8_t* green = bits + (size_t(y) * size_t(width) + size_t(area.left)) * 4 + 1;
        for (int x = 0; x < area.Width(); ++x) sum += green[size_t(x) * 4];
    }
    // The mean is an integer, rounded down.
    return uint32_t(sum / (uint64_t(area.Width()) * uint64_t(area.Height())));
}

}  // namespace vx
