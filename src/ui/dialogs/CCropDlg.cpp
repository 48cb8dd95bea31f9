/*
 * Runs the crop dialog as a view over CropController: a preview panel, three mode radios, width
 * and height number edits, keep proportions, a colour button, OK and Cancel. Each user action is
 * passed to the controller; SyncControls then copies the controller's texts, mode and enabled
 * states back into the controls, and the preview is refreshed. Init must run after construction
 * and before ShowModal, since it sizes the controller to the laid-out preview and sets the edits'
 * ranges. mSyncing marks the span in which SyncControls rewrites the edits, so that OnEditText
 * ignores those changes. RunCrop shows the dialog only when Init succeeds.
 */
#include "ui/dialogs/CCropDlg.h"

#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "host/DocumentServices.h"
#include "host/FatalError.h"
#include "host/HostService.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/system/Folders.h"
#include "ui/SurfacePainter.h"
#include "ui/controls/CNumEdit.h"
#include "ui/controls/ColourSwatchButton.h"
#include "ui/controls/DataPictures.h"
#include "ui/dialogs/CropDialogTexts.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/document/WxSettingsDialogs.h"

namespace vx {
namespace {

// Index i here is the mode number that SyncControls compares with mController.Mode().
constexpr int kModeIds[3] = {CCropDlg::kIdModeOff, CCropDlg::kIdModeCrop, CCropDlg::kIdModeFrame};
constexpr int kIdLabelWidth = 65535;
constexpr int kIdLabelHeight = 65534;

wxString Text(int control) { return cropdialogs::Text(CCropDlg::kDialogId, control); }

ColorRef ToColorRef(const wxColour& c) {
    // Red goes in the low byte: (255, 128, 0) becomes 0x0080FF. ToColour below takes the bytes
    // apart in the same order.
    return ColorRef(c.Red()) | (ColorRef(c.Green()) << 8) | (ColorRef(c.Blue()) << 16);
}

wxColour ToColour(ColorRef c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

/// A project cursor by resource id at the system cursor size, hot spot in its middle;
/// the stock hand when the picture is missing.
wxCursor LoadCursor(int id) {
    wxImage image;
    // For example id 199 is looked up as cursors/199.png in the data folder.
    const auto path = DataFolder() / "cursors" / (std::to_string(id) + ".png");
    if (!LoadDataPicture(path, image)) return wxCursor(wxCURSOR_HAND);
    const int side = wxSystemSettings::GetMetric(wxSYS_CURSOR_X);
    // Rescaled to a square of the system cursor size only when that metric is known and differs.
    if (side > 0 && side != image.GetWidth()) image.Rescale(side, side, wxIMAGE_QUALITY_HIGH);
    // A 32-pixel cursor gets its hot spot at (16, 16).
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, image.GetWidth() / 2);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, image.GetHeight() / 2);
    return wxCursor(image);
}

}  // namespace

/// The preview control: draws off-screen and copies once; drags the frame with the
/// mouse captured.
class CCropDlg::PreviewPanel : public wxWindow {
public:
    PreviewPanel(CCropDlg* owner)
        : wxWindow(owner, kIdPreview, wxDefaultPosition, wxSize(kPreviewSide, kPreviewSide), wxBORDER_NONE),
          mOwner(owner), mOverFrame(LoadCursor(199)), mDragging(LoadCursor(198)) {
        SetMinSize(wxSize(kPreviewSide, kPreviewSide));
        PrepareSurfaceWindow(*this);
        Bind(wxEVT_PAINT, &PreviewPanel::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &PreviewPanel::OnLeftDown, this);
        Bind(wxEVT_MOTION, &PreviewPanel::OnMotion, this);
        Bind(wxEVT_LEFT_UP, &PreviewPanel::OnLeftUp, this);
        // Losing the capture ends the drag at the last known point, so the controller does not
        // stay in tracking.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
            RunGuarded([&] { EndDrag(mLast); });
        });
    }

