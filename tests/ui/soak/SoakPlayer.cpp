#include "SoakPlayer.h"

#include <cstdio>
#include <memory>

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textentry.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "document/LayoutDocument.h"
#include "model/CLayoutObj.h"
#include "model/CLayoutSetting.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/PrintStatusDialog.h"
#include "ui/document/GPDocument.h"
#include "ui/printpane/CMainFormView.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/LayoutPane.h"
#include "ui/shell/LongLoopFilter.h"
#include "ui/support/FileChooserUser.h"
#include "ui/support/ProgramRun.h"
#include "ui/support/Screen.h"
#include "ui/view/CGPViewWindow.h"

// Last: Xlib defines names such as Status as macros.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace fs = std::filesystem;

namespace vx::test::soak {

namespace {

// Between two inputs the program handles what they caused; the simulator waits for its
// own events as well.
constexpr int kTickMilliseconds = 25;
// Every so many steps the main window has to open its File menu on Alt+D.
constexpr int kProbeEvery = 25;
// Ticks a dialog or menu has to close after Escape or Return, and how often that is tried.
constexpr int kCloseTicks = 40;
constexpr int kCloseTries = 4;
// Ticks before a probe gives up on the menu, and on a program that stays busy.
constexpr int kMenuTicks = 80;
constexpr int kBusyTicks = 120000 / kTickMilliseconds;
// The seed whose play begins with Page Down over the print-settings pane, which scrolls
// the pane while its closed section holds hidden controls; the other seeds play as ever.
constexpr unsigned kPageDownSeed = 4;

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

std::string KeyName(int key, int modifiers) {
    std::string name;
    if (modifiers & wxMOD_CONTROL) name += "Ctrl+";
    if (modifiers & wxMOD_ALT) name += "Alt+";
    if (modifiers & wxMOD_SHIFT) name += "Shift+";
    switch (key) {
        case WXK_ESCAPE: return name + "Escape";
        case WXK_RETURN: return name + "Return";
        case WXK_TAB: return name + "Tab";
        case WXK_SPACE: return name + "Space";
        case WXK_UP: return name + "Up";
        case WXK_DOWN: return name + "Down";
        case WXK_LEFT: return name + "Left";
        case WXK_RIGHT: return name + "Right";
        case WXK_PAGEUP: return name + "PageUp";
        case WXK_PAGEDOWN: return name + "PageDown";
        case WXK_HOME: return name + "Home";
        case WXK_END: return name + "End";
        case WXK_DELETE: return name + "Delete";
        case WXK_BACK: return name + "Backspace";
        case WXK_NUMPAD_ADD: return name + "NumPlus";
        case WXK_NUMPAD_SUBTRACT: return name + "NumMinus";
        default: break;
    }
    if (key >= WXK_F1 && key <= WXK_F12) return name + "F" + std::to_string(key - WXK_F1 + 1);
    if (key > ' ' && key < 127) return name + char(key);
    return name + "#" + std::to_string(key);
}

// Commands that would leave the run's folders (the manual opens the system's browser) or
// end it before its steps are played.
bool Withheld(int command) { return command == kCmdManual || command == kCmdExit; }

void CollectCommands(wxMenu* menu, std::vector<int>& commands) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (item->IsSubMenu()) {
            CollectCommands(item->GetSubMenu(), commands);
            continue;
        }
        const int command = FromWxId(item->GetId());
        if (item->IsEnabled() && !Withheld(command)) commands.push_back(command);
    }
}

void CollectShortcuts(wxMenu* menu, std::vector<wxAcceleratorEntry>& keys) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            CollectShortcuts(item->GetSubMenu(), keys);
            continue;
        }
        if (Withheld(FromWxId(item->GetId()))) continue;
        if (std::unique_ptr<wxAcceleratorEntry> accel{item->GetAccel()}) keys.push_back(*accel);
    }
}

int Modifiers(int accelFlags) {
    int modifiers = 0;
    if (accelFlags & wxACCEL_CTRL) modifiers |= wxMOD_CONTROL;
    if (accelFlags & wxACCEL_ALT) modifiers |= wxMOD_ALT;
    if (accelFlags & wxACCEL_SHIFT) modifiers |= wxMOD_SHIFT;
    return modifiers;
}

