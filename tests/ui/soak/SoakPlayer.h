#pragma once
#include <deque>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/gdicmn.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

class wxMenu;
class wxFileDialog;

// Random user input played into the running program from a seed: every step is one
// action of a user (a menu command, a shortcut, a click or drag, typed text, Escape or
// Return in whatever dialog is open), each written to the error output before it is
// played, so that the output names the step of anything that goes wrong.

namespace vx::test::soak {

struct PlayOptions {
    unsigned seed = 1;
    int steps = 200;
    /// The run's own folder: pictures, layouts and whatever the program saves go there.
    std::filesystem::path root;
    /// The layout the program was started with.
    std::filesystem::path layout;
};

/// Plays the actions on a timer, so that it goes on inside the loops of modal dialogs
/// and popup menus; answers the toolkit's own dialogs (message boxes, file, colour and
/// folder choosers) itself, drives the program's dialogs with keys. Once the steps are
/// played it closes the main window as File > Exit does.
class Player : public wxEvtHandler, public wxModalDialogHook, public wxEventFilter {
public:
    explicit Player(PlayOptions options);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void Start();
    /// Faults seen: a dialog that never closed, input no longer taken, a toolkit
    /// assertion, no layout after start-up.
    int Faults() const { return mFaults; }
    /// Reports a fault with the seed and the step.
    void Fault(const std::string& what);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;
    int FilterEvent(wxEvent& event) override;

private:
    struct Input {
        enum Kind {
            Key,        // key with modifiers
            Text,       // ASCII text typed
            Insert,     // text an input method would insert into the focused field
            Click,      // button at a screen point, twice for a double click
            Drag,       // left button from at to to
            Command,    // a main-menu command by its id, as the menu bar sends it
            FocusMain,  // raises the main window, as a click on its title would
            FocusPane,  // gives the print-settings pane's orientation button the keys
            MarkMenus,  // remembers how many menus have opened and closed
            ExpectOpen,   // a menu opened since the mark
            ExpectClosed  // every menu that opened has closed
        } kind = Key;
        int key = 0;
        int modifiers = 0;
        std::string text;
        wxPoint at;
        wxPoint to;
        int button = 0;
        bool twice = false;
        int command = 0;
        int waited = 0;
        int tries = 0;
    };
    struct Layer {
        enum Kind { Dialog, FileDialog, Popup } kind = Dialog;
        wxDialog* dialog = nullptr;
        wxMenu* menu = nullptr;
        std::string name;
        int budget = 0;
        int acted = 0;
        int closeTries = 0;
        int sinceClose = 0;
        std::filesystem::path pick;
        bool pathSet = false;
        int waited = 0;
        // A long command was running when it opened (New holds one while its template
        // chooser is open): that one ends only once the dialog is closed.
        bool openedBusy = false;
    };

    static Input KeyInput(int key, int modifiers = 0);
    static Input Plain(Input::Kind kind);
    static Layer LayerOf(Layer::Kind kind);

    void OnTick(wxTimerEvent& event);
    void Act(size_t level);
    bool ReadyToPlay();
    void PlanMain(std::deque<Input>& queue);
    void PlanProbe(std::deque<Input>& queue);
    void PlanPageDownOnThePane(std::deque<Input>& queue);
    void ActInLayer(Layer& layer, std::deque<Input>& queue);
    void PlanDialogInput(Layer& layer, std::deque<Input>& queue);
    void DriveFileDialog(Layer& layer);
    /// Plays one input; false when it has to wait and stays queued.
    bool Perform(Input& input);
    void Finish();

    int AnswerMessage(wxDialog& dialog);
    int AnswerFileDialog(wxFileDialog& dialog);
    void DropLayer(size_t index);

    unsigned Pick(unsigned n) { return n ? unsigned(mRandom() % n) : 0; }
    wxPoint PointIn(const wxRect& rect);
    /// A drag from one random point of area to another, its step begun.
    Input DragIn(const wxRect& area, const char* where);
    void Log(const std::string& text);
    void BeginStep(const std::string& text);

    PlayOptions mOptions;
    std::mt19937 mRandom;
    wxTimer mTimer;
    wxTimer mEndWatch;
    wxStopWatch mClock;
    int mStep = 0;
    int mFaults = 0;
    bool mPlaying = false;
    bool mEnding = false;
    bool mEndSent = false;
    int mEndWaited = 0;      // ticks the end waited for a long command
    long mEndSentAt = 0;     // mClock's time when Exit was chosen
    int mWaitedForLayout = 0;
    int mMenuOpens = 0;
    int mMenuCloses = 0;
    int mMarkOpens = 0;
    int mSaves = 0;
    std::vector<Layer> mLayers;
    std::vector<std::deque<Input>> mQueues;
    /// Inputs the one being played puts in front of the rest of its queue.
    std::vector<Input> mPending;
    std::vector<size_t> mActive;
};

}  // namespace vx::test::soak
