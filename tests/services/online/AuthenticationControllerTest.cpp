/*
 * Runs the sign-in component through launches, failures and Google linking. Some tests use a real
 * server process with its own database, others a stub whose replies the test decides. Each starts
 * the engine, adds the component and plays frames until a callback, a user id or a log line shows
 * that the asynchronous work is done. The data directory outlives a restart of the engine, so a
 * second Start finds the session of the first, unless the test deletes its file.
 */
#include "online/AuthenticationController.h"

#include <atomic>
#include <filesystem>

#include "online/FirebaseManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/online/OnlineFixture.h"

namespace bumpfall::test {
namespace {

using server::test::Backend;
using server::test::ServerProcess;
using server::test::TestDatabase;

// The sign-in component started as the game starts it; Start again to play the next launch.
class AuthenticationControllerTest : public OnlineFixture {
protected:
    // Every call builds a new engine and a new component, so a test that starts twice must take
    // the returned component again and drop the old one.
    AuthenticationController& Start(const std::string& url) {
        StartEngine(url);
        return *GameObject::Create("AuthenticationController")->AddComponent<AuthenticationController>();
    }
};

TEST_F(AuthenticationControllerTest, OneAnonymousUserOnFirstStartRestoredOnTheNext) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url());
    AuthenticationController* auth = &Start(UrlOf(server));
    ASSERT_TRUE(PlayUntil([&] { return Logged("SignInAnonymouslyAsync User signed in successfully"); }));
    const std::string uid = auth->GetUserId().value_or("");
    EXPECT_TRUE(Logged("cvnlog AuthenticationManager: Not Loggined: "));
    EXPECT_TRUE(Logged("SignInAnonymouslyAsync User signed in successfully: UserId: " + uid));
    EXPECT_FALSE(auth->IsSignedInGoogle());

    auth = &Start(UrlOf(server));
    ASSERT_TRUE(PlayUntil([&] { return auth->GetUserId().has_value(); }));
    // The same id after a restart means the session was read back from disk and no second user was
    // created.
    EXPECT_EQ(auth->GetUserId(), uid);
    EXPECT_TRUE(Logged("cvnlog AuthenticationManager: Loggined: " + uid));
    // The server's log covers both launches, so one request in total proves that the second launch
    // did not sign up again.
    EXPECT_EQ(CountOf(server.Log(), "/v1/auth/anonymous"), 1u);
}

TEST_F(AuthenticationControllerTest, FailedAnonymousSignInIsRetriedEveryTwoSeconds) {
    StubServer stub;
    // The stub answers on threads of its own while the test plays frames, so both values shared
    // with its handlers are atomic.
    std::atomic<bool> online{false};
    std::atomic<int> attempts{0};
    stub.server.Get("/healthz", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"status":"ok"})", "application/json");
    });
    stub.server.Post("/v1/auth/anonymous", [&](const httplib::Request&, httplib::Response& res) {
        ++attempts;
        if (!online) {
            res.status = 503;
            return;
        }
        res.set_content(R"({"uid":"u1","accessToken":"a","refreshToken":"r","isNewAccount":true})",
                        "application/json");
    });
    stub.server.Get("/v1/auth/me", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"uid":"u1","isAnonymous":true,"providers":[]})", "application/json");
    });
    AuthenticationController& auth = Start(stub.Url());

    ASSERT_TRUE(PlayUntil([&] { return attempts == 2; }));
    EXPECT_TRUE(Logged("SignInAnonymouslyAsync encountered an error: http_503"));
    const float firstRetry = Time::time();
    EXPECT_FALSE(auth.GetUserId().has_value());
    online = true;
    ASSERT_TRUE(PlayUntil([&] { return auth.GetUserId().has_value(); }));
    EXPECT_EQ(attempts, 3);
    EXPECT_GE(Time::time() - firstRetry, 2.0f);
}

