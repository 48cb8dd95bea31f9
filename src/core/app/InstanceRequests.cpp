/*
 * Carries a later start's command line to the running instance and runs it there. A request is
 * encoded as NUL-terminated fields: the header, the absolute working directory, then the
 * arguments. It is decoded with the same size limit and queued. InstanceRequestQueue runs the
 * queued requests one at a time, in arrival order, once the application state allows it.
 */
#include "app/InstanceRequests.h"

#include "platform/system/MessagePort.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"

namespace fs = std::filesystem;

namespace vx {

std::optional<std::string> EncodeInstanceRequest(const InstanceRequest& request) {
    // Exact byte count, each field plus its NUL, checked against the limit before anything is
    // built.
    size_t size = kInstanceRequestHeader.size() + 1 + request.workingDirectory.size() + 1;
    for (const std::string& argument : request.arguments) size += argument.size() + 1;
    if (size > kMaxInstanceRequestBytes) return std::nullopt;
    std::string bytes;
    bytes.reserve(size);
    const auto field = [&bytes](std::string_view text) {
        bytes.append(text);
        bytes.push_back('\0');
    };
    field(kInstanceRequestHeader);
    field(request.workingDirectory);
    for (const std::string& argument : request.arguments) field(argument);
    return bytes;
}

std::optional<InstanceRequest> DecodeInstanceRequest(std::string_view bytes) {
    // The final NUL guarantees that every find below succeeds, so end is never npos.
    if (bytes.size() > kMaxInstanceRequestBytes || bytes.empty() || bytes.back() != '\0') return std::nullopt;
    std::vector<std::string_view> fields;
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find('\0', start);
        // Empty fields are kept: two NULs in a row give an empty argument.
        fields.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    if (fields.size() < 2 || fields[0] != kInstanceRequestHeader) return std::nullopt;
    // Relative paths resolve against it: a relative one would resolve against ours.
    if (fields[1].empty() || fields[1].front() != '/') return std::nullopt;
    InstanceRequest request;
    request.workingDirectory = std::string(fields[1]);
    // Every field after the working directory is an argument, in order.
    for (size_t i = 2; i < fields.size(); ++i) request.arguments.emplace_back(fields[i]);
    return request;
}

std::optional<fs::path> InstanceSocketPath(const fs::path& tempFolder) {
    fs::path socket = tempFolder / std::string(kInstanceSocketName);
    // Too long for a Unix socket address: 107 bytes fits, 108 does not.
    if (socket.native().size() > kMaxSocketPathBytes) return std::nullopt;
    return socket;
}

bool ProcessCommandLine(CommandLineHost& host, const CGPCommandLineInfo& info, bool ownCommandLine) {
    // The list modes are checked first; any other listMode falls through to the shell command.
    if (info.listMode == 0) return ImportImageListFile(host, info.listFile) == 1;
    if (info.listMode == 1) return ImportFileList(host, info.fileList) == 1;
    switch (info.shellCommand) {
    case ShellCommand::New:
        // A request that names nothing only raises the window; at start-up the queued
        // requests may have made a layout active already, which then stays.
        if (ownCommandLine && !host.ActiveDocument()) host.OpenStartupLayoutAtStart();
        return true;
    case ShellCommand::Nothing: return true;
    case ShellCommand::Open: return host.OpenDocumentFile(info.fileName);
    case ShellCommand::Print:
    case ShellCommand::PrintTo:
        if (info.fileName.empty()) return false;
        // An unknown queue stops here with a message, before anything is opened or printed.
        if (info.shellCommand == ShellCommand::PrintTo && !host.SetApplicationPrinter(info.printerName)) {
            Messages().Show(IDS_PRINTER_NOT_OPENED, {info.printerName}, Icon::Error, Buttons::Ok);
            return false;
        }
        if (!host.OpenDocumentFile(info.fileName)) return false;
        host.PrintNow();
        return true;
    }
    // Reached only for a shellCommand outside the listed values.
    return false;
}

void InstanceRequestQueue::Push(InstanceRequest request) { mRequests.push_back(std::move(request)); }

bool InstanceRequestQueue::RunNext(const InstanceQueueState& state, const Runner& run) {
    // mRunning stops a nested call, made while a request pumps events, from starting a second
    // request.
    if (mRunning || mRequests.empty() || !state.Ready()) return false;
    // Taken off the queue before it runs, so requests pushed meanwhile wait behind the rest.
    InstanceRequest request = std::move(mRequests.front());
    mRequests.pop_front();
    mRunning = true;
    // Clears mRunning when run returns or throws.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{mRunning};
    run(request);
    return true;
}

size_t InstanceRequestQueue::Drop() {
    const size_t dropped = mRequests.size();
    mRequests.clear();
    return dropped;
}

}  // namespace vx
