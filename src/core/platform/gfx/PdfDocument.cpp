/*
 * Writes a PDF file whose pages are pixels. BeginPage hands out a Canvas that records onto a cairo
 * recording surface, and lazy pictures drawn on it arrive through TakePicture to be kept, not
 * painted. EndPage flattens the recorded drawing onto white as one image, unless opaque pictures
 * hide all its ink, then writes each kept picture as an image with its transform and clip, and
 * then the page's content stream and page object. Finish writes the page tree, catalogue, info
 * object, cross-reference table and trailer. NewObject reserves object numbers and BeginObject
 * records each one's offset as it is written; the first failure sticks in mStatus, and later steps
 * stop.
 */
#include "platform/gfx/PdfDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>

#include "platform/gfx/Colour.h"
#include "platform/gfx/RunDeflater.h"
#include "platform/system/Ports.h"

namespace vx::gfx {
namespace {

// Picture rows are split and deflated 32 at a time. The drawing is rendered in strips of 256 rows,
// a whole number of chunks.
constexpr int kRowsPerChunk = 32;
constexpr int kDrawingStripRows = 256;

// Numbers as PDF writes them: no exponent, no locale.
std::string Num(double v) {
    // Non-finite values write 0. Four decimals are written, then trailing zeros and a bare point
    // are dropped: 1.5 gives "1.5", 2 gives "2", and -0.00001 gives "-0.0000", then "-0", then
    // "0".
    if (!std::isfinite(v)) v = 0;
    char buf[48];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

// A reference to generation 0 of the object.
std::string Ref(int object) { return std::to_string(object) + " 0 R"; }

// Straight R,G,B, or their grey, (and alpha) from cairo's native-endian, premultiplied
// pixels. The grey is taken of the straight colour, by the screen's weights.
void SplitRow(const uint32_t* px, int width, bool alpha, bool grey, uint8_t* out, uint8_t* a) {
    for (int x = 0; x < width; ++x) {
        const uint32_t p = px[x];
        // cairo's 32-bit pixels hold alpha in the top byte and red, green and blue below it.
        // Reading each pixel as a native word makes byte order irrelevant.
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (alpha) {
            const uint32_t av = p >> 24;
            a[x] = uint8_t(av);
            // Undoes the premultiplication with rounding. A red of 64 at alpha 128 gives (64·255 +
            // 64)/128 = 128. Fully opaque and fully transparent pixels keep their values.
            if (av != 255 && av != 0) {
                r = (r * 255 + av / 2) / av;
                g = (g * 255 + av / 2) / av;
                b = (b * 255 + av / 2) / av;
            }
        }
        // A grey page writes one byte for each pixel, using the rounded printer weights.
        if (grey) {
            *out++ = PrintedGreyOf(r, g, b);
        } else {
            out[0] = uint8_t(r), out[1] = uint8_t(g), out[2] = uint8_t(b);
            out += 3;
        }
    }
}

bool HasTranslucentPixels(const cairo_surface_t* s) {
    auto* surface = const_cast<cairo_surface_t*>(s);
    // Only ARGB32 can hold translucency. The scan stops at the first pixel whose alpha is below
    // 255.
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return false;
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 255) return true;
    }
    return false;
}

}  // namespace

/// One deflated stream of pixels of the given bytes, into the file or into memory. Runs
/// and repeats of the pixel before only: on photographs a full match search finds next to
/// nothing more (the files were 0.5 % smaller) and took two and a half times as long.
class PdfDocument::Stream {
public:
    // The sink writes straight to the file when one is given and otherwise appends to memory. The
    // soft mask goes to memory because the colour stream is being written to the file at the same
    // time.
    Stream(PdfDocument* file, std::string* memory, int pixelBytes)
        : mDeflater(
              [file, memory](const uint8_t* data, size_t size) {
                  if (file) return file->Put(data, size);
                  memory->append(reinterpret_cast<const char*>(data), size);
                  return true;
              },
              pixelBytes) {}

    bool Add(const uint8_t* data, size_t size) { return mDeflater.Add(data, size); }
    bool End() { return mDeflater.End(); }
    uint64_t Length() const { return mDeflater.Length(); }

private:
    RunDeflater mDeflater;
};

PdfDocument::PdfDocument(Writer writer, PdfColours colours) : mWriter(std::move(writer)), mColours(colours) {
    // Objects 1 and 2 are reserved first so that page objects can name the page tree as 2 0 R
    // before Finish writes it.
    NewObject();  // 1: the catalogue
    NewObject();  // 2: the page tree
    Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    Check();
}

