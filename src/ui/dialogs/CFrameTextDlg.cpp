/*
 * Holds the controls the frame-text dialogs have in common and keeps them in step with one
 * FrameTextController, which the dialog owns and which holds all of the edited state. A derived
 * dialog creates its own controls, then calls Finish to lay everything out and set the Tab order.
 * On init the font and size lists are filled, the derived InitController receives the font faces,
 * and the controls are loaded from the controller. Each later change goes to the controller first,
 * and then the controls or the sample are redrawn from it. OK hands over the font and size choices
 * and calls the derived Accept.
 */
#include "ui/dialogs/CFrameTextDlg.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "dialogs/FrameTextRules.h"
#include "dialogs/FrameTextSample.h"
#include "host/FatalError.h"
#include "ui/SurfacePainter.h"
#include "ui/controls/CDisabledItemCombo.h"
#include "ui/controls/CFontComboBox.h"
#include "ui/controls/CFontComboBoxBase.h"
#include "ui/controls/CIconButton.h"
#include "ui/controls/ColourSwatchButton.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/dialogs/DialogTexts.h"

namespace vx {
namespace {

using F = dialogs::FrameTextController;
using namespace dialog_support;
// Indexed alike with mAlign: button i gets id kAlignIds[i] and icon kAlignIcons[i], and its click
// passes i to SetAlign.
constexpr int kAlignIds[] = {F::kAlignLeft, F::kAlignCentre, F::kAlignRight};
constexpr int kAlignIcons[] = {158, 159, 160};

}  // namespace

CFrameTextDlg::CFrameTextDlg(wxWindow* parent, int dialogId, std::unique_ptr<F> controller)
    : wxDialog(parent, wxID_ANY, DialogText(dialogId, 0)), mController(std::move(controller)), mDialogId(dialogId) {
    mFont = new CFontComboBox(this, F::kFont, wxDefaultPosition, wxSize(180, -1));
    mSize = new CFontComboBoxBase(this, F::kSize, wxDefaultPosition, wxSize(110, -1), wxCB_READONLY);
    FitWidth(mSize, dialogs::FontSizeEntries());
    mPosition = new CDisabledItemCombo(this, F::kPosition, wxDefaultPosition, wxSize(110, -1));
    FitWidth(mPosition, dialogs::SideEntries());
    mColour = new ColourSwatchButton(this, F::kColour, *wxBLACK, SharedColourChooser());
    mUpsideDown = new wxCheckBox(this, F::kUpsideDown, DialogText(dialogId, F::kUpsideDown));
    for (size_t i = 0; i < mAlign.size(); ++i) {
        mAlign[i] = new CIconButton(this, kAlignIds[i], wxString(), wxDefaultPosition, wxSize(28, 28));
        mAlign[i]->SetIconsById(kAlignIcons[i], 0);
        mAlign[i]->SetCheckBoxMode(true);
        // ShowState rechecks the buttons from the controller's Align, so only the button at that
        // index stays checked, even after a click on an already checked one.
        mAlign[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) {
            RunGuarded([&] {
                mController->SetAlign(int(i));
                ShowState();
            });
        });
    }
    // The sample's text stands whole on every side, in the font the system has for it.
    const auto [sampleWidth, sampleHeight] = dialogs::FrameTextSampleSize(mController->Sample().text, 260, 200);
    mSample = new wxPanel(this, F::kSample, wxDefaultPosition, wxSize(sampleWidth, sampleHeight));
    PrepareSurfaceWindow(*mSample);
    mSample->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaintSample(); });

    // Bound through member functions rather than lambdas, so that the destructor can Unbind
    // exactly these handlers.
    mPosition->Bind(wxEVT_COMBOBOX, &CFrameTextDlg::OnPositionChosen, this);
    mPosition->Bind(wxEVT_COMBOBOX_DROPDOWN, &CFrameTextDlg::OnPositionDropDown, this);
    mFont->Bind(wxEVT_COMBOBOX_DROPDOWN, &CFrameTextDlg::OnFontDropDown, this);
    // The upside-down switch and the colour only change the sample, so they refresh it without a
    // full ShowState.
    mUpsideDown->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        RunGuarded([&] {
            mController->SetUpsideDown(e.IsChecked());
            mSample->Refresh();
        });
    });
    mColour->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        RunGuarded([&] {
            mController->SetColour(FromWx(mColour->GetColour()));
            mSample->Refresh();
        });
    });
    Bind(wxEVT_INIT_DIALOG, &CFrameTextDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CFrameTextDlg::OnOk, this, wxID_OK);
}

