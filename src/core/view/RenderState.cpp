/*
 * Holds the state of one draw pass and a simple lock keyed by an owner number. Begin records the
 * canvas, geometry, layout, scales and mode that drawing code reads through RenderContext, and
 * Reset puts everything back to the screen mode with no canvas. The page helpers turn an item's
 * layout origin into a page number and page top. While printing, they also map page pixels to
 * device pixels. InstallRenderState makes one static instance the RenderContext service on first
 * use.
 */
#include "view/RenderState.h"

#include <thread>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "model/CLayoutSetting.h"
#include "model/PageGeometry.h"

namespace vx {

bool RenderState::Acquire(int owner, bool wait) {
    if (mLockOwner != 0 && wait) {
        const auto start = std::chrono::steady_clock::now();
        while (mLockOwner != 0) {
            if (std::chrono::steady_clock::now() - start >= kWaitLimit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Reached either without wait or once the loop saw the lock free; a taken lock is never handed
    // over, whoever asks.
    if (mLockOwner != 0) return false;
    mLockOwner = owner;
    return true;
}

void RenderState::Release() { mLockOwner = 0; }

void RenderState::Begin(gfx::Canvas* canvas, ViewGeometry* geometry, CLayoutSetting* layout, double xPerUnit,
                        double yPerUnit, int mode) {
    mCanvas = canvas;
    mGeometry = geometry;
    mLayout = layout;
    // Without geometry the zoom counts as 1; e.g. 2.0 pixels per unit at zoom 1.5 gives a scale of
    // 3.0.
    const double zoom = geometry ? geometry->zoom : 1.0;
    mScaleX = xPerUnit * zoom;
    mScaleY = yPerUnit * zoom;
    mMode = mode;
    mImageFailed = false;
}

void RenderState::Reset() {
    mCanvas = nullptr;
    mGeometry = nullptr;
    mLayout = nullptr;
    mScaleX = mScaleY = 0;
    mMode = kDrawScreen;
    mImageFailed = false;
}

const CLayoutSetting* RenderState::PageLayout() const {
    if (mLayout) return mLayout;
    ApplicationState* app = HostService<ApplicationState>();
    return app ? app->ActiveLayoutSlot() : nullptr;
}

int RenderState::GetItemPage(const CLayoutObj& item) const {
    const CLayoutSetting* layout = PageLayout();
    if (!layout) return 0;
    const int32_t height = GetPaperSize(*layout).y;
    // A paper without height would divide by zero: everything is on the first page.
    if (height <= 0) return 0;
    // Integer division: with paper height 1000, an origin y of 2500 is page 2, and a negative y
    // truncates toward page 0.
    return GetItemDrawOrigin(item).y / height;
}

int32_t RenderState::GetItemPageTop(const CLayoutObj& item) const {
    const CLayoutSetting* layout = PageLayout();
    if (!layout) return 0;
    // Page number times paper height, multiplied in 64 bits and then narrowed to int32.
    return int32_t(int64_t(GetItemPage(item)) * GetPaperSize(*layout).y);
}

PixelPoint RenderState::GetPageOrigin() const {
    // Printed pages use their own device pixels, so only non-printing passes with a geometry add
    // its offset.
    if (IsPrinting() || !mGeometry) return {};
    return mGeometry->offset;
}

PixelRect RenderState::PageToDeviceRect(const PixelRect& rect) const {
    const PixelPoint a = PageToDevicePoint({rect.left, rect.top});
    const PixelPoint b = PageToDevicePoint({rect.right, rect.bottom});
    return {a.x, a.y, b.x, b.y};
}

PixelPoint RenderState::PageToDevicePoint(PixelPoint p) const {
    if (!IsPrinting() || !mGeometry) return p;
    if (mLayout && mLayout->GetBanner()) {
        // Banner pages are bands along one strip: the band's origin moves to 0.
        if (mLayout->GetPaperOrient()) p.x -= mGeometry->band.left;
        else p.y -= mGeometry->band.top;
    }
    // Applied after any banner shift, so every printed point ends up relative to the printer
    // offset.
    p.x -= mGeometry->printerOffset.x;
    p.y -= mGeometry->printerOffset.y;
    return p;
}

RenderState& InstallRenderState() {
    static RenderState state;
    // Installed again only when another context holds the service, so repeated calls just return
    // the same instance.
    if (HostService<RenderContext>() != &state) InstallHostService<RenderContext>(&state);
    return state;
}

}  // namespace vx
