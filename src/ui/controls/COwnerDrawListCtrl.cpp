/*
 * Keeps a report-style list striped by row index and paints its rows window itself. Row insert and
 * delete events queue one deferred Restripe, coalesced by mRestripePending, which sets each item's
 * background from its index. The rows window returned by ListRowsWindow gets OnPaintArea as its
 * paint handler, which does not skip the event; it draws each visible row's stripe, highlight,
 * image, cell texts and focus rectangle, then keeps striping below the last row. Selection and
 * focus changes only request a repaint, since OnPaintArea reads the current state each time.
 */
#include "ui/controls/COwnerDrawListCtrl.h"

#include <algorithm>
#include <array>

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "dialogs/ControlRules.h"
#include "ui/controls/ControlUtilities.h"

namespace {

vx::dialogs::Rgb ToRgb(const wxColour& c) { return {c.Red(), c.Green(), c.Blue()}; }
wxColour ToColour(vx::dialogs::Rgb c) { return wxColour(c.r, c.g, c.b); }

// Read afresh on every call, so a restripe or paint uses the system colours of that moment; the
// order is window, window text, highlight, highlight text.
vx::dialogs::ListPalette SystemPalette() {
    return {ToRgb(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)),
            ToRgb(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)),
            ToRgb(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)),
            ToRgb(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT))};
}

// The events after which the rows are coloured again.
std::array<const wxEventTypeTag<wxListEvent>*, 3> RowEvents() {
    // Shared by the constructor and the destructor so that the binds and unbinds always match.
    return {&wxEVT_LIST_INSERT_ITEM, &wxEVT_LIST_DELETE_ITEM, &wxEVT_LIST_DELETE_ALL_ITEMS};
}

}  // namespace

COwnerDrawListCtrl::COwnerDrawListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style)
    : wxListCtrl(parent, id, pos, size, (style & ~(wxLC_ICON | wxLC_SMALL_ICON | wxLC_LIST)) | wxLC_REPORT) {
    for (const auto* type : RowEvents()) Bind(*type, &COwnerDrawListCtrl::OnRowsChanged, this);
    // The rows paint their cells themselves; what lies right of the last column and
    // below the last row is painted first.
    mArea = ListRowsWindow(this);
    mArea->Bind(wxEVT_PAINT, &COwnerDrawListCtrl::OnPaintArea, this);
    // The generic parameter lets one lambda serve both list and focus events; it captures the area
    // pointer, and Skip lets other handlers still see each event.
    auto repaint = [area = mArea](auto& e) {
        area->Refresh(false);
        e.Skip();
    };
    Bind(wxEVT_LIST_ITEM_SELECTED, repaint);
    Bind(wxEVT_LIST_ITEM_DESELECTED, repaint);
    // Focus on the rows window changes HasListFocus, and with it whether the highlight and focus
    // rectangle are drawn.
    mArea->Bind(wxEVT_SET_FOCUS, repaint);
    mArea->Bind(wxEVT_KILL_FOCUS, repaint);
}

COwnerDrawListCtrl::~COwnerDrawListCtrl() {
    // The base class deletes its rows after this part is gone, and says so.
    for (const auto* type : RowEvents()) Unbind(*type, &COwnerDrawListCtrl::OnRowsChanged, this);
    // The rows window outlives this part, so its paint handler must no longer reach this object.
    mArea->Unbind(wxEVT_PAINT, &COwnerDrawListCtrl::OnPaintArea, this);
}

void COwnerDrawListCtrl::OnRowsChanged(wxListEvent& event) {
    ScheduleRestripe();
    event.Skip();
}

// Coalesces bursts: inserting many rows in one go queues a single Restripe.
void COwnerDrawListCtrl::ScheduleRestripe() {
    if (mRestripePending) return;
    mRestripePending = true;
    // Deferring lets the insertion or deletion finish before colours are handed out by index.
    CallAfter([this] { Restripe(); });
}

void COwnerDrawListCtrl::Restripe() {
    // Cleared first, so any row change from now on schedules another pass.
    mRestripePending = false;
    const vx::dialogs::ListPalette palette = SystemPalette();
    const long count = GetItemCount();
    for (long i = 0; i < count; ++i) SetItemBackgroundColour(i, ToColour(vx::dialogs::StripeColour(i, palette)));
    ListRowsWindow(this)->Refresh(false);
}

void COwnerDrawListCtrl::SetShowsSelectionAlways(bool always) {
    mShowsSelectionAlways = always;
    mArea->Refresh(false);
}

// Focus on the control itself or on its rows child counts. A null focus, as when another
// application is active, gives false.
bool COwnerDrawListCtrl::HasListFocus() const {
    const wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == this || focus == mArea);
}