private:
    // A nested class, so it may reach the owner's private controller.
    CropController& Ctl() { return mOwner->mController; }
    static PixelPoint At(const wxMouseEvent& e) { return {e.GetX(), e.GetY()}; }

    void ShowCursor(CropController::Cursor cursor) {
        using C = CropController::Cursor;
        switch (cursor) {
        case C::SizeNWSE: SetCursor(wxCursor(wxCURSOR_SIZENWSE)); break;
        case C::SizeNESW: SetCursor(wxCursor(wxCURSOR_SIZENESW)); break;
        case C::SizeNS: SetCursor(wxCursor(wxCURSOR_SIZENS)); break;
        case C::SizeWE: SetCursor(wxCursor(wxCURSOR_SIZEWE)); break;
        case C::OverFrame: SetCursor(mOverFrame); break;
        case C::Dragging: SetCursor(mDragging); break;
        // Any other cursor value resets the panel to its default cursor.
        default: SetCursor(wxNullCursor); break;
        }
    }
    void Changed() {
        mOwner->SyncControls();
        Refresh(false);
    }
    void OnPaint(wxPaintEvent&) {
        RunGuarded([&] {
            wxPaintDC dc(this);
            const wxSize size = GetClientSize();
            // The surface is at least 1 by 1 even when the client area is empty.
            gfx::ImageSurface surface(std::max(1, size.x), std::max(1, size.y), true);
            {
                gfx::Canvas canvas(surface.Native(), gfx::kScreenPixelsPerInch);
                canvas.Clear(gfx::Rgba{1, 1, 1, 1});
                Ctl().DrawPreview(canvas);
            }
            PaintSurface(dc, surface, 0, 0);
        });
    }
    void OnLeftDown(wxMouseEvent& e) {
        RunGuarded([&] {
            mLast = At(e);
            ShowCursor(Ctl().ButtonDown(mLast));
            // Capture is taken once tracking starts, so a drag that leaves the panel still arrives
            // here; the HasCapture check keeps it to one capture, which the one ReleaseMouse in
            // EndDrag balances.
            if (Ctl().Tracking() && !HasCapture()) CaptureMouse();
            Changed();
        });
    }
    void OnMotion(wxMouseEvent& e) {
        RunGuarded([&] {
            mLast = At(e);
            ShowCursor(Ctl().MouseMove(mLast, e.LeftIsDown()));
            if (Ctl().Tracking() && !HasCapture()) CaptureMouse();
            // Plain hovering only changes the cursor; controls and preview are updated only while
            // tracking or with the button held.
            if (Ctl().Tracking() || e.LeftIsDown()) Changed();
        });
    }
    void OnLeftUp(wxMouseEvent& e) {
        RunGuarded([&] { EndDrag(At(e)); });
    }
    void EndDrag(PixelPoint at) {
        Ctl().ButtonUp(at);
        if (HasCapture()) ReleaseMouse();
        // After the button is up the cursor is worked out again as a hover at that point.
        ShowCursor(Ctl().MouseMove(at, false));
        Changed();
    }

    CCropDlg* mOwner;
    wxCursor mOverFrame;
    wxCursor mDragging;
    PixelPoint mLast;
};

