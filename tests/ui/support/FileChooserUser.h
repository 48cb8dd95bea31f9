#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include "WaitDeadline.h"

// A user at the toolkit's file chooser of a file dialog the program shows.
//
// The chooser is moved only once it has shown its first folder, and once at most: its path
// bar looks up the icons of its folders in the background and, moved to another folder
// while a lookup is under way, takes the late answer for the new folder's and aborts the
// process ("set_button_image_get_info_cb: assertion failed").

namespace vx::test {

/// Whether the chooser has shown its first folder and is idle: on the screen, its current
/// folder known, its file list read (no busy pointer) and its path bar's icons in.
bool ChooserShowsItsFolder(wxFileDialog& dialog);

/// How the path goes into the chooser.
enum class PathEntry {
    /// Given to the chooser as a program does; OK once the chooser shows it selected.
    Set,
    /// Typed through the X server into the chooser, then Return until the chooser closes.
    Typed,
    /// None: Cancel once the chooser has shown its first folder.
    None,
};

/// What one chooser is answered with.
struct ChooserAnswer {
    PathEntry entry = PathEntry::Set;
    std::filesystem::path path;    // Set: the file selected
    std::string keys;              // Typed: what is typed, a full path or a name
    std::filesystem::path folder;  // Typed: the folder gone to first; empty: where it opened
    bool selectAll = true;         // Typed: Ctrl+A first, else typed over the chooser's selection
    std::string shot;              // a picture of the screen once the path is in, by this name

    static ChooserAnswer Select(std::filesystem::path file);
    static ChooserAnswer Type(std::string keys, std::filesystem::path folder = {}, bool selectAll = true);
    static ChooserAnswer Cancel();
};

/// Answers the file dialogs handed to it, one at a time, as a user does: waits until the
/// chooser shows its first folder, puts the answer in once and lets the dialog end. A
/// dialog that has not ended within the limit (or the test's budget, WaitDeadline.h) is
/// cancelled and the test fails, naming what it waited for.
class FileChooserUser : public wxEvtHandler, private wxModalDialogHook {
public:
    static constexpr std::chrono::seconds kLimit{120};

    FileChooserUser();
    ~FileChooserUser() override;
    FileChooserUser(const FileChooserUser&) = delete;
    FileChooserUser& operator=(const FileChooserUser&) = delete;

    /// For a modal hook's Enter: starts answering dialog; wxID_NONE, the dialog shows as
    /// the user gets it.
    int Answer(wxFileDialog& dialog, ChooserAnswer answer,
               std::source_location where = std::source_location::current());
    /// Whether dialog is the one being answered (the toolkit's dialog passes the hooks twice).
    bool Answering(const wxDialog* dialog) const { return dialog && dialog == mDialog; }
    /// Whether a dialog was cancelled at the limit.
    bool GaveUp() const { return mGaveUp; }
    /// What a save dialog's name field held each time it had shown its first folder.
    const std::vector<std::string>& ShownNames() const { return mShownNames; }

private:
    enum class Stage { Showing, Moving, Entering, Ending };
    int Enter(wxDialog*) override { return wxID_NONE; }  // only to hear of the end
    void Exit(wxDialog* dialog) override;
    void Tick(wxTimerEvent&);
    void Step();
    bool Selected() const;
    void GiveUp();

    wxTimer mTimer;
    wxFileDialog* mDialog = nullptr;
    ChooserAnswer mAnswer;
    Stage mStage = Stage::Showing;
    std::chrono::steady_clock::time_point mStart;
    std::optional<WaitDeadline> mEnd;
    std::chrono::steady_clock::time_point mLastReturn;
    bool mInTick = false;
    bool mGaveUp = false;
    std::vector<std::string> mShownNames;
};

}  // namespace vx::test
