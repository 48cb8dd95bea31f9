/*
 * Keeps one running instance. The first start takes a lock file and serves a local socket. A later
 * start encodes its command line and hands it over through the framework's IPC, retrying until a
 * deadline. Received requests are queued, and the idle handler runs them one at a time when the
 * queue's state rules allow. Begin decides the role, Attach supplies the document manager, startup
 * sequence and idle hook, and Stop ends serving.
 */
#include "ui/shell/InstanceChannel.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/ipc.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/toplevel.h>

#include "app/LayoutDrops.h"
#include "app/StartupSequence.h"
#include "document/LayoutDocument.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/Shell.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "printing/CPrinterManager.h"
#include "ui/document/GPDocument.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

// Server and client must name the same topic; a connection on any other topic is refused.
const char kTopic[] = "VellicorEX";
// Asked after the request: the answer tells the sender its request was taken.
const char kAcceptedItem[] = "accepted";

void Report(const std::string& line) { std::fprintf(stderr, "vellicorex: %s\n", line.c_str()); }

wxString Wx(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

/// The application as the command line uses it.
class AppCommandLineHost final : public CommandLineHost {
public:
    AppCommandLineHost(GPDocManager* manager, StartupSequence* sequence) : mManager(manager), mSequence(sequence) {}

    // Falls back to the first open document when none is current. The returned pointer is reset on
    // each call, so it is valid only until the next call or the host's end.
    DropDocument* ActiveDocument() override {
        mDrop.reset();
        wxDocument* doc = mManager ? mManager->GetCurrentDocument() : nullptr;
        if (!doc && mManager && !mManager->GetDocumentsVector().empty()) doc = mManager->GetDocumentsVector().front();
        auto* gp = dynamic_cast<GPDocument*>(doc);
        if (!gp || !gp->Core().GetLayout()) return nullptr;
        mDrop = std::make_unique<CGPDocDropDocument>(gp->Core());
        return mDrop.get();
    }
    bool OpenStartupLayout() override { return mSequence && mSequence->OpenStartupLayout(false); }
    void OpenStartupLayoutAtStart() override {
        if (mSequence) mSequence->OpenStartupLayout(true);
    }
    bool OpenDocumentFile(const fs::path& path) override { return mManager && mManager->OpenLayoutFile(path); }
    // Success only when the printer manager answers exactly 1.
    bool SetApplicationPrinter(const std::string& queue) override {
        CPrinterManager* printers = CPrinterManager::GetInstance();
        return printers && printers->SetApplicationPrinter(queue) == 1;
    }
    void PrintNow() override {
        if (Shell* shell = HostService<Shell>()) shell->PrintNow();
    }

private:
    GPDocManager* mManager;
    StartupSequence* mSequence;
    std::unique_ptr<CGPDocDropDocument> mDrop;
};

// Only a shown top window is raised; an iconized one is restored first.
void RaiseMainWindow() {
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    auto* frame = dynamic_cast<wxTopLevelWindow*>(top);
    if (!frame || !frame->IsShown()) return;
    if (frame->IsIconized()) frame->Iconize(false);
    // Window managers may refuse the focus to a window that did not ask; the attention
    // request then marks it instead.
    frame->Raise();
    // The framework yields inside it, which needs a running loop.
    if (wxEventLoopBase::GetActive()) frame->RequestUserAttention();
}

// Any modal dialog among the top-level windows counts.
bool ModalDialogOpen() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal()) return true;
    return false;
}

}  // namespace

class RequestConnection final : public wxConnection {
public:
    explicit RequestConnection(InstanceChannel& channel) : mChannel(channel) {}
    // The result is remembered so that the sender's following request can confirm it.
    bool OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat) override {
        mAccepted = mChannel.Receive(std::string_view(static_cast<const char*>(data), size));
        return mAccepted;
    }
    const void* OnRequest(const wxString&, const wxString& item, size_t* size, wxIPCFormat) override {
        // A connection answers the single byte only after it accepted an execute. Otherwise it
        // returns null, and the sender counts the hand-over as failed.
        if (item != kAcceptedItem || !mAccepted) return nullptr;
        *size = 1;
        return "1";
    }

private:
    InstanceChannel& mChannel;
    bool mAccepted = false;
};

class RequestServer final : public wxServer {
public:
    explicit RequestServer(InstanceChannel& channel) : mChannel(channel) {}
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override {
        if (topic != kTopic) return nullptr;
        // The framework deletes it when the sender disconnects.
        return new RequestConnection(mChannel);
    }

private:
    InstanceChannel& mChannel;
};