// Measures every entry in the control's font, adds 6 pixels, and asks the control for the size
// that holds that text. The minimum width only grows and never shrinks, and the minimum height is
// kept. For example, a widest entry of 80 pixels asks for the size of an 86-pixel text.
void CFrameTextDlg::FitWidth(wxControl* control, const std::vector<std::string>& entries) {
    // The field shows its longest entry whole, beside its arrow.
    int widest = 0;
    for (const std::string& e : entries) widest = std::max(widest, control->GetTextExtent(Wx(e)).x);
    const wxSize fit = control->GetSizeFromTextSize(widest + 6);  // the entry's own indent
    if (fit.x > control->GetMinSize().x) control->SetMinSize(wxSize(fit.x, control->GetMinSize().y));
}

CFrameTextDlg::~CFrameTextDlg() {
    // The drop-downs close their open lists as they go, after this part is gone.
    mPosition->Unbind(wxEVT_COMBOBOX, &CFrameTextDlg::OnPositionChosen, this);
    mPosition->Unbind(wxEVT_COMBOBOX_DROPDOWN, &CFrameTextDlg::OnPositionDropDown, this);
    mFont->Unbind(wxEVT_COMBOBOX_DROPDOWN, &CFrameTextDlg::OnFontDropDown, this);
}

// The chosen index goes to the controller; ShowState then selects the controller's position again
// if it kept a different one.
void CFrameTextDlg::OnPositionChosen(wxCommandEvent& event) {
    RunGuarded([&] {
        mController->ChoosePosition(event.GetSelection());
        ShowState();
    });
}

void CFrameTextDlg::OnPositionDropDown(wxCommandEvent& event) {
    FitComboDropDownWidth(mPosition);
    // Skip lets the combo go on to open its list once its width is set.
    event.Skip();
}

void CFrameTextDlg::OnFontDropDown(wxCommandEvent& event) {
    SetComboDroppedWidth(mFont);
    event.Skip();
}