PdfDocument::~PdfDocument() {
    // A document that was never finished explicitly is finished here, and the trailer is written
    // if nothing failed.
    if (!mFinished) Finish();
}

bool PdfDocument::Put(const void* data, size_t size) {
    // After a failed write, every later Put fails without calling the writer. mOffset counts only
    // bytes written, and these give the offsets the cross-reference table records.
    if (mWriteFailed || !mWriter || !mWriter(static_cast<const uint8_t*>(data), size)) {
        mWriteFailed = true;
        return false;
    }
    mOffset += size;
    return true;
}

int PdfDocument::NewObject() {
    // Object numbers start at 1 and equal the count reserved. An offset stays 0 until BeginObject
    // writes that object.
    mObjectOffsets.push_back(0);
    return int(mObjectOffsets.size());
}

bool PdfDocument::BeginObject(int number) {
    // The offset is recorded before the object's header is written.
    mObjectOffsets[size_t(number) - 1] = mOffset;
    return Put(std::to_string(number) + " 0 obj\n");
}

PdfStatus PdfDocument::Check() {
    // The first failure sticks and is returned unchanged. Otherwise a write failure is checked
    // before picture and drawing failures.
    if (mStatus != PdfStatus::Ok) return mStatus;
    if (mWriteFailed) mStatus = PdfStatus::WriteFailed;
    else if (mKeeper.Failed()) mStatus = PdfStatus::PictureFailed;
    else if (mPage && !mPage->Ok()) mStatus = PdfStatus::DrawFailed;
    return mStatus;
}

Canvas* PdfDocument::BeginPage(double widthPoints, double heightPoints, double pixelsPerInch) {
    if (mFinished || mPage || Check() != PdfStatus::Ok) return nullptr;
    // A negated test, so a NaN size is refused too.
    if (!(widthPoints > 0 && heightPoints > 0 && pixelsPerInch > 0)) return nullptr;
    mWidthPoints = widthPoints;
    mHeightPoints = heightPoints;
    mPixelsPerInch = pixelsPerInch;
    // Rounded up with 1e-6 to spare. At 72 px/in, 595.28 pt gives 596 pixels, while exactly 612 pt
    // stays 612.
    mWidthPixels = int(std::ceil(widthPoints * pixelsPerInch / 72.0 - 1e-6));
    mHeightPixels = int(std::ceil(heightPoints * pixelsPerInch / 72.0 - 1e-6));
    const cairo_rectangle_t extents{0, 0, double(mWidthPixels), double(mHeightPixels)};
    // The page is recorded, not rasterised, so its ink can be measured and it can be rendered
    // later in strips.
    mRecording.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
    mPage = std::make_unique<Canvas>(mRecording.get(), pixelsPerInch);
    mPage->SetPictureSink(this);
    if (!mPage->Ok()) {
        mStatus = PdfStatus::DrawFailed;
        DropPage();
        return nullptr;
    }
    return mPage.get();
}

void PdfDocument::TakePicture(LazyImage& image, const cairo_matrix_t& toDevice, const RectD& clip, Filter filter) {
    // Empty pictures are dropped. The image is kept by address and read in EndPage, so it must
    // live until the page ends or is dropped.
    if (image.Width() <= 0 || image.Height() <= 0) return;
    mPlaced.push_back({&image, toDevice, clip, filter == Filter::Good});
}

