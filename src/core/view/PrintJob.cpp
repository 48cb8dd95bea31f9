/*
 * Runs one print of a layout view's layout. PreparePrinting checks the image files, fills in a
 * paper when none is set, gets the printer and page range, and measures every page to estimate the
 * job's size. BeginPrinting takes the render lock, and Run then opens a spool job. On page 1,
 * PrepareWholeJob snapshots the layout into an undo entry, rebuilds each picture at its printed
 * size, converts all colours for the printer and renders every page into band files; each page is
 * then drawn onto the spool canvas. EndPrinting, called on each of Run's returns after
 * BeginPrinting, restores the page, bands, layout and lock.
 */
#include "view/PrintJob.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <new>

#include "colourmanagement/SingleColourTransforms.h"
#include "host/ApplicationState.h"
#include "host/FatalError.h"
#include "host/HostService.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/CLineObj.h"
#include "model/CTextObj.h"
#include "model/CUndoEntry.h"
#include "model/ImageGeometry.h"
#include "model/LayoutLimits.h"
#include "model/ObjectList.h"
#include "model/PageGeometry.h"
#include "model/PaperSizes.h"
#include "model/UndoStore.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "platform/system/Utf8.h"
#include "view/CGPView.h"
#include "view/PassGeometry.h"
#include "view/RenderState.h"