TEST_F(AuthenticationControllerTest, AGoogleNameTheStoreRefusesIsKeptForTheRun) {
    StubServer stub;
    AuthenticationController& auth = Start(stub.Url());
    PlayerPrefs::Close();  // every write is refused from here on, as on a full disk
    // The result is built by hand and passed straight to the handler, so the test needs no Google
    // account and no sign-in reply from the stub.
    GoogleSignInResult result;
    result.status = GoogleSignInResult::Status::Succeeded;
    result.idToken = "id-token";
    result.displayName = "Dev Player";
    EXPECT_NO_THROW(auth.OnAuthenticationFinished(result));
    // The failed write is logged and not thrown, and the name stays in the component's field for
    // as long as it runs.
    EXPECT_EQ(auth.googleDisplayName, "Dev Player");
    EXPECT_TRUE(Logged("Google name not stored"));
}

TEST_F(AuthenticationControllerTest, GoogleLinkKeepsTheUserAndAnotherDeviceSwitchesToIt) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url(), {"--dev-issuer"});
    UseDevGoogleAccount(server, "Dev Player");
    int successes = 0;
    // Records the order of the callbacks, since a merge has to come before the success that
    // reports the finished sign-in.
    std::vector<std::string> order;

    AuthenticationController* auth = &Start(UrlOf(server));
    ASSERT_TRUE(PlayUntil([&] { return auth->GetUserId().has_value(); }));
    const std::string first = *auth->GetUserId();
    auth->eventResolveConflict = [&] { order.push_back("merge"); };
    auth->SignInWithGoogle([&] {
        order.push_back("success");
        ++successes;
    });
    ASSERT_TRUE(PlayUntil([&] { return successes == 1; }));
    EXPECT_EQ(auth->GetUserId(), first);
    // Linking a Google account that has no user yet keeps the anonymous user, so there is nothing
    // to merge and the conflict callback must stay silent.
    EXPECT_EQ(order, std::vector<std::string>{"success"});
    std::string name;
    EXPECT_TRUE(auth->IsSignedInGoogle(name));
    EXPECT_EQ(name, "Dev Player");

    // Already linked: nothing happens.
    auth->SignInWithGoogle([&] { ++successes; });
    ASSERT_TRUE(PlayUntil([&] { return Logged("OnAuthenticationFinished: Already login with google"); }));
    // The callback is not run for an account that is already linked, so the count stays at 1 and
    // callers can't wait for it.
    EXPECT_EQ(successes, 1);

    // A second device: a new anonymous user, then the same Google account.
    std::filesystem::remove(dataDir.Path() / "cloud_session.json");
    auth = &Start(UrlOf(server));
    ASSERT_TRUE(PlayUntil([&] { return auth->GetUserId().has_value(); }));
    // Without the session file the launch signs up afresh, which stands for a second device
    // although the directory is the same.
    EXPECT_NE(auth->GetUserId(), first);
    order.clear();
    auth->eventResolveConflict = [&] { order.push_back("merge"); };
    auth->SignInWithGoogle([&] { order.push_back("success"); });
    ASSERT_TRUE(PlayUntil([&] { return order.size() == 2; }));
    // The local profile belongs to the new user until the switch, so the merge is asked for first
    // and success is reported after it.
    EXPECT_EQ(order, (std::vector<std::string>{"merge", "success"}));
    EXPECT_EQ(auth->GetUserId(), first);
    // Linking is tried first. The switch to the existing user follows when the server answers that
    // the Google account is taken.
    EXPECT_TRUE(Logged("LinkAnonymousWithGoogle encountered an error: credential_already_in_use"));

    // Signing out of Google keeps the user.
    auth->SignOutFromGoogle();
    ASSERT_TRUE(PlayUntil([&] { return !auth->IsSignedInGoogle(); }));
    EXPECT_EQ(auth->GetUserId(), first);
    EXPECT_FALSE(auth->IsSignedInGoogle(name));
    // Without a Google account the name comes back as the text null and not as an empty string.
    EXPECT_EQ(name, "null");
}

}  // namespace
}  // namespace bumpfall::test
