/*
 * Draws a layout onto a target through one shared render-state pass: the screen view and its
 * rulers, previews, an off-screen page picture, and the printer. DrawPage builds the pass
 * geometry, prepares a printing canvas and hands over to RunBands, which walks the work area band
 * by band. Each band opens a PassScope and calls RenderPageContent, which paints the page's layers
 * in a fixed order and uses DrawItems for pictures, text and lines. Printing runs as separate
 * passes chosen by flags: measure counts bands and area, spool renders each band into its own
 * surface and stores it in mBands, and replay draws the stored bands onto the device over free
 * lines already drawn as vectors.
 */
#include "view/CGPView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/Shell.h"
#include "model/CImageBitmapLock.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/DocumentName.h"
#include "model/GeometryFlag.h"
#include "model/GreyConversion.h"
#include "model/PageGeometry.h"
#include "model/ViewStateBlock.h"
#include "model/WorkingBitmapError.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "view/RenderImageObject.h"
#include "view/RenderState.h"

namespace vx {
namespace {

// Turns edge coordinates into x, y, width and height. The differences are taken in double, so wide
// spans do not overflow int.
gfx::RectD Box(const PixelRect& r) {
    return {double(r.left), double(r.top), double(r.right) - r.left, double(r.bottom) - r.top};
}

// The overlap of two rectangles. When they do not overlap, or only touch, the result is the
// default rectangle: for example, a left of 100 against a right of 100 gives nothing.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return {};
    return r;
}

/// Whether an item's rectangle meets the band; a line along x or y has no area but is
/// drawn all the same.
bool Meets(const PixelRect& item, const PixelRect& band) {
    // A zero-width or zero-height item is widened to one pixel for the test. A vertical line at
    // left = right = 10 spans 10 to 11, so it meets a band that starts at 10.
    const int64_t right = std::max<int64_t>(item.right, int64_t(item.left) + 1);
    const int64_t bottom = std::max<int64_t>(item.bottom, int64_t(item.top) + 1);
    return item.left < band.right && band.left < right && item.top < band.bottom && band.top < bottom;
}

// Rounds toward zero and saturates at the int32 limits. NaN fails the first comparison and becomes
// INT32_MIN, so the cast below only ever sees a value in range.
int32_t Truncated(double v) {
    v = std::trunc(v);
    if (!(v > double(INT32_MIN))) return INT32_MIN;
    if (!(v < double(INT32_MAX))) return INT32_MAX;
    return int32_t(v);
}

/// Restores the canvas's transform and clip when the scope ends.
class CanvasState {
public:
    // A null canvas makes both the save and the restore do nothing. Passes with no target use
    // this.
    explicit CanvasState(gfx::Canvas* canvas) : mCanvas(canvas) {
        if (mCanvas) mCanvas->Save();
    }
    ~CanvasState() {
        if (mCanvas) mCanvas->Restore();
    }
    CanvasState(const CanvasState&) = delete;
    CanvasState& operator=(const CanvasState&) = delete;

private:
    gfx::Canvas* mCanvas;
};

/// One render-context pass for the scope.
class PassScope {
public:
    // Begin runs on entry and Reset on every exit from the scope, including an exception thrown
    // while drawing.
    PassScope(RenderState& rs, gfx::Canvas* canvas, ViewGeometry* g, CLayoutSetting* layout, double x, double y,
              int mode)
        : mState(rs) {
        rs.Begin(canvas, g, layout, x, y, mode);
    }
    ~PassScope() { mState.Reset(); }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    RenderState& mState;
};

/// Clears the geometry flag for the scope, as the item setters expect during a paint.
class GeometryFlagCleared {
public:
    // The flag is set again when the scope ends, even when the paint throws.
    GeometryFlagCleared() { ClearGeometryFlag(); }
    ~GeometryFlagCleared() { SetGeometryFlag(); }
};

// Null when the application-state service is absent. Callers then skip the preference-driven
// layers, such as rulers and the grid.
AppPreferences* Preferences() {
    ApplicationState* app = HostService<ApplicationState>();
    return app ? &app->Preferences() : nullptr;
}

}  // namespace

CGPView::CGPView() = default;

