/*
 * Runs the layout view's window logic, with the zoom kept in the layout's view-state block and the
 * scroll position clamped to sizes derived from the page rectangle. Binding resets the scroll and
 * tracking state and posts follow-up tasks that act only if the same layout is still shown. Zoom
 * changes flow through ApplyZoom into OnViewUpdate, which recomputes the scroll sizes before
 * moving the scroll, since SetScroll clamps against mSizes. Commands route first to EditCommands,
 * then printing, zoom, and finally page commands, which are re-checked against PageCommandState
 * before acting.
 */
#include "view/LayoutViewCore.h"

#include <algorithm>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/PrintSettingsPane.h"
#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "model/CLayoutSetting.h"
#include "model/LayoutLimits.h"
#include "model/LayoutOperations.h"
#include "model/ObjectList.h"
#include "model/PageChange.h"
#include "model/PageGeometry.h"
#include "model/UndoStore.h"
#include "model/ViewStateBlock.h"
#include "platform/system/Ports.h"
#include "view/CGPView.h"

namespace vx {
namespace {

// False when no application state is registered.
bool RulersShown() {
    ApplicationState* app = HostService<ApplicationState>();
    return app && app->Preferences().ruler != 0;
}

void ReadyStatus() { StatusBar().UpdateStatusText(kStatusReady); }

}  // namespace

// currentPage is zero-based. Example: with count 3 and page 2, Next and Last are disabled and Prev
// is enabled; unknown ids are always disabled.
CommandState PageCommandState(int commandId, const CLayoutSetting& layout, int currentPage) {
    CommandState state;
    const int count = GetPageCount(layout);
    switch (commandId) {
    case kCmdGoToPage: state.enabled = count > 1; break;
    case kCmdFirstPage: state.enabled = count > 1 && currentPage != 0; break;
    case kCmdPrevPage: state.enabled = currentPage > 0; break;
    case kCmdNextPage: state.enabled = currentPage + 1 < count; break;
    case kCmdLastPage: state.enabled = count > 1 && currentPage < count - 1; break;
    case kCmdInsertPageBefore:
    case kCmdInsertPageAfter:
        state.enabled = !layout.GetBanner() && layout.GetFree() && count < layout.GetPageMax() &&
                        ChooseInputResolution(layout, 1) > 90;
        break;
    case kCmdDeletePage: state.enabled = layout.GetFree() && count > 1 && !CurrentPageHasItems(layout); break;
    default: state.enabled = false; break;
    }
    return state;
}

LayoutViewCore::LayoutViewCore(CGPView& view, ViewWindowPort& window) : mView(view), mWindow(window) {}

void LayoutViewCore::OnInitialUpdate(CLayoutSetting* layout) { Bind(layout, true); }

// The key session ends while mLayout still points at the old record.
void LayoutViewCore::TakeLayout(CLayoutSetting& layout) {
    mEdit.CloseKeySession();
    Bind(&layout, false);
}

void LayoutViewCore::Bind(CLayoutSetting* layout, bool fit) {
    mLayout = layout;
    mView.Attach(this, layout);
    mView.SetMarkedItem(nullptr);
    // Cleared so that the first zoom hint after binding does not recentre from another layout's
    // position.
    mScrollZoom.reset();
    if (fit) {
        mScroll = {};
        ZoomToFit();
    } else {
        // Without a layout PageCount is 1, so the page clamps to 0.
        mView.SetCurrentPage(std::clamp(mView.GetCurrentPage(), 0, PageCount() - 1));
    }
    UpdateScrollSizes();
    Invalidate();
    ReadyStatus();
    ShowZoomInBar();
    if (!layout) return;
    if (Shell* shell = HostService<Shell>()) shell->SetViewCreating(false);

    // A new layout is unmodified; an image list imported or dropped right after its
    // creation is an edit, which pushes an undo snapshot first, and must keep the mark.
    ApplicationState* app = HostService<ApplicationState>();
    // Snapshots of the undo push count and item count; the posted task compares them to detect an
    // edit made in between, and then leaves the modified mark alone.
    const uint64_t pushes = app ? app->GetUndoStore().PushCount() : 0;
    const int items = CountObjects(layout->ItemListHead());
    Shell* shell = HostService<Shell>();
    PrintSettingsPane* pane = shell ? shell->GetActivePrintSettingsPane() : nullptr;
    if (pane) pane->LoadDocumentSettings(*layout);
    mWindow.Post([this, layout, pushes, items, pane] {
        // The task captures this and layout as raw pointers; a rebinding before it runs cancels it
        // here.
        if (mLayout != layout) return;
        ApplicationState* state = HostService<ApplicationState>();
        if (state && state->GetUndoStore().PushCount() != pushes) return;
        if (CountObjects(layout->ItemListHead()) != items) return;
        Shell* current = HostService<Shell>();
        if (pane && current && current->GetActivePrintSettingsPane() == pane) pane->OnBindingSettled();
        // What the load itself changed (a picture found elsewhere) is still to be saved.
        layout->SetDirty(layout->GetChangedOnLoad() ? 1 : 0);
        layout->SetChangedOnLoad(false);
    });
    if (!fit) return;
    mWindow.Post([this, layout] {
        if (mLayout == layout) ZoomFit();
    });
}

void LayoutViewCore::OnViewUpdate(const ViewUpdateHint& hint) {
    // A hint carrying a rectangle only repaints that rectangle and ignores its code.
    if (hint.rect) {
        mWindow.InvalidateClient(&*hint.rect);
        return;
    }
    switch (hint.code) {
    case kViewHintZoom: {
        const ZoomRatio zoom = Zoom();
        UpdateScrollSizes();
        // Recentres only when a previous zoom is recorded and differs; otherwise the clamped
        // position stays.
        if (mScrollZoom && *mScrollZoom != zoom)
            SetScroll(CentreKeptScroll(mScroll, mWindow.ClientSize(), *mScrollZoom, zoom, mSizes));
        mScrollZoom = zoom;
        Invalidate();
        ReadyStatus();
        break;
    }
    case kViewHintPageSize:
        UpdateScrollSizes();
        Invalidate();
        break;
    case kViewHintSelection: {
        if (!mLayout) break;
        CLayoutObj* item = mLayout->GetCurrentItem();
        if (item) {
            SetupObjectTracker(*item);
            Invalidate();
        }
        ShowChosenImageInfo(*mLayout);
        break;
    }
    default: break;
    }
}

Viewport LayoutViewCore::CurrentViewport() const {
    Viewport v;
    v.client = mWindow.ClientSize();
    v.scroll = mScroll;
    v.pixelsPerInch = mWindow.PixelsPerInch();
    v.rulers = RulersShown();
    v.metrics = mWindow.Metrics();
    return v;
}

ZoomRatio LayoutViewCore::Zoom() const {
    const ViewStateBlock* block = mLayout ? mLayout->GetViewState() : nullptr;
    // Falls back to 1:1 when there is no layout or block, or when either part is not positive.
    if (!block || block->zoomNumerator <= 0 || block->zoomDenominator <= 0) return {1, 1};
    return {block->zoomNumerator, block->zoomDenominator};
}

int LayoutViewCore::PageCount() const { return mLayout ? GetPageCount(*mLayout) : 1; }

void LayoutViewCore::UpdateScrollSizes() {
    // The position is reclamped because a change in the client area or page size can shrink the
    // scrollable range.
    mSizes = mLayout ? ScrollSizesFor(CurrentViewport(), GetPageRect()) : ScrollSizes{};
    mScroll = ClampScroll(mScroll, mWindow.ClientSize(), mSizes);
    mWindow.ShowScrollBars(mSizes, mScroll);
}

void LayoutViewCore::SetScroll(PixelPoint position) {
    mScroll = ClampScroll(position, mWindow.ClientSize(), mSizes);
    mWindow.ShowScrollBars(mSizes, mScroll);
}

// Does nothing without a view-state block, and leaves the zoom bar unchanged; ZoomIn, ZoomOut and
// ZoomFit refresh it afterward.
void LayoutViewCore::ApplyZoom(ZoomRatio ratio) {
    ViewStateBlock* block = mLayout ? mLayout->GetViewState() : nullptr;
    if (!block) return;
    block->previousZoomNumerator = block->zoomNumerator;
    block->previousZoomDenominator = block->zoomDenominator;
    block->zoomNumerator = ratio.numerator;
    block->zoomDenominator = ratio.denominator;
    mWindow.SetRedraw(false);
    OnViewUpdate({kViewHintZoom, std::nullopt});
    mWindow.SetRedraw(true);
    Invalidate();
}

void LayoutViewCore::ShowZoomInBar() {
    ToolWindows* tools = HostService<ToolWindows>();
    if (!tools || !mLayout) return;
    const ZoomRatio z = Zoom();
    tools->SetZoom(z.numerator, z.denominator);
}

void LayoutViewCore::ZoomInStep() {
    // A nullopt step, presumably at the limit, leaves the zoom as it is.
    if (std::optional<ZoomRatio> step = ZoomInStepRatio(Zoom())) ApplyZoom(*step);
}

void LayoutViewCore::ZoomOutStep() {
    if (!mLayout) return;
    if (std::optional<ZoomRatio> step = ZoomOutStepRatio(Zoom(), mLayout->GetPaper().y, mWindow.Metrics()))
        ApplyZoom(*step);
}

void LayoutViewCore::ZoomToFit() {
    if (!mLayout) return;
    if (std::optional<ZoomRatio> fit = FitZoomRatio(CurrentViewport(), mLayout->GetPaper())) ApplyZoom(*fit);
}

bool LayoutViewCore::SetZoom(int32_t numerator, int32_t denominator) {
    if (numerator <= 0 || denominator <= 0) return false;
    ApplyZoom({numerator, denominator});
    return true;
}

void LayoutViewCore::ZoomIn() {
    ZoomInStep();
    ShowZoomInBar();
}

void LayoutViewCore::ZoomOut() {
    ZoomOutStep();
    ShowZoomInBar();
}

void LayoutViewCore::ZoomFit() {
    ZoomToFit();
    ShowZoomInBar();
}

void LayoutViewCore::OnSize() {
    UpdateScrollSizes();
    Invalidate();
}

void LayoutViewCore::OnScroll(bool vertical, ScrollAction action, int trackPosition) {
    int pos = vertical ? mScroll.y : mScroll.x;
    const int line = vertical ? mSizes.line.y : mSizes.line.x;
    const int page = vertical ? mSizes.page.y : mSizes.page.x;
    switch (action) {
    case ScrollAction::LineUp: pos -= line; break;
    case ScrollAction::LineDown: pos += line; break;
    case ScrollAction::PageUp: pos -= page; break;
    case ScrollAction::PageDown: pos += page; break;
    case ScrollAction::Track: pos = trackPosition; break;
    case ScrollAction::Other: break;
    }
    PixelPoint next = mScroll;
    (vertical ? next.y : next.x) = pos;
    SetScroll(next);
    Invalidate();
    ReadyStatus();
}

void LayoutViewCore::OnWheel(int delta, bool ctrl) {
    if (ctrl && delta != 0) {
        // mWheel.Zoom returns a signed count of steps, and each loop pass applies one step and
        // moves the count toward zero: 2 means two ZoomIn calls.
        for (int steps = mWheel.Zoom(delta); steps != 0; steps += steps > 0 ? -1 : 1) {
            if (steps > 0) ZoomIn();
            else ZoomOut();
        }
        return;
    }
    // No vertical range means nothing to scroll.
    if (mSizes.total.y <= 0) return;
    const int pixels = mWheel.Scroll(delta);
    if (pixels == 0) return;
    SetScroll({mScroll.x, mScroll.y + pixels});
    Invalidate();
    ReadyStatus();
    // Paints at once instead of waiting for the next paint event.
    Update();
}

void LayoutViewCore::OnSidewaysWheel(int delta) {
    if (mSizes.total.x <= 0) return;
    const int pixels = mWheel.ScrollSideways(delta);
    if (pixels == 0) return;
    SetScroll({mScroll.x + pixels, mScroll.y});
    Invalidate();
    ReadyStatus();
    Update();
}

void LayoutViewCore::OnMouseMove(PixelPoint client) {
    if (!RulersShown()) return;
    // The document point is stored on the view; only the top and left bands, kRulerBand pixels
    // thick, are repainted.
    mView.rulerPointer = ClientToDoc(CurrentViewport(), client);
    const PixelPoint size = mWindow.ClientSize();
    mWindow.InvalidateRulerBands({0, 0, size.x, kRulerBand}, {0, 0, kRulerBand, size.y});
}

int LayoutViewCore::GetCurrentPage() const { return mView.GetCurrentPage(); }

void LayoutViewCore::SetCurrentPage(int index) {
    // Out-of-range indices are clamped to the existing pages.
    mView.SetCurrentPage(std::clamp(index, 0, PageCount() - 1));
    PageMoved();
}

void LayoutViewCore::PageMoved() {
    Invalidate();
    ReadyStatus();
}

void LayoutViewCore::NextPage() {
    mView.SetCurrentPage(std::clamp(mView.GetCurrentPage() + 1, 0, PageCount() - 1));
    PageMoved();
}

void LayoutViewCore::PrevPage() {
    mView.SetCurrentPage(std::clamp(mView.GetCurrentPage() - 1, 0, PageCount() - 1));
    PageMoved();
}

PixelRect LayoutViewCore::ClientToDocRect() const {
    const PixelPoint size = mWindow.ClientSize();
    return ClientToDoc(CurrentViewport(), PixelRect{0, 0, size.x, size.y});
}

ViewPageRect LayoutViewCore::GetPageRect() const {
    if (!mLayout) return {};
    return PageRectAt(CurrentViewport(), mLayout->GetPaper(), Zoom());
}

PixelPoint LayoutViewCore::GetPixelsPerInch() const { return mWindow.PixelsPerInch(); }

void LayoutViewCore::ScrollTo(PixelPoint logical) {
    SetScroll(logical);
    Invalidate();
}

void LayoutViewCore::Invalidate() { mWindow.InvalidateClient(nullptr); }

void LayoutViewCore::Update() { mWindow.PaintNow(); }

// The selection tracker comes with mouse editing; until then the redraw shows the
// selection.
void LayoutViewCore::SetupObjectTracker(const CLayoutObj& item) {
    PixelRect area;
    // mView fills area with the region to repaint, and only that region is invalidated.
    mView.SetupObjectTracker(item, &area);
    mWindow.InvalidateClient(&area);
}

void LayoutViewCore::OnCommand(int commandId) {
    if (!mLayout) return;
    if (EditCommands::Handles(commandId)) {
        mEdit.OnCommand(commandId);
        return;
    }
    // Edit commands and direct printing are dispatched before the zoom and page commands.
    if (commandId == CGPView::kCommandFilePrintDirect) {
        mView.DoPrintJob();
        return;
    }
    CommandState state;
    switch (commandId) {
    case kCmdViewZoomIn: ZoomIn(); return;
    case kCmdViewZoomOut: ZoomOut(); return;
    case kCmdViewZoomFit: ZoomFit(); return;
    default: break;
    }
    // Menus and keys reach here only while enabled, but a stale menu must not act.
    OnUpdateCommand(commandId, state);
    if (!state.enabled) return;
    const int count = PageCount();
    switch (commandId) {
    case kCmdFirstPage: SetCurrentPage(0); break;
    case kCmdLastPage: SetCurrentPage(count - 1); break;
    case kCmdNextPage: NextPage(); break;
    case kCmdPrevPage: PrevPage(); break;
    case kCmdGoToPage:
        // The dialog works with page numbers from 1, so the current page is shown plus one and the
        // answer is taken minus one; SetCurrentPage still clamps it.
        if (std::optional<int> page = mWindow.AskPageNumber(GetCurrentPage() + 1, count)) SetCurrentPage(*page - 1);
        break;
    case kCmdInsertPageBefore:
    case kCmdInsertPageAfter:
    case kCmdDeletePage: {
        ApplicationState* app = HostService<ApplicationState>();
        if (!app) return;
        const bool insert = commandId != kCmdDeletePage;
        // The last argument is true for both InsertPageBefore and DeletePage, and false only for
        // InsertPageAfter.
        ShiftObjectsForPageChange(app->GetUndoStore(), *mLayout, insert, commandId != kCmdInsertPageAfter);
        Invalidate();
        break;
    }
    default: break;
    }
}

void LayoutViewCore::OnUpdateCommand(int commandId, CommandState& state) {
    // Every command is disabled while no layout is bound.
    if (!mLayout) {
        state.enabled = false;
        return;
    }
    if (EditCommands::Handles(commandId)) {
        state = mEdit.State(commandId);
        return;
    }
    // The zoom commands are always enabled while a layout is bound.
    if (commandId == kCmdViewZoomIn || commandId == kCmdViewZoomOut || commandId == kCmdViewZoomFit) {
        state.enabled = true;
        return;
    }
    state = PageCommandState(commandId, *mLayout, GetCurrentPage());
}

DibBufferPtr LayoutViewCore::DrawPageOffscreen(int mode, const ViewGeometry& geometry) {
    return mView.DrawPageOffscreen(mode, geometry);
}

}  // namespace vx
