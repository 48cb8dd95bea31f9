/*
 * Binds the core's message, status and progress ports to wxWidgets. Message boxes turn the core's
 * button and icon kinds into wxMessageDialog styles with German labels, then map the pressed
 * button back to the core's ids. Status codes become texts in the frame's message and quick-print
 * panes. Cancelling is a key check made at each call.
 */
#include "ui/WxPorts.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include "app/StatusTexts.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/Shell.h"
#include "platform/system/StringTable.h"
#include "ui/shell/LongLoopFilter.h"

namespace vx {
namespace {

// RetryCancel and AbortRetryIgnore have no wx styles of their own, so they borrow OK/Cancel and
// Yes/No/Cancel, and Ask relabels those buttons.
long StyleFor(Icon icon, Buttons buttons) {
    long style = 0;
    switch (buttons) {
        case Buttons::Ok: style |= wxOK; break;
        case Buttons::OkCancel: style |= wxOK | wxCANCEL; break;
        case Buttons::YesNo: style |= wxYES_NO; break;
        case Buttons::YesNoCancel: style |= wxYES_NO | wxCANCEL; break;
        case Buttons::RetryCancel: style |= wxOK | wxCANCEL; break;
        case Buttons::AbortRetryIgnore: style |= wxYES_NO | wxCANCEL; break;
    }
    switch (icon) {
        case Icon::Information: style |= wxICON_INFORMATION; break;
        case Icon::Warning: style |= wxICON_WARNING; break;
        case Icon::Error: style |= wxICON_ERROR; break;
        case Icon::Question: style |= wxICON_QUESTION; break;
        case Icon::None: style |= wxICON_NONE; break;
    }
    return style;
}

/// The modal dialog the user works in: the one holding the keys, else the last opened
/// that is still modal; null when none is open.
// dynamic_cast, not wxDynamicCast: the toolkit's macro casts down before it checks.
wxDialog* OpenModalDialog(wxWindow* focus) {
    // The focused window's top-level dialog wins; otherwise the loop keeps the last modal dialog
    // in wxTopLevelWindows order.
    if (auto* dialog = dynamic_cast<wxDialog*>(focus ? wxGetTopLevelParent(focus) : nullptr); dialog && dialog->IsModal())
        return dialog;
    wxDialog* last = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal()) last = dialog;
    return last;
}

}  // namespace

int WxMessagePort::Show(int stringId, const Args& args, Icon icon, Buttons buttons) {
    // A box asked from inside a modal dialog stands over that dialog; the dialogs' hook
    // gives the keys back when it closes.
    wxDialog* modal = OpenModalDialog(wxWindow::FindFocus());
    // With no modal dialog the box goes over the application's top window, or gets no parent when
    // there is no application object.
    wxWindow* parent = modal ? modal : wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return Ask(parent, stringId, args, icon, buttons);
}

int WxMessagePort::Ask(wxWindow* parent, int stringId, const Args& args, Icon icon, Buttons buttons) {
    wxMessageDialog dlg(parent, wxString::FromUTF8(MessageText(stringId, args)), "VellicorEX",
                        StyleFor(icon, buttons));
    // The labels follow the borrowed styles: for AbortRetryIgnore, Yes stands for Abort and No for
    // Retry.
    if (buttons == Buttons::RetryCancel)
        dlg.SetOKCancelLabels("Wiederholen", "Abbrechen");
    else if (buttons == Buttons::AbortRetryIgnore)
        dlg.SetYesNoCancelLabels("Abbrechen", "Wiederholen", "Ignorieren");
    else if (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel)
        dlg.SetYesNoCancelLabels("Ja", "Nein", "Abbrechen");
    else
        dlg.SetOKCancelLabels("OK", "Abbrechen");
    const int r = dlg.ShowModal();
    switch (buttons) {
        // The borrowed buttons are mapped back before the general switch; AbortRetryIgnore closed
        // with wxID_CANCEL gives kIdIgnore.
        case Buttons::RetryCancel: return r == wxID_OK ? kIdRetry : kIdCancel;
        case Buttons::AbortRetryIgnore:
            return r == wxID_YES ? kIdAbort : r == wxID_NO ? kIdRetry : kIdIgnore;
        default: break;
    }
    switch (r) {
        case wxID_OK: return kIdOk;
        case wxID_YES: return kIdYes;
        case wxID_NO: return kIdNo;
        // Any other result counts as cancel.
        default: return kIdCancel;
    }
}

void WxStatusPort::UpdateStatusText(int code, const Args& args) {
    // The ready hook runs even when there is no frame or status bar to show the text.
    if (code == kStatusReady && mReadyHook) mReadyHook();
    if (!mFrame || !mFrame->GetStatusBar()) return;
    ApplicationState* app = HostService<ApplicationState>();
    const CLayoutSetting* layout = app ? app->ActiveLayoutSlot() : nullptr;
    // Quick print counts as on only when an application state exists and its quickPrint preference
    // is exactly 1.
    const StatusUpdate update = FormatStatusUpdate(code, args, layout, app && app->Preferences().quickPrint == 1);
    if (update.message) mFrame->SetStatusText(wxString::FromUTF8(*update.message), 0);
    // The quick-print text needs a second pane; a bar with a single pane shows only the message.
    if (update.quickPrintState && mFrame->GetStatusBar()->GetFieldsCount() > 1)
        mFrame->SetStatusText(
            wxString::FromUTF8(QuickPrintPaneText(*update.quickPrintState, app && app->Preferences().quickPrint == 1)), 1);
}

// Cancelling is polled: the answer is whatever IsCtrlDecimalKeyDown gives at each call, and no
// state is kept here.
bool WxProgressPort::IsCancelled() { return IsCtrlDecimalKeyDown(); }

}  // namespace vx