/// A long command runs: a load, a print. The program drops input meanwhile on purpose.
bool ProgramBusy() {
    return AppBusyFlag() != 0 || LongLoopFilter::Instance().Pumping() || WxPrintStatusWindow::AnyOpen();
}

void SendCommand(CMainFrame* frame, int command) {
    wxCommandEvent event(wxEVT_MENU, ToWxId(command));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

// Gives a top-level window the keyboard as a window manager does on a click into it:
// the test's display has no window manager.
void FocusWindow(wxWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    // Only a window on the screen can take the focus.
    if (!gdk || !GDK_IS_X11_WINDOW(gdk) || !gdk_window_is_viewable(gdk)) return;
    Display* display = GDK_WINDOW_XDISPLAY(gdk);
    gdk_x11_display_error_trap_push(gdk_window_get_display(gdk));
    XRaiseWindow(display, GDK_WINDOW_XID(gdk));
    XSetInputFocus(display, GDK_WINDOW_XID(gdk), RevertToParent, CurrentTime);
    gdk_x11_display_error_trap_pop_ignored(gdk_window_get_display(gdk));
}

// Where the keys go, for a fault about input that is not taken.
std::string FocusText() {
    std::string grab;
    if (GtkWidget* holder = gtk_grab_get_current())
        grab = std::string(", a ") + G_OBJECT_TYPE_NAME(holder) + " holds the toolkit's grab";
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus) return "no window has the focus" + grab;
    wxWindow* top = wxGetTopLevelParent(focus);
    return "the focus is in a " + Utf8(focus->GetClassInfo()->GetClassName()) + " of \"" +
           (top ? Utf8(top->GetLabel()) : std::string()) + "\"" + grab;
}

bool IsToolkitDialog(wxDialog* dialog) {
    return dynamic_cast<wxMessageDialogBase*>(dialog) || dynamic_cast<wxColourDialog*>(dialog) ||
           dynamic_cast<wxDirDialogBase*>(dialog) || dynamic_cast<wxFontDialogBase*>(dialog);
}

}  // namespace

Player::Player(PlayOptions options) : mOptions(std::move(options)), mRandom(mOptions.seed), mTimer(this) {
    Bind(wxEVT_TIMER, &Player::OnTick, this);
    Register();
    wxEvtHandler::AddFilter(this);
}

Player::~Player() {
    mTimer.Stop();
    mEndWatch.Stop();
    wxEvtHandler::RemoveFilter(this);
    Unregister();
}

Player::Input Player::KeyInput(int key, int modifiers) {
    Input input;
    input.key = key;
    input.modifiers = modifiers;
    return input;
}

Player::Input Player::Plain(Input::Kind kind) {
    Input input;
    input.kind = kind;
    return input;
}

Player::Layer Player::LayerOf(Layer::Kind kind) {
    Layer layer;
    layer.kind = kind;
    return layer;
}

void Player::Start() {
    mClock.Start();
    mTimer.StartOnce(kTickMilliseconds);
}

void Player::Log(const std::string& text) {
    std::fprintf(stderr, "vx-soak: %s\n", text.c_str());
    std::fflush(stderr);
}

void Player::BeginStep(const std::string& text) {
    ++mStep;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, " (%.1f s)", double(mClock.Time()) / 1000.0);
    Log("seed " + std::to_string(mOptions.seed) + " step " + std::to_string(mStep) + seconds + ": " + text);
}

void Player::Fault(const std::string& what) {
    ++mFaults;
    Log("FAULT at seed " + std::to_string(mOptions.seed) + " step " + std::to_string(mStep) + ": " + what);
    // What the screen showed then, for the one who reads the failure.
    Shot(wxRect(wxPoint(0, 0), wxGetDisplaySize()),
         "soak/seed-" + std::to_string(mOptions.seed) + "-step-" + std::to_string(mStep) + ".png");
}

wxPoint Player::PointIn(const wxRect& rect) {
    return {rect.x + 2 + int(Pick(unsigned(std::max(1, rect.width - 4)))),
            rect.y + 2 + int(Pick(unsigned(std::max(1, rect.height - 4))))};
}

