/*
 * Tests the packed-DIB header reader and the drawing of pixel buffers onto a canvas. DibMaker
 * writes the fields of a 12-byte core header, or of a 40-byte or larger info header, into a byte
 * vector; it can also append a table, profile filler and rows. The header test passes only these
 * headers to ReadPackedDibHeader and checks how many colour-table bytes it finds behind each one.
 * Canvas8 provides an 8 × 8 surface and canvas for the drawing tests, which read pixels back to
 * see what the source, target and clip rectangles show.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TestBuffers.h"
#include "imaging/DibDrawing.h"
#include "imaging/PackedDib.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageSurface.h"

namespace vx {
namespace {

// Writes x little-endian, low byte at v[at]; v must already hold at + 2 bytes.
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}
// Same for 32 bits: byte i takes bits 8i to 8i + 7, so v needs at + 4 bytes.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

/// A packed DIB: header of headerSize bytes, then table bytes, then profile bytes (v5),
/// then rows (bottom-up unless height is negative).
struct DibMaker {
    // Used both as the size field at offset 0 and as the vector length; 12 selects the core
    // layout, and 124 or more lets a profile be described.
    uint32_t headerSize = 40;
    int32_t width = 2;
    int32_t height = 2;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t clrUsed = 0;
    std::vector<uint8_t> table;   // colour table or masks as stored after the header
    uint32_t profileSize = 0;
    std::vector<uint32_t> inHeaderMasks;  // r, g, b, a inside a v4/v5 header

    std::vector<uint8_t> Header() const {
        std::vector<uint8_t> v(headerSize, 0);
        Put32(v, 0, headerSize);
        // The core header keeps width and height as 16-bit fields at offsets 4 and 6, so both are
        // cut to 16 bits there.
        if (headerSize == 12) {
            Put16(v, 4, uint16_t(width));
            Put16(v, 6, uint16_t(height));
            Put16(v, 8, 1);
            Put16(v, 10, bitCount);
            return v;
        }
        // A negative height is stored as its bit pattern, and Build then emits the rows top first.
        Put32(v, 4, uint32_t(width));
        Put32(v, 8, uint32_t(height));
        Put16(v, 12, 1);
        Put16(v, 14, bitCount);
        Put32(v, 16, compression);
        Put32(v, 32, clrUsed);
        // Each mask takes four bytes from offset 40; headerSize must leave room for them, because
        // the vector is sized before this loop.
        for (size_t i = 0; i < inHeaderMasks.size(); ++i) Put32(v, 40 + i * 4, inHeaderMasks[i]);
        if (headerSize >= 124 && profileSize) {  // the profile lies between the table and the pixels
            // The profile offset counts from the header start: a 124-byte header with a 64-byte
            // table gives 188, which is where Build places the 0xEE filler.
            Put32(v, 112, headerSize + uint32_t(table.size()));
            Put32(v, 116, profileSize);
        }
        return v;
    }
    /// rows top row first, each already padded.
    std::vector<uint8_t> Build(const std::vector<std::vector<uint8_t>>& rowsTopFirst) const {
        std::vector<uint8_t> v = Header();
        v.insert(v.end(), table.begin(), table.end());
        // profileSize filler bytes of 0xEE sit between the table and the rows, matching the offset
        // written at 112.
        v.insert(v.end(), profileSize, 0xEE);
        const bool topDown = height < 0;
        for (size_t i = 0; i < rowsTopFirst.size(); ++i) {
            // With bottom-up storage (positive height) the last given row goes first; with two
            // rows that is row 1, then row 0.
            const auto& row = rowsTopFirst[topDown ? i : rowsTopFirst.size() - 1 - i];
            v.insert(v.end(), row.begin(), row.end());
        }
        return v;
    }
};

TEST(PackedDibHeader, MeasuresTheColourTableBehindEachKindOfHeader) {
    struct Case {
        const char* name;
        DibMaker dib;
        uint64_t tableBytes;
    };
    DibMaker bitfields40;
    bitfields40.bitCount = 32;
    bitfields40.compression = 3;
    DibMaker bitfields108 = bitfields40;
    bitfields108.headerSize = 108;
    DibMaker eightBit;
    eightBit.bitCount = 8;
    DibMaker eightBitUsed = eightBit;
    eightBitUsed.clrUsed = 16;
    DibMaker core;
    core.headerSize = 12;
    core.bitCount = 8;
    DibMaker core24 = core;
    core24.bitCount = 24;
    DibMaker v5;
    v5.headerSize = 124;
    v5.bitCount = 4;
    v5.profileSize = 300;
    v5.table.assign(64, 0);  // sixteen entries, before the profile
    DibMaker truecolour;
    truecolour.clrUsed = 0;
    // Three 4-byte masks after a 40-byte bit-fields header give 12, and a 108-byte header holds
    // its masks itself. 8 bits give 256 × 4 = 1024, or 16 × 4 = 64 with 16 colours used. A core
    // table has 3-byte entries, so 256 × 3 = 768. The v5 case counts only its 16 × 4 = 64 table
    // bytes, not the 300 profile bytes, and 24 bits have no table.
    for (const Case& c : {Case{"40 bit fields", bitfields40, 12}, Case{"108 bit fields", bitfields108, 0},
                          Case{"8 bit", eightBit, 1024}, Case{"8 bit, 16 used", eightBitUsed, 64},
                          Case{"core 8 bit", core, 768}, Case{"core 24 bit", core24, 0},
                          Case{"v5 with profile", v5, 64}, Case{"24 bit", truecolour, 0}}) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> h = c.dib.Header();
        std::vector<uint8_t> withMasks = h;
        // Sixteen zero bytes follow the header, which covers the 12 mask bytes of the 40-byte
        // bit-fields case.
        withMasks.resize(h.size() + 16, 0);
        auto parsed = ReadPackedDibHeader(withMasks.data(), withMasks.size());
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->colourTableBytes, c.tableBytes);
    }
    // The size field declares 40 bytes, but only 4 are supplied.
    const uint8_t tooShort[4] = {40, 0, 0, 0};
    EXPECT_FALSE(ReadPackedDibHeader(tooShort, 4));
    // The size field says 20, which is none of the header sizes used above; the remaining bytes
    // are zero.
    const uint8_t oddSize[40] = {20};
    EXPECT_FALSE(ReadPackedDibHeader(oddSize, 40));
}

// An 8 × 8 surface whose canvas works at screen resolution.
struct Canvas8 {
    gfx::ImageSurface surface{8, 8};
    gfx::Canvas canvas{surface.Native(), gfx::kScreenPixelsPerInch};
    // Cleared to white, so a pixel nothing was drawn on reads 0xFFFFFF.
    Canvas8() { canvas.Clear({1, 1, 1, 1}); }
    // Drops the top byte, leaving colours to compare as 0xRRGGBB: red is 0xFF0000 and blue
    // 0x0000FF.
    uint32_t At(int x, int y) const { return surface.Pixel(x, y) & 0xFFFFFF; }  // RGB
};

// Each format draws the same 2 × 2 picture: top row red, blue; bottom row green, white.
TEST(DrawImageBufferGdiplus, DrawsALargeBufferInOnePiece) {
    // Both sizes are drawn scaled down into 50 × 40, and each must return 1 with a single trace
    // entry.
    for (auto [w, h] : {std::pair{5000, 4000}, std::pair{4000, 4000}}) {
        DibBufferPtr buffer = test::MakeBuffer(w, h);
        ASSERT_TRUE(buffer);
        gfx::ImageSurface surface(50, 40);
        gfx::Canvas canvas(surface.Native(), gfx::kScreenPixelsPerInch);
        std::vector<std::string> trace;
        canvas.SetTrace(&trace);
        EXPECT_EQ(DrawImageBufferGdiplus(buffer.get(), canvas, {0, 0, 50, 40}, gfx::Filter::Nearest), 1);
        EXPECT_EQ(trace.size(), 1u);
    }
    gfx::ImageSurface surface(4, 4);
    gfx::Canvas canvas(surface.Native(), gfx::kScreenPixelsPerInch);
    // A null buffer draws nothing and returns 0.
    EXPECT_EQ(DrawImageBufferGdiplus(nullptr, canvas, {0, 0, 4, 4}, gfx::Filter::Nearest), 0);
}

TEST(DrawImageBufferGdiplus, WrapsOpaqueBuffersAndShowsTheSourceRectangle) {
    DibBufferPtr buffer = test::MakeBuffer(4, 4);
    uint8_t* p = DibBuffer::GetBits(buffer.get());
    // Bytes run B, G, R, A: every pixel is opaque, and only pixel 5 (column 1 of row 1 in a 4-wide
    // buffer) gets red 255.
    for (int i = 0; i < 16; ++i) {
        p[i * 4 + 3] = 255;
        p[i * 4 + 2] = i == 5 ? 255 : 0;  // (1, 1) red, the rest black
    }
    Canvas8 t;
    // The source rectangle {1, 1, 2, 2} covers just that pixel, and nearest filtering stretches it
    // over the whole 8 × 8 target, so both a middle pixel and a corner pixel read red.
    EXPECT_EQ(DrawImageBufferGdiplus(t.canvas, {1, 1, 2, 2}, {0, 0, 8, 8}, buffer.get(), gfx::Filter::Nearest), 1);
    EXPECT_EQ(t.At(3, 3), 0xFF0000u);
    EXPECT_EQ(t.At(7, 7), 0xFF0000u);
}

TEST(DrawRotatedDib, ShowsItsOwnPartWhenCutOnTheLeft) {
    // A 4 × 2 picture: left half red, right half blue, drawn into (0, 0, 8, 4) but
    // clipped to its right half: the right half must show blue, not the picture's start.
    DibBufferPtr buffer = test::MakeBuffer(4, 2);
    uint8_t* p = DibBuffer::GetBits(buffer.get());
    // Columns where i % 4 is below 2 get red (byte 2), the others blue (byte 0); alpha is 255
    // throughout.
    for (int i = 0; i < 8; ++i) {
        p[i * 4 + 3] = 255;
        (i % 4 < 2 ? p[i * 4 + 2] : p[i * 4 + 0]) = 255;
    }
    Canvas8 t;
    bool failed = false;
    EXPECT_EQ(DrawRotatedDib(t.canvas, {0, 0, 8, 4}, {4, 0, 8, 4}, 0, DibBuffer::GetHeader(buffer.get()),
                             DibBuffer::GetBits(buffer.get()), gfx::Filter::Nearest, &failed), 1);
    EXPECT_FALSE(failed);
    // Each source pixel covers 2 × 2 target pixels, so x = 5 falls on source column 2, which is
    // blue.
    EXPECT_EQ(t.At(5, 1), 0x0000FFu);
    EXPECT_EQ(t.At(1, 1), 0xFFFFFFu);  // clipped away
    // Half a turn about the clip's centre (6, 2): the blue half lands on the left of it.
    Canvas8 u;
    // The 4 × 2 picture is squeezed into (4, 0, 8, 4), which before turning puts red on columns
    // 4–5 and blue on 6–7; the half turn swaps them, so column 4 reads blue and column 7 red.
    DrawRotatedDib(u.canvas, {4, 0, 8, 4}, {4, 0, 8, 4}, 180, DibBuffer::GetHeader(buffer.get()),
                   DibBuffer::GetBits(buffer.get()), gfx::Filter::Nearest, &failed);
    EXPECT_EQ(u.At(4, 1), 0x0000FFu);
    EXPECT_EQ(u.At(7, 1), 0xFF0000u);
    // Without a header or bits the call still reports 1.
    EXPECT_EQ(DrawRotatedDib(u.canvas, {0, 0, 8, 4}, {0, 0, 8, 4}, 0, nullptr, nullptr, gfx::Filter::Nearest, &failed), 1);
}

}  // namespace
}  // namespace vx
