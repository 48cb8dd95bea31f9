/*
 * Answers a toolkit file chooser inside a wxFileDialog from a timer, as a user would. Answer
 * stores the dialog and the answer and starts a 100 ms timer. Each Tick either gives up once the
 * deadline has passed or runs Step, which moves through the stages Showing, Moving, Entering and
 * Ending. Before it acts, each stage except Entering waits until ChooserShowsItsFolder, which
 * reads the GTK widgets, reports the chooser idle. The modal hook's Exit stops the timer when the
 * answered dialog ends in any other way.
 */
#include "FileChooserUser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include <wx/filedlg.h>

#include <gtk/gtk.h>

#include "RealInput.h"
#include "Screen.h"
#include "platform/system/Paths.h"
#include "ui/document/FileDialogs.h"

namespace fs = std::filesystem;

namespace vx::test {
namespace {

using Clock = std::chrono::steady_clock;

// Timer period in milliseconds, and so how often every stage checks the chooser again.
constexpr int kTickMs = 100;
// For typed answers, Return is pressed at most once a second, so a first Return that only
// completes the name is followed by another one later.
constexpr auto kReturnEvery = std::chrono::seconds(1);

// Depth-first search by GObject type name over all children, the internal ones included; the
// result is the first match in that order, or null when none matches.
GtkWidget* FindByTypeName(GtkWidget* widget, const char* name) {
    if (!widget) return nullptr;
    if (std::strcmp(G_OBJECT_TYPE_NAME(widget), name) == 0) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    struct Search {
        const char* name;
        GtkWidget* found;
    } search{name, nullptr};
    // forall, not foreach: the path bar's buttons are children the chooser keeps internal.
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) {
            auto* s = static_cast<Search*>(data);
            // Once a match is found, this check skips the remaining siblings and their subtrees.
            if (!s->found) s->found = FindByTypeName(child, s->name);
        },
        &search);
    return search.found;
}

/// Whether an image below widget still waits for its icon.
bool EmptyImageIn(GtkWidget* widget) {
    // An image counts as waiting when its storage type is empty; one such image anywhere below
    // widget makes the whole result true.
    if (GTK_IS_IMAGE(widget)) return gtk_image_get_storage_type(GTK_IMAGE(widget)) == GTK_IMAGE_EMPTY;
    if (!GTK_IS_CONTAINER(widget)) return false;
    bool empty = false;
    gtk_container_forall(
        GTK_CONTAINER(widget), [](GtkWidget* child, gpointer data) { *static_cast<bool*>(data) |= EmptyImageIn(child); },
        &empty);
    return empty;
}

std::string CurrentFolder(GtkWidget* chooser) {
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
    // GTK hands back an owned string or null; null becomes an empty text, which the callers read
    // as no folder or no name.
    std::string text = folder ? folder : "";
    g_free(folder);
    return text;
}

std::string CurrentName(GtkWidget* chooser) {
    gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser));
    std::string text = name ? name : "";
    g_free(name);
    return text;
}

}  // namespace

bool ChooserShowsItsFolder(wxFileDialog& dialog) {
    GtkWidget* chooser = ToolkitChooser(dialog);
    // Not ready while the dialog is off screen or the chooser is unmapped; a chooser that cannot
    // be found also counts as not ready.
    if (!chooser || !dialog.IsShownOnScreen() || !gtk_widget_get_mapped(chooser)) return false;
    if (CurrentFolder(chooser).empty()) return false;
    // The chooser shows the busy pointer on its window while it reads a folder.
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(chooser));
    if (window && gdk_window_get_cursor(window)) return false;
    // A path bar button of a special folder (the root, the home) gets its icon from a
    // lookup in the background; its image stays empty until the answer came.
    GtkWidget* bar = FindByTypeName(chooser, "GtkPathBar");
    return !bar || !EmptyImageIn(bar);
}

ChooserAnswer ChooserAnswer::Select(fs::path file) {
    ChooserAnswer a;
    a.entry = PathEntry::Set;
    a.path = std::move(file);
    return a;
}

ChooserAnswer ChooserAnswer::Type(std::string keys, fs::path folder, bool selectAll) {
    ChooserAnswer a;
    a.entry = PathEntry::Typed;
    a.keys = std::move(keys);
    a.folder = std::move(folder);
    a.selectAll = selectAll;
    return a;
}

ChooserAnswer ChooserAnswer::Cancel() {
    ChooserAnswer a;
    a.entry = PathEntry::None;
    return a;
}

FileChooserUser::FileChooserUser() {
    mTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &FileChooserUser::Tick, this);
    Register();
}

FileChooserUser::~FileChooserUser() {
    mTimer.Stop();
    Unregister();
}

int FileChooserUser::Answer(wxFileDialog& dialog, ChooserAnswer answer, std::source_location where) {
    // This replaces any dialog answered before. Returning wxID_NONE lets the dialog run its own
    // modal loop while the timer puts the answer in.
    mDialog = &dialog;
    mAnswer = std::move(answer);
    mStage = Stage::Showing;
    mStart = Clock::now();
    mEnd.emplace(kLimit, where);
    mTimer.Start(kTickMs);
    return wxID_NONE;
}