Player::Input Player::DragIn(const wxRect& area, const char* where) {
    Input input = Plain(Input::Drag);
    input.at = PointIn(area);
    input.to = PointIn(area);
    BeginStep(std::string("drag on the ") + where + " from " + std::to_string(input.at.x) + "," +
              std::to_string(input.at.y) + " to " + std::to_string(input.to.x) + "," + std::to_string(input.to.y));
    return input;
}

void Player::OnTick(wxTimerEvent&) {
    // The next tick comes from a new timer source: the main loop does not dispatch the
    // one that is running now again in the loop of a dialog that this tick opens.
    if (!mEnding) mTimer.StartOnce(kTickMilliseconds);
    // An input still being played at this level or deeper holds the others back; a
    // dialog or popup menu it opened is a level deeper and gets its own inputs.
    const size_t level = mLayers.size();
    if (!mActive.empty() && mActive.back() >= level) return;
    mActive.push_back(level);
    Act(level);
    mActive.pop_back();
}

bool Player::ReadyToPlay() {
    auto& app = static_cast<CGPApp&>(*wxTheApp);
    if (!app.StartupComplete()) return false;
    GPDocument* doc = OpenDocument();
    const CLayoutSetting* layout = doc ? doc->Core().GetLayout() : nullptr;
    int pictures = 0;
    for (const CLayoutObj* item = layout ? layout->GetFirstItem() : nullptr; item; item = item->NextItem())
        pictures += item->GetKind() == 1;
    if (pictures > 0 && CMainFrame::Get() && CMainFrame::Get()->LayoutWindow()) {
        Log("started with " + std::to_string(pictures) + " pictures");
        return true;
    }
    // A minute at most for the start-up to open the layout it was given.
    if (++mWaitedForLayout * kTickMilliseconds > 60000) {
        Fault("the start-up opened no layout with pictures");
        mStep = mOptions.steps;
        return true;
    }
    return false;
}

void Player::Act(size_t level) {
    if (level == 0 && !mPlaying) {
        if (!ReadyToPlay()) return;
        mPlaying = true;
    }
    if (mQueues.size() <= level) mQueues.resize(level + 1);
    std::deque<Input>& queue = mQueues[level];
    // A window manager gives a new dialog the keyboard; the test's display has none.
    if (level > 0 && mLayers[level - 1].kind == Layer::Dialog) {
        wxWindow* focus = wxWindow::FindFocus();
        if (!focus || wxGetTopLevelParent(focus) != mLayers[level - 1].dialog) FocusWindow(mLayers[level - 1].dialog);
    }
    if (!queue.empty()) {
        Input input = queue.front();
        queue.pop_front();
        mPending.clear();
        const bool done = Perform(input);
        if (mQueues.size() > level) {
            std::deque<Input>& now = mQueues[level];
            if (!done) now.push_front(input);
            now.insert(now.begin(), mPending.begin(), mPending.end());
        }
        mPending.clear();
        return;
    }
    if (level > 0) {
        ActInLayer(mLayers[level - 1], queue);
        return;
    }
    if (mEnding) return;
    if (mStep >= mOptions.steps) {
        Finish();
        return;
    }
    if (mStep == 0 && mOptions.seed == kPageDownSeed)
        PlanPageDownOnThePane(queue);
    else if ((mStep + 1) % kProbeEvery == 0)
        PlanProbe(queue);
    else
        PlanMain(queue);
}

void Player::PlanPageDownOnThePane(std::deque<Input>& queue) {
    BeginStep("Page Down three times on the print-settings pane, Page Up once");
    queue.push_back(Plain(Input::FocusMain));
    queue.push_back(Plain(Input::FocusPane));
    for (int key : {WXK_PAGEDOWN, WXK_PAGEDOWN, WXK_PAGEDOWN, WXK_PAGEUP}) queue.push_back(KeyInput(key));
}

void Player::PlanProbe(std::deque<Input>& queue) {
    BeginStep("probe: Escape, Escape, Alt+D opens the File menu, Escape closes it");
    queue.push_back(Plain(Input::FocusMain));
    queue.push_back(KeyInput(WXK_ESCAPE));
    queue.push_back(KeyInput(WXK_ESCAPE));
    queue.push_back(Plain(Input::MarkMenus));
    queue.push_back(KeyInput('D', wxMOD_ALT));
    queue.push_back(Plain(Input::ExpectOpen));
    queue.push_back(KeyInput(WXK_ESCAPE));
    queue.push_back(Plain(Input::ExpectClosed));
}

