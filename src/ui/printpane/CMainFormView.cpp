/*
 * Shows a scrolling pane of print settings in three folding sections: printer, paper, roll length
 * and orientation; colour profile; and a list of template settings. The constructor builds every
 * control at template dialog-unit positions and records their first rectangles. ArrangeSections
 * then places, shows or hides each control from those rectangles and the sections' open states,
 * and the pane moves its controls itself when scrolled. LoadDocumentSettings binds a layout, and
 * RefreshControls fills the controls from the printer manager and that layout. User edits pass
 * CanChange and then go through a fresh PrintSettingsChanges object whose hooks call back into the
 * pane. mMarks, shared with the controller and those objects, records which template rows changed.
 */
#include "ui/printpane/CMainFormView.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "model/CLayoutSetting.h"
#include "platform/system/Folders.h"
#include "platform/system/StringTable.h"
#include "printing/CPrinterManager.h"
#include "printing/OptionControls.h"
#include "printing/PrintSettingsPaneController.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "model/UndoStore.h"
#include "printing/PrintSettingsChanges.h"
#include "printing/PrinterQueries.h"
#include "printing/PrinterSetupServices.h"
#include "app/MorePrintSettings.h"
#include "dialogs/PrinterProfileCombo.h"
#include "dialogs/PrinterProfileText.h"
#include "colourmanagement/ProfileCatalogue.h"
#include "host/PrintPresetsDialog.h"
#include "host/Shell.h"
#include "host/LayoutView.h"
#include "ui/controls/COwnerDrawListCtrl.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/controls/DataPictures.h"
#include "ui/dialogs/DialogTexts.h"
#include "ui/printpane/CArrowSpin.h"
#include "ui/printpane/CSectionButton.h"

namespace {

// Dialog id under which DialogText looks up the pane's label and button texts.
constexpr int kPaneDialog = 253;
constexpr int kIconPortrait = 241;
constexpr int kIconLandscape = 242;
constexpr int kIconBlank = 255;
constexpr int kIconPencil = 256;
// Fill colour the constructor gives every section button.
const wxColour kSectionFill(0x28, 0x28, 0x28);

// Reads a picture from the data folder's icons directory by number, so id 241 loads icons/241.png.
wxBitmap Icon(int id) {
    return LoadDataBitmap(vx::DataFolder() / "icons" / (std::to_string(id) + ".png"));
}

// Every text shown in a control passes through here as UTF-8.
wxString U(const std::string& text) { return wxString::FromUTF8(text); }

}  // namespace

// The order of the steps matters: controls must exist before their rectangles are captured, and
// the rectangles before the first arrangement.
CMainFormView::CMainFormView(wxWindow* parent, vx::CPrinterManager* manager)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL | wxBORDER_SUNKEN),
      mManager(manager) {
    // Without a manager there is no controller, so mController stays null and LoadDocumentSettings
    // fills the template list itself.
    if (mManager) {
        vx::PrintSettingsPaneController::Hooks hooks;
        // The controller refreshes the pane through this hook instead of knowing the pane's
        // methods.
        hooks.refreshControls = [this](bool keepUnit) { RefreshControls(keepUnit); };
        mController = std::make_unique<vx::PrintSettingsPaneController>(*mManager, mMarks, hooks);
    }
    // Vertical scrolling steps one pixel at a time.
    SetScrollRate(0, 1);
    // A font wider than the template's would push the right column past the pane's edge.
    mScaleX = vx::PaneHorizontalScale(ConvertDialogToPixels(wxPoint(vx::kPaneTemplateWidth, 0)).x,
                                      std::max(0, wxSystemSettings::GetMetric(wxSYS_EDGE_X, this)));
    CreateControls();
    // The rectangles the sections fold from are those of the first show.
    for (int i = 0; i < vx::kPaneControlCount; ++i) {
        // mCaptured keeps these first-show rectangles; every later ArrangeSections works from
        // them, not from where the controls are now.
        const wxRect r = mControls[i]->GetRect();
        mCaptured[i] = {r.x, r.y, r.width, r.height};
    }
    for (CSectionButton* b : mSections) b->SetFillColor(kSectionFill);
    // State 1 counts as open in ArrangeSections, so the printer and template sections start open
    // and the colour section starts closed.
    mSections[0]->SetState(1);
    mSections[2]->SetState(1);
    ArrangeSections();
    // Cleared before the first list fill so no row starts with a pencil mark.
    mMarks.Clear();
    FillTemplateSettingsList();
    FillPrinterProfileCombo();
    EnableMoreButtons();
    // A new height can change which controls fit and the scroll range, so each resize arranges
    // again; Skip keeps the toolkit's own size handling.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        ArrangeSections();
        e.Skip();
    });
    // Clicks on the pane itself do nothing.
    Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent&) {});
    Bind(wxEVT_RIGHT_DOWN, [](wxMouseEvent&) {});
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
}

