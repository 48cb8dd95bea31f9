/*
 * Draws 32-bit DIB pixels onto a gfx::Canvas. Each drawer checks the header, wraps the pixels in a
 * gfx::Picture with rows of width × 4 bytes, and passes the source and destination rectangles,
 * turned into origin and size, to DrawPicture. The buffer overloads only fetch the header or the
 * whole rectangle before reaching DrawDibScaled. DrawRotatedDib puts its clip and rotation between
 * Save and Restore.
 */
#include "imaging/DibDrawing.h"



namespace vx {
namespace {

// PixelRect holds edges while the canvas wants origin and size, so left 10, right 30 becomes x 10,
// width 20.
gfx::RectD ToRect(const PixelRect& r) {
    return {double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
}

}  // namespace

int DrawDibScaled(gfx::Canvas& canvas, const PixelRect& source, const PixelRect& destination,
                  const BitmapInfoHeader* header, gfx::Filter filter, gfx::Opacity opacity) {
    // Only 32-bit pictures with at least one column and a nonzero height are drawn; anything else
    // gives 0 without touching the canvas.
    if (!header || header->bitCount != 32 || header->width < 1 || header->height == 0) return 0;
    const int width = header->width;
    // A negative height counts by its size only; the rows are read top row first either way.
    const int height = header->height < 0 ? -header->height : header->height;
    // The pixels start at the header's own size field, not at a fixed 40 bytes.
    const auto* pixels = reinterpret_cast<const uint8_t*>(header) + header->size;
    gfx::Picture picture(pixels, width, height, width * 4, opacity);
    if (!picture.Valid()) return 0;
    canvas.DrawPicture(picture, ToRect(source), ToRect(destination), filter);
    // Gives 1 only when the canvas reports no error after the draw.
    return canvas.Ok() ? 1 : 0;
}

int DrawImageBufferGdiplus(gfx::Canvas& canvas, const PixelRect& source, const PixelRect& destination,
                           const DibBuffer* buffer, gfx::Filter filter, gfx::Opacity opacity) {
    const BitmapInfoHeader* header = DibBuffer::GetHeader(buffer);
    if (!header) return 0;
    return DrawDibScaled(canvas, source, destination, header, filter, opacity);
}

int DrawImageBufferGdiplus(const DibBuffer* buffer, gfx::Canvas& canvas, const PixelRect& destination,
                           gfx::Filter filter) {
    // The source covers the whole buffer from 0, 0. A null buffer gives the zero rectangle, and
    // the overload then returns 0 at its header check.
    const RectL r = DibBuffer::GetRectL(buffer);
    return DrawImageBufferGdiplus(canvas, {0, 0, r.right - r.left, r.bottom - r.top}, destination, buffer, filter);
}

int DrawRotatedDib(gfx::Canvas& canvas, const PixelRect& item, const PixelRect& clip, double degrees,
                   const BitmapInfoHeader* header, const uint8_t* pixels, gfx::Filter filter, bool* failed,
                   gfx::Opacity opacity) {
    // Unlike the other drawers, bad input gives 1 here and leaves *failed untouched.
    if (!header || !pixels || header->bitCount != 32 || header->width < 1 || header->height == 0) return 1;
    const int width = header->width;
    const int height = header->height < 0 ? -header->height : header->height;
    gfx::Picture picture(pixels, width, height, width * 4, opacity);
    canvas.Save();
    canvas.ClipRect(ToRect(clip));
    // The turn is about the clip's centre, halved in integers: a clip from 0 to 101 turns about
    // 50.
    canvas.RotateAbout(clip.left + (clip.right - clip.left) / 2, clip.top + (clip.bottom - clip.top) / 2, degrees);
    canvas.DrawPicture(picture, {0, 0, double(width), double(height)}, ToRect(item), filter);
    // Restore drops the clip and the rotation, so drawing that follows is neither clipped nor
    // turned by this call.
    canvas.Restore();
    // A failure is only added to *failed; it is never cleared here.
    if (failed && (!picture.Valid() || !canvas.Ok())) *failed = true;
    return 1;
}

}  // namespace vx
