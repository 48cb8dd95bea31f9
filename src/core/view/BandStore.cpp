/*
 * Keeps rendered print bands between the spool and replay passes. A band stays in memory as a
 * shared or copied cairo surface while its bytes fit the budget, and beyond that goes to a 24-bit
 * bottom-up bitmap in a temporary buffer. Store drops any earlier entry under the same page and
 * band, then tries memory before writing a file. Draw takes the entry out and wraps it in a lazy
 * picture made with mKeeper: image targets release it at once, others keep it in mDrawn until
 * PageWritten. mMemoryHeld grows when pixels enter memory and shrinks only in Drop or Release.
 */
#include "view/BandStore.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "platform/gfx/Canvas.h"
#include "platform/system/Ports.h"

namespace vx {
namespace {

// BMP layout: the rows start after the 14-byte file header and the 40-byte info header, at byte
// 54.
constexpr uint64_t kFileHeaderBytes = 14;
constexpr uint64_t kInfoHeaderBytes = 40;
constexpr uint64_t kPixelOffset = kFileHeaderBytes + kInfoHeaderBytes;
/// Rows copied between two calls that keep the print status alive.
constexpr int kRowsPerBreath = 64;

// Pads each 24-bit row to a multiple of four bytes. For example, width 5 gives 15 bytes, rounded
// up to 16.
uint64_t RowBytes(int width) { return (uint64_t(width) * 3 + 3) & ~uint64_t(3); }

// Little-endian header fields are written and read byte by byte, so the host's byte order does not
// matter.
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

/// The stored band's size, checked against the file it came from.
struct BandFile {
    int width = 0;
    int height = 0;
    // Where the first stored row starts, as read from the file header.
    uint64_t offset = 0;
    // The padded length of one stored row.
    uint64_t rowBytes = 0;
};

// Accepts only what Store writes: "BM", a 40-byte info header, 24 bits, no compression, and sides
// from 1 to 32767. The final check divides rather than multiplies, so height times rowBytes cannot
// overflow. rowBytes is at least 4 here.
bool ReadHeader(const uint8_t* data, uint64_t size, BandFile& out) {
    if (size < kPixelOffset || data[0] != 'B' || data[1] != 'M') return false;
    const uint8_t* info = data + kFileHeaderBytes;
    const int32_t width = int32_t(Get32(info + 4));
    const int32_t height = int32_t(Get32(info + 8));
    if (Get32(info) != kInfoHeaderBytes || Get16(info + 14) != 24 || Get32(info + 16) != 0) return false;
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
    out.width = width;
    out.height = height;
    out.offset = Get32(data + 10);
    out.rowBytes = RowBytes(width);
    return out.offset >= kPixelOffset && out.offset <= size && (size - out.offset) / out.rowBytes >= uint64_t(height);
}

/// Reads a band file's bottom-up 24-bit rows into a lazy picture's top-down pixels;
/// false when the file is no longer the band it was.
bool ReadBandFile(TempBuffer& buffer, const BandFile& f, const gfx::LazyPixels& px) {
    void* view = nullptr;
    uint64_t size = 0;
    // The header is read again at read time, since the file is read long after Store wrote it. A
    // size that no longer matches counts as a damaged band.
    if (!buffer.Map(&view, &size, TempBuffer::kMapReadOnly)) return false;
    BandFile now;
    const bool ok =
        ReadHeader(static_cast<const uint8_t*>(view), size, now) && now.width == f.width && now.height == f.height;
    if (ok) {
        const auto* data = static_cast<const uint8_t*>(view);
        for (int y = 0; y < f.height; ++y) {
            if (y % kRowsPerBreath == 0) Progress().KeepAlive();
            // Stored rows run bottom-up, so output row 0 comes from the last stored row, at offset
            // + (height - 1) * rowBytes.
            const uint8_t* src = data + now.offset + uint64_t(f.height - 1 - y) * now.rowBytes;
            uint8_t* dst = px.data + size_t(y) * size_t(px.stride);
            // The lazy picture was made with f's size, so each of its rows takes exactly f.width
            // pixels. Alpha is set to 255 to match the opaque picture.
            for (int x = 0; x < f.width; ++x, src += 3, dst += 4) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                dst[3] = 255;
            }
        }
    }
    // Unmapped on both outcomes, whether the header was rejected or every row was copied.
    buffer.Unmap();
    buffer.DropParkedView();
    return ok;
}

}  // namespace

