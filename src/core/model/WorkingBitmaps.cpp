/*
 * Builds and renews the screen bitmaps of image items. DisplayBitmapSize picks a pixel size that
 * covers the item's box. StoreCoveringBitmap decodes the picture at that size and keeps it only if
 * decoding succeeds. The public calls either walk a layout's item list or take a single item,
 * using the monitor transform for colour-matched items and the loader's preview for the rest.
 * After a whole-layout pass, the tool windows are told to take the renewed bitmaps.
 */
#include "model/WorkingBitmaps.h"

#include <utility>

#include "host/HostService.h"
#include "host/ToolWindows.h"
#include "imaging/DibBuffer.h"
#include "imaging/Rect16.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/GreyConversion.h"
#include "model/ImageAdding.h"
#include "model/ImageGeometry.h"
#include "model/PictureLoader.h"

namespace vx {
namespace {

// Screen pictures go through the monitor transform.
constexpr int kPictureModeScreen = 2;

// Decodes at the covering size and stores it; the old bitmap stays on any failure.
bool StoreCoveringBitmap(CImageObj& item, int mode) {
    const std::optional<LayoutPoint> size = DisplayBitmapSize(item);
    if (!size) return false;
    Rect16 target;
    target.Set(0, 0, int16_t(size->x), int16_t(size->y));
    DibBufferPtr picture = LoadPictureBuffer(item, mode, target);
    return picture && item.SetWorkingBitmap(std::move(picture));
}

// The preview's copy of its item still shares the bitmap the item had.
void PreviewTakesRenewedBitmaps() {
    if (ToolWindows* tools = HostService<ToolWindows>()) tools->TakeRenewedBitmaps();
}

}  // namespace

std::optional<LayoutPoint> DisplayBitmapSize(const CImageObj& item) {
    const std::optional<ImageDescription>& d = item.GetDescription();
    if (!d) return std::nullopt;
    int64_t w = d->width, h = d->height;
    if (ExchangesSides(item.GetRotate())) std::swap(w, h);
    const LayoutPoint box = item.GetSize();
    const int64_t cx = box.x, cy = box.y;
    if (w <= 0 || h <= 0 || cx <= 0 || cy <= 0) return std::nullopt;
    int64_t tw, th;
    // Compares aspect ratios without dividing. When cx/cy >= w/h the width fills the box and the
    // height overflows it. Example: box 100x50 and picture 200x200 give 100*200 >= 50*200, so
    // tw=100 and th=100*200/200=100, which covers the 50-unit height.
    if (cx * h >= cy * w) {
        tw = cx;
        th = cx * h / w;
    } else {
        tw = cy * w / h;
        th = cy;
    }
    // Both sides go to the limit together, so an oversized picture gets a square size and loses
    // its aspect ratio.
    if (tw > DibBuffer::kMaxSide || th > DibBuffer::kMaxSide) tw = th = DibBuffer::kMaxSide;
    if (tw <= 0 || th <= 0) return std::nullopt;
    return LayoutPoint{int32_t(tw), int32_t(th)};
}

void RebuildWorkingBitmaps(CLayoutObj& first) {
    for (CLayoutObj* p = &first; p; p = p->NextItem()) {
        if (p->GetKind() != kKindImage) continue;
        auto& image = static_cast<CImageObj&>(*p);
        const std::optional<ImageDescription>& d = image.GetDescription();
        if (!d || d->width <= 0 || d->height <= 0) continue;
        // Colour-matched items decode at the covering size through the screen transform. Other
        // items store the preview only if the loader produced one.
        if (image.GetColorMatched()) {
            StoreCoveringBitmap(image, kPictureModeScreen);
        } else if (DibBufferPtr preview = LoadImagePreview(image)) {
            image.SetWorkingBitmap(std::move(preview));
        }
    }
}

void RebuildWorkingBitmaps(CLayoutSetting& layout) {
    CLayoutObj* first = layout.GetFirstItem();
    if (!first) return;
    RebuildWorkingBitmaps(*first);
    // Runs once, after the whole list is rebuilt, and only if the layout had items.
    PreviewTakesRenewedBitmaps();
}

void GreyWorkingBitmaps(CLayoutSetting& layout) {
    CLayoutObj* first = layout.GetFirstItem();
    if (!first) return;
    ConvertToGrey(*first, true);
    PreviewTakesRenewedBitmaps();
}

void ReloadStampPicture(CLayoutSetting& layout) {
    if (CImageObj* stamp = layout.GetStampImage()) BuildDisplayBitmap(*stamp);
}

bool BuildDisplayBitmap(CImageObj& item) {
    // Anything other than a layout-record image item returns false and keeps its bitmap.
    if (item.GetType() != kRecordTypeLayout || item.GetKind() != kKindImage) return false;
    if (!StoreCoveringBitmap(item, item.GetEnableColorMatch() ? kPictureModeScreen : kPictureModePreview))
        return false;
    const CLayoutSetting* layout = item.GetOwner();
    // A colour setting other than 2 turns the new bitmap grey in place. An item with no owning
    // layout keeps it in colour.
    if (layout && layout->GetColor() != 2) ConvertToGrey(item, false);
    return true;
}

void RenewColourMatchedBitmap(CImageObj& item) {
    if (item.GetColorMatched()) BuildDisplayBitmap(item);
}

}  // namespace vx
