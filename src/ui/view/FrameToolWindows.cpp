#include "ui/view/FrameToolWindows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <gtk/gtk.h>
#include <wx/frame.h>

#include "app/ApplicationCommands.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "ui/document/FileDialogs.h"
#include "ui/printpane/CDirectPrintDlg.h"
#include "ui/shell/CommandIds.h"
#include "ui/view/CGPDialogBar.h"
#include "ui/view/CImageInfoWnd.h"
#include "ui/view/CImagePreviewDlg.h"

namespace vx {
namespace {

AppPreferences* Preferences() {
    ApplicationState* app = HostService<ApplicationState>();
    return app ? &app->Preferences() : nullptr;
}

// Restacks only: the toolkit's own raise would also give the window the focus.
void RaiseWithoutFocus(wxWindow* window) {
    if (!window || !window->IsShown()) return;
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr) gdk_window_raise(gdk);
}

// A window manager that met the tool window before the frame was on the screen (the
// start with the window on) keeps no tie between them, and lets a click on the frame
// cover it: the tie is told again once the frame is there.
void TieToFrame(wxWindow* window, wxWindow* frame) {
    if (!window || !frame || !window->IsShown()) return;
    auto* tool = GTK_WINDOW(window->GetHandle());
    auto* parent = GTK_WINDOW(frame->GetHandle());
    if (!tool || !parent) return;
    gtk_window_set_transient_for(tool, nullptr);
    gtk_window_set_transient_for(tool, parent);
}

// A modal window that is up (a dialog, a message box, a file chooser) stands above the
// tool windows: the frame's activation, which restacks them, may come after it showed
// (the frame takes the keys back from an ending dialog and hands them to a message box
// right after). Outer ones first, so that a box over a dialog stays over it.
void RaiseModalWindows() {
    std::vector<std::pair<int, GdkWindow*>> modal;
    GList* all = gtk_window_list_toplevels();
    for (GList* it = all; it; it = it->next) {
        GtkWindow* window = GTK_WINDOW(it->data);
        GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
        if (!gdk || !gtk_window_get_modal(window) || !gtk_widget_get_mapped(GTK_WIDGET(window))) continue;
        int depth = 0;
        for (GtkWindow* up = gtk_window_get_transient_for(window); up && depth < 64; up = gtk_window_get_transient_for(up))
            ++depth;
        modal.emplace_back(depth, gdk);
    }
    g_list_free(all);
    std::stable_sort(modal.begin(), modal.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, gdk] : modal) gdk_window_raise(gdk);
}

}  // namespace

FrameToolWindows::FrameToolWindows(wxWindow* parent, CGPDialogBar* bar) : mParent(parent), mBar(bar) {
    if (!mParent) return;
    // Bound after the frame's own range handlers, so these run first.
    for (int command : {kToggleImageInfo, kToggleImagePreview}) {
        mParent->Bind(wxEVT_MENU, &FrameToolWindows::OnToggle, this, ToWxId(command));
        mParent->Bind(wxEVT_UPDATE_UI, &FrameToolWindows::OnUpdateToggle, this, ToWxId(command));
    }
    // Whatever brought the frame to the front, its tool windows come back above it.
    mParent->Bind(wxEVT_ACTIVATE, &FrameToolWindows::OnFrameActivate, this);
    mParent->Bind(wxEVT_SHOW, &FrameToolWindows::OnFrameShow, this);
    // The windows go with the frame: their placement is stored while the preferences
    // still exist, and the preview's copy is freed while its picture store does.
    mParent->Bind(wxEVT_DESTROY, &FrameToolWindows::OnParentDestroyed, this);
}

void FrameToolWindows::OnParentDestroyed(wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == mParent.get()) CloseWindows();
    event.Skip();
}

FrameToolWindows::~FrameToolWindows() {
    if (mParent) {
        for (int command : {kToggleImageInfo, kToggleImagePreview}) {
            mParent->Unbind(wxEVT_MENU, &FrameToolWindows::OnToggle, this, ToWxId(command));
            mParent->Unbind(wxEVT_UPDATE_UI, &FrameToolWindows::OnUpdateToggle, this, ToWxId(command));
        }
        mParent->Unbind(wxEVT_ACTIVATE, &FrameToolWindows::OnFrameActivate, this);
        mParent->Unbind(wxEVT_SHOW, &FrameToolWindows::OnFrameShow, this);
        // The frame may outlive this object.
        mParent->Unbind(wxEVT_DESTROY, &FrameToolWindows::OnParentDestroyed, this);
    }
    CloseWindows();
}

void FrameToolWindows::CloseWindows() {
    if (mInfo) {
        mInfo->SavePlacement();
        mInfo->Destroy();
        mInfo = nullptr;
    }
    if (mPreview) {
        mPreview->SavePlacement();
        mPreview->Renderer().Clear();
        mPreview->Destroy();
        mPreview = nullptr;
    }
}

