/*
 * Keeps the application's state that has no windows: the preferences record, the default layout it
 * owns, a non-owning active-layout slot, an undo store made on first use and a settings store
 * holding the recent files. InitAppDefaults resets the preferences from the screen width, builds
 * the default layout through CreateDefaultLayout, reads the preferences file over both and then
 * settles the paper; FreeAppDefaults saves and frees in the reverse direction. CreateDefaultLayout
 * either copies a source record or applies SetLayoutDefaults, then derives the paper, page
 * rectangle and page count. mPreferences.defaultLayout mirrors mDefaultLayout and is cleared
 * whenever that record is dropped. SetScreenWidth has to run before InitAppDefaults, which reads
 * the width.
 */
#include "app/AppCore.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "dialogs/ImageStampController.h"
#include "host/HostService.h"
#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/ImageAdding.h"
#include "model/LengthUnits.h"
#include "model/PaperSizes.h"
#include "model/UndoStore.h"
#include "model/ViewStateBlock.h"
#include "platform/system/Folders.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "templates/UserCategoryFile.h"

namespace vx {
namespace {

constexpr LayoutPoint kA4{2976, 4209};
// kA4PaperMenu and kUserPaperMenu are values of the layout's paper-menu setting, while
// kDriverPaperA4 is a paper-size code given to SetPaperSize and LookupPaperSize, a separate
// numbering.
constexpr int16_t kA4PaperMenu = 16;
constexpr int16_t kUserPaperMenu = 22;
constexpr int16_t kDriverPaperA4 = 9;
// 15,000 mm, the longest total paper length, in layout units.
constexpr double kMaxPaperLength = 212598.4251968504;
constexpr ColorRef kWhite = 0x00FFFFFF;
// Face of the header and footer font that SetLayoutDefaults writes.
constexpr std::string_view kDefaultFontFace = "DejaVu Sans";

}  // namespace

AppCore::AppCore() : AppCore(UserFolder()) {}

AppCore::AppCore(std::filesystem::path userFolder)
    : mUserFolder(std::move(userFolder)), mSettings(mUserFolder / SettingsStore::kFileName) {}

AppCore::~AppCore() {
    // The undo store exists only once GetUndoStore has been called, hence the null check.
    if (mUndo) mUndo->ClearUndo();
    // Members die in reverse order, so mDefaultLayout is freed before mPreferences; clearing the
    // pointer first keeps the record from holding a dangling pointer.
    mPreferences.defaultLayout = nullptr;
}

CLayoutSetting& AppCore::DefaultLayoutSetting() {
    if (!mDefaultLayout) throw std::logic_error("default layout asked for before InitAppDefaults");
    return *mDefaultLayout;
}

void AppCore::DeleteLayoutRecord(std::unique_ptr<CLayoutSetting> layout, CLayoutSetting** ownerSlot) {
    if (!layout) return;
    // The slot is cleared only when it points at this very record; a null slot or one holding
    // another record is left alone.
    if (ownerSlot && *ownerSlot == layout.get()) *ownerSlot = nullptr;
    layout.reset();  // frees its items, prototypes and view state with it
}

bool AppCore::InitAppDefaults() {
    // Example: with the default width of 1024, imageInfoX becomes 589 and imagePreviewX 534.
    mPreferences = AppPreferences{};
    mPreferences.imageInfoX = mScreenWidth - 435;
    mPreferences.imagePreviewX = mScreenWidth - 490;
    // The mirror pointer is dropped before the record it points at is freed.
    mPreferences.defaultLayout = nullptr;
    mDefaultLayout.reset();

    // No source means factory defaults taken from the freshly reset preferences, and the null slot
    // means nothing is stored anywhere else; mDefaultLayout is empty here, so the margin-show copy
    // in CreateDefaultLayout is skipped.
    std::unique_ptr<CLayoutSetting> layout = CreateDefaultLayout(nullptr, nullptr);
    if (!layout) {
        Messages().Show(IDS_NOT_ENOUGH_MEMORY, {}, Icon::Error, Buttons::Ok);
        return false;
    }
    // Overwrites the kRecordTypeLayout that SetLayoutDefaults set.
    layout->SetType(0);
    mDefaultLayout = std::move(layout);
    mPreferences.defaultLayout = mDefaultLayout.get();
    mActiveLayout = nullptr;

    if (Shell* shell = HostService<Shell>()) shell->RefreshToolBar(255);

    // LoadPreferences hands ShowToolWindowsFromSettings to the loader as a hook; when it returns
    // false, the windows are shown here from the reset defaults.
    if (!LoadPreferences()) ShowToolWindowsFromSettings(mPreferences);

    // Runs after the file is read, because the file can change the paper settings.
    ApplyPaperFallback(*mDefaultLayout);
    mPreferences.directPrint = 0;
    return true;
}

void AppCore::ApplyPaperFallback(CLayoutSetting& d) {
    if (d.GetPaperSetup() != 0) return;
    d.SetPaperSetup(0);
    // Only a paper menu of -1 is replaced: 22 when the user paper equals the paper, otherwise 16
    // together with the A4 paper point.
    if (d.GetPaperMenu() != -1) return;
    if (d.GetUserDefinePaper() == d.GetPaper()) {
        d.SetPaperMenu(kUserPaperMenu);
    } else {
        d.SetPaperMenu(kA4PaperMenu);
        d.SetPaper(kA4);
    }
}

bool AppCore::PrepareNewLayout(CLayoutSetting& layout) {
    if (layout.GetType() != kRecordTypeLayout) return false;
    ViewStateBlock* block = CreateViewStateBlock(layout);
    if (!block) return false;
    block->statusA = 0;
    block->statusB = 1;
    if (!layout.Texts().imageStampPath.empty()) {
        if (mStampBuilder) {
            mStampBuilder(layout);
        } else {
            // A stamp that no longer builds keeps the layout's old one.
            ImageStampController stamp(&layout);
            // A failed build only shows a message; the layout is still prepared and true is
            // returned.
            if (const int result = stamp.BuildStamp(layout.Texts().imageStampPath, 0); result != kStampBuilt)
                ShowStampBuildFailure(result);
        }
    }
    return true;
}

UndoStore& AppCore::GetUndoStore() {
    // Created on first use, so every caller shares one store.
    if (!mUndo) mUndo = std::make_unique<UndoStore>();
    return *mUndo;
}

bool AppCore::FreeAppDefaults() {
    // One flag decides both saves, read before anything is written.
    const bool save = mPreferences.doNotSave == 0;
    // Must run before the mirror pointer is cleared and the default layout freed, since the
    // preferences file takes the default layout from the record.
    if (save) SavePreferences();
    mPreferences.defaultLayout = nullptr;
    DeleteLayoutRecord(std::move(mDefaultLayout), nullptr);
    // The names are emptied but the array keeps its slots.
    for (std::string& name : mPreferences.directPrintPrinters) name.clear();
    if (save) SaveUserCategoryList();
    return true;
}

std::unique_ptr<CLayoutSetting> AppCore::CreateDefaultLayout(const CLayoutSetting* source, CLayoutSetting** ownerSlot) {
    std::unique_ptr<CLayoutSetting> layout;
    // Only bad_alloc from building or copying becomes a null result; any other exception
    // propagates.
    try {
        layout = std::make_unique<CLayoutSetting>(true);
        if (source) layout->CopyFrom(*source, false, false, false);
        else SetLayoutDefaults(*layout, mPreferences);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    CLayoutSetting& l = *layout;
    // The paper size code is forced to kDriverPaperA4 whatever the source held, so the lookup
    // below always uses that code.
    l.SetPaperSize(kDriverPaperA4);
    // With a printer paper and no banner, a missing length or width is looked up, or else replaced
    // by fixed portrait values; the paper point is then recomputed even when both were already
    // set.
    if (l.GetPaperSetup() && !l.GetBanner()) {
        if (l.GetPaperLength() == 0 || l.GetPaperWidth() == 0) {
            int32_t length = 0, width = 0;
            if (LookupPaperSize(l.GetPaperSize(), length, width)) {
                l.SetPaperLength(length);
                l.SetPaperWidth(width);
            } else {
                l.SetOrientation(1);
                l.SetPaperSize(kDriverPaperA4);
                l.SetPaperLength(2970);
                l.SetPaperWidth(2100);
            }
        }
        l.SetPaper(TenthsMmToLayoutUnits(l.GetPaperSize(), l.GetOrientation(), l.GetPaperLength(), l.GetPaperWidth()));
    }
    const LayoutRect m = l.GetMargin();
    const LayoutPoint paper = l.GetPaper();
    // Example: margins of 100 on each side of a 2976 by 4209 paper give a page of {100, 100, 2876,
    // 4109}.
    l.SetPage(LayoutRect{m.left, m.top, paper.x - m.right, paper.y - m.bottom});
    l.SetPageMax(PageMaxFor(paper.y, l.GetBanner() != 0));

    std::unique_ptr<CImageObj> base(CreateImageObj(nullptr, nullptr, "BaseImage"));
    // The slot has not been filled yet, so this early return leaves nothing pointing at the freed
    // record.
    if (!base) return nullptr;  // the record frees what it holds
    base->SetType(1);
    l.SetBaseImage(std::move(base));

    // The slot is non-owning and only filled when it is empty; ownership travels in the return
    // value.
    if (ownerSlot && !*ownerSlot) *ownerSlot = layout.get();
    // The margin-show flags follow the default layout, overriding both the copied and the factory
    // values.
    if (mDefaultLayout) {
        l.SetMarginShow(mDefaultLayout->GetMarginShow());
        l.SetLayoutMarginShow(mDefaultLayout->GetLayoutMarginShow());
    }
    return layout;
}

void AppCore::SetLayoutDefaults(CLayoutSetting& l, const AppPreferences& p) {
    l.SetType(kRecordTypeLayout);
    l.SetOrientation(1);
    l.SetPaperSize(0);
    l.SetPaperLength(0);
    l.SetPaperWidth(0);
    l.SetBackDefaultSource(-1);
    l.SetMediaType(0);
    l.SetPaperSetup(0);
    l.SetPaperMenu(kA4PaperMenu);
    l.SetPaper(kA4);
    l.SetPaperOrient(0);
    l.SetBanner(0);
    l.SetMargin(LayoutRect{});
    l.SetMarginShow(1);
    l.SetLayoutMarginShow(1);
    l.SetPageNumber(1);
    l.SetPageMax(PageMaxFor(kA4.y, false));
    l.SetUnit(p.unit);
    // The unit indexes consecutive string ids starting at IDS_UNIT_PIXEL, so unit 0 loads
    // IDS_UNIT_PIXEL itself.
    l.Texts().localText = LoadString(IDS_UNIT_PIXEL + p.unit);
    l.SetKeyMove(p.arrowKeyStep);
    l.SetFree(0);
    l.SetAlign(LayoutPoint{4, 2});
    l.SetSpace(LayoutPoint{70, 70});
    l.SetVerticalAlign(1);
    l.SetColorProfRGB(1);
    l.SetColorIntentRGB(1);
    l.SetColorEmbedRGB(0);
    l.SetColorProof(0);
    l.SetColorProfSimulation(1);
    l.SetColorIntentSimulation(1);
    l.SetColorProfDisplay(1);
    l.SetColorMatchPrinter(1);
    l.SetRecommend(1);
    l.SetHeaderFooterLineHeight(55);
    l.SetHeaderFooterJustify(1);
    l.SetHeaderFooterFontSizeAuto(0);
    l.SetHeaderShow(0);
    l.SetFooterShow(0);
    // Parsed once and narrowed to int16_t, giving the header and the footer the same offset.
    const int32_t offset = ParseLengthInUnit("4.9", 1);
    l.SetHeaderOffset(static_cast<int16_t>(offset));
    l.SetFooterOffset(static_cast<int16_t>(offset));
    l.SetHeaderText(0);
    l.SetHeaderPrintInfo(0);
    l.SetHeaderDatePage(0);
    l.SetHeaderUseFixedDate(0);
    l.SetHeaderFixedDate_Year(0);
    l.SetHeaderFixedDate_Month(0);
    l.SetHeaderFixedDate_Day(0);
    l.SetFooterText(0);
    l.SetFooterPrintInfo(0);
    l.SetFooterDatePage(0);
    l.SetFooterUseFixedDate(0);
    l.SetFooterFixedDate_Year(0);
    l.SetFooterFixedDate_Month(0);
    l.SetFooterFixedDate_Day(0);
    l.SetCutterLine(0);
    l.SetCutterMargin(0);
    l.SetDirty(0);
    l.SetTemplate(0);
    l.SetAutoRotate(0);
    l.SetZel(1);
    l.SetPreProcessing(1);
    l.SetRelative(0);
    l.SetUserDefinePaper(kA4);
    l.SetLayoutAreaMode(0);
    l.SetLayoutAreaMgn(LayoutRect{});
    l.SetImageStampInUse(0);
    l.SetImageStampSettings(0);
    l.SetImageStampPosition(LayoutPoint{});
    l.SetImageStampSize(LayoutPoint{});
    l.SetImageStampConstrainPropotion(1);
    l.SetSaveTemplateWithImages(0);

    l.Texts().printerModel.clear();
    l.Texts().paperSizeName.clear();
    l.Texts().mediaTypeName.clear();
    l.Texts().paperSourceName.clear();
    l.HeaderFooterFont() = FontSpec{std::string(kDefaultFontFace), 0, 50, 0};
    l.SetPaperColor(kWhite);
    // Cut lines: none, marks at the corners 5 mm long, 0 mm from the picture, black.
    l.CutLine() = CutLineSettings{0, 2, ParseLengthInUnit("5", 1), ParseLengthInUnit("0", 1), 0};
}

int16_t AppCore::PageMaxFor(int32_t paperHeight, bool banner) {
    // A damaged record can hold a height of 0, and short papers give more pages than
    // 16 bits hold: compute in double and keep 1 to 32767.
    if (banner || paperHeight <= 0) return 1;
    // Example: the A4 height of 4209 gives floor(212598.43 / 4209) = 50 pages, while a height of 5
    // gives 42519, which is clamped to 32767.
    const double pages = std::floor(kMaxPaperLength / paperHeight);
    return static_cast<int16_t>(std::clamp(pages, 1.0, 32767.0));
}

void AppCore::ShowToolWindowsFromSettings(const AppPreferences& preferences) {
    // When no flag is set, the ToolWindows service is never looked up.
    if (!preferences.imageInfoWindow && !preferences.imagePreviewWindow && !preferences.directPrintWindow) return;
    if (ToolWindows* windows = HostService<ToolWindows>()) windows->ShowToolWindowsFromSettings(preferences);
}

bool AppCore::LoadPreferences() {
    // A copy, so the stored hooks stay as set; the lambda captures this and is only used during
    // this call.
    PreferencesHooks hooks = mPreferencesHooks;
    if (!hooks.showToolWindows)
        hooks.showToolWindows = [this](const AppPreferences& p) { ShowToolWindowsFromSettings(p); };
    // vx:: is needed because the member function hides the free function of the same name.
    return vx::LoadPreferences(PreferencesPath(), mPreferences, hooks);
}

bool AppCore::SavePreferences() { return vx::SavePreferences(PreferencesPath(), mPreferences); }

int AppCore::LoadUserCategoryList() { return vx::LoadUserCategoryList(UserCategoryPath()); }

int AppCore::SaveUserCategoryList() { return vx::SaveUserCategoryList(UserCategoryPath()); }

// Both paths are rebuilt from mUserFolder on each call.
std::filesystem::path AppCore::PreferencesPath() const { return PreferencesFilePath(mUserFolder); }

std::filesystem::path AppCore::UserCategoryPath() const { return UserCategoryFilePath(mUserFolder); }

void AppCore::LoadRecentFileList() { mRecentFiles.Read(mSettings); }

void AppCore::AddRecentFile(const std::filesystem::path& path) {
    mRecentFiles.Add(path);
    // The whole list is written after every addition.
    WriteRecentFileList();
}

void AppCore::WriteRecentFileList() { mRecentFiles.Write(mSettings); }

}  // namespace vx
