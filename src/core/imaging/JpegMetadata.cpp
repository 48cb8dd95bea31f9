/*
 * Walks a JPEG's markers up to the first scan without decoding pixels. ReadJpegMetadata takes the
 * first Exif APP1 into an ExifRecord and its thumbnail. It falls back to the thumbnail resource of
 * the first Photoshop APP13 only when Exif gave none. ReadJpegFrameHeader returns the size and
 * component count of the first frame header of a kind the decoder reads. Both read through a
 * ByteSource; the path overload wraps a FileByteSource.
 */
#include "imaging/JpegMetadata.h"

#include <cstring>
#include <vector>

#include "imaging/EmbeddedThumbnail.h"
#include "imaging/ExifIfd.h"
#include "imaging/FileByteSource.h"
#include "imaging/JpegMarkerWalker.h"
#include "imaging/MemoryByteSource.h"

namespace vx {
namespace {

constexpr uint8_t kApp1 = 0xE1;
constexpr uint8_t kApp13 = 0xED;
constexpr uint8_t kSos = 0xDA;
constexpr uint8_t kEoi = 0xD9;

constexpr char kExifHeader[] = "Exif\0";  // with its terminator: six bytes
constexpr size_t kExifHeaderBytes = 6;
constexpr char kPhotoshopHeader[] = "Photoshop 3.0";  // with its terminator
constexpr size_t kPhotoshopHeaderBytes = 14;

// False when the segment is shorter than the identifier, the identifier exceeds 16 bytes, or the
// read fails; the comparison includes the identifier's zero bytes.
bool SegmentStartsWith(ByteSource& file, const JpegMarkerWalker::Segment& s, const char* id, size_t length) {
    uint8_t head[16];
    return s.length >= length && length <= sizeof head && file.Read(s.offset, head, length) &&
           std::memcmp(head, id, length) == 0;
}

}  // namespace

// Only the first Exif APP1 and the first APP13 count. An APP13 without the Photoshop header still
// ends the APP13 search. The walk stops at the first scan, at the end marker, once both are seen,
// or on a failed read, returning whatever thumbnail was found by then.
DibBufferPtr ReadJpegMetadata(ByteSource& file, ExifRecord& record) {
    JpegMarkerWalker walker(file);
    if (!walker.Start()) return nullptr;
    bool sawExif = false;
    bool sawApp13 = false;
    DibBufferPtr thumbnail;
    std::vector<uint8_t> resources;  // of the first APP13, decoded only without an Exif thumbnail
    JpegMarkerWalker::Segment s;
    while (!(sawExif && sawApp13) && walker.Next(s)) {
        if (s.marker == kSos || s.marker == kEoi) break;
        if (s.marker == kApp1 && !sawExif && SegmentStartsWith(file, s, kExifHeader, kExifHeaderBytes)) {
            sawExif = true;
            record = ExifRecord{};
            record.presence = ExifRecord::kExifIfd;  // an Exif block, as ParseExifIfd says too
            // Cannot underflow: SegmentStartsWith already required at least six bytes.
            std::vector<uint8_t> block(s.length - kExifHeaderBytes);
            if (!file.Read(s.offset + kExifHeaderBytes, block.data(), block.size())) break;
            MemoryByteSource source(block.data(), block.size());
            ReadExifIfdFromFile(record, source, &thumbnail);
        } else if (s.marker == kApp13 && !sawApp13) {
            sawApp13 = true;
            if (!SegmentStartsWith(file, s, kPhotoshopHeader, kPhotoshopHeaderBytes)) continue;
            resources.resize(s.length - kPhotoshopHeaderBytes);
            if (!file.Read(s.offset + kPhotoshopHeaderBytes, resources.data(), resources.size())) break;
        }
    }
    if (!thumbnail && !resources.empty()) thumbnail = DecodeResourceThumbnail(resources);
    return thumbnail;
}

DibBufferPtr ReadJpegMetadata(const std::filesystem::path& path, ExifRecord& record) {
    FileByteSource file;
    return file.Open(path) ? ReadJpegMetadata(file, record) : nullptr;
}

namespace {

// The frames the decoder reads: baseline, extended and progressive, with Huffman or
// arithmetic coding.
bool IsDecodedFrame(int marker) {
    // Only C0 to C2, C9 and CA count; other SOF kinds are skipped so a later supported frame
    // header can still be found.
    return (marker >= 0xC0 && marker <= 0xC2) || marker == 0xC9 || marker == 0xCA;
}

}  // namespace

// Precision is not checked. Example: bytes 08 01 90 02 58 03 give height 400, width 600 and three
// components.
bool ReadJpegFrameHeader(ByteSource& file, int& width, int& height, int& components) {
    JpegMarkerWalker walker(file);
    if (!walker.Start()) return false;
    JpegMarkerWalker::Segment s;
    while (walker.Next(s)) {
        if (s.marker == kSos || s.marker == kEoi) return false;
        if (!IsDecodedFrame(s.marker)) continue;
        uint8_t h[6];  // precision, height, width, components
        if (s.length < sizeof h || !file.Read(s.offset, h, sizeof h)) return false;
        if (h[5] != 1 && h[5] != 3 && h[5] != 4) return false;
        height = h[1] << 8 | h[2];
        width = h[3] << 8 | h[4];
        components = h[5];
        return true;
    }
    return false;
}

}  // namespace vx
