#include "ui/document/FileDialogs.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

#include "document/FileDialogRules.h"
#include "host/QuickTimePresent.h"
#include "platform/system/Paths.h"
#include "platform/system/StringTable.h"

namespace fs = std::filesystem;

namespace vx {

namespace {

wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }
wxString Wx(const fs::path& path) { return wxString::FromUTF8(PathText(path)); }
fs::path PathOf(const wxString& text) { return fs::path(std::string(text.utf8_str())); }

constexpr const char* kRelativeBoxText =
    "Verwenden Sie zum Speichern des Layouts im Bilddatenordner eine relative Pfadangabe.";
constexpr int kRelativeBoxId = 1081;

// The extra control is made by a plain function, so the state it starts from has to
// reach it from outside: the dialog sets it just before it is shown.
bool gRelativePreset = false;

// The toolkit's file chooser arms a timer on itself (150 ms) whenever the text of its name
// field changes, as setting a save dialog's name does, and removes it when the chooser is
// finalized, not when it is destroyed. Whatever holds the chooser past the dialog's end for
// longer than that lets the timer clear and re-read the file list of a destroyed chooser:
// the toolkit logs six criticals, from gtk_tree_view_get_selection to
// gtk_tree_selection_get_selected. A closed dialog therefore stays, hidden, while anything
// the toolkit scheduled on its chooser is pending, and is destroyed when it has run.
constexpr guint kClosingPollMs = 50;
// Ten seconds: far beyond the name field's timer; a source that stays longer is not one
// that ends by itself, and the dialog goes anyway.
constexpr int kClosingPolls = 200;

struct ClosingDialog {
    wxWeakRef<wxFileDialog> dialog;
    int polls = 0;
};
std::vector<ClosingDialog> gClosing;
guint gClosingWatch = 0;

GtkWidget* ChooserIn(GtkWidget* widget) {
    if (!widget || GTK_IS_FILE_CHOOSER_WIDGET(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* child = children; child && !found; child = child->next) found = ChooserIn(GTK_WIDGET(child->data));
    g_list_free(children);
    return found;
}

bool ToolkitPending(wxFileDialog& dialog) {
    GtkWidget* chooser = ToolkitChooser(dialog);
    return chooser && g_main_context_find_source_by_user_data(nullptr, chooser) != nullptr;
}

gboolean DestroyClosedDialogs(gpointer) {
    // Taken out first: a destruction may run the loop and land here again.
    std::vector<wxFileDialog*> done;
    std::erase_if(gClosing, [&done](ClosingDialog& closing) {
        if (!closing.dialog) return true;  // gone already
        if (++closing.polls < kClosingPolls && ToolkitPending(*closing.dialog)) return false;
        done.push_back(closing.dialog.get());
        return true;
    });
    // Destroy, not delete: this runs from the toolkit's loop at any moment, also inside a
    // nested loop whose handlers may still hold a window; the toolkit deletes it when idle.
    for (wxFileDialog* dialog : done) dialog->Destroy();
    if (!gClosing.empty()) return G_SOURCE_CONTINUE;
    gClosingWatch = 0;
    return G_SOURCE_REMOVE;
}

}  // namespace

GtkWidget* ToolkitChooser(wxFileDialog& dialog) { return ChooserIn(dialog.GetHandle()); }

void FileDialogDisposal::operator()(wxFileDialog* dialog) const {
    if (!dialog) return;
    if (!ToolkitPending(*dialog)) {
        delete dialog;
        return;
    }
    dialog->Hide();
    // Kept apart from its parent, which may go first: the toolkit's dialogs are no child
    // that a parent takes along, and a dialog deleted later must not tell a parent that is
    // gone that it leaves.
    if (wxWindow* parent = dialog->GetParent()) {
        parent->RemoveChild(dialog);
        dialog->SetParent(nullptr);
    }
    gClosing.push_back({dialog, 0});
    if (!gClosingWatch) gClosingWatch = g_timeout_add(kClosingPollMs, &DestroyClosedDialogs, nullptr);
}

// wxFD_FILE_MUST_EXIST and wxFD_OVERWRITE_PROMPT stay off: the toolkit would answer in
// English, and the document asks about existing files itself. The titles are the ones the
// system's dialogs have when a program sets none; the toolkit's own prompt is English.
CFileOpenDlg::CFileOpenDlg(wxWindow* parent, const std::string& tableFilter, const fs::path& folder)
    : wxFileDialog(parent, Wx(LoadString(IDS_FILE_OPEN_TITLE)), Wx(folder), wxEmptyString,
                   Wx(ToDialogFilter(tableFilter)), wxFD_OPEN) {}

CGetImageDlg::CGetImageDlg(wxWindow* parent, const std::string& tableFilter, const fs::path& folder, bool several)
    : wxFileDialog(parent, Wx(LoadString(IDS_FILE_OPEN_TITLE)), Wx(folder), wxEmptyString,
                   Wx(ToDialogFilter(tableFilter)), wxFD_OPEN | (several ? wxFD_MULTIPLE : 0) | wxFD_PREVIEW) {}

std::vector<fs::path> CGetImageDlg::ChosenPaths() const {
    wxArrayString paths;
    GetPaths(paths);
    std::vector<fs::path> out;
    for (const wxString& p : paths) out.push_back(PathOf(p));
    return out;
}

CSaveLayoutDlg::CSaveLayoutDlg(wxWindow* parent, const fs::path& folder, const std::string& fileName, bool relative)
    : wxFileDialog(parent, Wx(LoadString(IDS_FILE_SAVE_AS_TITLE)), Wx(folder), wxEmptyString,
                   Wx(ToDialogFilter(LoadString(IDS_LAYOUT_FILTER))), wxFD_SAVE),
      mRelative(relative) {
    gRelativePreset = relative;
    SetExtraControlCreator(&CSaveLayoutDlg::CreateRelativeBox);
    // Given to the constructor, a name without extension would get the filter's pattern
    // appended: the name is shown as it was typed.
    SetFilename(Wx(fileName));
}

wxWindow* CSaveLayoutDlg::CreateRelativeBox(wxWindow* parent) {
    auto* panel = new wxPanel(parent);
    auto* box = new wxCheckBox(panel, kRelativeBoxId, Wx(std::string(kRelativeBoxText)));
    box->SetValue(gRelativePreset);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(box, 0, wxALL, 4);
    panel->SetSizerAndFit(sizer);
    return panel;
}

bool CSaveLayoutDlg::Relative() const {
    if (wxWindow* extra = GetExtraControl())
        if (auto* box = dynamic_cast<wxCheckBox*>(extra->FindWindow(kRelativeBoxId))) return box->GetValue();
    return mRelative;
}

std::optional<SaveLayoutChoice> RunSaveLayoutDialog(wxWindow* parent, const fs::path& folder,
                                                    const std::string& fileName, bool relative) {
    const std::string filter = ToDialogFilter(LoadString(IDS_LAYOUT_FILTER));
    fs::path startFolder = folder;
    std::string name = fileName;
    for (;;) {
        const auto dialog = MakeFileDialog<CSaveLayoutDlg>(parent, startFolder, name, relative);
        if (dialog->ShowModal() != wxID_OK) return std::nullopt;
        const fs::path chosen = WithoutFilterPattern(PathOf(dialog->GetPath()), filter);
        relative = dialog->Relative();
        if (IsAcceptableLayoutFileName(chosen)) return SaveLayoutChoice{chosen, relative};
        startFolder = chosen.parent_path();
        name = PathText(chosen.filename());
    }
}

std::vector<fs::path> ChooseImageFilesWithDialog(wxWindow* parent, const fs::path& folder) {
    const auto dialog =
        MakeFileDialog<CGetImageDlg>(parent, LoadString(QuickTimePresent ? IDS_IMAGE_FILTER_ALL : IDS_IMAGE_FILTER), folder);
    if (dialog->ShowModal() != wxID_OK) return {};
    return dialog->ChosenPaths();
}

std::optional<fs::path> ChooseImageFileWithDialog(wxWindow* parent, const fs::path& folder) {
    const auto dialog = MakeFileDialog<CGetImageDlg>(
        parent, LoadString(QuickTimePresent ? IDS_IMAGE_FILTER_ALL : IDS_IMAGE_FILTER), folder, false);
    if (dialog->ShowModal() != wxID_OK) return std::nullopt;
    return PathOf(dialog->GetPath());
}

}  // namespace vx