// Clear first calls PageWritten, so bands still waiting for a target are released too.
BandStore::~BandStore() { Clear(); }

bool BandStore::Store(int64_t page, int64_t band, const uint8_t* pixels, int width, int height, int stride,
                      int fileWidth) {
    // Rejects sizes the bitmap header cannot hold, and strides shorter than four bytes per pixel.
    if (!pixels || width <= 0 || height <= 0 || width > 32767 || height > 32767 || stride < width * 4) return false;
    const Key key{page, band};
    // The earlier band is dropped before storing, so a failed store leaves this key with no entry.
    if (auto it = mEntries.find(key); it != mEntries.end()) {
        Drop(it->second);
        mEntries.erase(it);
    }
    const uint64_t bytes = uint64_t(width) * 4 * uint64_t(height);
    // Memory is tried while the bytes fit the budget, and a failed copy still falls through to a
    // file. For example, with 120 MiB held under the 128 MiB default, a 2000 x 1000 band
    // (8,000,000 bytes) stays in memory.
    if (mMemoryHeld + bytes <= mMemoryBudget && StoreInMemory(key, pixels, width, height, stride)) return true;
    // filled keeps the band's own pixel count. width becomes the file's row width, from the band's
    // width up to 32767: with width 100 and fileWidth 120, pixels 0 to 99 are copied and 100 to
    // 119 are white.
    const int filled = width;
    width = std::clamp(fileWidth, width, 32767);
    const uint64_t rowBytes = RowBytes(width);
    const uint64_t imageBytes = rowBytes * uint64_t(height);
    const uint64_t fileBytes = kPixelOffset + imageBytes;
    // The file header stores the total size in 32 bits.
    if (fileBytes > UINT32_MAX) return false;

    auto* buffer = new TempBuffer;
    // The buffer is held by ref from here on, and ref is what the entry keeps.
    TempBufferRef ref(buffer);
    if (!buffer->Create(nullptr, fileBytes)) return false;
    void* view = nullptr;
    if (!buffer->Map(&view)) return false;
    auto* out = static_cast<uint8_t*>(view);
    // Fields not set below stay zero: reserved bytes, compression (none), resolution and palette
    // counts.
    std::memset(out, 0, kPixelOffset);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out + 2, uint32_t(fileBytes));
    Put32(out + 10, uint32_t(kPixelOffset));
    uint8_t* info = out + kFileHeaderBytes;
    Put32(info, uint32_t(kInfoHeaderBytes));
    Put32(info + 4, uint32_t(width));
    Put32(info + 8, uint32_t(height));
    // One plane, 24 bits per pixel.
    Put16(info + 12, 1);
    Put16(info + 14, 24);
    Put32(info + 20, uint32_t(imageBytes));
    // Bottom-up rows of B, G, R.
    for (int y = 0; y < height; ++y) {
        if (y % kRowsPerBreath == 0) Progress().KeepAlive();
        const uint8_t* src = pixels + size_t(y) * size_t(stride);
        uint8_t* row = out + kPixelOffset + uint64_t(height - 1 - y) * rowBytes;
        uint8_t* dst = row;
        // Copies B, G and R and skips each source pixel's fourth byte.
        for (int x = 0; x < filled; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
        uint8_t* const rowEnd = row + uint64_t(width) * 3;
        // The extra width is filled with 0xFF (white), then the row's padding with zeros.
        std::memset(dst, 0xFF, size_t(rowEnd - dst));
        std::memset(rowEnd, 0, size_t(row + rowBytes - rowEnd));
    }
    buffer->Unmap();
    // Read once, when the page is written: a page's bands would otherwise stay mapped
    // and count as the process's memory.
    buffer->DropParkedView();
    // Only the file is set, so the entry's pixels stay invalid and Drop subtracts nothing for this
    // band.
    mEntries[key].file = ref;
    return true;
}

