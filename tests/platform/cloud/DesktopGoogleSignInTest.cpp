/*
 * Signs in through the desktop flow against a real server process that also plays the token issuer
 * under /dev, with a small HTTP client in place of the browser. One test carries the resulting
 * token on into CloudAuth; the other checks how a run ends when the flow cannot finish.
 */
#include "platform/cloud/DesktopGoogleSignIn.h"

#include "platform/cloud/CloudFixture.h"

namespace bumpfall::test {
namespace {

using server::test::Backend;
using server::test::ServerProcess;
using server::test::TestDatabase;

// Stands in for the player's browser: follows the issuer's redirect back to the game's listener.
bool FollowInBrowser(const std::string& url) {
    const size_t pathStart = url.find('/', std::string("http://").size());
    httplib::Client browser(url.substr(0, pathStart));
    browser.set_follow_location(true);
    const auto result = browser.Get(url.substr(pathStart).c_str());
    return result && result->status == 200;
}

class DesktopGoogleSignInTest : public CloudFixture {};

TEST_F(DesktopGoogleSignInTest, CodeFlowWithPkceGivesATokenTheServerAccepts) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url(), {"--dev-issuer"});
    const DesktopGoogleSignInSettings settings{UrlOf(server) + "/dev", "bumpfall-dev", "", 10};

    const GoogleSignInResult result = DesktopGoogleSignIn::Run(settings, FollowInBrowser);
    ASSERT_EQ(result.status, GoogleSignInResult::Status::Succeeded)
        << result.statusName << " " << result.message;
    EXPECT_FALSE(result.idToken.empty());

    Connect(UrlOf(server));
    std::optional<AuthResult> signedIn;
    CloudAuth::GetInstance().SignInWithIdToken(result.idToken, [&](const AuthResult& r) { signedIn = r; });
    // The callback writes to a local through a reference, so the test pumps until the answer has
    // arrived.
    ASSERT_TRUE(PumpUntil([&] { return signedIn.has_value(); }));
    EXPECT_TRUE(signedIn->ok) << signedIn->error;
    EXPECT_EQ(CloudAuth::GetInstance().CurrentUser()->Providers, std::vector<std::string>{"google.com"});
}

TEST_F(DesktopGoogleSignInTest, NoBrowserOrNoIssuerFailsAndAnAbandonedSignInIsCancelled) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url(), {"--dev-issuer"});
    const DesktopGoogleSignInSettings settings{UrlOf(server) + "/dev", "bumpfall-dev", "", 1};

    EXPECT_EQ(DesktopGoogleSignIn::Run({"", "", "", 1}, FollowInBrowser).status,
              GoogleSignInResult::Status::Failed);
    EXPECT_EQ(DesktopGoogleSignIn::Run(settings, [](const std::string&) { return false; }).status,
              GoogleSignInResult::Status::Failed);
    // The launcher claims success but nobody visits the URL, so no redirect arrives and Run has to
    // give up by itself.
    EXPECT_EQ(DesktopGoogleSignIn::Run(settings, [](const std::string&) { return true; }).status,
              GoogleSignInResult::Status::Cancelled);
}

}  // namespace
}  // namespace bumpfall::test
