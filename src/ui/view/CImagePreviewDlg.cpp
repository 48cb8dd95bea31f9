/*
 * Builds a modeless, resizable image-preview window: a band with zoom in and out buttons, a
 * zoom-step combo and a colour-management box, above a CPreviewPane that draws mRenderer's object.
 * mRenderer holds the zoom state and the shown item, and each action changes the renderer first.
 * SyncControls then copies the zoom and colour state into the controls and the minimum client
 * size, and RefreshPane repaints. The window opens at a clamped saved origin, and on its first
 * mapped show it is moved and sized again through GTK. Buttons, the combo, arrow keys and the
 * vertical wheel all zoom. Closing saves the origin and size, clears the renderer and destroys the
 * window.
 */
#include "ui/view/CImagePreviewDlg.h"

#include <filesystem>

#include <gtk/gtk.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "host/ApplicationState.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "platform/system/Folders.h"
#include "ui/controls/CDisabledItemCombo.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/controls/DataPictures.h"
#include "ui/view/CPreviewPane.h"
#include "ui/view/ToolWindowPlace.h"

namespace vx {
namespace {

/// The program's 16 x 16 button picture of that id, or none.
wxBitmap SmallIcon(int id) {
    // Icons are looked up as <id>.png under the data folder's icons directory; a failed load
    // yields wxNullBitmap.
    const auto path = DataFolder() / "icons" / (std::to_string(id) + ".png");
    wxImage image;
    if (!LoadDataPicture(path, image)) return wxNullBitmap;
    // Rescale changes the image in place to 16 x 16, whatever its source size.
    return wxBitmap(image.Rescale(16, 16, wxIMAGE_QUALITY_HIGH));
}

wxButton* ZoomButton(wxWindow* parent, int id, const char* text, int icon) {
    const wxBitmap bitmap = SmallIcon(icon);
    // The text appears only when no icon loaded, but it is also kept as the button's name.
    auto* button = new wxButton(parent, id, bitmap.IsOk() ? wxString() : wxString(text), wxDefaultPosition,
                                wxDefaultSize, bitmap.IsOk() ? wxBU_EXACTFIT | wxBU_NOTEXT : wxBU_EXACTFIT);
    button->SetName(text);
    if (bitmap.IsOk()) button->SetBitmap(bitmap);
    return button;
}

// True when focus is the control itself or any window inside it, such as a combo's own entry
// field. Null focus gives false.
bool Within(wxWindow* focus, wxWindow* control) {
    for (wxWindow* w = focus; w; w = w->GetParent())
        if (w == control) return true;
    return false;
}

}  // namespace

CImagePreviewDlg::CImagePreviewDlg(wxWindow* parent, AppPreferences& preferences)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Bildvorschau"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER),
      mPreferences(preferences) {
    mIn = ZoomButton(this, kZoomIn, "+", 326);
    mList = new CDisabledItemCombo(this, kZoomList, wxDefaultPosition, ConvertDialogToPixels(wxSize(70, -1)));
    // One entry per step in step order, so a combo index equals a step index, which SyncControls
    // and OnZoomChosen rely on.
    for (int step = 0; step < PreviewZoom::kStepCount; ++step)
        mList->Append(wxString::FromUTF8(PreviewZoom::StepLabel(step)));
    mOut = ZoomButton(this, kZoomOut, "-", 329);
    mColour = new wxCheckBox(this, kColourBox, wxString::FromUTF8("Farbmanagement aktivieren"));
    // SyncControls soon overwrites this from the renderer's ColourChecked.
    mColour->SetValue(true);

    auto* band = new wxBoxSizer(wxHORIZONTAL);
    band->AddSpacer(6);
    band->Add(mIn, 0, wxALIGN_CENTER_VERTICAL);
    band->Add(mList, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    band->Add(mOut, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    band->Add(mColour, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    auto* column = new wxBoxSizer(wxVERTICAL);
    const int margin = 4;
    column->Add(band, 0, wxTOP | wxBOTTOM, margin);
    SetSizer(column);
    // Laid out before sizes are read. mBand, the pane's top y, is both margins plus the taller of
    // the band's minimum and the combo's best height, plus 1. With margin 4 and a 28-pixel combo
    // it is 37.
    column->Layout();
    // The list's top margin repeated below it.
    mBand = 2 * margin + std::max(band->GetMinSize().y, mList->GetBestSize().y) + 1;

    // 450 x 450 at the saved origin, inside the work area of its display.
    const int display = wxDisplay::GetFromPoint(wxPoint(preferences.imagePreviewX, preferences.imagePreviewY));
    // A saved origin on no display falls back to display 0.
    const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    const PreviewWindowRect at =
        PlacePreviewWindow({work.x, work.y, work.width, work.height}, preferences.imagePreviewX, preferences.imagePreviewY);
    // The size preference is set to kPreviewWindowSize each time the window is built.
    preferences.imagePreviewSize = kPreviewWindowSize;
    SetSize(at.x, at.y, at.width, at.height);
    // The first show of a start waits for the window manager's frame sizes and maps the
    // window where the toolkit realized it, in the screen's corner, its frame taken off
    // the size asked for: once it is on the screen it is moved to its place and given its
    // size again, its own without the frame, as it has without a window manager.
    mPlace = wxRect(at.x, at.y, at.width, at.height);
    // OnShow applies mPlace on the first mapped show and then drops it.
    Bind(wxEVT_SHOW, &CImagePreviewDlg::OnShow, this);

    mIn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ZoomIn(); });
    // The button's zoom-out is tagged ZoomSource::Button, while keys and the wheel pass
    // ZoomSource::KeyOrWheel.
    mOut->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ZoomOut(ZoomSource::Button); });
    mList->Bind(wxEVT_COMBOBOX, &CImagePreviewDlg::OnZoomChosen, this);
    // Skip lets the combo open its list after it is widened.
    mList->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& e) {
        WidenComboDropDown(mList);
        e.Skip();
    });
    mColour->Bind(wxEVT_CHECKBOX, &CImagePreviewDlg::OnColourBox, this);
    Bind(wxEVT_CHAR_HOOK, &CImagePreviewDlg::OnCharHook, this);
    Bind(wxEVT_MOUSEWHEEL, &CImagePreviewDlg::OnWheel, this);
    // The dialog, the combo and the pane (in CreatePane) all route the wheel to OnWheel, which
    // does not Skip, so the combo's own wheel selection never runs.
    mList->Bind(wxEVT_MOUSEWHEEL, &CImagePreviewDlg::OnWheel, this);
    Bind(wxEVT_CLOSE_WINDOW, &CImagePreviewDlg::OnClose, this);
    // The pane fills the client area below the band with a height of at least 1. A 300-pixel
    // client with a 37-pixel band gives 263. The null check covers size events from SetSize before
    // CreatePane runs.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        if (!mPane) return;
        const wxSize client = GetClientSize();
        mPane->SetSize(0, mBand, client.x, std::max(client.y - mBand, 1));
    });

    CreatePane();
    ShowCurrentItem();
}