CMainFormView::~CMainFormView() = default;

// Converts dialog units to pixels and widens only x by mScaleX. For example, with mScaleX 1.25 a
// point that converts to (100, 40) becomes (125, 40), with the product truncated.
wxPoint CMainFormView::Dlu(int x, int y) const {
    const wxPoint p = ConvertDialogToPixels(wxPoint(x, y));
    return {int(p.x * mScaleX), p.y};
}
wxSize CMainFormView::DluSize(int w, int h) const {
    const wxSize s = ConvertDialogToPixels(wxSize(w, h));
    return {int(s.x * mScaleX), s.y};
}

// Builds every control into mControls at its template place in dialog units, takes labels from
// DialogText by control id, and binds the handlers.
void CMainFormView::CreateControls() {
    using namespace vx;
    auto text = [this](int id, int x, int y, int w, int h) -> wxWindow* {
        return new wxStaticText(this, id, DialogText(kPaneDialog, id), Dlu(x, y), DluSize(w, h), wxST_NO_AUTORESIZE);
    };
    auto choice = [this](int id, int x, int y, int w) {
        // Height -1 leaves the drop-down's height to the toolkit; only the width comes from dialog
        // units.
        auto* c = new wxChoice(this, id, Dlu(x, y), wxSize(DluSize(w, 12).x, -1));
        return c;
    };
    auto section = [this](int id, int x, int y) {
        // Section buttons are 8 by 8 units, and each click goes to OnSection.
        auto* b = new CSectionButton(this, id, Dlu(x, y), DluSize(8, 8));
        b->Bind(wxEVT_BUTTON, &CMainFormView::OnSection, this);
        return b;
    };
    // The toolkit's font is wider than the template's: the section titles take the line
    // they have to themselves, the labels the room up to their drop-downs.
    constexpr int kTitleWidth = 160;
    constexpr int kLabelWidth = 54;
    auto& c = mControls;
    // Section buttons sit both in mControls, for layout, and in mSections, for their open state.
    c[kPaneSection1Button] = mSections[0] = section(kSection1, 5, 5);
    c[kPaneSection1Title] = text(3786, 15, 5, kTitleWidth, 10);
    c[kPanePrinterLabel] = text(1044, 15, 21, kLabelWidth, 10);
    c[kPanePrinterCombo] = mPrinter = choice(kPrinterCombo, 70, 19, 107);
    c[kPaneSourceLabel] = text(1045, 15, 36, kLabelWidth, 10);
    c[kPaneSourceCombo] = mSource = choice(kSourceCombo, 70, 34, 107);
    c[kPanePaperLabel] = text(1046, 15, 51, kLabelWidth, 10);
    c[kPanePaperCombo] = mPaper = choice(kPaperCombo, 70, 49, 107);
    // The group box frames the length value, the spin buttons and the unit drop-down, which all
    // lie inside its rectangle.
    c[kPaneLengthGroup] = new wxStaticBox(this, kLengthGroup, DialogText(kPaneDialog, kLengthGroup), Dlu(70, 66),
                                          DluSize(107, 31));
    c[kPaneLengthValue] = mLength = new wxStaticText(this, kLengthValue, wxString(), Dlu(77, 80), DluSize(38, 8),
                                                     wxST_NO_AUTORESIZE | wxALIGN_RIGHT);
    // A little taller than the template's 14 units, so that each half takes a finger.
    c[kPaneLengthSpin] = mSpin = new CArrowSpin(this, kLengthSpin, Dlu(118, 74), DluSize(12, 18));
    c[kPaneUnitCombo] = mUnit = choice(kUnitCombo, 134, 77, 35);
    c[kPaneMediaLabel] = text(1047, 15, 103, kLabelWidth, 10);
    c[kPaneMediaCombo] = mMedia = choice(kMediaCombo, 70, 101, 107);
    c[kPaneOrientationLabel] = text(3630, 15, 120, kLabelWidth, 10);
    c[kPanePortrait] = mPortrait =
        new wxBitmapToggleButton(this, kPortrait, Icon(kIconPortrait), Dlu(70, 120), DluSize(18, 21));
    c[kPaneLandscape] = mLandscape =
        new wxBitmapToggleButton(this, kLandscape, Icon(kIconLandscape), Dlu(92, 120), DluSize(18, 21));
    c[kPaneMorePrint] = new wxButton(this, kMorePrint, DialogText(kPaneDialog, kMorePrint), Dlu(134, 143),
                                     DluSize(43, 14));
    c[kPaneSeparator1] = new wxStaticLine(this, 3793, Dlu(5, 157), DluSize(172, 2));
    c[kPaneSection2Button] = mSections[1] = section(kSection2, 5, 162);
    c[kPaneSection2Title] = text(3787, 15, 162, kTitleWidth, 8);
    c[kPaneProfileLabel] = text(1049, 15, 177, kLabelWidth, 10);
    c[kPaneProfileCombo] = mProfile = choice(kProfileCombo, 70, 174, 107);
    c[kPaneMoreColour] = new wxButton(this, kMoreColour, DialogText(kPaneDialog, kMoreColour), Dlu(134, 193),
                                      DluSize(43, 14));
    c[kPaneSeparator2] = new wxStaticLine(this, 3794, Dlu(5, 207), DluSize(172, 2));
    c[kPaneSection3Button] = mSections[2] = section(kSection3, 5, 212);
    c[kPaneSection3Title] = text(3788, 15, 212, kTitleWidth, 8);
    auto* list = new COwnerDrawListCtrl(this, kTemplateList, Dlu(15, 225), DluSize(162, 161),
                                        wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    list->SetShowsSelectionAlways(true);
    c[kPaneTemplateList] = mList = list;
    // The note is wrapped to its own width so a long text breaks into lines within the box.
    auto* note = new wxStaticText(this, 3918, DialogText(kPaneDialog, 3918), Dlu(16, 392), DluSize(162, 31),
                                  wxST_NO_AUTORESIZE);
    note->Wrap(DluSize(162, 31).x);
    c[kPanePencilNote] = note;

    c[kPaneMorePrint]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMorePrintSettings(); });
    c[kPaneMoreColour]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOutputColor(); });
    mProfile->Bind(wxEVT_CHOICE, &CMainFormView::OnProfileChoice, this);

    // Index 0 is millimetres and index 1 inches; FillPrinterControls and ShowLength both rely on
    // this order.
    mUnit->Append(U(vx::LoadString(vx::IDS_UNIT_MM)));
    mUnit->Append(U(vx::LoadString(vx::IDS_UNIT_INCH)));
    // Narrowed with the pane, the toolkit's drop-down would show "..." for its unit: it
    // takes the room it needs to the left, up to the spin buttons.
    if (const int need = mUnit->GetBestSize().x; need > mUnit->GetSize().x) {
        const wxRect unit = mUnit->GetRect();
        // The right edge stays fixed and the left edge moves left, but no further than 3 pixels
        // past the spin buttons. For example, with right edge 200, need 60 and spin right 150:
        // left = max(153, 141) = 153, so the width becomes 48.
        const int left = std::max(mSpin->GetRect().GetRight() + 3, unit.GetRight() + 1 - need);
        mUnit->SetSize(left, unit.y, unit.GetRight() + 1 - left, unit.height);
    }
    // This range matches the clamp FillPrinterControls applies to the page number.
    mSpin->SetRange(1, 32767);
    mSpin->SetValue(1);

    // Image 0 is blank and image 1 is the pencil; FillTemplateSettingsList gives marked rows image
    // 1.
    auto* images = new wxImageList(16, 16, true, 4);
    images->Add(Icon(kIconBlank));
    images->Add(Icon(kIconPencil));
    mList->AssignImageList(images, wxIMAGE_LIST_SMALL);
    const int edge = wxSystemSettings::GetMetric(wxSYS_EDGE_X, this);
    // Two equal columns share the list width less both edges; a width of 300 with an edge of 2
    // gives (300 - 4) / 2 = 148 each.
    const int half = (mList->GetSize().x - 2 * std::max(edge, 0)) / 2;
    mList->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, half);
    mList->InsertColumn(1, wxString(), wxLIST_FORMAT_LEFT, half);
    AddListCellToolTips(mList);

    // The four combos share one handler, which tells them apart by the event's sender.
    for (wxChoice* ch : {mPrinter, mSource, mPaper, mMedia}) ch->Bind(wxEVT_CHOICE, &CMainFormView::OnPaperChoice, this);
    mPortrait->Bind(wxEVT_TOGGLEBUTTON, &CMainFormView::OnOrientation, this);
    mLandscape->Bind(wxEVT_TOGGLEBUTTON, &CMainFormView::OnOrientation, this);
    mUnit->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // keepUnit true stops the refresh from resetting the drop-down to the layout's unit, so
        // the new choice stays and only the shown length changes.
        RefreshControls(true);
        if (vx::ApplicationState* app = vx::HostService<vx::ApplicationState>()) app->GetUndoStore().ClearUndo();
    });
    // Each spin step builds its own PrintSettingsChanges; CanChange is checked first because
    // Changes dereferences the manager.
    mSpin->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent&) {
        if (CanChange()) Changes()->Spin(1);
    });
    mSpin->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent&) {
        if (CanChange()) Changes()->Spin(-1);
    });
    // Arrow keys on the orientation buttons switch and apply at once.
    for (wxBitmapToggleButton* b : {mPortrait, mLandscape})
        b->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            switch (e.GetKeyCode()) {
            case WXK_LEFT:
            case WXK_UP:
            case WXK_RIGHT:
            case WXK_DOWN: {
                // Any arrow key flips the choice: from portrait it goes to landscape, and from
                // anywhere else to portrait.
                const bool toLandscape = FindFocus() == mPortrait;
                (toLandscape ? mLandscape : mPortrait)->SetFocus();
                ApplyOrientation(toLandscape ? 2 : 1);
                // Returning without Skip consumes the key, so the toolkit's arrow-key focus
                // navigation does not run as well.
                return;
            }
            default: e.Skip();
            }
        });
}