CCropDlg::CCropDlg(wxWindow* parent, CLayoutSetting& layout, bool sameImage)
    : wxDialog(parent, wxID_ANY, Text(0)), mController(layout, sameImage) {
    mPreview = new PreviewPanel(this);

    auto* modes = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    for (int i = 0; i < 3; ++i) {
        mModes[i] = new wxRadioButton(modes->GetStaticBox(), kModeIds[i], Text(kModeIds[i]), wxDefaultPosition,
                                      wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        modes->Add(mModes[i], 0, wxALL, 4);
        mModes[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { RunGuarded([&] { OnMode(i); }); });
    }

    auto* sizes = new wxFlexGridSizer(2, 6, 6);
    mWidth = new CNumEdit(this, kIdWidth, wxString(), wxDefaultPosition, wxSize(90, -1));
    mHeight = new CNumEdit(this, kIdHeight, wxString(), wxDefaultPosition, wxSize(90, -1));
    sizes->Add(new wxStaticText(this, wxID_ANY, Text(kIdLabelWidth)), 0, wxALIGN_CENTER_VERTICAL);
    sizes->Add(mWidth);
    sizes->Add(new wxStaticText(this, wxID_ANY, Text(kIdLabelHeight)), 0, wxALIGN_CENTER_VERTICAL);
    sizes->Add(mHeight);
    mKeep = new wxCheckBox(this, kIdKeepProportions, Text(kIdKeepProportions));
    // Without the host's SettingsDialogs service, or when the choice is cancelled, the optional
    // stays empty; the button then keeps its colour and OnColour does not run.
    mColour = new ColourSwatchButton(this, kIdColour, *wxBLACK, [](wxWindow*, const wxColour& initial) {
        std::optional<wxColour> chosen;
        if (SettingsDialogs* dialogs = HostService<SettingsDialogs>())
            if (auto c = dialogs->ChooseColour(ToColorRef(initial))) chosen = ToColour(*c);
        return chosen;
    });
    // The swatch shows no label, so its text goes into the name.
    mColour->SetName(Text(kIdColour));

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, Text(1));
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0, wxEXPAND);

    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(buttons, 0, wxEXPAND | wxBOTTOM, 12);
    side->Add(modes, 0, wxEXPAND | wxBOTTOM, 8);
    side->Add(sizes, 0, wxBOTTOM, 8);
    side->Add(mKeep, 0, wxBOTTOM, 8);
    side->Add(mColour, 0);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(mPreview, 0, wxALL, 10);
    top->Add(side, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);

    // On the dialog, so that the edit's own filter has seen the text first.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { RunGuarded([&] { OnEditText(CropController::kWidth); }); }, kIdWidth);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { RunGuarded([&] { OnEditText(CropController::kHeight); }); },
         kIdHeight);
    // Bound on the edits themselves; OnEditLeave skips the event so the edit's own handling runs
    // as well.
    mWidth->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { OnEditLeave(e, CropController::kWidth); });
    mHeight->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { OnEditLeave(e, CropController::kHeight); });
    mKeep->Bind(wxEVT_CHECKBOX, &CCropDlg::OnKeepProportions, this);
    // On the dialog: the button has taken the chosen colour before its click arrives here.
    Bind(wxEVT_BUTTON, &CCropDlg::OnColour, this, kIdColour);
    // The dialog sees keys before the focused control does.
    Bind(wxEVT_CHAR_HOOK, &CCropDlg::OnCharHook, this);
    Bind(wxEVT_BUTTON, &CCropDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CCropDlg::OnCancel, this, wxID_CANCEL);
}

wxWindow* CCropDlg::Preview() const { return mPreview; }

bool CCropDlg::Init() {
    const wxSize size = mPreview->GetClientSize();
    // The controller works in the preview's pixel rectangle from (0, 0); on failure RunCrop
    // returns false without showing the dialog.
    if (!mController.Init({0, 0, size.x, size.y})) return false;
    // Each edit accepts whole numbers from 0 up to the image's size along its axis.
    mWidth->SetParams(0, mController.ImageWidth(), true, 0, CropController::kTextLimit);
    mHeight->SetParams(0, mController.ImageHeight(), true, 0, CropController::kTextLimit);
    mColour->SetColour(ToColour(mController.Colour()));
    SyncControls();
    return true;
}

void CCropDlg::SyncEdit(CNumEdit* edit, CropController::Axis axis) {
    const wxString text = wxString::FromUTF8(mController.EditText(axis));
    // Equal text is left alone, which keeps the caret and selection where the user has them.
    if (edit->GetValue() == text) return;
    const bool caretAtEnd = edit->HasFocus();
    // ChangeValue sends no wxEVT_TEXT; a focused edit gets its caret at the end of the new text.
    edit->ChangeValue(text);
    if (caretAtEnd) edit->SetInsertionPointEnd();
}

