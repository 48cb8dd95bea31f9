/*
 * Crop-frame geometry in preview pixels. A drag starts with BeginTrack or BeginRubberBand,
 * rebuilds the frame from its start on each TrackTo, and ends with EndTrack. AdjustRect keeps the
 * frame inside mBounds by clipping, by shifting it whole for moves, or by AspectResize when the
 * ratio is locked. Sizes reach the edits in image pixels through mScaleX and mScaleY. Each edit
 * write raises the set-by-program flag first, so the owner's change handler can tell the tracker's
 * writes from the user's. Locked resizes clear mAspectLock while the other axis follows, so the
 * two axes do not drive each other in turn.
 */
#include "dialogs/CCropTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vx {
namespace {

// NaN is the only value for which v == v is false, and it gives 0. Clamping makes the cast defined
// for huge values. The cast truncates toward zero, so -2.7 gives -2.
int32_t Trunc(double v) {
    if (!(v == v)) return 0;
    v = std::clamp(v, -2147483647.0, 2147483647.0);
    return int32_t(v);
}

// Swaps reversed edges so a frame dragged across itself gets a positive width and height.
PixelRect Normalized(PixelRect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// Half-open test: right and bottom are outside, so a frame from 0 to 4 holds x = 0..3.
bool Inside(PixelPoint p, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

}  // namespace

CCropTracker::CCropTracker(PixelRect bounds, bool adjustable) : mAdjustable(adjustable), mBounds(bounds) {}

void CCropTracker::SetConstraints(CropEditPort* edits, double scaleX, double scaleY) {
    mEdits = edits;
    mScaleX = scaleX;
    mScaleY = scaleY;
}

void CCropTracker::SetMinSize(double width, double height) {
    mMinWidth = width;
    mMinHeight = height;
}

// The edits' numbers are image pixels and the fallback is preview pixels; only their ratio is
// used. For example, edits of 300 and 200 lock the frame at 3:2.
bool CCropTracker::SetAspectLock(bool on) {
    if (!on) {
        mAspectLock = false;
        mRatioX = mRatioY = 0;
        return true;
    }
    const PixelRect r = Normalized(mRect);
    if (r.right - r.left == 0 || r.bottom - r.top == 0) return false;
    // abs, because an edit may hold a negative number.
    const int32_t w = mEdits ? std::abs(mEdits->EditValue(CropEditPort::kWidth)) : 0;
    const int32_t h = mEdits ? std::abs(mEdits->EditValue(CropEditPort::kHeight)) : 0;
    if (w != 0 && h != 0) {
        mRatioX = w;
        mRatioY = h;
    } else {
        // A ratio of 0 would divide by zero in every resize: take the frame's own.
        mRatioX = r.right - r.left;
        mRatioY = r.bottom - r.top;
    }
    mAspectLock = true;
    return true;
}

void CCropTracker::SetWidthValue(int32_t pixels) {
    // INT32_MIN has no positive counterpart in int32_t, so it is taken as INT32_MAX. The value is
    // stored even when no edits are attached.
    mWidthValue = pixels == INT32_MIN ? INT32_MAX : std::abs(pixels);
    if (!mEdits) return;
    // The flag goes up before the write. CropController::OnEditChanged then clears it and skips
    // resizing the frame back from the tracker's own value.
    mWidthSetByProgram = true;
    mEdits->WriteEdit(CropEditPort::kWidth, mWidthValue);
}

void CCropTracker::SetHeightValue(int32_t pixels) {
    mHeightValue = pixels == INT32_MIN ? INT32_MAX : std::abs(pixels);
    if (!mEdits) return;
    mHeightSetByProgram = true;
    mEdits->WriteEdit(CropEditPort::kHeight, mHeightValue);
}

void CCropTracker::SetWidthFromPixels(int32_t pixels, bool writeEdit) { ResizeAxis(true, pixels, writeEdit); }

void CCropTracker::SetHeightFromPixels(int32_t pixels, bool writeEdit) { ResizeAxis(false, pixels, writeEdit); }

// Converts image pixels to preview pixels by dividing by the scale, with at least 1 pixel; without
// a scale, pixels are taken as preview pixels. The far edge is set from the near one. If it passes
// the bound, the near edge moves back by the excess, but never past the low bound. Example: bounds
// 0..100, left 10, scale 2, 300 pixels: extent 150, right 160, excess 60, right 100, left 0, and
// 200 is written.
void CCropTracker::ResizeAxis(bool horizontal, int32_t pixels, bool writeEdit) {
    if (pixels == 0) return;
    const double scale = horizontal ? mScaleX : mScaleY;
    int32_t extent = scale > 0 ? std::abs(Trunc(pixels / scale)) : std::abs(pixels);
    extent = std::max(extent, 1);
    int32_t& low = horizontal ? mRect.left : mRect.top;
    int32_t& high = horizontal ? mRect.right : mRect.bottom;
    const int32_t lowBound = horizontal ? mBounds.left : mBounds.top;
    const int32_t highBound = horizontal ? mBounds.right : mBounds.bottom;
    high = low + extent;
    bool clamped = false;
    if (high > highBound) {
        const int32_t excess = high - highBound;
        high = highBound;
        low = std::max(lowBound, low - excess);
        clamped = true;
    }
    // Once clamped, the edit gets the frame's real size in image pixels, not the number that was
    // asked for.
    const int32_t written = clamped ? Trunc((high - low) * scale) : pixels;
    if (writeEdit) horizontal ? SetWidthValue(written) : SetHeightValue(written);
    // With the lock on, the other axis follows at the ratio. For example, at 3:2 a written 300
    // gives a height of 200. The lock is off during that call, so the follow-up resize does not
    // drive this axis again.
    if (mAspectLock && mRatioX > 0 && mRatioY > 0) {
        mAspectLock = false;
        if (horizontal)
            SetHeightFromPixels(Trunc(double(written) * mRatioY / mRatioX), true);
        else
            SetWidthFromPixels(Trunc(double(written) * mRatioX / mRatioY), true);
        mAspectLock = true;
    }
}

// Shifts the frame to fit and keeps its size, so it suits moves. A frame wider than the bounds
// ends flush right and overhangs on the left: width 150, bounds 0..100 and left -10 give -40..100.
PixelRect CCropTracker::ClampToBounds(PixelRect r) const {
    if (r.left < mBounds.left) {
        r.right += mBounds.left - r.left;
        r.left = mBounds.left;
    }
    if (r.right > mBounds.right) {
        r.left -= r.right - mBounds.right;
        r.right = mBounds.right;
    }
    if (r.top < mBounds.top) {
        r.bottom += mBounds.top - r.top;
        r.top = mBounds.top;
    }
    if (r.bottom > mBounds.bottom) {
        r.top -= r.bottom - mBounds.bottom;
        r.bottom = mBounds.bottom;
    }
    return Normalized(r);
}

// Cuts each edge to the bounds, so the frame can shrink. A frame fully outside on one axis
// collapses to zero size there.
PixelRect CCropTracker::ClipToBounds(PixelRect r) const {
    r.left = std::clamp(r.left, mBounds.left, mBounds.right);
    r.right = std::clamp(r.right, mBounds.left, mBounds.right);
    r.top = std::clamp(r.top, mBounds.top, mBounds.bottom);
    r.bottom = std::clamp(r.bottom, mBounds.top, mBounds.bottom);
    return Normalized(r);
}

PixelRect CCropTracker::AspectResize(PixelRect r, int hit) const {
    const double rx = mRatioX, ry = mRatioY;
    // With no usable ratio, the locked resize falls back to a plain clip.
    if (rx <= 0 || ry <= 0) return ClipToBounds(r);
    const auto heightOf = [&](int32_t w) { return Trunc(w * ry / rx); };
    const auto widthOf = [&](int32_t h) { return Trunc(h * rx / ry); };
    const PixelRect& b = mBounds;
    // The edge or corner opposite the handle stays. A handle dragged across it turns the
    // frame over to that side, so every size is measured away from the fixed edge and
    // each limit is the room between it and the bound the frame grows towards.
    const auto toward = [](int32_t from, int32_t to, int natural) {
        // The direction from the fixed edge to the moving one; when they coincide, the handle's
        // natural direction.
        return to == from ? natural : to < from ? -1 : 1;
    };
    const auto room = [](int32_t from, int sign, int32_t low, int32_t high) {
        // Space between the fixed coordinate and the bound on that side, never negative.
        return std::max(0, sign < 0 ? from - low : high - from);
    };
    switch (hit) {
    case kHitTop:
    case kHitBottom: {
        const bool top = hit == kHitTop;
        const int32_t fy = top ? r.bottom : r.top;
        const int sy = toward(fy, top ? r.top : r.bottom, top ? -1 : 1);
        // The drag distance, capped by the room, sets the height. The width follows from the ratio
        // and always grows rightwards from r.left. If that overruns the right bound, the width
        // takes the room and the height is recomputed. At 3:2, a height of 40 wants a width of 60;
        // with only 45 of room, that gives 45 by 30.
        int32_t h = std::min(std::abs((top ? r.top : r.bottom) - fy), room(fy, sy, b.top, b.bottom));
        int32_t w = widthOf(h);
        if (w > room(r.left, 1, b.left, b.right)) {
            w = room(r.left, 1, b.left, b.right);
            h = heightOf(w);
        }
        r.right = r.left + w;
        r.top = sy < 0 ? fy - h : fy;
        r.bottom = sy < 0 ? fy : fy + h;
        break;
    }
    case kHitLeft:
    case kHitRight: {
        const bool left = hit == kHitLeft;
        const int32_t fx = left ? r.right : r.left;
        const int sx = toward(fx, left ? r.left : r.right, left ? -1 : 1);
        // The mirror of the vertical case: the width is dragged, and the height grows downwards
        // from r.top.
        int32_t w = std::min(std::abs((left ? r.left : r.right) - fx), room(fx, sx, b.left, b.right));
        int32_t h = heightOf(w);
        if (h > room(r.top, 1, b.top, b.bottom)) {
            h = room(r.top, 1, b.top, b.bottom);
            w = widthOf(h);
        }
        r.bottom = r.top + h;
        r.left = sx < 0 ? fx - w : fx;
        r.right = sx < 0 ? fx : fx + w;
        break;
    }
    case kHitTopLeft:
    case kHitTopRight:
    case kHitBottomRight:
    case kHitBottomLeft: {
        const bool leftMoves = hit == kHitTopLeft || hit == kHitBottomLeft;
        const bool topMoves = hit == kHitTopLeft || hit == kHitTopRight;
        const int32_t fx = leftMoves ? r.right : r.left;
        const int32_t fy = topMoves ? r.bottom : r.top;
        const int32_t mx = leftMoves ? r.left : r.right;
        const int32_t my = topMoves ? r.top : r.bottom;
        const int sx = toward(fx, mx, leftMoves ? -1 : 1);
        const int sy = toward(fy, my, topMoves ? -1 : 1);
        // Only the horizontal drag distance sizes a corner drag: the height comes from it, and the
        // width from that height. The vertical limit is checked first and the horizontal one last,
        // so the final width always fits, and a height recomputed from it can only get smaller.
        int32_t h = heightOf(std::abs(mx - fx));
        int32_t w = widthOf(h);
        if (h > room(fy, sy, b.top, b.bottom)) {
            h = room(fy, sy, b.top, b.bottom);
            w = widthOf(h);
        }
        if (w > room(fx, sx, b.left, b.right)) {
            w = room(fx, sx, b.left, b.right);
            h = heightOf(w);
        }
        // The frame is rebuilt from the fixed corner in the direction each axis moved.
        r = {sx < 0 ? fx - w : fx, sy < 0 ? fy - h : fy, sx < 0 ? fx : fx + w, sy < 0 ? fy : fy + h};
        break;
    }
    default: break;
    }
    return Normalized(r);
}

// A frame that is not adjustable is always the whole bounds. Handle codes are taken as the range
// kHitTopLeft..kHitLeft. Moves shift the frame whole, and the final clip applies in every case.
void CCropTracker::AdjustRect(int hit, PixelRect& rect) {
    if (!mAdjustable) {
        rect = mBounds;
    } else if (hit >= kHitTopLeft && hit <= kHitLeft) {
        rect = mAspectLock ? AspectResize(rect, hit) : ClipToBounds(rect);
    } else if (hit == kHitMiddle) {
        rect = ClampToBounds(rect);
    }
    rect = ClipToBounds(rect);
    mRect = rect;
    // A move keeps the size, so the edits are only rewritten after a resize.
    if (hit == kHitMiddle) return;
    SetWidthValue(Trunc((mRect.right - mRect.left) * mScaleX));
    SetHeightValue(Trunc((mRect.bottom - mRect.top) * mScaleY));
}

// The minimum is in preview pixels. Growth goes right, or left when that would pass the right
// bound, and never beyond the left bound. Example: minimum 2.5 and width 1 give a grow of
// ceil(1.5) = 2, so the width becomes 3.
void CCropTracker::EnforceMinSize() {
    mRect = Normalized(mRect);
    // The lock is read once, before either axis, because the follow-up resizes clear and restore
    // mAspectLock.
    const bool locked = mAspectLock && mRatioX > 0 && mRatioY > 0;
    const int32_t width = mRect.right - mRect.left;
    if (width < mMinWidth) {
        const int32_t grow = int32_t(std::ceil(mMinWidth - width));
        if (mRect.right + grow > mBounds.right)
            mRect.left = std::max(mBounds.left, mRect.left - grow);
        else
            mRect.right += grow;
        const int32_t pixels = Trunc((mRect.right - mRect.left) * mScaleX);
        SetWidthValue(pixels);
        if (locked) {
            // The grown width drives the height, so the frame keeps the ratio.
            mAspectLock = false;
            SetHeightFromPixels(Trunc(double(pixels) * mRatioY / mRatioX), true);
            mAspectLock = true;
        }
    }
    // Measured after the width step, which may already have resized the height through the lock.
    const int32_t height = mRect.bottom - mRect.top;
    if (height < mMinHeight) {
        const int32_t grow = int32_t(std::ceil(mMinHeight - height));
        if (mRect.bottom + grow > mBounds.bottom)
            mRect.top = std::max(mBounds.top, mRect.top - grow);
        else
            mRect.bottom += grow;
        const int32_t pixels = Trunc((mRect.bottom - mRect.top) * mScaleY);
        SetHeightValue(pixels);
        if (locked) {
            mAspectLock = false;
            SetWidthFromPixels(Trunc(double(pixels) * mRatioX / mRatioY), true);
            mAspectLock = true;
        }
    }
}

// A point outside the frame is nothing, and inside it but off every handle is the middle. Corners
// are tested before edge handles, so where they overlap on a small frame the corner wins. Edge
// handles are centred: a frame from 0 to 20 gives cx = 8 and a handle over 8..11. DrawPreview uses
// the same positions.
int CCropTracker::HitTest(PixelPoint p) const {
    const PixelRect r = Normalized(mRect);
    if (!Inside(p, r.left, r.top, r.right, r.bottom)) return kHitNothing;
    const int s = kHandleSize;
    const int32_t cx = (r.left + r.right) / 2 - s / 2;
    const int32_t cy = (r.top + r.bottom) / 2 - s / 2;
    if (Inside(p, r.left, r.top, r.left + s, r.top + s)) return kHitTopLeft;
    if (Inside(p, r.right - s, r.top, r.right, r.top + s)) return kHitTopRight;
    if (Inside(p, r.right - s, r.bottom - s, r.right, r.bottom)) return kHitBottomRight;
    if (Inside(p, r.left, r.bottom - s, r.left + s, r.bottom)) return kHitBottomLeft;
    if (Inside(p, cx, r.top, cx + s, r.top + s)) return kHitTop;
    if (Inside(p, r.right - s, cy, r.right, cy + s)) return kHitRight;
    if (Inside(p, cx, r.bottom - s, cx + s, r.bottom)) return kHitBottom;
    if (Inside(p, r.left, cy, r.left + s, cy + s)) return kHitLeft;
    return kHitMiddle;
}

// TrackTo works from this start frame and point rather than step by step, so rounding does not
// build up over a drag.
void CCropTracker::BeginTrack(int hit, PixelPoint point) {
    mTrackHit = hit;
    mTrackStart = mRect;
    mTrackFrom = point;
}

// The new frame starts at zero size on the point, so the first move gives its size.
void CCropTracker::BeginRubberBand(PixelPoint point) {
    mTrackHit = kHitBottomRight;
    mTrackStart = {point.x, point.y, point.x, point.y};
    mTrackFrom = point;
}

// An unknown hit code leaves the frame alone.
void CCropTracker::TrackTo(PixelPoint point) {
    if (mTrackHit == kHitNothing) return;
    const int32_t dx = point.x - mTrackFrom.x;
    const int32_t dy = point.y - mTrackFrom.y;
    PixelRect r = mTrackStart;
    switch (mTrackHit) {
    case kHitTopLeft: r.left += dx, r.top += dy; break;
    case kHitTopRight: r.right += dx, r.top += dy; break;
    case kHitBottomRight: r.right += dx, r.bottom += dy; break;
    case kHitBottomLeft: r.left += dx, r.bottom += dy; break;
    case kHitTop: r.top += dy; break;
    case kHitRight: r.right += dx; break;
    case kHitBottom: r.bottom += dy; break;
    case kHitLeft: r.left += dx; break;
    case kHitMiddle: r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; break;
    default: return;
    }
    AdjustRect(mTrackHit, r);
}

// The hit is cleared first, so Tracking() is false from here on.
void CCropTracker::EndTrack() {
    mTrackHit = kHitNothing;
    mRect = Normalized(mRect);
    EnforceMinSize();
}

// Moves do not touch the edits, because ClampToBounds keeps the size.
void CCropTracker::MoveBy(int32_t dx, int32_t dy) {
    mRect = ClampToBounds({mRect.left + dx, mRect.top + dy, mRect.right + dx, mRect.bottom + dy});
}

}  // namespace vx