// Only state 1 counts as open; every other state closes its section.
void CMainFormView::ArrangeSections() {
    const std::array<bool, 3> expanded{mSections[0]->GetState() == 1, mSections[1]->GetState() == 1,
                                       mSections[2]->GetState() == 1};
    vx::PaneMetrics metrics;
    metrics.clientHeight = GetClientSize().y;
    metrics.edgeWidth = std::max(0, wxSystemSettings::GetMetric(wxSYS_EDGE_X, this));
    metrics.scrollBarHeight = std::max(0, wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this));
    mArranged = vx::ArrangeSections(mCaptured, expanded, metrics);
    // The scrolled position of the origin keeps the current scroll offset when controls are placed
    // again.
    mOrigin = CalcScrolledPosition(wxPoint(0, 0));
    PlaceControls();
    // Controls of closed sections are hidden rather than destroyed, so reopening a section only
    // shows them again.
    for (int i = 0; i < vx::kPaneControlCount; ++i) mControls[i]->Show(mArranged.places[i].visible);
    // The virtual size from the arrangement sets the scroll range.
    SetVirtualSize(mArranged.scrollWidth, mArranged.scrollHeight);
    Refresh();
}

// Each control goes to the origin plus its arranged offset; both ArrangeSections and ScrollWindow
// place controls through here.
void CMainFormView::PlaceControls() {
    for (int i = 0; i < vx::kPaneControlCount; ++i)
        mControls[i]->Move(mOrigin.x + mArranged.places[i].x, mOrigin.y + mArranged.places[i].y);
}

