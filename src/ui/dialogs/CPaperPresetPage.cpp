/*
 * Paper page of the print preset dialog. It holds source and size choices, a roll length spinner
 * with a unit choice, an orientation toggle pair, printable-area radios and a centred checkbox.
 * Edits go to PrintPresetsController through its Apply and SpinRoll calls. When a choice cannot be
 * mapped to a value or the controller refuses, RefreshControls redraws the page from the
 * controller's control states and the layout. The unit choice is display only: changing it
 * reformats the roll length and asks the active print settings pane to update.
 */
#include "ui/dialogs/CPaperPresetPage.h"

#include <algorithm>

#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "host/HostService.h"
#include "host/PrintSettingsPane.h"
#include "host/Shell.h"
#include "model/CLayoutSetting.h"
#include "platform/system/StringTable.h"
#include "printing/PrintPaneSections.h"
#include "printing/PrintPresetsController.h"
#include "ui/controls/DataPictures.h"
#include "ui/dialogs/CPrintPresetDlg.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/DialogTexts.h"

namespace vx {
namespace {

constexpr int kPage = 295;
constexpr int kIconPortrait = 241;
constexpr int kIconLandscape = 242;

// The orientation pictures at their own size.
wxBitmap OrientationPicture(int id) {
    // The picture is loaded from the data path at its native size. When that load fails, the
    // resource icon is used at 24 pixels instead.
    wxImage image;
    const auto path = IconPath(id);
    if (LoadDataPicture(path, image)) return wxBitmap(image);
    return ResourceIcon(id, 24);
}

// Does nothing when there is no Shell or no active print settings pane.
void RefreshPane() {
    if (Shell* shell = HostService<Shell>())
        if (PrintSettingsPane* pane = shell->GetActivePrintSettingsPane()) pane->OnUpdate(kHintLayoutChanged);
}

}  // namespace

CPaperPresetPage::CPaperPresetPage(wxWindow* parent, PrintPresetsController& controller)
    : wxPanel(parent, wxID_ANY), mController(controller) {
    auto* outer = new wxBoxSizer(wxVERTICAL);
    // Two columns with gaps 6 and 8. Column 1 grows, so the choices stretch with the page.
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    mSource = new wxChoice(this, kSource, wxDefaultPosition, wxSize(240, -1));
    mSize = new wxChoice(this, kSize, wxDefaultPosition, wxSize(240, -1));
    grid->Add(new wxStaticText(this, wxID_ANY, DialogText(kPage, -1)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mSource, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, DialogText(kPage, -2)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mSize, 1, wxEXPAND);

    mRollLabel = new wxStaticText(this, kRollLabel, DialogText(kPage, kRollLabel));
    grid->Add(mRollLabel, 0, wxALIGN_CENTER_VERTICAL);
    auto* roll = new wxBoxSizer(wxHORIZONTAL);
    mLength = new wxStaticText(this, kRollLength, wxEmptyString, wxDefaultPosition, wxSize(80, -1),
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    mSpin = new wxSpinButton(this, kRollSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The range matches the clamp in RefreshControls, which later overwrites this starting value
    // with the page count.
    mSpin->SetRange(1, 32767);
    mSpin->SetValue(1);
    mUnit = new wxChoice(this, kUnit);
    // Mm is index 0 and inch index 1. RefreshControls selects by layout unit minus 1, and
    // ShowLength passes the index on.
    mUnit->Append(Text(LoadString(IDS_UNIT_MM)));
    mUnit->Append(Text(LoadString(IDS_UNIT_INCH)));
    roll->Add(mLength, 0, wxALIGN_CENTER_VERTICAL);
    roll->Add(mSpin, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    roll->Add(mUnit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    grid->Add(roll, 0);

    grid->Add(new wxStaticText(this, wxID_ANY, DialogText(kPage, -3)), 0, wxALIGN_CENTER_VERTICAL);
    auto* orientation = new wxBoxSizer(wxHORIZONTAL);
    // Two toggle buttons used as one radio pair. RefreshControls sets their states.
    mPortrait = new wxBitmapToggleButton(this, kPortrait, OrientationPicture(kIconPortrait));
    mLandscape = new wxBitmapToggleButton(this, kLandscape, OrientationPicture(kIconLandscape));
    orientation->Add(mPortrait, 0, wxRIGHT, 4);
    orientation->Add(mLandscape, 0);
    grid->Add(orientation, 0);
    outer->Add(grid, 0, wxEXPAND | wxALL, 8);

    auto* area = new wxStaticBoxSizer(wxHORIZONTAL, this, DialogText(kPage, -4));
    wxWindow* box = area->GetStaticBox();
    mStandard = new wxRadioButton(box, kStandard, DialogText(kPage, kStandard), wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
    mMaximum = new wxRadioButton(box, kMaximum, DialogText(kPage, kMaximum));
    mCentred = new wxCheckBox(box, kCentred, DialogText(kPage, kCentred));
    area->Add(mStandard, 0, wxALL, 4);
    area->Add(mMaximum, 0, wxALL, 4);
    area->AddStretchSpacer();
    area->Add(mCentred, 0, wxALL, 4);
    outer->Add(area, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(outer);

    using preset_controls::ChosenValue;
    mSource->Bind(wxEVT_CHOICE, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
                      // ChosenValue maps the selection through mSourceData. With no value, or when
                      // ApplySource refuses, the page is redrawn so the choice goes back to the
                      // controller's state.
                      if (auto v = ChosenValue(*mSource, mSourceData); !v || !mController.ApplySource(*v))
                          RefreshControls();
                  }));
    mSize->Bind(wxEVT_CHOICE, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
                    if (auto v = ChosenValue(*mSize, mSizeData); !v || !mController.ApplyPaperSize(*v))
                        RefreshControls();
                }));
    // The unit is never passed to the controller. Only the length text is reformatted and the
    // active pane told about a layout change.
    mUnit->Bind(wxEVT_CHOICE, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
                    ShowLength();
                    RefreshPane();
                }));
    // Each click steps the roll by one in either direction. Only a refusal triggers a redraw here.
    mSpin->Bind(wxEVT_SPIN_UP, Guarded<wxSpinEvent>([this](wxSpinEvent&) {
                    if (!mController.SpinRoll(+1)) RefreshControls();
                }));
    mSpin->Bind(wxEVT_SPIN_DOWN, Guarded<wxSpinEvent>([this](wxSpinEvent&) {
                    if (!mController.SpinRoll(-1)) RefreshControls();
                }));
    // Portrait is orientation 1 and landscape 2, the same values RefreshControls compares against
    // layout.GetOrientation.
    mPortrait->Bind(wxEVT_TOGGLEBUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) { OnOrientation(1); }));
    mLandscape->Bind(wxEVT_TOGGLEBUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) { OnOrientation(2); }));
    mStandard->Bind(wxEVT_RADIOBUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
                        if (!mController.ApplyPrintableArea(0)) RefreshControls();
                    }));
    mMaximum->Bind(wxEVT_RADIOBUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
                       if (!mController.ApplyPrintableArea(1)) RefreshControls();
                   }));
    mCentred->Bind(wxEVT_CHECKBOX, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
                       if (!mController.ApplyCentred(mCentred->GetValue())) RefreshControls();
                   }));
}

