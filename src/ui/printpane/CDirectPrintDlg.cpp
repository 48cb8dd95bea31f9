/*
 * A floating tool window of printer buttons that takes dropped files. It hands each drop, with the
 * label of the button under the drop point, to DirectPrintController, which reaches the
 * application's documents, windows and recent files through a DirectPrintHost (AppDirectPrintHost
 * unless the caller supplies one). The buttons come from the preferences' direct-print printers
 * through DirectPrintButtons and are laid out again on idle whenever those preferences change. At
 * most one window is tracked in gOpen. The main frame's toggle command opens or closes it, and its
 * position and open state are written back to the preferences.
 */
#include "ui/printpane/CDirectPrintDlg.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "app/AppCore.h"
#include "app/ApplicationCommands.h"
#include "app/DirectPrintState.h"
#include "document/LayoutDocument.h"
#include "host/ApplicationState.h"
#include "host/FatalError.h"
#include "host/HostService.h"
#include "host/PrintSettingsPane.h"
#include "model/CLayoutSetting.h"
#include "model/Relayout.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "printing/CPrinterManager.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/controls/CIconButton.h"
#include "ui/controls/DataPictures.h"
#include "ui/dialogs/DialogTexts.h"
#include "ui/document/GPDocument.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/WindowKeys.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWindowIcon = 128;
// Face colour of buttons that have a printer; empty buttons keep the system button face.
const wxColour kUsedFace(0xB4, 0xB4, 0xB4);
// Set at the end of the constructor and cleared by the destructor; Instance returns it.
CDirectPrintDlg* gOpen = nullptr;

wxString U(const std::string& text) { return wxString::FromUTF8(text); }

// Null when no ApplicationState service exists. Callers then fall back to a default position and
// empty buttons, and save nothing.
vx::AppPreferences* Preferences() {
    vx::ApplicationState* app = vx::HostService<vx::ApplicationState>();
    return app ? &app->Preferences() : nullptr;
}

CGPApp* App() { return dynamic_cast<CGPApp*>(wxApp::GetInstance()); }

/// The application's documents, windows and recent files as a direct print uses them.
class AppDirectPrintHost final : public vx::DirectPrintHost {
public:
    // The manager's current document; null when it is not a GPDocument.
    vx::CGPDoc* ActiveDocument() override {
        wxDocManager* manager = Manager();
        auto* doc = manager ? dynamic_cast<vx::GPDocument*>(manager->GetCurrentDocument()) : nullptr;
        return doc ? &doc->Core() : nullptr;
    }
    // Goes through OpenLayoutFile, so an unreadable file shows its message and a layout that is
    // already open is returned rather than loaded twice.
    vx::CGPDoc* OpenDocument(const fs::path& path) override {
        vx::GPDocManager* manager = Manager();
        auto* doc = manager ? dynamic_cast<vx::GPDocument*>(manager->OpenLayoutFile(path)) : nullptr;
        return doc ? &doc->Core() : nullptr;
    }
    // The true argument forces the close, so the document is removed even if its own Close
    // declines.
    void CloseDocument(vx::CGPDoc& core) override {
        vx::GPDocument* doc = vx::GPDocument::Of(&core);
        if (doc && doc->GetDocumentManager()) doc->GetDocumentManager()->CloseDocument(doc, true);
    }
    std::string DocumentTitle(vx::CGPDoc& core) override {
        vx::GPDocument* doc = vx::GPDocument::Of(&core);
        return doc ? doc->GetTitle().utf8_string() : std::string();
    }
    // Besides the document title, the views are notified and each view's frame gets the new label.
    void SetDocumentTitle(vx::CGPDoc& core, const std::string& title) override {
        if (vx::GPDocument* doc = vx::GPDocument::Of(&core)) {
            doc->SetTitle(U(title));
            doc->UpdateAllViews();
            for (wxView* view : doc->GetViewsVector())
                if (view->GetFrame()) view->GetFrame()->SetLabel(U(title));
        }
    }
    // A document counts as having the pane when it has at least one view.
    bool HasPrintSettingsPane(vx::CGPDoc& core) override {
        vx::GPDocument* doc = vx::GPDocument::Of(&core);
        return doc && doc->GetFirstView();
    }
    std::vector<fs::path> RecentFiles() override {
        vx::AppCore* core = App() ? App()->Core() : nullptr;
        return core ? core->RecentFiles().Entries() : std::vector<fs::path>{};
    }
    // The list is rewritten only when it differs: it is cleared, then filled from the last entry
    // to the first, so files[0] is the last one added, and then written out.
    void SetRecentFiles(const std::vector<fs::path>& files) override {
        vx::AppCore* core = App() ? App()->Core() : nullptr;
        if (!core || core->RecentFiles().Entries() == files) return;
        vx::RecentFileList& list = core->RecentFiles();
        while (!list.Empty()) list.RemoveFirst();
        for (auto it = files.rbegin(); it != files.rend(); ++it) list.Add(*it);
        core->WriteRecentFileList();
    }
    void BringMainWindowToFront() override {
        if (wxWindow* frame = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) frame->Raise();
    }
    // Recomputes the layout if there is one, then invalidates the main form view and paints the
    // main window at once with Update instead of waiting for the next paint event.
    void RedrawLayout(vx::CGPDoc& core) override {
        if (vx::CLayoutSetting* layout = core.GetLayout()) vx::UpdateLayoutAndRedraw(*layout);
        vx::InvalidateMainFormView();
        if (wxWindow* frame = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) frame->Update();
    }

private:
    static vx::GPDocManager* Manager() { return App() ? App()->DocManager() : nullptr; }
};

