/*
 * Runs Print now against a CUPS server and its IPP printer that run_cups_test.sh starts. The
 * fixture builds a two-page layout on the PPD queue, binds it to a printer manager and a view, and
 * installs application state, shell and print-job services as host services. One test checks that
 * the printer receives a single two-page A4 PDF. The other reads each new job's print-color-mode
 * back from the printer over IPP and compares it with the layout's ink.
 */
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "../core/document/PrintCommandsFixture.h"
#include "colourmanagement/PictureColourTransforms.h"
#include "document/LayoutDocument.h"
#include "document/PrintCommands.h"
#include "model/UndoStore.h"
#include "platform/driver/DescribedModuleLocator.h"
#include "platform/spool/QueueSource.h"
#include "platform/system/Folders.h"
#include "printing/CPrinterManager.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingPorts.h"
#include "support/RunCommand.h"
#include "support/TestFolders.h"
#include "view/CGPView.h"
#include "view/SystemPrintJobServices.h"

namespace fs = std::filesystem;

namespace vx::test {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string PdfInfo(const fs::path& pdf) {
    // Discards pdfinfo's error output and collapses runs of spaces, so callers can search for
    // "Pages: 2".
    std::string out = RunCommand("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    out.erase(std::unique(out.begin(), out.end(), [](char a, char b) { return a == ' ' && b == ' '; }), out.end());
    return out;
}

// The print-color-mode of each job the IPP printer at uri holds, by job id; empty for a
// job without one.
std::map<int, std::string> ColourModesAtPrinter(const std::string& uri) {
    char scheme[32], user[64], host[256], resource[256];
    int port = 0;
    std::map<int, std::string> modes;
    // A URI that does not split gives an empty map.
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        return modes;
    // Blocking connection with a 5000 ms time-out; a failed connection gives an empty map.
    http_t* http = httpConnect2(host, port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
    if (!http) return modes;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    // "all" includes completed jobs, which are the ones the printer has already taken.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    static const char* const wanted[] = {"job-id", "print-color-mode"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    // cupsDoRequest frees request; response is null on failure.
    ipp_t* response = cupsDoRequest(http, request, resource);
    int job = 0;
    std::string mode;
    // Each job's attributes form a group; a nameless separator ends it.
    for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr;; a = ippNextAttribute(response)) {
        if (!a || !ippGetName(a)) {
            // Only groups that carried a positive job-id are recorded. A job without
            // print-color-mode maps to an empty string.
            if (job > 0) modes[job] = mode;
            job = 0;
            mode.clear();
            if (!a) break;
            continue;
        }
        const std::string name = ippGetName(a);
        if (name == "job-id") job = ippGetInteger(a, 0);
        // A mode whose string is null is skipped rather than copied.
        if (name == "print-color-mode" && ippGetString(a, 0, nullptr)) mode = ippGetString(a, 0, nullptr);
    }
    ippDelete(response);
    httpClose(http);
    return modes;
}

// Runs only under run_cups_test.sh, which starts the server and its IPP printer: Print
// now of a two-page layout on the queue whose model is "TEVRA Proof 44".
class PrintNowCups : public testing::Test {
protected:
    void SetUp() override {
        if (std::string why = Env("VX_CUPS_SKIP"); !why.empty()) GTEST_SKIP() << why;
        // queue comes from the member initializer, which runs before SetUp; it is empty without
        // the script.
        if (queue.empty()) GTEST_SKIP() << "not started by run_cups_test.sh";
        if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo is not installed";
        ASSERT_TRUE(CreateTempFolder());
        InstallColourManagement();
        app.undo = &undo;
        // The layout is created under the test root and adopted by the document. It must be bound
        // to the manager before SelectPrinter, which gives 1 on success.
        doc.AdoptLayout(MakeTwoPageLayout(root.Path(), queue));
        layout = doc.GetLayout();
        manager.BindLayout(layout);
        ASSERT_EQ(manager.SelectPrinter(queue, -1), 1);
        viewCore.OnInitialUpdate(layout);
        shell.view = &viewCore;
    }
    // Issues the File Print command through PrintCommands with this fixture's manager.
    void PrintNow() { PrintCommands(doc, {&manager}).OnCommand(kCmdFilePrint); }

