#pragma once
#include <vector>

#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace vx {

/// Gives the window the keys once it is on the screen, as a window manager gives them to
/// a new window; without one they would stay with the window that had them, and the
/// toolkit would hand them to the new window's controls without telling any of them that
/// it has the focus (Tab then starts from nowhere).
void TakeKeysWhenShown(wxTopLevelWindow& window);

/// Where the keys were as a dialog came: the window that had them and its control.
struct KeysPlace {
    wxWeakRef<wxTopLevelWindow> window;
    wxWeakRef<wxWindow> control;
    bool modal = false;  // a modal dialog then, which must still be one
};

/// Every modal dialog, the toolkit's message boxes and file choosers too, takes the keys
/// when it comes on the screen and, when it ends, gives them back to the window that had
/// them, on the control that had them; the program holds one.
class ModalDialogKeys final : public wxModalDialogHook {
public:
    ModalDialogKeys() { Register(); }
    ~ModalDialogKeys() override { Unregister(); }
    ModalDialogKeys(const ModalDialogKeys&) = delete;
    ModalDialogKeys& operator=(const ModalDialogKeys&) = delete;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    struct Opened {
        wxDialog* dialog;
        KeysPlace place;
    };
    // Innermost last. A hook after this one may answer a dialog without showing it, which
    // then never exits: such an entry goes when one below it exits or its address comes again.
    std::vector<Opened> mOpened;
};

}  // namespace vx
