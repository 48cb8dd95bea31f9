/*
 * Hooks the openers of the colour dialogs call around them. They clear undo after the input colour
 * defaults, refuse the image colour dialog for a greyscale selected image or an empty selection,
 * and after its OK rebuild the selected images' label texts and redraw the main view.
 */
#include "dialogs/ColourDialogOpeners.h"

#include "dialogs/ImageColourController.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/PrintSettingsPane.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/ImageLabels.h"
#include "model/UndoStore.h"
#include "platform/system/MessagePort.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"

namespace vx {

void AfterInputColourDefaults() {
    if (ApplicationState* app = HostService<ApplicationState>()) app->GetUndoStore().ClearUndo();
}

bool BeforeImageColour(const CLayoutSetting& layout) {
    // This check runs before the selection walk, so a hit refuses with the message even when other
    // selected images are fine.
    if (ImageColourController::FindGreySelectedImage(layout)) {
        Messages().Show(IDS_GREYSCALE_NO_COLOUR, {}, Icon::Error, Buttons::Ok);
        return false;
    }
    for (CLayoutObj* item = layout.GetFirstItem(); item; item = item->NextItem())
        if (item->GetKind() == kKindImage && item->GetSelected()) return true;
    return false;
}

void AfterImageColour(CLayoutSetting& layout) {
    // Only selected image items get their label text rebuilt; other kinds are skipped.
    for (CLayoutObj* item = layout.GetFirstItem(); item; item = item->NextItem())
        if (item->GetKind() == kKindImage && item->GetSelected()) BuildImageLabelText(static_cast<CImageObj&>(*item));
    InvalidateMainFormView();
}

}  // namespace vx
