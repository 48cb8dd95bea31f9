/*
 * Checks that PICT pictures decode into 32-bit pixel buffers by building opcode streams with
 * test::PictWriter. Each stream goes either through the importing fixture, which also yields the
 * imported CImageObj and its description, or straight into PictReader::Decode over a memory
 * source. Pixels at known destinations are compared against the palette, exactly expanded 16-bit
 * words, the XRGB input, or libjpeg's own decode of the same bytes. A refusal is checked as a null
 * buffer plus the message id that Decode leaves in messageId.
 */
#include <gtest/gtest.h>

#include <array>

#include "ImporterFixtures.h"
#include "imaging/JpegEncoder.h"
#include "imaging/JpegReader.h"
#include "imaging/MemoryByteSource.h"
#include "importers/PictReader.h"
#include "importers/PictureImport.h"
#include "importers/QtmlStartCount.h"
#include "model/CImageObj.h"
#include "model/ImageAdding.h"
#include "model/PictureLoader.h"
#include "platform/system/FourCC.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"

namespace vx {
namespace {

using Bgra = std::array<uint8_t, 4>;

// Returns the four bytes of pixel (x, y) in blue, green, red, alpha order by stepping y rows of
// GetRowBytes and 4 bytes per pixel. Nothing checks the coordinates, so they must lie inside the
// buffer.
Bgra PixelAt(const DibBuffer* picture, int x, int y) {
    const uint8_t* p = DibBuffer::GetBits(picture) + y * DibBuffer::GetRowBytes(picture) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

// messageId is zeroed first so that an id left by an earlier decode cannot satisfy a later check.
// The source only points into bytes, so the vector must outlive the decode.
DibBufferPtr DecodeBytes(const std::vector<uint8_t>& bytes, int& messageId) {
    MemoryByteSource source(bytes.data(), bytes.size());
    messageId = 0;
    return PictReader::Decode(source, messageId);
}

// Runs the bytes through the full import path under the name "picture.pct", so tests see both the
// buffer and the item it fills.
class PictImport : public test::ImportingTest {
protected:
    DibBufferPtr Load(const std::vector<uint8_t>& bytes, std::unique_ptr<CImageObj>& item) {
        return ImportingTest::Load(bytes, item, "picture.pct");
    }

};

TEST_F(PictImport, IndexedPixelOpcodesDrawAtTheirDestination) {
    // A 20 x 12 frame; an 8-bit PackBitsRect, a 4-bit BitsRect and a plain bitmap in it.
    const int w8 = 16, h8 = 4;
    // Palette of three RGB triples: index 0 is black, 1 is (200, 10, 20) and 2 is (30, 40, 250).
    // The colour lambda below turns an index into the expected BGRA with alpha 255.
    std::vector<uint8_t> colours = {0, 0, 0, 200, 10, 20, 30, 40, 250};
    std::vector<uint8_t> rows8(size_t(w8 * h8));
    // Mostly index 1, with i % 3 mixing in the others where i % 7 is 4 to 6, e.g. i = 4, 5 and 6
    // give 1, 2 and 0, so every palette entry is drawn.
    for (size_t i = 0; i < rows8.size(); ++i) rows8[i] = uint8_t(i % 7 < 4 ? 1 : i % 3);
    std::vector<uint8_t> rows4 = {0x12, 0x00, 0x21, 0x00};  // 3 x 2 pixels, rowBytes 2
    // A 1-bit bitmap with no colour table: row 0 reads 1 0 1 and row 1 reads 0 1 1, and set bits
    // are expected black, clear bits white.
    std::vector<uint8_t> rowsBitmap = {0b10100000, 0b01100000};  // 3 x 2

    // Every check runs with and without the leading file header, so decoding must not depend on
    // it.
    for (bool fileHeader : {true, false}) {
        SCOPED_TRACE(fileHeader);
        // Frame top 0, left 0, bottom 12, right 20, which gives the 20 x 12 buffer asserted below.
        test::PictWriter w(0, 0, 12, 20, fileHeader);
        w.Op(0x0001);  // a clip region, skipped
        // A region size of 10 covers the size word itself plus its 8-byte bounding rectangle.
        w.U16(10);
        w.Rect(0, 0, 12, 20);
        w.Op(0x001A);  // a foreground colour, skipped
        w.U16(1);
        w.U16(2);
        w.U16(3);
        // The last two arguments are the destination top and left: this block lands at x 3 +
        // column, y 2 + row, as the loop below checks.
        w.IndexedBits(0x98, w8, h8, 8, colours, rows8, w8, 2, 3);
        w.IndexedBits(0x90, 3, 2, 4, colours, rows4, 2, 8, 0);
        w.IndexedBits(0x98, 3, 2, 1, {}, rowsBitmap, 1, 10, 17, false);
        std::unique_ptr<CImageObj> item;
        DibBufferPtr picture = Load(w.Finish(), item);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(item->GetFileType(), FourCC("PICT"));
        EXPECT_EQ(item->GetDescription()->depth, 8);
        ASSERT_EQ(DibBuffer::GetRect(picture.get()).Width(), 20);
        ASSERT_EQ(DibBuffer::GetRect(picture.get()).Height(), 12);
        auto colour = [&](size_t i) { return Bgra{colours[3 * i + 2], colours[3 * i + 1], colours[3 * i], 255}; };
        for (int y = 0; y < h8; ++y)
            for (int x = 0; x < w8; ++x) ASSERT_EQ(PixelAt(picture.get(), 3 + x, 2 + y), colour(rows8[size_t(y * w8 + x)]));
        // The 4-bit block sits at top 8, left 0; 0x12 and 0x21 unpack high nibble first to rows 1
        // 2 0 and 2 1 0.
        EXPECT_EQ(PixelAt(picture.get(), 0, 8), colour(1));
        EXPECT_EQ(PixelAt(picture.get(), 1, 8), colour(2));
        EXPECT_EQ(PixelAt(picture.get(), 0, 9), colour(2));
        EXPECT_EQ(PixelAt(picture.get(), 2, 9), colour(0));
        // The bitmap sits at top 10, left 17, so (17, 10) is its first set bit and (18, 11) the
        // middle bit of row 1.
        EXPECT_EQ(PixelAt(picture.get(), 17, 10), (Bgra{0, 0, 0, 255}));
        EXPECT_EQ(PixelAt(picture.get(), 18, 10), (Bgra{255, 255, 255, 255}));
        EXPECT_EQ(PixelAt(picture.get(), 18, 11), (Bgra{0, 0, 0, 255}));
        EXPECT_EQ(PixelAt(picture.get(), 0, 0), (Bgra{255, 255, 255, 255}));  // not drawn: white
    }
}

TEST(PictReader, DirectBitsExpandExactly) {
    const int width = 9, height = 3;
    std::vector<uint8_t> words = test::PatternBytes(size_t(width * height * 2), 7);
    // 0x7FFF puts 31 into all three 5-bit fields, and expand(31) = 248 | 7 = 255.
    words[0] = 0x7F;  // full white
    words[1] = 0xFF;
    // 0x0421 puts 1 into each field, and expand(1) = 8, which the check at (1, 0) expects.
    words[2] = 0x04;  // 1, 1, 1
    words[3] = 0x21;
    std::vector<uint8_t> xrgb = test::PatternBytes(size_t(width * height * 4), 8);
    // The same pixels must come out under each pack type tried.
    for (int packType : {1, 3}) {
        SCOPED_TRACE(packType);
        test::PictWriter w(0, 0, height, width, false);
        w.DirectBits(width, height, 16, packType, words, 0, 0);
        int messageId = 0;
        DibBufferPtr picture = DecodeBytes(w.Finish(), messageId);
        ASSERT_NE(picture, nullptr) << messageId;
        for (int i = 0; i < width * height; ++i) {
            const uint32_t v = (uint32_t(words[size_t(2 * i)]) << 8) | words[size_t(2 * i + 1)];
            // Shifts a 5-bit channel up by 3 and refills the low bits from its top bits, so 0 maps
            // to 0 and 31 to 255.
            auto expand = [](uint32_t c) { return uint8_t((c << 3) | (c >> 2)); };
            ASSERT_EQ(PixelAt(picture.get(), i % width, i / width),
                      (Bgra{expand(v & 31), expand((v >> 5) & 31), expand((v >> 10) & 31), 255}));
        }
        EXPECT_EQ(PixelAt(picture.get(), 0, 0), (Bgra{255, 255, 255, 255}));
        EXPECT_EQ(PixelAt(picture.get(), 1, 0), (Bgra{8, 8, 8, 255}));
    }
    for (int packType : {1, 2, 4}) {
        SCOPED_TRACE(packType);
        test::PictWriter w(0, 0, height, width, false);
        w.DirectBits(width, height, 32, packType, xrgb, 0, 0);
        int messageId = 0;
        DibBufferPtr picture = DecodeBytes(w.Finish(), messageId);
        ASSERT_NE(picture, nullptr) << messageId;
        for (int i = 0; i < width * height; ++i) {
            const uint8_t* p = xrgb.data() + 4 * i;
            // Input bytes are X, R, G, B per pixel; the output reverses the colour bytes and
            // forces alpha to 255 whatever X held.
            ASSERT_EQ(PixelAt(picture.get(), i % width, i / width), (Bgra{p[3], p[2], p[1], 255}));
        }
    }
}

TEST_F(PictImport, JpegOpcodeDrawsWhatLibjpegDecodes) {
    const int width = 16, height = 8;
    std::vector<uint8_t> xrgb = test::PatternBytes(size_t(width * height * 4), 9);
    const std::optional<std::vector<uint8_t>> jpeg = EncodeJpegToMemory(width, height, xrgb.data());
    ASSERT_TRUE(jpeg);
    // The last argument gives 150 in 16.16 fixed point, which the item reports as hRes 150.
    test::PictWriter w(0, 0, 20, 30, true, 150u << 16);
    // The JPEG is drawn at top 4, left 10, matching the 10 + x, 4 + y offsets compared below.
    w.CompressedJpeg(*jpeg, width, height, 4, 10);
    std::unique_ptr<CImageObj> item;
    DibBufferPtr picture = Load(w.Finish(), item);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(item->GetDescription()->hRes, 150u);
    EXPECT_EQ(item->GetDescription()->depth, 24);
    DibBufferPtr reference = DecodeJpegFromMemory(jpeg->data(), jpeg->size());
    ASSERT_NE(reference, nullptr);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(PixelAt(picture.get(), 10 + x, 4 + y), PixelAt(reference.get(), x, y));
    // The pixel just left of the drawn JPEG is still the white background.
    EXPECT_EQ(PixelAt(picture.get(), 9, 4), (Bgra{255, 255, 255, 255}));
}

TEST(PictReader, RefusesLinesOnlyLargeTablesNarrowRowsAndShortData) {
    int messageId = 0;
    test::PictWriter lines(0, 0, 10, 10, false);
    // A picture of only a line and a long comment has no pixels: Decode refuses it with 10526, yet
    // Describe still accepts the stream.
    lines.Op(0x0020);
    lines.Rect(0, 0, 9, 9);
    lines.Op(0x00A1);  // a long comment
    lines.U16(100);
    lines.U16(3);
    lines.U8(1);
    lines.U8(2);
    lines.U8(3);
    const std::vector<uint8_t> linesOnly = lines.Finish();
    EXPECT_EQ(DecodeBytes(linesOnly, messageId), nullptr);
    EXPECT_EQ(messageId, 10526);
    MemoryByteSource source(linesOnly.data(), linesOnly.size());
    EXPECT_TRUE(PictReader::Describe(source));

    test::PictWriter table(0, 0, 2, 8, false);
    // A colour table of 300 entries (900 bytes of RGB) must be refused.
    table.IndexedBits(0x98, 8, 2, 8, test::PatternBytes(300 * 3, 1), std::vector<uint8_t>(16, 3), 8, 0, 0);
    EXPECT_EQ(DecodeBytes(table.Finish(), messageId), nullptr);
    EXPECT_EQ(messageId, 10417);

    test::PictWriter narrow(0, 0, 2, 12, false);
    // rowBytes 10 is less than the 12 pixels of an 8-bit row, so the rows cannot hold the image.
    narrow.IndexedBits(0x98, 12, 2, 8, {0, 0, 0, 9, 9, 9}, std::vector<uint8_t>(20, 1), 10, 0, 0);
    EXPECT_EQ(DecodeBytes(narrow.Finish(), messageId), nullptr);
    EXPECT_EQ(messageId, 10417);

    test::PictWriter cut(0, 0, 4, 16, false);
    cut.IndexedBits(0x98, 16, 4, 8, {0, 0, 0, 9, 9, 9}, test::PatternBytes(64, 2), 16, 0, 0);
    std::vector<uint8_t> bytes = cut.Finish();
    // Guards the resize below, which would otherwise wrap on a short stream.
    ASSERT_GT(bytes.size(), 12u);
    bytes.resize(bytes.size() - 12);
    EXPECT_EQ(DecodeBytes(bytes, messageId), nullptr);
    EXPECT_EQ(messageId, 10417);
}

TEST_F(PictImport, EffJpegsDecodeThroughTheJpegReader) {
    const int width = 8, height = 8;
    std::vector<uint8_t> xrgb = test::PatternBytes(size_t(width * height * 4), 3);
    std::vector<uint8_t> jpeg = *EncodeJpegToMemory(width, height, xrgb.data());
    // An APP5 segment whose length 10 counts the two length bytes plus the 8-byte tag.
    const std::vector<uint8_t> app5 = {0xFF, 0xE5, 0, 10, 'E', 'F', 'F', 'H', 'E', 'A', 'D', 0};
    // Inserted right after the 2-byte start-of-image marker, as the first segment.
    jpeg.insert(jpeg.begin() + 2, app5.begin(), app5.end());
    std::unique_ptr<CImageObj> item;
    DibBufferPtr picture = Load(jpeg, item);
    ASSERT_EQ(item->GetDescription()->codecType, FourCC("EFF "));
    ASSERT_NE(picture, nullptr);
    DibBufferPtr reference = DecodeJpegFromMemory(jpeg.data(), jpeg.size());
    EXPECT_EQ(PixelAt(picture.get(), 3, 5), PixelAt(reference.get(), 3, 5));
    // The import must succeed without showing any message.
    EXPECT_TRUE(mMessages.shown.empty());
}

}  // namespace
}  // namespace vx
