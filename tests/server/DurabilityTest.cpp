/*
 * Four threads write rising numbers to their own accounts until the server process is killed with
 * SIGKILL, and the restarted server is then asked what it stored. A thread notes a number only
 * after a 200, so its last note is the least that must be on disk. The main thread joins the
 * writers before it restarts the server, so the notes no longer change when they are compared.
 */
#include "server/ServerTest.h"
#include "support/WaitUntil.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace bumpfall::server::test {
namespace {

using nlohmann::json;

class DurabilityTest : public ServerTest {};

TEST_P(DurabilityTest, EveryAcknowledgedWriteSurvivesSigkill) {
    auto server = StartServer({"--account-per-minute", "0", "--address-per-minute", "0"});
    constexpr int kWriters = 4;
    std::vector<Account> accounts;
    for (int i = 0; i < kWriters; ++i) {
        accounts.push_back(server->SignInAnonymous());
    }
    std::vector<std::atomic<int>> acknowledged(kWriters);
    std::atomic<int> total{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // The same -1 is the default when the stored coin is read back, so a writer with no
        // acknowledged write still compares correctly.
        acknowledged[w] = -1;
        writers.emplace_back([&, w] {
            const Account& a = accounts[w];
            for (int coin = 0;; ++coin) {
                const json write = {{"coin", coin}, {"trophy", coin}};
                if (server->SendJson("PATCH", "/v1/db/userdata/" + a.uid, write, a.accessToken).status !=
                    200) {
                    return;  // the server is gone
                }
                acknowledged[w] = coin;
                ++total;
            }
        });
    }
    bumpfall::test::WaitUntil([&] { return total >= 400; }, std::chrono::seconds(30), {},
                              std::chrono::milliseconds(5));
    server->Stop(SIGKILL);
    for (std::thread& t : writers) {
        t.join();
    }
    ASSERT_GE(total.load(), 400);

    server->Start();
    for (int w = 0; w < kWriters; ++w) {
        const json node =
            server->Send("GET", "/v1/db/userdata/" + accounts[w].uid, "", accounts[w].accessToken).body;
        // The write in flight at the kill may or may not have landed; every acknowledged one has.
        const int stored = node.value("coin", -1);
        EXPECT_GE(stored, acknowledged[w].load()) << "writer " << w;
        // A writer sends one request at a time, so at most one is unanswered: with 120
        // acknowledged, only 120 or 121 can be stored.
        EXPECT_LE(stored, acknowledged[w].load() + 1) << "writer " << w;
        // Both fields travel in one PATCH with the same number, so a difference would mean half a
        // write was kept.
        EXPECT_EQ(node.value("trophy", -1), stored);
    }
}

BUMPFALL_ON_BOTH_BACKENDS(DurabilityTest);

}  // namespace
}  // namespace bumpfall::server::test
