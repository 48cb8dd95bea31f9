/*
 * Builds the layout window as a splitter with the print-settings pane on the left and the layout
 * view on the right, and links the view to the pane before the split opens. The view finds its
 * layout on demand through a callback that reads the view's document. ShowPrintSettingsPane hides
 * the left pane and later restores it at the width it had.
 */
#include "ui/shell/CChildFrame.h"

#include <wx/sizer.h>

#include "printing/CPrinterManager.h"
#include "ui/document/GPDocument.h"
#include "ui/printpane/CMainFormView.h"
#include "ui/shell/CChildSplitterWnd.h"
#include "ui/shell/DropTargets.h"
#include "ui/shell/GPView.h"
#include "ui/shell/LayoutPane.h"

CChildFrame::CChildFrame(wxWindow* parent, vx::GPView* view)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
    mSplitter = new CChildSplitterWnd(this);
    // The printer manager may be null; the pane then shows the layout without a printer.
    mLeft = new CMainFormView(mSplitter, vx::CPrinterManager::GetInstance());
    mRight = CreateLayoutViewWindow(mSplitter, view);
    // The link is made before both panes are split in.
    mRight->SetPrintSettingsPane(mLeft);
    mSplitter->SplitPanes(mLeft, mRight);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mSplitter, 1, wxEXPAND);
    SetSizer(sizer);
    vx::AcceptLayoutDrops(this, view);
}

vx::LayoutPane* CChildFrame::CreateLayoutViewWindow(wxWindow* parent, vx::GPView* view) {
    // Null until the view has its child frame and document, so a call made during construction
    // finds no layout yet.
    return new vx::LayoutPane(parent, [view]() -> vx::CLayoutSetting* {
        // The layout shows once its window is in place, so that the print-settings pane
        // beside it is there to bind as well.
        vx::GPDocument* doc = view && view->ChildFrame() ? view->Document() : nullptr;
        return doc ? doc->Core().GetLayout() : nullptr;
    });
}

void CChildFrame::ShowPrintSettingsPane(bool shown) {
    // Asking for the state the splitter already has does nothing, so the remembered width is not
    // overwritten.
    if (shown == mSplitter->IsSplit()) return;
    if (!shown) {
        // The sash position is kept before unsplitting, while it is still valid.
        mHiddenPaneWidth = mSplitter->GetSashPosition();
        mSplitter->Unsplit(mLeft);
        return;
    }
    // A width of zero, as when the pane was never hidden, falls back to the initial width.
    mSplitter->SplitVertically(mLeft, mRight, mHiddenPaneWidth > 0 ? mHiddenPaneWidth : mSplitter->InitialLeftWidth());
}