PdfDocument::PixelBox PdfDocument::VisibleDrawing() {
    double x, y, w, h;
    cairo_recording_surface_ink_extents(mRecording.get(), &x, &y, &w, &h);
    // An empty box comes back when nothing was drawn, or when opaque, unturned pictures cover
    // every pixel of the clamped ink.
    if (!(w > 0 && h > 0)) return {};
    const int left = std::max(0, int(std::floor(x))), top = std::max(0, int(std::floor(y)));
    const int right = std::min(mWidthPixels, int(std::ceil(x + w))), bottom = std::min(mHeightPixels, int(std::ceil(y + h)));
    const PixelBox ink{left, top, right - left, bottom - top};
    if (ink.Empty()) return {};

    cairo_region_t* covered = cairo_region_create();
    for (const Placed& p : mPlaced) {
        const cairo_matrix_t& m = p.toDevice;
        // Only opaque pictures without rotation or shear count, because their pixels then form an
        // axis-aligned rectangle.
        if (!p.image->Opaque() || m.xy != 0 || m.yx != 0) continue;
        double x1 = m.x0, y1 = m.y0, x2 = m.x0 + m.xx * p.image->Width(), y2 = m.y0 + m.yy * p.image->Height();
        // A negative scale flips the picture, so the ends are swapped before the rectangle is cut
        // to the clip.
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        x1 = std::max(x1, p.clip.x), y1 = std::max(y1, p.clip.y);
        x2 = std::min(x2, p.clip.x + p.clip.w), y2 = std::min(y2, p.clip.y + p.clip.h);
        // Only whole pixels count as covered.
        const cairo_rectangle_int_t r{int(std::ceil(x1 - 1e-6)), int(std::ceil(y1 - 1e-6)), 0, 0};
        // Whole pixels inside the rectangle: x from 10.3 to 20.7 covers columns 11 to 19 (ceil 11,
        // floor 20).
        const int rr = int(std::floor(x2 + 1e-6)), rb = int(std::floor(y2 + 1e-6));
        if (rr > r.x && rb > r.y) {
            const cairo_rectangle_int_t box{r.x, r.y, rr - r.x, rb - r.y};
            cairo_region_union_rectangle(covered, &box);
        }
    }
    const cairo_rectangle_int_t inkRect{ink.x, ink.y, ink.w, ink.h};
    // The drawing is hidden only when the union of covered pixels holds the whole ink box.
    const bool hidden = cairo_region_contains_rectangle(covered, &inkRect) == CAIRO_REGION_OVERLAP_IN;
    cairo_region_destroy(covered);
    return hidden ? PixelBox{} : ink;
}

bool PdfDocument::WriteImage(int object, int width, int height, bool alpha, bool smooth, const RowReader& rows) {
    // The length is a separate object written after the stream, because the deflated size is known
    // only at the end.
    const int length = NewObject();
    const int mask = alpha ? NewObject() : 0;
    const std::string size = " /Width " + std::to_string(width) + " /Height " + std::to_string(height);
    // A grey page carries one channel: nothing further down can put colour back into it.
    const bool grey = mColours == PdfColours::Grey;
    const size_t channels = grey ? 1 : 3;
    // /Interpolate asks viewers to smooth the image when they scale it.
    if (!BeginObject(object) ||
        !Put("<< /Type /XObject /Subtype /Image" + size + (grey ? " /ColorSpace /DeviceGray" : " /ColorSpace /DeviceRGB") +
             " /BitsPerComponent 8" +
             (smooth ? " /Interpolate true" : "") + " /Filter /FlateDecode /Length " + Ref(length) +
             (alpha ? " /SMask " + Ref(mask) : "") + " >>\nstream\n"))
        return false;
    std::string coverageData;
    uint64_t colourLength = 0;
    // An allocation failure in the buffers or deflaters is reported as a drawing failure, not
    // thrown.
    try {
        Stream colour(this, nullptr, int(channels));
        std::unique_ptr<Stream> coverage = alpha ? std::make_unique<Stream>(nullptr, &coverageData, 1) : nullptr;
        // Buffers hold one chunk: width × channels × 32 colour bytes and width × 32 coverage
        // bytes.
        std::vector<uint8_t> samples(size_t(width) * channels * kRowsPerChunk), a(alpha ? size_t(width) * kRowsPerChunk : 0);
        for (int y = 0; y < height; y += kRowsPerChunk) {
            Progress().KeepAlive();
            const int n = std::min(kRowsPerChunk, height - y);
            int stride = 0;
            // rows gives n rows starting at y, along with their stride. A null result stops the
            // image.
            const uint8_t* px = rows(y, n, &stride);
            if (!px) return false;
            for (int i = 0; i < n; ++i)
                SplitRow(reinterpret_cast<const uint32_t*>(px + size_t(i) * size_t(stride)), width, alpha, grey,
                         samples.data() + size_t(i) * size_t(width) * channels,
                         alpha ? a.data() + size_t(i) * size_t(width) : nullptr);
            if (!colour.Add(samples.data(), size_t(n) * size_t(width) * channels)) return false;
            if (coverage && !coverage->Add(a.data(), size_t(n) * size_t(width))) return false;
        }
        if (!colour.End() || (coverage && !coverage->End())) return false;
        // The length is read only after End has flushed the last deflated bytes.
        colourLength = colour.Length();
    } catch (const std::bad_alloc&) {
        mStatus = PdfStatus::DrawFailed;
        return false;
    }
    // The length object receives the size of the colour stream it follows.
    if (!Put("\nendstream\nendobj\n") || !BeginObject(length) || !Put(std::to_string(colourLength) + "\nendobj\n"))
        return false;
    // The soft mask's length is already known, so it is written inline from memory.
    if (alpha && (!BeginObject(mask) ||
                  !Put("<< /Type /XObject /Subtype /Image" + size +
                       " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length " +
                       std::to_string(coverageData.size()) + " >>\nstream\n") ||
                  !Put(coverageData) || !Put("\nendstream\nendobj\n")))
        return false;
    return true;
}

