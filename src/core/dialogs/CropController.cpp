/*
 * Drives the crop dialog for the layout's current image item. Init runs Setup, which checks the
 * item, clones it, takes its size after rotation, fits the preview and maps the crop into preview
 * pixels. It then runs BuildPreview to load the picture and creates a CCropTracker, for which this
 * controller is the CropEditPort. Edit texts live in mText, and mouse handlers feed the tracker.
 * Ok maps the frame back to image pixels, pushes undo, and writes the crop to every selected image
 * showing the same picture. Refuse records a failure message, and Fail shows it.
 */
#include "dialogs/CropController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <new>
#include <utility>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/PrintSettingsPane.h"
#include "imaging/DibDrawing.h"
#include "imaging/Rect16.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/ClipboardCommands.h"
#include "model/ImageGeometry.h"
#include "model/ImageLabels.h"
#include "model/LayoutOperations.h"
#include "model/LayoutViewRefresh.h"
#include "model/LengthUnits.h"
#include "model/PictureLoader.h"
#include "model/Relayout.h"
#include "model/UndoStore.h"
#include "platform/gfx/CairoHandles.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Path.h"
#include "platform/system/Paths.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "printing/BusyIndicator.h"

namespace vx {
namespace {

constexpr uint16_t kUndoCodeCrop = 5;
constexpr int kRangeCodePixel = 0;

// NaN gives 0; other values are clamped into int32_t range and truncated toward zero.
int32_t Whole(double v) {
    if (!(v == v)) return 0;
    return int32_t(std::clamp(v, -2147483647.0, 2147483647.0));
}

int32_t Width(const PixelRect& r) { return r.right - r.left; }
int32_t Height(const PixelRect& r) { return r.bottom - r.top; }

LayoutRect Normalized(LayoutRect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// One crop axis held inside the picture: extent at least 1, the near inset from 0.
void HoldAxis(int32_t& nearInset, int32_t& farInset, int32_t side) {
    // Computed in 64 bits so the sums cannot overflow. Example: side 100 with insets 30 and 80
    // gives extent clamp(-10, 1, 100) = 1, start 30 and far inset 69. A side of 0 gives extent 0
    // and start 0.
    const int64_t extent = std::clamp<int64_t>(int64_t(side) - nearInset - farInset, side > 0 ? 1 : 0, side);
    const int64_t start = std::clamp<int64_t>(nearInset, 0, side - extent);
    nearInset = int32_t(start);
    farInset = int32_t(side - start - extent);
}

// The same file path, rotation and frame rotation count as the same picture.
bool SamePicture(const CImageObj& a, const CImageObj& b) {
    return a.GetFilePath() == b.GetFilePath() && a.GetRotate() == b.GetRotate() &&
           a.GetFrameRotate() == b.GetFrameRotate();
}

}  // namespace

CropController::CropController(CLayoutSetting& layout, bool sameImage)
    : mLayout(layout), mSingleImage(sameImage) {}

CropController::~CropController() = default;

// Always returns false, so callers can write return Refuse(...). Only the unreadable-file message
// gets an argument, the current item's path, and only when there is a current item.
bool CropController::Refuse(int stringId) {
    mFailureId = stringId;
    mFailureArgs.clear();
    if (stringId == IDS_FILE_NOT_READABLE_REASON && mCurrent) mFailureArgs.push_back(PathText(mCurrent->GetFilePath()));
    return false;
}

// With no recorded message, the not-enough-memory message is shown.
bool CropController::Fail() {
    Messages().Show(mFailureId ? mFailureId : IDS_NOT_ENOUGH_MEMORY, mFailureArgs, Icon::Error, Buttons::Ok);
    return false;
}

// The tracker is made only after Setup and BuildPreview have succeeded, so its bounds and scales
// exist. The minimum size goes from image to preview pixels. The edits are written without running
// the change handler. The lock comes last, because SetAspectLock reads the frame and the edit
// texts.
bool CropController::Init(PixelRect previewArea) {
    if (!Setup(previewArea)) return Fail();
    try {
        if (!BuildPreview()) return Fail();
    } catch (const std::bad_alloc&) {
        Refuse(IDS_NOT_ENOUGH_MEMORY);
        return Fail();
    }
    mTracker = std::make_unique<CCropTracker>(mPreviewImage, mSingleImage);
    mTracker->SetRect(mCropRect);
    mTracker->SetConstraints(this, mScaleX, mScaleY);
    mTracker->SetMinSize(mMinCropWidth / mScaleX, mMinCropHeight / mScaleY);
    WriteOwnEdit(kWidth, mCropWidth);
    WriteOwnEdit(kHeight, mCropHeight);
    if (mKeepProportions) mTracker->SetAspectLock(true);
    return true;
}

bool CropController::Setup(PixelRect area) {
    mCurrent = nullptr;
    CLayoutObj* current = mLayout.GetCurrentItem();
    if (!current || current->GetKind() != kKindImage) return Refuse(IDS_CROP_NO_PICTURE);
    mCurrent = static_cast<CImageObj*>(current);
    // No working bitmap or description: the picture could not be read when it came.
    if (!mCurrent->IsSaveFile() || !mCurrent->GetDescription()) return Refuse(IDS_FILE_NOT_READABLE_REASON);
    // Setup and the preview work on a clone; the layout's item is not changed until Ok.
    mCopyOwner = CloneLayoutObject(*mCurrent, &mLayout);
    if (!mCopyOwner) return Refuse(IDS_NOT_ENOUGH_MEMORY);
    mCopy = static_cast<CImageObj*>(mCopyOwner.get());

    mResolution = mCopy->GetCropRes();
    const ImageDescription& d = *mCopy->GetDescription();
    mImageWidth = d.width;
    mImageHeight = d.height;
    // For rotations that exchange sides, width and height swap, so every later size belongs to the
    // picture as shown.
    if (ExchangesSides(mCopy->GetRotate())) std::swap(mImageWidth, mImageHeight);
    if (mImageWidth <= 0 || mImageHeight <= 0) return Refuse(IDS_FILE_NOT_READABLE_REASON);
    mAspect = double(mImageHeight) / mImageWidth;

    mPreviewArea = area;
    const int32_t areaWidth = std::max(1, Width(area));
    const int32_t areaHeight = std::max(1, Height(area));
    int32_t previewWidth, previewHeight;
    // A side is never 0 pixels, however extreme the picture: the scales divide by it.
    if (double(areaHeight) / areaWidth < mAspect) {
        previewHeight = areaHeight;
        previewWidth = std::max(1, int32_t(std::lround(areaHeight / mAspect)));
    } else {
        previewWidth = areaWidth;
        previewHeight = std::max(1, int32_t(std::lround(areaWidth * mAspect)));
    }
    mPreviewImage = {area.left, area.top, area.left + previewWidth, area.top + previewHeight};

    LayoutRect image, crop;
    GetRotatedCropRects(*mCopy, image, crop);
    mCropWidth = std::abs(crop.right - crop.left);
    mCropHeight = std::abs(crop.bottom - crop.top);
    mCropBounds = {0, 0, mImageWidth, mImageHeight};
    // Rounds up. Example: crop.left 333 with a preview 150 wide of a picture 1000 wide gives
    // ceil(49.95) = 50.
    const auto toPreview = [](int32_t v, int32_t preview, int32_t side) {
        return Whole(std::ceil(double(v) * preview / side));
    };
    mCropRect = {area.left + toPreview(crop.left, previewWidth, mImageWidth),
                 area.top + toPreview(crop.top, previewHeight, mImageHeight),
                 area.left + toPreview(crop.right, previewWidth, mImageWidth),
                 area.top + toPreview(crop.bottom, previewHeight, mImageHeight)};
    // One preview pixel in image pixels, rounded up: 1000 / 150 gives 7. Init turns this back into
    // preview pixels for the tracker.
    mMinCropWidth = Whole(std::ceil(double(mImageWidth) / previewWidth));
    mMinCropHeight = Whole(std::ceil(double(mImageHeight) / previewHeight));
    mScaleX = double(mImageWidth) / previewWidth;
    mScaleY = double(mImageHeight) / previewHeight;

    const LayoutPoint ratio = mCopy->GetCropRatio();
    mRatio = {ratio.x, ratio.y};
    mKeepProportions = mCopy->GetCropMode() != 0;
    SetMode(mCopy->GetCropOut());
    mColour = mCopy->GetCropFrameColor();

    // The resolution and proportions of the uncropped picture.
    const int16_t cropOut = mCopy->GetCropOut();
    // Crop-out is off while the print size is measured and restored at the end, so the resolution
    // and size below come from the uncropped picture.
    mCopy->SetCropOut(0);
    const LayoutPoint print = GetImagePrintSize(*mCopy, true);
    const bool wide = mImageWidth >= mImageHeight;
    const int64_t pixels = wide ? mImageWidth : mImageHeight;
    const int64_t s = wide ? print.x : print.y;
    if (s > 0) {
        // Adding s / 2 rounds to the nearest integer. Example: 2000 pixels and s = 7000 give
        // (720000 + 3500) / 7000 = 103.
        mResolution = int32_t((pixels * 360 + s / 2) / s);
        mCopy->SetCropRes(mResolution);
    }
    const LayoutPoint size = mCopy->GetSize();
    // The item's size is reshaped to the uncropped proportions, keeping its width when it is wide
    // and its height otherwise. A zero print size gives a square of the larger side.
    if (print.x == 0 || print.y == 0) {
        const int32_t side = std::max(size.x, size.y);
        mCopy->SetSize(side, side);
    } else if (size.x >= size.y) {
        mCopy->SetSize(size.x, Whole(std::round(double(size.x) * print.y / print.x)));
    } else {
        mCopy->SetSize(Whole(std::round(double(size.y) * print.x / print.y)), size.y);
    }
    mCopy->SetCropOut(cropOut);
    return true;
}

// The load target is limited to DibBuffer::kMaxSide per side, so the buffer may be smaller than
// the preview. Crop-out is off during the load and restored afterwards. A null buffer records the
// unreadable-file message, since Refuse returns false.
bool CropController::BuildPreview() {
    if (!mCopy) return false;
    BusyCursorScope busy(HostService<BusyIndicator>());
    mPreview.reset();
    const int16_t cropOut = mCopy->GetCropOut();
    mCopy->SetCropOut(0);
    Rect16 target;
    target.Set(0, 0, int16_t(std::min(Width(mPreviewImage), int32_t(DibBuffer::kMaxSide))),
               int16_t(std::min(Height(mPreviewImage), int32_t(DibBuffer::kMaxSide))));
    mPreview = LoadPictureBuffer(*mCopy, kPictureModePreview, target);
    mCopy->SetCropOut(cropOut);
    return mPreview != nullptr || Refuse(IDS_FILE_NOT_READABLE_REASON);
}

void CropController::DrawPreview(gfx::Canvas& canvas) const {
    const auto rectD = [](const PixelRect& r) {
        return gfx::RectD{double(r.left), double(r.top), double(Width(r)), double(Height(r))};
    };
    const gfx::Rgba white{1, 1, 1, 1};
    // The picture is opaque: white goes only where it does not cover.
    if (mPreview)
        canvas.FillXorBand(rectD(mPreviewArea), rectD(mPreviewImage), white);
    else
        canvas.FillRect(rectD(mPreviewArea), white);
    // Nearest filtering only when the buffer matches the preview exactly; a buffer cut down by
    // kMaxSide is drawn with smoothing.
    if (mPreview) {
        const Rect16 own = DibBuffer::GetRect(mPreview.get());
        const bool unscaled = own.Width() == Width(mPreviewImage) && own.Height() == Height(mPreviewImage);
        DrawImageBufferGdiplus(mPreview.get(), canvas, mPreviewImage,
                               unscaled ? gfx::Filter::Nearest : gfx::Filter::Good);
    }
    if (!mTracker) return;
    const gfx::Rgba veil{1, 1, 1, 128 / 255.0};
    const PixelRect frame = mTracker->Rect();
    // With one image, only the area outside the frame is veiled; with several, the whole picture
    // is.
    if (mSingleImage)
        canvas.FillXorBand(rectD(mPreviewImage), rectD(frame), veil);
    else
        canvas.FillRect(rectD(mPreviewImage), veil);
    // The frame: a dotted line of whole pixels, one fill through a checker pattern (a
    // dashed stroke costs more than the picture itself); its handles inside.
    cairo_t* cr = canvas.Native();
    cairo_save(cr);
    // Built once: a 2 by 2 tile with opaque black on one diagonal, while the other two pixels keep
    // the zeroed contents of a new cairo image surface. Repeated with nearest filtering, it gives
    // alternating pixels along each one-pixel line.
    static const gfx::CairoPattern dots = [] {
        gfx::CairoSurface tile(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2));
        cairo_surface_flush(tile.get());
        unsigned char* p = cairo_image_surface_get_data(tile.get());
        const int stride = cairo_image_surface_get_stride(tile.get());
        if (p) {
            const uint32_t black = 0xFF000000u;
            std::memcpy(p, &black, 4);
            std::memcpy(p + stride + 4, &black, 4);
        }
        cairo_surface_mark_dirty(tile.get());
        gfx::CairoPattern pattern(cairo_pattern_create_for_surface(tile.get()));
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
        return pattern;
    }();
    cairo_set_source(cr, dots.get());
    const double w = Width(frame), h = Height(frame);
    // Top and bottom strips run the full width, and the side strips only the rows between them.
    cairo_rectangle(cr, frame.left, frame.top, w, 1);
    cairo_rectangle(cr, frame.left, frame.bottom - 1, w, 1);
    cairo_rectangle(cr, frame.left, frame.top + 1, 1, h - 2);
    cairo_rectangle(cr, frame.right - 1, frame.top + 1, 1, h - 2);
    cairo_fill(cr);
    cairo_restore(cr);
    gfx::Path marks;
    const int s = CCropTracker::kHandleSize;
    // The same handle positions as CCropTracker::HitTest, so the drawn handles are the ones that
    // react.
    const int32_t cx = (frame.left + frame.right) / 2 - s / 2;
    const int32_t cy = (frame.top + frame.bottom) / 2 - s / 2;
    for (const auto& [x, y] : {std::pair{frame.left, frame.top}, {frame.right - s, frame.top},
                               {frame.right - s, frame.bottom - s}, {frame.left, frame.bottom - s},
                               {cx, frame.top}, {frame.right - s, cy}, {cx, frame.bottom - s}, {frame.left, cy}})
        marks.AddRectangle(x, y, s, s);
    canvas.FillPath(marks, gfx::Rgba{0, 0, 0, 1});
}

// Only modes 1 and 2 are kept; any other value becomes 0.
void CropController::SetMode(int mode) { mMode = mode == 1 || mode == 2 ? mode : 0; }

bool CropController::SetKeepProportions(bool on) {
    if (!on) {
        mKeepProportions = false;
        if (mTracker) mTracker->SetAspectLock(false);
        return true;
    }
    // A zero crop size has no ratio, so the lock is refused with a message.
    if (mCropWidth == 0 || mCropHeight == 0) {
        mKeepProportions = false;
        Messages().Show(IDS_KEEP_PROPORTIONS_ZERO, {}, Icon::Error, Buttons::Ok);
        return false;
    }
    if (mTracker) mTracker->SetAspectLock(true);
    // The ratio becomes the current crop size. The tracker's own ratio came from the edit texts
    // just before.
    mRatio = {mCropWidth, mCropHeight};
    mKeepProportions = true;
    return true;
}

// Skips leading spaces and tabs and one '+', then parses decimal digits and ignores anything after
// them: " +42px" gives 42. Empty, unparsable or out-of-range text gives 0.
int32_t CropController::EditValue(Axis axis) const {
    const std::string& t = mText[axis];
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    if (i < t.size() && t[i] == '+') ++i;
    int32_t v = 0;
    std::from_chars(t.data() + i, t.data() + t.size(), v);
    return v;
}

// Unlike WriteEdit, this stores the text without running OnEditChanged, so the stored sizes and
// the frame are left as they are.
void CropController::WriteOwnEdit(Axis axis, int32_t value) {
    mWritingEdits = true;
    mText[axis] = std::to_string(value);
    mWritingEdits = false;
}

void CropController::WriteEdit(Axis axis, int32_t value) {
    // The tracker wrote: run the change handler as the edit's change event would.
    mText[axis] = std::to_string(value);
    OnEditChanged(axis);
}

// The user's typing: the text is stored, then handled like any other change.
void CropController::EditChanged(Axis axis, const std::string& text) {
    mText[axis] = text;
    OnEditChanged(axis);
}

// Parses the edit into the stored size. With proportions on, if the other side at the ratio would
// exceed the picture, that side is capped and this one recomputed. Example: ratio 3:2, picture
// height 1000, typed width 1800: 1800 * 2 / 3 = 1200 > 1000, so the height becomes 1000, the width
// 1500, and both edits are rewritten.
void CropController::OnEditChanged(Axis axis) {
    if (mWritingEdits) return;
    const bool width = axis == kWidth;
    int32_t& crop = width ? mCropWidth : mCropHeight;
    int32_t& other = width ? mCropHeight : mCropWidth;
    const int32_t otherSide = width ? mImageHeight : mImageWidth;
    const int32_t ratioThis = width ? mRatio.x : mRatio.y;
    const int32_t ratioOther = width ? mRatio.y : mRatio.x;
    crop = EditValue(axis);
    if (mKeepProportions && ratioThis > 0 && ratioOther > 0 &&
        int64_t(crop) * ratioOther / ratioThis > otherSide) {
        other = otherSide;
        crop = Whole(double(otherSide) * ratioThis / ratioOther);
        WriteOwnEdit(axis, crop);
        WriteOwnEdit(width ? kHeight : kWidth, other);
    }
    if (!mTracker) return;
    bool& setByProgram = width ? mTracker->WidthSetByProgram() : mTracker->HeightSetByProgram();
    // A value the tracker wrote itself only updates the stored size. Without this, the tracker
    // would be resized again from its own number. Under its lock, its follow-up write to the other
    // edit ends here too.
    if (setByProgram) {
        setByProgram = false;
        return;
    }
    width ? mTracker->SetWidthFromPixels(crop, false) : mTracker->SetHeightFromPixels(crop, false);
}

// On commit the size is raised to the minimum. With proportions on, the other side is recomputed
// from the ratio with no cap against the picture, and then the frame follows.
void CropController::EditCommitted(Axis axis) {
    const bool width = axis == kWidth;
    int32_t& crop = width ? mCropWidth : mCropHeight;
    const int32_t minimum = width ? mMinCropWidth : mMinCropHeight;
    if (crop < minimum) {
        crop = minimum;
        WriteOwnEdit(axis, crop);
    }
    const int32_t ratioThis = width ? mRatio.x : mRatio.y;
    const int32_t ratioOther = width ? mRatio.y : mRatio.x;
    if (mKeepProportions && ratioThis > 0 && ratioOther > 0) {
        int32_t& other = width ? mCropHeight : mCropWidth;
        other = Whole(double(crop) * ratioOther / ratioThis);
        WriteOwnEdit(width ? kHeight : kWidth, other);
    }
    if (mTracker) width ? mTracker->SetWidthFromPixels(crop, false) : mTracker->SetHeightFromPixels(crop, false);
}

namespace {

CropController::Cursor CursorForHit(int hit, bool dragging) {
    using C = CropController::Cursor;
    switch (hit) {
    case kHitTopLeft:
    case kHitBottomRight: return C::SizeNWSE;
    case kHitTopRight:
    case kHitBottomLeft: return C::SizeNESW;
    case kHitTop:
    case kHitBottom: return C::SizeNS;
    case kHitLeft:
    case kHitRight: return C::SizeWE;
    case kHitMiddle: return dragging ? C::Dragging : C::OverFrame;
    default: return C::Arrow;
    }
}

bool Inside(const PixelRect& r, PixelPoint p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

// Nothing happens unless the dialog shows one image and the point is on the picture. A miss
// remembers an anchor, so a rubber band can start on the first move with the button down. A middle
// hit starts a move rather than a resize.
CropController::Cursor CropController::ButtonDown(PixelPoint point) {
    if (!mTracker || !mSingleImage || !Inside(mPreviewImage, point)) return Cursor::Arrow;
    const int hit = mTracker->HitTest(point);
    if (hit == kHitNothing) {
        mAnchor = point;
        return Cursor::Arrow;
    }
    mDragging = hit == kHitMiddle;
    mTracker->BeginTrack(hit, point);
    return CursorForHit(hit, mDragging);
}

CropController::Cursor CropController::MouseMove(PixelPoint point, bool buttonDown) {
    if (!mTracker || !mSingleImage) return Cursor::Arrow;
    if (mTracker->Tracking()) {
        mTracker->TrackTo(point);
        return mDragging ? Cursor::Dragging : Cursor::Arrow;
    }
    if (!Inside(mPreviewImage, point)) return Cursor::Arrow;
    const int hit = mTracker->HitTest(point);
    // The band starts at the anchor rather than the current point and at once tracks to it; the
    // anchor is used once.
    if (hit == kHitNothing && mAnchor && buttonDown) {
        const PixelPoint from = *mAnchor;
        mAnchor.reset();
        mTracker->BeginRubberBand(from);
        mTracker->TrackTo(point);
        return Cursor::SizeNWSE;
    }
    return CursorForHit(hit, mDragging);
}

// The release point is applied before EndTrack, which then enforces the minimum size.
void CropController::ButtonUp(PixelPoint point) {
    mAnchor.reset();
    if (!mTracker || !mTracker->Tracking()) return;
    mTracker->TrackTo(point);
    mTracker->EndTrack();
    mDragging = false;
}

void CropController::MoveFrame(int32_t dx, int32_t dy) {
    if (mTracker) mTracker->MoveBy(dx, dy);
}

// A typed size above kMaxTypedSize leaves that axis alone. A larger extent shrinks from its high
// end, keeping at least 1. A smaller one grows at the high end and is shifted back inside 0..side.
// Example: 900..950, typed 200, side 1000 gives 800..1000.
void CropController::FitToTypedSize(LayoutRect& rect, int32_t typedWidth, int32_t typedHeight, int32_t imageWidth,
                                    int32_t imageHeight) {
    const auto fit = [](int32_t& low, int32_t& high, int32_t typed, int32_t side) {
        if (typed > kMaxTypedSize) return;
        if (high - low > typed) {
            high = std::max(low + 1, low + typed);
        } else if (high - low < typed) {
            high = low + typed;
            if (high > side) {
                const int32_t excess = high - side;
                high = side;
                low = std::max(0, low - excess);
            }
        }
    };
    fit(rect.left, rect.right, typedWidth, imageWidth);
    fit(rect.top, rect.bottom, typedHeight, imageHeight);
}

// turned is the crop in the picture as shown. It becomes four insets, which each rotation code
// maps back to the stored picture's edges; unlisted codes keep them as they are. HoldAxis then
// holds them inside the stored size. Without a description, nothing is stored.
void CropController::StoreCropRect(CImageObj& item, const LayoutRect& turned) {
    const std::optional<ImageDescription>& d = item.GetDescription();
    if (!d) return;
    int32_t w = d->width, h = d->height;
    if (ExchangesSides(item.GetRotate())) std::swap(w, h);
    // Insets of the turned picture, then back through the permutation of the turn.
    const int32_t l = turned.left, t = turned.top, r = w - turned.right, b = h - turned.bottom;
    LayoutRect c;  // left, top, right, bottom insets of the stored picture
    switch (item.GetRotate()) {
    case 1: c = {t, r, b, l}; break;
    case 2: c = {r, b, l, t}; break;
    case 4: c = {b, l, t, r}; break;
    case 8: c = {r, t, l, b}; break;
    case 9: c = {b, r, t, l}; break;
    case 10: c = {l, b, r, t}; break;
    case 12: c = {t, l, b, r}; break;
    default: c = {l, t, r, b}; break;
    }
    HoldAxis(c.left, c.right, d->width);
    HoldAxis(c.top, c.bottom, d->height);
    item.SetCrop(c);
}

// The stored ratio is the pair of numbers in the edits at OK time.
void CropController::ApplyCrop(CImageObj& item, const LayoutRect& rect) const {
    StoreCropRect(item, rect);
    item.SetCropMode(mKeepProportions ? 1 : 0);
    item.SetCropOut(int16_t(mMode));
    item.SetCropRes(mResolution);
    item.SetCropRatio({EditValue(kWidth), EditValue(kHeight)});
    item.SetCropFrameColor(mColour);
}

// On a refusal, focus tells the caller which edit to focus. A zero size reports the range 1 to
// that side of the picture.
bool CropController::Ok(Focus* focus) {
    if (focus) *focus = Focus::None;
    if (!mTracker || !mCopy) return false;
    BusyCursorScope busy(HostService<BusyIndicator>());
    if (mCropWidth == 0 || mCropHeight == 0) {
        const bool width = mCropWidth == 0;
        ShowValueRangeError(kRangeCodePixel, 1, width ? mImageWidth : mImageHeight);
        if (focus) *focus = width ? Focus::Width : Focus::Height;
        return false;
    }
    const PixelRect frame = mTracker->Rect();
    const int32_t previewWidth = std::max(1, Width(mPreviewImage));
    const int32_t previewHeight = std::max(1, Height(mPreviewImage));
    LayoutRect rect;
    // The frame's offset in the preview is scaled to image pixels in 64 bits, then kept in a
    // 16-bit coordinate.
    rect.left = int16_t(int64_t(frame.left - mPreviewImage.left) * mImageWidth / previewWidth);
    rect.top = int16_t(int64_t(frame.top - mPreviewImage.top) * mImageHeight / previewHeight);
    // A typed size beyond the limit is ignored: the frame's own extent stands.
    rect.right = rect.left + (mCropWidth <= kMaxTypedSize
                                  ? mCropWidth : Whole(double(Width(frame)) * mImageWidth / previewWidth));
    rect.bottom = rect.top + (mCropHeight <= kMaxTypedSize
                                  ? mCropHeight : Whole(double(Height(frame)) * mImageHeight / previewHeight));
    rect = Normalized(rect);
    if (rect.right == rect.left) rect.right = rect.left + 1;
    if (rect.bottom == rect.top) rect.bottom = rect.top + 1;

    ApplicationState* app = HostService<ApplicationState>();
    if (!app || !app->GetUndoStore().PushUndo(mLayout, kUndoCodeCrop)) {
        // Nothing written: the dialog stays, so the user does not take it for done.
        Messages().Show(IDS_NOT_ENOUGH_MEMORY, {}, Icon::Error, Buttons::Ok);
        return false;
    }
    // Applied after the undo entry exists, so the typed sizes are part of what can be undone.
    FitToTypedSize(rect, EditValue(kWidth), EditValue(kHeight), mImageWidth, mImageHeight);
    bool cropped = false;
    // Selected images of the same picture get the whole crop. Other selected images get only the
    // proportion setting, mode and frame colour. Every selected image's info window is updated.
    for (CLayoutObj* p = mLayout.GetFirstItem(); p; p = p->NextItem()) {
        if (!p->GetSelected() || p->GetKind() != kKindImage) continue;
        auto& image = static_cast<CImageObj&>(*p);
        if (SamePicture(image, *mCurrent)) {
            ApplyCrop(image, rect);
            BuildImageLabelText(image);
            UpdateAutoCaptionFontSize(image);
            image.SetColorMatched(0);
            image.SetChanged(1);
            cropped = true;
        } else {
            image.SetCropMode(mKeepProportions ? 1 : 0);
            image.SetCropOut(int16_t(mMode));
            image.SetCropFrameColor(mColour);
        }
        UpdateImageInfoWindow(&image);
    }
    // Once for all: every cropped item gives the same layout.
    if (cropped) {
        Relayout(mLayout);
        InvalidateMainFormView();
    }
    // The layout view is redrawn and the layout marked changed even when no item was cropped.
    InvalidateLayoutView(mLayout);
    mLayout.SetDirty(1);
    return true;
}

}  // namespace vx