CGPView::~CGPView() = default;

// Layout units are 360 per inch, so 96 pixels per inch gives 96 / 360 = 0.2667 pixels per unit. A
// window reporting a non-positive resolution keeps the earlier scales.
void CGPView::Attach(LayoutView* window, CLayoutSetting* layout) {
    mWindow = window;
    mLayout = layout;
    const PixelPoint ppi = window ? window->GetPixelsPerInch() : PixelPoint{96, 96};
    if (ppi.x > 0 && ppi.y > 0) {
        mXPerUnit = ppi.x / 360.0;
        mYPerUnit = ppi.y / 360.0;
    }
}

RenderState& CGPView::Pass() const { return InstallRenderState(); }

bool CGPView::IsItemOnCurrentPage(const CLayoutObj& item) const {
    // A selected item being dragged (drag state 2) counts as on every page, so it stays visible
    // while it moves.
    if (item.GetSelected() == 1 && mDragState == 2) return true;
    // With no layout, only page 0 counts as current.
    if (!mLayout) return mCurrentPage == 0;
    const int32_t height = GetPaperSize(*mLayout).y;
    // A paper without height puts everything on the first page.
    const int page = height > 0 ? GetItemDrawOrigin(item).y / height : 0;
    // The page is the draw origin's y divided by the paper height. For example, a height of 4000
    // and a y of 9000 give page 2.
    return page == mCurrentPage;
}

// Fills the whole canvas in the system button colour, ignoring any clip. Save and Restore give the
// caller back its clip afterwards.
void CGPView::FillBusy(gfx::Canvas& canvas) const {
    canvas.Save();
    canvas.ResetClip();
    canvas.Clear(gfx::Rgba::FromColorRef(gfx::GetSystemColours().buttonFace));
    canvas.Restore();
}

// Used for both a held lock and a thrown pass. A Skipped pass is still reported as Drawn, but over
// the busy fill.
PaintResult CGPView::PaintView(gfx::Canvas& canvas, const PixelRect& viewport) {
    GeometryFlagCleared flag;
    RenderLockGuard lock(Pass(), kRenderScreen, false);
    // Another pass holds the render state, so this paint only shows the busy fill.
    if (!lock.Held()) {
        FillBusy(canvas);
        return PaintResult::Busy;
    }
    PassResult result = PassResult::Failed;
    try {
        DrawDevice device;
        device.canvas = &canvas;
        if (mWindow) device.pixelsPerInch = mWindow->GetPixelsPerInch();
        device.origin = {viewport.left, viewport.top};
        result = DrawPage(device, kDrawScreen, kScaleToDevice);
    } catch (const std::exception&) {
        // Reported to the window, which tells the user once; a message box here would
        // come back with every paint.
        result = PassResult::Failed;
    }
    if (result == PassResult::Failed) {
        FillBusy(canvas);
        return PaintResult::Failed;
    }
    if (result == PassResult::Skipped) FillBusy(canvas);
    return PaintResult::Drawn;
}

// Rulers are drawn in their own pass on the same geometry, shifted by the viewport so page pixels
// line up with the window's.
PaintResult CGPView::PaintRulers(gfx::Canvas& canvas, const PixelRect& viewport) {
    GeometryFlagCleared flag;
    RenderLockGuard lock(Pass(), kRenderScreen, false);
    if (!lock.Held()) return PaintResult::Busy;
    const AppPreferences* prefs = Preferences();
    // Missing layout, missing preferences or rulers turned off all count as drawn with nothing to
    // paint.
    if (!mLayout || !prefs || !prefs->ruler) return PaintResult::Drawn;
    try {
        GeometryInput input;
        input.owner = mWindow;
        input.currentPage = mCurrentPage;
        if (mWindow) input.pixelsPerInch = mWindow->GetPixelsPerInch();
        std::optional<PassGeometry> built = BuildPassGeometry(input, *mLayout, kDrawScreen, kScaleToDevice);
        if (!built) return PaintResult::Drawn;
        ViewGeometry g = built->geometry;
        CanvasState state(&canvas);
        canvas.Translate(-double(viewport.left), -double(viewport.top));
        PassScope pass(Pass(), &canvas, &g, mLayout, built->xPerUnit, built->yPerUnit, kDrawScreen);
        DrawRulers();
    } catch (const std::exception&) {
        return PaintResult::Failed;
    }
    return PaintResult::Drawn;
}

