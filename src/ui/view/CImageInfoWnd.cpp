/*
 * Shows a modeless three-column list of facts about the active layout's image. The constructor
 * sizes the window in dialog units, sets up the columns, clamps the saved origin into its
 * display's work area, copies the frame's shortcuts and forwards their commands to the frame. Each
 * show refills the rows from the active layout. SetRows skips a table equal to the one shown, and
 * otherwise rebuilds the list and the per-cell tooltip table that TipAt searches as the pointer
 * moves. Closing clears the shown flag in the preferences, saves the origin and destroys the
 * window.
 */
#include "ui/view/CImageInfoWnd.h"

#include <wx/accel.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "model/CLayoutSetting.h"
#include "model/LayoutTypes.h"
#include "ui/controls/COwnerDrawListCtrl.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/view/CGPViewWindow.h"
#include "ui/view/ToolWindowPlace.h"

namespace vx {
namespace {

wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }

// Recurses into submenus. An item with a submenu contributes only its submenu's items, and each
// shortcut is paired with its item's command id.
void CollectMenuShortcuts(wxMenu* menu, std::vector<wxAcceleratorEntry>& entries) {
    if (!menu) return;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetSubMenu()) {
            CollectMenuShortcuts(item->GetSubMenu(), entries);
            continue;
        }
        // GetAccel returns a newly allocated copy that the caller owns, or null when the item has
        // no shortcut; the unique_ptr frees it.
        if (std::unique_ptr<wxAcceleratorEntry> accel{item->GetAccel()})
            entries.emplace_back(accel->GetFlags(), accel->GetKeyCode(), item->GetId());
    }
}

}  // namespace

CImageInfoWnd::CImageInfoWnd(wxFrame* frame, AppPreferences& preferences)
    : wxDialog(frame, wxID_ANY, wxString::FromUTF8("Bildinformation"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      mFrame(frame),
      mPreferences(preferences) {
    // Dialog units make the client size and list rectangle follow the dialog font.
    const wxSize client = ConvertDialogToPixels(wxSize(227, 218));
    const wxRect listRect(ConvertDialogToPixels(wxPoint(7, 7)), ConvertDialogToPixels(wxSize(213, 204)));
    SetClientSize(client);
    mList = new COwnerDrawListCtrl(this, kListId, listRect.GetPosition(), listRect.GetSize(),
                                   wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    mList->AppendColumn(wxString(), wxLIST_FORMAT_LEFT);
    mList->AppendColumn(wxString(), wxLIST_FORMAT_CENTRE);
    mList->AppendColumn(wxString(), wxLIST_FORMAT_LEFT);
    LayoutColumns();
    // Motion and leave events come from this rows window, and TipAt takes points in its
    // coordinates.
    mRows = ListRowsWindow(mList);
    mRows->Bind(wxEVT_MOTION, &CImageInfoWnd::OnRowsMotion, this);
    // Skip keeps the list's own handling; leaving the rows drops any tip so it does not linger.
    mRows->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        e.Skip();
        if (mRows->GetToolTip()) mRows->UnsetToolTip();
    });

    // The saved origin, moved back inside the work area of its display.
    int x = preferences.imageInfoX, y = preferences.imageInfoY;
    // A saved origin that lies on no display falls back to display 0's work area.
    const int display = wxDisplay::GetFromPoint(wxPoint(x, y));
    const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    const wxSize size = GetSize();
    ClampToolWindowOrigin(work.x, work.y, work.width, work.height, size.x, size.y, x, y);
    Move(x, y);

    // Must come after the list is created, since it installs the accelerator table on the dialog.
    TakeFrameShortcuts();
    Bind(wxEVT_CHAR_HOOK, &CImageInfoWnd::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CImageInfoWnd::OnClose, this);
    // Each show reads the active layout again, so the rows match the layout at the moment the
    // window appears.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        if (e.IsShown()) FillFromActiveLayout();
    });
    // Label-only rows until the first show fills real values.
    Reset();
}

void CImageInfoWnd::SavePlacement() {
    // The corner it is placed by when it opens again.
    const wxPoint origin = ToolWindowOrigin(*this);
    mPreferences.imageInfoX = origin.x;
    mPreferences.imageInfoY = origin.y;
}

void CImageInfoWnd::LayoutColumns() {
    // Widths come from the list's pixel width and the system edge and vertical-scrollbar metrics.
    const ImageInfoColumns widths =
        ImageInfoColumnWidths(mList->GetSize().x, wxSystemSettings::GetMetric(wxSYS_EDGE_X, this),
                              wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
    mList->SetColumnWidth(0, widths.label);
    mList->SetColumnWidth(1, widths.separator);
    mList->SetColumnWidth(2, widths.value);
}

void CImageInfoWnd::TakeFrameShortcuts() {
    if (!mFrame) return;
    // Starts with the view's numeric-pad zoom keys, then appends every menu item's shortcut from
    // all of the frame's menus.
    std::vector<wxAcceleratorEntry> entries = LayoutViewAccelerators();
    if (wxMenuBar* bar = mFrame->GetMenuBar())
        for (size_t m = 0; m < bar->GetMenuCount(); ++m) CollectMenuShortcuts(bar->GetMenu(m), entries);
    // An empty list installs no table.
    if (!entries.empty()) SetAcceleratorTable(wxAcceleratorTable(int(entries.size()), entries.data()));
    // Their commands are the frame's.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        // Menu events raised by these accelerators are handed to the frame's handler, so a
        // shortcut pressed here acts as if pressed in the frame.
        if (mFrame) mFrame->GetEventHandler()->ProcessEvent(e);
    });
}

