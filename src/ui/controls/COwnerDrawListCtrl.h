#pragma once
#include <wx/listctrl.h>

/// The report list of the program, which draws its rows itself: rows striped grey and
/// window colour (the empty area below the last row continues the stripes), the row's
/// item picture in column 0 and the selection highlighted from the label across the
/// whole row, while the list has the focus or when it shows its selection always.
class COwnerDrawListCtrl : public wxListCtrl {
public:
    COwnerDrawListCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxLC_REPORT | wxLC_SINGLE_SEL);
    ~COwnerDrawListCtrl() override;

    /// Colours every row by its position; called by itself when rows come and go.
    void Restripe();
    /// Whether a selected row stays highlighted while the list has no focus (off after
    /// construction).
    void SetShowsSelectionAlways(bool always);

private:
    void OnRowsChanged(wxListEvent& event);
    void ScheduleRestripe();
    void OnPaintArea(wxPaintEvent& event);
    bool HasListFocus() const;

    wxWindow* mArea = nullptr;  // the rows' window, a child
    bool mRestripePending = false;
    bool mShowsSelectionAlways = false;
};
