/*
 * Edits the header and footer of a layout through a HeaderFooterController that holds a copy of
 * the layout's settings. The two areas are built by one routine from their own id sets, and a
 * single font group below them holds face, size, style, justification, line height and colour.
 * Typed texts, ticks and choices reach the controller as they happen, and ShowArea and ShowStyle
 * then redraw controls from the controller's state. OK passes the final texts and lets the
 * controller accept or name a field to focus. The opener copies the settings back after pushing an
 * undo step.
 */
#include "ui/dialogs/CHeaderFooterDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/FontList.h"
#include "dialogs/FrameTextRules.h"
#include "host/FatalError.h"
#include "model/UndoStore.h"
#include "platform/system/StringTable.h"
#include "ui/controls/CFontComboBox.h"
#include "ui/controls/CFontComboBoxBase.h"
#include "ui/controls/CIconButton.h"
#include "ui/controls/CNumEdit.h"
#include "ui/controls/ColourSwatchButton.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/dialogs/DialogTexts.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {
namespace {

using H = dialogs::HeaderFooterController;
using namespace dialog_support;
// Text table id for this dialog: the title is index 0, labels use negative indices and the check
// boxes their control ids.
constexpr int kDialog = 154;
// Passed with the undo step that is pushed when the dialog closes with OK.
constexpr uint16_t kUndoCodeHeaderFooter = 21;
// Indexed alike by button position: button i in mStyle toggles bit kStyleBits[i], and button i in
// mJustify sets code kJustifyCodes[i], so left is 0, centre 1 and right -1.
constexpr int16_t kStyleBits[] = {0x100, 0x200, 0x400};
constexpr int kStyleIds[] = {H::kBold, H::kItalic, H::kUnderline};
constexpr int kStyleIcons[] = {161, 162, 163};
constexpr int kJustifyIds[] = {H::kLeft, H::kCentre, H::kRight};
constexpr int kJustifyCodes[] = {0, 1, -1};
constexpr int kJustifyIcons[] = {158, 159, 160};

// One set of control ids per area, so MakeArea builds header and footer with the same code.
struct AreaIds {
    int height, unit, text, edit, info, datePage, fixedDate, dateLabel;
};
constexpr AreaIds kHeaderIds{H::kHeaderHeight, H::kHeaderUnit, H::kHeaderText, H::kHeaderEdit,
                             H::kHeaderPrintInfo, H::kHeaderDatePage, H::kHeaderFixedDate, H::kHeaderDateLabel};
constexpr AreaIds kFooterIds{H::kFooterHeight, H::kFooterUnit, H::kFooterText, H::kFooterEdit,
                             H::kFooterPrintInfo, H::kFooterDatePage, H::kFooterFixedDate, H::kFooterDateLabel};

}  // namespace