// Every caller returns this result straight away, so a failed print pass also aborts the printer
// device.
PassResult CGPView::ImageFailure(int mode) {
    // On screen the window reports it once; elsewhere the user is told now.
    if (mode != kDrawScreen) Messages().Show(IDS_NOT_ENOUGH_MEMORY, {}, Icon::Error, Buttons::Ok);
    if (mode == kDrawPrinter) AbortPrintDevice();
    return PassResult::Failed;
}

// Counters are zeroed first, so a skipped pass reports no bands.
PassResult CGPView::DrawPage(const DrawDevice& device, int mode, unsigned flags, PassCounters* counters) {
    if (counters) *counters = {};
    if (!mLayout) return PassResult::Skipped;
    const bool printing = mode == kDrawPrinter;
    // Spool and measure passes draw no content onto the device, so they may run without a canvas.
    const bool offTarget = printing && (flags & (kSpoolPass | kMeasurePass));
    if (!device.canvas && !offTarget) return PassResult::Skipped;

    // Undo, relayout or loading can lower the page count under the view.
    if (mode == kDrawScreen) mCurrentPage = std::clamp(mCurrentPage, 0, GetPageCount(*mLayout) - 1);
    GeometryInput input;
    input.owner = mWindow;
    input.currentPage = mCurrentPage;
    input.pixelsPerInch = device.pixelsPerInch;
    input.printer = device.printer;
    // No geometry, for example with an unusable paper, skips the pass.
    std::optional<PassGeometry> built = BuildPassGeometry(input, *mLayout, mode, flags);
    if (!built) return PassResult::Skipped;
    // Only a screen pass updates the view's scales, so printing leaves the on-screen scales as
    // they were.
    if (mode == kDrawScreen) {
        // The screen's scales are the view's; a print pass keeps its own.
        mXPerUnit = built->xPerUnit;
        mYPerUnit = built->yPerUnit;
    }

    // The replay pass draws in render pixels onto device pixels; at 720 pixels per inch
    // without smoothing, as the drawers do there.
    CanvasState deviceState(printing ? device.canvas : nullptr);
    // The previous antialias setting is put back by smoothingBack when the function returns. This
    // happens only for a printing canvas, the same one deviceState restores.
    const bool smooth = device.canvas ? device.canvas->Antialias() : true;
    struct SmoothingBack {
        gfx::Canvas* canvas;
        bool on;
        ~SmoothingBack() {
            if (canvas) canvas->SetAntialias(on);
        }
    } smoothingBack{printing ? device.canvas : nullptr, smooth};
    // Printing at 720 pixels per inch turns antialiasing off. Other resolutions keep it on.
    if (printing && device.canvas) device.canvas->SetAntialias(RenderResolution(flags) != 720);
    // From here on the device canvas works in render pixels, and the ratios map them to device
    // pixels.
    if (printing && (flags & kScaleToDevice) && device.canvas) device.canvas->Scale(built->ratioX, built->ratioY);

    if (printing && (flags & kScaleToDevice) && device.canvas) {
        // Free lines go to the printer as vectors, under the bands.
        bool failed;
        {
            // This pass draws only items whose kind matches kMaskLines, across the whole page
            // rather than per band. The scope closes before ImageFailure is called.
            PassScope pass(Pass(), device.canvas, &built->geometry, mLayout, built->xPerUnit, built->yPerUnit, mode);
            PixelRect page = built->geometry.page;
            RenderPageContent(&page, kMaskLines);
            failed = Pass().ImageFailed();
        }
        if (failed) return ImageFailure(mode);
    }
    return RunBands(device, *built, mode, flags, counters);
}