/// Files dropped on the window or one of its buttons, handed on once the drag has ended.
class DropTarget final : public wxFileDropTarget {
public:
    DropTarget(CDirectPrintDlg* dialog, wxWindow* window) : mDialog(dialog), mWindow(window) {}
    // Paths go through PathFromStored. Coordinates of a drop on a button are converted into the
    // dialog's client coordinates, which DropAt tests against the button rectangles.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override {
        std::vector<fs::path> files;
        for (const wxString& n : names) files.push_back(vx::PathFromStored(n.utf8_string()));
        const wxPoint client = mWindow == mDialog ? wxPoint(x, y) : mDialog->ScreenToClient(mWindow->ClientToScreen(wxPoint(x, y)));
        // Messages and the print must not run inside the toolkit's drag.
        wxWeakRef<CDirectPrintDlg> dialog(mDialog);
        mDialog->CallAfter([dialog, client, files] {
            if (dialog) vx::RunGuarded([&] { dialog->DropAt(client, files); });
        });
        // Returning true accepts the drop at once, before the queued work has run.
        return true;
    }

private:
    CDirectPrintDlg* mDialog;
    wxWindow* mWindow;
};

}  // namespace

// Without a host from the caller, the dialog creates and owns an AppDirectPrintHost. The
// controller is made only after mHost is set, because it is handed *mHost.
CDirectPrintDlg::CDirectPrintDlg(wxWindow* parent, vx::CPrinterManager& manager, vx::DirectPrintHost* host)
    : wxDialog(parent, wxID_ANY, vx::DialogText(kDialog, 0), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT),
      mManager(manager) {
    if (!host) {
        mOwnHost = std::make_unique<AppDirectPrintHost>();
        host = mOwnHost.get();
    }
    mHost = host;
    mController = std::make_unique<vx::DirectPrintController>(mManager, *mHost);
    // A missing picture leaves the window without one.
    const wxBitmap icon = LoadDataBitmap(vx::DataFolder() / "icons" / (std::to_string(kWindowIcon) + ".png"));
    if (icon.IsOk()) {
        wxIcon windowIcon;
        windowIcon.CopyFromBitmap(icon);
        SetIcon(windowIcon);
    }
    // Each button is 103 by 20 dialog units, stacked from the top at y = i times the button
    // height.
    const wxSize size = ConvertDialogToPixels(wxSize(103, 20));
    for (int i = 0; i < kButtons; ++i) {
        auto* button = new CIconButton(this, kFirstButton + i, wxString(), wxPoint(0, i * size.y), size);
        button->SetPassive(true);
        button->SetMouseMoveHandler([this](CIconButton& b, const wxPoint& p) { OnButtonMouseMove(b, p); });
        // Each button gets its own drop target, so a drop on a button reaches DropAt the same way
        // as a drop on the window.
        button->SetDropTarget(new DropTarget(this, button));
        mButtons[i] = button;
    }
    SetDropTarget(new DropTarget(this, this));
    Bind(wxEVT_CHAR_HOOK, &CDirectPrintDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CDirectPrintDlg::OnClose, this);
    // Motion over the window's own area resets every button to the arrow cursor; OnButtonMouseMove
    // sets the cross.
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        for (CIconButton* b : mButtons) b->SetCursor(wxCursor(wxCURSOR_ARROW));
        e.Skip();
    });
    // The preferences dialog changes the printers while the window stays open.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        const vx::AppPreferences* p = Preferences();
        // Comparing with the list last laid out keeps idle events from laying the buttons out
        // again every time.
        if (p && p->directPrintPrinters != mLaidOut) LayoutPrinterButtons();
        e.Skip();
    });
    LayoutPrinterButtons();
    PlaceOnScreen();
    gOpen = this;
}