// Arguments are read from the process's NUL-separated command line. The program name is dropped.
std::vector<std::string> InstanceChannel::ProcessArguments() {
    // The bytes as given: the framework's copies went through the locale's conversion.
    std::vector<std::string> arguments;
    if (FILE* file = std::fopen("/proc/self/cmdline", "rb")) {
        std::string bytes;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
        std::fclose(file);
        // For example, the bytes "app\0-p\0x\0" split into "app", "-p" and "x". The last NUL moves
        // start to the end, so no empty argument follows.
        for (size_t start = 0; start < bytes.size();) {
            size_t end = bytes.find('\0', start);
            if (end == std::string::npos) end = bytes.size();
            arguments.push_back(bytes.substr(start, end - start));
            start = end + 1;
        }
        if (!arguments.empty()) arguments.erase(arguments.begin());
        // An application given an argv of its own (tests) goes by that one.
        if (!wxTheApp || size_t(wxTheApp->argc) == arguments.size() + 1) return arguments;
        arguments.clear();
    }
    if (wxTheApp)
        for (int i = 1; i < wxTheApp->argc; ++i) arguments.emplace_back(wxTheApp->argv[i].utf8_str());
    return arguments;
}

InstanceChannel::InstanceChannel() = default;

// The idle handler is unbound only if Attach bound it.
InstanceChannel::~InstanceChannel() {
    Stop();
    if (mAttached && wxTheApp) wxTheApp->Unbind(wxEVT_IDLE, &InstanceChannel::OnIdle, this);
}

// Framework log output is silenced. A failed lock leaves mLock null, which the rest of the code
// reads as holding no lock.
bool InstanceChannel::TakeLock() {
    wxLogNull quiet;
    mLock = std::make_unique<wxSingleInstanceChecker>();
    if (!mLock->Create(Wx(std::string(kInstanceLockName)), Wx(PathText(UserFolder())))) {
        mLock.reset();
        return false;
    }
    return true;
}

// Returns true only when the connection opened, the execute succeeded and the answer is exactly
// the single byte '1'. The connection is closed in every case after it opened.
bool InstanceChannel::HandOver(const std::string& bytes) const {
    const std::optional<fs::path> socket = InstanceSocketPath(TempFolder());
    if (!socket) return false;
    wxLogNull quiet;
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection(client.MakeConnection("localhost", Wx(PathText(*socket)), kTopic));
    if (!connection) return false;
    bool accepted = false;
    if (connection->Execute(bytes.data(), bytes.size(), wxIPC_PRIVATE)) {
        size_t size = 0;
        const void* answer = connection->Request(kAcceptedItem, &size, wxIPC_PRIVATE);
        accepted = answer && size == 1 && *static_cast<const char*>(answer) == '1';
    }
    connection->Disconnect();
    return accepted;
}

// The folder is marked as owned even when its creation failed. Socket or server failures are only
// reported, and the instance still runs as the first.
void InstanceChannel::BecomeFirst() {
    // Only the lock holder may empty the folder: another run could be using it.
    mTempFolder = CreateTempFolder();
    mOwnsTempFolder = true;
    if (!mTempFolder) return;
    const std::optional<fs::path> socket = InstanceSocketPath(TempFolder());
    if (!socket) {
        Report("the temporary folder's path is too long for the request socket; later starts cannot hand over");
        return;
    }
    wxLogNull quiet;
    auto server = std::make_unique<RequestServer>(*this);
    if (!server->Create(Wx(PathText(*socket)))) {
        Report("cannot serve " + PathText(*socket) + "; later starts cannot hand over");
        return;
    }
    // The socket path is stored only once serving has begun, so Stop removes only a socket this
    // run served.
    mSocket = *socket;
    mServer = std::move(server);
}