// Splits the work area into kBandSize squares when printing. The screen and previews use a single
// band the size of the work area.
PassResult CGPView::RunBands(const DrawDevice& device, const PassGeometry& built, int mode, unsigned flags,
                             PassCounters* counters) {
    ViewGeometry g = built.geometry;
    const bool printing = mode == kDrawPrinter;
    const bool measuring = printing && (flags & kMeasurePass) && !(flags & kSpoolPass);
    const bool spooling = printing && (flags & kSpoolPass);
    const bool replaying = printing && !spooling && !measuring && (flags & kScaleToDevice);

    // The screen paints only its visible band of the page; print passes cover the whole page.
    PixelRect work = mode == kDrawScreen ? g.band : g.page;
    if (printing && mLayout->GetBanner()) {
        // One page length of the roll, overlapping the next by 10 pixels.
        const int64_t pages = std::max<int32_t>(mLayout->GetPageNum(), 1);
        const int64_t overlap = mCurrentPage + 1 < pages ? 10 : 0;
        if (mLayout->GetPaperOrient())
            work.right = ClampToInt32(work.left + (int64_t(work.right) - work.left) / pages + overlap);
        else
            work.bottom = ClampToInt32(work.top + (int64_t(work.bottom) - work.top) / pages + overlap);
    }
    const int64_t workWidth = int64_t(work.right) - work.left;
    const int64_t workHeight = int64_t(work.bottom) - work.top;
    // An empty work area ends the pass with nothing drawn.
    if (workWidth <= 0 || workHeight <= 0) return PassResult::Done;
    const int64_t bandWidth = printing ? kBandSize : workWidth;
    const int64_t bandHeight = printing ? kBandSize : workHeight;

    // Printing renders into a band picture; the screen and previews draw straight into
    // their target, which is off-screen already.
    gfx::ImageSurface bandSurface;
    std::unique_ptr<gfx::Canvas> bandCanvas;
    // Measure and replay passes keep a null target: they render no content here, so drawing is
    // false for them.
    gfx::Canvas* target = printing ? nullptr : device.canvas;
    const bool drawing = spooling || target != nullptr;

    int bandIndex = 0;
    for (int64_t top = work.top;; top += bandHeight) {
        int64_t bottomEdge = top + bandHeight;
        for (int64_t left = work.left;; left += bandWidth, ++bandIndex) {
            // A band in the last column or row may reach past the work area. clipped is the part
            // that lies inside it, and that part is what gets stored or drawn.
            const PixelRect band{ClampToInt32(left), ClampToInt32(top), ClampToInt32(left + bandWidth),
                                 ClampToInt32(bottomEdge)};
            const PixelRect clipped = Intersect(band, work);
            // Each band is counted in every mode, not only when measuring.
            if (counters) ++counters->bands;
            bool failed = false;
            if (spooling) {
                // Every band gets a picture of its own, opaque and the band's size: the
                // band store may keep it as it is.
                bandCanvas.reset();
                // The old canvas is reset first, so it never outlives the surface it draws on. The
                // new surface has exactly the clipped size.
                bandSurface = gfx::ImageSurface(clipped.right - clipped.left, clipped.bottom - clipped.top, true);
                if (!bandSurface.Valid()) return ImageFailure(mode);
                bandCanvas = std::make_unique<gfx::Canvas>(bandSurface.Native(), RenderResolution(flags));
                bandCanvas->SetAntialias(RenderResolution(flags) != 720);
                // Starts every band white, so uncovered areas print as paper.
                bandCanvas->Clear({1, 1, 1, 1});
                target = bandCanvas.get();
                Progress().KeepAlive();
            }
            {
                CanvasState state(target);
                if (drawing) {
                    // A print band's corner moves to 0,0 of its surface. The screen shifts by the
                    // device origin instead.
                    if (printing) target->Translate(-double(band.left), -double(band.top));
                    else target->Translate(-double(device.origin.x), -double(device.origin.y));
                    target->ClipRect(Box(band));
                }
                PassScope pass(Pass(), target, &g, mLayout, built.xPerUnit, built.yPerUnit, mode);
                // A measure pass only adds the band's clipped area and a hit count; nothing is
                // drawn.
                if (measuring) {
                    if (counters) {
                        const int64_t w = int64_t(clipped.right) - clipped.left;
                        counters->area += w * (int64_t(clipped.bottom) - clipped.top);
                        ++counters->hits;
                    }
                } else if (!replaying) {
                    // Replay skips this: its content comes from the stored bands at
                    // DrawCachedTile.
                    RenderPageContent(&band, kMaskAll);
                }
                // Read before the scope ends, since the PassScope destructor resets the render
                // state.
                failed = Pass().ImageFailed();
            }
            if (failed) return ImageFailure(mode);

            bool bandFailed = false;
            if (!printing) {
                // The target is the off-screen picture: a canvas in error ends quietly.
                if (!device.canvas->Ok()) return PassResult::Failed;
            } else if (spooling) {
                // The band is stored under the current page and its band number, which the replay
                // pass uses to find it.
                bandFailed = !SpoolPageBand(bandSurface, clipped, mCurrentPage, bandIndex);
            } else if (replaying) {
                bandFailed = !DrawCachedTile(*device.canvas, clipped, mCurrentPage, bandIndex);
            }
            if (bandFailed) return ImageFailure(mode);
            // Cancellation is checked after each stored or drawn band, and it aborts the printer
            // device.
            if ((spooling || replaying) && PrintCancelled()) {
                AbortPrintDevice();
                return PassResult::Cancelled;
            }
            if (!(work.right > band.right)) break;
        }
        ++bandIndex;
        if (!(work.bottom > bottomEdge)) break;
    }
    return PassResult::Done;
}