void CImagePreviewDlg::OnShow(wxShowEvent& event) {
    event.Skip();
    auto* widget = static_cast<GtkWidget*>(GetHandle());
    // A hidden event, a spent mPlace, or a widget not yet mapped does nothing, and mPlace stays
    // set for a later show.
    if (!event.IsShown() || !mPlace || !widget || !gtk_widget_get_mapped(widget)) return;
    // Asked of the toolkit itself: its idea of the place may still be the one asked for.
    gtk_window_move(GTK_WINDOW(widget), mPlace->x, mPlace->y);
    gtk_window_resize(GTK_WINDOW(widget), mPlace->width, mPlace->height);
    // Later shows leave the window where the user put it.
    mPlace.reset();
}

void CImagePreviewDlg::SavePlacement() {
    // The corner it is placed by when it opens again, and its own size, which it opens with.
    const wxPoint origin = ToolWindowOrigin(*this);
    // Client size, without the frame, is what PreviewSizeOnClose turns into the saved size.
    const wxSize size = GetClientSize();
    mPreferences.imagePreviewX = origin.x;
    mPreferences.imagePreviewY = origin.y;
    mPreferences.imagePreviewSize = PreviewSizeOnClose(size.x, size.y);
}

wxWindow* CImagePreviewDlg::ZoomInButton() const { return mIn; }
wxWindow* CImagePreviewDlg::ZoomOutButton() const { return mOut; }

