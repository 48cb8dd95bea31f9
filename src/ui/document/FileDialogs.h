#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/filedlg.h>

#include "host/DocumentServices.h"

namespace vx {

/// Destroys a closed file dialog once the toolkit has nothing left to run on its chooser
/// (FileDialogs.cpp says why): until then it stays, hidden.
struct FileDialogDisposal {
    void operator()(wxFileDialog* dialog) const;
};
template <class Dialog>
using FileDialogPtr = std::unique_ptr<Dialog, FileDialogDisposal>;
/// The toolkit's file chooser inside a file dialog's window.
GtkWidget* ToolkitChooser(wxFileDialog& dialog);
/// The program's file dialogs are made by this, never on the stack.
template <class Dialog, class... Args>
FileDialogPtr<Dialog> MakeFileDialog(Args&&... args) {
    return FileDialogPtr<Dialog>(new Dialog(std::forward<Args>(args)...));
}

/// The dialog of the Open command: one layout file at a time.
class CFileOpenDlg : public wxFileDialog {
public:
    CFileOpenDlg(wxWindow* parent, const std::string& tableFilter, const std::filesystem::path& folder);
};

/// The dialog that picks image files, several at once or one, with the toolkit's preview.
class CGetImageDlg : public wxFileDialog {
public:
    CGetImageDlg(wxWindow* parent, const std::string& tableFilter, const std::filesystem::path& folder,
                 bool several = true);
    std::vector<std::filesystem::path> ChosenPaths() const;
};

/// The save dialog of a layout with the relative-path box below the file chooser.
class CSaveLayoutDlg : public wxFileDialog {
public:
    CSaveLayoutDlg(wxWindow* parent, const std::filesystem::path& folder, const std::string& fileName, bool relative);
    /// The box's state: preset by the constructor, read after the dialog closed.
    bool Relative() const;

private:
    static wxWindow* CreateRelativeBox(wxWindow* parent);
    bool mRelative;
};

/// The save dialog shown until the user cancels or names an acceptable file (a refused
/// name reopens it with that name, without a message).
std::optional<SaveLayoutChoice> RunSaveLayoutDialog(wxWindow* parent, const std::filesystem::path& folder,
                                                    const std::string& fileName, bool relative);

/// The image files for Load image; empty on Cancel.
std::vector<std::filesystem::path> ChooseImageFilesWithDialog(wxWindow* parent, const std::filesystem::path& folder);
/// One image file (Bild ersetzen, a missing picture's search); none on Cancel.
std::optional<std::filesystem::path> ChooseImageFileWithDialog(wxWindow* parent, const std::filesystem::path& folder);

}  // namespace vx
