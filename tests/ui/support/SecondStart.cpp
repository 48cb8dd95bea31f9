#include "SecondStart.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>

#include <wx/app.h>
#include <wx/utils.h>

extern char** environ;

namespace vx::test {

int RunSecondStart(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, double seconds) {
    std::vector<std::string> args = {program.string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    // This process's environment names the running program's folders.
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;

    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() >= end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        // The running program answers the hand-over from its event loop.
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vx::test