void Player::PlanMain(std::deque<Input>& queue) {
    CMainFrame* frame = CMainFrame::Get();
    if (!frame) return;
    CChildFrame* child = frame->LayoutWindow();
    const wxRect view = child ? child->RightPane()->GetScreenRect() : frame->GetScreenRect();
    const wxRect pane = child && child->LeftPane()->IsShown() ? child->LeftPane()->GetScreenRect() : view;
    const unsigned kind = Pick(100);
    if (kind < 18) {
        std::vector<int> commands;
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        frame->GetMenuBar()->UpdateMenus();
        for (size_t i = 0; i < frame->GetMenuBar()->GetMenuCount(); ++i)
            CollectCommands(frame->GetMenuBar()->GetMenu(i), commands);
        if (commands.empty()) return;
        Input input = Plain(Input::Command);
        input.command = commands[Pick(unsigned(commands.size()))];
        wxMenuItem* item = frame->GetMenuBar()->FindItem(ToWxId(input.command));
        BeginStep("command " + std::to_string(input.command) + " " +
                  (item ? Utf8(item->GetItemLabelText()) : std::string()));
        queue.push_back(input);
    } else if (kind < 32) {
        std::vector<wxAcceleratorEntry> keys = LayoutViewAccelerators();
        for (size_t i = 0; i < frame->GetMenuBar()->GetMenuCount(); ++i)
            CollectShortcuts(frame->GetMenuBar()->GetMenu(i), keys);
        if (keys.empty()) return;
        const wxAcceleratorEntry& key = keys[Pick(unsigned(keys.size()))];
        Input input = KeyInput(key.GetKeyCode(), Modifiers(key.GetFlags()));
        BeginStep("shortcut " + KeyName(input.key, input.modifiers));
        queue.push_back(input);
    } else if (kind < 45) {
        static constexpr int kKeys[] = {WXK_UP,   WXK_DOWN, WXK_LEFT,   WXK_RIGHT,  WXK_PAGEUP, WXK_PAGEDOWN,
                                        WXK_HOME, WXK_END,  WXK_TAB,    WXK_DELETE, WXK_ESCAPE, WXK_RETURN,
                                        WXK_SPACE, '+',     '-',        WXK_BACK};
        Input input = KeyInput(kKeys[Pick(std::size(kKeys))]);
        const unsigned mod = Pick(6);
        input.modifiers = mod == 0 ? wxMOD_CONTROL : mod == 1 ? wxMOD_SHIFT : 0;
        BeginStep("key " + KeyName(input.key, input.modifiers));
        queue.push_back(input);
    } else if (kind < 53) {
        // A walk through the menu bar by its mnemonics and arrow keys.
        std::vector<int> letters;
        for (size_t i = 0; i < frame->GetMenuBar()->GetMenuCount(); ++i) {
            const wxString label = frame->GetMenuBar()->GetMenuLabel(i);
            const int amp = label.Find('&');
            if (amp != wxNOT_FOUND && size_t(amp) + 1 < label.length())
                letters.push_back(int(wxToupper(label[size_t(amp) + 1])));
        }
        if (letters.empty()) return;
        std::string walk;
        queue.push_back(KeyInput(letters[Pick(unsigned(letters.size()))], wxMOD_ALT));
        walk += KeyName(queue.back().key, wxMOD_ALT);
        static constexpr int kArrows[] = {WXK_UP, WXK_DOWN, WXK_DOWN, WXK_LEFT, WXK_RIGHT};
        for (unsigned n = Pick(7); n > 0; --n) {
            queue.push_back(KeyInput(kArrows[Pick(std::size(kArrows))]));
            walk += ", " + KeyName(queue.back().key, 0);
        }
        queue.push_back(KeyInput(Pick(3) == 0 ? WXK_ESCAPE : WXK_RETURN));
        walk += ", " + KeyName(queue.back().key, 0);
        BeginStep("menu walk " + walk);
    } else if (kind < 66 || kind >= 96) {
        Input input = Plain(Input::Click);
        input.at = PointIn(view);
        input.button = kind < 63 ? wxMOUSE_BTN_LEFT : wxMOUSE_BTN_RIGHT;
        input.twice = kind >= 96;
        const char* what = input.twice ? "double click" : input.button == wxMOUSE_BTN_RIGHT ? "right click" : "click";
        BeginStep(std::string(what) +
                  " on the layout at " + std::to_string(input.at.x) + "," + std::to_string(input.at.y));
        queue.push_back(input);
    } else if (kind < 76) {
        queue.push_back(DragIn(view, "layout"));
    } else if (kind < 84) {
        Input input = Plain(Input::Click);
        input.at = PointIn(pane);
        input.button = wxMOUSE_BTN_LEFT;
        BeginStep("click on the pane at " + std::to_string(input.at.x) + "," + std::to_string(input.at.y));
        queue.push_back(input);
    } else if (kind < 88) {
        queue.push_back(DragIn(pane, "pane"));
    } else {
        static const char* const kTexts[] = {"12", "0", "-3", "7,5", "999999", "abc", "1e9", " "};
        Input input = Plain(Input::Text);
        input.text = kTexts[Pick(std::size(kTexts))];
        BeginStep("type \"" + input.text + "\"");
        queue.push_back(input);
    }
}

