/*
 * Writes a computed PageView onto the controls of a dialog page, matching each entry to a window
 * by id. It touches a control only where its state differs from the view. Radios, check boxes,
 * numeric edits, choices, link pictures and chosen labels each get their own rule. UnitChoice
 * builds the millimetre/inch drop-down, and SetLinkIcon shows the linked or unlinked picture.
 */
#include "ui/dialogs/DialogViewApply.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "platform/system/Folders.h"
#include "platform/system/StringTable.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/controls/CNumEdit.h"
#include "ui/controls/DataPictures.h"

namespace {

// Both pictures are loaded once, on the first call, and kept for the program's life. Index 1 is
// the linked picture.
const wxBitmap& LinkBitmap(bool linked) {
    static const wxBitmap icons[2] = {
        LoadDataBitmap(vx::DataFolder() / "icons" / "299.png"), LoadDataBitmap(vx::DataFolder() / "icons" / "297.png")};
    return icons[linked ? 1 : 0];
}

// Calls SetParams only when the minimum, maximum, format code or text limit differs from the
// edit's current rules.
void ApplyRange(CNumEdit* edit, const vx::dialogs::EditRange& r) {
    const vx::dialogs::NumEditRules& now = edit->Rules();
    if (now.Minimum() == r.minimum && now.Maximum() == r.maximum && now.FormatCode() == r.formatCode &&
        now.TextLimit() == r.textLimit)
        return;
    edit->SetParams(r.minimum, r.maximum, false, r.formatCode, r.textLimit);
}

}  // namespace

void ApplyPageView(wxWindow* page, const vx::dialogs::PageView& view, std::initializer_list<int> textStatics) {
    for (const auto& [id, control] : view) {
        wxWindow* window = page->FindWindow(id);
        // Ids in the view that the page does not contain are skipped.
        if (!window) continue;
        if (window->IsEnabled() != control.enabled) window->Enable(control.enabled);
        // Only the check is applied to a radio. A radio whose entry is unchecked is left as it is.
        if (auto* radio = dynamic_cast<wxRadioButton*>(window)) {
            // A radio cannot be unchecked by itself: checking its partner does that.
            if (control.checked && !radio->GetValue()) radio->SetValue(true);
        } else if (auto* check = dynamic_cast<wxCheckBox*>(window)) {
            if (check->GetValue() != control.checked) check->SetValue(control.checked);
        } else if (auto* edit = dynamic_cast<CNumEdit*>(window)) {
            // The range is set before the text, so the new text is held against the new range.
            if (control.range) ApplyRange(edit, *control.range);
            const wxString text = wxString::FromUTF8(control.text);
            // ChangeValue writes the text without sending a text event, and only when it differs.
            if (edit->GetValue() != text) edit->ChangeValue(text);
        } else if (auto* choice = dynamic_cast<wxChoice*>(window)) {
            // A negative selection in the view leaves the choice unchanged.
            if (control.selection >= 0 && choice->GetSelection() != control.selection)
                choice->SetSelection(control.selection);
        } else if (auto* picture = dynamic_cast<wxStaticBitmap*>(window)) {
            // For a picture, the entry's checked flag chooses between the linked and unlinked
            // icons.
            SetLinkIcon(picture, control.checked);
        } else if (auto* label = dynamic_cast<wxStaticText*>(window)) {
            // Only labels whose ids are listed in textStatics take text from the view. Other
            // labels keep their own.
            if (std::find(textStatics.begin(), textStatics.end(), id) != textStatics.end())
                label->SetLabel(wxString::FromUTF8(control.text));
        }
    }
}

// Millimetres come first and inches second, so a selection index plus 1 gives unit 1 or 2.
wxChoice* UnitChoice(wxWindow* parent, int id) {
    auto* choice = new wxChoice(parent, id);
    choice->Append(wxString::FromUTF8(vx::LoadString(vx::IDS_UNIT_MM)));
    choice->Append(wxString::FromUTF8(vx::LoadString(vx::IDS_UNIT_INCH)));
    choice->Bind(wxEVT_LEFT_DOWN, [choice](wxMouseEvent& e) {
        FitComboDropDownWidth(choice);
        // Skip lets the click still open the list after its width is fitted.
        e.Skip();
    });
    return choice;
}

void SetLinkIcon(wxStaticBitmap* picture, bool linked) {
    const wxBitmap& icon = LinkBitmap(linked);
    // A picture that failed to load leaves the control as it is, and an icon already shown is not
    // set again.
    if (icon.IsOk() && !picture->GetBitmap().IsSameAs(icon)) picture->SetBitmap(icon);
}

