#pragma once
#include <sys/types.h>

#include <filesystem>
#include <source_location>
#include <string>
#include <vector>

// A later start of the built program beside the one running in the test process: it
// finds the running one through the folders this process set, hands its command line
// over and ends.

namespace vx::test {

/// Starts program with arguments in folder, with this process's environment but for the
/// entries of environment ("NAME=value"), which replace or add theirs. Its process id,
/// -1 when it did not start.
pid_t SpawnProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, const std::vector<std::string>& environment = {});

/// Switches the start-up warnings off in the user folder that a program started with
/// environment will use (its VELLICOREX_USER_DIR, else this process's), unless that folder
/// has settings already: how full this machine's disk is must not stop a start that a test
/// watches for something else.
void SilenceStartupWarnings(const std::vector<std::string>& environment);

/// Lets the running program serve until pid ended or seconds passed (or the test's budget,
/// WaitDeadline.h; it is killed then). Its exit status, -1 when it did not end in time or did
/// not start.
int WaitServing(pid_t pid, double seconds = 120, std::source_location where = std::source_location::current());

/// Whether the running program has run every request later starts handed over to it:
/// none waits in its queue (a request runs to its end before the next idle moment).
bool HandedOverRequestsRan();

/// SpawnProgram and WaitServing in one. The running program runs what was handed over at
/// an idle moment outside a yield, after this returns.
int RunSecondStart(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, double seconds = 120,
                   std::source_location where = std::source_location::current());

}  // namespace vx::test