// The position is stored so that PlaceOnScreen opens the next window there.
CDirectPrintDlg::~CDirectPrintDlg() {
    if (gOpen == this) gOpen = nullptr;
    if (vx::AppPreferences* p = Preferences()) {
        const wxPoint at = GetPosition();
        p->directPrintX = at.x;
        p->directPrintY = at.y;
    }
}

CDirectPrintDlg* CDirectPrintDlg::Instance() { return gOpen; }

// The saved position is clamped to the client area of the display that holds it, or of display 0
// when the point lies on no display. For example, with an area 1920 wide, a window 200 wide and a
// saved x of 1900, x becomes min(1900, 1919 + 1 - 200) = 1720.
void CDirectPrintDlg::PlaceOnScreen() {
    const vx::AppPreferences* p = Preferences();
    wxPoint at = p ? wxPoint(p->directPrintX, p->directPrintY) : wxPoint(40, 40);
    const int display = wxDisplay::GetFromPoint(at);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    const wxSize size = GetSize();
    at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - size.x));
    at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - size.y));
    Move(at);
}

// mLaidOut is updated first so the idle check stops matching. A button without a printer is
// disabled and left without an icon. Only the first DirectPrintWindowRows buttons are shown, and
// the client height is that many button heights.
void CDirectPrintDlg::LayoutPrinterButtons() {
    const vx::AppPreferences* p = Preferences();
    mLaidOut = p ? p->directPrintPrinters : std::array<std::string, kButtons>{};
    const std::array<vx::DirectPrintButton, 8> buttons =
        p ? vx::DirectPrintButtons(*p, mManager) : std::array<vx::DirectPrintButton, 8>{};
    for (int i = 0; i < kButtons; ++i) {
        CIconButton* b = mButtons[i];
        const vx::DirectPrintButton& d = buttons[i];
        const bool used = !d.printer.empty();
        b->SetColor(0, used ? kUsedFace : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), false);
        b->SetLabel(U(d.printer));
        if (used) b->SetIconsById(d.icon, 0);
        else b->SetIcons(wxBitmap());
        b->Enable(used);
        b->Show(i < vx::DirectPrintWindowRows(buttons));
    }
    SetClientSize(mButtons[0]->GetSize().x, mButtons[0]->GetSize().y * vx::DirectPrintWindowRows(buttons));
    // Without a printer no button takes the focus: the window takes the keys itself, so
    // that Escape and the menu's shortcuts reach it.
    SetCanFocus(std::none_of(mButtons.begin(), mButtons.end(), [](CIconButton* b) { return b->IsEnabled(); }));
    Refresh();
}

// The printer is the label of the shown button that contains the point. Outside every button, the
// controller gets no printer name.
vx::DirectPrintResult CDirectPrintDlg::DropAt(const wxPoint& client, const std::vector<fs::path>& files) {
    std::string printer;
    for (CIconButton* b : mButtons)
        if (b->IsShown() && b->GetRect().Contains(client)) {
            printer = b->GetLabel().utf8_string();
            break;
        }
    return mController->Drop(printer, files);
}