// Called by the derived dialog once its own controls exist. own sits at the top of the left
// column, the display and font groups follow, and the sample stands to their right.
void CFrameTextDlg::Finish(wxSizer* own, const wxString& displayTitle, const wxString& pointsText,
                           const wxString& noteText) {
    auto* display = new wxStaticBoxSizer(wxVERTICAL, this, displayTitle);
    // Two columns with 6-pixel rows and 8-pixel columns; the empty cell keeps the upside-down
    // switch in the second column, under the position field.
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    auto label = [this](const wxString& t) { return new wxStaticText(this, wxID_ANY, t); };
    // Dialog 271 keeps these labels at other text indices than the other dialog ids, so each label
    // picks its index by mDialogId.
    grid->Add(label(DialogText(mDialogId, mDialogId == 271 ? -2 : -4)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mPosition);
    grid->AddSpacer(0);
    grid->Add(mUpsideDown);
    grid->Add(label(DialogText(mDialogId, mDialogId == 271 ? -9 : -5)), 0, wxALIGN_CENTER_VERTICAL);
    auto* align = new wxBoxSizer(wxHORIZONTAL);
    for (CIconButton* b : mAlign) align->Add(b, 0, wxRIGHT, 2);
    grid->Add(align);
    display->Add(grid, 0, wxALL, 4);

    auto* font = new wxStaticBoxSizer(wxVERTICAL, this, DialogText(mDialogId, mDialogId == 271 ? -4 : -6));
    auto* fontGrid = new wxFlexGridSizer(2, 6, 8);
    fontGrid->Add(label(DialogText(mDialogId, mDialogId == 271 ? -5 : -7)), 0, wxALIGN_CENTER_VERTICAL);
    fontGrid->Add(mFont);
    fontGrid->Add(label(DialogText(mDialogId, mDialogId == 271 ? -6 : -8)), 0, wxALIGN_CENTER_VERTICAL);
    auto* size = new wxBoxSizer(wxHORIZONTAL);
    size->Add(mSize, 0, wxRIGHT, 4);
    size->Add(label(pointsText), 0, wxALIGN_CENTER_VERTICAL);
    fontGrid->Add(size);
    fontGrid->Add(label(DialogText(mDialogId, mDialogId == 271 ? -7 : -10)), 0, wxALIGN_CENTER_VERTICAL);
    fontGrid->Add(mColour);
    font->Add(fontGrid, 0, wxALL, 4);

    auto* sample = new wxBoxSizer(wxVERTICAL);
    sample->Add(label(DialogText(mDialogId, mDialogId == 271 ? -10 : -1)), 0, wxBOTTOM, 4);
    sample->Add(mSample);

    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(vx::dialog_support::DefaultOkButton(this, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Abbrechen"));
    buttons->Realize();

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(own, 0, wxEXPAND | wxBOTTOM, 8);
    left->Add(display, 0, wxEXPAND | wxBOTTOM, 8);
    left->Add(font, 0, wxEXPAND);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 0, wxRIGHT, 12);
    columns->Add(sample);
    auto* note = label(noteText);
    note->Wrap(460);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(columns, 0, wxALL, 10);
    top->Add(note, 0, wxLEFT | wxRIGHT, 10);
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    // Runs after SetSizerAndFit because the OK and Cancel buttons are ordered by their laid-out x
    // positions.
    OrderTabs(own);
}

void CFrameTextDlg::OrderTabs(wxSizer* own) {
    // The shared controls were made before the dialog's own ones: Tab goes the way the
    // dialog shows them, its own controls first, then the display, the font, the buttons.
    std::vector<wxWindow*> order;
    // Walks the own sizer depth first, in the order its items were added, taking windows and going
    // into nested sizers.
    std::function<void(wxSizer*)> collect = [&](wxSizer* sizer) {
        for (wxSizerItem* item : sizer->GetChildren()) {
            if (item->IsWindow()) order.push_back(item->GetWindow());
            else if (item->IsSizer()) collect(item->GetSizer());
        }
    };
    collect(own);
    order.insert(order.end(), {mPosition, mUpsideDown});
    order.insert(order.end(), mAlign.begin(), mAlign.end());
    order.insert(order.end(), {mFont, mSize, mColour});
    std::vector<wxWindow*> buttons = {FindWindow(wxID_OK), FindWindow(wxID_CANCEL)};
    // Sorting by x makes Tab reach the buttons left to right, in whatever order the standard
    // button sizer placed them.
    std::sort(buttons.begin(), buttons.end(),
              [](wxWindow* a, wxWindow* b) { return a->GetPosition().x < b->GetPosition().x; });
    order.insert(order.end(), buttons.begin(), buttons.end());
    // Chains each window after the one before it, so the first collected window leads and the
    // buttons come last.
    for (size_t i = 1; i < order.size(); ++i) order[i]->MoveAfterInTabOrder(order[i - 1]);
    // The sample is a picture, not a control.
    mSample->DisableFocusFromKeyboard();
    mSample->SetCanFocus(false);
}

void CFrameTextDlg::OnInitDialog(wxInitDialogEvent&) {
    RunGuarded([&] {
        // The font list is filled first because InitController receives its faces in list order,
        // and FontIndex later selects by that same order.
        mFont->FillFonts();
        std::vector<std::string> faces;
        for (unsigned i = 0; i < mFont->GetCount(); ++i) faces.push_back(Utf8(mFont->GetString(i)));
        FillEntries(*mSize, dialogs::FontSizeEntries());
        if (!InitController(faces)) {
            // When InitController fails the dialog ends as cancelled; EndModal is deferred with
            // CallAfter, so it runs from the event loop after this init handler returns.
            CallAfter([this] { EndModal(wxID_CANCEL); });
            return;
        }
        SetTitle(Wx(mController->Title(Utf8(DialogText(mDialogId, 0)))));
        // A negative FontIndex leaves the font list without a selection.
        if (mController->FontIndex() >= 0) mFont->SetSelection(mController->FontIndex());
        mSize->SetSelection(mController->SizeIndex());
        FillEntries(*mPosition, dialogs::SideEntries());
        for (unsigned i = 0; i < mPosition->GetCount(); ++i)
            mPosition->SetItemData(i, int(i) == mController->DisabledPosition() ? 0 : 1);
        mColour->SetColour(ToWx(mController->Colour()));
        mUpsideDown->SetValue(mController->UpsideDown());
        ShowState();
    });
}

void CFrameTextDlg::ShowState() {
    for (size_t i = 0; i < mAlign.size(); ++i) mAlign[i]->SetChecked(int(i) == mController->Align());
    if (mPosition->GetSelection() != mController->Position()) mPosition->Select(mController->Position());
    // The derived dialog's hook for its own controls runs before the sample is redrawn.
    ShowOwnState();
    mSample->Refresh();
}

void CFrameTextDlg::OnPaintSample() {
    // The paint DC is made before and outside RunGuarded, so the paint event is served even when
    // rendering fails; an invalid surface leaves the panel undrawn.
    wxPaintDC dc(mSample);
    RunGuarded([&] {
        const wxSize size = mSample->GetClientSize();
        const gfx::ImageSurface surface = dialogs::RenderFrameTextSample(size.x, size.y, mController->Sample());
        if (surface.Valid()) PaintSurface(dc, surface, 0, 0);
    });
}

void CFrameTextDlg::OnOk(wxCommandEvent&) {
    RunGuarded([&] {
        // No handler here passes font or size changes on, so their choices are read here, before
        // Accept writes the layout. A size with no selection (-1) counts as entry 0.
        mController->SelectFont(mFont->GetSelection());
        mController->SelectSize(mSize->GetSelection() < 0 ? 0 : mSize->GetSelection());
        Accept();
        EndModal(wxID_OK);
    });
}

}  // namespace vx