void Player::ActInLayer(Layer& layer, std::deque<Input>& queue) {
    if (layer.kind == Layer::FileDialog) {
        DriveFileDialog(layer);
        return;
    }
    if (layer.closeTries > 0) {
        // What the dialog's OK began (a load, a print) may hold it open for a while; a
        // command that was running before it opened waits for the dialog instead.
        if (!layer.openedBusy && (AppBusyFlag() != 0 || LongLoopFilter::Instance().Pumping())) return;
        if (++layer.sinceClose < kCloseTicks) return;
        if (layer.closeTries >= kCloseTries) {
            Fault("the " + layer.name + " does not close on Escape (" + FocusText() + ")");
            // Ended as its close box would, so that the run can go on and find more.
            if (layer.dialog)
                layer.dialog->EndModal(wxID_CANCEL);
            else
                DropLayer(size_t(&layer - mLayers.data()));
            return;
        }
        ++layer.closeTries;
        layer.sinceClose = 0;
        BeginStep("Escape again in the " + layer.name);
        queue.push_back(KeyInput(WXK_ESCAPE));
        return;
    }
    if (mEnding || mStep >= mOptions.steps || layer.acted >= layer.budget) {
        // Return is the default button, Escape cancels; both must close it (or ask).
        const int key = Pick(10) < 4 ? WXK_RETURN : WXK_ESCAPE;
        ++layer.closeTries;
        layer.sinceClose = 0;
        BeginStep(KeyName(key, 0) + " to close the " + layer.name);
        queue.push_back(KeyInput(key));
        return;
    }
    ++layer.acted;
    PlanDialogInput(layer, queue);
}

