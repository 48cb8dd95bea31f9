#include "ui/controls/ColourSwatchButton.h"

#include <wx/dcmemory.h>

ColourSwatchButton::ColourSwatchButton(wxWindow* parent, wxWindowID id, const wxColour& colour, Chooser chooser,
                                       const wxPoint& pos, const wxSize& size)
    : wxButton(parent, id, wxString(), pos, size, wxBU_EXACTFIT), mColour(colour), mChooser(std::move(chooser)) {
    UpdateSwatch();
}

void ColourSwatchButton::SetColour(const wxColour& colour) {
    mColour = colour;
    UpdateSwatch();
}

void ColourSwatchButton::UpdateSwatch() {
    const wxSize client = GetClientSize();
    wxBitmap swatch(wxMax(client.x - 12, 8), wxMax(client.y - 10, 6), 24);
    {
        wxMemoryDC dc(swatch);
        dc.SetBackground(wxBrush(mColour));
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxPoint(0, 0), swatch.GetSize());
    }
    SetBitmap(swatch);
}

bool ColourSwatchButton::TryBefore(wxEvent& event) {
    // Before every handler of the click, whenever and wherever it was bound: each of
    // them reads the colour just chosen.
    if (event.GetEventType() == wxEVT_BUTTON && event.GetEventObject() == this && mChooser) {
        const std::optional<wxColour> chosen = mChooser(this, mColour);
        if (!chosen) return true;  // cancelled: the colour stays and nobody is told
        SetColour(*chosen);
    }
    return wxButton::TryBefore(event);
}