void FileChooserUser::Exit(wxDialog* dialog) {
    // The hook hears every dialog that ends, but only the one being answered stops the timer.
    if (!dialog || dialog != mDialog) return;
    mTimer.Stop();
    mDialog = nullptr;
}

void FileChooserUser::Tick(wxTimerEvent&) {
    // Keys and pointer let the program run, and this timer with it.
    if (mInTick || !mDialog) return;
    mInTick = true;
    if (mEnd->Passed())
        GiveUp();
    else
        Step();
    mInTick = false;
}

void FileChooserUser::Step() {
    GtkWidget* chooser = ToolkitChooser(*mDialog);
    switch (mStage) {
        case Stage::Showing:
            if (!ChooserShowsItsFolder(*mDialog)) return;
            // For save dialogs, the name field is recorded before any answer goes in, one entry
            // for each dialog answered.
            if (gtk_file_chooser_get_action(GTK_FILE_CHOOSER(chooser)) == GTK_FILE_CHOOSER_ACTION_SAVE)
                mShownNames.push_back(CurrentName(chooser));
            if (mAnswer.entry == PathEntry::None) {
                // exchange clears mDialog before EndModal, so Exit and any later tick find no
                // dialog to act on.
                std::exchange(mDialog, nullptr)->EndModal(wxID_CANCEL);
                mTimer.Stop();
                return;
            }
            if (mAnswer.entry == PathEntry::Set) {
                mDialog->SetPath(wxString::FromUTF8(PathText(mAnswer.path)));
                mStage = Stage::Ending;
                return;
            }
            // When a folder is given and differs from the current one, SetDirectory is called
            // once; Moving then waits until the chooser shows that folder and is idle.
            if (!mAnswer.folder.empty() && fs::path(CurrentFolder(chooser)) != mAnswer.folder) {
                mDialog->SetDirectory(wxString::FromUTF8(PathText(mAnswer.folder)));
                mStage = Stage::Moving;
                return;
            }
            mStage = Stage::Entering;
            return;
        case Stage::Moving:
            if (fs::path(CurrentFolder(chooser)) == mAnswer.folder && ChooserShowsItsFolder(*mDialog))
                mStage = Stage::Entering;
            return;
        case Stage::Entering: {
            // Without a window manager the keys go to the window under the pointer.
            const wxRect r = mDialog->GetScreenRect();
            MovePointer(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
            // A key can end the dialog, and Exit then clears mDialog, so mDialog is checked again
            // before each further action.
            if (mAnswer.selectAll && mDialog) PressKey('a', wxMOD_CONTROL);
            if (mDialog) TypeText(mAnswer.keys);
            if (!mDialog) return;
            if (!mAnswer.shot.empty()) Shot(wxRect(wxPoint(0, 0), wxGetDisplaySize()), mAnswer.shot);
            mStage = Stage::Ending;
            mLastReturn = Clock::now();
            return;
        }
        case Stage::Ending:
            // For typed answers, Return is pressed once a second until the dialog closes; the end
            // arrives through Exit, or through GiveUp at the deadline.
            if (mAnswer.entry == PathEntry::Typed) {
                // The first Return may only take the name's completion.
                if (Clock::now() - mLastReturn < kReturnEvery) return;
                mLastReturn = Clock::now();
                PressKey(WXK_RETURN);
                return;
            }
            // Until it has read the path's folder, the chooser may show another file selected.
            if (!Selected() || !ChooserShowsItsFolder(*mDialog)) return;
            if (!mAnswer.shot.empty()) Shot(wxRect(wxPoint(0, 0), wxGetDisplaySize()), mAnswer.shot);
            mTimer.Stop();
            std::exchange(mDialog, nullptr)->EndModal(wxID_OK);
            return;
    }
}

bool FileChooserUser::Selected() const {
    wxArrayString chosen;
    mDialog->GetPaths(chosen);
    // True only when exactly one path is chosen and it equals mAnswer.path; a chooser that still
    // selects another file keeps the stage waiting.
    return chosen.size() == 1 && fs::path(std::string(chosen[0].utf8_str())) == mAnswer.path;
}

void FileChooserUser::GiveUp() {
    const std::string title(mDialog->GetTitle().utf8_str());
    std::string waited;
    switch (mStage) {
        case Stage::Showing: waited = "show its first folder"; break;
        case Stage::Moving: waited = "go to the folder " + PathText(mAnswer.folder); break;
        case Stage::Entering: waited = "take the keys"; break;
        case Stage::Ending:
            waited = mAnswer.entry == PathEntry::Typed ? "close on Return after \"" + mAnswer.keys + "\" was typed"
                                                       : "select " + PathText(mAnswer.path);
            break;
    }
    // The failure names the stage that never completed and the whole seconds since Answer.
    ADD_FAILURE() << "the file dialog" << (title.empty() ? "" : " \"" + title + "\"") << " did not " << waited
                  << " in " << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - mStart).count()
                  << " s";
    // mGaveUp is never cleared, so GaveUp reports any dialog cancelled at the limit over the
    // object's life.
    mGaveUp = true;
    mTimer.Stop();
    std::exchange(mDialog, nullptr)->EndModal(wxID_CANCEL);
}

}  // namespace vx::test
