/*
 * Checks that two server processes sharing one PostgreSQL database act as one service. The fixture
 * starts both on a fresh database, and the tests write through one process and read or retry
 * through the other, or send the same sign-in to both at once. Without PostgreSQL the tests are
 * skipped.
 */
#include "server/ServerTest.h"

#include <thread>

namespace bumpfall::server::test {
namespace {

using nlohmann::json;

// Stateless server processes on one PostgreSQL database.
class MultiProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::PostgresAvailable()) {
            // The skip returns from SetUp with all three pointers still null; GoogleTest then does
            // not run the test body.
            GTEST_SKIP() << "BUMPFALL_TEST_PG_URL is not set: the PostgreSQL server tests are skipped";
        }
        database = std::make_unique<TestDatabase>(Backend::Postgres);
        first = std::make_unique<ServerProcess>(database->Url(), std::vector<std::string>{"--dev-issuer"});
        second = std::make_unique<ServerProcess>(database->Url(), std::vector<std::string>{"--dev-issuer"});
    }

    // Members are destroyed in reverse order, so declaring the database first keeps it in place
    // until both servers are gone.
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<ServerProcess> first;
    std::unique_ptr<ServerProcess> second;
};

TEST_F(MultiProcessTest, TwoProcessesServeTheSameAccountsConsistently) {
    const Account a = first->SignInAnonymous();
    ASSERT_EQ(first->SendJson("PUT", "/v1/db/userdata/" + a.uid, {{"coin", 5}}, a.accessToken).status, 200);
    ASSERT_EQ(second->SendJson("PATCH", "/v1/db/userdata/" + a.uid, {{"trophy", 7}}, a.accessToken).status,
              200);
    // The first process wrote only the coin, so seeing the trophy as well proves that it does not
    // answer from a copy of its own.
    EXPECT_EQ(first->Send("GET", "/v1/db/userdata/" + a.uid, "", a.accessToken).body,
              json({{"coin", 5}, {"trophy", 7}}));

    // A refresh token rotated on one process is spent on the other: a retry there, within the grace
    // period, gets the session the rotation made.
    const Reply rotated = second->SendJson("POST", "/v1/auth/refresh", {{"refreshToken", a.refreshToken}});
    ASSERT_EQ(rotated.status, 200);
    const Reply retried = first->SendJson("POST", "/v1/auth/refresh", {{"refreshToken", a.refreshToken}});
    ASSERT_EQ(retried.status, 200);
    EXPECT_EQ(retried.body["refreshToken"], rotated.body["refreshToken"]);
    EXPECT_EQ(first->Send("GET", "/v1/auth/me", "", rotated.body["accessToken"]).body["uid"], a.uid);
}

TEST_F(MultiProcessTest, OneGoogleAccountSignedInOnBothAtOnceGetsOneAccount) {
    // Each process signs its own development tokens; both stand for the same Google subject.
    for (int round = 0; round < 5; ++round) {
        // A new subject each round, so that every round races to create an account; one round
        // alone might miss the overlap.
        const std::string subject = "google-race-" + std::to_string(round);
        const std::string token1 = first->DevIdToken(subject);
        const std::string token2 = second->DevIdToken(subject);
        Reply r1;
        Reply r2;
        // Each thread fills its own Reply, read only after both joins.
        std::thread t1([&] { r1 = first->SendJson("POST", "/v1/auth/google", {{"idToken", token1}}); });
        std::thread t2([&] { r2 = second->SendJson("POST", "/v1/auth/google", {{"idToken", token2}}); });
        t1.join();
        t2.join();
        ASSERT_EQ(r1.status, 200) << r1.text;
        ASSERT_EQ(r2.status, 200) << r2.text;
        EXPECT_EQ(r1.body["uid"], r2.body["uid"]);
        // Exactly one of the two may say it created the account.
        EXPECT_NE(r1.body["isNewAccount"], r2.body["isNewAccount"]);
    }
}

}  // namespace
}  // namespace bumpfall::server::test