void CMainFormView::ScrollWindow(int dx, int dy, const wxRect*) {
    // The toolkit's scroll moves the closed sections' hidden controls as well, and
    // complains of every one: the pane moves its controls itself. (The scroll position
    // may change only after this call: the step is what counts.)
    if (dx == 0 && dy == 0) return;
    // mOrigin adds up the steps, so later placements keep controls at their arranged offset from
    // the scrolled origin.
    mOrigin += wxPoint(dx, dy);
    PlaceControls();
    Refresh();
}

void CMainFormView::OnSection(wxCommandEvent& event) {
    auto* button = dynamic_cast<CSectionButton*>(event.GetEventObject());
    if (!button) return;
    // An open section (state 1) closes to state 3; any other state opens to 1.
    button->SetState(button->GetState() == 1 ? 3 : 1);
    ArrangeSections();
}

void CMainFormView::LoadDocumentSettings(vx::CLayoutSetting& layout) {
    // The pane keeps only a pointer; every later refresh and change reads the layout through it.
    mLayout = &layout;
    // If there is no controller, or the controller's load returns false, the template list is
    // filled here.
    if (!mController || !mController->LoadDocumentSettings(layout)) FillTemplateSettingsList();
}

void CMainFormView::OnBindingSettled() { vx::OnBindingSettled(mLayout); }