void CImageInfoWnd::ShowItem(const CLayoutObj& item) { SetRows(ImageInfoRowsFor(item)); }

void CImageInfoWnd::Reset() { SetRows(ImageInfoLabelRows()); }

void CImageInfoWnd::FillFromActiveLayout() {
    // Any missing link (no application state, no layout, no current item) ends in Reset.
    ApplicationState* app = HostService<ApplicationState>();
    CLayoutSetting* layout = app ? app->ActiveLayoutSlot() : nullptr;
    const CLayoutObj* item = layout ? layout->GetCurrentItem() : nullptr;
    // A picture chosen by a click need not be the layout's current item: the one chosen
    // picture is shown then.
    if (layout && layout->GetSelected() == 1 && !(item && item->GetSelected()))
        for (const CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem())
            if (p->GetSelected() && p->GetKind() == kKindImage) item = p;
    // Values show only when the layout reports exactly one selected item and the chosen item is an
    // image. If the current item is not itself selected, the loop above takes the last selected
    // image in item order. With two items selected, the rows stay label-only.
    if (layout && layout->GetSelected() == 1 && item && item->GetKind() == kKindImage)
        ShowItem(*item);
    else
        Reset();
}

void CImageInfoWnd::SetRows(const ImageInfoTable& rows) {
    // mFilled makes the first call fill even when rows equals the initial empty mShown. Later
    // identical tables leave the list and its current tooltip alone.
    if (mFilled && rows == mShown) return;
    // Freeze and Thaw keep the list from repainting per inserted row.
    mList->Freeze();
    mList->DeleteAllItems();
    for (long i = 0; i < long(rows.size()); ++i) {
        const ImageInfoRow& row = rows[size_t(i)];
        mList->InsertItem(i, Wx(row.label));
        mList->SetItem(i, 1, Wx(row.separator));
        mList->SetItem(i, 2, Wx(row.value));
    }
    mList->Thaw();
    mShown = rows;
    mFilled = true;
    // Must follow the assignment to mShown, which RegisterTips reads.
    RegisterTips();
}

void CImageInfoWnd::RegisterTips() {
    // Once per change of the rows, as registering drops the tip being shown: the label
    // over its cell, the value over the separator and value cells.
    mTips.clear();
    // Two tips per row: column 0 carries the label, and columns 1 and 2 share the value.
    for (long i = 0; i < long(mShown.size()); ++i) {
        const ImageInfoRow& row = mShown[size_t(i)];
        mTips.push_back({i, 0, 0, Wx(row.label)});
        mTips.push_back({i, 1, 2, Wx(row.value)});
    }
    // A tip still showing would carry the old rows' text.
    if (mRows && mRows->GetToolTip()) mRows->UnsetToolTip();
}

wxString CImageInfoWnd::TipAt(const wxPoint& rowsPoint) const {
    int flags = 0;
    // HitTest gives a negative row outside any row, and then no tip is returned.
    const long row = mList->HitTest(rowsPoint, flags);
    if (row < 0) return {};
    int column = -1, right = 0;
    // The column is found by summing widths. With widths 100, 10 and 200, x = 105 passes 100 and
    // stops at 110, giving column 1, the value's tip. A point past the last column leaves -1,
    // which matches no tip.
    for (int c = 0; c < mList->GetColumnCount(); ++c) {
        right += mList->GetColumnWidth(c);
        if (rowsPoint.x < right) {
            column = c;
            break;
        }
    }
    for (const CellTip& tip : mTips)
        if (tip.row == row && column >= tip.firstColumn && column <= tip.lastColumn) return tip.text;
    return {};
}

void CImageInfoWnd::OnRowsMotion(wxMouseEvent& event) {
    event.Skip();
    const wxString tip = TipAt(event.GetPosition());
    if (tip.empty()) {
        if (mRows->GetToolTip()) mRows->UnsetToolTip();
    } else if (!mRows->GetToolTip() || mRows->GetToolTipText() != tip) {
        mRows->SetToolTip(tip);
    }
}

// Escape goes through Close so that OnClose saves the placement. Enter is swallowed rather than
// reaching the dialog's default handling, and other keys continue normally.
void CImageInfoWnd::OnCharHook(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_ESCAPE: Close(); return;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER: return;  // Enter does nothing here
        default: event.Skip(); return;
    }
}

// Closing cannot be vetoed: the preference's shown flag is cleared and the origin saved before the
// modeless window destroys itself.
void CImageInfoWnd::OnClose(wxCloseEvent&) {
    mPreferences.imageInfoWindow = 0;
    SavePlacement();
    Destroy();
}

}  // namespace vx
