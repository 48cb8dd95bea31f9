/*
 * Holds an editable copy of the preference values, which is written back only by Apply. Each
 * length is a LengthField: a value in 1/360 inch, its unit, the shown text and an edited flag.
 * Value parses the text only after an edit, and Convert fixes the value before a unit switch. The
 * printer store is eight fixed slots, with the names packed at the front and empty strings after
 * them.
 */
#include "app/PreferencesController.h"

#include <algorithm>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/PrintSettingsPane.h"
#include "host/Shell.h"
#include "model/CLayoutSetting.h"
#include "model/LengthUnits.h"
#include "printing/CPrinterManager.h"
#include "printing/PrinterQueries.h"

namespace vx {
namespace {

// Any unit other than 2 becomes 1, so a stored 0 or 3 shows as unit 1.
int KnownUnit(int unit) { return unit == 2 ? 2 : 1; }

}  // namespace

PreferencesController::FieldRange PreferencesController::RangeFor(int unit) {
    static_assert(kMaxArrowKeyStep == 32 * 360, "the fields' 32 inches, 812.8 mm");
    // 32 inches is 32 × 25.4 = 812.8 mm. Unit 2 gets maximum 32.0 and code 1, and every other unit
    // gets 812.8 and code 5.
    return unit == 2 ? FieldRange{32.0, 1} : FieldRange{812.8, 5};
}

PreferencesController::PreferencesController(AppPreferences& preferences, CLayoutSetting& layout, bool documentOpen,
                                             std::vector<PrinterEntry> printers)
    : mPreferences(preferences), mLayout(layout), mDocumentOpen(documentOpen), mPrinters(std::move(printers)) {
    mUnit = KnownUnit(preferences.unit);
    // Only gridX is read. Apply writes the same value to both gridX and gridY.
    mGrid = {preferences.gridX, mUnit, {}, false};
    mArrowStep = {preferences.arrowKeyStep, mUnit, {}, false};
    Show(mGrid);
    Show(mArrowStep);
    // An out-of-range start choice is pulled to the nearest end: 5 becomes 2, and -1 becomes 0.
    mStartChoice = std::clamp<int>(preferences.startDocument, 0, 2);
    // Inverted: a nonzero quickPrint gives choice 0. Apply maps it back the same way.
    mQuickPrintChoice = preferences.quickPrint ? 0 : 1;
    mConfirmation = preferences.confirmationDialogs != 0;
    mThumbnails = preferences.highQualityThumbnails != 0;
    size_t slot = 0;
    for (const std::string& name : preferences.directPrintPrinters) {
        // Empty names are skipped, so the kept names fill the slots from slot 0 in their stored
        // order.
        if (name.empty()) continue;
        mStore[slot++] = name;
    }
}

void PreferencesController::Show(LengthField& field) {
    // One decimal fewer than the unit's own format: what the edit accepts.
    field.text = FormatLengthInUnit(field.value, field.unit == 2 ? -2 : -1, 360);
    // The new text matches the value, so Value returns the value without parsing it.
    field.edited = false;
}

void PreferencesController::Convert(LengthField& field, int unit) {
    // The text is parsed in the old unit first: "10" typed in mm becomes the 1/360-inch value of
    // 10 mm, and only then is it shown in the new unit.
    field.value = Value(field);
    field.unit = KnownUnit(unit);
    Show(field);
}

void PreferencesController::Edit(LengthField& field, std::string text) {
    // Setting the text to what is already shown leaves edited false, so the value is not reparsed
    // and rounded.
    if (text == field.text) return;
    field.text = std::move(text);
    field.edited = true;
}

int32_t PreferencesController::Value(const LengthField& field) {
    // An unedited field returns its exact value, so mm to inches and back never rounds it.
    return field.edited ? ParseLengthInUnit(field.text, field.unit) : field.value;
}

void PreferencesController::SetUnit(int unit) {
    mUnit = KnownUnit(unit);
    // SetUnit moves both fields. SetGridUnit and SetArrowStepUnit change one field and leave
    // mUnit, which is what Apply writes.
    Convert(mGrid, mUnit);
    Convert(mArrowStep, mUnit);
}

void PreferencesController::SetGridUnit(int unit) { Convert(mGrid, unit); }

void PreferencesController::SetArrowStepUnit(int unit) { Convert(mArrowStep, unit); }

std::vector<std::string> PreferencesController::StoreEntries() const {
    std::vector<std::string> entries;
    for (const std::string& name : mStore)
        if (!name.empty()) entries.push_back(name);
    return entries;
}

int PreferencesController::StoreCount() const {
    return int(std::count_if(mStore.begin(), mStore.end(), [](const std::string& s) { return !s.empty(); }));
}

bool PreferencesController::Stored(const std::string& name) const {
    // Every slot is compared, including the empty ones.
    return std::find(mStore.begin(), mStore.end(), name) != mStore.end();
}

void PreferencesController::ChoosePrinter(const std::string& name) { mChosenPrinter = name; }

std::string PreferencesController::ModelText() const {
    for (const PrinterEntry& entry : mPrinters) {
        // The first entry whose printer matches is used. A model with no blank, such as "Proof",
        // gives an empty text.
        if (entry.printer != mChosenPrinter) continue;
        const size_t blank = entry.model.find(' ');
        return blank == std::string::npos ? std::string() : entry.model.substr(blank + 1);
    }
    return {};
}

int PreferencesController::ModelIconId() const {
    if (mChosenPrinter.empty()) return 0;
    std::string model;
    for (const PrinterEntry& entry : mPrinters)
        if (entry.printer == mChosenPrinter) model = entry.model;
    // Class 2 gives 347, class 3 gives 345, and any other class gives 346.
    switch (GetPrinterModelClass(model)) {
        case 2: return 347;
        case 3: return 345;
        default: return 346;
    }
}

bool PreferencesController::CanAdd() const {
    // Adding nothing would store an empty name, which ends the stored list.
    if (mChosenPrinter.empty() || mPrinters.empty()) return false;
    const int count = StoreCount();
    // A full store of 8, or a printer already stored, refuses the add, so no name appears twice.
    return count < kStoreSize && !Stored(mChosenPrinter);
}

bool PreferencesController::Add() {
    if (!CanAdd()) return false;
    // Because the store is packed, the first empty slot lies right after the last name.
    for (std::string& slot : mStore) {
        if (!slot.empty()) continue;
        slot = mChosenPrinter;
        return true;
    }
    return false;
}

bool PreferencesController::CanDelete(bool storeHasSelection) const { return StoreCount() > 0 && storeHasSelection; }

bool PreferencesController::Delete() {
    const auto found = std::find(mStore.begin(), mStore.end(), mChosenStoreEntry);
    // An empty chosen entry is refused; otherwise it would match an empty slot.
    if (mChosenStoreEntry.empty() || found == mStore.end()) return false;
    // Later slots shift left by one: [A, B, C, "", …] minus B gives [A, C, "", "", …].
    std::move(found + 1, mStore.end(), found);
    mStore.back().clear();
    // Keep the store filled from the front.
    std::stable_partition(mStore.begin(), mStore.end(), [](const std::string& s) { return !s.empty(); });
    // The choice is cleared, so a second Delete returns false until another entry is chosen.
    mChosenStoreEntry.clear();
    return true;
}

int PreferencesController::Check() {
    const struct {
        const LengthField& field;
        int controlId;
    } fields[] = {{mGrid, kGridEdit}, {mArrowStep, kArrowStepEdit}};
    // Grid is checked before arrow step and the first failure returns at once. A grid of 10 shows
    // one message and returns kGridEdit without checking the arrow step.
    for (const auto& f : fields) {
        const int32_t value = Value(f.field);
        // Both bounds pass: 14 and 11520 are accepted.
        if (value >= kMinimumLength && value <= kMaximumLength) continue;
        ShowValueRangeError(f.field.unit, kMinimumLength, kMaximumLength);
        return f.controlId;
    }
    return 0;
}

int PreferencesController::Apply() {
    // Check runs before any write, so a failing field leaves the preferences and the layout
    // untouched.
    if (const int failed = Check()) return failed;
    const int32_t grid = Value(mGrid);
    mLayout.SetUnit(int16_t(mUnit));
    // New layouts start as the default layout: they take the unit chosen here too.
    if (ApplicationState* app = HostService<ApplicationState>(); app && mDocumentOpen)
        app->DefaultLayoutSetting().SetUnit(int16_t(mUnit));
    mPreferences.unit = int16_t(mUnit);
    mPreferences.arrowKeyStep = Value(mArrowStep);
    mPreferences.startDocument = int16_t(mStartChoice);
    mPreferences.quickPrint = mQuickPrintChoice == 0 ? 1 : 0;
    mPreferences.gridX = mPreferences.gridY = grid;
    mPreferences.confirmationDialogs = mConfirmation ? 1 : 0;
    // All eight slots are copied, the empty ones included.
    mPreferences.directPrintPrinters = mStore;
    mPreferences.highQualityThumbnails = mThumbnails ? 1 : 0;
    if (mDocumentOpen) {
        Shell* shell = HostService<Shell>();
        if (PrintSettingsPane* pane = shell ? shell->GetActivePrintSettingsPane() : nullptr) {
            // The unit may have changed: the pane takes it again.
            pane->FillPrinterControls(false);
            pane->UpdateTemplateSettingsText(mLayout);
        }
    }
    return 0;
}

std::vector<PrinterEntry> PreferencesPrinterList(bool documentOpen, CLayoutSetting& defaultLayout) {
    CPrinterManager* manager = CPrinterManager::GetInstance();
    // Without a printer manager instance the list is empty.
    if (!manager) return {};
    // With a document open, the printer manager is left bound as it is.
    if (!documentOpen) manager->BindLayout(&defaultLayout);
    return manager->Printers();
}

}  // namespace vx
