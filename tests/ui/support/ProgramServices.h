#pragma once
#include "app/StartupBindings.h"
#include "model/UndoStore.h"
#include "printing/CPrinterManager.h"
#include "support/RecordingApplicationState.h"

namespace vx::test {

/// The program's own start-up bindings over a recording application state with an undo
/// store of its own, for a window suite that makes its printer manager itself: the
/// manager then snapshots, lays out and rebuilds pictures as the running program does.
struct ProgramServices {
    ProgramServices() { app.undo = &undo; }
    void Bind(CPrinterManager& manager) { bindings.BindPrinterManager(manager); }

    UndoStore undo;
    RecordingApplicationState app;
    StartupBindings bindings{{&app, nullptr}};
};

}  // namespace vx::test