// Scales the item's rectangle from layout units to pixels on its page, with the page's top
// subtracted first. For example, a left of 360 at a scale of 0.5 gives 180. The page origin is
// added in 64 bits and clamped before PageToDeviceRect maps the result.
PixelRect CGPView::ItemDeviceRect(const CLayoutObj& item) const {
    const RenderState& rs = Pass();
    const double xs = rs.GetScaleX();
    const double ys = rs.GetScaleY();
    const LayoutRect r = GetItemRectByKind(item);
    const LayoutPoint size = GetItemSize(item);
    const int64_t pageTop = rs.GetItemPageTop(item);
    const int32_t left = Truncated(r.left * xs);
    const int32_t top = Truncated(double(r.top - pageTop) * ys);
    const PixelPoint o = rs.GetPageOrigin();
    PixelRect d{left, top, Truncated(left + xs * size.x), Truncated(top + ys * size.y)};
    d = {ClampToInt32(int64_t(d.left) + o.x), ClampToInt32(int64_t(d.top) + o.y), ClampToInt32(int64_t(d.right) + o.x),
         ClampToInt32(int64_t(d.bottom) + o.y)};
    return rs.PageToDeviceRect(d);
}

// Paints the layers in order: background, margins, grid, items, cut lines, header and footer,
// margins again, then screen-only frames, desk, border, shadow and rulers.
void CGPView::RenderPageContent(const PixelRect* band, unsigned mask) {
    RenderState& rs = Pass();
    if (!mLayout || !rs.GetCanvas() || !rs.GetGeometry()) return;
    const int mode = rs.GetMode();
    const bool screen = mode == kDrawScreen;
    const bool preview = mode == kDrawPreview || mode == kDrawTemplatePreview;
    const AppPreferences* prefs = Preferences();

    // Keeps the low 24 bits of the paper colour. On screen and in previews it is turned grey
    // unless the layout's colour setting is 2.
    pageBackgroundColour = mLayout->GetPaperColor() & 0xFFFFFF;
    if ((screen || preview) && mLayout->GetColor() != 2) pageBackgroundColour = GreyFromRGB(pageBackgroundColour);
    DrawPageBackground();
    // On screen the margins are whitened once more after the items, over everything
    // drawn on them meanwhile: the first whitening would only be overwritten.
    marginsWhitenedLater = screen;
    if (screen || preview) DrawPageMarginsWhite();
    marginsWhitenedLater = false;
    if (screen) UpdateFrameTitle();
    if (screen && prefs && prefs->gridShown && mLayout->GetFree()) DrawGrid();

    std::vector<PixelRect> images;
    // Items are drawn for modes whose value lies from kDrawScreen to kDrawPreview. A template
    // preview shows placeholders instead.
    if (mode >= kDrawScreen && mode <= kDrawPreview) DrawItems(band, mask, images);
    else if (mode == kDrawTemplatePreview) DrawImagePlaceholders();

    const LayoutPoint space = GetSpace(*mLayout);
    // Automatic cut lines need a layout that is not free, spacing of at least 70 units on both
    // axes, and cut-line mode 1. They use the picture rectangles collected by DrawItems.
    if (!mLayout->GetFree() && space.x >= 70 && space.y >= 70 && mLayout->CutLine().mode == 1 && mode >= kDrawScreen &&
        mode <= kDrawPreview)
        DrawAutoCutLines(images, rs.GetScaleY());

    FormatHeaderFooterText();
    DrawHeaderFooter();

    // Screen and printer whiten the margins after the items, covering anything drawn over them;
    // previews were whitened once, before the items.
    if (screen || mode == kDrawPrinter) DrawPageMarginsWhite();
    // The frames, desk, border, shadow and rulers below are drawn only on screen.
    if (!screen) return;
    if (mLayout->GetLayoutMarginShow()) DrawLayoutAreaFrame();
    if (mLayout->GetMarginShow()) DrawMarginFrame();
    DrawDesk();
    DrawPageBorder();
    DrawPageShadow();
    if (prefs && prefs->ruler) DrawRulers();
}

