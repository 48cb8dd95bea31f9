/*
 * Turns colours and BGRA pixels into grey through gfx::GreyOf, and greys the working bitmaps of
 * image items, one item or a whole list.
 */
#include "model/GreyConversion.h"

#include "model/CImageBitmapLock.h"
#include "model/CImageObj.h"
#include "platform/gfx/Colour.h"

namespace vx {

ColorRef GreyFromRGB(ColorRef c) {
    // Red is the low byte, green the next and blue the third; the top byte passes through
    // unchanged.
    const ColorRef g = gfx::GreyOf(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return (c & 0xFF000000u) | g << 16 | g << 8 | g;
}

void ConvertPixelsToGrey(std::span<uint8_t> bgra) {
    // A trailing group of fewer than four bytes is left as it is.
    for (size_t i = 0; i + 4 <= bgra.size(); i += 4) {
        const uint8_t g = gfx::GreyOf(bgra[i + 2], bgra[i + 1], bgra[i]);
        bgra[i] = bgra[i + 1] = bgra[i + 2] = g;
    }
}

bool ConvertToGrey(CLayoutObj& item, bool all) {
    bool complete = true;
    // With all set, the walk follows NextItem from item to the list's end; otherwise only item is
    // visited.
    for (CLayoutObj* p = &item; p; p = all ? p->NextItem() : nullptr) {
        if (p->GetKind() != kKindImage) continue;
        auto& image = static_cast<CImageObj&>(*p);
        // An image that fails here is skipped and the result becomes false, but the remaining
        // items are still converted.
        if (!image.MakeWorkingBitmapUnique()) {
            complete = false;
            continue;
        }
        const CImageBitmapLock lock(image);
        ConvertPixelsToGrey(lock.Pixels());
    }
    return complete;
}

}  // namespace vx
