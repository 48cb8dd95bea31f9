#include "ui/dialogs/DialogSupport.h"

#include <vector>

#include <wx/button.h>
#include <wx/combo.h>
#include <wx/ctrlsub.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "dialogs/ImageAlignController.h"
#include "host/ApplicationState.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "model/UndoStore.h"
#include "ui/controls/CIconButton.h"
#include "ui/controls/CNumEdit.h"

namespace vx::dialog_support {
namespace {

// The control a key is meant for: the one the toolkit handed it to, else the focus. Without
// a window manager the focus may be unknown while the keys still arrive.
wxWindow* KeyTarget(const wxKeyEvent& event) {
    if (auto* target = dynamic_cast<wxWindow*>(event.GetEventObject())) return target;
    return wxWindow::FindFocus();
}

/// The drop-down of the dialog whose open list the key goes to, or null.
wxComboCtrl* OpenListOf(wxWindow* target, const wxWindow* dialog) {
    for (wxWindow* w = target; w && w != dialog; w = w->GetParent())
        if (auto* combo = dynamic_cast<wxComboCtrl*>(w)) return combo->IsPopupShown() ? combo : nullptr;
    return nullptr;
}

// Enter belongs to the control with the focus when it has a use of its own for it: a
// button presses itself, a text of several lines breaks the line, a list opens its entry.
// A control the dialog cannot name gets no OK from it either.
bool EnterMeansOk(wxWindow* focus) {
    if (!focus) return false;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(focus))
        if (edit->IsMultiLine() || edit->HasFlag(wxTE_PROCESS_ENTER)) return false;
    return !dynamic_cast<wxAnyButton*>(focus) && !dynamic_cast<CIconButton*>(focus) &&
           !dynamic_cast<wxListCtrl*>(focus) && !dynamic_cast<wxTreeCtrl*>(focus);
}

}  // namespace

UndoStore& Undo() {
    if (ApplicationState* app = HostService<ApplicationState>()) return app->GetUndoStore();
    static UndoStore spare;
    return spare;
}

wxColour ToWx(uint32_t c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

uint32_t FromWx(const wxColour& c) {
    return uint32_t(c.Red()) | (uint32_t(c.Green()) << 8) | (uint32_t(c.Blue()) << 16);
}

ColourSwatchButton::Chooser SharedColourChooser() {
    return [](wxWindow*, const wxColour& initial) -> std::optional<wxColour> {
        SettingsDialogs* dialogs = HostService<SettingsDialogs>();
        if (!dialogs) return std::nullopt;
        const std::optional<uint32_t> chosen = dialogs->ChooseColour(FromWx(initial));
        if (!chosen) return std::nullopt;
        return ToWx(*chosen);
    };
}

wxButton* DefaultOkButton(wxWindow* dialog, const wxString& label) {
    auto* ok = new wxButton(dialog, wxID_OK, label);
    ok->SetDefault();
    // The toolkit's fields leave Enter to themselves: the dialog presses OK for them. An open
    // list keeps its keys: Enter takes the highlighted entry, Escape closes the list alone.
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog, ok](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        wxWindow* target = KeyTarget(event);
        if (wxComboCtrl* list = OpenListOf(target, dialog)) {
            if (key == WXK_ESCAPE) list->Dismiss();
            else event.Skip();
            return;
        }
        const bool enter = (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers();
        if (!enter || !EnterMeansOk(target) || !ok->IsEnabled() || !ok->IsShown()) {
            event.Skip();
            return;
        }
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        press.SetEventObject(ok);
        ok->ProcessWindowEvent(press);
    });
    return ok;
}

void SetFieldRange(CNumEdit& edit, const dialogs::FieldRange& range, int unit) {
    // Format code = the unit: the field takes the decimals its formatted values carry.
    edit.SetParams(range.minimum, range.maximum, false, short(unit == 1 ? 1 : 2), range.textLimit);
}

void FocusAndSelect(wxTextCtrl& edit) {
    edit.SetFocus();
    edit.SelectAll();
    // The toolkit's field puts its cursor down when the focus and the refusal's message have
    // come and gone, and a moved cursor drops the selection: the text is selected again
    // after them, so that what the user types next replaces it.
    edit.CallAfter([&edit] {
        if (edit.HasFocus()) edit.SelectAll();
    });
}

void FillEntries(wxItemContainer& list, const std::vector<std::string>& texts) {
    list.Clear();
    for (const std::string& t : texts) list.Append(Wx(t));
}

}  // namespace vx::dialog_support
