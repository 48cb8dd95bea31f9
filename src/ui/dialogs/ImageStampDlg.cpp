/*
 * "Bildstempel" dialog for the layout's image stamp. The controls cover on/off, the stamp file,
 * automatic or custom settings, and position and size with units and a keep-proportions box. All
 * values live in ImageStampController, which is loaded from the layout when the dialog is built.
 * Each control event passes the change to the controller and then redisplays what it reports,
 * through ShowPosition, ShowSizes and Enable. Enable switches three nested groups of controls and
 * the OK button by the controller's rules. RunImageStamp shows the dialog modally and marks the
 * layout changed on OK.
 */
#include "ui/dialogs/ImageStampDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "host/LayoutView.h"
#include "host/Shell.h"
#include "model/CLayoutSetting.h"
#include "platform/system/StringTable.h"
#include "ui/controls/CNumEdit.h"
#include "ui/document/FileDialogs.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {

namespace {
// A range with one decimal gets format code 5. Any other decimal count gets format code 1.
void SetRange(CNumEdit* edit, const ImageStampController::Range& r) {
    edit->SetParams(r.minimum, r.maximum, false, r.decimals == 1 ? 5 : 1, r.maxChars);
}
}  // namespace

CImageStampDlg::CImageStampDlg(wxWindow* parent, CLayoutSetting& layout)
    : SettingsDialog(parent, "Bildstempel"), mCtl(&layout) {
    // Load must run before the chain icon and the field values below are read from the controller.
    mCtl.Load();
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* onRow = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts the off/on group, so these two exclude each other but not the settings
    // radios.
    mOff = new wxRadioButton(this, 3800, "Aus", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    mOn = new wxRadioButton(this, 3859, "Ein");
    onRow->Add(mOff, 0, wxRIGHT, 12);
    onRow->Add(mOn);
    outer->Add(onRow, 0, wxALL, 6);

    // The frame's controls are children of its static box f. That box is itself in the stamp
    // group, so switching the stamp off disables the whole frame.
    auto* frame = new wxStaticBoxSizer(wxVERTICAL, this, "");
    wxWindow* f = frame->GetStaticBox();
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    auto* fileLabel = new wxStaticText(f, 3873, "Datei:");
    mPath = new wxTextCtrl(f, 1148, "", wxDefaultPosition, wxSize(280, -1), wxTE_READONLY);
    auto* choose = new wxButton(f, 3748, Text("Auswählen"));
    fileRow->Add(fileLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    fileRow->Add(mPath, 1, wxRIGHT, 4);
    fileRow->Add(choose);
    frame->Add(fileRow, 0, wxEXPAND | wxALL, 4);

    auto* settingsRow = new wxBoxSizer(wxHORIZONTAL);
    auto* settingsLabel = new wxStaticText(f, 3872, "Einstellungen:");
    // A new radio group, independent of off/on.
    mAuto = new wxRadioButton(f, 3801, "Automatisch", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    mCustom = new wxRadioButton(f, 3861, "Benutzerdefiniert");
    settingsRow->Add(settingsLabel, 0, wxRIGHT, 8);
    settingsRow->Add(mAuto, 0, wxRIGHT, 8);
    settingsRow->Add(mCustom);
    frame->Add(settingsRow, 0, wxALL, 4);

    auto* groups = new wxBoxSizer(wxHORIZONTAL);
    auto* position = new wxStaticBoxSizer(wxVERTICAL, f, "Position:");
    wxWindow* p = position->GetStaticBox();
    auto* posGrid = new wxFlexGridSizer(2, 4, 6);
    auto* xLabel = new wxStaticText(p, 3863, "X:");
    auto* yLabel = new wxStaticText(p, 3864, "Y:");
    mX = new CNumEdit(p, 1033, "", wxDefaultPosition, wxSize(90, -1));
    mY = new CNumEdit(p, 1074, "", wxDefaultPosition, wxSize(90, -1));
    mPositionUnit = new wxChoice(p, 3868);
    posGrid->Add(xLabel, 0, wxALIGN_CENTER_VERTICAL);
    posGrid->Add(mX);
    posGrid->Add(yLabel, 0, wxALIGN_CENTER_VERTICAL);
    posGrid->Add(mY);
    position->Add(posGrid, 0, wxALL, 4);
    position->Add(mPositionUnit, 0, wxALL, 4);
    groups->Add(position, 0, wxALL, 4);

    auto* size = new wxStaticBoxSizer(wxVERTICAL, f, Text("Größe:"));
    wxWindow* s = size->GetStaticBox();
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    auto* sizeGrid = new wxFlexGridSizer(2, 4, 6);
    auto* widthLabel = new wxStaticText(s, 3865, "Breite:");
    auto* heightLabel = new wxStaticText(s, 3866, Text("Höhe:"));
    mWidth = new CNumEdit(s, 1075, "", wxDefaultPosition, wxSize(90, -1));
    mHeight = new CNumEdit(s, 3862, "", wxDefaultPosition, wxSize(90, -1));
    sizeGrid->Add(widthLabel, 0, wxALIGN_CENTER_VERTICAL);
    sizeGrid->Add(mWidth);
    sizeGrid->Add(heightLabel, 0, wxALIGN_CENTER_VERTICAL);
    sizeGrid->Add(mHeight);
    mChain = new wxStaticBitmap(s, 3867, ResourceIcon(mCtl.ChainIcon(), 16));
    sizeRow->Add(sizeGrid);
    sizeRow->Add(mChain, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    size->Add(sizeRow, 0, wxALL, 4);
    mSizeUnit = new wxChoice(s, 1138);
    size->Add(mSizeUnit, 0, wxALL, 4);
    mKeep = new wxCheckBox(s, 1081, "Proportionen erhalten");
    size->Add(mKeep, 0, wxALL, 4);
    groups->Add(size, 0, wxALL, 4);
    frame->Add(groups);
    outer->Add(frame, 0, wxEXPAND | wxALL, 6);
    outer->Add(MakeButtons(), 0, wxEXPAND | wxALL, 6);

    // Both unit lists are filled in the same order as UnitChoice: millimetres, then inches.
    for (wxChoice* unit : {mPositionUnit, mSizeUnit}) {
        unit->Append(Text(LoadString(IDS_UNIT_MM)));
        unit->Append(Text(LoadString(IDS_UNIT_INCH)));
    }
    // The three groups Enable switches: the file row by On, the settings row and the custom
    // position and size controls by the controller's own checks.
    mStampLevel = {f, fileLabel, mPath, choose};
    mSettingsLevel = {settingsLabel, mAuto, mCustom};
    mCustomLevel = {p, xLabel, yLabel, mX, mY, mPositionUnit, s, widthLabel, heightLabel,
                    mWidth, mHeight, mSizeUnit, mKeep, mChain};

    // Controller units start at 1, list indices at 0: unit 2 (inch) selects entry 1.
    mPositionUnit->SetSelection(mCtl.PositionUnit() - 1);
    mSizeUnit->SetSelection(mCtl.SizeUnit() - 1);
    // Ranges and texts follow the units just selected.
    ShowPosition();
    ShowSizes();
    mKeep->SetValue(mCtl.Keep());
    mPath->ChangeValue(Text(mCtl.Path()));
    mCustom->SetValue(mCtl.Custom());
    mAuto->SetValue(!mCtl.Custom());
    mOn->SetValue(mCtl.On());
    mOff->SetValue(!mCtl.On());
    // Initial enabling, before any event handler is bound.
    Enable();

    mOff->Bind(wxEVT_RADIOBUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
        mCtl.SetOn(false);
        Enable();
    }));
    mOn->Bind(wxEVT_RADIOBUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
        // Also tells the controller whether either size field is empty. The keep box is reread
        // because switching on may change it.
        mCtl.SetOn(true, mWidth->IsEmpty() || mHeight->IsEmpty());
        mKeep->SetValue(mCtl.Keep());
        Enable();
    }));
    for (wxRadioButton* r : {mAuto, mCustom})
        r->Bind(wxEVT_RADIOBUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
            // The same handler serves both radios and reads mCustom, so the result is right
            // whichever of the two fired.
            mCtl.SetCustom(mCustom->GetValue());
            mKeep->SetValue(mCtl.Keep());
            Enable();
        }));
    mKeep->Bind(wxEVT_CHECKBOX, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
        mCtl.SetKeep(mKeep->GetValue());
        // Reread after setting, because the controller may keep a different value than the box
        // showed.
        mKeep->SetValue(mCtl.Keep());
        // Keeping proportions can change the sizes, so they are redisplayed with their ranges.
        ShowSizes();
        Enable();
    }));
    mPositionUnit->Bind(wxEVT_CHOICE, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
        // Selection 0 becomes unit 1. ShowPosition then reformats the fields in the new unit.
        mCtl.SetPositionUnit(mPositionUnit->GetSelection() + 1);
        ShowPosition();
    }));
    mSizeUnit->Bind(wxEVT_CHOICE, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
        mCtl.SetSizeUnit(mSizeUnit->GetSelection() + 1);
        ShowSizes();
    }));
    for (CNumEdit* e : {mX, mY})
        e->Bind(wxEVT_TEXT, Guarded<wxCommandEvent>([this](wxCommandEvent&) {
            // Both coordinates are passed on every edit of either field, so the controller always
            // has the pair.
            mCtl.PositionEdited(Utf8(mX->GetValue()), Utf8(mY->GetValue()));
        }));
    for (CNumEdit* e : {mWidth, mHeight})
        e->Bind(wxEVT_TEXT, Guarded<wxCommandEvent>([this, e](wxCommandEvent&) {
            // Reports which field was edited. The flags say which of the two the controller
            // recalculated, for example the height following a width edit while proportions are
            // kept.
            const ImageStampController::SizeFollow follow =
                mCtl.SizeEdited(e == mWidth, Utf8(mWidth->GetValue()), Utf8(mHeight->GetValue()));
            // ChangeValue sends no change event: the dialog's own rewrites are not edits.
            if (follow.widthChanged) mWidth->ChangeValue(Text(mCtl.FollowText(mCtl.Width())));
            // Written with the controller's follow formatting of the new value.
            if (follow.heightChanged) mHeight->ChangeValue(Text(mCtl.FollowText(mCtl.Height())));
        }));
    // The file dialog is opened through OnChooseFile, and the chosen path goes to ChooseFile.
    choose->Bind(wxEVT_BUTTON, Guarded<wxCommandEvent>([this](wxCommandEvent&) { OnChooseFile(); }));

    SetSizerAndFit(outer);
    // Escape closes the dialog as Cancel.
    SetEscapeId(wxID_CANCEL);
    CentreOnParent();
}

