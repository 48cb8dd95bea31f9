#pragma once
#include <wx/combobox.h>

class wxItemContainer;
class wxTextEntry;

/// A plain combo box; the dialogs read and select its entries by text with the two
/// operations below.
class CFontComboBoxBase : public wxComboBox {
public:
    CFontComboBoxBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0);
};

/// The selected entry's text, or the window text when nothing is selected.
wxString ComboCurText(const wxItemContainer& items, const wxTextEntry& entry);
/// Selects the first entry equal to text (exact) or beginning with it, ignoring case;
/// with none, nothing is selected and text becomes the window text.
void ComboSelectByText(wxItemContainer& items, wxTextEntry& entry, const wxString& text, bool exact);
