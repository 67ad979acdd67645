/*
 * Opens raw sockets to a running server to check how it treats connections that are slow, idle or
 * too many, which an ordinary HTTP client cannot imitate. The tests cover four promises: waiting
 * connections do not starve others, a slow reader still gets complete answers, each phase has a
 * deadline, and the connection caps answer before they close. Tables describe the bytes to send,
 * and the tests keep the sockets in vectors because destroying one ends its connection.
 */
#include "server/RawConnection.h"
#include "server/ServerHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace bumpfall::server::test {
namespace {

using namespace std::chrono_literals;

// A complete request without a Connection header. HTTP/1.1 keeps the connection open after the
// answer, which the idle and admission cases rely on.
const std::string kHealth = "GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n";

// Connections of the kinds an attacker holds open, spread over a few loopback addresses.
struct Hold {
    const char* what;
    std::string sent;
};

const std::vector<Hold> kHolds = {
    {"connected and silent", ""},
    {"head cut short", "GET /healthz HTTP/1.1\r\nHost: t\r\nX-Slow: a"},
    {"body cut short", "POST /v1/auth/anonymous HTTP/1.1\r\nHost: t\r\nContent-Length: 100\r\n\r\n{"},
    {"kept alive after an answer", kHealth},
};

TEST(ConnectionLimitsTest, SlowAndIdleConnectionsLeaveEveryoneElseServed) {
    TestDatabase database(Backend::Sqlite);
    // Eight threads (four handling) for 400 connections: none of them may hold a thread while it waits.
    ServerProcess server(database.Url(), {"--threads", "4"});
    constexpr int kPerHold = 100;
    std::vector<std::unique_ptr<RawConnection>> held;
    for (size_t h = 0; h < kHolds.size(); ++h) {
        for (int i = 0; i < kPerHold; ++i) {
            // Each kind gets four addresses of its own: kind 0 uses 1 to 4 and kind 3 uses 13 to
            // 16. That puts 25 connections on each address.
            const std::string source = "127.0.1." + std::to_string(h * 4 + static_cast<size_t>(i % 4) + 1);
            auto connection = std::make_unique<RawConnection>(server.Port(), source);
            ASSERT_TRUE(connection->Connected()) << kHolds[h].what;
            connection->Send(kHolds[h].sent);
            held.push_back(std::move(connection));
        }
    }
    // These ordinary requests arrive while all 400 connections are still held, and each must be
    // answered.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(server.Send("GET", "/healthz").status, 200);
    }
    for (size_t h = 0; h < kHolds.size(); ++h) {
        // Connections were added kind by kind, so indexes 0, 100, 200 and 300 are the first of
        // each kind.
        RawConnection& sample = *held[h * kPerHold];
        sample.Receive(10ms);
        EXPECT_FALSE(sample.Closed()) << kHolds[h].what << ": held connections are not dropped to make room";
    }
}

// Answers far larger than a reader takes at once (6 MB, more than any socket buffers) arrive whole
// and in order once it reads, and meanwhile the reader holds no worker.
TEST(ConnectionLimitsTest, AnswersToAReaderThatFallsBehindArriveWhole) {
    TestDatabase database(Backend::Sqlite);
    // Both request limits are switched off, since the hundred requests below would otherwise run
    // into them. The game data limit equals the 60000 characters stored.
    ServerProcess server(database.Url(), {"--threads", "2", "--max-gamedata-bytes", "60000",
                                          "--account-per-minute", "0", "--address-per-minute", "0"});
    const Account a = server.SignInAnonymous();
    const nlohmann::json node = {{"gamedata", std::string(60000, 'g')}};
    ASSERT_EQ(server.SendJson("PUT", "/v1/db/userdata/" + a.uid, node, a.accessToken).status, 200);
    constexpr int kAnswers = 100;
    std::string requests;
    // All requests are sent back to back without waiting for an answer, so the server has to queue
    // about 6 MB for one connection.
    for (int i = 0; i < kAnswers; ++i) {
        requests += "GET /v1/db/userdata/" + a.uid + " HTTP/1.1\r\nHost: t\r\nAuthorization: Bearer " +
                    a.accessToken + "\r\n\r\n";
    }
    RawConnection slow(server.Port(), "127.0.0.1", 4096);
    ASSERT_TRUE(slow.Send(requests));
    // Nothing is read during this second, which gives the answers time to back up before the
    // health checks run.
    std::this_thread::sleep_for(1s);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(server.Send("GET", "/healthz").status, 200);
    }
    const std::string answers = slow.Receive(20s, kAnswers);
    ASSERT_EQ(CountAnswers(answers), kAnswers);
    const std::string body = node.dump();
    int whole = 0;
    // The stored text contains no blank line, so each one found marks the end of an answer's head
    // and the body starts 4 characters later.
    for (size_t at = answers.find("\r\n\r\n"); at != std::string::npos;
         at = answers.find("\r\n\r\n", at + 4)) {
        // The comparison adds 1 for a body that matches byte for byte. A body that is cut short or
        // mixed with another answer adds 0.
        whole += answers.compare(at + 4, body.size(), body) == 0;
    }
    EXPECT_EQ(whole, kAnswers);
}