bool PdfDocument::WritePicture(cairo_surface_t* pixels, int object, bool smooth) {
    uint8_t* data = cairo_image_surface_get_data(pixels);
    const int stride = cairo_image_surface_get_stride(pixels);
    const cairo_format_t format = cairo_image_surface_get_format(pixels);
    // Only RGB24 and ARGB32 data are accepted. The whole surface is in memory, so each chunk is a
    // pointer to row y, and a soft mask is written only if some pixel is not opaque.
    if (!data || (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)) {
        mStatus = PdfStatus::PictureFailed;
        return false;
    }
    return WriteImage(object, cairo_image_surface_get_width(pixels), cairo_image_surface_get_height(pixels),
                      HasTranslucentPixels(pixels), smooth, [&](int y, int, int* rowStride) {
                          *rowStride = stride;
                          return data + size_t(y) * size_t(stride);
                      });
}

bool PdfDocument::WriteDrawing(const PixelBox& box, int object) {
    // Drawn a strip at a time, so that a page-sized drawing needs little memory.
    const int stripRows = std::min(kDrawingStripRows, box.h);
    // RGB24 has no alpha, which suits the white painted under each strip.
    CairoSurface strip(cairo_image_surface_create(CAIRO_FORMAT_RGB24, box.w, stripRows));
    CairoPtr cr(cairo_create(strip.get()));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        mStatus = PdfStatus::DrawFailed;
        return false;
    }
    int stripTop = -1;
    // The drawing lies beneath everything else on the page, so it is flattened onto the
    // white of the paper: no soft mask to write or to blend.
    return WriteImage(object, box.w, box.h, false, false, [&](int y, int, int* rowStride) -> const uint8_t* {
        // A new strip is rendered when the requested row lies past the current one. Chunks of 32
        // fit a 256-row strip whole, so rows 256 to 287 start the second strip at 256.
        if (stripTop < 0 || y >= stripTop + stripRows) {
            stripTop = y;
            cairo_set_source_rgb(cr.get(), 1, 1, 1);
            cairo_paint(cr.get());
            // Offset so that page pixel (box.x, box.y + y) lands on the strip's top left.
            cairo_set_source_surface(cr.get(), mRecording.get(), -double(box.x), -double(box.y + y));
            cairo_paint(cr.get());
            // Flushed before the pixel data is read directly.
            cairo_surface_flush(strip.get());
            if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
                mStatus = PdfStatus::DrawFailed;
                return nullptr;
            }
        }
        *rowStride = cairo_image_surface_get_stride(strip.get());
        return cairo_image_surface_get_data(strip.get()) + size_t(y - stripTop) * size_t(*rowStride);
    });
}

