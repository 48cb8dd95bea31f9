/*
 * Decides the state of the layout's arrangement commands and runs them on a document's layout.
 * Handles, State and OnCommand route a command id the same way: SortKeyOf and StackingModeOf
 * recognise sort and stacking ids and return 0 for any other id, and the remaining ids go through
 * a switch. BoundDialogs keeps one bit per Dialog value, so State can disable crop, tint and cut
 * lines when their dialog is not bound. Crop and tint both pick a reference image with
 * ReferenceImage, check that its file is still a regular file, and make it the current item before
 * opening the dialog.
 */
#include "document/ArrangementCommands.h"

#include <system_error>

#include "document/ColorMatchedView.h"
#include "document/CommandHosts.h"
#include "document/LayoutDocument.h"
#include "host/FatalError.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/ImageSorting.h"
#include "model/LayoutOperations.h"
#include "model/LayoutViewRefresh.h"
#include "model/RefusableEdit.h"
#include "model/StackingOrder.h"
#include "model/UndoStore.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"

namespace fs = std::filesystem;

namespace vx {

using namespace command_hosts;
using Dialog = SettingsDialogs::Dialog;

namespace {

// The dialogs the update rules ask about, in Dialog order.
constexpr Dialog kAllDialogs[] = {
    Dialog::AutoRotate, Dialog::SelectTemplate, Dialog::Crop, Dialog::Tint,
    Dialog::DuplicateSeveralTimes, Dialog::Margins, Dialog::ImageAlign, Dialog::Labels,
    Dialog::Caption, Dialog::HeaderFooter, Dialog::ImageSize, Dialog::CutLines,
    Dialog::InputColorDefaults, Dialog::ImageColor, Dialog::ImageStamp, Dialog::FreeText,
    Dialog::FreeLine, Dialog::Preferences, Dialog::SaveTemplateAs, Dialog::OrganizeTemplates,
    Dialog::OutputColor, Dialog::DriverSettings,
};

// A result of 0 means the id is not a sort command, which is how Handles, State and OnCommand test
// for one.
int SortKeyOf(int commandId) {
    switch (commandId) {
        case kCmdSortFileName: return kSortFileName;
        case kCmdSortFolderName: return kSortFolderName;
        case kCmdSortCreated: return kSortCreated;
        case kCmdSortModified: return kSortModified;
        case kCmdSortWidth: return kSortWidth;
        case kCmdSortHeight: return kSortHeight;
        case kCmdSortFileType: return kSortFileType;
        case kCmdSortFileSize: return kSortFileSize;
        case kCmdSortReverse: return kSortReverse;
        default: return 0;
    }
}

// As with SortKeyOf, 0 marks an id that is not a stacking command.
int StackingModeOf(int commandId) {
    switch (commandId) {
        case kCmdStackToFront: return kStackToFront;
        case kCmdStackForward: return kStackForward;
        case kCmdStackBackward: return kStackBackward;
        case kCmdStackToBack: return kStackToBack;
        default: return 0;
    }
}

// A null item counts as not a selected image, so ReferenceImage can pass the current item without
// checking it first.
bool IsSelectedImage(const CLayoutObj* item) {
    return item && item->GetKind() == kKindImage && item->GetSelected();
}

/// Crop and tint need the reference image's file: 10417 when it is gone.
CImageObj* ReadableReference(CLayoutSetting& layout) {
    CImageObj* reference = ReferenceImage(layout);
    if (!reference) return nullptr;
    std::error_code error;
    // The error_code overload returns false instead of throwing when the path is missing or cannot
    // be examined, so a vanished file shows the message and the command stops.
    if (!fs::is_regular_file(reference->GetFilePath(), error)) {
        Messages().Show(IDS_FILE_NOT_READABLE, {}, Icon::Error, Buttons::Ok);
        return nullptr;
    }
    return reference;
}

}  // namespace

// Without a dialogs service the mask stays 0, so every dialog reads as unbound and State disables
// crop, tint and cut lines.
BoundDialogs BoundDialogs::Of(SettingsDialogs* dialogs) {
    BoundDialogs bound;
    if (dialogs)
        for (Dialog d : kAllDialogs) bound.Set(d, dialogs->Has(d));
    return bound;
}

BoundDialogs BoundDialogs::All() {
    BoundDialogs bound;
    for (Dialog d : kAllDialogs) bound.Set(d, true);
    return bound;
}

BoundDialogs& BoundDialogs::Set(Dialog dialog, bool bound) {
    // A Dialog value is a bit index into the 32-bit mask: a dialog whose value is 3 sets or clears
    // bit 0x8. Set returns *this so calls can be chained.
    const uint32_t bit = 1u << unsigned(dialog);
    mMask = bound ? mMask | bit : mMask & ~bit;
    return *this;
}

CImageObj* ReferenceImage(const CLayoutSetting& layout) {
    // The current item is chosen when it is a selected image; otherwise the list is walked from
    // its first item, so the earliest selected image is chosen.
    if (CLayoutObj* current = layout.GetCurrentItem(); IsSelectedImage(current))
        return static_cast<CImageObj*>(current);
    for (CLayoutObj* p = layout.GetFirstItem(); p; p = p->NextItem())
        if (IsSelectedImage(p)) return static_cast<CImageObj*>(p);
    return nullptr;
}

bool CanCropReference(const CLayoutSetting& layout) {
    const CImageObj* reference = ReferenceImage(layout);
    // IsSaveFile and a description are both required before the size is read, and a zero width or
    // height also rules out the crop.
    if (!reference || !reference->IsSaveFile() || !reference->GetDescription()) return false;
    return reference->GetDescription()->width > 0 && reference->GetDescription()->height > 0;
}

bool SelectionIsOneImage(const CLayoutSetting& layout, const CImageObj& reference) {
    for (const CLayoutObj* p = layout.GetFirstItem(); p; p = p->NextItem()) {
        if (!IsSelectedImage(p)) continue;
        const auto* image = static_cast<const CImageObj*>(p);
        // Paths are compared exactly, so two spellings of one file count as different images, and
        // so does the same file with another rotation.
        if (image->GetFilePath() != reference.GetFilePath() || image->GetRotate() != reference.GetRotate())
            return false;
    }
    // With no selected images nothing can differ, and the answer is true.
    return true;
}

bool ArrangementCommands::Handles(int commandId) {
    switch (commandId) {
        case kCmdAutomaticLayout:
        case kCmdFreeLayout:
        case kCmdShowGrid:
        case kCmdSnapToGrid:
        case kCmdUnsnapGrid:
        case kCmdCrop:
        case kCmdTint:
        case kCmdCutLines:
        case kCmdColorMatchedView: return true;
        default: return SortKeyOf(commandId) != 0 || StackingModeOf(commandId) != 0;
    }
}

CommandState ArrangementCommands::State(int commandId, const CLayoutSetting* layout,
                                        const AppPreferences& preferences, const BoundDialogs& dialogs) {
    // Without a layout every command is disabled, free layout included.
    if (!layout || !Handles(commandId)) return Enabled(false);
    const bool free = layout->GetFree() != 0;
    const int32_t images = layout->GetSelected();
    const int32_t others = layout->GetOther();
    // Sorting is offered only in automatic layout, and only when the layout holds image items.
    if (SortKeyOf(commandId)) return Enabled(!free && HasImageItems(*layout));
    if (StackingModeOf(commandId)) {
        // One item to move; automatic layout places its images itself.
        return Enabled(free ? images + others == 1 : images == 0 && others == 1);
    }
    switch (commandId) {
        // In free layout, automatic is enabled only while the layout has no image items; the
        // second argument is !free, the mirror of the free-layout entry below.
        case kCmdAutomaticLayout: return Enabled(!free || !HasImageItems(*layout), !free);
        case kCmdFreeLayout: return Enabled(true, free);
        case kCmdShowGrid: {
            CommandState state = Enabled(free);
            // The grid command keeps one id and swaps its text between hide and show according to
            // gridShown.
            state.text = LoadString(preferences.gridShown ? IDS_HIDE_GRID : IDS_SHOW_GRID);
            return state;
        }
        case kCmdSnapToGrid: return Enabled(free, preferences.snapToGrid != 0);
        case kCmdUnsnapGrid: return Enabled(free, preferences.snapToGrid == 0);
        // Crop also needs CanCropReference, a reference image with its bitmap and pixel size,
        // whereas tint needs only a selected image and a bound dialog.
        case kCmdCrop: return Enabled(images >= 1 && dialogs.Has(Dialog::Crop) && CanCropReference(*layout));
        case kCmdTint: return Enabled(images >= 1 && dialogs.Has(Dialog::Tint));
        case kCmdCutLines: return Enabled(dialogs.Has(Dialog::CutLines));
        case kCmdColorMatchedView: return Enabled(images >= 1);
        default: return Enabled(false);
    }
}

void ArrangementCommands::OnCommand(int commandId) {
    // Every branch runs inside RunGuarded. Sort and stacking ids are tested first, so the switch
    // only sees the other ids.
    RunGuarded([&] {
        if (const int key = SortKeyOf(commandId)) return Sort(key);
        if (const int mode = StackingModeOf(commandId)) return ChangeStacking(mode);
        switch (commandId) {
            // Automatic is passed as mode 1 and free as kLayoutModeFree; SetLayoutMode treats any
            // mode other than kLayoutModeFree as automatic.
            case kCmdAutomaticLayout: return SetLayoutMode(1);
            case kCmdFreeLayout: return SetLayoutMode(kLayoutModeFree);
            case kCmdShowGrid: return ToggleGrid();
            case kCmdSnapToGrid: return SetSnapToGrid(true);
            case kCmdUnsnapGrid: return SetSnapToGrid(false);
            case kCmdCrop: return Crop();
            case kCmdTint: return Tint();
            case kCmdCutLines: return CutLines();
            case kCmdColorMatchedView: return ColorMatchedView();
            default: return;
        }
    });
}

void ArrangementCommands::SetLayoutMode(int mode) {
    CLayoutSetting* layout = mDoc.GetLayout();
    UndoStore* undo = Undo();
    if (!layout) return;
    const int32_t free = mode == kLayoutModeFree ? 1 : 0;
    PrintSettingsPane* pane = Pane();
    // The edit runs only when the mode really changes and an undo store exists. The change mark is
    // set only when RunRefusableEdit reports the edit as applied, not refused.
    if (layout->GetFree() != free && undo) {
        const EditOutcome outcome = RunRefusableEdit(*undo, *layout, 17, true,
                                                     [mode](CLayoutSetting& l) { SwitchLayoutMode(l, mode); });
        if (outcome == EditOutcome::Applied && pane) pane->SetTemplateChangeMark(TemplateChangeMark::LayoutMode);
    }
    // Renewed even when nothing switched, so the pane's text follows the layout in every case.
    if (pane) pane->UpdateTemplateSettingsText(*layout);
}

void ArrangementCommands::ToggleGrid() {
    CLayoutSetting* layout = mDoc.GetLayout();
    if (!layout) return;
    AppPreferences& preferences = Preferences();
    // gridShown is flipped as a 0/1 flag, and the view is invalidated so the grid appears or
    // disappears on the next paint.
    preferences.gridShown = preferences.gridShown ? 0 : 1;
    InvalidateLayoutView(*layout);
}

void ArrangementCommands::SetSnapToGrid(bool snap) {
    if (mDoc.GetLayout()) Preferences().snapToGrid = snap ? 1 : 0;
}

void ArrangementCommands::Crop() {
    CLayoutSetting* layout = mDoc.GetLayout();
    SettingsDialogs* dialogs = Dialogs();
    if (!layout || !dialogs) return;
    // ReadableReference has already shown its own message when the file is gone, so a null here
    // just ends the command.
    CImageObj* reference = ReadableReference(*layout);
    if (!reference) return;
    // The dialog works on the current item: the picture the command chose becomes it
    // (a picture just added is selected without being current).
    layout->SetCurrentItem(reference);
    // The second argument tells the crop dialog whether every selected image is the same file with
    // the same rotation.
    dialogs->RunCrop(*layout, SelectionIsOneImage(*layout, *reference));
}

void ArrangementCommands::Tint() {
    CLayoutSetting* layout = mDoc.GetLayout();
    SettingsDialogs* dialogs = Dialogs();
    if (!layout || !dialogs) return;
    CImageObj* reference = ReadableReference(*layout);
    if (!reference) return;
    layout->SetCurrentItem(reference);
    dialogs->RunTint(*layout);
}

void ArrangementCommands::CutLines() {
    CLayoutSetting* layout = mDoc.GetLayout();
    // The dialog renews the pane; the closing dialog repaints only what it covered.
    if (SettingsDialogs* dialogs = Dialogs(); layout && dialogs && dialogs->RunCutLineDialog(*layout))
        InvalidateLayoutView(*layout);
}

void ArrangementCommands::ChangeStacking(int mode) {
    CLayoutSetting* layout = mDoc.GetLayout();
    UndoStore* undo = Undo();
    if (layout && undo) ChangeObjectZOrder(*layout, mode, *undo);
}

void ArrangementCommands::Sort(int key) {
    CLayoutSetting* layout = mDoc.GetLayout();
    UndoStore* undo = Undo();
    // An empty layout leaves SortImages uncalled.
    if (!layout || !undo || !layout->GetFirstItem()) return;
    SortImages(*undo, layout, key);
}

void ArrangementCommands::ColorMatchedView() {
    CLayoutSetting* layout = mDoc.GetLayout();
    if (!layout) return;
    // Undo history is cleared before the colour-matched view is applied, so no earlier step can be
    // undone across it.
    ClearUndo();
    ApplyColorMatchedView(*layout);
}

}  // namespace vx
