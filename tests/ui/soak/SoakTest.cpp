// A soak of the running program: seeded random user input for a few hundred steps, in a
// process of its own for each seed, so that each starts as a user's program does and a
// seed replays the same way. Seeds, steps and a time to fill come from the environment
// (scripts/soak); the suite's own run plays a few fixed seeds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "SoakPlayer.h"
#include "core/document/PrintCommandsFixture.h"
#include "document/LayoutXmlWriter.h"
#include "model/CLayoutSetting.h"
#include "platform/system/Folders.h"
#include "support/TestFolders.h"
#include "support/printing/FileQueueOutput.h"
#include "ui/CGPApp.h"
#include "ui/support/ChildTest.h"

extern char** environ;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace fs = std::filesystem;

namespace vx::test::soak {
namespace {

constexpr const char* kLayoutName = "Hochzeit.kqf";

std::string Env(const char* name, const std::string& fallback = {}) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

struct Plan {
    std::vector<unsigned> seeds;
    int steps = 0;
    /// After the seeds, further seeds until this much time has passed (0: none).
    int seconds = 0;
};

Plan PlanFromEnvironment() {
    Plan plan;
    std::istringstream seeds(Env("VX_SOAK_SEEDS", "1 2 3"));
    for (std::string seed; seeds >> seed;) plan.seeds.push_back(unsigned(std::stoul(seed)));
    plan.steps = std::stoi(Env("VX_SOAK_STEPS", "150"));
    plan.seconds = std::stoi(Env("VX_SOAK_SECONDS", "0"));
    return plan;
}

/// A dozen pictures on two pages of the shipped printer's file queue, saved where the
/// program is started; a file that is no layout beside it for the file dialogs. The
/// layout's working bitmaps go to a temporary folder of the run's own ("setup"), made here
/// and removed once the layout is saved: the program's default one belongs to whatever
/// program runs beside the soak, which empties it at its start.
void WriteRunFolder(const fs::path& root) {
    for (const char* folder :
         {"Bilder", "Ablage", "Druckausgabe", "user", "temp", "home", "config", "cache", "data", "setup"})
        fs::create_directories(root / folder);
    ScopedEnv setupTemp("VELLICOREX_TEMP_DIR", (root / "setup").string());
    ASSERT_TRUE(CreateTempFolder()) << TempFolder();
    struct Removal {
        ~Removal() { RemoveTempFolder(); }
    } removal;
    WriteShippedFileQueue(root / "user", root / "Druckausgabe");
    auto layout = MakeA4Layout();
    layout->Texts().printerName = kShippedFileQueue;
    layout->SetPageNumber(2);
    layout->SetPageMax(2);
    layout->SetPaperColor(0xFFFFFF);
    layout->Texts().documentPath = (root / kLayoutName).string();
    for (int i = 0; i < 12; ++i) {
        const int page = i / 6, row = (i % 6) / 2, column = i % 2;
        AddJpegItem(*layout, root / "Bilder" / ("Bild " + std::to_string(i + 1) + ".jpg"), 60 + column * 1480,
                    page * layout->GetPaper().y + 360 + row * 1200, uint8_t(20 * i));
    }
    ASSERT_TRUE(SaveLayoutXml(root / kLayoutName, *layout));
    WriteBytes(root / "kaputt.kqf", Bytes("Das ist kein Layout.\n"));
}

struct ChildRun {
    int status = -1;
    bool timedOut = false;
    std::string log;
};

/// This suite's program again, playing seed in the run folder root with every folder it
/// writes below root; its output, both streams, in one log.
ChildRun RunSeed(unsigned seed, int steps, const fs::path& root) {
    const fs::path logFile = root / "soak.log";
    std::vector<std::string> env;
    const std::vector<std::string> own = {
        "VX_SOAK_CHILD=" + std::to_string(seed),
        "VX_SOAK_STEPS=" + std::to_string(steps),
        "VX_SOAK_ROOT=" + root.string(),
        "GTEST_FILTER=SoakChild.*",
        "VELLICOREX_USER_DIR=" + (root / "user").string(),
        "VELLICOREX_TEMP_DIR=" + (root / "temp").string(),
        "HOME=" + (root / "home").string(),
        "XDG_CONFIG_HOME=" + (root / "config").string(),
        "XDG_CACHE_HOME=" + (root / "cache").string(),
        "XDG_DATA_HOME=" + (root / "data").string(),
        // No print server: the file queue is the only printer.
        "CUPS_SERVER=" + (root / "no-cups.sock").string(),
        // No accessibility bus under Xvfb: its warning is not the program's.
        "NO_AT_BRIDGE=1",
        // GTK's settings in memory: without a session bus dconf warns at each change.
        "GSETTINGS_BACKEND=memory",
    };
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& mine : own)
            replaced |= entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), own.begin(), own.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // No arguments: the program in the child reads its command line as a user's.
    std::string self = fs::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    ChildRun run;
    const int error = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return run;
    // A minute to start and end, and time for each step even in the sanitizer build.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90 + 2 * steps);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!run.timedOut) run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.log = ReadFileBytes(logFile);
    return run;
}