void Player::PlanDialogInput(Layer& layer, std::deque<Input>& queue) {
    const unsigned kind = Pick(100);
    if (layer.kind == Layer::Popup) {
        static constexpr int kKeys[] = {WXK_DOWN, WXK_DOWN, WXK_UP, WXK_RIGHT, WXK_LEFT};
        queue.push_back(KeyInput(kKeys[Pick(std::size(kKeys))]));
        BeginStep("key " + KeyName(queue.back().key, 0) + " in the " + layer.name);
        return;
    }
    if (kind < 25) {
        queue.push_back(KeyInput(WXK_TAB, Pick(3) == 0 ? wxMOD_SHIFT : 0));
        BeginStep("key " + KeyName(WXK_TAB, queue.back().modifiers) + " in the " + layer.name);
    } else if (kind < 45) {
        static const char* const kNumbers[] = {"12", "0", "-3", "7,5", "2.25", "999999", "0,001", "42"};
        Input input = Plain(Input::Text);
        input.text = kNumbers[Pick(std::size(kNumbers))];
        // Typed over what the field held: the field's text is selected first.
        queue.push_back(KeyInput('A', wxMOD_CONTROL));
        queue.push_back(input);
        BeginStep("type \"" + input.text + "\" in the " + layer.name);
    } else if (kind < 53) {
        static const char* const kTexts[] = {"Hochzeit", "äöüß€", "a/b\\c", "  ", "Ünïcödé 🙂"};
        Input input = Plain(Pick(2) == 0 ? Input::Insert : Input::Text);
        input.text = kTexts[Pick(std::size(kTexts))];
        if (input.kind == Input::Text) input.text = "Probe 1";
        queue.push_back(input);
        BeginStep("type \"" + input.text + "\" in the " + layer.name);
    } else if (kind < 75) {
        static constexpr int kKeys[] = {WXK_UP, WXK_DOWN, WXK_LEFT, WXK_RIGHT, WXK_PAGEDOWN};
        queue.push_back(KeyInput(kKeys[Pick(std::size(kKeys))]));
        BeginStep("key " + KeyName(queue.back().key, 0) + " in the " + layer.name);
    } else if (kind < 85) {
        queue.push_back(KeyInput(WXK_SPACE));
        BeginStep("key Space in the " + layer.name);
    } else if (kind < 92) {
        static constexpr int kKeys[] = {WXK_HOME, WXK_END, WXK_DELETE, WXK_BACK};
        queue.push_back(KeyInput(kKeys[Pick(std::size(kKeys))]));
        BeginStep("key " + KeyName(queue.back().key, 0) + " in the " + layer.name);
    } else if (layer.dialog) {
        Input input = Plain(Input::Click);
        input.at = PointIn(layer.dialog->GetScreenRect());
        input.button = wxMOUSE_BTN_LEFT;
        BeginStep("click in the " + layer.name + " at " + std::to_string(input.at.x) + "," +
                  std::to_string(input.at.y));
        queue.push_back(input);
    }
}

void Player::DriveFileDialog(Layer& layer) {
    auto* chooser = static_cast<wxFileDialog*>(layer.dialog);
    if (!layer.pathSet) {
        // Moved once, and only after it showed its first folder (FileChooserUser.h says why).
        if (!ChooserShowsItsFolder(*chooser)) {
            if (++layer.waited < kBusyTicks) return;
            Fault("the " + layer.name + " never showed its folder");
            chooser->EndModal(wxID_CANCEL);
            return;
        }
        chooser->SetPath(wxString::FromUTF8(layer.pick.string()));
        layer.pathSet = true;
        layer.waited = 0;
        return;
    }
    // The chooser selects the path once it has read its folder; one that never does is
    // cancelled (a name its filter hides, a save over a name it does not list).
    wxArrayString chosen;
    if (chooser->HasFlag(wxFD_MULTIPLE))
        chooser->GetPaths(chosen);
    else if (!chooser->GetPath().empty())
        chosen.push_back(chooser->GetPath());
    const bool ready = !chosen.empty();
    if (!ready && ++layer.waited < 120) return;
    Log(std::string(ready ? "the file dialog takes " : "the file dialog is cancelled, it never chose ") +
        layer.pick.string());
    chooser->EndModal(ready ? wxID_OK : wxID_CANCEL);
}