void CMainFormView::OnUpdate(int hint) {
    // Every other hint is ignored.
    if (hint == vx::kHintLayoutChanged) RefreshControls(true);
}

void CMainFormView::RefreshControls(bool keepUnit) {
    // With no layout bound, none of the controls are touched.
    if (!mLayout) return;
    UpdateToolBarPicture();
    FillPrinterControls(keepUnit);
    UpdateProfileCombo();
    UpdateTemplateSettingsText(*mLayout);
    EnableMoreButtons();
}

void CMainFormView::UpdateToolBarPicture() {
    vx::Shell* shell = vx::HostService<vx::Shell>();
    if (!shell || !mLayout) return;
    // Our own mapping of the model classes 1, 2 and 3 to the three toolbar pictures.
    const int modelClass = std::clamp(vx::GetPrinterModelClass(mLayout->Texts().printerModel), 1, 3);
    shell->SetPrintToolBarPicture(393 + modelClass);
}

void CMainFormView::EnableMoreButtons() {
    // More print settings needs a layout, a manager and the presets dialog service; the colour
    // button needs only the setup services.
    mControls[vx::kPaneMorePrint]->Enable(mLayout && mManager && vx::HostService<vx::PrintPresetsDialog>());
    mControls[vx::kPaneMoreColour]->Enable(vx::HostService<vx::PrinterSetupServices>() != nullptr);
}

// Refreshes the pane first, then asks the shell's view of the same layout, if it finds one, to
// redraw.
void CMainFormView::UpdateViews(int hint) {
    OnUpdate(hint);
    if (vx::Shell* shell = vx::HostService<vx::Shell>())
        if (vx::LayoutView* view = mLayout ? shell->FindLayoutView(*mLayout) : nullptr) view->Invalidate();
}

