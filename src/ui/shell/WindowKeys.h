#pragma once
#include <wx/modalhook.h>

class wxTopLevelWindow;

namespace vx {

/// Gives the window the keys once it is on the screen, as a window manager gives them to
/// a new window; without one they would stay with the window that had them, and the
/// toolkit would hand them to the new window's controls without telling any of them that
/// it has the focus (Tab then starts from nowhere).
void TakeKeysWhenShown(wxTopLevelWindow& window);

/// Every modal dialog takes the keys when it comes on the screen; the program holds one.
class ModalDialogKeys final : public wxModalDialogHook {
public:
    ModalDialogKeys() { Register(); }
    ~ModalDialogKeys() override { Unregister(); }
    ModalDialogKeys(const ModalDialogKeys&) = delete;
    ModalDialogKeys& operator=(const ModalDialogKeys&) = delete;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

}  // namespace vx