bool BandStore::Store(int64_t page, int64_t band, const gfx::ImageSurface& surface, int width, int height,
                      int fileWidth) {
    // An opaque surface of exactly this size is kept by reference with no copy, and counted like a
    // copy would be. Any other surface goes to the pixel overload, which may still copy it into
    // memory.
    const uint64_t bytes = uint64_t(width) * 4 * uint64_t(height);
    if (surface.Opaque() && surface.Width() == width && surface.Height() == height &&
        mMemoryHeld + bytes <= mMemoryBudget) {
        const Key key{page, band};
        if (auto it = mEntries.find(key); it != mEntries.end()) {
            Drop(it->second);
            mEntries.erase(it);
        }
        mMemoryHeld += bytes;
        mEntries[key].pixels = surface.Share();
        return true;
    }
    return Store(page, band, surface.Data(), width, height, surface.Stride(), fileWidth);
}

// Copies row by row, since the two strides can differ. The flush before writing and mark_dirty
// after are the calls cairo requires around direct access to an image surface's data.
bool BandStore::StoreInMemory(const Key& key, const uint8_t* pixels, int width, int height, int stride) {
    // Kept as the drawing surface's own pixels: nothing to convert on either side, and
    // the band goes to the target as it is.
    gfx::ImageSurface copy(width, height, true);
    if (!copy.Valid()) return false;
    cairo_surface_t* native = copy.Native();
    cairo_surface_flush(native);
    uint8_t* out = cairo_image_surface_get_data(native);
    const int outStride = cairo_image_surface_get_stride(native);
    for (int y = 0; y < height; ++y)
        std::memcpy(out + size_t(y) * size_t(outStride), pixels + size_t(y) * size_t(stride), size_t(width) * 4);
    cairo_surface_mark_dirty(native);
    // Counted as width times height times four, the same amount Drop and Release subtract.
    mMemoryHeld += uint64_t(width) * 4 * uint64_t(height);
    mEntries[key].pixels = std::move(copy);
    return true;
}

void BandStore::Drop(Entry& entry) {
    // Only an entry holding pixels lowers mMemoryHeld; a file entry was never counted.
    if (entry.pixels.Valid()) mMemoryHeld -= uint64_t(entry.pixels.Width()) * 4 * uint64_t(entry.pixels.Height());
    entry.pixels = gfx::ImageSurface();
    entry.file = TempBufferRef();
}

bool BandStore::InMemory(int64_t page, int64_t band) const {
    auto it = mEntries.find({page, band});
    return it != mEntries.end() && it->second.pixels.Valid();
}

bool BandStore::HasFile(int64_t page, int64_t band) const {
    auto it = mEntries.find({page, band});
    // A reference may exist without its buffer holding a file.
    return it != mEntries.end() && it->second.file && it->second.file->HasFile();
}

TempBufferRef BandStore::Find(int64_t page, int64_t band) const {
    auto it = mEntries.find({page, band});
    return it == mEntries.end() ? TempBufferRef() : it->second.file;
}