namespace vx {
namespace {

constexpr int64_t kFineArea = 15890800;  // 0.01 mm² of paper printed at 720 pixels per inch
constexpr size_t kTitleChars = 31;
/// The longest banner a job slices, 15,000 mm in layout units.
constexpr double kBannerLimit = 212598.4251968504;

/// The status window when the program has none: nothing to show, never cancelled.
class NoStatusWindow final : public PrintStatusWindow {
public:
    // Create reports success and Pump keeps returning true, so a job without a real window never
    // stops for it; Cancel can then never be pressed.
    bool Create(std::function<void()>) override { return true; }
    void Destroy() override {}
    bool IsOwnerEnabled() const override { return false; }
    void EnableOwner(bool) override {}
    void SetBarRange(int32_t, int32_t) override {}
    void SetBarPos(int32_t) override {}
    void SetPercentText(const std::string&) override {}
    void SetStatusText(const std::string&) override {}
    bool Pump() override { return true; }
};

/// Counts the messages shown while it lives, passing each on to the port it replaced,
/// so that a step can tell whether its callee has told the user already.
class CountingMessages final : public MessagePort {
public:
    // Installs itself as the message port and keeps the one it replaced; the destructor puts that
    // one back, so instances must end in reverse order of creation, which the block scope in
    // RebuildForPrinting gives.
    CountingMessages() : mNext(SetMessagePort(this)) {}
    ~CountingMessages() override { SetMessagePort(mNext); }
    CountingMessages(const CountingMessages&) = delete;
    CountingMessages& operator=(const CountingMessages&) = delete;
    // The count rises before forwarding, so a message counts even when the replaced port's Show
    // fails or throws.
    int Show(int stringId, const Args& args, Icon icon, Buttons buttons) override {
        ++count;
        return mNext->Show(stringId, args, icon, buttons);
    }
    int count = 0;

private:
    MessagePort* mNext;
};

// Clamps a 64-bit counter for the status bar's int range, e.g. 5,000,000,000 becomes
// 2,147,483,647.
int32_t Low32(uint64_t v) { return int32_t(std::min<uint64_t>(v, INT32_MAX)); }

// Measure and spool passes give a null canvas; only PrintPage passes the spool job's page canvas.
DrawDevice PrinterDevice(const DeviceCaps& caps, gfx::Canvas* canvas) {
    DrawDevice d;
    d.canvas = canvas;
    d.pixelsPerInch = {caps.logPixelsX, caps.logPixelsY};
    d.printer = &caps;
    return d;
}

}  // namespace

// Worked example at 360 pixels per inch (1 pixel per unit), a 1000 x 500 picture, a 3600 x 3600
// rect, no frame and no crop. Option 0 gives fit = min(3.6, 7.2) = 3.6 and 3600 x 1800. Option 2
// takes max(3.6, 7.2) = 7.2 on both axes and gives 7200 x 3600. Any other option keeps the
// per-axis scales and gives 3600 x 3600.
Rect16 PrintJob::PrintedPictureSize(const CImageObj& item, int pixelsPerInch) {
    Rect16 size;
    const std::optional<ImageDescription>& description = item.GetDescription();
    if (!description || description->width <= 0 || description->height <= 0) return size;
    double w = description->width;
    double h = description->height;
    // When the rotation has either bit of 5 set, the description's sides are swapped so that w and
    // h match the turned bitmap.
    if (item.GetRotate() & 5) std::swap(w, h);
    const LayoutRect r = item.GetRect();
    const LayoutRect frame = item.GetFrame();
    const double unitsToPixels = double(pixelsPerInch) / 360.0;
    // The rect minus the frame on both sides, never below 0, converted from 1/360-inch units to
    // device pixels.
    const double innerW = std::max(0.0, double(r.right) - r.left - frame.left - frame.right) * unitsToPixels;
    const double innerH = std::max(0.0, double(r.bottom) - r.top - frame.top - frame.bottom) * unitsToPixels;
    // The shown part: the crop when it is cut out, else the whole picture; the
    // proportions a fitted picture keeps, as the drawing pass takes them.
    double shownW = w;
    double shownH = h;
    double fitW = w;
    double fitH = h;
    // Only a cut-out crop narrows the shown part. The crop's share of the rotated image rect,
    // clamped to 0..1, scales the picture's pixels. When the image rect has no area, the whole
    // picture stays shown.
    if (item.GetCropOut() == 1) {
        LayoutRect image, crop;
        GetRotatedCropRects(item, image, crop);
        const double iw = double(image.right) - image.left;
        const double ih = double(image.bottom) - image.top;
        if (iw > 0 && ih > 0) {
            shownW = std::clamp((double(crop.right) - crop.left) / iw, 0.0, 1.0) * w;
            shownH = std::clamp((double(crop.bottom) - crop.top) / ih, 0.0, 1.0) * h;
            fitW = double(crop.right) - crop.left;
            fitH = double(crop.bottom) - crop.top;
        }
    }
    // Device pixels per shown picture pixel on each side: fitted inside the frame,
    // filling it (the larger scale, the rest cut off), or stretched to it.
    double scaleX = shownW > 0 ? innerW / shownW : 0;
    double scaleY = shownH > 0 ? innerH / shownH : 0;
    switch (item.GetImageOption()) {
        case 0:
            // Without positive sizes the fitted case keeps the stretched scales, so nothing
            // divides by zero.
            if (fitW > 0 && fitH > 0 && shownW > 0 && shownH > 0) {
                const double fit = std::min(innerW / fitW, innerH / fitH);
                scaleX = fitW * fit / shownW;
                scaleY = fitH * fit / shownH;
            }
            break;
        case 2: scaleX = scaleY = std::max(scaleX, scaleY); break;
        default: break;
    }
    // The 1e-9 tolerance keeps float noise such as 1800.0000000001 from rounding up to 1801. The
    // clamp keeps each side within 1..32767, so the cast to int16_t cannot overflow.
    const auto side = [](double s) { return int16_t(std::clamp(std::ceil(s - 1e-9), 1.0, 32767.0)); };
    // The size is of the whole picture, not the shown part, so a crop or the filled case makes it
    // larger than the frame's inside.
    size.Set(0, 0, side(w * scaleX), side(h * scaleY));
    return size;
}

namespace {
// Jobs of this process; the user-interface thread alone makes them.
int gRunningJobs = 0;
}  // namespace

PrintJob::PrintJob(CGPView& view, PrintJobServices& services)
    : mView(view), mServices(services), mLayout(view.GetLayout()) {
    // Counted for the object's whole lifetime, so AnyRunning is true from construction to
    // destruction, also outside Run.
    ++gRunningJobs;
}

PrintJob::~PrintJob() { --gRunningJobs; }

bool PrintJob::AnyRunning() { return gRunningJobs > 0; }

int PrintJob::PageCount(const CLayoutSetting& layout) {
    return layout.GetBanner() ? int(layout.GetPageNum()) : int(layout.GetPageNumber());
}

unsigned PrintJob::ChooseClass(const CLayoutSetting& layout, int logPixelsX) {
    // Paper length x width x page count, in 64 bits; a negative count counts as 0. For example,
    // 2970 x 2100 x 1 = 6,237,000 is within kFineArea, but three pages (18,711,000) are not.
    const int64_t area =
        int64_t(layout.GetPaperLength()) * int64_t(layout.GetPaperWidth()) * int64_t(std::max(PageCount(layout), 0));
    if (logPixelsX > 700 && area <= kFineArea) return kRender720;
    // Below the fine class, the input resolution decides; any value other than 360 or 120 gives
    // kRender90.
    switch (ChooseInputResolution(layout, 0)) {
        case 360: return kRender360;
        case 120: return kRender120;
        default: return kRender90;
    }
}

bool PrintJob::Run() {
    if (!mLayout) return false;
    if (!PreparePrinting()) return false;

    // The title is cut to 31 code points before anything is locked.
    std::string title = TruncateCodePoints(mView.FrameTitleText(), kTitleChars);
    // BeginPrinting saves the page even when the lock fails, so EndPrinting can still restore it
    // and repaint.
    if (!BeginPrinting()) {
        EndPrinting();
        Messages().Show(IDS_UNKNOWN_ERROR, {}, Icon::Error, Buttons::Ok);
        return false;
    }

    mWindow = mServices.CreateStatusWindow();
    if (!mWindow) mWindow = std::make_unique<NoStatusWindow>();
    mStatus = std::make_unique<CPrintStatusDlg>(*mWindow);
    mStatus->Create();
    // The status dialog becomes the progress port while Run lives; ProgressBack's destructor
    // restores the previous one on every way out of Run, exceptions included.
    ProgressPort* previousProgress = SetProgressPort(mStatus.get());
    struct ProgressBack {
        ProgressPort* previous;
        ~ProgressBack() { SetProgressPort(previous); }
    } progressBack{previousProgress};
    mStatus->SetStatusText(MessageText(IDS_PRINT_PREPARING));

    // The spool job's pump keeps going as long as the status dialog is not cancelled.
    mJob = mServices.CreateJob(*mSetup, Messages(), [this] { return !mStatus->IsCancelled(); });
    if (!mJob || mJob->StartDoc(title) < 0) {
        // The spool layer has said why.
        mJob.reset();
        EndPrinting();
        mStatus->DestroyWindow();
        return false;
    }

    bool error = false;
    // Pages run 1-based from mFromPage to mToPage, and the loop stops at the first error.
    for (int page = mFromPage; page <= mToPage && !error; ++page) {
        gfx::Canvas* canvas = mJob->StartPage();
        if (!canvas) {
            error = true;
            break;
        }
        bool printed = false;
        // Only a std::exception from PrintPage is caught here. Abort sets mAborted, so the check
        // that follows ends the loop.
        try {
            printed = PrintPage(page, *canvas);
        } catch (const std::exception&) {
            // The layout is put back below and the job dropped; the program goes on.
            Abort();
            Messages().Show(IDS_NOT_ENOUGH_MEMORY, {}, Icon::Error, Buttons::Ok);
        }
        if (!printed || mAborted || mStatus->IsCancelled()) {
            error = true;
            break;
        }
        // EndPage replays the page's bands. When it reports success but the band store says the
        // page was not fully written, the job still stops with a message.
        const bool written = mJob->EndPage();
        if (!mView.Bands().PageWritten() && written) {
            // A band file that cannot be read any more left a hole in the page.
            Messages().Show(IDS_NOT_ENOUGH_MEMORY, {}, Icon::Error, Buttons::Ok);
            error = true;
        }
        // A failed page end, a pump returning false or a spool over kSpoolLimit each stop the loop
        // after this page.
        if (!written || !mStatus->Pump() || !CheckPrintJob()) error = true;
    }

    // EndDoc runs only when every page succeeded; in any other case Abort cancels the document, at
    // most once.
    bool delivered = false;
    if (!error) delivered = mJob->EndDoc();
    if (!delivered) Abort();
    EndPrinting();
    mStatus->DestroyWindow();
    mJob.reset();
    return delivered;
}

bool PrintJob::PreparePrinting() {
    CLayoutSetting& layout = *mLayout;
    if (!CheckImageFilesExist()) {
        Messages().Show(IDS_FILE_NOT_READABLE, {}, Icon::Error, Buttons::Ok);
        return false;
    }
    // These defaults are written into the layout before PrepareWholeJob takes its snapshot, so
    // they remain after the job.
    if (layout.GetPaperSize() == 0) {
        layout.SetOrientation(1);
        layout.SetPaperSize(9);
        layout.SetPaperLength(2970);
        layout.SetPaperWidth(2100);
        layout.SetDefaultSource(4);
    }
    mFromPage = 1;
    const int16_t keptPageNumber = layout.GetPageNumber();
    const int16_t keptPageMax = layout.GetPageMax();
    // A banner's page number temporarily becomes the count of paper steps that cover its length,
    // rounded up (length 10000, step 3000: 3 + 1 = 4). Its page max becomes the number of steps
    // within kBannerLimit. The device provider and mToPage see these values; both are restored
    // right after.
    if (layout.GetBanner()) {
        const LayoutPoint paper = TenthsMmToLayoutUnits(layout.GetPaperSize(), layout.GetOrientation(),
                                                        layout.GetPaperLength(), layout.GetPaperWidth());
        const LayoutPoint banner = GetPaperSize(layout);
        const int64_t step = layout.GetPaperOrient() ? paper.x : paper.y;
        const int64_t length = layout.GetPaperOrient() ? banner.x : banner.y;
        if (step > 0) {
            const int64_t pages = length / step + (length % step ? 1 : 0);
            layout.SetPageNumber(int16_t(std::clamp<int64_t>(pages, 0, INT16_MAX)));
            layout.SetPageMax(int16_t(std::clamp<int64_t>(int64_t(kBannerLimit / double(step)), 0, INT16_MAX)));
        }
    }
    mToPage = layout.GetPageNumber();
    const bool ranged = PreparePrintRange();
    if (layout.GetBanner()) {
        layout.SetPageNumber(keptPageNumber);
        layout.SetPageMax(keptPageMax);
    }
    // The banner values are restored before this return, so they are also restored when the range
    // fails.
    if (!ranged) return false;

    mView.Bands().Clear();
    mPageCount = PageCount(layout);
    const DeviceCaps& caps = mSetup->device->Caps();
    // Measuring assumes the 720 class only on a device above 700 pixels per inch.
    MeasurePrintJob(caps.logPixelsX > 700 ? kRender720 : kRender360);

    // The estimate is 3 bytes per pixel, e.g. 700,000,000 pixels give 2,100,000,000 bytes, above
    // kSizeQuestionBytes, so the user is asked and Cancel ends the job.
    if (AsksAboutSize(mPixelTotal * 3) &&
        Messages().Show(IDS_PRINT_DATA_TOO_LARGE, {}, Icon::Warning, Buttons::OkCancel) == kIdCancel)
        return false;
    return true;
}

bool PrintJob::PreparePrintRange() {
    // At least one page is always printed.
    if (mToPage < mFromPage) mToPage = mFromPage;
    mSetup = mServices.ProvideDevice(*mLayout);
    return mSetup && mSetup->device;
}

bool PrintJob::CheckImageFilesExist() const {
    // The error_code overloads make a filesystem error count as a missing file instead of
    // throwing.
    std::error_code ec;
    bool anyImage = false;
    for (const CLayoutObj* item = mLayout->GetFirstItem(); item; item = item->NextItem()) {
        if (item->GetKind() != kKindImage) continue;
        anyImage = true;
        if (!std::filesystem::exists(static_cast<const CImageObj*>(item)->GetFilePath(), ec)) return false;
    }
    // A stamp switched off is not printed, so its file need not be there.
    const std::string& stamp = mLayout->Texts().imageStampPath;
    // The stamp is checked only when some image exists, the stamp is in use and its path is not
    // empty.
    return !anyImage || !mLayout->GetImageStampInUse() || stamp.empty() || std::filesystem::exists(stamp, ec);
}

void PrintJob::MeasurePrintJob(unsigned printerClass) {
    const DeviceCaps& caps = mSetup->device->Caps();
    unsigned flags = ChooseClass(*mLayout, caps.logPixelsX);
    // A 720 class is only used when the measured printer class is 720 too; otherwise it falls back
    // to 360.
    if (flags == kRender720 && printerClass != kRender720) flags = kRender360;
    mView.SetPrintFlags(flags);

    // The view's page is restored after the measure pass. Negative counters are taken as 0 before
    // they are summed.
    const int kept = mView.GetCurrentPage();
    mPixelTotal = mSpoolBands = mReplayBands = 0;
    const DrawDevice device = PrinterDevice(caps, nullptr);
    for (int p = 0; p < mPageCount; ++p) {
        mView.SetCurrentPage(p);
        PassCounters counters;
        mView.DrawPage(device, kDrawPrinter, flags | kMeasurePass, &counters);
        mPixelTotal += uint64_t(std::max<int64_t>(counters.area, 0));
        mSpoolBands += uint64_t(std::max<int64_t>(counters.hits, 0));
        mReplayBands += uint64_t(std::max<int64_t>(counters.bands, 0));
    }
    mView.SetCurrentPage(kept);
}

bool PrintJob::BeginPrinting() {
    mSavedPage = mView.GetCurrentPage();
    // The window repaints once the lock state has changed.
    mLockHeld = InstallRenderState().Acquire(kRenderPrinting, true);
    if (LayoutView* window = mView.GetWindow()) window->Invalidate();
    return mLockHeld;
}

bool PrintJob::PrintPage(int page, gfx::Canvas& canvas) {
    // The status range for replayed bands is set only after PrepareWholeJob, which uses the bar
    // for its own counts. Pages are 1-based here, while the view's pages are 0-based.
    if (page == 1 && !PrepareWholeJob()) return false;
    if (mAborted || mStatus->IsCancelled()) return false;
    mView.SetCurrentPage(page - 1);
    if (page == 1) {
        mStatus->SetRange(0, Low32(mReplayBands));
        mStatus->SetPos(0);
    }
    mStatus->SetStatusText(MessageText(IDS_PRINT_SPOOLING_PAGE, {(long long)page, (long long)mPageCount}));
    // Only PassResult::Done counts as a printed page.
    return mView.DrawPage(PrinterDevice(mSetup->device->Caps(), &canvas), kDrawPrinter,
                          mView.GetPrintFlags() | kScaleToDevice) == PassResult::Done;
}

bool PrintJob::PrepareWholeJob() {
    // The snapshot is moved into mSnapshot only after CopyFromLayout completes, so a throwing copy
    // leaves nothing for EndPrinting to restore.
    if (ApplicationState* app = HostService<ApplicationState>()) app->GetUndoStore().ClearUndo();
    auto snapshot = std::make_unique<CUndoEntry>();
    snapshot->CopyFromLayout(*mLayout, true);
    mSnapshot = std::move(snapshot);

    CLayoutObj* const* head = mLayout->ItemListHead();
    const int n = CountObjectsOfKind(head, kKindImage);
    mStatus->SetRange(0, n);
    mStatus->SetPos(0);
    mStatus->SetStatusText(MessageText(IDS_PRINT_COLOUR_MATCHING, {0LL, (long long)n}));
    // n is counted once and each item is found again by its index. A missing item or a cancel
    // stops the job.
    for (int i = 0; i < n; ++i) {
        if (mStatus->IsCancelled()) return false;
        auto* item = static_cast<CImageObj*>(GetObjectOfKindAt(head, i, kKindImage));
        if (!item) return false;
        const Rect16 printed = PrintedPictureSize(*item, RenderResolution(mView.GetPrintFlags()));
        if (!RebuildForPrinting(*item, &printed)) return false;
        mStatus->SetStatusText(MessageText(IDS_PRINT_COLOUR_MATCHING, {(long long)(i + 1), (long long)n}));
        mStatus->StepIt();
        item->HasTransparency();
    }
    CImageObj* stamp = mLayout->GetStampImage();
    // The stamp is rebuilt at its own size, without a printed size, and only when it is in use,
    // has a path and has a description.
    if (stamp && mLayout->GetImageStampInUse() && !mLayout->Texts().imageStampPath.empty() &&
        stamp->GetDescription()) {
        if (!RebuildForPrinting(*stamp)) return false;
        stamp->HasTransparency();
    }
    // Colours are converted after the bitmaps. Cancel is checked again before the costly spool
    // pass.
    ConvertColours();
    if (mStatus->IsCancelled()) return false;
    return PrintPageBands();
}

bool PrintJob::RebuildForPrinting(CImageObj& item, const Rect16* printed) {
    bool rebuilt;
    int told;
    {
        // The counting scope ends before this method's own message, so the previous port is back
        // and the user is not told twice.
        CountingMessages counting;
        rebuilt = item.RebuildBitmap(printed);
        told = counting.count;
    }
    // The preview-sized bitmap must never reach the printer enlarged.
    if (!rebuilt && told == 0) Messages().Show(IDS_NOT_ENOUGH_MEMORY, {}, Icon::Error, Buttons::Ok);
    return rebuilt;
}

void PrintJob::ConvertColours() {
    CLayoutSetting* layout = mLayout;
    // Every colour goes through TransformColorForView with mode 1, in the layout itself; the
    // snapshot undoes this at the end. Items of other kinds keep their colours.
    const auto printer = [layout](ColorRef c) { return TransformColorForView(layout, 1, c); };
    for (CLayoutObj* item = layout->GetFirstItem(); item; item = item->NextItem()) {
        switch (item->GetKind()) {
            case kKindImage: {
                auto* image = static_cast<CImageObj*>(item);
                image->SetFrameColorValue(printer(image->GetFrameColorValue()));
                image->SetCropFrameColor(printer(image->GetCropFrameColor()));
                image->SetLabelFontColor(printer(image->GetLabelFontColor()));
                image->SetCaptionFontColor(printer(image->GetCaptionFontColor()));
                break;
            }
            case kKindLine: {
                auto* line = static_cast<CLineObj*>(item);
                line->SetLineColor(printer(line->GetLineColor()));
                break;
            }
            case kKindText: {
                auto* text = static_cast<CTextObj*>(item);
                FontSpec font = text->GetFont();
                font.color = printer(font.color);
                text->SetFont(std::move(font));
                text->SetBackgroundColorValue(printer(text->GetBackgroundColorValue()));
                break;
            }
            default: break;
        }
    }
    layout->HeaderFooterFont().color = printer(layout->HeaderFooterFont().color);
    layout->CutLine().color = printer(layout->CutLine().color);
    layout->SetPaperColor(printer(layout->GetPaperColor()));
}

bool PrintJob::PrintPageBands() {
    const int kept = mView.GetCurrentPage();
    struct PageBack {
        CGPView& view;
        int page;
        ~PageBack() { view.SetCurrentPage(page); }
    } back{mView, kept};
    // The bar is set up only when the measure pass found bands to spool; SpoolPageBand then
    // updates the text for each band.
    if (mSpoolBands != 0) {
        mStatus->SetRange(0, Low32(mSpoolBands));
        mStatus->SetPos(0);
        mStatus->SetStatusText(MessageText(IDS_PRINT_SPOOLING_TO_DISK, {1LL}));
    }
    const DrawDevice device = PrinterDevice(mSetup->device->Caps(), nullptr);
    for (int p = 0; p < mPageCount; ++p) {
        mView.SetCurrentPage(p);
        if (mView.DrawPage(device, kDrawPrinter, mView.GetPrintFlags() | kSpoolPass) != PassResult::Done) return false;
        if (mStatus->IsCancelled()) return false;
    }
    return true;
}

bool PrintJob::SpoolPageBand(const gfx::ImageSurface& surface, const PixelRect& clipped, int page, int band) {
    // The bar steps even for a band that is then rejected.
    StepStatus();
    if (mStatus) mStatus->SetStatusText(MessageText(IDS_PRINT_SPOOLING_TO_DISK, {(long long)(page + 1)}));
    const int width = clipped.right - clipped.left;
    const int height = clipped.bottom - clipped.top;
    // The clipped size must be positive and fit inside the surface, or the band is not stored.
    if (width <= 0 || height <= 0 || width > surface.Width() || height > surface.Height()) return false;
    // The band's own top rows are the rows on the page, also where the page ends inside it.
    return mView.Bands().Store(page, band, surface, width, height, CGPView::kBandSize);
}

void PrintJob::StepStatus() {
    if (mStatus) mStatus->StepIt();
}

// Without a status dialog this is never cancelled.
bool PrintJob::Cancelled() { return mStatus && mStatus->IsCancelled(); }

void PrintJob::AbortDevice() { Abort(); }

void PrintJob::Abort() {
    // Calling it again does nothing, so AbortDoc is called at most once, and only when a spool job
    // exists.
    if (mAborted) return;
    mAborted = true;
    if (mJob) mJob->AbortDoc();
}

bool PrintJob::CheckPrintJob() {
    // Jobs without a printer name and raw-only jobs skip the size limit.
    if (mLayout->Texts().printerName.empty() || mJob->IsRawOnly()) return true;
    if (mJob->BytesWritten() <= kSpoolLimit) return true;
    // The message gives the limit in GiB: 2^31 >> 30 = 2.
    Messages().Show(IDS_SPOOL_SIZE_EXCEEDED, {(long long)(kSpoolLimit >> 30)}, Icon::None, Buttons::Ok);
    return false;
}

void PrintJob::EndPrinting() {
    try {
        mView.SetCurrentPage(mSavedPage);
        mView.Bands().Clear();
        if (mSnapshot) {
            // The marked item is remembered by id before the copy; id 0 means none was marked.
            const CLayoutObj* marked = mView.GetMarkedItem();
            const uint32_t markedId = marked ? marked->GetObjectId() : 0;
            mSnapshot->CopyToLayout(*mLayout, 1);
            mSnapshot.reset();
            // The items are copies now.
            mView.SetMarkedItem(markedId ? FindObjectById(mLayout->ItemListHead(), markedId) : nullptr);
        }
    } catch (...) {
        // An exception while restoring is logged and ends the program, instead of continuing with
        // a partly restored layout.
        LogUnexpectedException(std::current_exception());
        FatalError(kFatalExitCode);
    }
    // Only a lock that was taken is released, so a failed BeginPrinting releases nothing.
    if (mLockHeld) {
        InstallRenderState().Release();
        mLockHeld = false;
    }
    if (LayoutView* window = mView.GetWindow()) window->Invalidate();
}

}  // namespace vx