PdfStatus PdfDocument::EndPage() {
    // With no page open, this returns DrawFailed if nothing had failed, and otherwise the earlier
    // failure.
    if (!mPage) return Check() == PdfStatus::Ok ? PdfStatus::DrawFailed : mStatus;
    if (Check() != PdfStatus::Ok) {
        DropPage();
        return mStatus;
    }
    // Points per device pixel: at 300 px/in one pixel is 0.24 pt.
    const double pt = 72.0 / mPixelsPerInch;
    // Device pixels from the top left, as the page's canvas drew them.
    std::string content = "q " + Num(pt) + " 0 0 " + Num(-pt) + " 0 " + Num(mHeightPoints) + " cm\n";
    std::string resources;
    bool ok = true;
    // The drawing is placed first so that the pictures paint over it. Its unit square maps to w ×
    // h pixels with the origin at (x, y + h), and the -h puts the image's top row back on top
    // under the page's flip.
    if (const PixelBox drawing = VisibleDrawing(); !drawing.Empty()) {
        const int object = NewObject();
        ok = WriteDrawing(drawing, object);
        resources += "/D " + Ref(object) + " ";
        content += "q " + std::to_string(drawing.w) + " 0 0 " + std::to_string(-drawing.h) + " " +
                   std::to_string(drawing.x) + " " + std::to_string(drawing.y + drawing.h) + " cm /D Do Q\n";
    }
    int index = 0;
    for (const Placed& p : mPlaced) {
        if (!ok) break;
        const cairo_matrix_t& m = p.toDevice;
        const double w = p.image->Width(), h = p.image->Height();
        // The picture's bounds on the page come from its four transformed corners, cut to its clip
        // and the page. A picture lying wholly outside is skipped without being read.
        double xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
        for (int i = 0; i < 4; ++i) cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
        const double left = std::max({p.clip.x, 0.0, std::min({xs[0], xs[1], xs[2], xs[3]})});
        const double top = std::max({p.clip.y, 0.0, std::min({ys[0], ys[1], ys[2], ys[3]})});
        const double right = std::min({p.clip.x + p.clip.w, double(mWidthPixels), std::max({xs[0], xs[1], xs[2], xs[3]})});
        const double bottom = std::min({p.clip.y + p.clip.h, double(mHeightPixels), std::max({ys[0], ys[1], ys[2], ys[3]})});
        if (!(right > left && bottom > top)) continue;
        // Pixels are read only after the drawing is written; a failed read ends the page with
        // PictureFailed.
        CairoSurface pixels = p.image->Read();
        if (!pixels) {
            mStatus = PdfStatus::PictureFailed;
            break;
        }
        const int object = NewObject();
        if (!(ok = WritePicture(pixels.get(), object, p.smooth))) break;
        // Names count only the pictures written, so they run /P0, /P1 and so on without gaps.
        const std::string name = "/P" + std::to_string(index++);
        resources += name + " " + Ref(object) + " ";
        // The unit square of the picture, its top row first, onto its pixels on the page.
        content += "q " + Num(left) + " " + Num(top) + " " + Num(right - left) + " " + Num(bottom - top) + " re W n " +
                   Num(m.xx * w) + " " + Num(m.yx * w) + " " + Num(-m.xy * h) + " " + Num(-m.yy * h) + " " +
                   Num(m.xy * h + m.x0) + " " + Num(m.yy * h + m.y0) + " cm " + name + " Do Q\n";
    }
    content += "Q\n";
    // The content stream and page object are written only if every image was. A failed page is
    // left out of mPages, and so out of the page tree.
    if (ok && Check() == PdfStatus::Ok) {
        const int contents = NewObject();
        const int page = NewObject();
        if (BeginObject(contents) && Put("<< /Length " + std::to_string(content.size()) + " >>\nstream\n") &&
            Put(content) && Put("endstream\nendobj\n") && BeginObject(page) &&
            Put("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(mWidthPoints) + " " + Num(mHeightPoints) +
                "] /Resources << /XObject << " + resources + ">> >> /Contents " + Ref(contents) + " >>\nendobj\n"))
            mPages.push_back(page);
    }
    Check();
    // An image step that failed without setting a status still reports DrawFailed.
    if (mStatus == PdfStatus::Ok && !ok) mStatus = PdfStatus::DrawFailed;
    // The canvas, recording and picture list are dropped whether or not the page was written.
    DropPage();
    return mStatus;
}

PdfStatus PdfDocument::Finish() {
    if (mFinished) return mStatus;
    // An open page is ended first, so it is written if it can be.
    if (mPage) EndPage();
    mFinished = true;
    if (Check() == PdfStatus::Ok) {
        std::string kids;
        for (int page : mPages) kids += Ref(page) + " ";
        // The info object is reserved last, after every page's objects.
        const int info = NewObject();
        // The objects reserved at construction are written now that the kids are known. Each Put
        // runs only if its BeginObject succeeded.
        BeginObject(2) && Put("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(mPages.size()) +
                              " >>\nendobj\n");
        BeginObject(1) && Put("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
        BeginObject(info) && Put("<< /Producer (VellicorEX) >>\nendobj\n");
        // startxref points at this offset, where the table begins.
        const uint64_t xref = mOffset;
        // Entry 0 is the head of the free list. Each object's entry is its offset as ten digits,
        // in number order, and each entry is 20 bytes long.
        std::string table = "xref\n0 " + std::to_string(mObjectOffsets.size() + 1) + "\n0000000000 65535 f \n";
        for (uint64_t offset : mObjectOffsets) {
            char entry[32];
            std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
            table += entry;
        }
        table += "trailer\n<< /Size " + std::to_string(mObjectOffsets.size() + 1) + " /Root 1 0 R /Info " +
                 Ref(info) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        Put(table);
    }
    // Kept resources are released whether or not the trailer was written.
    mKeeper.ReleaseKept();
    return Check();
}

void PdfDocument::DropPage() {
    mPlaced.clear();
    // The canvas goes before the recording surface it draws on.
    mPage.reset();
    mRecording.reset();
    mKeeper.ReleaseKept();
}

}  // namespace vx::gfx