void COwnerDrawListCtrl::OnPaintArea(wxPaintEvent&) {
    // Every row is drawn here, in place of the toolkit list's own rows: its selection
    // would show in an unfocused list too.
    wxWindow* area = mArea;
    wxPaintDC dc(area);
    const wxSize size = area->GetClientSize();
    const long count = GetItemCount();
    const vx::dialogs::ListPalette palette = SystemPalette();
    const bool focused = HasListFocus();
    wxImageList* images = GetImageList(wxIMAGE_LIST_SMALL);
    int imageWidth = 0, imageHeight = 0;
    // Image size is taken from image 0 of the small list and stays 0 by 0 when there is no list.
    if (images) images->GetSize(0, imageWidth, imageHeight);
    dc.SetFont(GetFont());
    // Two space widths, used below as the horizontal padding of cells.
    const int offset = 2 * dc.GetTextExtent(" ").x;
    // Fallback height for the filler stripes when no row rectangle can be fetched.
    int rowHeight = GetCharHeight() + 4;
    int top = 0;
    for (long i = 0; i < count; ++i) {
        wxRect r;
        if (!GetItemRect(i, r)) continue;
        rowHeight = r.height;
        // Item rects are in the list's client coordinates and are moved through screen coordinates
        // into the rows window's. top is set even for rows scrolled out of view, so the filler
        // starts below the last row.
        r.SetPosition(area->ScreenToClient(ClientToScreen(r.GetTopLeft())));
        top = r.GetBottom() + 1;
        if (r.GetBottom() < 0 || r.y >= size.y) continue;
        const bool selected = GetItemState(i, wxLIST_STATE_SELECTED) != 0;
        const bool dropped = GetItemState(i, wxLIST_STATE_DROPHILITED) != 0;
        const auto style = vx::dialogs::ListRowStyle(i, selected, dropped, focused, mShowsSelectionAlways, palette);
        // The row's stripe reaches the window's right edge; a highlight spans from the
        // label to that edge.
        const int right = std::max(size.x, r.GetRight() + 1);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ToColour(vx::dialogs::StripeColour(i, palette))));
        dc.DrawRectangle(r.x, r.y, right - r.x, r.height);

        wxListItem item;
        item.SetId(i);
        item.SetMask(wxLIST_MASK_IMAGE);
        const int image = GetItem(item) ? item.GetImage() : -1;
        // With a 16-pixel image at r.x = 0 the label starts at 18; without an image it starts at
        // r.x.
        const int labelLeft = r.x + (images && image >= 0 ? imageWidth + 2 : 0);
        const wxRect highlight(labelLeft, r.y, right - labelLeft, r.height);
        if (style.highlighted) {
            dc.SetBrush(wxBrush(ToColour(style.background)));
            dc.DrawRectangle(highlight);
        }
        // Centred vertically: a 20-pixel row with a 16-pixel image draws it 2 pixels down.
        if (images && image >= 0)
            images->Draw(image, dc, r.x, r.y + (r.height - imageHeight) / 2, wxIMAGELIST_DRAW_TRANSPARENT);

        dc.SetTextForeground(ToColour(style.text));
        int cellLeft = r.x;
        // cellLeft starts at r.x, so cells follow horizontal scrolling.
        for (int c = 0; c < GetColumnCount(); ++c) {
            const int width = GetColumnWidth(c);
            wxRect cell(cellLeft, r.y, width, r.height);
            cellLeft += width;
            // SetLeft only moves x and SetRight then derives the width, so this order matters.
            // Example: offset 8, labelLeft 18 and a first column 100 wide at r.x = 0 give a cell
            // from 22 to 91, width 70.
            if (c == 0) {
                cell.SetLeft(labelLeft + offset / 2);
                cell.SetRight(cellLeft - 1 - offset);
            } else {
                // Other columns lose offset on each side; 100 wide becomes 84.
                cell.Deflate(offset, 0);
            }
            const wxString text = GetItemText(i, c);
            if (text.empty() || cell.width <= 0) continue;
            wxListItem column;
            column.SetMask(wxLIST_MASK_FORMAT);
            GetColumn(c, column);
            const int align = column.GetAlign() == wxLIST_FORMAT_RIGHT    ? wxALIGN_RIGHT
                              : column.GetAlign() == wxLIST_FORMAT_CENTRE ? wxALIGN_CENTRE_HORIZONTAL
                                                                          : wxALIGN_LEFT;
            wxDCClipper clip(dc, cell);
            // The clipper and the end ellipsis keep long texts inside their own cell.
            dc.DrawLabel(wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, cell.width), cell, align | wxALIGN_CENTRE_VERTICAL);
        }
        if (focused && GetItemState(i, wxLIST_STATE_FOCUSED) != 0)
            wxRendererNative::Get().DrawFocusRect(area, dc, highlight);
    }
    // Below the last row the stripes go on with the same parity.
    dc.SetPen(*wxTRANSPARENT_PEN);
    // k continues from count, so the parity of the filler stripes follows on from the real rows;
    // with no rows the filler starts at top 0 with the fallback height.
    for (long k = count; top < size.y; ++k, top += rowHeight) {
        dc.SetBrush(wxBrush(ToColour(vx::dialogs::StripeColour(k, palette))));
        dc.DrawRectangle(0, top, size.x, rowHeight);
    }
}