// Both coordinates share one range. It is applied before the text, so the values are checked in
// the current unit.
void CImageStampDlg::ShowPosition() {
    SetRange(mX, mCtl.PositionRange());
    SetRange(mY, mCtl.PositionRange());
    mX->ChangeValue(Text(mCtl.XText()));
    mY->ChangeValue(Text(mCtl.YText()));
}

void CImageStampDlg::ShowSizes() {
    SetRange(mWidth, mCtl.WidthRange());
    SetRange(mHeight, mCtl.HeightRange());
    mWidth->ChangeValue(Text(mCtl.WidthText()));
    mHeight->ChangeValue(Text(mCtl.HeightText()));
}

// The OK button is looked up by id because MakeButtons creates it without keeping a pointer. The
// chain picture is refreshed with the enabling state.
void CImageStampDlg::Enable() {
    for (wxWindow* w : mStampLevel) w->Enable(mCtl.On());
    for (wxWindow* w : mSettingsLevel) w->Enable(mCtl.SettingsLevelEnabled());
    for (wxWindow* w : mCustomLevel) w->Enable(mCtl.CustomLevelEnabled());
    mChain->SetBitmap(ResourceIcon(mCtl.ChainIcon(), 16));
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(mCtl.OkEnabled());
}

// The busy cursor lasts while the controller takes the file. The path and sizes are shown again
// afterwards because a new file can change the sizes.
void CImageStampDlg::ChooseFile(const std::filesystem::path& path) {
    wxBusyCursor wait;
    mCtl.ChooseFile(path);
    mPath->ChangeValue(Text(mCtl.Path()));
    ShowSizes();
    Enable();
}