CHeaderFooterDlg::CHeaderFooterDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, DialogText(kDialog, 0)) {
    // The font list's entries take the height of the dialog's own font.
    dialogs::FontListItemHeight = GetCharHeight();
    auto* font = new wxStaticBoxSizer(wxVERTICAL, this, DialogText(kDialog, -3));
    // The font group's controls are made as children of its static box, as wxStaticBoxSizer
    // expects.
    wxWindow* box = font->GetStaticBox();
    mFont = new CFontComboBox(box, H::kFont, wxDefaultPosition, wxSize(180, -1));
    mSize = new CFontComboBoxBase(box, H::kSize, wxDefaultPosition, wxSize(110, -1), wxCB_READONLY);
    mLineHeight = new CFontComboBoxBase(box, H::kLineHeight, wxDefaultPosition, wxSize(80, -1), wxCB_READONLY);
    mColour = new ColourSwatchButton(box, H::kColour, *wxBLACK, SharedColourChooser());
    // Makes three toggle buttons in checkbox mode, stores them in the given array and returns
    // their row; ids and icons are read by the same index.
    auto iconRow = [&](auto& buttons, const int* ids, const int* icons) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (size_t i = 0; i < 3; ++i) {
            buttons[i] = new CIconButton(box, ids[i], wxString(), wxDefaultPosition, wxSize(28, 28));
            buttons[i]->SetIconsById(icons[i], 0);
            buttons[i]->SetCheckBoxMode(true);
            row->Add(buttons[i], 0, wxRIGHT, 2);
        }
        return row;
    };
    auto label = [](wxWindow* owner, const wxString& t) { return new wxStaticText(owner, wxID_ANY, t); };
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->Add(label(box, DialogText(kDialog, -3)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mFont);
    grid->Add(label(box, DialogText(kDialog, -5)), 0, wxALIGN_CENTER_VERTICAL);
    auto* size = new wxBoxSizer(wxHORIZONTAL);
    size->Add(mSize, 0, wxRIGHT, 4);
    size->Add(new wxStaticText(box, 3820, Wx(LoadString(IDS_UNIT_POINT))), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(size);
    grid->Add(label(box, DialogText(kDialog, -6)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(iconRow(mStyle, kStyleIds, kStyleIcons));
    grid->Add(label(box, DialogText(kDialog, -7)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(iconRow(mJustify, kJustifyIds, kJustifyIcons));
    grid->Add(label(box, DialogText(kDialog, -8)), 0, wxALIGN_CENTER_VERTICAL);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(mLineHeight, 0, wxRIGHT, 4);
    line->Add(new wxStaticText(box, 3821, Wx(LoadString(IDS_UNIT_PERCENT))), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(line);
    grid->Add(label(box, DialogText(kDialog, -9)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mColour);
    font->Add(grid, 0, wxALL, 4);

    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(vx::dialog_support::DefaultOkButton(this, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Abbrechen"));
    buttons->Realize();
    auto* areas = new wxBoxSizer(wxHORIZONTAL);
    // Both areas get proportion 1, so they share the width equally.
    areas->Add(MakeArea(Area::Header, DialogText(kDialog, -1)), 1, wxEXPAND | wxRIGHT, 8);
    areas->Add(MakeArea(Area::Footer, DialogText(kDialog, -2)), 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(areas, 0, wxEXPAND | wxALL, 10);
    top->Add(font, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);

    for (size_t i = 0; i < 3; ++i) {
        mStyle[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent& e) {
            // The button's own check state, carried in the event's int, sets or clears its bit; no
            // ShowStyle is needed because only that button changes.
            RunGuarded([&] { mController.SetStyleBit(kStyleBits[i], e.GetInt() != 0); });
        });
        mJustify[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) {
            RunGuarded([&] {
                // Only one justification applies at a time, so ShowStyle is called to uncheck the
                // other two buttons.
                mController.SetJustify(kJustifyCodes[i]);
                ShowStyle();
            });
        });
    }
    // Font, size and line-height choices go to the controller at once, as their list index.
    mFont->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { RunGuarded([&] { mController.SelectFont(e.GetSelection()); }); });
    mFont->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& e) {
        SetComboDroppedWidth(mFont);
        e.Skip();
    });
    mSize->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { RunGuarded([&] { mController.SelectSize(e.GetSelection()); }); });
    mLineHeight->Bind(wxEVT_COMBOBOX,
                      [this](wxCommandEvent& e) { RunGuarded([&] { mController.SelectLineHeight(e.GetSelection()); }); });
    mColour->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        RunGuarded([&] { mController.SetColour(FromWx(mColour->GetColour())); });
    });
    Bind(wxEVT_INIT_DIALOG, &CHeaderFooterDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CHeaderFooterDlg::OnOk, this, wxID_OK);
}

wxSizer* CHeaderFooterDlg::MakeArea(Area area, const wxString& title) {
    // Anything other than Header takes the footer ids.
    const AreaIds& ids = area == Area::Header ? kHeaderIds : kFooterIds;
    AreaControls& c = Of(area);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, title);
    wxWindow* box = group->GetStaticBox();
    c.height = new CNumEdit(box, ids.height, wxString(), wxDefaultPosition, wxSize(80, -1));
    c.unit = new wxChoice(box, ids.unit);
    c.text = new wxCheckBox(box, ids.text, DialogText(kDialog, ids.text));
    c.edit = new wxTextCtrl(box, ids.edit, wxString(), wxDefaultPosition, wxSize(240, 70), wxTE_MULTILINE);
    // The areas show plain text: the printed font is chosen below.
    c.edit->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName()));
    c.edit->SetForegroundColour(*wxBLACK);
    c.info = new wxCheckBox(box, ids.info, DialogText(kDialog, ids.info));
    c.datePage = new wxCheckBox(box, ids.datePage, DialogText(kDialog, ids.datePage));
    c.fixedDate = new wxCheckBox(box, ids.fixedDate, DialogText(kDialog, ids.fixedDate));
    c.dateLabel = new wxStaticText(box, ids.dateLabel, wxString(), wxDefaultPosition, wxSize(100, -1));

    auto* height = new wxBoxSizer(wxHORIZONTAL);
    height->Add(new wxStaticText(box, wxID_ANY, DialogText(kDialog, -4)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    height->Add(c.height, 0, wxRIGHT, 4);
    height->Add(c.unit);
    auto* fixed = new wxBoxSizer(wxHORIZONTAL);
    fixed->Add(c.fixedDate, 0, wxALIGN_CENTER_VERTICAL);
    fixed->Add(c.dateLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    group->Add(height, 0, wxALL, 4);
    group->Add(c.text, 0, wxALL, 4);
    group->Add(c.edit, 1, wxEXPAND | wxLEFT | wxRIGHT, 4);
    group->Add(c.info, 0, wxALL, 4);
    group->Add(c.datePage, 0, wxLEFT | wxRIGHT, 4);
    group->Add(fixed, 0, wxLEFT | wxTOP, 20);

    // The typed texts reach the controller at once, so that redrawing an area keeps them.
    c.height->Bind(wxEVT_TEXT, [this, area](wxCommandEvent& e) {
        RunGuarded([&] { mController.SetHeightText(area, Utf8(Of(area).height->GetValue())); });
        e.Skip();
    });
    c.edit->Bind(wxEVT_TEXT, [this, area](wxCommandEvent& e) {
        RunGuarded([&] { mController.SetAreaText(area, Utf8(Of(area).edit->GetValue())); });
        e.Skip();
    });
    c.text->Bind(wxEVT_CHECKBOX, [this, area](wxCommandEvent& e) { RunGuarded([&] { mController.TickText(area, e.IsChecked()); }); });
    c.info->Bind(wxEVT_CHECKBOX, [this, area](wxCommandEvent& e) { RunGuarded([&] { mController.TickInfo(area, e.IsChecked()); }); });
    // The area is redrawn after each date tick, so the fixed-date switch's enabled state and its
    // label follow the controller.
    c.datePage->Bind(wxEVT_CHECKBOX, [this, area](wxCommandEvent& e) {
        RunGuarded([&] {
            mController.TickDatePage(area, e.IsChecked());
            ShowArea(area);
        });
    });
    c.fixedDate->Bind(wxEVT_CHECKBOX, [this, area](wxCommandEvent& e) {
        RunGuarded([&] {
            mController.TickFixedDate(area, e.IsChecked());
            ShowArea(area);
        });
    });
    c.unit->Bind(wxEVT_CHOICE, [this, area](wxCommandEvent& e) {
        RunGuarded([&] {
            // The typed height is stored before UnitChanged so the controller works from the
            // current text; ShowArea then writes the controller's height text and range back into
            // the field.
            mController.SetHeightText(area, Utf8(Of(area).height->GetValue()));
            mController.UnitChanged(area, e.GetSelection());
            ShowArea(area);
        });
    });
    return group;
}

void CHeaderFooterDlg::OnInitDialog(wxInitDialogEvent&) {
    RunGuarded([&] {
        // The lists are filled before Init because Init receives the font faces, and the font,
        // size and line-height selections below are indices into these lists.
        mFont->FillFonts();
        std::vector<std::string> faces;
        for (unsigned i = 0; i < mFont->GetCount(); ++i) faces.push_back(Utf8(mFont->GetString(i)));
        FillEntries(*mSize, dialogs::FontSizeEntries());
        std::vector<std::string> percents;
        // Each line-height percentage becomes its decimal text; for example, 120 becomes the entry
        // "120".
        for (int p : H::LineHeightPercents()) percents.push_back(std::to_string(p));
        FillEntries(*mLineHeight, percents);
        mController.Init(faces);
        for (Area a : {Area::Header, Area::Footer}) {
            AreaControls& c = Of(a);
            // Clear keeps the unit list from doubling if init runs again. mm is index 0 and inch
            // index 1, which ShowArea selects as Unit minus 1.
            c.unit->Clear();
            c.unit->Append(Wx(LoadString(IDS_UNIT_MM)));
            c.unit->Append(Wx(LoadString(IDS_UNIT_INCH)));
            // ChangeValue sets the text without a text event, so nothing is sent back to
            // SetAreaText.
            c.edit->ChangeValue(Wx(mController.AreaText(a)));
            ShowArea(a);
        }
        if (mController.FontIndex() >= 0) mFont->SetSelection(mController.FontIndex());
        mSize->SetSelection(mController.SizeIndex());
        mLineHeight->SetSelection(mController.LineHeightIndex());
        mColour->SetColour(ToWx(mController.Colour()));
        ShowStyle();
        mHeader.height->SetFocus();
    });
}

// Range and unit are set on the field before its text. The unit list selects Unit(a) - 1, so a
// unit of 1 selects mm and 2 selects inch.
void CHeaderFooterDlg::ShowArea(Area a) {
    AreaControls& c = Of(a);
    SetFieldRange(*c.height, mController.Range(a), mController.Unit(a));
    // ChangeValue fills the field without firing the text handler, which would store the same text
    // again.
    c.height->ChangeValue(Wx(mController.HeightText(a)));
    c.unit->SetSelection(mController.Unit(a) - 1);
    c.text->SetValue(mController.PrintsText(a));
    c.info->SetValue(mController.PrintsInfo(a));
    c.datePage->SetValue(mController.PrintsDatePage(a));
    c.fixedDate->SetValue(mController.UsesFixedDate(a));
    c.fixedDate->Enable(mController.FixedDateEnabled(a));
    c.dateLabel->SetLabel(Wx(mController.FixedDateLabel(a)));
}

void CHeaderFooterDlg::ShowStyle() {
    for (size_t i = 0; i < 3; ++i) {
        // For example, a Style of 0x300 checks the first two style buttons and leaves the third
        // unchecked.
        mStyle[i]->SetChecked((mController.Style() & kStyleBits[i]) != 0);
        mJustify[i]->SetChecked(mController.Justify() == kJustifyCodes[i]);
    }
}

void CHeaderFooterDlg::OnOk(wxCommandEvent&) {
    RunGuarded([&] {
        for (Area a : {Area::Header, Area::Footer}) {
            // The typed texts are read once more, so the controller judges the fields as they
            // stand now.
            mController.SetHeightText(a, Utf8(Of(a).height->GetValue()));
            mController.SetAreaText(a, Utf8(Of(a).edit->GetValue()));
        }
        if (mController.OnOK()) {
            EndModal(wxID_OK);
            return;
        }
        // When the controller refuses, the dialog stays open and focuses and selects the field it
        // names; None moves no focus.
        switch (mController.FocusAfterRefusal()) {
            case H::Focus::HeaderHeight: FocusAndSelect(*mHeader.height); break;
            case H::Focus::FooterHeight: FocusAndSelect(*mFooter.height); break;
            case H::Focus::HeaderEdit: FocusAndSelect(*mHeader.edit); break;
            case H::Focus::FooterEdit: FocusAndSelect(*mFooter.edit); break;
            case H::Focus::None: break;
        }
    });
}

bool WxSettingsDialogs::RunHeaderFooter(CLayoutSetting& layout) {
    // Without an application object the dialog has no parent.
    CHeaderFooterDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    // The dialog edits a copy, so on Cancel the layout is left as it was.
    dialog.SetSettings(layout);
    if (dialog.ShowModal() != wxID_OK) return false;
    // Undo takes back the layout as it was before the dialog.
    Undo().PushUndo(layout, kUndoCodeHeaderFooter);
    // Runs only after the undo step is pushed, so the settings reach the layout last.
    dialog.GetSettings(layout);
    return true;
}

}  // namespace vx