bool BandStore::Draw(gfx::Canvas& canvas, const PixelRect& dest, int64_t page, int64_t band,
                     const std::function<void()>& onRead) {
    // The entry leaves the map before drawing, so a band is drawn at most once. Its pixels or file
    // move into a Drawn that lives until the target has read them.
    auto it = mEntries.find({page, band});
    // No entry means nothing was spooled for this band: there is nothing to draw, but the band
    // still counts as read.
    if (it == mEntries.end()) {
        if (onRead) onRead();
        return true;
    }
    auto drawn = std::make_unique<Drawn>();
    drawn->pixels = std::move(it->second.pixels);
    drawn->file = std::move(it->second.file);
    mEntries.erase(it);

    // Either way the target reads the band through a lazy picture: a PDF document keeps
    // a plain picture it is given to its end, a lazy one it lets go with the page.
    if (drawn->pixels.Valid()) {
        if (onRead) onRead();
        // The lazy picture takes its own cairo reference. Drawn::pixels keeps the surface too,
        // until Release.
        drawn->image = std::make_unique<gfx::LazyImage>(
            mKeeper, gfx::CairoSurface(cairo_surface_reference(drawn->pixels.Native())));
    } else {
        TempBuffer* buffer = drawn->file.Get();
        if (!buffer || !buffer->HasFile()) {
            if (onRead) onRead();
            return true;
        }
        BandFile f;
        void* view = nullptr;
        uint64_t size = 0;
        // Only the header is read here, to learn the picture's size. ReadBandFile reads the pixels
        // later and checks the header again.
        if (!buffer->Map(&view, &size, TempBuffer::kMapReadOnly)) return false;
        const bool ok = ReadHeader(static_cast<const uint8_t*>(view), size, f);
        buffer->Unmap();
        if (!ok) return false;
        // A file band counts as done when its pixels are read, which for a page of a
        // document is while the page is written.
        auto pending = std::make_shared<std::function<void()>>(onRead);
        drawn->image = std::make_unique<gfx::LazyImage>(
            mKeeper, f.width, f.height, gfx::Opacity::Opaque,
            [buffer, f, pending](const gfx::LazyPixels& px) {
                if (*pending) std::exchange(*pending, nullptr)();
                return ReadBandFile(*buffer, f, px);
            },
            nullptr);
    }
    const int width = drawn->image->Width();
    const int height = drawn->image->Height();

    // Clears earlier failures, so the Failed check below reflects only this band's read.
    mKeeper.ClearFailure();
    const gfx::RectD box{double(dest.left), double(dest.top), double(dest.right - dest.left),
                         double(dest.bottom - dest.top)};
    canvas.Save();
    canvas.ClipRect(box);
    // Drawn at the picture's own size and clipped to dest, so a file row wider than dest is cut
    // off. Nearest filtering keeps the pixels unblended.
    canvas.DrawLazyImage(*drawn->image, {box.x, box.y, double(width), double(height)}, gfx::Filter::Nearest);
    canvas.Restore();
    bool ok = canvas.Ok();
    if (cairo_surface_get_type(cairo_get_target(canvas.Native())) == CAIRO_SURFACE_TYPE_IMAGE) {
        // Painted already: the band goes now.
        ok = ok && !mKeeper.Failed();
        Release(*drawn);
    } else {
        // Other targets (a PDF page) read it when the page is written.
        mDrawn.push_back(std::move(drawn));
    }
    return ok;
}

void BandStore::Release(Drawn& drawn) {
    // Pixels moved out of an entry by Draw are still counted, and are subtracted here. The picture
    // is reset before the pixels and the file it reads from.
    if (drawn.pixels.Valid()) mMemoryHeld -= uint64_t(drawn.pixels.Width()) * 4 * uint64_t(drawn.pixels.Height());
    drawn.image.reset();
    drawn.pixels = gfx::ImageSurface();
    drawn.file = TempBufferRef();
}

bool BandStore::PageWritten() {
    // The failure is read before it is cleared, so a failed read of any band on the page makes
    // this false.
    const bool read = !mKeeper.Failed();
    mKeeper.ClearFailure();
    mKeeper.ReleaseKept();
    for (auto& drawn : mDrawn) Release(*drawn);
    mDrawn.clear();
    return read;
}

void BandStore::Clear() {
    // Drawn bands go first, then every stored entry. Each in-memory entry lowers mMemoryHeld by
    // its size.
    PageWritten();
    for (auto& [key, entry] : mEntries) Drop(entry);
    mEntries.clear();
}

}  // namespace vx
