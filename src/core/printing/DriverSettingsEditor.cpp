/*
 * Wraps one driver module that is opened from a settings record, turns its current values into
 * control states, and writes single choices back to it. Controls reads source, paper, orientation
 * and print mode through a DriverItemAccess, fills the combos from the driver's ranges and works
 * out each radio's enabled and checked flags. Each Set method builds a fresh DriverItemAccess and
 * counts a driver status of 0 as success. Every method checks IsOpen first, so before a successful
 * Open they give empty states, false or an empty record.
 */
#include "printing/DriverSettingsEditor.h"

#include <optional>

#include "printing/DriverItemAccess.h"

namespace vx {
namespace {

using C = OptionControl;
// The mode argument that Open passes to OpenDriver along with the settings record.
constexpr int kOpenFromRecord = 2;

// Marks the control present and overwrites both flags, so a later call for the same control
// replaces an earlier one.
void SetButton(OptionControlState& button, bool enabled, bool checked) {
    button.present = true;
    button.enabled = enabled;
    button.checked = checked;
}

// Every id the driver offers for item with its name; the current one selected.
// False when the driver cannot be read.
bool FillList(CDriverModule& module, OptionControlState& combo, DriverItem item, NameKind kind, int32_t current) {
    // The combo is reset before the range is read, so when the read fails the caller still sees an
    // empty, filled combo.
    combo.present = true;
    combo.filled = true;
    combo.items.clear();
    // Stays -1 when current is not among the ids the driver offers.
    combo.selection = -1;
    DriverValue range;
    if (module.GetRange(item, range) != 0) return false;
    for (int32_t raw : range.words) {
        DriverValue name;
        // An id whose name cannot be read is left out, so combo indexes follow the names that were
        // pushed, not the range's order.
        if (module.GetData(DriverItem::Names, {kind, Id16(raw)}, name) != 0) continue;
        // The index is the size before the push, so a match on the third pushed name selects 2;
        // both sides are compared after Id16.
        if (Id16(raw) == Id16(current)) combo.selection = static_cast<int>(combo.items.size());
        combo.items.push_back({name.text, Id16(raw)});
    }
    return true;
}

}  // namespace

bool DriverSettingsEditor::Open(const std::string& printer, const std::string& settings) {
    if (IsOpen() && mModule.CloseDriver() == 0) return false;
    return mModule.OpenDriver(kOpenFromRecord, &settings, printer) == 0;
}

OptionControls DriverSettingsEditor::Controls() {
    OptionControls c;
    if (!IsOpen()) return c;
    DriverItemAccess items(mModule);
    int32_t source = 0, orientation = 0;
    PaperRecord paper;
    PrintModeRecord mode;
    // Any failed read returns default states for every control, never a partly filled set.
    if (items.GetValue(DriverItem::Source, source) != 0 || items.GetPaper(paper) != 0 ||
        items.GetValue(DriverItem::Orientation, orientation) != 0 || items.GetPrintMode(mode) != 0)
        return {};
    if (!FillList(mModule, c[C::PaperSource], DriverItem::Source, kNameSource, source) ||
        !FillList(mModule, c[C::PaperSize], DriverItem::PaperOld, kNamePaper, paper.id) ||
        !FillList(mModule, c[C::Media], DriverItem::Media, kNameMedium, mode.medium))
        return {};
    // Source and paper are filled for display but locked; only the medium can be changed here.
    c[C::PaperSource].enabled = false;
    c[C::PaperSize].enabled = false;
    c[C::Media].enabled = true;
    // Orientation 1 checks the first radio and any other value checks the second; both stay
    // disabled.
    SetButton(c[C::Orientation1], false, orientation == 1);
    SetButton(c[C::Orientation2], false, orientation != 1);

    const int32_t ink = Id16(mode.ink);
    const bool black = ink == kInkBlack, mono = ink == kInkMonoPhoto;
    // A missing Monochrome range word also differs from 1, so colour stays enabled unless the
    // driver answers exactly 1.
    SetButton(c[C::InkColour], items.RangeWord(DriverItem::Monochrome) != 1, !black && !mono);
    SetButton(c[C::InkBlack], true, black);
    SetButton(c[C::InkMonoPhoto], items.IsGreyvanceAvailable(mode.medium), mono);
    c[C::InkPicture].present = true;
    // Black and mono photo share the black picture; every other ink shows the colour one.
    c[C::InkPicture].icon = black || mono ? kIconInkBlack : kIconInkColour;

    // The modes this ink offers on this medium; a printer that does not say offers its
    // most.
    std::optional<int32_t> modes = items.RangeWord(DriverItem::InkOnMedium, 1, {Id16(mode.medium), mode.ink});
    if (!modes) modes = items.RangeWord(DriverItem::PrintMode);
    SpecialModeRecord special;
    // A special mode that cannot be read counts as not ultrafine.
    const bool ultrafine = items.GetSpecialMode(special) == 0 && special.mode == kUltrafine;
    // With a mode count of 1 only quality is enabled, and fast needs at least 2; no answer at all
    // counts as 1. Quality 2 means fast, and neither radio is checked while ultrafine is on.
    SetButton(c[C::ModeQuality], modes.value_or(1) >= 1, !ultrafine && mode.quality != 2);
    SetButton(c[C::ModeFast], modes.value_or(1) >= 2, !ultrafine && mode.quality == 2);
    SetButton(c[C::ModeUltrafine], items.IsSpecialModeAvailable(mode.ink, mode.medium), ultrafine);

    const std::optional<int32_t> offered = items.RangeWord(DriverItem::HighSpeed);
    int32_t highSpeed = 0;
    const bool on = offered && *offered != 0;
    // Enabled only when the driver offers a nonzero range; checked only when the value can also be
    // read and is nonzero.
    SetButton(c[C::HighSpeed], on, on && items.GetValue(DriverItem::HighSpeed, highSpeed) == 0 && highSpeed != 0);
    return c;
}

bool DriverSettingsEditor::SetMedia(int32_t media) {
    return IsOpen() && DriverItemAccess(mModule).SetMediaType(media) == 0;
}

bool DriverSettingsEditor::SetInk(int32_t ink) {
    return IsOpen() && DriverItemAccess(mModule).SetInk(ink) == 0;
}

bool DriverSettingsEditor::SetPrintMode(OptionControl mode) {
    if (!IsOpen()) return false;
    DriverItemAccess items(mModule);
    SpecialModeRecord special;
    // Read first so that choosing quality or fast can switch ultrafine off.
    if (items.GetSpecialMode(special) != 0) return false;
    if (mode == C::ModeUltrafine) {
        special.mode = kUltrafine;
        return items.SetSpecialMode(special) == 0;
    }
    // Any other control is refused, but only after the special mode has been read.
    if (mode != C::ModeQuality && mode != C::ModeFast) return false;
    // Ultrafine is cleared before the quality is set; if clearing fails, the quality is left
    // alone.
    if (special.mode == kUltrafine) {
        special.mode = 0;
        if (items.SetSpecialMode(special) != 0) return false;
    }
    // Fast is written as 2 and quality as 1, the values Controls reads back.
    return items.SetQuality(mode == C::ModeFast ? 2 : 1) == 0;
}

bool DriverSettingsEditor::SetHighSpeed(bool on) {
    return IsOpen() && DriverItemAccess(mModule).SetHighSpeed(on ? 1 : 0) == 0;
}

std::string DriverSettingsEditor::Settings() {
    std::string record;
    // A count below 1 from GetDevMode means no record, which is returned as an empty string.
    if (!IsOpen() || mModule.GetDevMode(&record) < 1) return {};
    return record;
}

}  // namespace vx