void CImagePreviewDlg::CreatePane() {
    const wxSize client = GetClientSize();
    // The pane draws the same mRenderer the dialog drives and sits directly under the band.
    mPane = new CPreviewPane(this, mRenderer, wxPoint(0, mBand), wxSize(client.x, std::max(client.y - mBand, 1)));
    // Changes in the pane's area make the controls resync.
    mPane->SetAreaChangedHandler([this] { SyncControls(); });
    mPane->Bind(wxEVT_MOUSEWHEEL, &CImagePreviewDlg::OnWheel, this);
}

void CImagePreviewDlg::ShowCurrentItem() {
    CLayoutSetting* layout = GetActiveLayout();
    const CLayoutObj* item = layout ? layout->GetCurrentItem() : nullptr;
    // Without a current item the renderer is cleared, and SyncControls then reflects the empty
    // state.
    if (item) mRenderer.ShowObject(item);
    else mRenderer.Clear();
    SyncControls();
}

void CImagePreviewDlg::SyncControls() {
    const PreviewZoom& zoom = mRenderer.Zoom();
    for (int step = 0; step < PreviewZoom::kStepCount; ++step)
        mList->SetItemData(unsigned(step), zoom.IsStepEnabled(step) ? 1 : 0);
    mList->Select(zoom.Selection());
    mList->Enable(zoom.ListEnabled());
    mIn->Enable(zoom.ZoomInEnabled());
    mOut->Enable(zoom.ZoomOutEnabled());
    mColour->SetValue(mRenderer.ColourChecked());
    mColour->Enable(mRenderer.ColourEnabled());
    int32_t w = 0, h = 0;
    // Writes w and h from the item's size and the band height; the window cannot shrink below
    // them.
    PreviewMinimumClientSize(zoom.ItemWidth(), zoom.ItemHeight(), mBand, w, h);
    SetMinClientSize(wxSize(w, h));
}

void CImagePreviewDlg::RefreshPane() {
    if (mPane) mPane->Refresh();
}

void CImagePreviewDlg::TakeRenewedBitmaps() {
    mRenderer.TakeItemBitmap();
    // Queued, not painted at once as the pane's own Refresh does: the change is still running.
    if (mPane) mPane->wxWindow::Refresh(false);
}

void CImagePreviewDlg::UpdateImage() {
    // The busy cursor lasts until the function returns.
    wxBusyCursor wait;
    ShowCurrentItem();
    RefreshPane();
}

void CImagePreviewDlg::RecreatePane() {
    // The old pane is destroyed before a new one is created, and CreatePane binds its handlers
    // again.
    if (mPane) mPane->Destroy();
    CreatePane();
    ShowCurrentItem();
    RefreshPane();
}

void CImagePreviewDlg::OnObjectRemoved(uint32_t objectId) {
    mRenderer.OnObjectRemoved(objectId);
    SyncControls();
    RefreshPane();
}

bool CImagePreviewDlg::ShowObject(const CLayoutObj* item) {
    const bool shown = mRenderer.ShowObject(item);
    SyncControls();
    return shown;
}

CLayoutObj* CImagePreviewDlg::GetCurrentObject() { return mRenderer.GetCurrentObject(); }

void CImagePreviewDlg::ZoomIn() {
    PreviewZoom& zoom = mRenderer.Zoom();
    const int chosen = zoom.Selection();
    // RefreshIfChanged may move the selection. If the step chosen before is still enabled it is
    // restored, so zooming steps from what the user saw. If step 3 was chosen and the refresh
    // moved it to 2, Choose(3) runs and ZoomIn goes on from 3.
    mRenderer.RefreshIfChanged();
    if (zoom.Selection() != chosen && zoom.IsStepEnabled(chosen)) zoom.Choose(chosen);
    zoom.ZoomIn();
    SyncControls();
    RefreshPane();
}