void FrameToolWindows::KeepAboveFrame() {
    for (wxWindow* tool : {static_cast<wxWindow*>(mInfo.get()), static_cast<wxWindow*>(mPreview.get())}) {
        TieToFrame(tool, mParent.get());
        RaiseWithoutFocus(tool);
    }
    RaiseModalWindows();
}

void FrameToolWindows::OnFrameActivate(wxActivateEvent& event) {
    if (event.GetActive()) KeepAboveFrame();
    event.Skip();
}

void FrameToolWindows::OnFrameShow(wxShowEvent& event) {
    if (event.IsShown()) KeepAboveFrame();
    event.Skip();
}

void FrameToolWindows::SetZoom(int32_t numerator, int32_t denominator) {
    if (mBar) mBar->SetZoom(numerator, denominator);
}

std::vector<std::filesystem::path> FrameToolWindows::ChooseImageFiles(const std::filesystem::path& startFolder) {
    return ChooseImageFilesWithDialog(mParent.get(), startFolder);
}

std::optional<std::filesystem::path> FrameToolWindows::ChooseImageFile(const std::filesystem::path& startFolder) {
    return ChooseImageFileWithDialog(mParent.get(), startFolder);
}

bool FrameToolWindows::IsImageInfoShown() { return mInfo.get() != nullptr; }

void FrameToolWindows::ShowImageInfo(const CLayoutObj& item, int) {
    // Every group fills all rows: the window shows one item at a time.
    if (mInfo) mInfo->ShowItem(item);
}

void FrameToolWindows::ResetImageInfoRows() {
    if (mInfo) mInfo->Reset();
}

void FrameToolWindows::OnPreviewObjectRemoved(uint32_t objectId) {
    if (mPreview) mPreview->OnObjectRemoved(objectId);
}

void FrameToolWindows::RecreatePreviewPane() {
    if (mPreview) mPreview->RecreatePane();
}

void FrameToolWindows::ShowToolWindowsFromSettings(const AppPreferences& preferences) {
    if (preferences.imageInfoWindow && !mInfo) CreateInfoWindow();
    if (preferences.imagePreviewWindow && !mPreview) CreatePreviewWindow();
    if (preferences.directPrintWindow) CDirectPrintDlg::ShowFromPreferences(dynamic_cast<wxFrame*>(mParent.get()));
}

bool FrameToolWindows::ShowObject(const CLayoutObj* item) { return mPreview && mPreview->ShowObject(item); }

CLayoutObj* FrameToolWindows::GetCurrentObject() { return mPreview ? mPreview->GetCurrentObject() : nullptr; }

void FrameToolWindows::Refresh() {
    if (mPreview) mPreview->RefreshPane();
}

void FrameToolWindows::UpdateImage() {
    if (mPreview) mPreview->UpdateImage();
}

void FrameToolWindows::TakeRenewedBitmaps() {
    if (mPreview) mPreview->TakeRenewedBitmaps();
}

void FrameToolWindows::CreateInfoWindow() {
    AppPreferences* preferences = Preferences();
    if (!preferences) return;
    mInfo = new CImageInfoWnd(dynamic_cast<wxFrame*>(mParent.get()), *preferences);
    mInfo->Show();
}

void FrameToolWindows::CreatePreviewWindow() {
    AppPreferences* preferences = Preferences();
    if (!preferences) return;
    mPreview = new CImagePreviewDlg(mParent.get(), *preferences);
    mPreview->Show();
}

void FrameToolWindows::ToggleImageInfo() {
    AppPreferences* preferences = Preferences();
    if (!preferences) return;
    preferences->imageInfoWindow = preferences->imageInfoWindow ? 0 : 1;
    if (preferences->imageInfoWindow) {
        if (!mInfo) CreateInfoWindow();
    } else if (mInfo) {
        mInfo->SavePlacement();
        mInfo->Destroy();
        mInfo = nullptr;
    }
}

void FrameToolWindows::ToggleImagePreview() {
    AppPreferences* preferences = Preferences();
    if (!preferences) return;
    preferences->imagePreviewWindow = preferences->imagePreviewWindow ? 0 : 1;
    if (preferences->imagePreviewWindow) {
        if (mPreview) {
            mPreview->Show();
            mPreview->UpdateImage();
        } else {
            CreatePreviewWindow();
        }
    } else if (mPreview) {
        mPreview->Hide();  // it stays made, with its zoom
    }
}

void FrameToolWindows::OnToggle(wxCommandEvent& event) {
    if (FromWxId(event.GetId()) == kToggleImageInfo) ToggleImageInfo();
    else ToggleImagePreview();
}

void FrameToolWindows::OnUpdateToggle(wxUpdateUIEvent& event) {
    const int command = FromWxId(event.GetId());
    const AppPreferences* preferences = Preferences();
    const bool shown = command == kToggleImageInfo ? mInfo.get() != nullptr
                                                   : preferences && preferences->imagePreviewWindow && mPreview;
    event.Enable(true);
    event.SetText(wxString::FromUTF8(ToolWindowToggleText(command, shown)));
}

}  // namespace vx