// Visits only image, text and line items. In a banner, items from every page are drawn.
void CGPView::DrawItems(const PixelRect* band, unsigned mask, std::vector<PixelRect>& images) {
    RenderState& rs = Pass();
    const int mode = rs.GetMode();
    const bool banner = mLayout->GetBanner() != 0;
    for (CLayoutObj* item = mLayout->GetFirstItem(); item; item = item->NextItem()) {
        const int16_t kind = item->GetKind();
        if (kind != kKindImage && kind != kKindText && kind != kKindLine) continue;
        const PixelRect r = ItemDeviceRect(*item);
        if (!banner && rs.GetItemPage(*item) != mCurrentPage) continue;
        // A picture's rectangle is collected whether or not it meets the band, so the cut lines
        // see every picture on the page.
        if (kind == kKindImage) images.push_back(r);
        // The kind's value is tested as bits against the mask. Without a band, every matching item
        // is drawn.
        if ((unsigned(kind) & mask) && (!band || Meets(r, *band))) {
            // A printed band draws picture after picture at full size: the print status
            // stays alive between them.
            if (mode == kDrawPrinter) Progress().KeepAlive();
            if (kind == kKindText) DrawFreeText(*item);
            else if (kind == kKindLine) DrawFreeLine(*item);
            else DrawImageItem(static_cast<const CImageObj&>(*item));
        }
        // A picture's marked frame and cut frames are drawn whether or not its content was drawn
        // in this pass.
        if (kind == kKindImage) {
            if (mode == kDrawScreen && item == mMarkedItem) DrawMarkedItemFrame(r);
            if (mLayout->CutLine().mode == 2) {
                if (mLayout->CutLine().markType == 1) DrawCutFrameStyle1(r);
                else if (mLayout->CutLine().markType == 2) DrawCutFrameStyle2(r);
            }
        }
        if (mode == kDrawScreen && item->GetSelected()) {
            // Lines get 2 handles, everything else 8. A handle with no point is skipped.
            const int handles = kind == kKindLine ? 2 : 8;
            for (int i = 1; i <= handles; ++i)
                if (std::optional<PixelPoint> p = HandlePoint(*item, r, i)) DrawHandle(*p);
        }
    }
}

// The caption and label sit between the picture pass and the overlay pass, so the overlay is drawn
// on top of the text.
void CGPView::DrawImageItem(const CImageObj& item) {
    try {
        // Drawing only reads: a lock for writing would renew the content generation and
        // throw away what is known about the picture's alpha on every paint.
        CImageBitmapLock lock(item, TempBuffer::kMapReadOnly);
        if (item.GetWorkingBuffer()) RenderImage(item, kRenderPicturePass);
        if (item.GetLabelSelection() != 0) DrawImageLabelText(item);
        if (!item.GetCaptionText().empty()) DrawImageCaptionText(item);
        if (item.GetWorkingBuffer()) RenderImage(item, kRenderOverlayPass);
    } catch (const WorkingBitmapError&) {
        // The picture cannot be had: an image failure of the pass.
        Pass().MarkBitmapDrawn(true);
    }
}

