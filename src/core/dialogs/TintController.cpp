/*
 * Backs the tint dialog for one layout. Init checks that every selected image can be tinted and
 * loads the choice and sliders from the current item. SetPosition keeps each slider in range, and
 * Ok writes the choice and slider offsets to every selected image. Sliders hold positions from 0
 * to kSliderMax, while an image stores its offset from kSliderMiddle, so Init adds kSliderMiddle
 * and Ok subtracts it. Init runs before Ok, since Ok reads mChoice and mPositions as Init left
 * them or as the dialog changed them.
 */
#include "dialogs/TintController.h"

#include <algorithm>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/LayoutViewRefresh.h"
#include "model/UndoStore.h"
#include "model/WorkingBitmaps.h"
#include "platform/system/FourCC.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {

constexpr uint16_t kUndoCodeTint = 31;
// Zel levels above this cannot be tinted.
constexpr int kHighestTintableZel = 2;

bool IsSelectedImage(const CLayoutObj& item) { return item.GetSelected() && item.GetKind() == kKindImage; }

}  // namespace

TintController::TintController(CLayoutSetting& layout) : mLayout(layout) {}

bool TintController::Init() {
    // Every selected image is checked before anything is set. The first grey image, or the first
    // whose zel level exceeds kHighestTintableZel, shows its error and refuses the whole dialog,
    // so no image in the selection is tinted.
    for (const CLayoutObj* p = mLayout.GetFirstItem(); p; p = p->NextItem()) {
        if (!IsSelectedImage(*p)) continue;
        const auto& image = static_cast<const CImageObj&>(*p);
        if (image.GetColorSpace() == FourCC("GRAY")) {
            Messages().Show(IDS_GREYSCALE_NO_COLOUR, {}, Icon::Error, Buttons::Ok);
            return false;
        }
        if (image.GetUseZelFile() > kHighestTintableZel) {
            Messages().Show(IDS_TINT_NOT_POSSIBLE, {}, Icon::Error, Buttons::Ok);
            return false;
        }
    }
    // Sliders start centred, an offset of zero, so off and automatic show a neutral position; only
    // custom mode then loads the image's stored offsets.
    mPositions = {kSliderMiddle, kSliderMiddle, kSliderMiddle};
    const CLayoutObj* current = mLayout.GetCurrentItem();
    // The current item, not the first selected image, decides the mode; a current item that is
    // missing or not an image counts as mode 0, off.
    const int mode = current && current->GetKind() == kKindImage
                         ? static_cast<const CImageObj*>(current)->GetTuneMode() : 0;
    switch (mode) {
    case 0: mChoice = kOff; break;
    case 2: {
        const auto* image = static_cast<const CImageObj*>(current);
        // A stored offset of -10 becomes position kSliderMiddle - 10, and SetPosition then clamps
        // it into 0..kSliderMax.
        SetPosition(kBrightness, image->GetTuneBright() + kSliderMiddle);
        SetPosition(kContrast, image->GetTuneContrast() + kSliderMiddle);
        SetPosition(kSaturation, image->GetTuneVivid() + kSliderMiddle);
        mChoice = kCustom;
        break;
    }
    default: mChoice = kAutomatic; break;
    }
    return true;
}

void TintController::SetPosition(Slider slider, int position) {
    // Clamping keeps stored offsets from leaving the slider's range: a position of -5 becomes 0,
    // and one above kSliderMax becomes kSliderMax.
    mPositions[slider] = std::clamp(position, 0, kSliderMax);
}

bool TintController::Ok() {
    ApplicationState* app = HostService<ApplicationState>();
    // The undo snapshot is pushed before any image changes. Without an application state, or when
    // the push fails, the memory error is shown and no image is touched.
    if (!app || !app->GetUndoStore().PushUndo(mLayout, kUndoCodeTint)) {
        Messages().Show(IDS_NOT_ENOUGH_MEMORY, {}, Icon::Error, Buttons::Ok);
        return false;
    }
    for (CLayoutObj* p = mLayout.GetFirstItem(); p; p = p->NextItem()) {
        if (!IsSelectedImage(*p)) continue;
        auto& image = static_cast<CImageObj&>(*p);
        const bool custom = mChoice == kCustom;
        // kNone is stored as off. Only custom keeps the slider offsets; every other choice stores
        // zero for all three.
        image.SetTuneMode(int16_t(mChoice == kNone ? kOff : mChoice));
        image.SetTuneBright(int16_t(custom ? mPositions[kBrightness] - kSliderMiddle : 0));
        image.SetTuneContrast(int16_t(custom ? mPositions[kContrast] - kSliderMiddle : 0));
        image.SetTuneVivid(int16_t(custom ? mPositions[kSaturation] - kSliderMiddle : 0));
        // Each image's colour-matched bitmap is rebuilt as soon as its tune values are set, so it
        // reflects the new tint.
        RenewColourMatchedBitmap(image);
    }
    // A tint is a change the save question must know of, and the screen must show.
    mLayout.SetDirty(1);
    InvalidateLayoutView(mLayout);
    return true;
}

}  // namespace vx
