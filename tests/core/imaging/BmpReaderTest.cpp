/*
 * Tests the bitmap file reader by building files in memory from a fixture description, optionally
 * damaging their bytes, writing them to a temporary folder and decoding them. Expected pixels come
 * from the same functions that fill each fixture, and Expected lays them out as B, G, R, A bytes
 * with the top row first, the order in which AllPixels reads the decoded buffer. The cases cover
 * the probe, every supported depth, run-length streams (well formed and crafted), resolution
 * conversion, headers from files by other writers, unsupported kinds against damaged files with
 * their message ids, band reading and scaling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BmpFixtures.h"
#include "DecoderFiles.h"
#include "JpegFixtures.h"
#include "TestBuffers.h"
#include "imaging/BmpReader.h"
#include "imaging/CBitmapFileReader.h"
#include "imaging/ImageFileType.h"
#include "platform/system/FourCC.h"
#include "platform/system/StringTable.h"
#include "support/TestFolders.h"

namespace vx {
namespace {

using test::BmpFixture;
using Rgb = std::array<uint8_t, 3>;

std::vector<Rgb> Palette(int entries) {
    std::vector<Rgb> p;
    // Colours stay distinct for up to 16 entries, so a wrong index shows up as a wrong colour.
    // Beyond that the uint8_t casts wrap (entry 16 gives 1, 127, 48), yet all 256 entries still
    // differ in blue, because 3 is odd and i * 3 mod 256 never repeats.
    for (int i = 0; i < entries; ++i) p.push_back({uint8_t(i * 16 + 1), uint8_t(255 - i * 8), uint8_t(i * 3)});
    return p;
}

/// B,G,R,A bytes of a width x height picture, top row first.
std::vector<uint8_t> Expected(int width, int height, const std::function<Rgb(int x, int y)>& rgb) {
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = rgb(x, y);
            // Every pixel is expected opaque, whatever the file stores.
            out.insert(out.end(), {c[2], c[1], c[0], 255});
        }
    return out;
}

// Decodes through DecodeBitmapFile, using the base's Decode, mRoot and mMessageId.
class BmpFiles : public test::DecoderFiles<DecodeBitmapFile> {
protected:
    using DecoderFiles::Write;
    // Encodes the fixture to bytes and writes them under the given name; the using declaration
    // keeps the byte-vector overload visible.
    std::filesystem::path Write(const BmpFixture& fixture, const char* name = "picture") {
        return Write(test::EncodeBmp(fixture), name);
    }
};

// Builds a palette picture whose pixel (x, y) holds index (x + 2y) mod palette size. 1-bit
// pictures get 2 entries and all others 16, so an 8-bit picture uses only 16 indices. For example,
// pixel (4, 2) of a 1-bit picture is 8 mod 2 = 0.
BmpFixture Indexed(int bitCount, int width = 5, int height = 3) {
    BmpFixture s;
    s.width = width;
    s.height = height;
    s.bitCount = uint16_t(bitCount);
    s.palette = Palette(bitCount == 1 ? 2 : 16);
    s.pixels = test::StoredRows(width, height, bitCount, false,
                                [&](int x, int y) { return uint32_t(x + 2 * y) % s.palette.size(); });
    return s;
}

// Each case applies one damage to an encoded 8-bit file. A wrong signature or a file cut to 40
// bytes fails to read, while two planes or bit fields are read but refused as not readable. A
// missing file fails to open.
TEST_F(BmpFiles, ProbeAcceptsOnlyWhatTheLibraryReads) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        int result;  // why the reader does not open
    };
    const std::vector<Case> cases = {
        {"an 8-bit file with a 40-byte header", [](std::vector<uint8_t>&) {}, kImageFileOk},
        {"no BM", [](std::vector<uint8_t>& b) { b[1] = 'A'; }, kImageFileReadFailed},
        {"two planes", [](std::vector<uint8_t>& b) { b[26] = 2; }, kImageFileNotReadable},
        {"bit fields (compression 3)", [](std::vector<uint8_t>& b) { b[30] = 3; }, kImageFileNotReadable},
        {"shorter than its headers", [](std::vector<uint8_t>& b) { b.resize(40); }, kImageFileReadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = test::EncodeBmp(Indexed(8));
        c.damage(bytes);
        const auto path = Write(bytes);
        int result = 1;
        // A reader must come back exactly when the result is Ok.
        EXPECT_EQ(OpenBitmapFileReader(path, 0, &result) != nullptr, c.result == kImageFileOk);
        EXPECT_EQ(result, c.result);
    }
    int result = 1;
    EXPECT_EQ(OpenBitmapFileReader(mRoot.Path() / "missing.bmp", 0, &result), nullptr);
    EXPECT_EQ(result, kImageFileOpenFailed);
}

struct PixelCase {
    const char* what;
    BmpFixture fixture;
    std::function<Rgb(int x, int y)> rgb;  // y from the top
};

PixelCase IndexedCase(const char* what, int bitCount) {
    BmpFixture s = Indexed(bitCount);
    const std::vector<Rgb> palette = s.palette;
    // The lambda captures its own copy of the palette, because it outlives this call and the local
    // fixture.
    return {what, s, [palette](int x, int y) { return palette[size_t(x + 2 * y) % palette.size()]; }};
}

// Each channel depends on x or y, so misplaced rows or columns show. Values stay below 256 for the
// 5 x 3 pictures; (4, 2) gives 170, 165, 30.
Rgb Colour(int x, int y) { return {uint8_t(40 * x + 10), uint8_t(80 * y + 5), uint8_t(7 * x + y)}; }

uint32_t Bgr(int x, int y) {
    const Rgb c = Colour(x, y);
    // Packs Colour with blue in the low byte, green in the next and red in bits 16 to 23.
    return uint32_t(c[2]) | uint32_t(c[1]) << 8 | uint32_t(c[0]) << 16;
}

PixelCase TrueColourCase(const char* what, int bitCount, bool topDown = false, uint32_t gap = 0) {
    BmpFixture s;
    s.bitCount = uint16_t(bitCount);
    // A negative height marks a top-down file, whose rows are stored top first.
    s.height = topDown ? -3 : 3;
    s.gap = gap;
    s.pixels = test::StoredRows(5, 3, bitCount, topDown, [&](int x, int y) {
        // 32-bit pixels carry 0xAB in the unused top byte, which must not reach the result; the
        // expected alpha stays 255.
        return bitCount == 32 ? Bgr(x, y) | 0xAB000000u : Bgr(x, y);
    });
    return {what, s, Colour};
}

PixelCase FiveFiveFive() {
    BmpFixture s;
    s.bitCount = 16;
    // Five-bit channels: red runs 1 to 29 across x, green 0 to 30 down y, and blue 31 down to 27
    // across x.
    auto r5 = [](int x, int) { return unsigned(x * 7 + 1); };
    auto g5 = [](int, int y) { return unsigned(y * 15); };
    auto b5 = [](int x, int) { return unsigned(31 - x); };
    s.pixels = test::StoredRows(5, 3, 16, false, [=](int x, int y) {
        return r5(x, y) << 10 | g5(x, y) << 5 | b5(x, y);
    });
    // Widens 5 bits to 8 by repeating the top bits, so 0 stays 0 and 31 becomes 255; 22 gives 176
    // | 5 = 181.
    auto eight = [](unsigned v) { return uint8_t(v << 3 | v >> 2); };
    return {"16 bits as 5-5-5", s,
            [=](int x, int y) { return Rgb{eight(r5(x, y)), eight(g5(x, y)), eight(b5(x, y))}; }};
}

PixelCase CorePalette() {
    PixelCase c = IndexedCase("a core header with a three-byte palette", 8);
    c.fixture.coreHeader = true;
    c.fixture.palette = Palette(256);  // a core header always has 2^bits entries
    const std::vector<Rgb> palette = c.fixture.palette;
    // Index x * 50 + y reaches 202 at (4, 2), which is why a 256-entry palette is needed.
    c.fixture.pixels = test::StoredRows(5, 3, 8, false, [](int x, int y) { return uint32_t(x * 50 + y); });
    c.rgb = [palette](int x, int y) { return palette[size_t(x * 50 + y)]; };
    return c;
}

// Every case must decode to a buffer 3 rows high and 5 pixels wide with identical pixels, whatever
// the depth, the row order, the gap before the pixels or the header kind.
TEST_F(BmpFiles, DecodesEveryDepthTopRowFirst) {
    const std::vector<PixelCase> cases = {
        IndexedCase("1 bit", 1),
        IndexedCase("4 bits", 4),
        IndexedCase("8 bits", 8),
        FiveFiveFive(),
        TrueColourCase("24 bits", 24),
        TrueColourCase("32 bits as B,G,R,x", 32),
        CorePalette(),
        TrueColourCase("a top-down file", 24, true),
        TrueColourCase("a gap before the pixels", 24, false, 6),
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.what);
        DibBufferPtr b = Decode(Write(c.fixture));
        // On failure, prints the message id the decoder reported.
        ASSERT_TRUE(b) << mMessageId;
        EXPECT_EQ(DibBuffer::GetRect(b.get()), (Rect16{0, 0, 3, 5}));
        EXPECT_EQ(test::AllPixels(b.get()), Expected(5, 3, c.rgb));
    }
}

// Reads rows 1 and 2 of the 24-bit picture as one band of R, G, B bytes, 15 per row, with one
// alpha byte per pixel, all 255.
TEST_F(BmpFiles, ReadsBandsOfRowsWithOpaqueAlpha) {
    const PixelCase c = TrueColourCase("24 bits", 24);
    std::unique_ptr<CImageFileBase> reader = OpenBitmapFileReader(Write(c.fixture));
    ASSERT_TRUE(reader);
    ImageFileInfo info;
    ASSERT_EQ(reader->GetInfo(info), kImageFileOk);
    ASSERT_EQ(reader->LoadPalette(), kImageFileOk);
    // Two rows of 5 pixels at 3 bytes each.
    std::vector<uint8_t> rows(5 * 3 * 2, 0);
    std::vector<uint8_t> alpha(5 * 2, 0);
    // Starting at row 1 for two rows ends at the last row. The later call starting at row 2 would
    // need a fourth row and fails.
    ASSERT_EQ(reader->ReadRows(rows.data(), alpha.data(), 1, 2), kImageFileOk);
    for (int y = 1; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const Rgb want = Colour(x, y);
            EXPECT_EQ((Rgb{rows[size_t((y - 1) * 15 + x * 3)], rows[size_t((y - 1) * 15 + x * 3 + 1)],
                           rows[size_t((y - 1) * 15 + x * 3 + 2)]}),
                      want);
        }
    EXPECT_EQ(alpha, std::vector<uint8_t>(10, 255));
    EXPECT_EQ(reader->ReadRows(rows.data(), nullptr, 2, 2), kImageFileReadFailed);  // past the bottom
    EXPECT_EQ(reader->FreePalette(), kImageFileOk);
    // The reader only reads; asking it to create a file answers unsupported.
    EXPECT_EQ(reader->CreateBitmapFile(info), kImageFileUnsupported);
}

/// A 4 x 3 picture of 16 colours: RLE8 (compression 1) or RLE4 (2).
BmpFixture RunLength(uint32_t compression, std::vector<uint8_t> stream) {
    BmpFixture s;
    s.width = 4;
    // RLE8 goes with 8 bits per pixel and RLE4 with 4.
    s.bitCount = compression == 1 ? 8 : 4;
    s.compression = compression;
    s.palette = Palette(16);
    s.pixels = std::move(stream);
    return s;
}

struct RleCase {
    const char* what;
    uint32_t compression;
    std::vector<uint8_t> stream;
    /// Palette indices expected, rows from the top, 4 x 3.
    std::vector<int> indices;
};

// Streams are pairs. A nonzero count repeats the next byte; 0 0 ends a line, 0 1 ends the bitmap,
// 0 2 moves by the next two bytes, and 0 n copies n literal pixels padded to an even byte count.
// The first stream row fills the bottom picture row: 2 of 5 then end of line gives 5, 5, 0, 0.
TEST_F(BmpFiles, DecodesRunLengthPictures) {
    const std::vector<RleCase> cases = {
        {"RLE8: an early end of line leaves entry 0", 1,
         {2, 5, 0, 0, 4, 6, 0, 0, 1, 7, 0, 1},
         {7, 0, 0, 0,  6, 6, 6, 6,  5, 5, 0, 0}},
        {"RLE8: an odd absolute run keeps its padding", 1,
         {0, 3, 1, 2, 3, 0, 1, 4, 0, 0, 4, 5, 0, 0, 4, 6, 0, 1},
         {6, 6, 6, 6,  5, 5, 5, 5,  1, 2, 3, 4}},
        {"RLE8: a delta moves right and up", 1,
         {1, 7, 0, 2, 2, 1, 1, 8, 0, 1},
         {0, 0, 0, 0,  0, 0, 0, 8,  7, 0, 0, 0}},
        {"RLE8: end of bitmap stops", 1,
         {4, 3, 0, 1, 4, 9, 0, 0},
         {0, 0, 0, 0,  0, 0, 0, 0,  3, 3, 3, 3}},
        {"RLE4: runs alternate the two nibbles", 2,
         {3, 0x12, 0, 0, 4, 0x34, 0, 1},
         {0, 0, 0, 0,  3, 4, 3, 4,  1, 2, 1, 0}},
        {"RLE4: an absolute run of 3 pads its 2 bytes to 2", 2,
         {0, 3, 0x56, 0x70, 1, 0x90, 0, 1},
         {0, 0, 0, 0,  0, 0, 0, 0,  5, 6, 7, 9}},
        {"RLE4: an absolute run of 5 pads its 3 bytes to 4", 2,
         {0, 5, 0x12, 0x34, 0x50, 0, 0, 1},
         {0, 0, 0, 0,  0, 0, 0, 0,  1, 2, 3, 4}},
    };
    for (const RleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const BmpFixture s = RunLength(c.compression, c.stream);
        DibBufferPtr b = Decode(Write(s));
        ASSERT_TRUE(b) << mMessageId;
        EXPECT_EQ(test::AllPixels(b.get()),
                  Expected(4, 3, [&](int x, int y) { return s.palette[size_t(c.indices[size_t(y * 4 + x)])]; }));
    }
}

// Runs or deltas that go past the row or the picture are clipped and still decode, with message id
// 0. A stream that ends inside a run, a delta or a pair is refused as not readable.
TEST_F(BmpFiles, CraftedRunLengthDataIsClippedOrRefused) {
    struct Case {
        const char* what;
        uint32_t compression;
        std::vector<uint8_t> stream;
        bool decodes;
    };
    const std::vector<Case> cases = {
        {"a run past the row", 1, {200, 1, 0, 0, 255, 2, 0, 1}, true},
        {"an absolute run past the row", 1, {0, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}, true},
        {"a delta below the picture", 1, {0, 2, 200, 200, 5, 1, 0, 1}, true},
        {"rows past the top", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 0, 1}, true},
        {"an absolute run past the input", 1, {0, 40, 1, 2, 3}, false},
        {"an RLE4 absolute run past the input", 2, {0, 40, 0x12}, false},
        {"a delta cut short", 1, {0, 2, 1}, false},
        {"half a pair", 1, {4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DibBufferPtr b = Decode(Write(RunLength(c.compression, c.stream)));
        EXPECT_EQ(b != nullptr, c.decodes);
        EXPECT_EQ(mMessageId, c.decodes ? 0 : IDS_FILE_NOT_READABLE);
    }
}

// Rounds pixels per metre times 0.0254, so 3780 gives 96.012 and thus 96. Zero or negative values
// give 0. For the largest int32, the product with 254 needs more than 32 bits and rounds
// 54546084.63 up.
TEST(BitmapResolution, ConvertsPixelsPerMetreToDotsPerInch) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {2834, 72}, {3780, 96}, {11811, 300}, {0, 0}, {-3780, 0}, {2147483647, 54546085}};
    for (const auto& [ppm, dpi] : cases) EXPECT_EQ(CBitmapFileReader::DotsPerInch(ppm), dpi) << ppm;
}

// The description takes the size, the depth and both resolutions from the header, along with the
// codec type reported for bitmaps.
TEST_F(BmpFiles, DescribesTheFile) {
    BmpFixture s = Indexed(4, 7, 2);
    s.pixelsPerMetre = 3780;
    ImageDescription d;
    ASSERT_TRUE(ReadBmpInfo(Write(s), d));
    EXPECT_EQ(d.codecType, FourCC("WRLE"));
    EXPECT_EQ(d.width, 7);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.depth, 4);
    EXPECT_EQ(d.hRes, 96u);
    EXPECT_EQ(d.vRes, 96u);
    EXPECT_FALSE(d.epsImageData);

    s.pixelsPerMetre = 0;  // no resolution: 72
    ASSERT_TRUE(ReadBmpInfo(Write(s), d));
    EXPECT_EQ(d.hRes, 72u);
    EXPECT_EQ(d.vRes, 72u);
}

// Files of other writers: info headers of 40, 108 and 124 bytes, with a profile before
// or behind the pixels; every one 7 x 5, red with a blue top-left pixel.
TEST_F(BmpFiles, ReadsTheHeadersOtherWritersUse) {
    // These files sit in the source tree, not in the temporary folder.
    const std::filesystem::path folder = test::SourceFolder() / "tests" / "fixtures" / "bmp";
    const std::vector<uint8_t> expected =
        Expected(7, 5, [](int x, int y) { return x == 0 && y == 0 ? Rgb{0, 0, 255} : Rgb{255, 0, 0}; });
    struct Case {
        const char* file;
        int depth;
    };
    for (const Case& c : {Case{"imagemagick-v3-24bit.bmp", 24}, Case{"imagemagick-v5-24bit.bmp", 24},
                          Case{"imagemagick-v5-24bit-profile.bmp", 24}, Case{"imagemagick-v5-1bit.bmp", 1},
                          Case{"python-v4-24bit.bmp", 24}, Case{"python-v4-8bit.bmp", 8},
                          Case{"python-v5-24bit-profile-before-pixels.bmp", 24},
                          Case{"python-v5-8bit-profile-behind-pixels.bmp", 8}}) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = folder / c.file;
        uint32_t type = 0;
        // Content detection must recognise every one of them as a bitmap, returning 0.
        EXPECT_EQ(DetectImageFileType(path, type), 0);
        EXPECT_EQ(type, kFileTypeBmp);
        ImageDescription d;
        ASSERT_TRUE(ReadBmpInfo(path, d));
        EXPECT_EQ(d.width, 7);
        EXPECT_EQ(d.height, 5);
        EXPECT_EQ(d.depth, c.depth);
        DibBufferPtr picture = Decode(path);
        ASSERT_TRUE(picture);
        // Every writer's file must decode to the same pixels, whatever its header size or wherever
        // its profile sits.
        EXPECT_EQ(test::AllPixels(picture.get()), expected);
    }
}

/// A 5 x 3 file of bit fields (compression 3) as converters write it: 16 bits 5-6-5
/// or 32 bits 8-8-8.
void BitFields(BmpFixture& s, int bitCount) {
    // Bit-field files carry masks instead of a palette.
    s.palette.clear();
    s.bitCount = uint16_t(bitCount);
    s.compression = 3;
    // Masks in red, green, blue order: 5-6-5 for 16 bits and one byte each for 32.
    s.bitMasks = bitCount == 16 ? std::vector<uint32_t>{0xF800, 0x07E0, 0x001F}
                                : std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF};
    // Only the refusal is checked, so the pixel values need no meaning.
    s.pixels = test::StoredRows(s.width, s.height, bitCount, false, [](int x, int y) { return uint32_t(x * 99 + y); });
}

// Unsupported kinds give IDS_IMAGE_FORMAT_UNSUPPORTED: bit fields, two planes, a 20-byte header,
// an empty or oversized side, 2 bits, or compression on the wrong depth or on a top-down file.
// Damaged files give IDS_FILE_NOT_READABLE: an impossible colour count, an oversized header, cut
// bytes or no signature. Both the description and the decode must agree.
TEST_F(BmpFiles, RefusesKindsItDoesNotReadApartFromDamagedFiles) {
    struct Case {
        const char* what;
        std::function<void(BmpFixture&)> change;
        std::function<void(std::vector<uint8_t>&)> damage;
        int messageId;  // of the information and the decoder
    };
    auto none = [](std::vector<uint8_t>&) {};
    auto keep = [](BmpFixture&) {};
    // Keeps only the first n bytes; cut(0) leaves an empty file.
    auto cut = [](size_t keep) { return [keep](std::vector<uint8_t>& b) { b.resize(keep); }; };
    // Never below empty: a length that wraps would make resize grow the file instead.
    auto shorten = [](size_t by) {
        return [by](std::vector<uint8_t>& b) { b.resize(b.size() - std::min(by, b.size())); };
    };
    const std::vector<Case> cases = {
        {"bit fields of 16 bits", [](BmpFixture& s) { BitFields(s, 16); }, none, IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"bit fields of 32 bits", [](BmpFixture& s) { BitFields(s, 32); }, none, IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"two planes", [](BmpFixture& s) { s.planes = 2; }, none, IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"a header of 20 bytes", [](BmpFixture& s) { s.infoHeaderSize = 20; }, none, IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"a core header of two planes", [](BmpFixture& s) { s.coreHeader = true; s.planes = 2; }, none,
         IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"width 0", [](BmpFixture& s) { s.width = 0; }, none, IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"height 0", [](BmpFixture& s) { s.height = 0; }, none, IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"a side above 32767", [](BmpFixture& s) { s.width = 40000; }, none, IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"2 bits per pixel", [](BmpFixture& s) { s.bitCount = 2; }, none, IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"RLE8 on a 4-bit file", [](BmpFixture& s) { s.compression = 1; }, none, IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"a compressed top-down file", [](BmpFixture& s) { s.compression = 2; s.height = -3; }, none,
         IDS_IMAGE_FORMAT_UNSUPPORTED},
        {"four billion colours used", [](BmpFixture& s) { s.coloursUsed = 0xFFFFFFFF; }, none,
         IDS_FILE_NOT_READABLE},
        {"a header longer than the file", keep, [](std::vector<uint8_t>& b) { b[14] = 0xF0; b[15] = 0xFF; },
         IDS_FILE_NOT_READABLE},
        {"pixels cut short", keep, [](std::vector<uint8_t>& b) { b.pop_back(); }, IDS_FILE_NOT_READABLE},
        {"a file cut inside the pixels", keep, shorten(5), IDS_FILE_NOT_READABLE},
        {"a file cut inside the header", keep, cut(30), IDS_FILE_NOT_READABLE},
        {"a file cut inside the core header", [](BmpFixture& s) { s.coreHeader = true; }, cut(20),
         IDS_FILE_NOT_READABLE},
        {"a file cut inside the file header", keep, cut(10), IDS_FILE_NOT_READABLE},
        {"an empty file", keep, cut(0), IDS_FILE_NOT_READABLE},
        {"no BM", keep, [](std::vector<uint8_t>& b) { b[0] = 'X'; }, IDS_FILE_NOT_READABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpFixture s = Indexed(4);
        c.change(s);
        std::vector<uint8_t> bytes = test::EncodeBmp(s);
        c.damage(bytes);
        const auto path = Write(bytes);
        ImageDescription d;
        // Preset to 99, so a refused read can be seen to leave the description untouched.
        d.width = 99;
        int messageId = 0;
        EXPECT_FALSE(ReadBmpInfo(path, d, &messageId));
        EXPECT_EQ(messageId, c.messageId);
        EXPECT_EQ(d.width, 99);  // untouched
        EXPECT_FALSE(Decode(path));
        EXPECT_EQ(mMessageId, c.messageId);
    }
    int messageId = 0;
    ImageDescription d;
    EXPECT_FALSE(ReadBmpInfo(mRoot.Path() / "missing.bmp", d, &messageId));
    EXPECT_EQ(messageId, IDS_FILE_NOT_READABLE);
    EXPECT_FALSE(Decode(mRoot.Path() / "missing.bmp"));
    EXPECT_EQ(mMessageId, IDS_FILE_NOT_READABLE);
}

// Decoding into a 10 x 6 target doubles each side of the 5 x 3 picture, so target pixel (4, 2)
// shows source pixel (2, 1).
TEST_F(BmpFiles, ScalesToTheTarget) {
    const auto path = Write(TrueColourCase("24 bits", 24).fixture);
    Rect16 target;
    target.Set(0, 0, 10, 6);
    DibBufferPtr b = Decode(path, &target);
    ASSERT_TRUE(b);
    EXPECT_EQ(DibBuffer::GetRect(b.get()), target);
    const Rgb c = Colour(2, 1);
    // Expected as B, G, R, A bytes with opaque alpha.
    EXPECT_EQ(test::PixelAt(b.get(), 4, 2), (std::array<uint8_t, 4>{c[2], c[1], c[0], 255}));
}

}  // namespace
}  // namespace vx