bool Player::Perform(Input& input) {
    CMainFrame* frame = CMainFrame::Get();
    switch (input.kind) {
        case Input::Command:
            if (frame) SendCommand(frame, input.command);
            return true;
        case Input::FocusMain:
            // A long command drops keys on purpose (a print, a load): the probe waits
            // until the program is idle again.
            if (ProgramBusy()) {
                if (++input.waited < kBusyTicks) return false;
                Fault("the program stayed busy for two minutes");
            }
            if (frame) FocusWindow(frame);
            return true;
        case Input::FocusPane: {
            // Where the pointer is, the keys go on a display without a window manager.
            auto* pane = frame && frame->LayoutWindow()
                             ? dynamic_cast<CMainFormView*>(frame->LayoutWindow()->LeftPane())
                             : nullptr;
            wxWindow* button = pane ? pane->PaneControl(kPaneLandscape) : nullptr;
            if (!button || !button->IsShownOnScreen()) {
                Log("the pane's orientation button is not shown");
                return true;
            }
            wxUIActionSimulator().MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
            button->SetFocus();
            return true;
        }
        case Input::MarkMenus:
            mMarkOpens = mMenuOpens;
            return true;
        case Input::ExpectOpen:
            if (mMenuOpens > mMarkOpens) return true;
            if (++input.waited < kMenuTicks) return false;
            if (input.tries < 2) {
                // A command that began meanwhile may have dropped the key: asked again.
                Input again = Plain(Input::ExpectOpen);
                again.tries = input.tries + 1;
                for (Input next : {Plain(Input::FocusMain), KeyInput(WXK_ESCAPE), Plain(Input::MarkMenus),
                                   KeyInput('D', wxMOD_ALT), again})
                    mPending.push_back(next);
                return true;
            }
            Fault("Alt+D opened no menu: the main window takes no more input (" + FocusText() + ")");
            return true;
        case Input::ExpectClosed:
            if (mMenuCloses >= mMenuOpens) return true;
            if (++input.waited < kMenuTicks) return false;
            Fault("Escape did not close the File menu: the main window takes no more input (" + FocusText() + ")");
            mMenuCloses = mMenuOpens;
            return true;
        case Input::Insert: {
            wxWindow* focus = wxWindow::FindFocus();
            if (auto* field = dynamic_cast<wxTextEntry*>(focus)) field->WriteText(wxString::FromUTF8(input.text));
            return true;
        }
        default: break;
    }
    wxUIActionSimulator sim;
    switch (input.kind) {
        case Input::Key: sim.Char(input.key, input.modifiers); break;
        case Input::Text: sim.Text(input.text.c_str()); break;
        case Input::Click:
            sim.MouseMove(input.at);
            if (input.twice)
                sim.MouseDblClick(input.button);
            else
                sim.MouseClick(input.button);
            break;
        case Input::Drag: sim.MouseDragDrop(input.at.x, input.at.y, input.to.x, input.to.y); break;
        default: break;
    }
    return true;
}

void Player::Finish() {
    mEnding = true;
    Log("seed " + std::to_string(mOptions.seed) + ": " + std::to_string(mStep) + " steps played, File > Exit");
    mTimer.Stop();
    mEndWatch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!mEndSent) {
            // Exit is grey while a long command runs (a load, a print): it is chosen once
            // the program is idle again, as a user would.
            if (ProgramBusy() && ++mEndWaited < kBusyTicks) return;
            mEndSent = true;
            mEndSentAt = mClock.Time();
            // Sent from the loop, not from this timer: its answer may open a question.
            wxTheApp->CallAfter([] {
                if (CMainFrame* frame = CMainFrame::Get()) SendCommand(frame, kCmdExit);
            });
            return;
        }
        // A program that stays open after Exit holds the run: it ends with a fault instead.
        if (mClock.Time() - mEndSentAt < 30000) return;
        mEndWatch.Stop();
        std::string open;
        for (wxWindow* w : wxTopLevelWindows)
            open += " \"" + Utf8(w->GetLabel()) + "\"" + (w->IsShown() ? "" : " (hidden)");
        Fault("the program did not end after File > Exit; open windows:" + (open.empty() ? " none" : open) +
              (ProgramBusy() ? ", busy" : ""));
        wxTheApp->ExitMainLoop();
    });
    mEndWatch.Start(kTickMilliseconds);
}

int Player::Enter(wxDialog* dialog) {
    for (const Layer& layer : mLayers)
        if (layer.dialog == dialog) return wxID_NONE;  // a chooser's own second modal step
    if (auto* message = dynamic_cast<wxMessageDialogBase*>(dialog)) return AnswerMessage(*message);
    if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog)) return AnswerFileDialog(*chooser);
    const std::string title = Utf8(dialog->GetTitle());
    if (IsToolkitDialog(dialog)) {
        const int answer = mPlaying && !mEnding && Pick(2) == 0 ? wxID_CANCEL : wxID_OK;
        Log("dialog \"" + title + "\" answered " + (answer == wxID_OK ? "OK" : "Cancel"));
        return answer;
    }
    if (!mPlaying || mEnding) {
        // Start-up's questions (disk space, missing profiles) and the end's get OK.
        Log("dialog \"" + title + "\" answered OK before or after the play");
        return mEnding ? wxID_CANCEL : wxID_OK;
    }
    Layer layer = LayerOf(Layer::Dialog);
    layer.dialog = dialog;
    layer.name = "dialog \"" + title + "\"";
    layer.budget = int(Pick(10));
    layer.openedBusy = AppBusyFlag() != 0 || LongLoopFilter::Instance().Pumping();
    mLayers.push_back(layer);
    Log("opened " + layer.name);
    return wxID_NONE;
}

