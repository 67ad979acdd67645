#include "server/ServerHarness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

namespace bumpfall::server::test {
namespace {

// The SQLite store keeps the access grants it has read, so a second process on its file could
// accept a token the first one has revoked: it must not start.
TEST(DatabaseFileLockTest, ASecondServerOnTheSameSqliteFileRefusesToStartUntilTheFirstHasGone) {
    const TempDirectory dir;
    const std::string url = "sqlite:" + dir.Path().string() + "/bumpfall.db";
    ServerProcess first(url);
    try {
        ServerProcess second(url);
        FAIL() << "a second server started on the same file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("another bumpfall-server is serving"), std::string::npos)
            << e.what();
    }
    const Account a = first.SignInAnonymous();
    first.Stop(SIGKILL);
    ServerProcess after(url);
    EXPECT_EQ(after.Send("GET", "/v1/auth/me", "", a.accessToken).status, 200);
}

}  // namespace
}  // namespace bumpfall::server::test
