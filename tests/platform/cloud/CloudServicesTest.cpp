/*
 * Tests the cloud client's dependency check, sign-in, database and analytics, some against a real
 * server process and some against a stub whose answers each test scripts. Requests run in the
 * background and their callbacks wait in the fixture's dispatcher until the test pumps it, so
 * callbacks run on the test's thread while stub handlers run on the server's threads. The usual
 * order is Connect, sign in, then use a service. Session and analytics queue are files in the data
 * directory, which lets a test connect again or begin a new run and check what was kept.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/cloud/CloudAnalytics.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/CloudFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/ReadOnlyAccess.h"

namespace bumpfall::test {
namespace {

using server::test::Backend;
using server::test::ServerProcess;
using server::test::TestDatabase;

// A loopback port that nothing listens on.
int ClosedPort() {
    // The zeroed address asks for port 0, so the system picks a free one. Closing the socket again
    // leaves the port with no listener, and a connection to it is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is stored high byte first. 8080 is 0x1F90; read without the swap on a little-endian
    // machine it would be 0x901F, or 36895.
    return ntohs(address.sin_port);
}

// These helpers turn callback calls into blocking ones: start the call, pump the dispatcher until
// the callback has filled an optional, then return its content.
class CloudServicesTest : public CloudFixture {
protected:
    std::optional<DependencyStatus> Check() {
        // Stays empty if no answer comes in time, and then equals none of the expected states.
        std::optional<DependencyStatus> status;
        CloudApp::GetInstance().CheckDependencies([&](DependencyStatus s) { status = s; });
        EXPECT_TRUE(PumpUntil([&] { return status.has_value(); }));
        return status;
    }

    AuthResult SignInAnonymously() {
        std::optional<AuthResult> result;
        CloudAuth::GetInstance().SignInAnonymously([&](const AuthResult& r) { result = r; });
        EXPECT_TRUE(PumpUntil([&] { return result.has_value(); }));
        return result.value_or(AuthResult{});
    }

    // Takes the call as a function that is handed the callback, so the same wait serves reads,
    // writes, updates and ordered queries.
    DatabaseResult Await(const std::function<void(DatabaseReference::Done)>& call) {
        std::optional<DatabaseResult> result;
        call([&](const DatabaseResult& r) { result = r; });
        EXPECT_TRUE(PumpUntil([&] { return result.has_value(); }));
        return result.value_or(DatabaseResult{});
    }

    // The raw session file, for comparing before and after: a change means new tokens were stored.
    // A missing file reads as empty text.
    std::string SessionText() const {
        std::ifstream file(dataDir.Path() / "cloud_session.json");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(CloudServicesTest, DependencyCheckNamesWhyTheServicesAreMissing) {
    // Nothing has been connected in this test yet, so there is no address to ask.
    EXPECT_EQ(Check(), DependencyStatus::UnavailableNotConfigured);

    Connect("http://127.0.0.1:" + std::to_string(ClosedPort()));
    EXPECT_EQ(Check(), DependencyStatus::UnavailableUnreachable);

    StubServer stub;
    // The request succeeds with status 200, so the check has to look at the content to tell that
    // this is not the cloud server.
    stub.server.Get("/healthz", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>captive portal</html>", "text/html");
    });
    Connect(stub.Url());
    EXPECT_EQ(Check(), DependencyStatus::UnavailableBadAnswer);
    EXPECT_STREQ(DependencyStatusName(DependencyStatus::UnavailableBadAnswer), "UnavailableBadAnswer");

    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url());
    // A configured address that ends in a slash has to work like one without.
    Connect(UrlOf(server) + "/");
    EXPECT_EQ(Check(), DependencyStatus::Available);
}

TEST_F(CloudServicesTest, AnonymousUserIsStoredPrivatelyAndRestored) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url());
    Connect(UrlOf(server));
    EXPECT_FALSE(CloudAuth::GetInstance().RestoreUser());

    const AuthResult result = SignInAnonymously();
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.isNewAccount);
    // A copy, because connecting again below makes the client forget its current user.
    const CloudUser user = *CloudAuth::GetInstance().CurrentUser();
    EXPECT_TRUE(user.IsAnonymous);
    EXPECT_TRUE(user.Providers.empty());

    struct stat info {};
    ASSERT_EQ(::stat((dataDir.Path() / "cloud_session.json").c_str(), &info), 0);
    // The mask leaves the permission bits only. 0600 lets the owner read and write and shuts out
    // everyone else, as the file holds the session's tokens.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The next start: the same user from the file, and its session still works.
    Connect(UrlOf(server));
    // Connect has dropped the user from memory, so what comes back here can only be from the file.
    ASSERT_TRUE(CloudAuth::GetInstance().RestoreUser());
    EXPECT_EQ(CloudAuth::GetInstance().CurrentUser()->UserId, user.UserId);
    std::optional<HttpResponse> me;
    CloudAuth::GetInstance().SendAuthorized({"GET", "/v1/auth/me", "", "", 10},
                                            [&](const HttpResponse& response) { me = response; });
    ASSERT_TRUE(PumpUntil([&] { return me.has_value(); }));
    EXPECT_EQ(me->status, 200);
    EXPECT_NE(me->body.find(user.UserId), std::string::npos);
}

TEST_F(CloudServicesTest, ExpiredAccessTokenIsRefreshedOnce) {
    TestDatabase db(Backend::Sqlite);
    // Access tokens live for one second, and the two request limits are set to 0 so that the
    // stream of reads below is not turned away.
    ServerProcess server(
        db.Url(), {"--access-token-seconds", "1", "--account-per-minute", "0", "--address-per-minute", "0"});
    Connect(UrlOf(server));
    ASSERT_TRUE(SignInAnonymously().ok);
    const std::string before = SessionText();
    const DatabaseReference node =
        DatabaseReference("userdata").Child(CloudAuth::GetInstance().CurrentUser()->UserId);

    // Reads until the short-lived token has expired and been replaced under the hood.
    ASSERT_TRUE(PumpUntil([&] {
        // One read per round. Each has to succeed, including the one that finds the token expired:
        // the refresh and the repeated request must stay hidden from the caller.
        const DatabaseResult read = Await([&](auto done) { node.GetValue(done); });
        EXPECT_TRUE(read.ok) << read.error;
        return SessionText() != before;
    }));
}

TEST_F(CloudServicesTest, RequestsThatFindTheTokenExpiredTogetherShareOneRefresh) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(
        db.Url(), {"--access-token-seconds", "1", "--account-per-minute", "0", "--address-per-minute", "0"});
    Connect(UrlOf(server));
    ASSERT_TRUE(SignInAnonymously().ok);
    const std::string before = SessionText();
    const DatabaseReference node =
        DatabaseReference("userdata").Child(CloudAuth::GetInstance().CurrentUser()->UserId);
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // the access token has expired

    // Sent at once: each finds the token expired, but a refresh token is good for one refresh only.
    std::vector<DatabaseResult> reads;
    // Nothing is pumped inside the loop, so no callback runs before all three requests have been
    // issued. The callbacks later run on this thread, so the vector needs no lock.
    for (int i = 0; i < 3; ++i) {
        node.GetValue([&reads](const DatabaseResult& read) { reads.push_back(read); });
    }
    ASSERT_TRUE(PumpUntil([&] { return reads.size() == 3; }));
    // A second refresh with the spent token would be refused, and at least one of these reads
    // would then fail.
    for (const DatabaseResult& read : reads) {
        EXPECT_TRUE(read.ok) << read.error;
    }
    EXPECT_NE(SessionText(), before);
}

TEST_F(CloudServicesTest, ARequestWhoseTokenWasReplacedWhileItWasOutIsSentAgain) {
    StubServer stub;
    // Both are shared with the stub's handlers, which run on other threads.
    std::atomic<bool> expired{false};
    std::atomic<int> refreshes{0};
    const auto bearer = [](const httplib::Request& req) { return req.get_header_value("Authorization"); };
    stub.server.Post("/v1/auth/anonymous", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"uid":"u1","accessToken":"a","refreshToken":"r","isNewAccount":true})",
                        "application/json");
    });
    stub.server.Post("/v1/auth/refresh", [&](const httplib::Request&, httplib::Response& res) {
        ++refreshes;
        res.set_content(R"({"uid":"u1","accessToken":"a2","refreshToken":"r2"})", "application/json");
    });
    stub.server.Get("/v1/auth/me", [&](const httplib::Request& req, httplib::Response& res) {
        // Only the old token is refused, and only after the switch; the repeated request carries
        // "a2" and gets through.
        if (expired && bearer(req) == "Bearer a") {
            res.status = 401;
            res.set_content(R"({"error":"token_expired","message":"refresh it"})", "application/json");
            return;
        }
        res.set_content(R"({"uid":"u1","isAnonymous":true,"providers":[]})", "application/json");
    });
    // The old token reaches the database only after the refresh has revoked it.
    stub.server.Get("/v1/db/userdata/u1", [&](const httplib::Request& req, httplib::Response& res) {
        // Holds the request that carries the old token until a refresh has been asked for, then
        // 100 ms longer so that the new token can reach the client before this refusal does.
        if (bearer(req) == "Bearer a") {
            while (refreshes == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            res.status = 401;
            // The error is not "token_expired", so the client can't go by the code alone: it has
            // to notice that the token it sent is no longer its current one.
            res.set_content(R"({"error":"invalid_token","message":"unknown or revoked"})",
                            "application/json");
            return;
        }
        res.set_content(R"({"coin":5})", "application/json");
    });
    Connect(stub.Url());
    ASSERT_TRUE(SignInAnonymously().ok);
    // Switched on only after sign-in, which itself asks /v1/auth/me with the token "a".
    expired = true;

    std::optional<DatabaseResult> read;
    // The read goes out with "a" and is held. The second request, also with "a", is told the token
    // has expired, refreshes to "a2" and succeeds. The held read is then refused, sent again with
    // "a2", and returns the coin value 5.
    DatabaseReference("userdata/u1").GetValue([&](const DatabaseResult& r) { read = r; });
    std::optional<HttpResponse> me;
    CloudAuth::GetInstance().SendAuthorized({"GET", "/v1/auth/me", "", "", 10},
                                            [&](const HttpResponse& response) { me = response; });
    ASSERT_TRUE(PumpUntil([&] { return read.has_value() && me.has_value(); }));
    EXPECT_EQ(me->status, 200);
    EXPECT_TRUE(read->ok) << read->error;
    EXPECT_EQ(read->snapshot.ChildText("coin"), "5");
    // The refused read must reuse the new token; a refresh of its own would make this 2.
    EXPECT_EQ(refreshes, 1);
}

// Signed out elsewhere: the access token and the refresh token are both dead.
TEST_F(CloudServicesTest, ARefusedRefreshSignsTheSessionOutOnceAndSaysWhoseItWas) {
    StubServer stub;
    std::atomic<bool> revoked{false};
    std::atomic<int> refreshes{0};
    std::atomic<int> signOuts{0};
    const auto refuse = [](httplib::Response& res, const char* code) {
        res.status = 401;
        // For "invalid_token" this builds {"error":"invalid_token","message":"no"}.
        res.set_content(std::string(R"({"error":")") + code + R"(","message":"no"})", "application/json");
    };
    stub.server.Post("/v1/auth/anonymous", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"uid":"u1","accessToken":"a","refreshToken":"r","isNewAccount":true})",
                        "application/json");
    });
    stub.server.Get("/v1/auth/me", [&](const httplib::Request&, httplib::Response& res) {
        if (revoked) {
            refuse(res, "invalid_token");
            return;
        }
        // The sign-in answer names no providers, so the google.com that the listener sees below
        // comes from this answer.
        res.set_content(R"({"uid":"u1","isAnonymous":false,"providers":["google.com"]})", "application/json");
    });
    stub.server.Post("/v1/auth/refresh", [&](const httplib::Request&, httplib::Response& res) {
        ++refreshes;
        refuse(res, "invalid_refresh_token");
    });
    // Signing out is refused as well, since the access token is dead. The client must accept that
    // and not try again or report a second loss.
    stub.server.Post("/v1/auth/signout", [&](const httplib::Request&, httplib::Response& res) {
        ++signOuts;
        refuse(res, "invalid_token");
    });
    Connect(stub.Url());
    ASSERT_TRUE(SignInAnonymously().ok);
    std::vector<std::pair<std::string, std::string>> lost;
    // The listener gets the user as it was before the session was cleared, so the caller can still
    // tell whose session ended.
    CloudAuth::GetInstance().SetSessionLostListener([&](const CloudUser& user, const std::string& reason) {
        EXPECT_EQ(user.Providers, std::vector<std::string>{"google.com"});
        lost.emplace_back(user.UserId, reason);
    });
    revoked = true;

    std::vector<int> statuses;
    // Two requests meet the dead session together, yet they must lead to one refresh, one sign-out
    // and one report.
    for (int i = 0; i < 2; ++i) {
        CloudAuth::GetInstance().SendAuthorized(
            {"GET", "/v1/auth/me", "", "", 10},
            [&](const HttpResponse& response) { statuses.push_back(response.status); });
    }
    // The sign-out may still be under way when both answers are in, so the test also waits for the
    // client to be idle before it counts.
    const bool answered = PumpUntil([&] { return statuses.size() == 2 && CloudApp::GetInstance().IsIdle(); });
    // The listener refers to locals of this test. It is removed before the assertion, which can
    // leave the function early.
    CloudAuth::GetInstance().SetSessionLostListener(nullptr);
    ASSERT_TRUE(answered);
    EXPECT_EQ(statuses, (std::vector<int>{401, 401}));
    EXPECT_EQ(lost, (std::vector<std::pair<std::string, std::string>>{{"u1", "invalid_refresh_token"}}));
    EXPECT_EQ(refreshes, 1) << "a refresh token is spent once";
    EXPECT_EQ(signOuts, 1);
    EXPECT_FALSE(CloudAuth::GetInstance().CurrentUser().has_value());
    EXPECT_FALSE(CloudAuth::GetInstance().RestoreUser()) << "the session file is gone too";
}

TEST_F(CloudServicesTest, PartialWritesChangeOnlyTheirChildren) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url());
    Connect(UrlOf(server));
    ASSERT_TRUE(SignInAnonymously().ok);
    const DatabaseReference node =
        DatabaseReference("userdata").Child(CloudAuth::GetInstance().CurrentUser()->UserId);

    DatabaseResult read = Await([&](auto done) { node.GetValue(done); });
    ASSERT_TRUE(read.ok) << read.error;
    // A node that was never written is a successful read of null, not an error.
    EXPECT_TRUE(read.snapshot.value.IsNull());

    JsonValue whole = JsonValue::MakeObject();
    whole.Set("username", "Ann");
    whole.Set("trophy", 10);
    whole.Set("coin", 200);
    ASSERT_TRUE(Await([&](auto done) { node.SetValue(whole, done); }).ok);
    JsonValue part = JsonValue::MakeObject();
    // Only the trophy is named: it goes from 10 to 12, while the username and the 200 coins have
    // to stay. A SetValue with this object would not show that.
    part.Set("trophy", 12);
    ASSERT_TRUE(Await([&](auto done) { node.UpdateChildren(part, done); }).ok);

    read = Await([&](auto done) { node.GetValue(done); });
    ASSERT_TRUE(read.ok) << read.error;
    // The snapshot's key is the last part of the path, here the user id.
    EXPECT_EQ(read.snapshot.Key, CloudAuth::GetInstance().CurrentUser()->UserId);
    EXPECT_EQ(read.snapshot.ChildText("username"), "Ann");
    // ChildText gives numbers as text too, so 12 is compared as "12".
    EXPECT_EQ(read.snapshot.ChildText("trophy"), "12");
    EXPECT_EQ(read.snapshot.ChildText("coin"), "200");

    JsonValue bad = JsonValue::MakeObject();
    // The server expects a number for this child. Its error code has to come through to the caller
    // unchanged.
    bad.Set("trophy", "many");
    const DatabaseResult refused = Await([&](auto done) { node.UpdateChildren(bad, done); });
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "invalid_value");
}

TEST_F(CloudServicesTest, HostileAnswersFailWithoutHarm) {
    StubServer stub;
    std::atomic<bool> release{false};
    stub.server.Post("/v1/auth/anonymous", [](const httplib::Request&, httplib::Response& res) {
        // Valid JSON with the wrong type in each field: a number, a list and a null where texts
        // belong.
        res.set_content(R"({"uid": 7, "accessToken": ["x"], "refreshToken": null})", "application/json");
    });
    stub.server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        // One byte over the limit, the smallest body that has to be refused.
        res.set_content(std::string(HttpClient::kMaxBodyBytes + 1, 'x'), "application/json");
    });
    stub.server.Get("/silent", [&](const httplib::Request&, httplib::Response& res) {
        // Answers only once released, which happens after the client has returned, so the client
        // has to give up by itself.
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        res.set_content("{}", "application/json");
    });
    Connect(stub.Url());

    const AuthResult wrongTypes = SignInAnonymously();
    EXPECT_FALSE(wrongTypes.ok);
    EXPECT_EQ(wrongTypes.error, "malformed_answer");
    EXPECT_FALSE(CloudAuth::GetInstance().CurrentUser().has_value());

    // Perform blocks and returns the response directly, without the dispatcher. Status 0 with an
    // error text means that no usable answer came back.
    const HttpResponse huge = HttpClient::Perform({"GET", stub.Url() + "/huge", "", "", 10});
    EXPECT_EQ(huge.status, 0);
    EXPECT_FALSE(huge.error.empty());

    const HttpResponse silent = HttpClient::Perform({"GET", stub.Url() + "/silent", "", "", 1});
    // Released before the checks so that the handler can end; the stub's destructor waits for its
    // server thread.
    release = true;
    EXPECT_EQ(silent.status, 0);
    EXPECT_FALSE(silent.error.empty());
}

TEST_F(CloudServicesTest, MalformedDatabaseAnswersAreErrors) {
    StubServer stub;
    stub.server.Post("/v1/auth/anonymous", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"uid":"u1","accessToken":"a","refreshToken":"r","isNewAccount":true})",
                        "application/json");
    });
    stub.server.Get("/v1/auth/me", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"uid":"u1","isAnonymous":true,"providers":[]})", "application/json");
    });
    stub.server.Get("/v1/db/userdata/u1", [](const httplib::Request&, httplib::Response& res) {
        // JSON that breaks off in the middle. The leaderboard answer below is valid JSON, but has
        // a number where the list of rows belongs; both must end in the same error.
        res.set_content("{\"username\": ", "application/json");
    });
    stub.server.Get("/v1/db/leaderboards", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"rows": 5})", "application/json");
    });
    Connect(stub.Url());
    ASSERT_TRUE(SignInAnonymously().ok);

    // Holding the calls as functions lets a plain read and an ordered query go through the same
    // checks.
    for (const auto& call : std::vector<std::function<void(DatabaseReference::Done)>>{
             [](auto done) { DatabaseReference("userdata/u1").GetValue(done); },
             [](auto done) { DatabaseReference("leaderboards").OrderByLast("trophy", 10, done); }}) {
        const DatabaseResult result = Await(call);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "malformed_answer");
    }
}

TEST_F(CloudServicesTest, EventsLoggedWhileABatchFailsGoOutWhenItComesBack) {
    StubServer stub;
    std::atomic<bool> release{false};
    std::atomic<int> batches{0};
    std::mutex mutex;
    std::vector<std::string> delivered;
    stub.server.Post("/v1/auth/anonymous", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"uid":"u1","accessToken":"a","refreshToken":"r","isNewAccount":true})",
                        "application/json");
    });
    stub.server.Get("/v1/auth/me", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"uid":"u1","isAnonymous":true,"providers":[]})", "application/json");
    });
    stub.server.Post("/v1/analytics/events", [&](const httplib::Request& req, httplib::Response& res) {
        // The first batch is held until the test lets go and then fails with 503, leaving no entry
        // in the delivered list. Later batches are recorded and accepted.
        if (++batches == 1) {
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            res.status = 503;
            return;
        }
        std::lock_guard<std::mutex> lock(mutex);
        delivered.push_back(req.body);
        res.set_content(R"({"accepted":2})", "application/json");
    });
    Connect(stub.Url());
    ASSERT_TRUE(SignInAnonymously().ok);
    CloudAnalytics& analytics = CloudAnalytics::GetInstance();

    analytics.LogEvent("first", JsonValue::MakeObject());
    // Waits until the first batch has reached the stub; otherwise the second event could join it
    // and the overlap would not be tested.
    ASSERT_TRUE(PumpUntil([&] { return batches == 1; }));
    analytics.LogEvent("second", JsonValue::MakeObject());  // the first batch is still out
    release = true;
    // A failed batch stays in the queue, so the count reaches 0 only when a later one has been
    // accepted.
    ASSERT_TRUE(PumpUntil([&] { return analytics.queuedCount() == 0; }));
    std::lock_guard<std::mutex> lock(mutex);
    // Both events travel in a single request: the failed one goes back together with the one
    // logged meanwhile. The lock above is needed because the stub's thread fills this list.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_NE(delivered[0].find("\"first\""), std::string::npos);
    EXPECT_NE(delivered[0].find("\"second\""), std::string::npos);
}

TEST_F(CloudServicesTest, AnEventOutOfTheIntakesBoundsIsDroppedAloneAndTheRestSurviveARestart) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url());
    CloudAnalytics& analytics = CloudAnalytics::GetInstance();
    Connect(UrlOf(server));
    JsonValue longText = JsonValue::MakeObject();
    longText.Set("body", std::string(1025, 'x'));
    JsonValue fine = JsonValue::MakeObject();
    // Exactly 1024 characters, the longest text that is accepted; the one above is a single
    // character longer.
    fine.Set("body", std::string(1024, 'x'));

    // Nobody is signed in yet: the events wait, and the run ends before they go out.
    analytics.LogEvent("before_restart", fine);
    analytics.LogEvent("too_long", longText);
    analytics.SetUserProperty("favourite_map", "ring");
    // The overlong event was dropped as it was logged, and the user property is not counted as an
    // event.
    EXPECT_EQ(analytics.queuedCount(), 1u);
    NewRun();
    Connect(UrlOf(server));
    ASSERT_TRUE(SignInAnonymously().ok);
    // Asks for the instance again: the earlier reference belongs to the run that NewRun ended and
    // must not be used any more.
    CloudAnalytics::GetInstance().LogEvent("after_restart", JsonValue::MakeObject());
    ASSERT_TRUE(PumpUntil([] { return CloudAnalytics::GetInstance().queuedCount() == 0; }));

    // Reads the events back from the database with the server's own command, so the test sees what
    // was really stored and not what the client believes it sent.
    const std::string events =
        server::test::RunServerCommand({"events", "--since", "2000-01-01T00:00:00Z", "--db", db.Url()});
    EXPECT_NE(events.find("\"before_restart\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"after_restart\""), std::string::npos) << events;
    // The property was set before the restart and before anyone signed in, so it too must have
    // been kept on disk.
    EXPECT_NE(events.find("\"favourite_map\":\"ring\""), std::string::npos) << events;
    EXPECT_EQ(events.find("too_long"), std::string::npos) << events;
}

TEST_F(CloudServicesTest, TheStoredAnalyticsQueueKeepsTheNewestEvents) {
    CloudAnalytics& analytics = CloudAnalytics::GetInstance();
    // With no server to take them, the events can only pile up in the queue.
    Connect("http://127.0.0.1:" + std::to_string(ClosedPort()));
    // Numbers run from 0 to kMaxQueued + 4. The five oldest, 0 to 4, have to make room, so 5 is
    // the first one kept.
    for (std::size_t i = 0; i < CloudAnalytics::kMaxQueued + 5; ++i) {
        JsonValue params = JsonValue::MakeObject();
        params.Set("n", static_cast<std::int64_t>(i));
        analytics.LogEvent("numbered", std::move(params));
    }
    NewRun();
    Connect("http://127.0.0.1:" + std::to_string(ClosedPort()));
    EXPECT_EQ(CloudAnalytics::GetInstance().queuedCount(), CloudAnalytics::kMaxQueued);
    std::ifstream file(dataDir.Path() / "analytics_queue.json");
    std::stringstream text;
    text << file.rdbuf();
    // The closing brace is part of the search text, so that 4 does not also match 40 or 41.
    EXPECT_EQ(text.str().find("{\"n\":4}"), std::string::npos);
    EXPECT_NE(text.str().find("{\"n\":5}"), std::string::npos);
}

TEST_F(CloudServicesTest, AQueueThatCannotBeStoredIsKeptInMemoryWithOneWarning) {
    CloudAnalytics& analytics = CloudAnalytics::GetInstance();
    std::vector<std::string> lines;
    const int listener = Log::AddListener([&](LogKind, const std::string& line) { lines.push_back(line); });
    {
        // The directory can't be written inside this scope, so storing the queue fails, while the
        // events still have to be counted in memory.
        ReadOnlyAccess readOnly(dataDir.Path());
        Connect("http://127.0.0.1:" + std::to_string(ClosedPort()));
        for (int i = 0; i < 3; ++i) {
            analytics.LogEvent("unstored", JsonValue::MakeObject());
        }
        EXPECT_EQ(analytics.queuedCount(), 3u);
    }
    // The listener writes to a local vector, so it is removed before that vector goes away.
    Log::RemoveListener(listener);
    // Three events were logged while storing was impossible, but the warning may appear once only.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("analytics queue could not be stored") != std::string::npos;
                            }),
              1);
}

}  // namespace
}  // namespace bumpfall::test