// The point is converted from button to dialog coordinates so that every button's rectangle can be
// tested. The cross cursor appears only over an enabled, labelled button.
void CDirectPrintDlg::OnButtonMouseMove(CIconButton& button, const wxPoint& point) {
    const wxPoint client = ScreenToClient(button.ClientToScreen(point));
    for (CIconButton* b : mButtons) {
        const bool over = b->IsEnabled() && !b->GetLabel().empty() && b->GetRect().Contains(client);
        b->SetCursor(wxCursor(over ? wxCURSOR_CROSS : wxCURSOR_ARROW));
    }
}

// Searches the parent frame's menus depth-first for an enabled item whose accelerator has exactly
// the key's modifier flags and the same key, compared without case. The first match is sent to the
// frame as a menu command. Returns false without a frame, a menu bar or a match.
bool CDirectPrintDlg::ForwardAccelerator(const wxKeyEvent& event) {
    auto* frame = wxDynamicCast(GetParent(), wxFrame);
    wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    if (!bar) return false;
    int flags = 0;
    if (event.ControlDown()) flags |= wxACCEL_CTRL;
    if (event.AltDown()) flags |= wxACCEL_ALT;
    if (event.ShiftDown()) flags |= wxACCEL_SHIFT;
    const int key = event.GetKeyCode();
    std::function<int(wxMenu*)> find = [&](wxMenu* menu) -> int {
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSubMenu()) {
                if (const int id = find(item->GetSubMenu())) return id;
                continue;
            }
            // GetAccel returns a new entry that the caller owns; the unique_ptr deletes it.
            std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
            if (accel && accel->GetFlags() == flags && wxToupper(accel->GetKeyCode()) == wxToupper(key) &&
                item->IsEnabled())
                return item->GetId();
        }
        return 0;
    };
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (const int id = find(bar->GetMenu(i))) {
            wxCommandEvent command(wxEVT_MENU, id);
            command.SetEventObject(frame);
            frame->GetEventHandler()->ProcessEvent(command);
            return true;
        }
    return false;
}

void CDirectPrintDlg::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
        Close();
        return;
    }
    // The main menu's shortcuts keep working while the window has the focus.
    if ((event.ControlDown() || event.AltDown()) && ForwardAccelerator(event)) return;
    event.Skip();
}

// While a direct print is running, the close is vetoed when it can be, and a forced close goes on.
// Every close that gets through records the window as closed in the preferences.
void CDirectPrintDlg::OnClose(wxCloseEvent& event) {
    if (vx::DirectPrintState::Running()) {
        if (event.CanVeto()) {
            event.Veto();
            return;
        }
    }
    if (vx::AppPreferences* p = Preferences()) p->directPrintWindow = 0;
    Destroy();
}

// The toggle closes an open window; otherwise it makes a new one, only when a printer manager
// exists, and records it as open. The update handler enables the item only with a printer manager
// and sets its text from whether the window is open.
void CDirectPrintDlg::BindCommand(wxFrame* frame) {
    const int id = vx::ToWxId(kToggleCommand);
    frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) {
        vx::RunGuarded([frame] {
            if (CDirectPrintDlg* open = Instance()) {
                open->Close();
                return;
            }
            vx::CPrinterManager* manager = vx::CPrinterManager::GetInstance();
            if (!manager) return;
            auto* dialog = new CDirectPrintDlg(frame, *manager);
            if (vx::AppPreferences* p = Preferences()) p->directPrintWindow = 1;
            vx::TakeKeysWhenShown(*dialog);
            dialog->Show();
        });
    }, id);
    frame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) {
        e.Enable(vx::CPrinterManager::GetInstance() != nullptr);
        e.SetText(U(vx::ToolWindowToggleText(kToggleCommand, Instance() != nullptr)));
    }, id);
}

// Reopens the window at start-up when the preferences say it was open, by sending the toggle
// command to the frame. Does nothing without a frame or preferences, or when the window is open
// already.
void CDirectPrintDlg::ShowFromPreferences(wxFrame* frame) {
    const vx::AppPreferences* p = Preferences();
    if (!frame || !p || !p->directPrintWindow || Instance()) return;
    wxCommandEvent show(wxEVT_MENU, vx::ToWxId(kToggleCommand));
    show.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(show);
}
