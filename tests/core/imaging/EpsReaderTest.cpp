/*
 * Tests reading EPS files that carry an image data line. It covers describing the picture,
 * decoding it from binary, hexadecimal or JPEG data, turning a stored clipping path into alpha,
 * reading thumbnails, TIFF previews and ICC profiles, and handling DOS EPS headers and damaged
 * files. Fixtures are EpsFixture values encoded by test::EncodeEps; the EpsFiles helper writes
 * them to files and decodes them through its DecoderFiles base, which keeps the message id of a
 * failure in mMessageId. Pixel bytes come from Value, so every expected pixel can be recomputed
 * from its position and channel. The EpsFile tests call keyword search and hex reading directly on
 * small text files.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "EpsFixtures.h"
#include "DecoderFiles.h"
#include "JpegFixtures.h"
#include "TestBuffers.h"
#include "TiffFixtures.h"
#include "imaging/EmbeddedThumbnail.h"
#include "imaging/EpsClipMask.h"
#include "imaging/EpsFile.h"
#include "imaging/EpsReader.h"
#include "platform/system/FourCC.h"
#include "platform/system/StringTable.h"
#include "support/TestFolders.h"

namespace vx {
namespace {

using test::EpsFixture;
using test::PathBuilder;
using test::ResourceBuilder;
using Bgra = std::array<uint8_t, 4>;

// Gives each position and channel its own byte, wrapping modulo 256: Value(1, 2, 0) = 40 + 34 + 0
// + 5 = 79.
uint8_t Value(int x, int y, int channel) { return uint8_t(x * 40 + y * 17 + channel * 71 + 5); }

/// Rows of channel planes of `block` bytes each (columns values, then 0xEE), then pad
/// planes.
std::vector<uint8_t> Planes(int columns, int rows, int channels, int block = 0, int pad = 0) {
    // A block of 0 means each plane holds exactly one row of columns bytes.
    if (block == 0) block = columns;
    std::vector<uint8_t> out;
    // Every row holds each plane in turn, so planes interleave row by row. Planes(4, 3, 3, 6, 1)
    // gives each row four 6-byte blocks, the last all 0xEE and the others ending in two 0xEE
    // bytes, 72 bytes in all.
    for (int y = 0; y < rows; ++y)
        for (int c = 0; c < channels + pad; ++c)
            for (int x = 0; x < block; ++x) out.push_back(c < channels && x < columns ? Value(x, y, c) : 0xEE);
    return out;
}

class EpsFiles : public test::DecoderFiles<DecodeEpsImage> {
protected:
    using DecoderFiles::Write;
    // Encodes the fixture and writes it under name, returning the written path.
    std::filesystem::path Write(const EpsFixture& fixture, const char* name = "picture") {
        return Write(test::EncodeEps(fixture), name);
    }
    /// A side x side RGB picture with these image resources, decoded.
    DibBufferPtr DecodeWithResources(int side, const std::vector<uint8_t>& resources);
};

// Three RGB planes of Value bytes; every other setting keeps EpsFixture's default.
EpsFixture Rgb(int columns = 4, int rows = 3) {
    EpsFixture s;
    s.columns = columns;
    s.rows = rows;
    s.data = Planes(columns, rows, 3);
    return s;
}

// Builds a side × side RGB fixture, attaches the resource bytes, writes it and decodes it; the
// result is null when decoding fails.
DibBufferPtr EpsFiles::DecodeWithResources(int side, const std::vector<uint8_t>& resources) {
    EpsFixture s = Rgb(side, side);
    s.resources = resources;
    return Decode(Write(s));
}

TEST_F(EpsFiles, DescribesTheImageDataLine) {
    EpsFixture s;
    // The seven numbers are width, height, bits per channel, mode, a 0, block size and format, in
    // the order EpsImageData holds them.
    s.imageDataLine = "100 50 8 3 0 100 1 \"beginimage\"";
    s.resources = ResourceBuilder().Resolution(300, 240).Bytes();
    ImageDescription d;
    bool icc = true;
    ASSERT_TRUE(ReadEpsInfo(Write(s), d, icc));
    EXPECT_EQ(d.codecType, FourCC("raw "));
    EXPECT_EQ(d.width, 100);
    EXPECT_EQ(d.height, 50);
    // 8 bits times 3 channels.
    EXPECT_EQ(d.depth, 24);
    EXPECT_EQ(d.hRes, 300u);
    EXPECT_EQ(d.vRes, 240u);
    EXPECT_EQ(d.epsImageData, (EpsImageData{100, 50, 8, 3, 0, 100, 1}));
    // icc starts true, so the call itself must clear it when no profile is present.
    EXPECT_FALSE(icc);

    s.resources.clear();  // no resource 1005: 72
    ASSERT_TRUE(ReadEpsInfo(Write(s), d, icc));
    EXPECT_EQ(d.hRes, 72u);
    EXPECT_EQ(d.vRes, 72u);
}

TEST_F(EpsFiles, RefusesImageDataItCannotDecode) {
    struct Case {
        const char* what;
        std::string line;
        bool epsf = true;
    };
    const std::vector<Case> cases = {
        {"format 7", "100 50 8 3 0 100 7"},
        {"format 0", "100 50 8 3 0 100 0"},
        {"no EPSF header", "100 50 8 3 0 100 1", false},
        {"depth 16", "100 50 16 3 0 200 1"},
        {"mode 2", "100 50 8 2 0 100 1"},
        {"a block shorter than a row", "100 50 8 3 0 99 1"},
        {"zero rows", "100 0 8 3 0 100 1"},
        {"a number past 16 bits", "40000 50 8 3 0 40000 1"},
        {"six numbers", "100 50 8 3 0 100"},
    };
    // Each line breaks one requirement; ReadEpsInfo must fail, d must keep its earlier width of
    // 99, and Decode must refuse the same file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EpsFixture s;
        s.imageDataLine = c.line;
        s.epsfHeader = c.epsf;
        const auto path = Write(s);
        ImageDescription d;
        d.width = 99;
        bool icc = false;
        EXPECT_FALSE(ReadEpsInfo(path, d, icc));
        EXPECT_EQ(d.width, 99);
        EXPECT_FALSE(Decode(path));
    }
}

TEST_F(EpsFiles, FindsAKeywordAcrossABufferBoundary) {
    // The keyword starts at byte 505 or 65530 behind filler x's, so the search must match text
    // that straddles a buffer boundary.
    for (size_t at : {size_t(505), size_t(65530)}) {
        SCOPED_TRACE(at);
        std::string text = "%!PS-Adobe-3.0 EPSF-3.0\r\n";
        // at − 25 filler bytes behind the 25-byte first line put the keyword exactly at offset at.
        text += std::string(at - text.size(), 'x');
        text += "%%BeginBinary: 12 34\r\nbeginimage\r\nDATA";
        const auto path = Write(std::vector<uint8_t>(text.begin(), text.end()));
        EpsFile file;
        ASSERT_TRUE(file.Open(path));
        uint64_t number = 0;
        ASSERT_TRUE(file.FindKeyword("%%BeginBinary:", &number, 2));
        EXPECT_EQ(number, 1234u);  // every digit before the line end
        uint8_t data[4];
        // After the keyword the read position is on the data behind the beginimage line, so the
        // next four bytes are DATA.
        ASSERT_TRUE(file.Read(data, 4));
        EXPECT_EQ(std::string(data, data + 4), "DATA");
        // The only such keyword already lies behind the read position, so a second search fails.
        EXPECT_FALSE(file.FindKeyword("%%BeginBinary:"));
    }
}

TEST_F(EpsFiles, DecodesHexadecimalTextOfEitherCase) {
    const std::string text = "%!PS\n0a Fb\r\n%% c3\t7E zz";
    const auto path = Write(std::vector<uint8_t>(text.begin(), text.end()));
    EpsFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.FindKeyword("%!PS"));
    uint8_t out[4] = {};
    // Digit pairs come out as bytes in either case, with spaces, tabs, line ends and '%'
    // characters passed over.
    ASSERT_TRUE(file.ReadHex(out, 4));
    EXPECT_EQ((std::vector<uint8_t>(out, out + 4)), (std::vector<uint8_t>{0x0A, 0xFB, 0xC3, 0x7E}));
    EXPECT_FALSE(file.ReadHex(out, 1));  // 'z' is no digit
}

TEST_F(EpsFiles, DecodesLongHexadecimalTextAcrossBufferBoundaries) {
    // Mixed case, white space and '%' at every alignment, a digit pair split by a line
    // end now and then, more than one buffer of text.
    std::vector<uint8_t> bytes;
    std::string text = "%!PS\n";
    const char* upper = "0123456789ABCDEF";
    const char* lower = "0123456789abcdef";
    // 40000 bytes spread over all byte values by the multiplication. The digit case flips every 7
    // bytes, a CR LF splits a digit pair every 97, a space follows every 13th byte and a newline
    // plus '%' every 331st.
    for (uint32_t i = 0; i < 40000; ++i) {
        const uint8_t b = uint8_t(i * 2654435761u >> 24);
        bytes.push_back(b);
        const char* digits = (i / 7) % 2 ? upper : lower;
        text += digits[b >> 4];
        if (i % 97 == 0) text += "\r\n";
        text += digits[b & 15];
        if (i % 13 == 0) text += ' ';
        if (i % 331 == 0) text += "\n% ";
    }
    const auto path = Write(std::vector<uint8_t>(text.begin(), text.end()));
    EpsFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.FindKeyword("%!PS"));
    std::vector<uint8_t> out(bytes.size());
    ASSERT_TRUE(file.ReadHex(out.data(), out.size()));
    EXPECT_EQ(out, bytes);

    // Any other character ends the text, also inside a run of digits.
    std::string broken = "%!PS\n" + std::string(40, 'a') + "x" + std::string(40, 'b');
    const auto brokenPath = Write(std::vector<uint8_t>(broken.begin(), broken.end()), "broken.eps");
    EpsFile other;
    ASSERT_TRUE(other.Open(brokenPath));
    ASSERT_TRUE(other.FindKeyword("%!PS"));
    std::vector<uint8_t> some(30);
    // Forty 'a's give 20 bytes of 0xAA, then the 'x' stops the read short of the 30 requested; the
    // call fails, yet the bytes read so far stay in the output.
    EXPECT_FALSE(other.ReadHex(some.data(), some.size()));
    EXPECT_EQ(some[19], 0xAA);
}

// One decoding case: its fixture and the B, G, R, A value expected at column x, row y.
struct PixelCase {
    const char* what;
    EpsFixture fixture;
    std::function<Bgra(int x, int y)> want;
};

// A single-plane grey picture of 4 × 3 Value bytes, written with the given line end, format and
// lower-case hex digits.
EpsFixture Grey(const std::string& lineEnd, int format) {
    EpsFixture s;
    s.mode = 1;
    s.format = format;
    s.lineEnd = lineEnd;
    s.lowerCaseHex = true;
    s.data = Planes(4, 3, 1);
    return s;
}

TEST_F(EpsFiles, DecodesPlanesTopRowFirst) {
    // Channel 0 is red, so it lands in byte 2 of the B, G, R, A pixel.
    auto rgb = [](int x, int y) { return Bgra{Value(x, y, 2), Value(x, y, 1), Value(x, y, 0), 255}; };
    auto grey = [](int x, int y) { const uint8_t g = Value(x, y, 0); return Bgra{g, g, g, 255}; };
    EpsFixture padded = Rgb();
    // Blocks of 6 bytes per plane plus one pad plane per row; the decoder must skip the two extra
    // bytes of each block and the whole pad plane.
    padded.blockSize = 6;
    padded.padChannels = 1;
    padded.data = Planes(4, 3, 3, 6, 1);
    EpsFixture cmyk = Rgb();
    cmyk.mode = 4;
    // Four planes, which go straight into bytes 0 to 3, so the fourth plane fills the alpha byte
    // instead of being folded into the colours.
    cmyk.data = Planes(4, 3, 4);
    EpsFixture rgbHex = Rgb();
    // Format 2 is hexadecimal text, as in the grey cases; format 1 is binary.
    rgbHex.format = 2;
    const std::vector<PixelCase> cases = {
        {"RGB binary", Rgb(), rgb},
        {"RGB with wider blocks and a pad plane", padded, rgb},
        {"RGB hexadecimal", rgbHex, rgb},
        {"grey hexadecimal, LF", Grey("\n", 2), grey},
        {"grey hexadecimal, CR", Grey("\r", 2), grey},
        {"grey hexadecimal, CR LF", Grey("\r\n", 2), grey},
        {"grey binary, CR LF", Grey("\r\n", 1), grey},
        {"CMYK keeps its black plane", cmyk,
         [](int x, int y) { return Bgra{Value(x, y, 0), Value(x, y, 1), Value(x, y, 2), Value(x, y, 3)}; }},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.what);
        DibBufferPtr b = Decode(Write(c.fixture));
        ASSERT_TRUE(b) << mMessageId;
        // The rectangle's third value is the row count and its fourth the column count, matching
        // the 4 × 3 fixture.
        ASSERT_EQ(DibBuffer::GetRect(b.get()), (Rect16{0, 0, 3, 4}));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(test::PixelAt(b.get(), x, y), c.want(x, y)) << x << "," << y;
    }
}

TEST_F(EpsFiles, DecodesJpegData) {
    test::JpegFixture rgb;
    rgb.width = 16;
    rgb.height = 8;
    // Columns 0–7 are red 250, columns 8–15 blue 240, and green is 20 throughout; JPEG loss is
    // allowed a margin of 8.
    rgb.pixel = [](int x, int, uint8_t* c) { c[0] = x < 8 ? 250 : 10; c[1] = 20; c[2] = x < 8 ? 10 : 240; };
    EpsFixture s = Rgb(16, 8);
    s.format = 3;
    s.data = test::EncodeJpeg(rgb);
    DibBufferPtr b = Decode(Write(s));
    ASSERT_TRUE(b) << mMessageId;
    const Bgra red = test::PixelAt(b.get(), 2, 4);
    EXPECT_NEAR(red[2], 250, 8);
    EXPECT_NEAR(red[0], 10, 8);
    EXPECT_EQ(red[3], 255);

    test::JpegFixture cmyk = rgb;
    // A four-channel JPEG with one colour everywhere.
    cmyk.space = JCS_CMYK;
    cmyk.pixel = [](int, int, uint8_t* c) { c[0] = 200; c[1] = 150; c[2] = 100; c[3] = 30; };
    s.mode = 4;
    s.data = test::EncodeJpeg(cmyk);
    b = Decode(Write(s));
    ASSERT_TRUE(b) << mMessageId;
    const Bgra inverted = test::PixelAt(b.get(), 5, 5);
    // Each channel comes out as 255 minus the stored value: 200, 150, 100, 30 become 55, 105, 155,
    // 225, within 3.
    const Bgra want = {55, 105, 155, 225};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(inverted[i], want[i], 3) << i;

    s.columns = 15;  // the JPEG does not have the described size
    s.blockSize = 15;
    EXPECT_FALSE(Decode(Write(s)));
    // A size mismatch is reported as unreadable, not as unsupported.
    EXPECT_EQ(mMessageId, IDS_FILE_NOT_READABLE);
}

// A square from a quarter to three quarters of each side, in the path's unit coordinates.
const std::vector<PathBuilder::Point> kSquare = {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};

std::vector<uint8_t> WithClippingPath(const std::vector<uint8_t>& path, const std::string& pathName = "Pfad 1",
                                      const std::string& clipName = "Pfad 1") {
    // Resolution 300 × 300, path resource 2000 named pathName, and a clipping-path name; when the
    // two names differ, no path matches.
    return ResourceBuilder().Resolution(300, 300).Add(2000, pathName, path).ClippingPathName(clipName).Bytes();
}

/// The alpha byte of every pixel, rows from the top.
std::vector<uint8_t> Alpha(const DibBuffer* b) {
    std::vector<uint8_t> all = test::AllPixels(b), alpha;
    // Byte 3 of each 4-byte pixel.
    for (size_t i = 3; i < all.size(); i += 4) alpha.push_back(all[i]);
    return alpha;
}

TEST_F(EpsFiles, ClippingPathBecomesAlpha) {
    struct Case {
        const char* what;
        std::vector<uint8_t> resources;
    };
    // The square must be found behind other records, behind an open subpath, and in the second
    // path resource when the clipping name points there.
    const std::vector<Case> cases = {
        {"a square", WithClippingPath(PathBuilder().Record(6).Record(8, 1).Polygon(kSquare).Bytes())},
        {"a square after a clipboard record",
         WithClippingPath(PathBuilder().Record(6).Record(7).Polygon(kSquare).Record(7).Bytes())},
        {"a square after an open subpath",
         WithClippingPath(PathBuilder().Record(3, 1).Knot(5, {0, 0}, {0, 0}, {0, 0}).Polygon(kSquare).Bytes())},
        {"a square whose path is not the first", ResourceBuilder()
                                                      .Add(2000, "Anderer", PathBuilder().Polygon({{0, 0}, {1, 0}, {1, 1}}).Bytes())
                                                      .Add(2001, "Pfad 1", PathBuilder().Polygon(kSquare).Bytes())
                                                      .ClippingPathName("Pfad 1")
                                                      .Bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DibBufferPtr b = DecodeWithResources(40, c.resources);
        ASSERT_TRUE(b) << mMessageId;
        const std::vector<uint8_t> alpha = Alpha(b.get());
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // On a 40-pixel side the square spans about 10 to 30. Pixels 13 to 26 must be
                // opaque and those below 7 or from 33 on clear; the band between may be either,
                // but never partly transparent.
                const bool inside = x >= 13 && x < 27 && y >= 13 && y < 27;
                const bool outside = x < 7 || x >= 33 || y < 7 || y >= 33;
                const uint8_t a = alpha[size_t(y * 40 + x)];
                EXPECT_TRUE(inside ? a == 255 : outside ? a == 0 : a == 0 || a == 255) << x << "," << y;
            }
        // Colours are untouched.
        EXPECT_EQ(test::PixelAt(b.get(), 20, 20)[2], Value(20, 20, 0));
    }
}

TEST_F(EpsFiles, SubpathsFillEvenOdd) {
    // The outer square covers pixels about 8 to 32 and the inner one about 14 to 26; with even–odd
    // filling the overlap becomes a hole.
    DibBufferPtr b = DecodeWithResources(40, WithClippingPath(PathBuilder()
                                                      .Polygon({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}})
                                                      .Polygon({{0.35, 0.35}, {0.65, 0.35}, {0.65, 0.65}, {0.35, 0.65}})
                                                      .Bytes()));
    ASSERT_TRUE(b);
    EXPECT_EQ(test::PixelAt(b.get(), 19, 19)[3], 0);    // the hole
    EXPECT_EQ(test::PixelAt(b.get(), 10, 19)[3], 255);  // the ring
    EXPECT_EQ(test::PixelAt(b.get(), 2, 2)[3], 0);
}

TEST_F(EpsFiles, WithoutAUsablePathThePictureIsOpaque) {
    struct Case {
        const char* what;
        std::vector<uint8_t> resources;
    };
    // None of these resource sets yields a complete closed path named as the clipping path, and
    // each must still decode.
    const std::vector<Case> cases = {
        {"no %BeginPhotoshop: block", {}},
        {"no clipping path name", ResourceBuilder().Add(2000, "Pfad 1", PathBuilder().Polygon(kSquare).Bytes()).Bytes()},
        {"a name no path has", WithClippingPath(PathBuilder().Polygon(kSquare).Bytes(), "Pfad 1", "Pfad 2")},
        {"only an open subpath",
         WithClippingPath(PathBuilder().Record(3, 2).Knot(4, {0, 0}, {0, 0}, {0, 0}).Knot(4, {1, 1}, {1, 1}, {1, 1}).Bytes())},
        {"knots cut short", WithClippingPath(PathBuilder().Record(0, 4).Knot(1, {0, 0}, {0, 0}, {0, 0}).Record(6).Bytes())},
        {"a damaged resource block", {'8', 'B', 'I', 'M', 0x0B, 0xB7, 0, 0, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DibBufferPtr b = DecodeWithResources(20, c.resources);
        ASSERT_TRUE(b) << mMessageId;
        // All 20 × 20 pixels are opaque.
        EXPECT_EQ(Alpha(b.get()), std::vector<uint8_t>(400, 255));
    }
}

TEST_F(EpsFiles, FarOutControlPointsStayBounded) {
    // Control points near ±127.9 pull each curve far outside the picture; decoding must still
    // succeed and give only alpha 0 or 255.
    DibBufferPtr b = DecodeWithResources(30, WithClippingPath(PathBuilder()
                                                      .Record(0, 3)
                                                      .Knot(1, {-127.9, 127.9}, {0.2, 0.2}, {127.9, -127.9})
                                                      .Knot(1, {127.9, 127.9}, {0.8, 0.2}, {-127.9, -127.9})
                                                      .Knot(1, {-127.9, -127.9}, {0.5, 0.8}, {127.9, 127.9})
                                                      .Bytes()));
    ASSERT_TRUE(b);
    for (uint8_t a : Alpha(b.get())) EXPECT_TRUE(a == 0 || a == 255);
}

TEST(FlattenBezier, NearControlPointsGiveThreePoints) {
    // points starts with the curve's first point; the call appends the rest.
    std::vector<PathPoint> points = {{10, 10}};
    // With control points this close together, the three remaining control points are appended as
    // they are.
    ASSERT_TRUE(FlattenBezier({10, 10}, {12, 11}, {13, 12}, {14, 13}, 3, points, 100));
    EXPECT_EQ(points, (std::vector<PathPoint>{{10, 10}, {12, 11}, {13, 12}, {14, 13}}));

    points = {{0, 0}};
    // A 300-unit arch is split into more than 50 points that end exactly at the end point, with
    // every step below 3 on both axes.
    ASSERT_TRUE(FlattenBezier({0, 0}, {0, 300}, {300, 300}, {300, 0}, 3, points, 100000));
    EXPECT_GT(points.size(), 50u);
    EXPECT_EQ(points.back(), (PathPoint{300, 0}));
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_LT(std::abs(points[i].x - points[i - 1].x), 3);
        EXPECT_LT(std::abs(points[i].y - points[i - 1].y), 3);
    }

    points.clear();
    // A curve 100 times larger does not fit within 1000 points: the call fails, and the vector is
    // not grown past that cap.
    EXPECT_FALSE(FlattenBezier({0, 0}, {0, 30000}, {30000, 30000}, {30000, 0}, 3, points, 1000));
    EXPECT_LE(points.size(), 1000u);
}

TEST_F(EpsFiles, ReadsThumbnails) {
    test::JpegFixture small;
    small.width = 12;
    small.height = 9;
    // 28 zero bytes fill the thumbnail header in resource 1036; the JPEG follows them.
    std::vector<uint8_t> thumbnail(28, 0);  // the thumbnail header, then the JPEG
    const std::vector<uint8_t> jpeg = test::EncodeJpeg(small);
    thumbnail.insert(thumbnail.end(), jpeg.begin(), jpeg.end());
    EpsFixture s = Rgb();
    s.resources = ResourceBuilder().Resolution(72, 72).Add(1036, "", thumbnail).Bytes();
    DibBufferPtr b = ReadEpsThumbnail(Write(s));
    ASSERT_TRUE(b);
    // A 12 × 9 JPEG gives 9 rows of 12 columns.
    EXPECT_EQ(DibBuffer::GetRect(b.get()), (Rect16{0, 0, 9, 12}));

    // A file without the resource has no thumbnail.
    EXPECT_FALSE(ReadEpsThumbnail(Write(Rgb(), "plain.eps")));
    test::TiffFixture preview;
    // A TIFF preview one pixel wider than kMaxThumbnailSide is refused as a thumbnail.
    preview.width = kMaxThumbnailSide + 1;
    preview.length = 1;
    EXPECT_FALSE(ReadEpsThumbnail(Write(test::DosEps(test::EncodeEps(Rgb()), test::EncodeTiff(preview)), "wide.eps")));
}

/// A 7 x 5 RGB TIFF whose red rises by 30 a column.
std::vector<uint8_t> Preview() {
    test::TiffFixture preview;
    preview.width = 7;
    preview.length = 5;
    // Red is x × 30, so column 3 has red 90; green and blue are 0.
    preview.sample = [](int x, int, int c) { return uint16_t(c == 0 ? x * 30 : 0); };
    return test::EncodeTiff(preview);
}

TEST_F(EpsFiles, ReadsDosEpsFilesWithTheirPreview) {
    // Writers put the PostScript right behind the 30-byte header; some leave two bytes.
    for (uint32_t offset : {30u, 32u}) {
        SCOPED_TRACE(offset);
        EpsFixture s = Rgb();
        s.resources = ResourceBuilder().Resolution(200, 200).Bytes();
        // A 40-byte profile, which ReadEpsInfo must report and LoadEpsIccProfile return unchanged.
        for (int i = 0; i < 40; ++i) s.icc.push_back(uint8_t(i));
        // A DOS EPS file with the PostScript at the given offset and the TIFF preview behind it.
        const auto path = Write(test::DosEps(test::EncodeEps(s), Preview(), offset), "dos.eps");

        ImageDescription d;
        bool icc = false;
        int messageId = 0;
        ASSERT_TRUE(ReadEpsInfo(path, d, icc, &messageId));
        EXPECT_EQ(d.width, 4);
        EXPECT_EQ(d.height, 3);
        EXPECT_EQ(d.hRes, 200u);
        EXPECT_TRUE(icc);
        std::vector<uint8_t> profile;
        EXPECT_TRUE(LoadEpsIccProfile(path, profile));
        EXPECT_EQ(profile, s.icc);

        DibBufferPtr b = Decode(path);
        ASSERT_TRUE(b);
        // Decoding uses the PostScript picture, not the preview.
        EXPECT_EQ(test::PixelAt(b.get(), 3, 2), (Bgra{Value(3, 2, 2), Value(3, 2, 1), Value(3, 2, 0), 255}));

        // The thumbnail comes from the TIFF preview: 5 rows of 7 columns, with red 90 at column 3.
        b = ReadEpsThumbnail(path);
        ASSERT_TRUE(b);
        EXPECT_EQ(DibBuffer::GetRect(b.get()), (Rect16{0, 0, 5, 7}));
        EXPECT_EQ(test::PixelAt(b.get(), 3, 2), (Bgra{0, 0, 90, 255}));
    }

    // Sections of length 0 are absent, wherever their offsets point.
    std::vector<uint8_t> bytes = test::DosEps(test::EncodeEps(Rgb()), {});
    test::SetDosField(bytes, 12, 7);           // metafile offset, inside the header
    test::SetDosField(bytes, 20, 0xFFFFFF00);  // TIFF offset, past the end
    const auto path = Write(bytes, "bare.eps");
    // The PostScript still decodes, and without a TIFF section there is no thumbnail.
    EXPECT_TRUE(Decode(path));
    EXPECT_FALSE(ReadEpsThumbnail(path));
}

TEST_F(EpsFiles, RefusesDosHeadersOutsideTheFileAndPostScriptWithoutPicture) {
    const std::vector<uint8_t> postScript = test::EncodeEps(Rgb());
    const std::vector<uint8_t> good = test::DosEps(postScript, Preview());
    // Copies the good file and overwrites the 32-bit DOS header field at byte offset field.
    auto changed = [&good](size_t field, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        test::SetDosField(bytes, field, value);
        return bytes;
    };
    // The preview's length, i.e. what is left after the 30-byte header and the PostScript; one
    // more makes the section end a byte past the file.
    const uint32_t tiffEnd = uint32_t(good.size()) - 30 - uint32_t(postScript.size());
    const std::string drawing = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 20\n"
                                "newpath 0 0 moveto 20 20 lineto stroke\n%%EOF\n";
    std::vector<uint8_t> pixelsCut = good;
    // The PostScript ends inside its pixel data, though the preview follows it.
    test::SetDosField(pixelsCut, 8, uint32_t(postScript.size()) - 30);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int messageId;
        bool describes = false;  // pixel data cut short is found only when decoding
    };
    // Fields used: 4 and 8 are the PostScript offset and length, 12 and 16 the metafile's, 20 and
    // 24 the TIFF's.
    const std::vector<Case> cases = {
        {"PostScript at offset 29", changed(4, 29), IDS_FILE_NOT_READABLE},
        {"PostScript at offset 0", changed(4, 0), IDS_FILE_NOT_READABLE},
        {"PostScript of length 0", changed(8, 0), IDS_FILE_NOT_READABLE},
        {"PostScript past the end", changed(8, uint32_t(good.size())), IDS_FILE_NOT_READABLE},
        {"a TIFF section ending past the file", changed(24, tiffEnd + 1), IDS_FILE_NOT_READABLE},
        {"a TIFF section inside the header", changed(20, 20), IDS_FILE_NOT_READABLE},
        {"a metafile past the end", [&] { auto b = changed(12, 30); test::SetDosField(b, 16, 0x7FFFFFFF); return b; }(),
         IDS_FILE_NOT_READABLE},
        {"a header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20), IDS_FILE_NOT_READABLE},
        {"PostScript cut inside the pixels", pixelsCut, IDS_FILE_NOT_READABLE, true},
        {"a section that is no PostScript", test::DosEps(std::vector<uint8_t>(200, 'x'), {}), IDS_FILE_NOT_READABLE},
        {"PostScript without picture data", test::DosEps({drawing.begin(), drawing.end()}, Preview()),
         IDS_IMAGE_FORMAT_UNSUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = Write(c.bytes);
        ImageDescription d;
        d.width = 99;
        bool icc = false;
        int messageId = 0;
        // Only the cut pixel data passes ReadEpsInfo; every other case fails with the listed
        // message and leaves d untouched.
        EXPECT_EQ(ReadEpsInfo(path, d, icc, &messageId), c.describes);
        if (!c.describes) {
            EXPECT_EQ(messageId, c.messageId);
            EXPECT_EQ(d.width, 99);
        }
        // Decode fails on every case and reports the same message as ReadEpsInfo.
        EXPECT_FALSE(Decode(path));
        EXPECT_EQ(mMessageId, c.messageId);
    }
}

TEST_F(EpsFiles, GivesTheIccProfile) {
    EpsFixture s = Rgb();
    // 333 profile bytes of i × 11 modulo 256.
    for (int i = 0; i < 333; ++i) s.icc.push_back(uint8_t(i * 11));
    const auto path = Write(s);
    std::vector<uint8_t> profile;
    ASSERT_TRUE(LoadEpsIccProfile(path, profile));
    EXPECT_EQ(profile, s.icc);
    ImageDescription d;
    bool icc = false;
    ASSERT_TRUE(ReadEpsInfo(path, d, icc));
    EXPECT_TRUE(icc);
    // On failure the vector is emptied, though it held the profile read above.
    EXPECT_FALSE(LoadEpsIccProfile(Write(Rgb(), "plain.eps"), profile));
    EXPECT_TRUE(profile.empty());
}

TEST_F(EpsFiles, DamagedFilesAreUnreadable) {
    auto cut = [](std::vector<uint8_t> bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    EpsFixture hexCut = Grey("\n", 2);
    std::string hexText = test::HexLines(hexCut.data, "", "\n");
    EpsFixture jpegBroken = Rgb(16, 8);
    jpegBroken.format = 3;
    // 200 bytes of 0x55 stand where JPEG data should be.
    jpegBroken.data = std::vector<uint8_t>(200, 0x55);
    std::vector<uint8_t> noBinary = test::EncodeEps(Rgb());
    const std::string text(noBinary.begin(), noBinary.end());
    // Keeps the text only up to the %%BeginBinary line.
    noBinary.resize(text.find("%%BeginBinary"));
    std::vector<uint8_t> badDos = test::DosEps(test::EncodeEps(Rgb()), {});
    badDos[8] = 0xFF;  // the PostScript would run past the end

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Dropping the last 40 or 30 bytes cuts the binary or hexadecimal rows short.
    const std::vector<Case> cases = {
        {"binary rows cut short", cut(test::EncodeEps(Rgb()), test::EncodeEps(Rgb()).size() - 40)},
        {"hexadecimal rows cut short", cut(test::EncodeEps(hexCut), test::EncodeEps(hexCut).size() - 30)},
        {"no %%BeginBinary:", noBinary},
        {"JPEG data that is none", test::EncodeEps(jpegBroken)},
        {"a DOS header pointing outside the file", badDos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Decode(Write(c.bytes)));
        EXPECT_EQ(mMessageId, IDS_FILE_NOT_READABLE);
    }
    // A file that does not exist is unreadable as well.
    EXPECT_FALSE(Decode(mRoot.Path() / "missing.eps"));
    EXPECT_EQ(mMessageId, IDS_FILE_NOT_READABLE);
    EpsFixture refused;
    // Format 9 is reported as unsupported, not as unreadable.
    refused.imageDataLine = "4 3 8 3 0 4 9";
    EXPECT_FALSE(Decode(Write(refused)));
    EXPECT_EQ(mMessageId, IDS_IMAGE_FORMAT_UNSUPPORTED);
}

TEST_F(EpsFiles, ScalesToTheTarget) {
    Rect16 target;
    target.Set(0, 0, 8, 6);
    // Passing a target makes the decoder return a buffer of exactly that rectangle instead of the
    // 4 × 3 picture size.
    DibBufferPtr b = Decode(Write(Rgb()), &target);
    ASSERT_TRUE(b);
    EXPECT_EQ(DibBuffer::GetRect(b.get()), target);
}

TEST(InvertPixelBytes, InvertsEveryByte) {
    DibBufferPtr b = test::MakeBuffer(2, 1);
    uint8_t* p = DibBuffer::GetBits(b.get());
    // Bytes 0, 30, …, 210 each become 255 minus themselves: 255, 225, …, 45.
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(i * 30);
    InvertPixelBytes(b.get());
    EXPECT_EQ(test::AllPixels(b.get()), (std::vector<uint8_t>{255, 225, 195, 165, 135, 105, 75, 45}));
    // A null buffer is accepted.
    InvertPixelBytes(nullptr);
}

}  // namespace
}  // namespace vx