int Player::AnswerMessage(wxDialog& dialog) {
    auto& message = static_cast<wxMessageDialogBase&>(dialog);
    const long style = message.GetMessageDialogStyle();
    const std::string text = Utf8(message.GetMessage());
    std::vector<int> answers;
    if (style & wxYES_NO) {
        answers = {wxID_YES, wxID_NO};
    } else {
        answers = {wxID_OK};
    }
    if (style & wxCANCEL) answers.push_back(wxID_CANCEL);
    int answer = answers.front();
    if (mEnding)
        answer = style & wxYES_NO ? wxID_NO : wxID_OK;  // the end saves nothing
    else if (mPlaying)
        answer = answers[Pick(unsigned(answers.size()))];
    Log("message \"" + text + "\" answered " +
        (answer == wxID_YES ? "Yes" : answer == wxID_NO ? "No" : answer == wxID_OK ? "OK" : "Cancel"));
    return answer;
}

int Player::AnswerFileDialog(wxFileDialog& dialog) {
    const bool saving = dialog.HasFlag(wxFD_SAVE);
    const std::string title = Utf8(dialog.GetTitle());
    if (!mPlaying || mEnding || Pick(10) < 6) {
        Log("file dialog \"" + title + "\" cancelled");
        return wxID_CANCEL;
    }
    Layer layer = LayerOf(Layer::FileDialog);
    layer.dialog = &dialog;
    layer.name = "file dialog \"" + title + "\"";
    const fs::path pictures = mOptions.root / "Bilder";
    if (saving) {
        layer.pick = mOptions.root / "Ablage" / ("Layout " + std::to_string(++mSaves) + ".kqf");
    } else {
        // The layout that is open, another picture, or a file that is neither.
        const unsigned which = Pick(4);
        layer.pick = which == 0   ? mOptions.layout
                     : which == 1 ? mOptions.root / "kaputt.kqf"
                                  : pictures / ("Bild " + std::to_string(1 + Pick(12)) + ".jpg");
    }
    mLayers.push_back(layer);
    Log("opened " + layer.name + ", choosing " + layer.pick.string());
    return wxID_NONE;
}

void Player::Exit(wxDialog* dialog) {
    for (size_t i = mLayers.size(); i-- > 0;)
        if (mLayers[i].dialog == dialog) {
            DropLayer(i);
            return;
        }
}

void Player::DropLayer(size_t index) {
    mLayers.erase(mLayers.begin() + std::ptrdiff_t(index), mLayers.end());
    // What was queued for it or for a window above it goes with it.
    for (size_t level = index + 1; level < mQueues.size(); ++level) mQueues[level].clear();
}

int Player::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU_OPEN || type == wxEVT_MENU_CLOSE) {
        auto& menuEvent = static_cast<wxMenuEvent&>(event);
        const bool open = type == wxEVT_MENU_OPEN;
        if (!menuEvent.IsPopup()) {
            ++(open ? mMenuOpens : mMenuCloses);
        } else if (open && mPlaying) {
            Layer layer = LayerOf(Layer::Popup);
            layer.menu = menuEvent.GetMenu();
            layer.name = "context menu";
            layer.budget = int(Pick(4));
            mLayers.push_back(layer);
            Log("opened the context menu");
        } else {
            for (size_t i = mLayers.size(); i-- > 0;)
                if (mLayers[i].kind == Layer::Popup && mLayers[i].menu == menuEvent.GetMenu()) {
                    DropLayer(i);
                    break;
                }
        }
        return Event_Skip;
    }
    if (type == wxEVT_MENU && !mEnding && Withheld(FromWxId(event.GetId()))) {
        Log("command " + std::to_string(FromWxId(event.GetId())) + " withheld");
        return Event_Processed;
    }
    return Event_Skip;
}

}  // namespace vx::test::soak
