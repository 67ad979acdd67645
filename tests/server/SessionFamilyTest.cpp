/*
 * Tests refresh-token rotation over HTTP: a refresh spends its token and yields a successor, and
 * what a second use of the spent token brings depends on the grace period and on whether the
 * successor has itself been refreshed. One test walks through those cases in sequence, the other
 * sends the same token from eight threads at once.
 */
#include "server/ServerTest.h"

#include <chrono>
#include <thread>

namespace bumpfall::server::test {
namespace {

using nlohmann::json;

class SessionFamilyTest : public ServerTest {};

struct Session {
    std::string accessToken;
    std::string refreshToken;
};

Reply Refresh(const ServerProcess& server, const std::string& refreshToken) {
    return server.SendJson("POST", "/v1/auth/refresh", {{"refreshToken", refreshToken}});
}

// A missing field gives an empty string, but value() throws when the body is not an object, as
// after no answer. Callers therefore assert on the reply first.
Session SessionOf(const Reply& reply) {
    return {reply.body.value("accessToken", ""), reply.body.value("refreshToken", "")};
}

// A refusal and no answer at all both count as not working.
bool Works(const ServerProcess& server, const Session& session) {
    return server.Send("GET", "/v1/auth/me", "", session.accessToken).status == 200;
}

TEST_P(SessionFamilyTest, ReusingASpentRefreshTokenEndsTheSignInsSessions) {
    // grace: --refresh-grace-seconds; the replay comes `wait` ms after the first refresh, with the
    // successor refreshed again first when `successorRefreshed`.
    struct Case {
        const char* what;
        const char* grace;
        int waitMs;
        bool successorRefreshed;
        bool sameSessionBack;  // otherwise the family ends
    } const cases[] = {
        {"retry within the grace period", "30", 0, false, true},
        {"replay after the successor was refreshed", "30", 0, true, false},
        {"replay after the grace period", "1", 2100, false, false},
        {"replay with no grace period", "0", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share the test's one database, so each needs a subject that no earlier case
        // has linked to its own account.
        const std::string subject = std::string("google-") + c.what;
        // The grace period is fixed at start, so each case runs its own server, which stops at the
        // end of the iteration.
        const auto server = StartServer({"--dev-issuer", "--refresh-grace-seconds", c.grace});
        const Account a = server->SignInAnonymous();
        // Another sign-in of the same account is another family: it keeps working throughout.
        ASSERT_EQ(
            server
                ->SendJson("POST", "/v1/auth/link", {{"idToken", server->DevIdToken(subject)}}, a.accessToken)
                .status,
            200);
        const Reply google =
            server->SendJson("POST", "/v1/auth/google", {{"idToken", server->DevIdToken(subject)}});
        // The link made above is what brings the Google sign-in to the same account; without it
        // the check on otherSignIn would say nothing about families.
        ASSERT_EQ(google.body["uid"], a.uid);
        const Session otherSignIn = SessionOf(google);

        const Reply first = Refresh(*server, a.refreshToken);
        ASSERT_EQ(first.status, 200) << first.text;
        Session current = SessionOf(first);
        // Using the successor shows that the first reply arrived, so a later replay cannot be an
        // honest retry and is refused even within the 30 seconds.
        if (c.successorRefreshed) {
            const Reply second = Refresh(*server, current.refreshToken);
            ASSERT_EQ(second.status, 200);
            current = SessionOf(second);
        }
        // Waiting 2100 ms against a grace of 1 second still counts as late if times are kept in
        // whole seconds: the difference is then at least 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(c.waitMs));

        const Reply replay = Refresh(*server, a.refreshToken);
        if (c.sameSessionBack) {
            ASSERT_EQ(replay.status, 200) << replay.text;
            EXPECT_EQ(replay.body["uid"], a.uid);
            // A retry gets the very tokens of the first refresh, not a further pair, so a client
            // that lost the reply ends up in the same session.
            EXPECT_EQ(SessionOf(replay).accessToken, current.accessToken);
            EXPECT_EQ(SessionOf(replay).refreshToken, current.refreshToken);
            EXPECT_GT(replay.body["expiresIn"].get<int64_t>(), 0);
            EXPECT_TRUE(Works(*server, current));
            EXPECT_EQ(Refresh(*server, current.refreshToken).status, 200);
        } else {
            EXPECT_EQ(replay.status, 401);
            EXPECT_EQ(replay.body["error"], "refresh_token_reused") << replay.text;
            // These tokens were not replayed themselves; they fail because the whole family has
            // ended.
            EXPECT_FALSE(Works(*server, current));
            const Reply descendant = Refresh(*server, current.refreshToken);
            EXPECT_EQ(descendant.status, 401);
            // The spent token keeps answering that it was reused.
            EXPECT_EQ(Refresh(*server, a.refreshToken).body["error"], "refresh_token_reused");
        }
        EXPECT_TRUE(Works(*server, otherSignIn));
        // An unknown token gets a different error from a spent one, and it does so in both kinds
        // of case.
        EXPECT_EQ(Refresh(*server, "bfr_never-issued").body["error"], "invalid_refresh_token");
    }
}

TEST_P(SessionFamilyTest, ConcurrentRefreshesWithOneTokenAllGetTheSameSession) {
    const auto server = StartServer();
    const Account a = server->SignInAnonymous();
    // Sized before the threads start and not resized afterwards, so each thread writes its own
    // element without a lock.
    std::vector<Reply> replies(8);
    std::vector<std::thread> clients;
    for (Reply& reply : replies) {
        // The capture refers to the vector element behind the loop's reference, so it stays valid
        // after the iteration that started the thread.
        clients.emplace_back([&] { reply = Refresh(*server, a.refreshToken); });
    }
    for (std::thread& t : clients) {
        t.join();
    }
    for (const Reply& reply : replies) {
        ASSERT_EQ(reply.status, 200) << reply.text;
        EXPECT_EQ(SessionOf(reply).refreshToken, SessionOf(replies[0]).refreshToken);
    }
    // Each reply was compared with the first, so checking one session covers the rest.
    EXPECT_TRUE(Works(*server, SessionOf(replies[0])));
}

BUMPFALL_ON_BOTH_BACKENDS(SessionFamilyTest);

}  // namespace
}  // namespace bumpfall::server::test
