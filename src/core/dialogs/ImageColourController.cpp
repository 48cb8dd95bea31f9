/*
 * Keeps the image colour dialog's state apart from its window and writes it to every selected
 * image at once. The constructor fills the profile lists, picks the current image and derives the
 * source radio, source profile, intent and simulation from it. ChooseSource and LoadLayoutDefaults
 * change those working values. State derives what is enabled from every selected image plus the
 * chosen values, and Apply writes the values to every selected image. mCurrent is shared by all of
 * them: when no selected image exists it stays null, State then disables OK and Apply refuses.
 */
#include "dialogs/ImageColourController.h"

#include "colourmanagement/ImageProfiles.h"
#include "colourmanagement/ProfileCatalogue.h"
#include "dialogs/PrinterProfileText.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/LayoutOperations.h"
#include "model/UndoStore.h"
#include "model/WorkingBitmaps.h"
#include "platform/colour/ColourProfile.h"

namespace vx {
namespace {

constexpr int kIntentEntryProfile = 4;  // "Von Profil unterstützt"
constexpr uint16_t kUndoImageColour = 29;

// Null items, other kinds and unselected images all give null, so callers may pass the current
// item unchecked.
CImageObj* SelectedImage(CLayoutObj* item) {
    return item && item->GetKind() == kKindImage && item->GetSelected() ? static_cast<CImageObj*>(item) : nullptr;
}

// Walks the layout's item chain from the first item and calls f once per selected image, in chain
// order.
template <class F>
void ForEachSelectedImage(const CLayoutSetting& layout, F f) {
    for (CLayoutObj* item = layout.GetFirstItem(); item; item = item->NextItem())
        if (CImageObj* image = SelectedImage(item)) f(*image);
}

}  // namespace

// The !grey test keeps the first greyscale match, so a later grey image never replaces it; with no
// selected grey image the result stays null.
const CImageObj* ImageColourController::FindGreySelectedImage(const CLayoutSetting& layout) {
    const CImageObj* grey = nullptr;
    ForEachSelectedImage(layout, [&](CImageObj& image) {
        if (!grey && image.GetColorSpace() == kSpaceGray) grey = &image;
    });
    return grey;
}

ImageColourController::ImageColourController(CLayoutSetting& layout, const std::vector<OptionEntry>* mediaProfiles)
    : mLayout(layout) {
    FillInputProfileLists(mLists);
    const LayoutTexts& t = layout.Texts();
    mMonitorText = t.monitorProfile;
    mPrinterText = mediaProfiles ? vx::PrinterProfileText(layout, *mediaProfiles) : vx::PrinterProfileText(layout);

    // The current item may be a text or a line: then the first selected image speaks.
    mCurrent = SelectedImage(layout.GetCurrentItem());
    // The guard inside the lambda keeps the first selected image, although the walk still runs to
    // the end of the chain.
    if (!mCurrent) ForEachSelectedImage(layout, [&](CImageObj& image) { if (!mCurrent) mCurrent = &image; });
    // Without any selected image the values keep their defaults (RGB source, entry 0) and only the
    // lists and profile texts are filled.
    if (!mCurrent) return;

    const CImageObj& image = *mCurrent;
    const int use = image.GetUseZelFile();
    // The use code picks the radio: 6 or 4 select Zel, 2 selects Exif; otherwise a nonzero embed
    // flag selects Embedded, and RGB is the fallback.
    if (use == 6 || use == 4) mValues.source = Source::Zel;
    else if (use == 2) mValues.source = Source::Exif;
    else if (image.GetProfileUseEmbed() != 0) mValues.source = Source::Embedded;
    else mValues.source = Source::Rgb;
    // Must follow the source decision, since the text is only set for the Embedded source.
    SetEmbeddedText();

    // Only an image with a use code below 2 that does not use its embedded profile shows its own
    // source profile and intent; every other image shows the layout's RGB source profile with the
    // profile-supported intent.
    if (use < 2 && image.GetProfileUseEmbed() != 1) {
        mValues.sourceProfile = FindProfileComboItem(kSpaceRgb, mLists.source, image.GetSourceProfile());
        mValues.sourceIntent = IntentEntryForCode(image.GetProfileIntent());
    } else {
        mValues.sourceProfile = FindProfileComboItem(kSpaceRgb, mLists.source, t.rgbSourceProfile);
        mValues.sourceIntent = kIntentEntryProfile;
    }
    mValues.simulation = LoadSimulation(mLists, image.GetColorProof(), image.GetSimulationProfile(),
                                        image.GetColorIntentSimulation());
}

void ImageColourController::SetEmbeddedText() {
    mEmbeddedText.clear();
    // Cleared first, so switching away from Embedded, or having no current image, leaves the text
    // empty.
    if (mValues.source == Source::Embedded && mCurrent) mEmbeddedText = " : " + GetImageProfileDescription(*mCurrent);
}

// Every flag starts enabled and each selected image can only switch flags off: one image with file
// code 0 and another with code 2 disable both Zel and Exif. exifMissing hides the Exif picture
// even while Zel is chosen.
ImageColourController::ControlState ImageColourController::State() const {
    ControlState s;
    bool exifMissing = false;
    ForEachSelectedImage(mLayout, [&](CImageObj& image) {
        switch (image.GetZelFile()) {
        case 4: s.exifEnabled = false; exifMissing = true; break;
        case 2: s.zelEnabled = false; break;
        case 0: s.zelEnabled = false; s.exifEnabled = false; exifMissing = true; break;
        default: break;
        }
        if (image.GetFileEmbedded() == 0) s.embeddedEnabled = false;
    });
    const Source src = mValues.source;
    s.zelPicture = src == Source::Zel;
    s.exifPicture = (src == Source::Zel && !exifMissing) || src == Source::Exif;
    s.sourceListEnabled = src == Source::Rgb;
    s.rgbSimulationEnabled = mValues.simulation.mode == Simulation::Rgb;
    s.cmykSimulationEnabled = mValues.simulation.mode == Simulation::Cmyk;
    // OK follows the enablement of the chosen source; RGB is always allowed, but without a current
    // image OK stays off.
    const bool chosenEnabled = src == Source::Zel        ? s.zelEnabled
                               : src == Source::Exif     ? s.exifEnabled
                               : src == Source::Embedded ? s.embeddedEnabled
                                                         : true;
    s.okEnabled = chosenEnabled && mCurrent != nullptr;
    return s;
}

void ImageColourController::ChooseSource(Source source) {
    mValues.source = source;
    mValues.sourceIntent = source == Source::Rgb ? 0 : kIntentEntryProfile;
    SetEmbeddedText();
}

void ImageColourController::LoadLayoutDefaults() {
    if (!mCurrent) return;
    const CImageObj& image = *mCurrent;
    // The layout's Zel switch gates both Zel and Exif; Embedded needs the layout's RGB embed flag
    // and an embedded profile in the current image file.
    const bool zel = mLayout.GetZel() != 0;
    const int file = image.GetZelFile();
    if (zel && (file == 6 || file == 4)) mValues.source = Source::Zel;
    else if (zel && file == 2) mValues.source = Source::Exif;
    else if (mLayout.GetColorEmbedRGB() != 0 && image.GetFileEmbedded() != 0) mValues.source = Source::Embedded;
    else mValues.source = Source::Rgb;
    mValues.sourceProfile = FindProfileComboItem(kSpaceRgb, mLists.source, mLayout.Texts().rgbSourceProfile);
    mValues.sourceIntent =
        mValues.source == Source::Rgb ? IntentEntryForCode(mLayout.GetColorIntentRGB()) : kIntentEntryProfile;
    SetEmbeddedText();
    mValues.simulation = LoadSimulation(mLists, mLayout.GetColorProof(), mLayout.Texts().simulationProfile,
                                        mLayout.GetColorIntentSimulation());
}

bool ImageColourController::Apply() {
    // Rechecked here, so a caller that ignored the button state still cannot write a disabled
    // source or write without a current image.
    if (!State().okEnabled) return false;
    // The undo step is pushed before any image changes, so one undo restores every selected image;
    // without the application service no step is taken but the write still happens.
    if (ApplicationState* app = HostService<ApplicationState>()) app->GetUndoStore().PushUndo(mLayout, kUndoImageColour);

    std::string working;
    // The Zel/Exif description and the chosen RGB profile are computed once, outside the loop over
    // images.
    if (mValues.source == Source::Zel || mValues.source == Source::Exif) working = GetEmbeddedProfileDescription();
    const std::string chosen = mValues.source == Source::Rgb
                                   ? GetComboProfileDescription(mLists.source, mValues.sourceProfile)
                                   : std::string();
    const SimulationResult sim = StoreSimulation(mLists, mValues.simulation);

    ForEachSelectedImage(mLayout, [&](CImageObj& image) {
        switch (mValues.source) {
        case Source::Zel:
            // An image with file code 6 keeps 6 and any other gets 4, the two codes the
            // constructor reads as Zel.
            image.SetUseZelFile(image.GetZelFile() == 6 ? 6 : 4);
            image.SetProfileUseEmbed(0);
            image.SetSourceProfile(working);
            break;
        case Source::Exif:
            image.SetUseZelFile(2);
            image.SetProfileUseEmbed(0);
            image.SetSourceProfile(working);
            break;
        case Source::Embedded:
            image.SetUseZelFile(0);
            image.SetProfileUseEmbed(1);
            image.SetSourceProfile(GetImageProfileDescription(image));
            break;
        case Source::Rgb:
            image.SetUseZelFile(0);
            image.SetProfileUseEmbed(0);
            image.SetSourceProfile(chosen);
            // The stored intent is the combo entry plus one, so entry 0 is stored as 1.
            image.SetProfileIntent(int16_t(mValues.sourceIntent + 1));
            break;
        }
        image.SetColorProof(int16_t(sim.colorProof));
        // The proof setting is always written; the simulation profile and its intent only when
        // StoreSimulation asks for it.
        if (sim.writeProfile) {
            image.SetSimulationProfile(sim.profile);
            image.SetColorIntentSimulation(int16_t(sim.intentCode));
        }
        // Each image's colour-matched bitmap is rebuilt right after its settings change, so the
        // display follows the new source.
        RenewColourMatchedBitmap(image);
    });
    UpdateImageInfoWindow(mLayout.GetCurrentItem());
    mLayout.SetDirty(1);
    return true;
}

}  // namespace vx