    const std::string queue = Env("VX_CUPS_PPD_QUEUE");
    const fs::path printer = Env("VX_CUPS_PRINTER_FOLDER");
    TestRoot root;
    // Members are built in declaration order, so the temp variable is set before SetUp creates the
    // temp folder. manager is also built before jobs takes its address, and view and window before
    // viewCore refers to them.
    ScopedEnv temp{"VELLICOREX_TEMP_DIR", (root.Path() / "temp").string()};
    RecordingApplicationState app;
    ScopedHostService<ApplicationState> installApp{&app};
    UndoStore undo;
    RecordingMessagePort messages;
    ScopedPorts ports{&messages};
    CGPDoc doc;
    CLayoutSetting* layout = nullptr;
    CPrinterManager manager{SystemQueues(), SystemDriverModules()};
    CGPView view;
    QuietWindow window;
    LayoutViewCore viewCore{view, window};
    PrintingShell shell;
    ScopedHostService<Shell> installShell{&shell};
    SystemPrintJobServices jobs{{}, &manager};
    ScopedHostService<PrintJobServices> installJobs{&jobs};
};

TEST_F(PrintNowCups, PrintNowLeavesOnePdfJobOfTheLayoutsPagesWithThePrinter) {
    PrintNow();
    // The message text is read only when the expectation fails, so shown[0] is read only when a
    // message exists.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;

    // ippeveprinter keeps each job's document; cupsd hands it on a moment later.
    std::vector<fs::path> pdfs;
    std::string info;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        pdfs.clear();
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(printer, ec))
            if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
        // Waits until exactly one PDF is there and pdfinfo reports its pages.
        if (pdfs.size() == 1 && (info = PdfInfo(pdfs[0])).find("Pages:") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(pdfs.size(), 1u) << "in " << printer;
    EXPECT_NE(info.find("Pages: 2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size: 595"), std::string::npos) << info;
    // Printing must not change the selected printer.
    EXPECT_EQ(manager.CurrentPrinter(), queue);
}

// The printer carries out the ink: the job tells it in the standard job attribute.
TEST_F(PrintNowCups, EachJobTellsThePrinterTheLayoutsInk) {
    const std::string uri = Env("VX_CUPS_DEVICE_URI");
    const std::map<int, std::string> before = ColourModesAtPrinter(uri);
    // The map is ordered by id, so rbegin gives the highest job id held before this test. Only
    // jobs after it are counted.
    const int last = before.empty() ? 0 : before.rbegin()->first;
    struct InkCase {
        const char* name;
        int16_t ink;
        const char* mode;
    };
    // Each ink value and the mode the printer must report: 2 gives color, and both 1 and 256 give
    // monochrome.
    const std::vector<InkCase> inks = {{"Farbe", 2, "color"}, {"Schwarz", 1, "monochrome"}, {"Greyvance", 256, "monochrome"}};
    layout->SetMediaType(1);  // Fotopapier Hochglanz offers every ink
    for (const InkCase& c : inks) {
        layout->SetColor(c.ink);
        PrintNow();
        // The layout's ink must be the one set, after printing too.
        EXPECT_EQ(layout->GetColor(), c.ink) << c.name << ": the driver took the ink";
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;

    // cupsd hands the jobs on one after the other, in the order they came.
    std::vector<std::string> modes;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (std::chrono::steady_clock::now() < until) {
        modes.clear();
        for (const auto& [job, mode] : ColourModesAtPrinter(uri))
            if (job > last) modes.push_back(mode);
        // Polls every 200 ms for up to 300 s, until at least one mode per ink has arrived.
        if (modes.size() >= inks.size()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(modes.size(), inks.size());
    // Job ids rise in order of arrival, so the i-th new job must carry the i-th ink's mode.
    for (size_t i = 0; i < inks.size(); ++i) EXPECT_EQ(modes[i], inks[i].mode) << inks[i].name;
}

}  // namespace
}  // namespace vx::test