void CGPView::RenderImage(const CImageObj& item, unsigned parts) {
    RenderState& rs = Pass();
    RenderImageObject(rs, item, *rs.GetCanvas(), *rs.GetGeometry(), mLayout->GetStampImage(), parts);
}

// Returns the band store's result: true when nothing was stored for the band, false for a damaged
// file or a canvas in error.
bool CGPView::DrawCachedTile(gfx::Canvas& canvas, const PixelRect& dest, int page, int band) {
    // The bar moves as the bands reach the printer, not as they are queued for it.
    return mBands.Draw(canvas, dest, page, band, [this] { StepPrintStatus(); });
}

// Renders the view's geometry as page 0 into a white surface, then copies it into a new DIB whose
// alpha is set to opaque. Any failure returns null.
DibBufferPtr CGPView::DrawPageOffscreen(int mode, const ViewGeometry& geometry) {
    if (!mLayout) return nullptr;
    const LayoutPoint paper = GetPaperSize(*mLayout);
    if (paper.x <= 0 || paper.y <= 0) return nullptr;
    const int64_t w = int64_t(geometry.page.right) - geometry.page.left;
    const int64_t h = int64_t(geometry.page.bottom) - geometry.page.top;
    // Both sides must lie from 1 to DibBuffer::kMaxSide before any surface is made.
    if (w <= 0 || h <= 0 || w > DibBuffer::kMaxSide || h > DibBuffer::kMaxSide) return nullptr;

    gfx::ImageSurface surface{int(w), int(h)};
    if (!surface.Valid()) return nullptr;
    {
        // mXPerUnit * 360 is the view's pixels per inch, used as the canvas resolution.
        gfx::Canvas canvas(surface.Native(), mXPerUnit * 360);
        canvas.Clear({1, 1, 1, 1});
        ViewGeometry g = geometry;
        g.owner = mWindow;
        g.layout = mLayout;
        const int shown = mCurrentPage;
        mCurrentPage = 0;
        // Puts the shown page back when the scope ends, including the early return when the canvas
        // is in error.
        struct PageBack {
            int& page;
            int value;
            ~PageBack() { page = value; }
        } back{mCurrentPage, shown};
        // Moves the page's corner to the surface's 0,0.
        canvas.Translate(-double(geometry.page.left), -double(geometry.page.top));
        PassScope pass(Pass(), &canvas, &g, mLayout, mXPerUnit, mYPerUnit, mode);
        RenderPageContent(nullptr, kMaskAll);
        if (!canvas.Ok()) return nullptr;
    }

    Rect16 rect;
    rect.Set(0, 0, int16_t(w), int16_t(h));
    DibBuffer* raw = nullptr;
    if (DibBuffer::Create(&raw, 0, rect) != 0) return nullptr;
    DibBufferPtr page(raw);
    uint8_t* bits = DibBuffer::GetBits(page.get());
    const int32_t rowBytes = DibBuffer::GetRowBytes(page.get());
    const uint8_t* src = surface.Data();
    for (int64_t y = 0; y < h; ++y) {
        uint8_t* dst = bits + size_t(y) * size_t(rowBytes);
        std::memcpy(dst, src + size_t(y) * size_t(surface.Stride()), size_t(w) * 4);
        // Every copied pixel gets alpha 255, so the page in the DIB is opaque.
        for (int64_t x = 0; x < w; ++x) dst[x * 4 + 3] = 255;
    }
    return page;
}

// Without a layout, the untitled text is formatted with 0.
std::string CGPView::FrameTitleText() const {
    if (mLayout) return DocumentTitle(*mLayout);
    return MessageText(IDS_UNTITLED_LAYOUT, {0LL});
}

void CGPView::UpdateFrameTitle() {
    Shell* shell = HostService<Shell>();
    if (!shell) return;
    std::string title = FrameTitleText();
    // The shell is told only when the title changed or has never been shown, and the first call
    // always sets it.
    if (mTitleShown && title == mShownTitle) return;
    shell->SetLayoutTitle(title);
    mShownTitle = std::move(title);
    mTitleShown = true;
}

}  // namespace vx
