/*
 * Tests the document command helpers: copying a file to a writable copy, turning an open request
 * string into a path, finding the open document by path, and forwarding menu commands to the
 * active view. Each test works on real files under a temporary root or installs recording host
 * services, then checks the results and what those services recorded. In the forwarding test the
 * shell and tool window services are installed before any view exists, so commands are first
 * checked with no view and then with one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "document/DocumentCommands.h"
#include "document/LayoutDocument.h"
#include "host/HostService.h"
#include "model/CLayoutSetting.h"
#include "model/ViewStateBlock.h"
#include "platform/system/AtomicFile.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingHost.h"
#include "support/TestFolders.h"
#include "LayoutLoadFixtures.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

// Reads the whole file in binary so comparisons see exact bytes; a file that cannot be opened
// gives an empty string.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Masking with 07777 keeps the permission, set-id and sticky bits and drops the file type bits.
// The stat result is not checked, so a missing file reads as 0 from the zeroed struct.
mode_t Mode(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(CopyFileWritable, ReadOnlySourceGivesAWritableCopyAndLeavesTheSource) {
    test::TestRoot root;
    const fs::path source = root.Path() / "Vorlage.kqt";
    std::ofstream(source) << "vorlage";
    ::chmod(source.c_str(), 0444);
    const fs::path target = root.Path() / "Kopie.kqt";
    // The last argument true makes the copy fail when the target exists, as the second call below
    // shows.
    ASSERT_TRUE(CopyFileWritable(source, target, true));
    EXPECT_EQ(Bytes(target), "vorlage");
    EXPECT_TRUE(Mode(target) & S_IWUSR);
    EXPECT_EQ(Mode(source), 0444u);

    // Truncating and rewriting the target lets later checks tell whether any copy overwrote it.
    std::ofstream(target, std::ios::trunc) << "eigene";
    EXPECT_FALSE(CopyFileWritable(source, target, true)) << "fail-if-exists";
    EXPECT_EQ(Bytes(target), "eigene");

    // A failure at the rename step must leave the old target intact. The failure is reset before
    // the next copy, or that copy would fail too.
    FailAtomicWriteStepForTests(AtomicWriteStep::Rename);
    EXPECT_FALSE(CopyFileWritable(source, target, false));
    FailAtomicWriteStepForTests(AtomicWriteStep::None);
    EXPECT_EQ(Bytes(target), "eigene");
    EXPECT_TRUE(CopyFileWritable(source, target, false));
    EXPECT_EQ(Bytes(target), "vorlage");
    // A missing source fails and creates no target.
    EXPECT_FALSE(CopyFileWritable(root.Path() / "fehlt", root.Path() / "x", false));
    EXPECT_FALSE(fs::exists(root.Path() / "x"));
}

TEST(OpenRequests, QuotesTrailingArgumentsAndRelativePaths) {
    const fs::path cwd = fs::current_path();
    EXPECT_EQ(PathOfOpenRequest("\"/home/u/Mein Plan.kqf\" /p"), "/home/u/Mein Plan.kqf");
    EXPECT_EQ(PathOfOpenRequest("/home/u/a.kqf"), "/home/u/a.kqf");
    // The ".." is resolved against the current directory even though that folder does not exist,
    // so the path is collapsed by its text alone.
    EXPECT_EQ(PathOfOpenRequest("Pläne/../a.kqf"), cwd / "a.kqf");
    EXPECT_EQ(PathOfOpenRequest(""), fs::path());
}

class OpenDocuments : public test::LayoutLoadTest {};

TEST_F(OpenDocuments, TheOpenFileIsFoundUnderAnyOfItsNames) {
    const fs::path file = Touch("Arbeit/a.kqf", "x");
    // The link gives the same file a second name; the lookup must see through it, while another
    // file in the real folder finds nothing.
    fs::create_directory_symlink(root.Path() / "Arbeit", root.Path() / "Verweis");
    CGPDoc doc;
    auto layout = std::make_unique<CLayoutSetting>(true);
    layout->Texts().documentPath = file.string();
    doc.AdoptLayout(std::move(layout));
    doc.SetPathName(file);
    EXPECT_EQ(FindOpenDocument(root.Path() / "Verweis" / "a.kqf"), &doc);
    EXPECT_EQ(FindOpenDocument(root.Path() / "Arbeit" / "b.kqf"), nullptr);
}

// Records forwarded ids and enables every id but 32867. Each zoom step writes a fixed ratio into
// the layout's view state, so the zoom box values can be traced back. layout must be set before
// any zoom command arrives.
struct RecordingCommands : LayoutViewCommands {
    std::vector<int> run;
    int zooms = 0;
    CLayoutSetting* layout = nullptr;
    void OnCommand(int id) override { run.push_back(id); }
    void OnUpdateCommand(int id, CommandState& state) override { state.enabled = id != 32867; }
    void ZoomToFit() override { Zoom(3, 7); }
    void ZoomInStep() override { Zoom(2, 1); }
    void ZoomOutStep() override { Zoom(1, 2); }
    DibBufferPtr DrawPageOffscreen(int, const ViewGeometry&) override { return nullptr; }
    void Zoom(int n, int d) {
        ++zooms;
        layout->GetViewState()->zoomNumerator = n;
        layout->GetViewState()->zoomDenominator = d;
    }
};
struct ViewWithCommands : test::RecordingLayoutView {
    LayoutViewCommands* commands = nullptr;
    LayoutViewCommands* Commands() override { return commands; }
};
struct ZoomBox : test::ScriptedToolWindows {
    std::vector<std::pair<int, int>> zooms;
    void SetZoom(int32_t n, int32_t d) override { zooms.push_back({n, d}); }
};

TEST(ForwardedCommands, GoToTheActiveViewAndZoomsReachTheZoomBox) {
    test::InstalledApplicationState app;
    CLayoutSetting layout(true);
    // Gives the layout the view state that Zoom writes into.
    layout.RenewViewState();
    app.active = &layout;
    test::RecordingShell shell;
    ScopedHostService<Shell> installShell(&shell);
    ZoomBox box;
    ScopedHostService<ToolWindows> installBox(&box);

    // With no view in the shell, ordinary and zoom commands are disabled, and forwarding must
    // simply do nothing.
    EXPECT_FALSE(ForwardedCommandState(57634, true).enabled) << "no view";
    EXPECT_FALSE(ForwardedCommandState(kCmdZoomIn, true).enabled);
    ForwardCommand(57634);

    RecordingCommands commands;
    commands.layout = &layout;
    ViewWithCommands view;
    view.commands = &commands;
    shell.view = &view;
    EXPECT_TRUE(ForwardedCommandState(57634, true).enabled);
    EXPECT_FALSE(ForwardedCommandState(32867, true).enabled);
    // The view would enable 12345, so it is ForwardedCommandState that refuses ids it does not
    // forward.
    EXPECT_FALSE(ForwardedCommandState(12345, true).enabled);
    EXPECT_TRUE(ForwardedCommandState(kCmdZoomToFit, true).enabled);
    // Zoom to fit is enabled only when the second argument is true.
    EXPECT_FALSE(ForwardedCommandState(kCmdZoomToFit, false).enabled);
    ForwardCommand(57634);
    ForwardCommand(32850);
    ForwardCommand(12345);
    // 12345 is missing from the list: it never reached the view.
    EXPECT_EQ(commands.run, (std::vector<int>{57634, 32850}));
    ForwardCommand(kCmdZoomIn);
    ForwardCommand(kCmdZoomToFit);
    // Zoom commands do not appear in run. Each sends the ratio its step just set to the zoom box,
    // in call order: zoom in gives 2/1, fit gives 3/7.
    EXPECT_EQ(box.zooms, (std::vector<std::pair<int, int>>{{2, 1}, {3, 7}}));
}

}  // namespace
}  // namespace vx
