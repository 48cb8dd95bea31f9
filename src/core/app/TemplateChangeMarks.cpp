/*
 * Tracks which rows of the template-settings list changed since a template was loaded, and builds
 * that list's names and values. TemplateChangeMarks holds one flag per row. StoreMarks and
 * LoadMarks copy the flags to and from one process-wide backup, and MarkChangedSettings sets flags
 * from a change record. TemplateSettingsInfo and UpdateTemplateSettingsInfo rebuild the value
 * texts from a layout into CurrentTemplateInfo's element 0. FillTemplateSettingsList reads them
 * back as rows and sets the layout's dirty flag for any marked row; OnBindingSettled clears that
 * flag.
 */
#include "app/TemplateChangeMarks.h"

#include <algorithm>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/LengthUnits.h"
#include "platform/system/Format.h"
#include "platform/system/StringTable.h"
#include "printing/PrintPaneSections.h"
#include "printing/SettingsChangeRecord.h"

namespace vx {
namespace {

// A function-local static shared by every TemplateChangeMarks, so each Store overwrites the
// previous one.
TemplateChangeMarks& Backup() {
    static TemplateChangeMarks backup;
    return backup;
}

std::string LengthText(int32_t value, int unit) {
    // Unit 1 formats in millimetres; any other unit, 0 included, formats in inches, with the
    // matching label.
    const bool mm = unit == 1;
    return FormatLengthInUnit(value, mm ? 1 : 2, kUnitsPerInch) + " " + LoadString(mm ? IDS_UNIT_MM : IDS_UNIT_INCH);
}

std::string InkText(int color) {
    // Only colours 1 and 256 have their own ink texts; every other value reads as colour.
    if (color == 1) return LoadString(IDS_TS_INK_BLACK);
    if (color == 256) return LoadString(IDS_TS_INK_GREYVANCE);
    return LoadString(IDS_TS_INK_COLOUR);
}

std::string AutoRotateText(int autoRotate) {
    switch (autoRotate) {
    case 1: return LoadString(IDS_AUTO_ROTATE_EXIF);
    case 2: return LoadString(IDS_AUTO_ROTATE_LANDSCAPE_RIGHT);
    case 3: return LoadString(IDS_AUTO_ROTATE_LANDSCAPE_LEFT);
    case 4: return LoadString(IDS_AUTO_ROTATE_PORTRAIT_RIGHT);
    case 5: return LoadString(IDS_AUTO_ROTATE_PORTRAIT_LEFT);
    default: return LoadString(IDS_AUTO_ROTATE_OFF);
    }
}

std::string ImageOptionText(const CImageObj* base) {
    // The option shows only for size method 1; other methods and unknown option values give a
    // dash.
    if (!base || base->GetSizeMethod() != 1) return "-";
    switch (base->GetImageOptionDimens()) {
    case 0: return LoadString(IDS_IMAGE_OPTION_OFF);
    case 1: return LoadString(IDS_IMAGE_OPTION_FIT);
    case 2: return LoadString(IDS_IMAGE_OPTION_CROP);
    default: return "-";
    }
}

std::string ImageSizeText(const CImageObj* base, int displayUnit) {
    if (!base) return "-";
    const std::string& width = LoadString(IDS_LABEL_WIDTH);
    const std::string& height = LoadString(IDS_LABEL_HEIGHT);
    if (base->GetSizeMethod() == 1) {
        const LayoutPoint size = base->GetSizePixel();
        return FormatC("%s = %s, %s = %s", width.c_str(), LengthText(size.x, displayUnit).c_str(), height.c_str(),
                       LengthText(size.y, displayUnit).c_str());
    }
    // Any method other than 1 shows the ratio, stored in tenths of a percent: a ratio of 755 shows
    // as 75.5%.
    const LayoutPoint ratio = base->GetSizeRatio();
    return FormatC("%s = %.1f%%, %s = %.1f%%", width.c_str(), ratio.x * 0.1, height.c_str(), ratio.y * 0.1);
}

std::string WithoutLineBreaks(std::string text) {
    // Drops every CR and LF, so "a\r\nb" becomes "ab".
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    return text;
}

int DisplayUnit() {
    ApplicationState* app = HostService<ApplicationState>();
    // Without an ApplicationState service, the unit of default-constructed preferences is used.
    return app ? app->Preferences().unit : AppPreferences{}.unit;
}

}  // namespace

int TemplateSettingRowOf(TemplateChangeMark mark) {
    switch (mark) {
    case TemplateChangeMark::LayoutMode: return kRowLayoutMode;
    case TemplateChangeMark::PresetImageSize: return kRowImageSize;
    case TemplateChangeMark::PresetSizeOption: return kRowImageOptions;
    case TemplateChangeMark::AutoRotate: return kRowAutoRotate;
    }
    // Reached only for a value outside the four enumerators; -1 is out of range, so Mark would
    // ignore it.
    return -1;
}

void TemplateChangeMarks::Mark(int row) {
    // Marking is idempotent and only sets: a row already set stays 1, out-of-range rows change
    // nothing, and only Clear resets flags.
    if (row >= 0 && row < kTemplateSettingRows) flags[row] = 1;
}

void TemplateChangeMarks::StoreMarks() { StoreTemplateChangeMarks(this); }
void TemplateChangeMarks::LoadMarks() { LoadTemplateChangeMarks(this); }
void TemplateChangeMarks::MarkChangedSettings(const CLayoutSetting& layout, const SettingsChangeRecord& record) {
    // The vx:: qualification is needed because the member of the same name hides the free
    // function.
    vx::MarkChangedSettings(layout, this, record);
}

void StoreTemplateChangeMarks(const TemplateChangeMarks* marks) {
    // The whole array is copied; before any Store, Load gives all zeros from the value-initialized
    // backup.
    if (marks) Backup().flags = marks->flags;
}

void LoadTemplateChangeMarks(TemplateChangeMarks* marks) {
    if (marks) marks->flags = Backup().flags;
}

void MarkChangedSettings(const CLayoutSetting& layout, TemplateChangeMarks* marks, const SettingsChangeRecord& record) {
    if (!marks) return;
    using B = SettingsChangeRecord;
    if (record[B::kPrinter]) marks->Mark(kRowPrinter);
    if (record[B::kSource]) marks->Mark(kRowPaperSource);
    if (record[B::kPaperSize]) {
        marks->Mark(kRowPaperSize);
        // The banner-length row is marked along with the paper size only when GetBanner is
        // non-zero.
        if (layout.GetBanner()) marks->Mark(kRowBannerLength);
    }
    if (record[B::kMedia]) marks->Mark(kRowMedia);
    if (record[B::kInk]) marks->Mark(kRowInk);
}

std::string RollLengthText(int32_t bannerLength, int unit) {
    const bool mm = unit == 1;
    // Unit 1 gives millimetres; any other unit reads as inch.
    return RollLengthNumber(bannerLength, mm ? 0 : 1) + " " + LoadString(mm ? IDS_UNIT_MM : IDS_UNIT_INCH);
}

std::string TemplateFileName(const std::string& path) {
    // Both slash kinds count as separators: "a/b\c.tpl" gives "c.tpl"; a path without one comes
    // back whole, and a trailing separator gives empty text.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TemplateInfo TemplateSettingsInfo(const CLayoutSetting& layout, const TemplateInfo& info, int displayUnit) {
    // Works on a copy, so info is unchanged; Path and Comment pass through, as does any field not
    // set below.
    TemplateInfo copy = info;
    const LayoutTexts& texts = layout.Texts();
    const CImageObj* base = layout.GetBaseImage();
    copy.PrinterModel = texts.printerName;
    copy.PaperSource = texts.paperSourceName;
    copy.PaperSize = texts.paperSizeName;
    // Only banner value 1 counts here, while MarkChangedSettings treats any non-zero value as
    // banner.
    copy.IsBanner = layout.GetBanner() == 1;
    copy.PaperLengthText = copy.IsBanner ? RollLengthText(layout.GetBannerLength(), layout.GetUnit()) : "-";
    copy.MediaType = texts.mediaTypeName;
    // Orientation 1 is portrait and any other value landscape; below, free flag 1 is free layout,
    // any other value automatic.
    copy.PaperOrient = LoadString(layout.GetOrientation() == 1 ? IDS_ORIENT_PORTRAIT : IDS_ORIENT_LANDSCAPE);
    copy.Color = InkText(layout.GetColor());
    copy.LayoutModeText = LoadString(layout.GetFree() == 1 ? IDS_FREE_LAYOUT : IDS_AUTOMATIC_LAYOUT);
    copy.IsAbsoluteSize = base && base->GetSizeMethod() == 1;
    copy.ImageSizeText = ImageSizeText(base, displayUnit);
    copy.ImageOption = ImageOptionText(base);
    copy.AutoRotation = AutoRotateText(layout.GetAutoRotate());
    return copy;
}

std::array<std::string, kTemplateSettingRows> TemplateSettingValues(const TemplateInfo& info) {
    // The order fixes the rows: element i is the value of row i, named by string IDS_TS_ROW_NAME +
    // i in FillTemplateSettingsList.
    return {TemplateFileName(info.Path), WithoutLineBreaks(info.Comment), info.PrinterModel, info.PaperSource,
            info.PaperSize, info.PaperLengthText, info.MediaType, info.PaperOrient, info.Color,
            info.LayoutModeText, info.ImageSizeText, info.ImageOption, info.AutoRotation};
}

std::vector<TemplateSettingsListRow> FillTemplateSettingsList(const TemplateChangeMarks& marks, CLayoutSetting* layout) {
    // The summary is the open layout's: a list bound to none shows no values.
    const CTemplateInfoArray& current = CurrentTemplateInfo();
    const TemplateInfo info = current.IsEmpty() || !layout ? TemplateInfo{} : current.GetAt(0);
    const auto values = TemplateSettingValues(info);
    std::vector<TemplateSettingsListRow> rows;
    rows.reserve(kTemplateSettingRows);
    for (int row = 0; row < kTemplateSettingRows; ++row) {
        // Without a layout no row is marked, whatever marks holds.
        const bool marked = layout && marks.IsMarked(row);
        rows.push_back({LoadString(IDS_TS_ROW_NAME + row), values[row], marked});
        // Called for each marked row, so one marked row is enough to leave the layout dirty.
        if (marked && layout) layout->SetDirty(1);
    }
    return rows;
}

void UpdateTemplateSettingsInfo(const CLayoutSetting& layout) {
    const CTemplateInfoArray& current = CurrentTemplateInfo();
    // An empty array starts from a default-constructed TemplateInfo.
    const TemplateInfo info = current.IsEmpty() ? TemplateInfo{} : current.GetAt(0);
    SetCurrentTemplateInfo(TemplateSettingsInfo(layout, info, DisplayUnit()));
}

void OnBindingSettled(CLayoutSetting* layout) {
    // Marks are untouched, so the next FillTemplateSettingsList with a marked row sets the dirty
    // flag again.
    if (layout) layout->SetDirty(0);
}

}  // namespace vx
