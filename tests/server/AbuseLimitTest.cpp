/*
 * Runs a real server with tight limits and checks what it refuses, what it still serves and what
 * it later deletes. The limit tests send more requests than the settings allow, count the 200
 * answers and require a 429 with a usable retry delay for the rest. The housekeeping test uses
 * lifetimes of a few seconds and then watches the database directly until the expired data is
 * gone. Each test takes its database backend as a parameter.
 */
#include "Store.h"
#include "TokenCrypto.h"
#include "server/ServerTest.h"
#include "support/WaitUntil.h"

#include <chrono>
#include <thread>

namespace bumpfall::server::test {
namespace {

using nlohmann::json;

class AbuseLimitTest : public ServerTest {};

// The kill count runs from 0 to events - 1, so the events of one batch differ from each other.
json Batch(int events) {
    json list = json::array();
    for (int i = 0; i < events; ++i) {
        list.push_back({{"name", "game_over"}, {"params", {{"kill", i}}}});
    }
    return {{"events", list}};
}

// The export prints one line per event, so the number of line feeds is the number of stored
// events. Since 0 puts no lower bound on their time.
int StoredEvents(const std::string& dbUrl) {
    const std::string out = RunServerCommand({"events", "--since", "0", "--db", dbUrl});
    return static_cast<int>(std::count(out.begin(), out.end(), '\n'));
}

TEST_P(AbuseLimitTest, SignUpsPerAddressHaveTheirOwnLimit) {
    struct Case {
        const char* perHour;
        const char* burst;
        int signUps;
        int accepted;
    } const cases[] = {
        {"60", "3", 5, 3},   // one a minute after a burst of three
        {"0", "3", 12, 12},  // off
    };
    for (const Case& c : cases) {
        // The server lives for one case only, so the next case starts with a fresh process and its
        // own limits.
        const auto server = StartServer({"--signups-per-hour", c.perHour, "--signup-burst", c.burst});
        int accepted = 0;
        Account first;
        for (int i = 0; i < c.signUps; ++i) {
            const Reply reply = server->Send("POST", "/v1/auth/anonymous", "{}");
            if (reply.status == 200) {
                ++accepted;
                // Every accepted sign-up overwrites this, so after the loop it holds the last
                // accepted account, not the first. With a burst of three that is the third one.
                first = {reply.body["uid"], reply.body["accessToken"], reply.body["refreshToken"]};
                continue;
            }
            EXPECT_EQ(reply.status, 429);
            EXPECT_EQ(reply.body["error"], "rate_limited");
            EXPECT_GE(std::stoi(reply.retryAfter), 1);
        }
        EXPECT_EQ(accepted, c.accepted) << c.perHour << "/h";
        // Only new accounts are limited: the address keeps being served.
        EXPECT_EQ(server->Send("GET", "/v1/auth/me", "", first.accessToken).status, 200);
        // Refreshing comes after the sign-up limit is used up, which shows that it does not draw
        // on the sign-up allowance.
        EXPECT_EQ(server->SendJson("POST", "/v1/auth/refresh", {{"refreshToken", first.refreshToken}}).status,
                  200);
    }
}

TEST_P(AbuseLimitTest, AnalyticsQuotasHoldPerAccount) {
    // A batch of 3 events is about 130 bytes.
    struct Case {
        std::vector<std::string> args;
        int batches;
        int accepted;
        // Upper bound in seconds for the retry delay: a minute for the event quota, a day for the
        // byte quota. It is 0 where nothing is refused, and is then never compared.
        int maxRetryAfter;
    } const cases[] = {
        {{"--analytics-events-per-minute", "7", "--max-events-per-batch", "3"}, 4, 2, 60},
        {{"--analytics-bytes-per-day", "300"}, 4, 2, 86400},
        {{"--analytics-events-per-minute", "0", "--analytics-bytes-per-day", "0"}, 4, 4, 0},
    };
    // With 7 events a minute, two batches make 6 and a third would make 9, so two pass. With 300
    // bytes a day, two batches make about 260 and a third would reach about 390, so again two
    // pass. Zero switches a quota off, and all four pass.
    for (const Case& c : cases) {
        // A new database for each case keeps the event count below free of events from the case
        // before.
        const TestDatabase db(GetParam());
        ServerProcess server(db.Url(), c.args);
        const Account a = server.SignInAnonymous();
        int accepted = 0;
        for (int i = 0; i < c.batches; ++i) {
            const Reply reply = server.SendJson("POST", "/v1/analytics/events", Batch(3), a.accessToken);
            if (reply.status == 200) {
                ++accepted;
                continue;
            }
            EXPECT_EQ(reply.status, 429) << reply.text;
            EXPECT_EQ(reply.body["error"], "rate_limited");
            EXPECT_GE(std::stoi(reply.retryAfter), 1);
            EXPECT_LE(std::stoi(reply.retryAfter), c.maxRetryAfter);
        }
        EXPECT_EQ(accepted, c.accepted) << c.args.front();
        // A refused batch must leave nothing behind, not even the part that would still fit the
        // quota: two accepted batches mean exactly 6 events, not 7.
        EXPECT_EQ(StoredEvents(db.Url()), 3 * c.accepted);
        // Another account has a quota of its own.
        const Account b = server.SignInAnonymous();
        EXPECT_EQ(server.SendJson("POST", "/v1/analytics/events", Batch(3), b.accessToken).status, 200);
    }
}

TEST_P(AbuseLimitTest, HousekeepingRemovesExpiredSessionsOldEventsAndIdleAnonymousAccounts) {
    // Lifetimes of a few seconds, so that a loaded machine still sets the accounts up before they expire.
    const auto server = StartServer({"--dev-issuer", "--housekeeping-seconds", "1", "--access-token-seconds",
                                     "3", "--refresh-token-seconds", "3", "--anonymous-idle-seconds", "3",
                                     "--event-retention-seconds", "3"});
    // This account sends an event and a user property but owns no node, no row and no linked
    // sign-in. Analytics alone must not keep it alive.
    const Account idle = server->SignInAnonymous();
    ASSERT_EQ(server
                  ->SendJson("POST", "/v1/analytics/events",
                             {{"events", {{{"name", "first_open"}}}}, {"userProperties", {{"ab", "x"}}}},
                             idle.accessToken)
                  .status,
              200);
    const Account withNode = server->SignInAnonymous();
    ASSERT_EQ(
        server->SendJson("PATCH", "/v1/db/userdata/" + withNode.uid, {{"coin", 1}}, withNode.accessToken)
            .status,
        200);
    const Account withRow = server->SignInAnonymous();
    const json row = {
        {"username", "a"}, {"trophy", 1}, {"level", 0}, {"countrycode", "us"}, {"timestamp", 1}};
    ASSERT_EQ(server->SendJson("PUT", "/v1/db/leaderboards/" + withRow.uid, row, withRow.accessToken).status,
              200);
    const Reply google = server->SendJson("POST", "/v1/auth/google", {{"idToken", server->DevIdToken("g")}});
    ASSERT_EQ(google.status, 200);
    const std::string linkedUid = google.body["uid"];

    // A second handle on the server's database lets the test see deletions without sending
    // requests, which could count as activity of the accounts.
    const auto store = OpenStore(database->Url(), "normal", 1);
    // Access sessions are looked up by the SHA-256 of the token in hex, so the plain token is
    // hashed before each lookup.
    const auto settled = [&] {
        return !store->AccountExists(idle.uid) && !store->FindAccess(Sha256Hex(withNode.accessToken)) &&
               StoredEvents(database->Url()) == 0;
    };
    // The wait ends as soon as all three deletions are seen. The checks after it repeat each
    // condition alone, so a timeout shows which one did not happen.
    bumpfall::test::WaitUntil(settled, std::chrono::seconds(30), {}, std::chrono::milliseconds(200));
    EXPECT_FALSE(store->AccountExists(idle.uid));
    EXPECT_FALSE(store->FindAccess(Sha256Hex(withNode.accessToken))) << "expired sessions are removed";
    EXPECT_EQ(StoredEvents(database->Url()), 0);
    // Accounts that hold something stay, whenever they were last seen.
    for (const std::string& uid : {withNode.uid, withRow.uid, linkedUid}) {
        EXPECT_TRUE(store->AccountExists(uid)) << uid;
    }
}

// Value-parameterized tests do not run until they are instantiated, so a new TEST_P in this suite
// needs no line of its own here.
BUMPFALL_ON_BOTH_BACKENDS(AbuseLimitTest);

}  // namespace
}  // namespace bumpfall::server::test