void CImageStampDlg::OnChooseFile() {
    DocumentServices* documents = HostService<DocumentServices>();
    // Without a document service, the dialog starts in the user's home folder.
    const std::filesystem::path folder = documents ? documents->DocumentsFolder() : std::filesystem::path(wxGetHomeDir().utf8_string());
    // One file: the open dialog without multiple selection.
    const auto files = MakeFileDialog<CFileOpenDlg>(this, LoadString(IDS_IMAGE_FILTER_ALL), folder);
    // Cancelling the file dialog leaves the stamp unchanged.
    if (files->ShowModal() != wxID_OK) return;
    ChooseFile(std::filesystem::path(Utf8(files->GetPath())));
}

// The current coordinate texts are passed again so Apply works on what the fields show now. A
// refusal keeps the dialog open through PressOk.
DialogCheck CImageStampDlg::Commit() {
    mCtl.PositionEdited(Utf8(mX->GetValue()), Utf8(mY->GetValue()));
    return mCtl.Apply();
}

// Runs modally under the application's top window, or with no parent when there is no application.
bool WxSettingsDialogs::RunImageStamp(CLayoutSetting& layout) {
    CImageStampDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, layout);
    // Cancel leaves the layout untouched and returns false.
    if (dialog.ShowModal() != wxID_OK) return false;
    // On OK the layout is marked changed, and its view, if one is found, is redrawn.
    layout.SetDirty(1);
    if (LayoutView* view = FindLayoutView(layout)) view->Invalidate();
    return true;
}

}  // namespace vx
