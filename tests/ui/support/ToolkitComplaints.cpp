/*
 * Gathers the toolkit's complaints in two ways. GLib log handlers for the listed domains record
 * criticals and warnings into mMessages through Record, and standard error is sent to a file from
 * construction on. Take puts standard error back, echoes the file to it and adds the lines that
 * look like complaints. Restore acts only once, because mSaved is -1 afterwards. The destructor
 * restores and removes the handlers.
 */
#include "ToolkitComplaints.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include <glib.h>

#include "support/TestFolders.h"

namespace vx::test {
namespace {

// The handler ids in mHandlers follow this order, and the destructor pairs them with these domains
// by index.
constexpr const char* kDomains[] = {"Gtk", "Gdk", "GLib", "GLib-GObject", "GLib-GIO", "Pango", "GdkPixbuf"};

}  // namespace

ToolkitComplaints::ToolkitComplaints(const std::string& folder) {
    for (const char* domain : kDomains)
        mHandlers.push_back(g_log_set_handler(
            domain, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_FLAG_RECURSION),
            [](const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer self) {
                // The static Record gets this back through the user-data pointer.
                Record(domain, int(level), message, self);
            },
            this));
    mFile = OutputFolder() / folder / "stderr.txt";
    std::filesystem::create_directories(mFile.parent_path());
    // A sanitizer's report ends the process while this is in place: it stays there.
    std::printf("The error output goes to %s meanwhile.\n", mFile.c_str());
    std::fflush(stdout);
    // Both streams are flushed first, so output written before the switch does not end up in the
    // file.
    std::fflush(stderr);
    mSaved = dup(STDERR_FILENO);
    // If the file cannot be opened, standard error stays where it was, and the saved copy is only
    // closed again by Restore.
    const int fd = open(mFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
}

ToolkitComplaints::~ToolkitComplaints() {
    Restore();
    for (size_t i = 0; i < mHandlers.size(); ++i) g_log_remove_handler(kDomains[i], mHandlers[i]);
}

std::vector<std::string> ToolkitComplaints::Take() {
    Restore();
    std::ifstream in(mFile);
    std::string line;
    // Every line is echoed to the restored standard error; only lines that carry a critical or
    // warning marker, or "Invalid rectangle", count as complaints.
    while (std::getline(in, line)) {
        std::fprintf(stderr, "%s\n", line.c_str());
        if (line.find("CRITICAL") != std::string::npos || line.find("-WARNING **") != std::string::npos ||
            line.find("Invalid rectangle") != std::string::npos)
            mMessages.push_back(line);
    }
    return mMessages;
}

void ToolkitComplaints::Record(const char* domain, int level, const char* message, void* self) {
    auto* me = static_cast<ToolkitComplaints*>(self);
    // Builds lines such as "Gtk-CRITICAL message"; a null domain or message becomes empty.
    const char* kind = (level & G_LOG_LEVEL_CRITICAL) ? "-CRITICAL " : "-WARNING ";
    me->mMessages.push_back(std::string(domain ? domain : "") + kind + (message ? message : ""));
}

void ToolkitComplaints::Restore() {
    if (mSaved < 0) return;
    // Flushing before the swap sends buffered output into the file, not to the restored stream.
    std::fflush(stderr);
    dup2(mSaved, STDERR_FILENO);
    close(mSaved);
    mSaved = -1;
}

}  // namespace vx::test