// The arguments and the working directory are kept for QueueOwnCommandLine.
InstanceChannel::Start InstanceChannel::Begin(const std::vector<std::string>& arguments) {
    mOwnArguments = arguments;
    std::error_code error;
    mOwnFolder = PathText(fs::current_path(error));
    mLockFile = UserFolder() / std::string(kInstanceLockName);
    (void)EnsureUserFolder();
    // Without a lock this run cannot tell whether another runs, so it goes on alone with its own
    // temporary folder.
    if (!TakeLock()) {
        Report("cannot make the lock file " + PathText(mLockFile) + "; starting without single-instance check");
        mTempFolder = CreateTempFolder();
        mOwnsTempFolder = true;
        return Start::Alone;
    }
    if (!mLock->IsAnotherRunning()) {
        BecomeFirst();
        return Start::First;
    }
    // The request is marked as not this run's own.
    const std::optional<std::string> bytes = EncodeInstanceRequest({mOwnFolder, arguments, false});
    // An oversized command line is not sent at all.
    if (!bytes) {
        Report("the command line is longer than a request may be; nothing handed over");
        mLock.reset();
        return Start::NotResponding;
    }
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::milliseconds(kGiveUpMilliseconds);
    for (;;) {
        if (HandOver(*bytes)) {
            mLock.reset();
            return Start::HandedOver;
        }
        if (Clock::now() >= giveUp) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMilliseconds));
        // The running one may have ended meanwhile: then this start is the first.
        if (TakeLock() && !mLock->IsAnotherRunning()) {
            BecomeFirst();
            return Start::First;
        }
    }
    // Past the deadline the lock is released and the user is told which lock file is held.
    mLock.reset();
    Report("another instance holds " + PathText(mLockFile) + " but does not answer");
    Messages().Show(IDS_INSTANCE_NOT_RESPONDING, {PathText(mLockFile)}, Icon::Error, Buttons::Ok);
    return Start::NotResponding;
}

// When the temporary folder could not be made, the message that the folder result carries is
// shown.
bool InstanceChannel::TempFolderReady() const {
    if (mTempFolder) return true;
    Messages().Show(mTempFolder.stringId, mTempFolder.args, Icon::Error, Buttons::Ok);
    return false;
}

// Repeated calls replace the manager, sequence and completion check, but bind the idle handler
// only once.
void InstanceChannel::Attach(GPDocManager* manager, StartupSequence* sequence, std::function<bool()> complete) {
    mManager = manager;
    mSequence = sequence;
    mComplete = std::move(complete);
    if (!mAttached && wxTheApp) {
        wxTheApp->Bind(wxEVT_IDLE, &InstanceChannel::OnIdle, this);
        mAttached = true;
    }
}

// This run's own command line goes through the same queue and gating as handed-over ones, marked
// as own.
void InstanceChannel::QueueOwnCommandLine() {
    mQueue.Push({mOwnFolder, mOwnArguments, true});
    wxWakeUpIdle();
}

// After the first call the server is null, so a later call, as from the destructor, removes no
// socket again.
void InstanceChannel::Stop() {
    if (mServer) {
        mServer.reset();
        // The framework removes the socket with its server; a crashed run's is removed
        // by the next first instance.
        std::error_code error;
        fs::remove(mSocket, error);
    }
    if (const size_t dropped = mQueue.Drop())
        Report(std::to_string(dropped) + " request(s) of later starts dropped at exit");
}

// Undecodable bytes are refused, so the sender sees no acceptance.
bool InstanceChannel::Receive(std::string_view bytes) {
    std::optional<InstanceRequest> request = DecodeInstanceRequest(bytes);
    if (!request) {
        Report("refused a request of " + std::to_string(bytes.size()) + " bytes that is no command line");
        return false;
    }
    mQueue.Push(std::move(*request));
    // Not inside the socket's handler: raising may yield.
    if (wxTheApp) wxTheApp->CallAfter([] { RaiseMainWindow(); });
    wxWakeUpIdle();
    return true;
}

// Each request gets a fresh host, so documents are looked up anew per request.
void InstanceChannel::Run(const InstanceRequest& request) {
    AppCommandLineHost host(mManager, mSequence);
    ProcessCommandLine(host, ParseCommandLine(request.arguments, request.workingDirectory), request.own);
    if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) top->Refresh();
}

// Skip lets other idle handlers run as well.
void InstanceChannel::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (mQueue.Pending() == 0) return;
    wxWindow* top = wxTheApp->GetTopWindow();
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    ApplicationState* app = HostService<ApplicationState>();
    InstanceQueueState state;
    // Startup counts as complete only when a check was given and it returns true.
    state.startupComplete = mComplete && mComplete();
    state.mainWindowEnabled = top && top->IsEnabled() && !ModalDialogOpen();
    state.busy = AppBusyFlag() != 0;
    state.directPrint = app && app->ImportLocked();
    // Inside a yield the interrupted handler is still running.
    state.nestedLoop = active && active->IsYielding();
    // More idle events are asked for only while requests remain after one ran, so the queue drains
    // without waiting for user input.
    if (mQueue.RunNext(state, [this](const InstanceRequest& r) { Run(r); }) && mQueue.Pending())
        event.RequestMore();
}

}  // namespace vx