bool Faulty(const std::string& line) {
    static const char* const kMarks[] = {"-CRITICAL **", "-WARNING **",  "ERROR: AddressSanitizer",
                                         "runtime error:", "Sanitizer", "vx-soak: FAULT",
                                         "[  FAILED  ]"};
    for (const char* mark : kMarks)
        if (line.find(mark) != std::string::npos) return true;
    return false;
}

/// What went wrong in a run, with the seed and step it happened at and the log around
/// it; empty for a clean run.
std::string Verdict(const ChildRun& run, unsigned seed, const fs::path& root) {
    std::vector<std::string> lines;
    std::istringstream in(run.log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    size_t bad = lines.size();
    for (size_t i = 0; i < lines.size() && bad == lines.size(); ++i)
        if (Faulty(lines[i])) bad = i;
    std::string what;
    if (bad < lines.size())
        what = lines[bad];
    else if (run.timedOut)
        what = "the program hung";
    else if (run.status != 0)
        what = "the program ended with status " + std::to_string(run.status);
    else if (run.log.find("[       OK ] SoakChild.Plays") == std::string::npos)
        what = "the program's run did not finish";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(root / "temp")) left.push_back(entry.path().filename().string());
    if (what.empty() && !left.empty()) what = "the temporary folder \"" + left.front() + "\" was left behind";
    if (what.empty()) return {};
    const size_t at = std::min(bad, lines.size());
    std::string step = "before the first step";
    for (size_t i = at; i-- > 0;)
        if (lines[i].rfind("vx-soak: seed ", 0) == 0) {
            step = lines[i].substr(8);
            break;
        }
    std::string out = "seed " + std::to_string(seed) + ": " + what + "\n  at " + step + "\n  replay: VX_SOAK_SEEDS=" +
                      std::to_string(seed) + " scripts/soak\n";
    const size_t from = at > 12 ? at - 12 : 0;
    const size_t to = std::min(lines.size(), at + 40);
    for (size_t i = from; i < to; ++i) out += "  | " + lines[i] + "\n";
    return out;
}

}  // namespace

TEST(Soak, SeededRandomInputLeavesTheProgramWhole) {
    const Plan plan = PlanFromEnvironment();
    ASSERT_FALSE(plan.seeds.empty());
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    };
    unsigned next = plan.seeds.back() + 1;
    for (size_t i = 0; i < plan.seeds.size() || (plan.seconds > 0 && elapsed() < plan.seconds); ++i) {
        const unsigned seed = i < plan.seeds.size() ? plan.seeds[i] : next++;
        TestRoot root;
        WriteRunFolder(root.Path());
        const auto begun = std::chrono::steady_clock::now();
        const ChildRun run = RunSeed(seed, plan.steps, root.Path());
        const std::string verdict = Verdict(run, seed, root.Path());
        const fs::path kept = OutputFolder() / "soak" / ("seed-" + std::to_string(seed) + ".log");
        fs::create_directories(kept.parent_path());
        WriteFileBytes(kept, run.log);
        std::printf("seed %u: %d steps in %.1f s%s\n", seed, plan.steps,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count(),
                    verdict.empty() ? "" : ", failed");
        EXPECT_TRUE(verdict.empty()) << verdict << "  the whole log: " << kept.string();
    }
}

namespace {
Player* gPlayer = nullptr;

void AssertionFault(const wxString& file, int line, const wxString& function, const wxString& condition,
                    const wxString& message) {
    if (gPlayer)
        gPlayer->Fault("toolkit assertion \"" + std::string(condition.utf8_str()) + "\" in " +
                       std::string(function.utf8_str()) + " (" + std::string(file.utf8_str()) + ":" +
                       std::to_string(line) + "): " + std::string(message.utf8_str()));
}
}  // namespace

// The program in the child process of one seed: its own start-up with the layout on its
// command line, the main loop until File > Exit, its own end.
void PlaySeed() {
    PlayOptions options;
    options.seed = unsigned(std::stoul(Env("VX_SOAK_CHILD")));
    options.steps = std::stoi(Env("VX_SOAK_STEPS", "200"));
    options.root = Env("VX_SOAK_ROOT");
    options.layout = options.root / kLayoutName;
    static std::string layoutArgument = options.layout.string();
    static char arg0[] = "vellicorex";
    static char* argv[] = {arg0, layoutArgument.data(), nullptr};
    static int argc = 2;
    ASSERT_TRUE(wxEntryStart(argc, argv));
    {
        Player player(options);
        gPlayer = &player;
        wxSetAssertHandler(AssertionFault);
        ASSERT_TRUE(wxTheApp->CallOnInit());
        player.Start();
        const int status = wxTheApp->OnRun();
        wxTheApp->OnExit();
        EXPECT_EQ(status, 0);
        EXPECT_EQ(player.Faults(), 0);
        gPlayer = nullptr;
    }
    wxEntryCleanup();
}

[[maybe_unused]] const bool kChildTest =
    RegisterChildTest("VX_SOAK_CHILD", "SoakChild", "Plays", __FILE__, __LINE__, PlaySeed);

}  // namespace vx::test::soak