namespace {
// The active document's layout, else the application's default one.
vx::CLayoutSetting* ProfileLayout() {
    // Returns null when there is no application state or when looking up the default layout
    // throws.
    vx::ApplicationState* app = vx::HostService<vx::ApplicationState>();
    if (!app) return nullptr;
    if (vx::CLayoutSetting* active = app->ActiveLayoutSlot()) return active;
    try {
        return &app->DefaultLayoutSetting();
    } catch (const std::exception&) {
        return nullptr;
    }
}
}  // namespace

void CMainFormView::FillPrinterProfileCombo() {
    vx::CLayoutSetting* layout = mLayout ? mLayout : ProfileLayout();
    const std::string recommended =
        layout ? vx::GetRecommendedProfileName(*layout) : std::string(vx::kDefaultRgbProfileFile);
    mProfiles = vx::BuildPrinterProfileList(recommended);
    // Freeze and Thaw keep the drop-down from redrawing once per appended entry.
    mProfile->Freeze();
    mProfile->Clear();
    for (const vx::ProfileEntry& e : mProfiles.Entries()) mProfile->Append(U(e.description));
    mProfile->Thaw();
}

void CMainFormView::UpdateProfileCombo() {
    // The pane keeps serving its own document's layout; an unbound pane takes the
    // active or the default layout.
    vx::CLayoutSetting* layout = mLayout ? mLayout : ProfileLayout();
    if (!layout) return;
    if (mProfiles.Empty()) FillPrinterProfileCombo();
    // Entry 0's file name follows the layout's recommended profile on every refresh, even when the
    // list is not rebuilt.
    mProfiles.SetFileName(0, vx::GetRecommendedProfileName(*layout));
    // An unbound pane adopts the layout it found here, and the controller is rebound to it so both
    // serve the same layout.
    if (layout != mLayout) {
        mLayout = layout;
        if (mController) mController->Rebind(layout);
    }
    // The helper decides both the selected entry and whether the drop-down can be used at all.
    const vx::PrinterProfileSelection selection = vx::SelectLayoutPrinterProfile(*layout, mProfiles);
    mProfile->SetSelection(selection.index);
    mProfile->Enable(selection.enabled);
}

void CMainFormView::OnProfileChoice(wxCommandEvent&) {
    if (!mLayout) return;
    // After the choice is applied, the pane and the layout's view are refreshed and the layout is
    // marked dirty.
    vx::ApplyPrinterProfileChoice(*mLayout, mProfiles, mProfile->GetSelection());
    RefreshControls(true);
    UpdateViews(vx::kHintLayoutChanged);
    mLayout->SetDirty(1);
}

void CMainFormView::SelectFirstProfile() {
    if (mProfile->GetCount() > 0) mProfile->SetSelection(0);
    RefreshControls(true);
}

void CMainFormView::OnMorePrintSettings() {
    vx::PrintPresetsDialog* dialog = vx::HostService<vx::PrintPresetsDialog>();
    // CanChange guarantees the manager and layout dereferenced below are present and belong
    // together.
    if (!dialog || !CanChange()) return;
    vx::MorePrintSettingsHooks hooks;
    hooks.refreshControls = [this](bool keepUnit) { RefreshControls(keepUnit); };
    hooks.updateViews = [this](int hint) { UpdateViews(hint); };
    hooks.redrawLayout = [this] { UpdateViews(0); };
    hooks.clearUndo = [] {
        if (vx::ApplicationState* app = vx::HostService<vx::ApplicationState>()) app->GetUndoStore().ClearUndo();
    };
    vx::RunMorePrintSettings(*dialog, *mManager, *mLayout, mMarks, hooks);
}

void CMainFormView::OnOutputColor() {
    vx::PrinterSetupServices* services = vx::HostService<vx::PrinterSetupServices>();
    // Nothing refreshes unless the service exists and its dialog returns true.
    if (!services || !services->RunOutputColorDialog()) return;
    Refresh();
    RefreshControls(true);
    UpdateViews(vx::kHintLayoutChanged);
}