// A refused orientation redraws the page, so the toggles return to the controller's state.
void CPaperPresetPage::OnOrientation(int orientation) {
    // The two buttons are one radio pair: a click never leaves both up.
    if (!mController.ApplyOrientation(orientation)) RefreshControls();
}

void CPaperPresetPage::RefreshControls() {
    using namespace preset_controls;
    const CLayoutSetting& layout = mController.Layout();
    const OptionControls c = mController.Controls(PresetPart::PaperPage);
    ApplyCombo(*mSource, mSourceData, c[OptionControl::PaperSource]);
    ApplyCombo(*mSize, mSizeData, c[OptionControl::PaperSize]);
    // When the Orientation1 control state is not checked, the toggles follow the layout:
    // orientation 1 presses portrait, and any other value presses landscape. ApplyButton then
    // applies the control states on top.
    if (!c[OptionControl::Orientation1].checked) {
        mPortrait->SetValue(layout.GetOrientation() == 1);
        mLandscape->SetValue(layout.GetOrientation() != 1);
    }
    ApplyButton(*mPortrait, c[OptionControl::Orientation1]);
    ApplyButton(*mLandscape, c[OptionControl::Orientation2]);
    ApplyButton(*mStandard, c[OptionControl::AreaStandard]);
    ApplyButton(*mMaximum, c[OptionControl::AreaMaximum]);
    ApplyButton(*mCentred, c[OptionControl::AreaCentred]);

    // The roll controls are enabled only when the layout's banner value is nonzero.
    const bool roll = layout.GetBanner() != 0;
    for (wxWindow* w : std::initializer_list<wxWindow*>{mRollLabel, mSpin, mUnit, mLength}) w->Enable(roll);
    // The unit is taken from the layout only on the first refresh, so later refreshes keep the
    // user's pick. Unit 2 gives index 1, and any value outside 1 to 2 is clamped into 0 to 1.
    if (mFirstRefresh) {
        mUnit->SetSelection(std::clamp(static_cast<int>(layout.GetUnit()) - 1, 0, 1));
        mFirstRefresh = false;
    }
    // The page count is clamped into the spinner's range, e.g. 0 shows as 1.
    mSpin->SetValue(std::clamp(static_cast<int>(layout.GetPageNum()), 1, 32767));
    ShowLength();
}

void CPaperPresetPage::ShowLength() {
    // std::max turns "no selection" (-1) into index 0, so the length is formatted in mm.
    mLength->SetLabel(Text(RollLengthNumber(mController.Layout().GetBannerLength(), std::max(0, mUnit->GetSelection()))));
}

}  // namespace vx
