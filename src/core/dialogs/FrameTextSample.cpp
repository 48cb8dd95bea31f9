/*
 * Lays out and paints the sample of the caption and labels dialogs: a white area, a frame band
 * kBand pixels inside its edge, a grey image kBand further in, and the text along one side of the
 * image. FrameTextSampleGeometry chooses the text box origin, its length along the side and, for
 * turned text, an angle with the pivot to turn about. DrawFrameTextSample paints the layers and
 * draws the text turned about that pivot, and RenderFrameTextSample does this onto a new surface.
 * FrameTextSampleSize measures the text in the same font to find an area large enough.
 */
#include "dialogs/FrameTextSample.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Canvas.h"
#include "platform/system/StringTable.h"

namespace vx::dialogs {
namespace {

// The same band width sets both insets: a 200x150 area gives the frame {20,20,180,130} and the
// image {40,40,160,110}.
constexpr int kBand = 20;
constexpr double kTextPixels = 15;

gfx::Font SampleFont() {
    gfx::Font font;
    font.family = LoadString(IDS_SUBSTITUTE_FONT);  // drawn with its stand-in when missing
    font.size = kTextPixels;
    return font;
}

PixelBox Shrink(const PixelBox& b, int by) { return {b.left + by, b.top + by, b.right - by, b.bottom - by}; }

}  // namespace

SampleGeometry FrameTextSampleGeometry(int width, int height, int side, bool upsideDown) {
    SampleGeometry g;
    g.frame = Shrink({0, 0, width, height}, kBand);
    g.image = Shrink(g.frame, kBand);
    const PixelBox& F = g.frame;
    const PixelBox& I = g.image;
    const auto set = [&g](double angle, std::optional<std::pair<int, int>> pivot, int x, int y, int length) {
        g.angle = angle;
        g.pivot = pivot;
        g.x = x;
        g.y = y;
        g.width = length;
    };
    using P = std::pair<int, int>;
    // Sides 0 and 1 run along the image's width, 2 and 3 along its height; with a pivot the box
    // given here is drawn turned by the angle about it, for example side 0 upright turns 180
    // degrees about a point 10 pixels below the frame's top at the image's right edge. Any other
    // side value uses unturned text below the image, or above it when upside down.
    switch (side) {
        case 0:
            if (!upsideDown) set(180, P{I.right, F.top + 10}, I.right, F.top, I.Width());
            else set(0, std::nullopt, I.left, F.top, I.Width());
            break;
        case 1:
            if (!upsideDown) set(0, std::nullopt, I.left, I.bottom, I.Width());
            else set(180, P{I.right, I.bottom + 10}, I.right, I.bottom, I.Width());
            break;
        case 2:
            if (!upsideDown) set(90, P{I.left, I.top}, I.left, I.top, I.Height());
            else set(270, P{I.left, I.bottom}, I.left, I.bottom - kBand, I.Height());
            break;
        case 3:
            if (!upsideDown) set(270, P{I.right, I.bottom}, I.right, I.bottom, I.Height());
            else set(90, P{I.right, I.top}, I.right, F.top, I.Height());
            break;
        default:
            if (!upsideDown) set(0, std::nullopt, I.left, I.bottom, I.Width());
            else set(0, std::nullopt, I.left, F.top, I.Width());
            break;
    }
    return g;
}

std::pair<int, int> FrameTextSampleSize(const std::string& text, int minWidth, int minHeight) {
    gfx::ImageSurface scratch(1, 1, true);
    // Without a scratch surface nothing can be measured, so the minimum size is used.
    if (!scratch.Valid()) return {minWidth, minHeight};
    gfx::Canvas canvas(scratch.Native(), 96);
    const gfx::TextExtent extent = canvas.MeasureText(text, SampleFont(), gfx::TextFormat{});
    // The band runs along the image's side: 2 bands inside the area's edge on each end.
    const int needed = int(std::ceil(extent.width)) + 4 * kBand + 8;
    // The same length serves both axes since the text may run along a horizontal or a vertical
    // side; text 100 pixels wide needs 100 + 80 + 8 = 188.
    return {std::max(minWidth, needed), std::max(minHeight, needed)};
}

void DrawFrameTextSample(gfx::Canvas& canvas, int width, int height, const SampleLook& look) {
    const SampleGeometry g = FrameTextSampleGeometry(width, height, look.side, look.upsideDown);
    const auto rect = [](const PixelBox& b) {
        return gfx::RectD{double(b.left), double(b.top), double(b.Width()), double(b.Height())};
    };
    const gfx::Rgba white{1, 1, 1, 1};
    canvas.FillRect({0, 0, double(width), double(height)}, white);
    // Without a frame colour the frame stays white; it always gets a black one-pixel outline.
    canvas.FillRect(rect(g.frame), look.frameColour ? gfx::Rgba::FromColorRef(*look.frameColour) : white);
    canvas.StrokeRect(rect(g.frame), gfx::Pen{{0, 0, 0, 1}, 1.0});
    canvas.FillRect(rect(g.image), gfx::Rgba{128 / 255.0, 128 / 255.0, 128 / 255.0, 1});

    const gfx::Font font = SampleFont();
    gfx::TextFormat format;
    // Align 1 centres, 2 puts the text at the far end, any other value at the near end.
    format.align = look.align == 1 ? gfx::TextAlign::Centre : look.align == 2 ? gfx::TextAlign::Far : gfx::TextAlign::Near;
    format.lineAlign = gfx::TextAlign::Centre;
    // Save and Restore keep the turn from reaching anything drawn after the text.
    canvas.Save();
    if (g.pivot) canvas.RotateAbout(g.pivot->first, g.pivot->second, g.angle);
    canvas.DrawText(look.text, font, format, {double(g.x), double(g.y), double(g.width), double(g.height)},
                    gfx::Rgba::FromColorRef(look.textColour));
    canvas.Restore();
}

gfx::ImageSurface RenderFrameTextSample(int width, int height, const SampleLook& look) {
    // A size of 0 or less still gets a one-pixel surface, while drawing uses the sizes as given.
    gfx::ImageSurface surface(width > 0 ? width : 1, height > 0 ? height : 1, true);
    if (!surface.Valid()) return surface;
    gfx::Canvas canvas(surface.Native(), 96);
    DrawFrameTextSample(canvas, width, height, look);
    // Flushing completes the canvas's pending drawing so the surface's pixels are up to date
    // before callers read them.
    cairo_surface_flush(surface.Native());
    return surface;
}

}  // namespace vx::dialogs
