/*
 * Integration tests against a live CUPS server that run_cups_test.sh starts, passing queue names,
 * the device URI, the printer's folder, the server's pid and a closed port through environment
 * variables. They check how server queues and file queues are listed and looked up, how a user
 * queue file maps models, how a driver module binds a queue, and how a spooled job reaches the
 * printer. Each test starts without the user's queue file, which SetUp and TearDown remove. The
 * last test stops the server, so every test that needs it must run first.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/driver/ModelCatalogue.h"
#include "platform/gfx/Canvas.h"
#include "platform/spool/PrintDevice.h"
#include "platform/spool/QueueFile.h"
#include "platform/spool/QueueSource.h"
#include "platform/spool/SpoolJob.h"
#include "platform/system/Folders.h"
#include "printing/CDriverModule.h"
#include "support/CountingRelay.h"
#include "support/RecordingPorts.h"
#include "support/RunCommand.h"
#include "support/SilentServer.h"
#include "support/TestFolders.h"

namespace vx::test {
namespace {

std::string Env(const char* name) {
    // An unset variable gives an empty string, so callers test for empty to detect a missing
    // setting.
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A4 at 720 ppi with the printable area a quarter inch in.
DeviceCaps A4At720() {
    // 5953 by 8419 pixels at 720 ppi is about 8.27 by 11.69 inches. The 180-pixel offset is a
    // quarter inch, and the printable size loses twice the offset, 360, on each axis.
    DeviceCaps c;
    c.logPixelsX = c.logPixelsY = 720;
    c.physicalWidth = 5953;
    c.physicalHeight = 8419;
    c.physicalOffsetX = c.physicalOffsetY = 180;
    c.printableWidth = 5953 - 360;
    c.printableHeight = 8419 - 360;
    return c;
}

// Spools two pages with a patch each; false when a step fails.
bool SpoolTwoPages(SpoolJob& job) {
    // A StartDoc result of zero or below counts as failure.
    if (job.StartDoc("Integration") <= 0) return false;
    for (int page = 0; page < 2; ++page) {
        gfx::Canvas* canvas = job.StartPage();
        if (!canvas) return false;
        // The first page gets a red patch and the second a blue one.
        canvas->FillRect({720, 720, 1440, 1440}, page ? gfx::Rgba{0, 0, 1, 1} : gfx::Rgba{1, 0, 0, 1});
        if (!job.EndPage()) return false;
    }
    return true;
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code overload makes a missing or unreadable folder give an empty list instead of
    // throwing; only regular files are kept.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    return files;
}

// Runs only under run_cups_test.sh, which starts the server and names its queues.
class CupsIntegration : public testing::Test {
protected:
    void SetUp() override {
        // Any non-empty VX_CUPS_SKIP skips the test, with its text as the reason.
        if (std::string why = Env("VX_CUPS_SKIP"); !why.empty()) GTEST_SKIP() << why;
        if (Env("VX_CUPS_PPD_QUEUE").empty()) GTEST_SKIP() << "not started by run_cups_test.sh";
        ppd = Env("VX_CUPS_PPD_QUEUE");
        driverless = Env("VX_CUPS_DRIVERLESS_QUEUE");
        uri = Env("VX_CUPS_DEVICE_URI");
        // The user folder must exist before a test writes the queue file there. Removing the file
        // here keeps one test's mapping from reaching the next.
        std::filesystem::create_directories(UserFolder());
        std::filesystem::remove(UserFolder() / QueueFile::kFileName);
    }
    void TearDown() override { std::filesystem::remove(UserFolder() / QueueFile::kFileName); }

    // The pointer points into queues and is valid only while that vector lives; nullptr when no
    // queue has the name.
    static const PrintQueue* Named(const std::vector<PrintQueue>& queues, const std::string& name) {
        for (const PrintQueue& q : queues)
            if (q.name == name) return &q;
        return nullptr;
    }
    static std::string ModelOf(const PrintQueue& q) {
        // Empty when the shipped catalogue has no model for the queue.
        auto m = ModelCatalogue::Shipped().ModelForQueue(q);
        return m ? m->name : "";
    }

    std::string ppd, driverless, uri;
};

TEST_F(CupsIntegration, ListsTheServersQueuesBesideTheFileQueues) {
    const std::vector<PrintQueue> queues = SystemQueues().ListQueues();
    const PrintQueue* p = Named(queues, ppd);
    const PrintQueue* d = Named(queues, driverless);
    const PrintQueue* f = Named(queues, "TEVRA Proof 44 (Datei)");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(p->kind, QueueKind::Cups);
    EXPECT_EQ(p->makeAndModel, "TEVRA Proof 44");
    EXPECT_EQ(p->port, uri);
    EXPECT_TRUE(p->isDefault);
    EXPECT_EQ(ModelOf(*p), "TEVRA Proof 44");
    EXPECT_EQ(ModelOf(*d), "") << "driverless queues report \"" << d->makeAndModel << "\"";
    EXPECT_EQ(f->kind, QueueKind::File);
    EXPECT_FALSE(f->isDefault) << "CUPS names the default";
    EXPECT_EQ(SystemQueues().DefaultQueueName(), ppd);

    // A lookup by name must give the same record that the listing gave.
    std::optional<PrintQueue> found = SystemQueues().FindQueue(ppd);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, *p);
    // A file queue is looked up past the server without waiting for it: the server is
    // asked and answers, no time-out ends the lookup, so the next lookup asks it again.
    const std::string server = Env("CUPS_SERVER");
    CountingRelay relay(std::stoi(server.substr(server.rfind(':') + 1)));
    ASSERT_NE(relay.Port(), 0);
    ScopedEnv viaRelay("CUPS_SERVER", "127.0.0.1:" + std::to_string(relay.Port()));
    found = SystemQueues().FindQueue(f->name);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, *f);
    // At least one connection means the file-queue lookup still asked the server.
    const int asked = relay.Connections();
    EXPECT_GE(asked, 1) << "the server was not asked";
    EXPECT_TRUE(SystemQueues().FindQueue(ppd).has_value());
    // A further connection on the next lookup shows the server was not marked unreachable after
    // the first.
    EXPECT_GT(relay.Connections(), asked) << "the server was given up";
}

TEST_F(CupsIntegration, AQueueFileMappingSupportsTheDriverlessQueue) {
    // The user's queue file has three sections: one gives the driverless queue a model, one reuses
    // the PPD queue's name (and must not replace it), and one adds a new file queue.
    std::ofstream(UserFolder() / QueueFile::kFileName)
        << "[" << driverless << "]\nModel=TEVRA Proof 24\n\n[" << ppd
        << "]\nModel=TEVRA Proof 44\nOutput=/tmp/shadowed\n\n[Proof 24 Datei]\nModel=TEVRA Proof 24\nOutput=/tmp/vx\n";
    const std::vector<PrintQueue> queues = SystemQueues().ListQueues();
    const PrintQueue* d = Named(queues, driverless);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ModelOf(*d), "TEVRA Proof 24");
    EXPECT_EQ(Named(queues, "TEVRA Proof 44 (Datei)"), nullptr) << "the user's queue file replaces the shipped one";
    ASSERT_NE(Named(queues, "Proof 24 Datei"), nullptr);
    const PrintQueue* p = Named(queues, ppd);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, QueueKind::Cups) << "a file queue named like a CUPS queue is left out";
    std::optional<PrintQueue> found = SystemQueues().FindQueue(driverless);
    ASSERT_TRUE(found);
    EXPECT_EQ(ModelOf(*found), "TEVRA Proof 24");
}

TEST_F(CupsIntegration, OpensThePpdQueueWithItsDeviceUriAsPort) {
    CDriverModule module;
    // 0 means the PPD queue opened; the port name must then be the device URI.
    ASSERT_EQ(module.OpenDriver(0, nullptr, ppd), 0);
    EXPECT_EQ(module.PortName(), uri);
    DriverInfoRecord info{};
    EXPECT_EQ(module.GetDriverInfo(&info), 1);
    EXPECT_STREQ(info.model, "TEVRA Proof 44");
    EXPECT_EQ(module.CloseDriver(), 1);
    // The driverless queue has no model, so opening fails with -1 and the module stays unbound.
    EXPECT_EQ(module.OpenDriver(0, nullptr, driverless), -1);
    EXPECT_FALSE(module.IsBound());
}

TEST_F(CupsIntegration, AnUnreachableServerGivesTheFileQueuesOnlyAndQuickly) {
    const std::string closedPort = Env("VX_CUPS_CLOSED_PORT");
    // With CUPS_SERVER on a port nothing listens on, the listing can only hold file queues.
    ScopedEnv server("CUPS_SERVER", "127.0.0.1:" + closedPort);
    const std::vector<PrintQueue> queues = SystemQueues().ListQueues();
    // The lookups that follow are not held up by the server: they do not try it again,
    // even once something takes connections there.
    SilentServer there(std::stoi(closedPort));
    // Something now accepts connections on that port, so any new attempt to reach the server would
    // show in Connections.
    ASSERT_TRUE(there.Listening());
    EXPECT_FALSE(SystemQueues().FindQueue(ppd).has_value());
    // With no server, the file queue becomes the default.
    EXPECT_EQ(SystemQueues().DefaultQueueName(), "TEVRA Proof 44 (Datei)");
    EXPECT_EQ(there.Connections(), 0) << "the unreachable server was tried again";
    ASSERT_EQ(queues.size(), 1u);
    EXPECT_EQ(queues[0].kind, QueueKind::File);
    EXPECT_TRUE(queues[0].isDefault);
}

TEST_F(CupsIntegration, ATwoPageJobToThePpdQueueReachesThePrinterWhole) {
    const std::filesystem::path printer = Env("VX_CUPS_PRINTER_FOLDER");
    std::optional<PrintQueue> queue = SystemQueues().FindQueue(ppd);
    ASSERT_TRUE(queue);
    TestRoot temp;
    // The temp folder is moved into a test root so that any spool file left behind can be seen.
    ScopedEnv tempFolder("VELLICOREX_TEMP_DIR", temp.Path().string());
    ASSERT_TRUE(CreateTempFolder());
    PrintDevice device(A4At720(), {});
    RecordingMessagePort messages;
    int pumped = 0;
    // The pump counts its calls and always returns true, so the job is never cancelled.
    auto job = CreateSpoolJob(*queue, device, messages, [&] { return ++pumped > 0; });
    EXPECT_FALSE(job->IsRawOnly());
    ASSERT_TRUE(SpoolTwoPages(*job));
    EXPECT_TRUE(job->EndDoc());
    // The streamed text is evaluated only when the expectation fails, so shown[0] is read only
    // when a message exists.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    // EndDoc must remove the spool file from the temp folder.
    EXPECT_TRUE(FilesIn(TempFolder()).empty()) << "the spool file goes";

    // The printer keeps each job's document; cupsd's filters hand it on a moment later.
    std::string info;
    // Polls every 200 ms for up to 60 s until pdfinfo, run on a PDF in the printer's folder,
    // reports a page count.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        for (const auto& file : FilesIn(printer))
            if (file.extension() == ".pdf") info = RunCommand("pdfinfo '" + file.string() + "' 2>/dev/null");
        if (info.find("Pages:") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // Runs of spaces collapse into one, so pdfinfo's padded "Pages:     2" becomes "Pages: 2" and
    // matches the searches below.
    info.erase(std::unique(info.begin(), info.end(), [](char a, char b) { return a == ' ' && b == ' '; }), info.end());
    EXPECT_NE(info.find("Pages: 2\n"), std::string::npos) << "in " << printer << ": " << info;
    // 595 points is the A4 width.
    EXPECT_NE(info.find("Page size: 595"), std::string::npos) << info;
}

// Random pixels do not compress: each page carries its full size. A random block longer
// than deflate's window, repeated, is as good and much quicker to make.
void DrawNoise(gfx::Canvas& canvas, int size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
    // A fixed seed gives the same noise on every run.
    std::mt19937 random(7);
    // 40009 words are 160036 bytes, well past deflate's 32 KiB window, so no repeat falls within
    // reach of the compressor.
    std::vector<uint32_t> block(40009);
    for (uint32_t& v : block) v = random();
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    // The stride in 4-byte pixels times the rows covers every word of the surface, padding
    // included.
    const size_t count = size_t(cairo_image_surface_get_stride(s) / 4) * size_t(size);
    for (size_t i = 0; i < count; ++i) data[i] = block[i % block.size()];
    cairo_surface_mark_dirty(s);
    // Drawn 1:1 with nearest filtering, so the pixels reach the page unchanged.
    canvas.DrawSurface(s, {0, 0, double(size), double(size)}, {0, 0, double(size), double(size)}, gfx::Filter::Nearest);
    cairo_surface_destroy(s);
}

bool EndsWith(const std::filesystem::path& file, const std::string& tail) {
    // Opened at the end, so tellg gives the file's size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    // A file shorter than the tail, or a failed read, gives false.
    if (size < std::streamoff(tail.size())) return false;
    std::string last(tail.size(), '\0');
    in.seekg(size - std::streamoff(tail.size()));
    return bool(in.read(last.data(), std::streamsize(last.size()))) && last == tail;
}

void StopServer(pid_t cupsd) {
    // If the signal cannot be sent, there is nothing to wait for.
    if (kill(cupsd, SIGTERM) != 0) return;
    // Checks every 100 ms, up to 600 times (60 s), until signal 0 no longer finds the process.
    for (int i = 0; i < 600 && kill(cupsd, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// Stops the server for good: the last test of the program. One job is uploading when the
// server goes, another is spooled and ends afterwards.
TEST_F(CupsIntegration, AServerStoppedBeforeOrWhileAJobEndsGives19401AndLeavesNothing) {
    std::optional<PrintQueue> queue = SystemQueues().FindQueue(ppd);
    ASSERT_TRUE(queue);
    const pid_t cupsd = pid_t(std::atoi(Env("VX_CUPSD_PID").c_str()));
    ASSERT_GT(cupsd, 0);
    PrintDevice device(A4At720(), {});
    RecordingMessagePort messages;
    // Each job gets its own temp root, so each job's spool files can be checked apart.
    TestRoot spooledTemp, uploadTemp;
    std::unique_ptr<SpoolJob> spooled, uploading;
    std::filesystem::path spooledFolder, uploadFolder;
    {
        // The variable is set only while the job is created. The folder's path is kept so the
        // folder can be checked after the scope ends.
        ScopedEnv tempFolder("VELLICOREX_TEMP_DIR", spooledTemp.Path().string());
        ASSERT_TRUE(CreateTempFolder());
        spooledFolder = TempFolder();
        // Spooled with no pump; it is ended only after the server is gone.
        spooled = CreateSpoolJob(*queue, device, messages, {});
        ASSERT_TRUE(SpoolTwoPages(*spooled));
    }

    // Once the spool file ends the PDF, the upload has begun.
    bool stopped = false;
    // The pump runs while the upload job waits. The server is stopped once, when the upload folder
    // holds a single file ending in "%%EOF\n", meaning the spool file is complete. It always
    // returns true, so the job itself is never cancelled.
    auto stopWhileUploading = [&] {
        const std::vector<std::filesystem::path> files = FilesIn(uploadFolder);
        if (!stopped && files.size() == 1 && EndsWith(files[0], "%%EOF\n")) {
            StopServer(cupsd);
            stopped = true;
        }
        return true;
    };
    {
        ScopedEnv tempFolder("VELLICOREX_TEMP_DIR", uploadTemp.Path().string());
        ASSERT_TRUE(CreateTempFolder());
        uploadFolder = TempFolder();
        uploading = CreateSpoolJob(*queue, device, messages, stopWhileUploading);
        ASSERT_GT(uploading->StartDoc("Upload"), 0);
        gfx::Canvas* canvas = uploading->StartPage();
        ASSERT_NE(canvas, nullptr);
        // Some 27 MB: the upload outlasts the 50 ms before the first pump.
        DrawNoise(*canvas, 3000);
        ASSERT_TRUE(uploading->EndPage());
    }
    // The upload cannot finish with the server gone, so EndDoc fails.
    EXPECT_FALSE(uploading->EndDoc());
    ASSERT_TRUE(stopped) << "the upload of " << uploading->BytesWritten() << " bytes ended before the server stopped";
    // Exactly one message, 19401, for the failed upload.
    ASSERT_EQ(messages.Ids(), std::vector<int>{19401});
    // The failed upload must still remove its spool file.
    EXPECT_TRUE(FilesIn(uploadFolder).empty());

    // Makes sure the server is gone before the spooled job ends.
    StopServer(cupsd);
    // A job that waited for the gone server would hang here until the suite's time-out.
    EXPECT_FALSE(spooled->EndDoc());
    // The spooled job adds a second 19401. Its first argument is the queue name, and that name
    // also appears in the message text.
    ASSERT_EQ(messages.Ids(), (std::vector<int>{19401, 19401}));
    EXPECT_EQ(std::get<std::string>(messages.shown[1].args[0]), ppd);
    EXPECT_NE(messages.shown[1].text.find("Der Druckauftrag konnte nicht an den Drucker „" + ppd + "“ übergeben werden.\n"),
              std::string::npos) << messages.shown[1].text;
    // The spooled job's temp folder must be empty after its failure too.
    EXPECT_TRUE(FilesIn(spooledFolder).empty());
}

}  // namespace
}  // namespace vx::test
