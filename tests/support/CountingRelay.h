#pragma once
#include <atomic>
#include <thread>

namespace vx::test {

/// A relay on a free loopback port to a server's port there: it passes the bytes of
/// every connection both ways and counts the connections made to it, so that a test can
/// see whether a live server was asked.
class CountingRelay {
public:
    explicit CountingRelay(int serverPort);
    ~CountingRelay();
    CountingRelay(const CountingRelay&) = delete;
    CountingRelay& operator=(const CountingRelay&) = delete;

    /// Its loopback port; 0 when it does not listen.
    int Port() const { return mPort; }
    /// Connections made to it so far.
    int Connections() const { return mConnections.load(); }

private:
    void Run();

    int mServerPort;
    int mListen = -1;
    int mPort = 0;
    int mWake[2] = {-1, -1};
    std::atomic<int> mConnections{0};
    std::thread mThread;
};

}  // namespace vx::test