// A deadline bounds each phase as a whole: sending a byte now and then does not extend it.
struct Deadline {
    const char* what;
    std::string sent;
    std::string trickle;  // sent again every 200 ms
};

// The rows with an empty trickle stay silent after the first send. The other two keep adding a
// header line or a body byte, which must not postpone the close.
const std::vector<Deadline> kDeadlines = {
    {"connected and silent", "", ""},
    {"head that never ends", "GET /healthz HTTP/1.1\r\n", "X: y\r\n"},
    {"body that never ends", "POST /v1/auth/anonymous HTTP/1.1\r\nContent-Length: 60000\r\n\r\n", "x"},
    {"kept alive and idle", kHealth, ""},
};

TEST(ConnectionLimitsTest, HeadBodyAndIdleDeadlinesCloseTheConnection) {
    TestDatabase database(Backend::Sqlite);
    ServerProcess server(database.Url(), {"--head-timeout-seconds", "1", "--body-timeout-seconds", "1",
                                          "--idle-timeout-seconds", "1"});
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (const Deadline& d : kDeadlines) {
        connections.push_back(std::make_unique<RawConnection>(server.Port()));
        connections.back()->Send(d.sent);
    }
    // Well past every one-second deadline, far short of what the trickles would keep going.
    const auto giveUp = std::chrono::steady_clock::now() + 6s;
    while (std::chrono::steady_clock::now() < giveUp) {
        // Starts as true in each round and is cleared by any connection still open, so the loop
        // ends early only when all of them are closed.
        bool allClosed = true;
        for (size_t i = 0; i < kDeadlines.size(); ++i) {
            if (!connections[i]->Closed()) {
                connections[i]->Send(kDeadlines[i].trickle);
                // Reads after sending, so that a close by the server can be noticed and any answer
                // is drained, before the state is checked again.
                connections[i]->Receive(50ms);
                allClosed = allClosed && connections[i]->Closed();
            }
        }
        if (allClosed) {
            break;
        }
        std::this_thread::sleep_for(150ms);
    }
    for (size_t i = 0; i < kDeadlines.size(); ++i) {
        EXPECT_TRUE(connections[i]->Closed()) << kDeadlines[i].what;
    }
}

// An admitted connection: it has had an answer and now waits kept alive.
std::unique_ptr<RawConnection> Admitted(int port, const std::string& source) {
    auto connection = std::make_unique<RawConnection>(port, source);
    connection->Send(kHealth);
    // Any other status, or no answer within two seconds, gives null. The connection is then
    // destroyed with the function's local and does not stay open to count against a cap.
    return FirstStatus(connection->Receive(2s, 1)) == 200 ? std::move(connection) : nullptr;
}

TEST(ConnectionLimitsTest, AddressCapAndSaturationAnswerWithRetryAfterAndClose) {
    TestDatabase database(Backend::Sqlite);
    ServerProcess server(database.Url(), {"--max-connections-per-address", "4", "--max-connections", "10"});
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(Admitted(server.Port(), "127.0.2.1"));
        ASSERT_TRUE(held.back());
    }
    // The fifth connection from an address that may hold four. The process still has room for six
    // more, so only the address cap can refuse it.
    RawConnection overCap(server.Port(), "127.0.2.1");
    overCap.Send(kHealth);
    const std::string refused = overCap.Receive(3s);
    EXPECT_EQ(FirstStatus(refused), 429);
    EXPECT_NE(refused.find("too_many_connections"), std::string::npos);
    EXPECT_NE(refused.find("Retry-After: "), std::string::npos);
    EXPECT_TRUE(overCap.Closed());

    for (int i = 0; i < 6; ++i) {
        // Three connections go to each of two further addresses, which stays below the cap of
        // four. With the four held before, that makes the process's limit of ten.
        held.push_back(Admitted(server.Port(), "127.0.2." + std::to_string(2 + i / 3)));
        ASSERT_TRUE(held.back()) << "other addresses are served up to the process's limit";
    }
    // This address holds nothing yet, so the refusal can only come from the process limit, and the
    // status is 503 instead of 429.
    RawConnection overLimit(server.Port(), "127.0.2.9");
    overLimit.Send(kHealth);
    const std::string busy = overLimit.Receive(3s);
    EXPECT_EQ(FirstStatus(busy), 503);
    EXPECT_NE(busy.find("server_busy"), std::string::npos);
    EXPECT_NE(busy.find("Retry-After: "), std::string::npos);
    EXPECT_TRUE(overLimit.Closed());

    // A closed connection makes room again.
    held.pop_back();
    std::unique_ptr<RawConnection> next;
    // The server may notice the closed socket a little later, so admission is tried up to 20 times
    // with a 50 ms pause before each.
    for (int attempt = 0; attempt < 20 && !next; ++attempt) {
        std::this_thread::sleep_for(50ms);
        next = Admitted(server.Port(), "127.0.2.9");
    }
    EXPECT_TRUE(next);
}

}  // namespace
}  // namespace bumpfall::server::test
