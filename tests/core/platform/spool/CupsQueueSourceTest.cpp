/*
 * Tests CupsQueueSource against CUPS servers that cannot be reached or never answer, chosen
 * through the CUPS_SERVER environment variable. SilentServer accepts connections without replying
 * and counts them. The tests check that a failed server costs one attempt: later lookups on the
 * same source return nothing at once without connecting again, and exactly one line goes to
 * stderr. Changing CUPS_SERVER makes the source try the new server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/spool/CupsQueueSource.h"
#include "support/SilentServer.h"
#include "support/TestFolders.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// The port comes from a SilentServer that is destroyed at once, so nothing listens there at first.
// Both a Unix socket path and a host:port address are checked.
TEST(CupsQueueSource, AnUnreachableServerGivesNoQueuesOneLineAndNoWait) {
    TestRoot root;
    const fs::path socket = root.Path() / "none.sock";
    int closedPort = 0;
    {
        SilentServer free;
        closedPort = free.Port();
    }
    ASSERT_GT(closedPort, 0);
    for (const std::string& server : {socket.string(), "127.0.0.1:" + std::to_string(closedPort)}) {
        SCOPED_TRACE(server);
        ScopedEnv env("CUPS_SERVER", server);
        CupsQueueSource cups;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(cups.ListQueues().empty());
        // Later lookups are not held up by the server: they do not try it again, even once
        // something takes connections there.
        SilentServer there = server == socket.string() ? SilentServer(socket) : SilentServer(closedPort);
        ASSERT_TRUE(there.Listening());
        EXPECT_FALSE(cups.FindQueue("TEVRA").has_value());
        EXPECT_EQ(cups.DefaultQueueName(), "");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(there.Connections(), 0) << "the unreachable server was tried again";
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("not reachable"), std::string::npos) << err;
    }
}

TEST(CupsQueueSource, AServerThatDoesNotAnswerCostsOneTimeOutNotOnePerLookup) {
    SilentServer server;
    ASSERT_NE(server.Port(), 0);
    ScopedEnv env("CUPS_SERVER", "127.0.0.1:" + std::to_string(server.Port()));
    // 300 is the time-out passed to the source; the silent server must cost that wait once, not
    // once per lookup.
    CupsQueueSource cups(300);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(cups.ListQueues().empty());
    EXPECT_GE(server.Connections(), 1);
    // Later lookups do not ask the silent server again.
    EXPECT_FALSE(cups.FindQueue("TEVRA").has_value());
    EXPECT_EQ(cups.DefaultQueueName(), "");
    EXPECT_TRUE(cups.ListQueues().empty());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("did not answer"), std::string::npos) << err;

    // Another server is asked at once.
    SilentServer other;
    ScopedEnv env2("CUPS_SERVER", "127.0.0.1:" + std::to_string(other.Port()));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cups.FindQueue("TEVRA").has_value());
    testing::internal::GetCapturedStderr();
    EXPECT_GE(other.Connections(), 1);
}

TEST(CupsQueueSource, InstancesAndEmptyNamesAreNoQueues) {
    CupsQueueSource cups;
    EXPECT_FALSE(cups.FindQueue("").has_value());
    EXPECT_FALSE(cups.FindQueue("queue/instance").has_value());
}

}  // namespace
}  // namespace vx::test
