/*
 * Keeps the process-wide message, progress and status ports as pointers that start at built-in
 * defaults; the setters swap them, and null puts the default back. Messages() never hands out the
 * installed port itself but a counting wrapper that forwards to it, so MessageShowing can tell
 * while any message, including a nested one, waits for its answer.
 */
#include "platform/system/Ports.h"

#include <cstdio>

#include "platform/system/StringTable.h"

namespace vx {
namespace {

struct StderrMessages final : MessagePort {
    // Answers with the first button of each set, as if the user had pressed it: Yes, Retry, Abort,
    // else OK.
    int Show(int id, const Args& args, Icon, Buttons buttons) override {
        std::fprintf(stderr, "vellicorex: %s\n", MessageText(id, args).c_str());
        switch (buttons) {
            case Buttons::YesNo: case Buttons::YesNoCancel: return kIdYes;
            case Buttons::RetryCancel: return kIdRetry;
            case Buttons::AbortRetryIgnore: return kIdAbort;
            default: return kIdOk;
        }
    }
};

struct SilentProgress final : ProgressPort {
    void SetText(const std::string&) override {}
    void SetRange(int) override {}
    void SetValue(int) override {}
    bool IsCancelled() override { return false; }
};

struct NoStatus final : StatusPort {
    void UpdateStatusText(int, const Args&) override {}
};

StderrMessages gDefaultMessages;
SilentProgress gDefaultProgress;
NoStatus gDefaultStatus;
MessagePort* gMessages = &gDefaultMessages;
ProgressPort* gProgress = &gDefaultProgress;
StatusPort* gStatus = &gDefaultStatus;

// Every message passes here, so that idle work can tell that a message box runs its
// own event loop in the middle of a command.
struct CountedMessages final : MessagePort {
    int showing = 0;
    int Show(int id, const Args& args, Icon icon, Buttons buttons) override {
        ++showing;
        // The guard's destructor lowers the count even when the forwarded Show throws, so showing
        // never stays raised.
        struct Done {
            int& count;
            ~Done() { --count; }
        } done{showing};
        return gMessages->Show(id, args, icon, buttons);
    }
};
CountedMessages gCounted;

template <class T, class D>
T* Swap(T*& slot, T* port, D& fallback) {
    // The previous pointer may be a default object; passing it back to a setter restores that
    // default.
    T* previous = slot;
    slot = port ? port : &fallback;
    return previous;
}

}  // namespace

MessagePort& Messages() { return gCounted; }
bool MessageShowing() { return gCounted.showing > 0; }
ProgressPort& Progress() { return *gProgress; }
StatusPort& StatusBar() { return *gStatus; }

MessagePort* SetMessagePort(MessagePort* p) {
    // Messages() passes on to the installed port, so it cannot be that port itself.
    if (p == &gCounted) p = gMessages;
    return Swap(gMessages, p, gDefaultMessages);
}
ProgressPort* SetProgressPort(ProgressPort* p) { return Swap(gProgress, p, gDefaultProgress); }
StatusPort* SetStatusPort(StatusPort* p) { return Swap(gStatus, p, gDefaultStatus); }

}  // namespace vx