void CImagePreviewDlg::ZoomOut(ZoomSource source) {
    PreviewZoom& zoom = mRenderer.Zoom();
    const int chosen = zoom.Selection();
    mRenderer.RefreshIfChanged();
    if (zoom.Selection() != chosen && zoom.IsStepEnabled(chosen)) zoom.Choose(chosen);
    zoom.ZoomOut(source);
    SyncControls();
    RefreshPane();
}

void CImagePreviewDlg::AfterKeyZoom() {
    // Focus inside the combo stays put. Otherwise, when exactly one button is enabled, focus moves
    // to it: after zooming in to the last step only Out is enabled, so it takes the focus.
    if (Within(FindFocus(), mList)) return;
    if (mOut->IsEnabled() && !mIn->IsEnabled()) mOut->SetFocus();
    else if (mIn->IsEnabled() && !mOut->IsEnabled()) mIn->SetFocus();
}

void CImagePreviewDlg::OnZoomChosen(wxCommandEvent& event) {
    // The combo index is used directly as the zoom step.
    const int chosen = event.GetSelection();
    mRenderer.RefreshIfChanged();
    mRenderer.Zoom().Choose(chosen);
    SyncControls();
    RefreshPane();
}

void CImagePreviewDlg::OnColourBox(wxCommandEvent&) {
    wxBusyCursor wait;
    // SyncControls reads ColourChecked back afterwards, so the box shows whatever state the
    // renderer kept.
    mRenderer.SetColourChecked(mColour->GetValue());
    SyncControls();
    RefreshPane();
}

void CImagePreviewDlg::OnCharHook(wxKeyEvent& event) {
    wxWindow* focus = FindFocus();
    const bool onList = Within(focus, mList);
    switch (event.GetKeyCode()) {
        case WXK_ESCAPE: Close(); return;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            // Enter presses a zoom button that has the focus, and nothing else.
            if (focus == mIn || focus == mOut) {
                // Posted rather than processed, so the click runs after this key handler returns,
                // through the button's own handler.
                wxCommandEvent click(wxEVT_BUTTON, focus->GetId());
                click.SetEventObject(focus);
                wxPostEvent(focus, click);
            }
            return;
        case WXK_LEFT:
        case WXK_UP:
            // Left or Up on the In button moves focus back to the colour box, and Right or Down on
            // the colour box moves it to In, or to the combo when In is disabled. Inside the
            // combo, Up zooms in and Down zooms out. Every other case reaches Skip.
            if (focus == mIn) {
                mColour->SetFocus();
                return;
            }
            if (onList) {
                ZoomIn();
                AfterKeyZoom();
                return;
            }
            break;
        case WXK_RIGHT:
        case WXK_DOWN:
            if (focus == mColour) {
                if (mIn->IsEnabled()) mIn->SetFocus();
                else mList->SetFocus();
                return;
            }
            if (onList) {
                ZoomOut(ZoomSource::KeyOrWheel);
                AfterKeyZoom();
                return;
            }
            break;
        default: break;
    }
    event.Skip();
}

void CImagePreviewDlg::OnWheel(wxMouseEvent& event) {
    // Horizontal or zero-rotation wheel events are consumed without zooming.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelRotation() == 0) return;
    if (event.GetWheelRotation() > 0) ZoomIn();
    else ZoomOut(ZoomSource::KeyOrWheel);
    // After a wheel zoom, focus moves the same way as after a key zoom.
    AfterKeyZoom();
}

// Closing cannot be vetoed: the shown flag is cleared, the placement saved and the renderer
// emptied before the window destroys itself.
void CImagePreviewDlg::OnClose(wxCloseEvent&) {
    mPreferences.imagePreviewWindow = 0;
    SavePlacement();
    mRenderer.Clear();
    Destroy();
}

}  // namespace vx
