/*
 * Resizes, moves and snaps selected layout items during dragging. ResizeSelectedImages first asks
 * CanResizeSelectionTogether whether the selected images' size settings agree, then checks every
 * image's inner size. It resizes the clicked image from the tracked size and the hit handle, and
 * applies the resulting outer scale factors to the other selected images. MoveSelectedItems pushes
 * one undo step and moves selected items within their pages. ClampLineEndDelta keeps a dragged
 * line point inside the page margins, and SnapPointToGrid rounds a point to a grid that restarts
 * on each page.
 */
#include "view/ResizeItems.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/CLineObj.h"
#include "model/ImageGeometry.h"
#include "model/ImageLabels.h"
#include "model/LastModifiedImage.h"
#include "model/PageGeometry.h"
#include "model/UndoStore.h"
#include "view/HitTesting.h"

namespace vx {
namespace {

bool Proportional(const CImageObj& image) {
    return image.GetSizeRatioMode() != 0 || image.GetResizeWithShiftkey() == 1;
}

// A top or bottom handle changes only the height and a left or right handle only the width;
// corners change both.
bool KeepsWidth(int hit) { return hit == kHitTop || hit == kHitBottom; }
bool KeepsHeight(int hit) { return hit == kHitLeft || hit == kHitRight; }
bool MovesTop(int hit) { return hit == kHitTopLeft || hit == kHitTopRight || hit == kHitTop; }
bool MovesLeft(int hit) { return hit == kHitTopLeft || hit == kHitBottomLeft || hit == kHitLeft; }

struct InnerSize {
    double w0 = 0, h0 = 0;
};

// Full size less the frame on each side; e.g. 100 x 80 with a frame of 5 all round gives 90 x 70.
InnerSize InnerOf(const CImageObj& image) {
    const LayoutPointD size = image.GetSizeD();
    const LayoutRect f = image.GetFrame();
    return {size.x - f.left - f.right, size.y - f.top - f.bottom};
}

// The images a resize touches: the clicked one first, then the other selected ones.
std::vector<CImageObj*> ResizedImages(CLayoutSetting& layout, CImageObj& clicked) {
    // The clicked image comes first so that its scale factors kx and ky are set before the other
    // images use them.
    std::vector<CImageObj*> images{&clicked};
    for (CLayoutObj* p = layout.GetFirstItem(); p; p = p->NextItem())
        if (p->GetKind() == kKindImage && p->GetSelected() && p->GetObjectId() != clicked.GetObjectId())
            images.push_back(static_cast<CImageObj*>(p));
    return images;
}

}  // namespace

bool CanResizeSelectionTogether(const CLayoutSetting& layout) {
    const CImageObj* first = nullptr;
    int count = 0;
    for (CLayoutObj* p = layout.GetFirstItem(); p; p = p->NextItem()) {
        if (p->GetKind() != kKindImage || !p->GetSelected()) continue;
        ++count;
        if (!first) first = static_cast<const CImageObj*>(p);
    }
    // A lone or empty selection always passes; past here first is non-null because at least two
    // images were counted.
    if (count <= 1) return true;
    // Size method 1 rules out a group resize whenever any selected image's frame mode is not 0,
    // and then requires every image to share the first one's image option.
    if (first->GetSizeMethod() == 1 && first->GetFrameMode() != 0) return false;
    for (CLayoutObj* p = layout.GetFirstItem(); p; p = p->NextItem()) {
        if (p->GetKind() != kKindImage || !p->GetSelected() || p == first) continue;
        const auto& image = static_cast<const CImageObj&>(*p);
        if (image.GetSizeMethod() != first->GetSizeMethod() || image.GetSizeRatioMode() != first->GetSizeRatioMode())
            return false;
        if (image.GetSizeMethod() == 1 &&
            (image.GetFrameMode() != 0 || image.GetImageOption() != first->GetImageOption()))
            return false;
    }
    return true;
}

int ResizeSelectedImages(CLayoutSetting& layout, CImageObj* clicked, LayoutPointD tracked, int hit) {
    if (!clicked || !CanResizeSelectionTogether(layout)) return 0;
    const double tw = tracked.x, th = tracked.y;
    // Written as !(x > 0) so NaN is rejected along with zero and negative sizes.
    if (!(tw > 0) || !(th > 0)) return 0;
    const std::vector<CImageObj*> images = ResizedImages(layout, *clicked);
    // Every image is checked before any changes: a group is resized whole or not at all.
    for (const CImageObj* image : images) {
        const InnerSize in = InnerOf(*image);
        if (!(in.w0 > 0) || !(in.h0 > 0)) return 0;
    }

    const LayoutPointD sizeK = clicked->GetSizeD();
    // Deltas are taken from the clicked image's truncated size and added to its inner size, so its
    // frame stays as it was; e.g. width 120.7 tracked to 150 gives dW = 30.
    const double dW = tw - std::trunc(sizeK.x), dH = th - std::trunc(sizeK.y);
    const bool propK = Proportional(*clicked);
    double kx = 1, ky = 1;
    for (CImageObj* image : images) {
        const bool isK = image == clicked;
        const LayoutPointD size0 = image->GetSizeD();
        const double W0 = size0.x, H0 = size0.y;
        const LayoutRect f = image->GetFrame();
        const auto [w0, h0] = InnerOf(*image);

        double w, h;
        if (isK && !propK) {
            w = KeepsWidth(hit) ? w0 : w0 + dW;
            h = KeepsHeight(hit) ? h0 : h0 + dH;
        } else if (isK) {
            // With a corner handle, the tracked ratio chooses the driving side; e.g. inner 100 x
            // 100 tracked to 200 x 100 gives w0/h0 = 1 < 2, so height follows dH and width follows
            // at 1:1.
            const bool byHeight = KeepsWidth(hit) || (!KeepsHeight(hit) && w0 / h0 < tw / th);
            if (byHeight) {
                h = h0 + dH;
                w = h * w0 / h0;
            } else {
                w = w0 + dW;
                h = w * h0 / w0;
            }
        } else if (!Proportional(*image)) {
            w = KeepsWidth(hit) ? w0 : w0 * kx;
            h = KeepsHeight(hit) ? h0 : h0 * ky;
        } else {
            h = h0 * ky;
            w = h * w0 / h0;
        }

        // The other side is re-derived from the image's inner ratio only when the clicked image is
        // proportional, for every image in the group.
        if (w < kResizeMinimum) {
            w = kResizeMinimum;
            if (propK) h = kResizeMinimum * h0 / w0;
        }
        if (h < kResizeMinimum) {
            h = kResizeMinimum;
            if (propK) w = kResizeMinimum * w0 / h0;
        }

        double W, H;
        // Frame mode 1 sets a frame of 5% of the smaller inner side on all four sides; e.g. inner
        // 200 x 100 gives F = 5 and outer 210 x 110.
        if (image->GetFrameMode() == 1) {
            const double edge = 0.05 * std::min(w, h);
            if ((propK && w + 2 * edge > kResizeMaximum) || h + 2 * edge > kResizeMaximum) {
                if (w > h) {
                    // Solved so that the longer inner side plus two 5% edges of the shorter side
                    // equals the maximum, keeping the inner ratio w0 : h0.
                    h = h0 * kResizeMaximum / (0.1 * h0 + w0);
                    w = h * w0 / h0;
                } else {
                    w = w0 * kResizeMaximum / (0.1 * w0 + h0);
                    h = w * h0 / w0;
                }
            }
            const int32_t F = int32_t(std::trunc(0.05 * std::min(w, h)));
            image->SetFrame({F, F, F, F});
            W = w + 2.0 * F;
            H = h + 2.0 * F;
        } else {
            W = w + f.left + f.right;
            H = h + f.top + f.bottom;
        }

        const bool frame2 = image->GetFrameMode() == 2;
        // The outer size is capped at the maximum; when proportional, frame mode 2 re-derives the
        // other side from the inner ratio plus the frame, while other modes use the starting outer
        // ratio.
        if (W > kResizeMaximum) {
            W = kResizeMaximum;
            if (propK) H = frame2 ? (double(kResizeMaximum) - f.left - f.right) * h0 / w0 + f.top + f.bottom
                                  : kResizeMaximum * H0 / W0;
        }
        if (H > kResizeMaximum) {
            H = kResizeMaximum;
            if (propK) W = frame2 ? (double(kResizeMaximum) - f.top - f.bottom) * w0 / h0 + f.left + f.right
                                  : kResizeMaximum * W0 / H0;
        }
        // Only the clicked image sets kx and ky, as its new outer size over its starting outer
        // size.
        if (isK) {
            kx = W / W0;
            ky = H / H0;
        }

        LayoutPointD pos = image->GetPositionD();
        // Top and left handles keep the opposite edge fixed by shifting the position by the size
        // change; e.g. height 100 to 130 moves y up by 30.
        if (MovesTop(hit)) pos.y += H0 - H;
        if (MovesLeft(hit)) pos.x += W0 - W;
        image->SetSizeD(W, H);
        image->SetPositionD(pos.x, pos.y);
        BuildImageLabelText(*image);
        UpdateAutoCaptionFontSize(*image);
        image->SetChanged(1);
    }
    return 1;
}

int MoveSelectedItems(CLayoutSetting& layout, UndoStore& undo, int32_t dx, int32_t dy, bool keepImages,
                      StillAxis still) {
    // The undo step is pushed before anything moves, even when no item ends up moved.
    undo.PushUndo(layout, kUndoCodeDragStep);
    // Images stay in place only when keepImages is asked for and the layout is not free.
    const bool keep = keepImages && !layout.GetFree();
    CLayoutObj* last = nullptr;
    // Changed flags are cleared first, so afterwards only the moved items and the first item are
    // marked.
    for (CLayoutObj* p = layout.GetFirstItem(); p; p = p->NextItem()) p->SetChanged(0);
    // The view is refreshed once by the caller, not per item.
    for (CLayoutObj* p = layout.GetFirstItem(); p; p = p->NextItem()) {
        if (!p->GetSelected() || (keep && p->GetKind() == kKindImage)) continue;
        MoveItemWithinPage(layout, *p, dx, dy, still);
        p->SetChanged(1);
        last = p;
    }
    if (!last) return 0;
    SetLastModifiedImage(layout, *last);
    layout.GetFirstItem()->SetChanged(1);
    RenumberImageItems(layout);
    return 1;
}

bool ClampLineEndDelta(CLayoutSetting& layout, const CLineObj& line, LayoutPoint& delta, int hit) {
    // Any other hit code leaves delta untouched and returns false.
    if (!(hit == kHitTopLeft || hit == kHitTopRight || hit == kHitBottomLeft || hit == kHitTop || hit == kHitLeft))
        return false;
    const LayoutPoint o = GetItemDrawOrigin(line);
    const int64_t height = layout.GetPaper().y;
    // Page index of the line's draw origin; a non-positive origin or paper height counts as page
    // 0, which also avoids dividing by zero.
    const int64_t page = height > 0 && o.y > 0 ? o.y / height : 0;
    const LayoutRect m = OffsetRectCopy(GetMarginRect(layout), 0, page * std::max<int64_t>(height, 0));
    const LayoutRect printer = layout.GetMargin();
    const LayoutPoint before = delta;
    const int64_t nx = int64_t(o.x) + delta.x, ny = int64_t(o.y) + delta.y;
    if (nx < m.left) delta.x = ClampToInt32(int64_t(m.left) - o.x);
    if (ny < m.top) delta.y = ClampToInt32(int64_t(m.top) - o.y);
    // On the right and bottom the point stops one unit inside the margin when the printer margin
    // there is zero; e.g. margin right 1000, origin 900 and delta 200 give 99, or 100 with a
    // non-zero printer margin.
    if (nx >= m.right) delta.x = ClampToInt32(int64_t(m.right) - o.x - (printer.right == 0 ? 1 : 0));
    if (ny >= m.bottom) delta.y = ClampToInt32(int64_t(m.bottom) - o.y - (printer.bottom == 0 ? 1 : 0));
    return !(delta == before);
}

void SnapPointToGrid(const CLayoutSetting& layout, LayoutPoint& point, int32_t stepX, int32_t stepY) {
    if (stepX > 0) {
        const int64_t s = stepX;
        // Rounds to the nearest step, halves upward for non-negative values; e.g. step 10 turns 14
        // into 10 and 15 into 20.
        point.x = ClampToInt32((int64_t(point.x) + s / 2) / s * s);
    }
    const int64_t height = layout.GetPaper().y;
    if (stepY > 0 && height > 0) {
        const int64_t s = stepY, y = point.y;
        const int64_t page = y / height;
        // y snaps within its own page, capped at the last whole step that fits, and a result on
        // the page's top edge moves down one unit; e.g. height 1000, step 30 and y 2995 give page
        // 2 and k = 33, so y becomes 2990.
        int64_t k = (y % height + s / 2) / s;
        k = std::min(k, height / s);
        point.y = ClampToInt32(page * height + k * s + (k == 0 ? 1 : 0));
    }
}

}  // namespace vx
