#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace vx::test {

/// A server that takes connections (the kernel completes them from the backlog) and
/// never answers, like a hung scheduler; it counts the connections made to it.
class SilentServer {
public:
    /// On the loopback's port, or on a free one for port 0.
    explicit SilentServer(int port = 0) {
        mFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        const int on = 1;
        socklen_t len = sizeof a;
        if (mFd < 0 || setsockopt(mFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            bind(mFd, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(mFd, 16) != 0 ||
            getsockname(mFd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        mPort = ntohs(a.sin_port);
    }
    /// On a Unix socket at path.
    explicit SilentServer(const std::filesystem::path& path) {
        mFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        if (mFd < 0 || path.native().size() >= sizeof a.sun_path) return;
        std::memcpy(a.sun_path, path.c_str(), path.native().size());
        if (bind(mFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(mFd, 16) != 0) return;
        mPath = path;
        mPort = -1;
    }
    ~SilentServer() {
        if (mFd >= 0) close(mFd);
        if (!mPath.empty()) std::filesystem::remove(mPath);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    /// Whether it listens.
    bool Listening() const { return mPort != 0; }
    /// Its loopback port (-1 on a Unix socket, 0 when it does not listen).
    int Port() const { return mPort; }
    /// Connections made so far (taken from the backlog without blocking).
    int Connections() {
        fcntl(mFd, F_SETFL, O_NONBLOCK);
        int n = 0;
        for (int c; (c = accept(mFd, nullptr, nullptr)) >= 0; ++n) close(c);
        return n;
    }

private:
    int mFd = -1;
    int mPort = 0;
    std::filesystem::path mPath;
};

}  // namespace vx::test