void CMainFormView::FillPrinterControls(bool keepUnit) {
    if (!mLayout) return;
    // Combos come from the manager only when it is bound to this pane's layout; otherwise only the
    // orientation buttons are set from the layout.
    if (mManager && mManager->GetLayout() == mLayout) {
        using vx::OptionControl;
        vx::OptionControls controls;
        // Marks the six controls present so FillOptionCombos reports a state for each of them.
        for (OptionControl o : {OptionControl::Printer, OptionControl::PaperSource, OptionControl::PaperSize,
                                OptionControl::Media, OptionControl::Orientation1, OptionControl::Orientation2})
            controls[o].present = true;
        mManager->FillOptionCombos(controls);
        // ApplyChoice indexes mChoiceData by the OptionControl value, while this loop uses
        // position i, so these four must keep the enum's order starting at 0.
        const std::array<std::pair<OptionControl, wxChoice*>, 4> combos{{{OptionControl::Printer, mPrinter},
                                                                         {OptionControl::PaperSource, mSource},
                                                                         {OptionControl::PaperSize, mPaper},
                                                                         {OptionControl::Media, mMedia}}};
        for (size_t i = 0; i < combos.size(); ++i) {
            const vx::OptionControlState& s = controls[combos[i].first];
            wxChoice* choice = combos[i].second;
            // Only combos the manager filled are rebuilt, and mChoiceData[i] is kept parallel to
            // their items. Enable and check are applied only where the manager supplied a value.
            if (s.filled) {
                choice->Clear();
                mChoiceData[i].clear();
                for (const vx::ComboItem& item : s.items) {
                    choice->Append(U(item.text));
                    mChoiceData[i].push_back(item.data);
                }
                choice->SetSelection(s.selection);
            }
            if (s.enabled) choice->Enable(*s.enabled);
        }
        const vx::OptionControlState& portrait = controls[OptionControl::Orientation1];
        const vx::OptionControlState& landscape = controls[OptionControl::Orientation2];
        if (portrait.checked) mPortrait->SetValue(*portrait.checked);
        if (landscape.checked) mLandscape->SetValue(*landscape.checked);
        if (portrait.enabled) mPortrait->Enable(*portrait.enabled);
        if (landscape.enabled) mLandscape->Enable(*landscape.enabled);
    } else {
        // Orientation 1 is portrait; any other value shows landscape.
        mPortrait->SetValue(mLayout->GetOrientation() == 1);
        mLandscape->SetValue(mLayout->GetOrientation() != 1);
    }
    // A non-zero banner value means roll paper, and only then are the length controls usable.
    const bool roll = mLayout->GetBanner() != 0;
    for (int i : {vx::kPaneLengthGroup, vx::kPaneUnitCombo, vx::kPaneLengthValue, vx::kPaneLengthSpin})
        mControls[i]->Enable(roll);
    // Unit 2 selects inches (index 1); every other unit selects millimetres.
    if (!keepUnit) mUnit->SetSelection(mLayout->GetUnit() == 2 ? 1 : 0);
    // Only the low 16 bits are used, clamped to the spin range: 0x10005 gives 5, 0 gives 1, and
    // 40000 gives 32767.
    mSpin->SetValue(std::clamp(static_cast<int>(mLayout->GetPageNum() & 0xFFFF), 1, 32767));
    ShowLength();
}

void CMainFormView::ShowLength() {
    if (!mLayout) return;
    // Selection 0 formats in millimetres; any other value, including -1 for no selection, formats
    // as inches.
    mLength->SetLabel(vx::RollLengthNumber(mLayout->GetBannerLength(), mUnit->GetSelection() == 0 ? 0 : 1));
}

void CMainFormView::UpdateTemplateSettingsText(const vx::CLayoutSetting& layout) {
    vx::UpdateTemplateSettingsInfo(layout);
    FillTemplateSettingsList();
}

void CMainFormView::FillTemplateSettingsList() {
    const auto rows = vx::FillTemplateSettingsList(mMarks, mLayout);
    mList->Freeze();
    mList->DeleteAllItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Marked rows show the pencil picture at image index 1.
        const long item = mList->InsertItem(static_cast<long>(i), U(rows[i].name), rows[i].marked ? 1 : 0);
        mList->SetItem(item, 1, U(rows[i].value));
    }
    mList->Thaw();
}

