/*
 * Turns a status code and its optional arguments into one status-bar update, and sizes the bar's
 * panes. FormatStatusUpdate reads any argument not given from the active layout's view state. It
 * then picks a text by code, records the code in the process-wide LastStatusCode slot and derives
 * the quick-print pane's state. QuickPrintPaneText maps that state to the pane's text.
 * StatusPaneWidths stands alone and only does arithmetic on widths.
 */
#include "app/StatusTexts.h"

#include <algorithm>

#include "host/Shell.h"
#include "model/CLayoutSetting.h"
#include "model/LengthUnits.h"
#include "model/ViewStateBlock.h"
#include "platform/system/Format.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {

// Takes the argument at index only when it holds a long long, cast to int32_t; a missing index or
// another alternative gives fallback.
int32_t ArgOr(const Args& args, size_t index, int32_t fallback) {
    if (index < args.size())
        if (const long long* value = std::get_if<long long>(&args[index])) return static_cast<int32_t>(*value);
    return fallback;
}

/// The label of a length unit: string 10100 + unit for pixel, mm and inch, so the label
/// always names the unit the numbers are in.
std::string UnitLabel(int unit) {
    // Units 2 and -2 both read as inch; any unit not listed, 1 included, falls to the millimetre
    // label.
    switch (unit) {
    case 0: return LoadString(IDS_UNIT_PIXEL);
    case 2:
    case -2: return LoadString(IDS_UNIT_INCH);
    case 3: return LoadString(IDS_UNIT_PAGE);
    case 5: return LoadString(IDS_UNIT_PERCENT);
    default: return LoadString(IDS_UNIT_MM);
    }
}

std::string CountText(int templateId, int32_t a, int32_t b) {
    // A count below 1 gives empty text, which leaves the message pane unchanged; the " / b" suffix
    // appears only when b exceeds 1, so a=3, b=1 shows just 3 and a=3, b=7 adds " / 7".
    if (a < 1) return {};
    const std::string suffix = b > 1 ? FormatTemplate(" / %ld", {(long long)b}) : std::string();
    return MessageText(templateId, {(long long)a, suffix});
}

}  // namespace

// One process-wide slot, 0 until the first update; returning a reference lets callers read or
// overwrite it.
int16_t& LastStatusCode() {
    static int16_t code = 0;
    return code;
}

StatusUpdate FormatStatusUpdate(int code, const Args& args, const CLayoutSetting* layout, bool quickPrintOn) {
    StatusUpdate update;
    const ViewStateBlock* block = layout ? layout->GetViewState() : nullptr;
    // Without a layout or a view state the update stays empty: no message, no quick-print state,
    // no refresh, and LastStatusCode is not written.
    if (!block) return update;
    const int32_t a = ArgOr(args, 0, block->statusA);
    const int32_t b = ArgOr(args, 1, block->statusB);
    const int unit = layout->GetUnit();

    std::string text;
    switch (code) {
    case kStatusReady:
        text = LoadString(IDS_READY);
        update.refreshPages = true;
        break;
    case kStatusCursorPosition: {
        const int64_t num = block->zoomNumerator;
        const int64_t den = block->zoomDenominator;
        // A zero numerator would divide by zero, so no message is set and the pane keeps its text.
        if (num == 0) break;
        const std::string label = UnitLabel(unit);
        // Positions are scaled back by den/num before formatting, in 64 bits: a=200 at a zoom of
        // 2/1 gives 200*1/2 = 100.
        text = MessageText(IDS_STATUS_CURSOR_POSITION,
                           {FormatLengthInUnit(static_cast<int32_t>(a * den / num), unit, 360), label,
                            FormatLengthInUnit(static_cast<int32_t>(b * den / num), unit, 360), label});
        break;
    }
    case kStatusItemSize:
        text = MessageText(IDS_STATUS_ITEM_SIZE,
                           {FormatLengthInUnit(a, unit, 360), FormatLengthInUnit(b, unit, 360), UnitLabel(unit)});
        break;
    case kStatusLoading: text = CountText(IDS_STATUS_LOADING, a, b); break;
    case kStatusUpdatingCount: text = CountText(IDS_STATUS_UPDATING, a, b); break;
    case kStatusUpdating:
        // Both numbers show whenever a is at least 1, even for b of 0 or 1, unlike the counted
        // codes.
        if (a >= 1) text = MessageText(IDS_STATUS_UPDATING_OF, {(long long)a, (long long)b});
        break;
    case kStatusUnsupported: text = LoadString(IDS_IMAGE_FORMAT_UNSUPPORTED); break;
    case kStatusUnreadable: text = LoadString(IDS_FILE_NOT_READABLE); break;
    case kStatusImageSizeOutOfRange: text = LoadString(IDS_IMAGE_SIZE_OUT_OF_RANGE); break;
    default: break;
    }
    // Every code that gets past the view-state check is recorded, unknown codes included, narrowed
    // to 16 bits.
    LastStatusCode() = static_cast<int16_t>(code);
    if (!text.empty()) update.message = std::move(text);
    // Set on every update that gets this far: on only when the layout's free flag is 0 and quick
    // print is enabled, else blank.
    update.quickPrintState = (layout->GetFree() == 0 && quickPrintOn) ? kQuickPrintOn : kQuickPrintBlank;
    return update;
}

std::string QuickPrintPaneText(int state, bool quickPrintOn) {
    switch (state) {
    case kQuickPrintBlank: return LoadString(IDS_QUICK_PRINT_PANE_BLANK);
    // On and done show the active text only while quick print is enabled, else the blank text;
    // unknown states give empty text.
    case kQuickPrintOn:
    case kQuickPrintDone:
        return LoadString(quickPrintOn ? IDS_QUICK_PRINT_ACTIVE : IDS_QUICK_PRINT_PANE_BLANK);
    case kQuickPrintRunning: return LoadString(IDS_QUICK_PRINT_RUNNING);
    default: return {};
    }
}

std::vector<int> StatusPaneWidths(int barWidth, const std::vector<int>& fixedWidths, int minimum) {
    // Minimum is raised to at least 1, and each fixed width below it counts as minimum.
    minimum = std::max(minimum, 1);
    int64_t fixedSum = 0;
    for (int w : fixedWidths) fixedSum += std::max(w, minimum);
    std::vector<int> widths{-1};
    // Example: bar 500, fixed {100, 150}, minimum 20: 500-250 = 250 is at least 20, so the result
    // is {-1, 100, 150}.
    if (barWidth - fixedSum >= minimum) {
        for (int w : fixedWidths) widths.push_back(std::max(w, minimum));
        return widths;
    }
    // The fixed panes share what is left after the first pane's minimum.
    const int64_t room = std::max<int64_t>(int64_t(barWidth) - minimum, 0);
    widths[0] = minimum;
    for (int w : fixedWidths) {
        // Example: bar 200, fixed {100, 150}, minimum 20: room 180, shares 100*180/250 = 72 and
        // 150*180/250 = 108, widths {20, 72, 108}; a bar narrower than minimum gives room 0 and
        // every pane minimum.
        const int64_t share = int64_t(std::max(w, minimum)) * room / std::max<int64_t>(fixedSum, 1);
        widths.push_back(std::max(minimum, int(share)));
    }
    return widths;
}

}  // namespace vx