void CCropDlg::SyncControls() {
    mSyncing = true;
    SyncEdit(mWidth, CropController::kWidth);
    SyncEdit(mHeight, CropController::kHeight);
    mSyncing = false;
    for (int i = 0; i < 3; ++i) mModes[i]->SetValue(mController.Mode() == i);
    mKeep->SetValue(mController.KeepProportions());
    mKeep->Enable(mController.KeepProportionsEnabled());
    mWidth->Enable(mController.EditsEnabled());
    mHeight->Enable(mController.EditsEnabled());
    mColour->Enable(mController.ColourEnabled());
}

// A typed change may alter the other edit too, for example with proportions kept, so everything is
// synced afterwards.
void CCropDlg::OnEditText(CropController::Axis axis) {
    if (mSyncing) return;
    CNumEdit* edit = axis == CropController::kWidth ? mWidth : mHeight;
    mController.EditChanged(axis, edit->GetValue().utf8_string());
    SyncControls();
    mPreview->Refresh(false);
}

void CCropDlg::OnEditLeave(wxFocusEvent& event, CropController::Axis axis) {
    event.Skip();
    // After the edit has put an out-of-range text back into its range.
    CallAfter([this, axis] {
        RunGuarded([&] {
            mController.EditCommitted(axis);
            SyncControls();
            mPreview->Refresh(false);
        });
    });
}

void CCropDlg::OnMode(int mode) {
    mController.SetMode(mode);
    SyncControls();
    mPreview->Refresh(false);
}

void CCropDlg::OnKeepProportions(wxCommandEvent&) {
    RunGuarded([&] {
        mController.SetKeepProportions(mKeep->GetValue());
        SyncControls();
    });
}

void CCropDlg::OnColour(wxCommandEvent&) {
    RunGuarded([&] {
        mController.SetColour(ToColorRef(mColour->GetColour()));
        mPreview->Refresh(false);
    });
}

void CCropDlg::OnCharHook(wxKeyEvent& event) {
    RunGuarded([&] {
        const int key = event.GetKeyCode();
        // Shift plus an arrow moves the frame by one pixel: Shift+Left gives (-1, 0) and
        // Shift+Down gives (0, 1).
        if (event.ShiftDown() && (key == WXK_LEFT || key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN)) {
            // Returning without Skip swallows the key, also when there is no single image to move.
            if (!mController.SingleImage()) return;
            mController.MoveFrame(key == WXK_LEFT ? -1 : key == WXK_RIGHT ? 1 : 0,
                                  key == WXK_UP ? -1 : key == WXK_DOWN ? 1 : 0);
            mPreview->Refresh(false);
            return;  // consumed
        }
        if (!event.ShiftDown() && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)) {
            // Both edits count as left before OK runs.
            mController.EditCommitted(CropController::kWidth);
            mController.EditCommitted(CropController::kHeight);
            SyncControls();
        }
        // Skip lets Enter go on to the default OK button after the edits have been committed.
        event.Skip();
    });
}

void CCropDlg::OnOk(wxCommandEvent&) {
    RunGuarded([&] {
        CropController::Focus focus = CropController::Focus::None;
        // On refusal focus names the edit at fault; the controls are synced and that edit is
        // focused with its text selected, and with no edit named nothing gets the focus.
        if (mController.Ok(&focus)) {
            SetCursor(wxNullCursor);
            EndModal(wxID_OK);
            return;
        }
        SyncControls();
        CNumEdit* edit = focus == CropController::Focus::Width ? mWidth
                         : focus == CropController::Focus::Height ? mHeight : nullptr;
        if (edit) dialog_support::FocusAndSelect(*edit);
    });
}

void CCropDlg::OnCancel(wxCommandEvent&) {
    // The cursor is reset before the dialog ends, as in OnOk.
    SetCursor(wxNullCursor);
    EndModal(wxID_CANCEL);
}

bool WxSettingsDialogs::RunCrop(CLayoutSetting& layout, bool sameImage) {
    CCropDlg dialog(cropdialogs::DialogParent(), layout, sameImage);
    if (!dialog.Init()) return false;
    // True only when the dialog ends with OK.
    return dialog.ShowModal() == wxID_OK;
}

}  // namespace vx
