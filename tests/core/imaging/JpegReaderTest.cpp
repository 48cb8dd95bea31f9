/*
 * Exercises the JPEG reader through temporary files, checked-in fixture files, memory buffers and
 * a stdio stream. Most tests build a JPEG from a JpegFixture, write it under the per-test root,
 * and then check one of three things: the description ReadJpegInfo fills, the ICC profile it
 * assembles, or the B,G,R,A pixels a decoder returns. Failing inputs are judged by the message id
 * each call reports. Table-driven tests loop over their cases under SCOPED_TRACE so that a failure
 * names its case.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/JpegReader.h"
#include "JpegFixtures.h"
#include "platform/system/FourCC.h"
#include "platform/system/StringTable.h"
#include "support/TestFolders.h"

namespace vx {
namespace {

using test::JpegFixture;

/// B,G,R,A of one pixel.
std::vector<int> Pixel(const DibBuffer* b, int x, int y) {
    // The offset is (y * width + x) * 4, so rows are read as packed with no padding, and the
    // size_t casts keep the product out of int arithmetic. For example, (3, 2) in a 64-wide buffer
    // starts at byte (2 * 64 + 3) * 4 = 524.
    const uint8_t* p = DibBuffer::GetBits(b) + (size_t(y) * size_t(DibBuffer::GetRect(b).Width()) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The default of 6 per byte absorbs lossy coding error; callers pass 12 where a reduced decode
// blurs an edge.
void ExpectNear(const std::vector<int>& got, const std::vector<int>& want, int tolerance = 6) {
    // A size mismatch ends only this helper, not the calling test, because ASSERT returns from the
    // enclosing void function.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "byte " << i;
}

// Gives each test its own root folder; every Write that uses the default name targets the same
// picture.jpg path in it.
class JpegFiles : public testing::Test {
protected:
    std::filesystem::path Write(const std::vector<uint8_t>& bytes, const char* name = "picture.jpg") {
        const auto path = mRoot.Path() / name;
        test::WriteBytes(path, bytes);
        return path;
    }
    // Encodes the fixture first, so a test can hand over either raw bytes or a described JPEG.
    std::filesystem::path Write(const JpegFixture& fixture, const char* name = "picture.jpg") {
        return Write(test::EncodeJpeg(fixture), name);
    }
    test::TestRoot mRoot;
};

// One row of DescribesTheHeader: the fixture, plus the codec, resolution, depth and CMYK flag that
// ReadJpegInfo must report for it.
struct InfoCase {
    const char* what;
    JpegFixture fixture;
    uint32_t codec;
    uint32_t res;  // both directions
    uint16_t depth;
    bool cmyk;
};

// In the cases below, unit 1 means per inch, 2 per centimetre and 0 only an aspect ratio.
JpegFixture Density(int unit, int x, int y) {
    JpegFixture s;
    s.densityUnit = unit;
    s.xDensity = x;
    s.yDensity = y;
    return s;
}

// Takes the fixture by value, so nested calls stack markers in the order they are applied.
JpegFixture WithMarker(JpegFixture s, int marker, std::vector<uint8_t> data) {
    s.markers.emplace_back(marker, std::move(data));
    return s;
}

JpegFixture Space(J_COLOR_SPACE space) {
    JpegFixture s;
    s.space = space;
    return s;
}

TEST_F(JpegFiles, DescribesTheHeader) {
    const uint32_t jpeg = FourCC("jpeg");
    // Tags 282 and 283 are the Exif X and Y resolution, given as numerator and denominator, and
    // tag 296 is the resolution unit, where 2 means inches.
    const std::vector<uint8_t> exif300 =
        test::ExifBuilder().Rational(282, 300, 1).Rational(283, 300, 1).Short(296, 2).Build(true);
    // Has no tag 296, yet the case expects 240 per inch.
    const std::vector<uint8_t> exifNoUnit =
        test::ExifBuilder().Rational(282, 240, 1).Rational(283, 240, 1).Build(true);
    // Denominators of 0 make this Exif resolution unusable.
    const std::vector<uint8_t> exifZero =
        test::ExifBuilder().Rational(282, 300, 0).Rational(283, 300, 0).Short(296, 2).Build(true);
    // An APP1 payload with a different identifier, so the reader has to check for Exif before
    // trusting the marker.
    const std::vector<uint8_t> xmp = test::Bytes("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>");
    // 118 per cm × 2.54 = 299.72 and the case expects 299, so the conversion truncates. Zero
    // densities, or unit 0, give 72. A usable Exif resolution overrides JFIF, and a
    // zero-denominator one falls back to it. The explicit length 12 keeps the NUL after EFFHEAD;
    // only with that NUL does the codec become "EFF ".
    const std::vector<InfoCase> cases = {
        {"118 dots per cm", Density(2, 118, 118), jpeg, 299, 24, false},
        {"300 dots per inch", Density(1, 300, 300), jpeg, 300, 24, false},
        {"density 0", Density(1, 0, 0), jpeg, 72, 24, false},
        {"aspect ratio only", Density(0, 3, 3), jpeg, 72, 24, false},
        {"Exif over JFIF", WithMarker(Density(1, 72, 72), JPEG_APP0 + 1, exif300), jpeg, 300, 24, false},
        {"Exif without unit is per inch", WithMarker(Density(0, 1, 1), JPEG_APP0 + 1, exifNoUnit), jpeg, 240, 24, false},
        {"Exif of 0 falls back to JFIF", WithMarker(Density(1, 200, 200), JPEG_APP0 + 1, exifZero), jpeg, 200, 24, false},
        {"XMP is not Exif", WithMarker(Density(1, 300, 300), JPEG_APP0 + 1, xmp), jpeg, 300, 24, false},
        {"grey", Space(JCS_GRAYSCALE), jpeg, 72, 8, false},
        {"CMYK", Space(JCS_CMYK), jpeg, 72, 32, true},
        {"EFF", WithMarker(JpegFixture{}, JPEG_APP0 + 5, test::Bytes(std::string_view("EFFHEAD\0rest", 12))),
         FourCC("EFF "), 72, 24, false},
        {"EFFHEAD without its NUL", WithMarker(JpegFixture{}, JPEG_APP0 + 5, test::Bytes("EFFHEADX")), jpeg, 72, 24, false},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies the case so the size can be forced to 24 x 10 without touching the const table.
        JpegFixture fixture = c.fixture;
        fixture.width = 24;
        fixture.height = 10;
        JpegFileInfo info;
        ASSERT_TRUE(ReadJpegInfo(Write(fixture), info));
        EXPECT_EQ(FourCCText(info.description.codecType), FourCCText(c.codec));
        EXPECT_EQ(info.description.width, 24);
        EXPECT_EQ(info.description.height, 10);
        EXPECT_EQ(info.description.hRes, c.res);
        EXPECT_EQ(info.description.vRes, c.res);
        EXPECT_EQ(info.description.depth, c.depth);
        EXPECT_EQ(info.cmyk, c.cmyk);
        // None of these fixtures carries an APP2 marker.
        EXPECT_FALSE(info.hasIccProfile);
    }
}

TEST_F(JpegFiles, FillsTheExifRecordFromTheFirstExifMarker) {
    const std::vector<uint8_t> xmp = test::Bytes("http://ns.adobe.com/xap/1.0/");
    const std::vector<uint8_t> exif = test::ExifBuilder(true).Ascii(271, "Kamerawerk").Ascii(272, "KW-9").Build(true);
    // The XMP APP1 comes first, so the record must come from the later Exif marker; 271 and 272
    // are the Exif make and model tags.
    JpegFixture fixture = WithMarker(WithMarker(JpegFixture{}, JPEG_APP0 + 1, xmp), JPEG_APP0 + 1, exif);
    JpegFileInfo info;
    ASSERT_TRUE(ReadJpegInfo(Write(fixture), info));
    EXPECT_EQ(info.exif.presence, ExifRecord::kExifIfd);
    EXPECT_EQ(info.exif.maker, "Kamerawerk");
    EXPECT_EQ(info.exif.model, "KW-9");

    // Reusing the same info object shows that ReadJpegInfo resets the Exif record instead of
    // keeping the previous file's.
    ASSERT_TRUE(ReadJpegInfo(Write(JpegFixture{}), info));
    EXPECT_EQ(info.exif.presence, 0u) << "no Exif marker, no Exif record";
}

TEST_F(JpegFiles, RefusesWhatIsNoReadableJpeg) {
    std::vector<uint8_t> cut = test::EncodeJpeg(JpegFixture{});
    cut.resize(30);  // inside the header
    // The size fields of the baseline frame header, set to width x height.
    const auto sized = [](uint16_t width, uint16_t height) {
        // Searches for the baseline frame marker FF C0. After it come a two-byte length and a
        // precision byte, then the big-endian height at i+5..i+6 and the width at i+7..i+8. The
        // bound i + 8 < size keeps every written index in range.
        std::vector<uint8_t> bytes = test::EncodeJpeg(JpegFixture{});
        for (size_t i = 0; i + 8 < bytes.size(); ++i)
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
                bytes[i + 5] = uint8_t(height >> 8);
                bytes[i + 6] = uint8_t(height);
                bytes[i + 7] = uint8_t(width >> 8);
                bytes[i + 8] = uint8_t(width);
                break;
            }
        return bytes;
    };
    // Files made by an external encoder check the size limits on real streams, not only on patched
    // headers.
    const std::filesystem::path fixtures = test::SourceFolder() / "tests" / "fixtures" / "jpeg";
    struct Case {
        const char* what;
        std::filesystem::path path;
        int message;
    };
    // Missing, truncated, foreign and empty files give IDS_FILE_NOT_READABLE. Headers that parse
    // but are too large on either side give IDS_IMAGE_SIZE_OUT_OF_RANGE instead.
    const std::vector<Case> cases = {
        {"missing", mRoot.Path() / "missing.jpg", IDS_FILE_NOT_READABLE},
        {"cut in its header", Write(cut, "cut.jpg"), IDS_FILE_NOT_READABLE},
        {"not a JPEG", Write(test::Bytes("GIF89a, not a JPEG at all"), "gif.jpg"), IDS_FILE_NOT_READABLE},
        {"empty", Write(std::vector<uint8_t>{}, "empty.jpg"), IDS_FILE_NOT_READABLE},
        {"a header 40000 wide", Write(sized(40000, 8), "wide.jpg"), IDS_IMAGE_SIZE_OUT_OF_RANGE},
        {"a header of 60000 x 60000", Write(sized(60000, 60000), "huge.jpg"), IDS_IMAGE_SIZE_OUT_OF_RANGE},
        {"40000 x 100 from cjpeg", fixtures / "wide-40000x100.jpg", IDS_IMAGE_SIZE_OUT_OF_RANGE},
        {"100 x 33000 from cjpeg", fixtures / "tall-100x33000.jpg", IDS_IMAGE_SIZE_OUT_OF_RANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JpegFileInfo info;
        // Starts at 0, so each case shows that the call wrote its own id.
        int message = 0;
        EXPECT_FALSE(ReadJpegInfo(c.path, info, &message));
        EXPECT_EQ(message, c.message);
    }
}

// jpegtran's arithmetic coding, which the library decodes: left half blue, right half red.
TEST_F(JpegFiles, ReadsArithmeticCoding) {
    // Covers sequential and progressive arithmetic coding. In B,G,R,A order, {255, 0, 0, 255} is
    // blue on the left and {0, 0, 255, 255} is red on the right.
    for (const char* name : {"arithmetic.jpg", "arithmetic-progressive.jpg"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = test::SourceFolder() / "tests" / "fixtures" / "jpeg" / name;
        JpegFileInfo info;
        ASSERT_TRUE(ReadJpegInfo(path, info));
        EXPECT_EQ(info.description.width, 64);
        EXPECT_EQ(info.description.height, 48);
        int message = 0;
        // A null target decodes at full size.
        DibBufferPtr picture = DecodeJpegFile(path, nullptr, message);
        ASSERT_TRUE(picture);
        ExpectNear(Pixel(picture.get(), 2, 2), {255, 0, 0, 255});
        ExpectNear(Pixel(picture.get(), 60, 45), {0, 0, 255, 255});
    }
}

TEST_F(JpegFiles, AssemblesTheIccProfileOnlyWhenComplete) {
    // Three distinct payloads of 700, 500 and 300 bytes. The 1500-byte concatenation is expected
    // only when all three chunks of 3 arrive.
    const std::vector<uint8_t> a(700, 'a'), b(500, 'b'), c(300, 'c');
    std::vector<uint8_t> whole = a;
    whole.insert(whole.end(), b.begin(), b.end());
    whole.insert(whole.end(), c.begin(), c.end());
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> chunks;
        std::vector<uint8_t> expected;
    };
    // A gap, chunks that disagree on the total, a repeated sequence number, or no chunk at all
    // each yield no profile, while a lone chunk 1 of 1 is the whole profile.
    const std::vector<Case> cases = {
        {"1, 2, 3 of 3", {test::IccChunk(1, 3, a), test::IccChunk(2, 3, b), test::IccChunk(3, 3, c)}, whole},
        {"1 and 3 of 3", {test::IccChunk(1, 3, a), test::IccChunk(3, 3, c)}, {}},
        {"single chunk", {test::IccChunk(1, 1, a)}, a},
        {"counts that disagree", {test::IccChunk(1, 2, a), test::IccChunk(2, 3, b)}, {}},
        {"chunk 1 twice", {test::IccChunk(1, 2, a), test::IccChunk(1, 2, b)}, {}},
        {"no chunk", {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        JpegFixture fixture;
        // Each chunk goes into its own APP2 marker, in the listed order.
        for (const auto& chunk : k.chunks) fixture.markers.emplace_back(JPEG_APP0 + 2, chunk);
        const auto path = Write(fixture);
        JpegFileInfo info;
        ASSERT_TRUE(ReadJpegInfo(path, info));
        // The hasIccProfile flag from ReadJpegInfo must agree with whether LoadJpegIccProfile
        // succeeds.
        EXPECT_EQ(info.hasIccProfile, !k.expected.empty());
        // Preset to three bytes, so a failed load must clear the vector and a successful one must
        // replace rather than append.
        std::vector<uint8_t> profile = {1, 2, 3};
        EXPECT_EQ(LoadJpegIccProfile(path, profile), !k.expected.empty());
        EXPECT_EQ(profile, k.expected);
    }
}

// Red stays 255 everywhere; green and blue are 0 inside the 16 x 16 top-left block, giving red
// there and white elsewhere.
JpegFixture RedBlockOnWhite(int width, int height) {
    JpegFixture s;
    s.width = width;
    s.height = height;
    s.pixel = [](int x, int y, uint8_t* rgb) {
        const bool red = x < 16 && y < 16;
        rgb[0] = 255;
        rgb[1] = rgb[2] = red ? 0 : 255;
    };
    return s;
}

TEST_F(JpegFiles, DecodesInBlueGreenRedAlphaOrderTopRowFirst) {
    int messageId = 0;
    DibBufferPtr b = DecodeJpegFile(Write(RedBlockOnWhite(64, 32)), nullptr, messageId);
    ASSERT_TRUE(b);
    EXPECT_EQ(DibBuffer::GetRect(b.get()).Width(), 64);
    EXPECT_EQ(DibBuffer::GetRect(b.get()).Height(), 32);
    // Red reads {0, 0, 255, 255} in B,G,R,A order. White at (4, 28) shows that row 0 is the top of
    // the picture.
    ExpectNear(Pixel(b.get(), 4, 4), {0, 0, 255, 255});
    ExpectNear(Pixel(b.get(), 40, 4), {255, 255, 255, 255});
    ExpectNear(Pixel(b.get(), 4, 28), {255, 255, 255, 255});

    JpegFixture grey;
    grey.space = JCS_GRAYSCALE;
    // The grey level rises by 16 per column, so column 8 is 128 and must come back with equal B, G
    // and R and opaque alpha.
    grey.pixel = [](int x, int, uint8_t* g) { g[0] = uint8_t(x * 16); };
    b = DecodeJpegFile(Write(grey, "grey.jpg"), nullptr, messageId);
    ASSERT_TRUE(b);
    const std::vector<int> p = Pixel(b.get(), 8, 3);
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_NEAR(p[0], 128, 6);
    EXPECT_EQ(p[3], 255);
}

TEST_F(JpegFiles, DecodesForATargetAtExactlyItsSize) {
    // 4000 x 64 divides evenly by 4 and by 8, so the reduced decodes named below are exact.
    const auto path = Write(RedBlockOnWhite(4000, 64));
    struct Case {
        int width, height;
        int expectedWidth, expectedHeight;
    };
    const std::vector<Case> cases = {
        {900, 14, 900, 14},  // ratio 4: decoded at 1000 x 16, then scaled
        {4000, 64, 4000, 64},
        {500, 8, 500, 8},    // ratio 8: decoded at exactly the target
        {0, 0, 1, 1},        // no division by a zero side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Rect16 target;
        target.Set(0, 0, int16_t(c.width), int16_t(c.height));
        int messageId = 0;
        DibBufferPtr b = DecodeJpegFile(path, &target, messageId);
        ASSERT_TRUE(b);
        EXPECT_EQ(DibBuffer::GetRect(b.get()).Width(), c.expectedWidth);
        EXPECT_EQ(DibBuffer::GetRect(b.get()).Height(), c.expectedHeight);
        // A successful decode leaves messageId at 0.
        EXPECT_EQ(messageId, 0);
    }
}

TEST_F(JpegFiles, DecodesAtTheLargestReductionStillCoveringASizeAndDoesNotScale) {
    // Odd sides: libjpeg rounds reduced sides up (1001 / 8 gives 126, 603 / 8 gives 76).
    JpegFixture fixture = RedBlockOnWhite(1001, 603);
    // Replaces the block pattern so that the red and white halves meet near the middle column.
    fixture.pixel = [](int x, int, uint8_t* rgb) {
        rgb[0] = 255;
        rgb[1] = rgb[2] = x < 500 ? 0 : 255;  // red left half, white right half
    };
    const auto path = Write(fixture);
    struct Case {
        int width, height;
        int expectedWidth, expectedHeight;
    };
    // The result is the smallest of 1/8, 1/4, 1/2 and full size whose sides both reach the
    // request. 502 exceeds 501, so full size comes back, and larger requests are never enlarged.
    const std::vector<Case> cases = {
        {126, 76, 126, 76},      // 1/8 covers exactly
        {127, 76, 251, 151},     // one pixel wider: 1/4
        {126, 77, 251, 151},     // the height decides as well
        {501, 302, 501, 302},    // 1/2 covers exactly
        {502, 10, 1001, 603},    // beyond half: full size, not enlarged
        {5000, 5000, 1001, 603},
        {0, 0, 126, 76},         // sides below 1 count as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Rect16 cover;
        cover.Set(0, 0, int16_t(c.width), int16_t(c.height));
        int messageId = 0;
        DibBufferPtr b = DecodeJpegCovering(path, cover, messageId);
        ASSERT_TRUE(b);
        const Rect16 r = DibBuffer::GetRect(b.get());
        EXPECT_EQ(r.Width(), c.expectedWidth);
        EXPECT_EQ(r.Height(), c.expectedHeight);
        EXPECT_EQ(messageId, 0);
        // The reduction keeps the picture where it was: the halves meet in the middle.
        ExpectNear(Pixel(b.get(), r.Width() / 2 - 3, r.Height() / 2), {0, 0, 255, 255}, 12);
        ExpectNear(Pixel(b.get(), r.Width() / 2 + 3, r.Height() / 2), {255, 255, 255, 255}, 12);
    }
}

TEST_F(JpegFiles, NamesWhyADecodeFailed) {
    // Cut to 30 bytes, inside the header.
    std::vector<uint8_t> damaged = test::EncodeJpeg(JpegFixture{});
    damaged.resize(30);
    // A progressive header that claims 30000 x 30000 pixels: its coefficients alone would
    // take gigabytes.
    JpegFixture progressive;
    progressive.progressive = true;
    std::vector<uint8_t> huge = test::EncodeJpeg(progressive);
    // Patches the progressive frame marker FF C2, setting height (i+5, i+6) and width (i+7, i+8)
    // both to 30000, big-endian.
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC2) {
            huge[i + 5] = huge[i + 7] = 30000 >> 8;
            huge[i + 6] = huge[i + 8] = 30000 & 0xFF;
            break;
        }
    // CMYK fails to decode with IDS_IMAGE_FORMAT_UNSUPPORTED even though ReadJpegInfo describes
    // it. The huge header fails with IDS_NOT_ENOUGH_MEMORY, not a read error.
    const std::vector<std::pair<std::filesystem::path, int>> cases = {
        {mRoot.Path() / "missing.jpg", IDS_FILE_NOT_READABLE},
        {Write(damaged, "damaged.jpg"), IDS_FILE_NOT_READABLE},
        {Write(test::Bytes("no JPEG here"), "text.jpg"), IDS_FILE_NOT_READABLE},
        {Write(Space(JCS_CMYK), "cmyk.jpg"), IDS_IMAGE_FORMAT_UNSUPPORTED},
        {Write(huge, "huge.jpg"), IDS_NOT_ENOUGH_MEMORY},
    };
    for (const auto& [path, id] : cases) {
        SCOPED_TRACE(path.filename().string());
        Rect16 preview;
        preview.Set(0, 0, 300, 300);
        // A value no case expects, so a call that leaves messageId unset fails the check; it is
        // reset again before the second decoder.
        int messageId = IDS_NOT_ENOUGH_MEMORY + 1000;
        EXPECT_FALSE(DecodeJpegFile(path, &preview, messageId));
        EXPECT_EQ(messageId, id);
        messageId = IDS_NOT_ENOUGH_MEMORY + 1000;
        // The covering decoder must report the same id as the targeted one.
        EXPECT_FALSE(DecodeJpegCovering(path, preview, messageId));
        EXPECT_EQ(messageId, id);
    }
}

TEST(JpegMemory, DecodesWholeAndTruncatedDataButNotEmptyData) {
    const std::vector<uint8_t> bytes = test::EncodeJpeg(RedBlockOnWhite(64, 32));
    // There is no message id here; failure shows only as a null buffer.
    DibBufferPtr b = DecodeJpegFromMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(b);
    EXPECT_EQ(DibBuffer::GetRect(b.get()).Width(), 64);
    ExpectNear(Pixel(b.get(), 2, 2), {0, 0, 255, 255});

    // Cut inside the scan: finished with a warning, the top rows are still there.
    size_t scan = 0;
    while (scan + 1 < bytes.size() && !(bytes[scan] == 0xFF && bytes[scan + 1] == 0xDA)) ++scan;
    b = DecodeJpegFromMemory(bytes.data(), scan + (bytes.size() - scan) / 2);
    ASSERT_TRUE(b);
    // Full height is kept even though the lower rows received no data.
    EXPECT_EQ(DibBuffer::GetRect(b.get()).Height(), 32);
    ExpectNear(Pixel(b.get(), 2, 2), {0, 0, 255, 255});

    // Zero length fails whether or not a pointer is given.
    EXPECT_FALSE(DecodeJpegFromMemory(bytes.data(), 0));
    EXPECT_FALSE(DecodeJpegFromMemory(nullptr, 0));
}

TEST(JpegMemory, DecodesFromAStream) {
    std::vector<uint8_t> bytes = test::EncodeJpeg(RedBlockOnWhite(64, 32));
    // The POSIX fmemopen reads the vector in place, so bytes must outlive f.
    std::FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_TRUE(f);
    Rect16 half;
    // Half of 64 x 32, showing the stream decoder honours a target as the file decoder does.
    half.Set(0, 0, 32, 16);
    int messageId = 0;
    DibBufferPtr b = DecodeJpegStream(f, &half, messageId);
    // Closed before the asserts, which would otherwise return early and leave the stream open.
    std::fclose(f);
    ASSERT_TRUE(b);
    EXPECT_EQ(DibBuffer::GetRect(b.get()).Width(), 32);
    ExpectNear(Pixel(b.get(), 1, 1), {0, 0, 255, 255});
}

TEST(JpegMemory, AnAbandonedCompressionLeavesNothingBehind) {
    // Noise, so that the output outgrows the destination's first block before the
    // missing rows make finishing an error; the sanitizer build reports a leak or a
    // double free.
    JpegFixture noise;
    noise.width = noise.height = 512;
    noise.quality = 100;
    noise.pixel = [](int x, int y, uint8_t* rgb) {
        for (int i = 0; i < 3; ++i) rgb[i] = uint8_t(uint32_t(x * 3 + y * 1536 + i) * 2654435761u >> 13);
    };
    // Only 256 of the 512 rows are supplied, so finishing the compression fails.
    noise.rowsWritten = 256;
    std::vector<uint8_t> bytes;
    // A failed encode must also leave the output vector empty.
    EXPECT_FALSE(test::TryEncodeJpeg(noise, bytes));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace vx
