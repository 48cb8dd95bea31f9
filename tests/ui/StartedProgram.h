#pragma once
#include <filesystem>
#include <functional>
#include <optional>

class wxDialog;

// The program in this process, started once for the whole suite as a user starts it:
// its own start-up with the splash pause, no stand-ins for its windows.

namespace vx::test {

class AnsweringHook;

/// Whether start-up ran to its end with status 0.
bool ProgramStarted();
/// The run's own folder (its user and temporary folders are below it).
const std::filesystem::path& RunFolder();
/// Records and answers the run's modal dialogs; a suite may set its answer.
AnsweringHook& RunHook();

}  // namespace vx::test