void CMainFormView::SetTemplateChangeMark(vx::TemplateChangeMark mark) {
    mMarks.Mark(vx::TemplateSettingRowOf(mark));
}

// Drops every pencil mark and redraws the list without them.
void CMainFormView::ResetFormViewInfo() {
    mMarks.Clear();
    FillTemplateSettingsList();
}

void CMainFormView::OnPaperChoice(wxCommandEvent& event) {
    using vx::OptionControl;
    // A sender that is not one of the four combos, or not a wxChoice, is ignored.
    wxChoice* choice = dynamic_cast<wxChoice*>(event.GetEventObject());
    if (choice == mPrinter) ApplyChoice(OptionControl::Printer, choice);
    else if (choice == mSource) ApplyChoice(OptionControl::PaperSource, choice);
    else if (choice == mPaper) ApplyChoice(OptionControl::PaperSize, choice);
    else if (choice == mMedia) ApplyChoice(OptionControl::Media, choice);
}

// Builds a new changes object for each user action, wired back to the pane's marks, refresh and
// views. It dereferences mManager, so callers check CanChange first.
std::unique_ptr<vx::PrintSettingsChanges> CMainFormView::Changes() {
    vx::PrintSettingsChanges::Hooks hooks;
    hooks.markRow = [this](int row) { mMarks.Mark(row); };
    hooks.refreshControls = [this](bool keepUnit) { RefreshControls(keepUnit); };
    hooks.updateViews = [this](int hint) { UpdateViews(hint); };
    hooks.clearUndo = [] {
        if (vx::ApplicationState* app = vx::HostService<vx::ApplicationState>()) app->GetUndoStore().ClearUndo();
    };
    hooks.focusOrientation = [this](int orientation) { (orientation == 1 ? mPortrait : mLandscape)->SetFocus(); };
    return std::make_unique<vx::PrintSettingsChanges>(*mManager, mMarks, hooks);
}

// True only when a layout is bound and the manager is working on that same layout.
bool CMainFormView::CanChange() const { return mLayout && mManager && mManager->GetLayout() == mLayout; }

void CMainFormView::ApplyChoice(vx::OptionControl control, wxChoice* choice) {
    if (!CanChange()) return;
    const size_t index = static_cast<size_t>(control);
    const int selection = choice->GetSelection();
    // A selection of -1 or past the stored data is dropped without any change.
    if (selection < 0 || static_cast<size_t>(selection) >= mChoiceData[index].size()) return;
    const int32_t value = mChoiceData[index][selection];
    auto changes = Changes();
    switch (control) {
    // The printer is applied by its shown name; the other options use the stored item data.
    case vx::OptionControl::Printer: changes->ApplyPrinter(choice->GetString(selection).utf8_string()); break;
    case vx::OptionControl::PaperSource: changes->ApplyOption(vx::PaneOption::PaperSource, value); break;
    case vx::OptionControl::PaperSize: changes->ApplyOption(vx::PaneOption::PaperSize, value); break;
    // Only Media reaches this case from OnPaperChoice.
    default: changes->ApplyOption(vx::PaneOption::Media, value); break;
    }
    RefreshControls(true);
}

void CMainFormView::OnOrientation(wxCommandEvent& event) {
    // The portrait button's id gives orientation 1; every other id gives 2.
    ApplyOrientation(event.GetId() == kPortrait ? 1 : 2);
}

void CMainFormView::ApplyOrientation(int orientation) {
    // The buttons show the choice even when no change can be applied; the refresh below then
    // resets them from the manager or the layout.
    mPortrait->SetValue(orientation == 1);
    mLandscape->SetValue(orientation != 1);
    if (CanChange()) Changes()->ApplyOption(vx::PaneOption::Orientation, orientation);
    if (mLayout) RefreshControls(true);
}
