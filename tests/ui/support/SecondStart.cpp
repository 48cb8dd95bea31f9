/*
 * Starts a later copy of the built program with an environment merged from this process's, then
 * keeps this process's event loop turning so the running program can answer the hand-over while
 * the child is polled for its end. The child is killed at the deadline. SilenceStartupWarnings
 * writes a settings file before such a start, and HandedOverRequestsRan reads the queue of the
 * running program's instance channel.
 */
#include "SecondStart.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include <wx/app.h>
#include <wx/utils.h>

#include "WaitDeadline.h"
#include "app/SettingsStore.h"
#include "ui/CGPApp.h"
#include "ui/shell/InstanceChannel.h"

extern char** environ;

namespace vx::test {

// An inherited entry is dropped when its name, up to and including '=', matches an entry of
// environment, and those entries are then appended: "HOME=/x" replaces "HOME=..." but keeps
// "HOMEDIR=...".
pid_t SpawnProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, const std::vector<std::string>& environment) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& own : environment)
            replaced |= entry.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<std::string> args = {program.string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv, envp;
    // argv and envp point into args and env, which live until posix_spawn has returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child starts with folder as its working directory.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Only failures that posix_spawn reports give -1; a failure later in the child shows only in
    // its exit status.
    return error == 0 ? pid : -1;
}

void SilenceStartupWarnings(const std::vector<std::string>& environment) {
    constexpr std::string_view kUserDir = "VELLICOREX_USER_DIR=";
    std::string folder;
    if (const char* own = std::getenv("VELLICOREX_USER_DIR")) folder = own;
    // An entry in environment overrides this process's variable, and the last matching entry wins.
    for (const std::string& e : environment)
        if (e.compare(0, kUserDir.size(), kUserDir) == 0) folder = e.substr(kUserDir.size());
    if (folder.empty()) return;
    const std::filesystem::path settings = std::filesystem::path(folder) / SettingsStore::kFileName;
    std::error_code ignored;
    // An existing settings file is left untouched, so the warnings are switched off only in a
    // fresh folder.
    if (std::filesystem::exists(settings, ignored)) return;
    std::filesystem::create_directories(settings.parent_path(), ignored);
    // Writes both hide keys with the value 1.
    std::ofstream(settings, std::ios::binary)
        << SettingsStore::kHideDiskSpaceAlert << "=1\n" << SettingsStore::kHideUsersAlert << "=1\n";
}

int WaitServing(pid_t pid, double seconds, std::source_location where) {
    if (pid <= 0) return -1;
    int status = 0;
    // Fractional seconds are kept to the millisecond: 2.5 gives 2500 ms.
    const WaitDeadline end(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds)),
                           where);
    // With WNOHANG, waitpid returns 0 while the child still runs.
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (end.Passed()) {
            kill(pid, SIGKILL);
            // The killed child is waited for, so no zombie is left behind.
            waitpid(pid, &status, 0);
            return -1;
        }
        // The running program answers the hand-over from its event loop.
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
    // Only a normal exit gives a status; an end by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

const InstanceChannel* RunningChannel() {
    // The cast gives null when the application is not a CGPApp, and then there is no channel.
    const auto* app = dynamic_cast<CGPApp*>(wxTheApp);
    return app ? app->Instance() : nullptr;
}

}  // namespace

bool HandedOverRequestsRan() {
    const InstanceChannel* channel = RunningChannel();
    // Without a channel the answer is false.
    return channel && channel->Queue().Pending() == 0;
}

int RunSecondStart(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, double seconds, std::source_location where) {
    // A failed spawn passes -1 on, and WaitServing returns -1 at once.
    return WaitServing(SpawnProgram(program, arguments, folder), seconds, where);
}

}  // namespace vx::test
