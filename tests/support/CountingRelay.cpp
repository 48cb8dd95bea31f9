/*
 * Implements the relay. The constructor binds a listening socket to loopback port 0 so the kernel
 * picks a free port, reads that port back, opens a wake pipe and starts a thread running Run. Run
 * polls the wake pipe, the listener and every connection pair, copies what arrives on one side to
 * the other, and opens a server connection for each accepted client. The destructor writes to the
 * pipe so that Run stops, then joins the thread and closes the descriptors. If any setup step
 * fails, mPort stays 0 and no thread starts.
 */
#include "CountingRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace vx::test {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    return a;
}

// Everything of data to fd; false when the peer has gone.
bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL makes a vanished peer give an error instead of SIGPIPE. A send of zero or
        // less counts as the peer gone.
        const ssize_t n = send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

CountingRelay::CountingRelay(int serverPort) : mServerPort(serverPort) {
    mListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(0);
    socklen_t len = sizeof a;
    // The first failing step stops setup there. Descriptors opened so far stay open until the
    // destructor closes them.
    if (mListen < 0 || bind(mListen, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(mListen, 16) != 0 ||
        getsockname(mListen, reinterpret_cast<sockaddr*>(&a), &len) != 0 || pipe2(mWake, O_CLOEXEC) != 0)
        return;
    mPort = ntohs(a.sin_port);
    // The thread starts only after mPort is set.
    mThread = std::thread([this] { Run(); });
}

CountingRelay::~CountingRelay() {
    if (mThread.joinable()) {
        // One byte makes poll report the wake pipe ready, and Run breaks out of its loop.
        const char stop = 0;
        (void)!write(mWake[1], &stop, 1);
        mThread.join();
    }
    for (int fd : {mListen, mWake[0], mWake[1]})
        if (fd >= 0) close(fd);
}

void CountingRelay::Run() {
    // Each connection is a pair: the client's socket and ours to the server.
    std::vector<std::pair<int, int>> pairs;
    for (;;) {
        // The poll list is rebuilt on each pass: index 0 is the wake pipe and 1 the listener. Pair
        // i then has its client at 2+2i and its server at 3+2i, so pair 1's server is at 5.
        std::vector<pollfd> fds{{mWake[0], POLLIN, 0}, {mListen, POLLIN, 0}};
        for (const auto& [client, server] : pairs) {
            fds.push_back({client, POLLIN, 0});
            fds.push_back({server, POLLIN, 0});
        }
        // A failed poll, for example after a signal, just retries.
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents) break;
        // Pairs whose either side ended are closed; the others pass on what arrived.
        std::vector<std::pair<int, int>> open;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const auto [client, server] = pairs[i];
            bool alive = true;
            for (int side = 0; side < 2 && alive; ++side) {
                const pollfd& p = fds[2 + 2 * i + size_t(side)];
                if (!p.revents) continue;
                char buffer[65536];
                const ssize_t n = read(p.fd, buffer, sizeof buffer);
                // Side 0 copies from the client to the server, side 1 the other way. End of file,
                // a read error or a failed send ends the pair.
                alive = n > 0 && WriteAll(side == 0 ? server : client, buffer, n);
            }
            if (alive) {
                open.emplace_back(client, server);
            } else {
                close(client);
                close(server);
            }
        }
        pairs = std::move(open);
        if (fds[1].revents & POLLIN) {
            const int client = accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // Counted on accept, before the server connection is tried, so a connection counts
                // even when the server refuses it.
                ++mConnections;
                const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_in to = Loopback(mServerPort);
                // A blocking connect on the relay thread; if it fails, the client is closed at
                // once.
                if (server >= 0 && connect(server, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
                    pairs.emplace_back(client, server);
                } else {
                    close(client);
                    if (server >= 0) close(server);
                }
            }
        }
    }
    // Pairs still open when the relay stops are closed here.
    for (const auto& [client, server] : pairs) {
        close(client);
        close(server);
    }
}

}  // namespace vx::test
