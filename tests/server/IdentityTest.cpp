/*
 * Drives the sign-in endpoints of a real server over HTTP: anonymous accounts, linking and
 * unlinking a Google account, refreshing, signing out and the development issuer's code flow. Most
 * tests start from an anonymous account and carry its access token through the later calls. Google
 * ID tokens come from the server's own development issuer, which has to be switched on with
 * --dev-issuer. A test starts its own server, so the same Google subject can be used in several
 * tests.
 */
#include "TokenCrypto.h"
#include "server/ServerTest.h"
#include "support/WaitUntil.h"

#include <signal.h>

#include <chrono>
#include <thread>

namespace bumpfall::server::test {
namespace {

using nlohmann::json;

class IdentityTest : public ServerTest {};

// Asks the server rather than trusting an earlier reply, so it shows what is stored now. The
// account's access token must still be valid.
json Providers(const ServerProcess& server, const Account& account) {
    return server.Send("GET", "/v1/auth/me", "", account.accessToken).body["providers"];
}

TEST_P(IdentityTest, LinkingAGoogleAccountOfAnotherAccountIsAConflict) {
    const auto server = StartServer({"--dev-issuer"});
    const Account a = server->SignInAnonymous();
    const Account b = server->SignInAnonymous();
    // The same token serves for the link, the conflict and the sign-in, so all three concern one
    // Google subject.
    const std::string google1 = server->DevIdToken("google-user-1");

    const Reply linked = server->SendJson("POST", "/v1/auth/link", {{"idToken", google1}}, a.accessToken);
    ASSERT_EQ(linked.status, 200) << linked.text;
    // The whole body is compared, so an extra field would fail the test too.
    EXPECT_EQ(linked.body, json({{"uid", a.uid}, {"isAnonymous", false}, {"providers", {"google.com"}}}));

    const Reply conflict = server->SendJson("POST", "/v1/auth/link", {{"idToken", google1}}, b.accessToken);
    EXPECT_EQ(conflict.status, 409);
    EXPECT_EQ(conflict.body["error"], "credential_already_in_use");
    // The refused link must leave nothing behind on the second account.
    EXPECT_EQ(Providers(*server, b), json::array());

    // Signing in with that Google account switches to the account that owns it.
    const Reply signIn = server->SendJson("POST", "/v1/auth/google", {{"idToken", google1}});
    ASSERT_EQ(signIn.status, 200);
    EXPECT_EQ(signIn.body["uid"], a.uid);
    EXPECT_EQ(signIn.body["isNewAccount"], false);
    // Uses the new access token to show that the session really belongs to the first account, not
    // just that the reply names it.
    EXPECT_EQ(server->Send("GET", "/v1/auth/me", "", signIn.body["accessToken"]).body["uid"], a.uid);

    // A second Google account cannot join the first one on the same account.
    const Reply second = server->SendJson("POST", "/v1/auth/link",
                                          {{"idToken", server->DevIdToken("google-user-2")}}, a.accessToken);
    EXPECT_EQ(second.status, 409);
    EXPECT_EQ(second.body["error"], "provider_already_linked");

    // An unknown Google account signs in to a new account.
    const Reply fresh =
        server->SendJson("POST", "/v1/auth/google", {{"idToken", server->DevIdToken("google-user-3")}});
    EXPECT_EQ(fresh.body["isNewAccount"], true);
    EXPECT_NE(fresh.body["uid"], a.uid);
}

TEST_P(IdentityTest, UnlinkKeepsTheAccountAndLinkingAgainReturnsToIt) {
    const auto server = StartServer({"--dev-issuer"});
    const Account a = server->SignInAnonymous();
    const std::string google = server->DevIdToken("google-user-1");
    ASSERT_EQ(server->SendJson("POST", "/v1/auth/link", {{"idToken", google}}, a.accessToken).status, 200);
    // Written while the account is linked, so that the read after unlinking shows the data stayed
    // with the account.
    ASSERT_EQ(server->SendJson("PATCH", "/v1/db/userdata/" + a.uid, {{"coin", 9}}, a.accessToken).status,
              200);

    const Reply unlinked =
        server->SendJson("POST", "/v1/auth/unlink", {{"providerId", "google.com"}}, a.accessToken);
    ASSERT_EQ(unlinked.status, 200);
    EXPECT_EQ(unlinked.body["isAnonymous"], true);
    // A second unlink finds nothing to remove and is an error, not a silent success.
    EXPECT_EQ(server->SendJson("POST", "/v1/auth/unlink", {{"providerId", "google.com"}}, a.accessToken)
                  .body["error"],
              "not_linked");
    // The access token from before the link still works here: neither linking nor unlinking ends
    // the session.
    EXPECT_EQ(server->Send("GET", "/v1/db/userdata/" + a.uid, "", a.accessToken).body["coin"], 9);

    const Reply relinked = server->SendJson("POST", "/v1/auth/link", {{"idToken", google}}, a.accessToken);
    EXPECT_EQ(relinked.status, 200);
    // Unlinking freed the Google account and linking bound it again, so signing in with it leads
    // back to the same uid and not to a new account.
    EXPECT_EQ(server->SendJson("POST", "/v1/auth/google", {{"idToken", google}}).body["uid"], a.uid);
}

TEST_P(IdentityTest, BadIdTokensAreRefused) {
    // Without any skew, a token made for one second is refused as soon as it has expired.
    const auto server = StartServer({"--dev-issuer", "--clock-skew-seconds", "0"});
    const std::string valid = server->DevIdToken("google-user-1");
    const std::string expiring = server->DevIdToken("google-user-1", 1);
    // Token times are whole seconds, so one second of sleep could end exactly on the expiry. A
    // token issued at 10 expires at 11, and after 2.1 seconds the clock reads at least 12.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    std::string tampered = valid;
    // Flips one bit in the fifth character of the payload, leaving the signature as it was.
    tampered[tampered.find('.') + 5] ^= 1;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"garbage", "invalid_id_token"},
        {valid.substr(0, valid.rfind('.')), "invalid_id_token"},
        {tampered, "invalid_id_token"},
        {expiring, "id_token_expired"},
    };
    for (const auto& [token, error] : cases) {
        const Reply reply = server->SendJson("POST", "/v1/auth/google", {{"idToken", token}});
        EXPECT_EQ(reply.status, 401) << token;
        EXPECT_EQ(reply.body["error"], error) << reply.text;
    }
    // A body without idToken is a malformed request and gets 400, while a token that fails
    // verification gets 401.
    EXPECT_EQ(server->SendJson("POST", "/v1/auth/google", {{"token", valid}}).status, 400);
}

TEST_P(IdentityTest, DevIssuerRunsTheDesktopCodeFlowWithPkce) {
    const auto server = StartServer({"--dev-issuer"});
    const std::string verifier = "a-long-random-code-verifier-of-the-desktop-client-0123456789";
    // This is the S256 method of PKCE: the client sends the hash first and shows the verifier only
    // when it redeems the code.
    const std::string challenge = Base64UrlEncode(Sha256Bytes(verifier));
    const std::string redirect = "http://127.0.0.1:5555/callback";
    const auto authorize = [&](const std::string& redirectUri) {
        return server->Send("GET", "/dev/authorize?client_id=bumpfall-dev&response_type=code&redirect_uri=" +
                                       redirectUri + "&code_challenge=" + challenge +
                                       "&code_challenge_method=S256&state=st-1&login_hint=tester");
    };
    // Takes the text between "code=" and the next "&", so "callback?code=abc&state=st-1" gives
    // "abc". If no "&" follows, substr stops at the end of the string.
    const auto codeOf = [](const Reply& reply) {
        const auto at = reply.location.find("code=") + 5;
        return reply.location.substr(at, reply.location.find('&', at) - at);
    };
    // The token endpoint takes a form, not JSON, so the content type is given explicitly. The
    // empty argument before it is the access token, which this call does not need.
    const auto redeem = [&](const std::string& code, const std::string& codeVerifier) {
        return server->Send("POST", "/dev/token",
                            "grant_type=authorization_code&code=" + code + "&redirect_uri=" + redirect +
                                "&code_verifier=" + codeVerifier,
                            "", "application/x-www-form-urlencoded");
    };

    const Reply first = authorize(redirect);
    ASSERT_EQ(first.status, 302);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // location begins with the redirect address.
    EXPECT_EQ(first.location.rfind(redirect + "?code=", 0), 0u) << first.location;
    EXPECT_NE(first.location.find("&state=st-1"), std::string::npos);
    EXPECT_EQ(redeem(codeOf(first), "another-verifier").status, 400);
    EXPECT_EQ(redeem(codeOf(first), verifier).status, 400);  // a code is spent by any attempt

    const Reply second = authorize(redirect);
    const Reply token = redeem(codeOf(second), verifier);
    ASSERT_EQ(token.status, 200) << token.text;
    // The ID token from the code flow has to be accepted like any other, and its subject is new to
    // this server, hence a new account.
    const Reply signIn = server->SendJson("POST", "/v1/auth/google", {{"idToken", token.body["id_token"]}});
    EXPECT_EQ(signIn.status, 200);
    EXPECT_EQ(signIn.body["isNewAccount"], true);
    // A successful redemption also spends the code.
    EXPECT_EQ(redeem(codeOf(second), verifier).status, 400);

    // A foreign redirect address gets 400 instead of a 302, so no code is sent there.
    EXPECT_EQ(authorize("https://elsewhere.example/callback").status, 400);
}

TEST_P(IdentityTest, GoogleSignInIsUnavailableWithoutAnIssuer) {
    const auto server = StartServer();
    // With no issuer configured the endpoint still exists but answers 503, whereas the development
    // route below is not there at all.
    EXPECT_EQ(server->SendJson("POST", "/v1/auth/google", {{"idToken", "x.y.z"}}).status, 503);
    EXPECT_EQ(server->Send("POST", "/dev/id-token", R"({"sub":"x"})").status, 404);
}

TEST_P(IdentityTest, RefreshRotatesAndSignOutRevokes) {
    const auto server = StartServer();
    const Account a = server->SignInAnonymous();
    const Reply refreshed = server->SendJson("POST", "/v1/auth/refresh", {{"refreshToken", a.refreshToken}});
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_EQ(refreshed.body["uid"], a.uid);
    const std::string access = refreshed.body["accessToken"];

    // Replays of the spent refresh token are the session family's test.
    EXPECT_EQ(server->Send("GET", "/v1/auth/me", "", a.accessToken).status, 401);
    EXPECT_EQ(server->Send("GET", "/v1/auth/me", "", access).status, 200);

    ASSERT_EQ(server->Send("POST", "/v1/auth/signout", "{}", access).status, 200);
    EXPECT_EQ(server->Send("GET", "/v1/auth/me", "", access).status, 401);
    // Signing out has to end the refresh token as well, or the session could be brought back with
    // it.
    EXPECT_EQ(server->SendJson("POST", "/v1/auth/refresh", {{"refreshToken", refreshed.body["refreshToken"]}})
                  .status,
              401);
}

TEST_P(IdentityTest, SessionsSurviveARestart) {
    auto server = StartServer();
    const Account a = server->SignInAnonymous();
    EXPECT_EQ(server->Stop(SIGTERM), 0) << "SIGTERM ends the server with exit status 0";
    server->Start();
    // Both tokens were issued by the previous process, so the sessions cannot live in its memory
    // alone.
    EXPECT_EQ(server->Send("GET", "/v1/auth/me", "", a.accessToken).body["uid"], a.uid);
    EXPECT_EQ(server->SendJson("POST", "/v1/auth/refresh", {{"refreshToken", a.refreshToken}}).status, 200);
}

TEST_P(IdentityTest, ExpiredAccessTokenIsRefusedAndRefreshable) {
    const auto server = StartServer({"--access-token-seconds", "2"});
    const Account a = server->SignInAnonymous();
    // Must be done within the two seconds the access token lives.
    ASSERT_EQ(server->SendJson("PUT", "/v1/db/userdata/" + a.uid, {{"coin", 1}}, a.accessToken).status, 200);

    bumpfall::test::WaitUntil(
        [&] { return server->Send("GET", "/v1/auth/me", "", a.accessToken).status != 200; },
        std::chrono::seconds(10), {}, std::chrono::milliseconds(100));
    const Reply refused = server->SendJson("PATCH", "/v1/db/userdata/" + a.uid, {{"coin", 2}}, a.accessToken);
    EXPECT_EQ(refused.status, 401);
    // The separate error tells a client that a refresh will help. The read at the end shows that
    // the refused write changed nothing: coin is still 1.
    EXPECT_EQ(refused.body["error"], "token_expired");

    const Reply refreshed = server->SendJson("POST", "/v1/auth/refresh", {{"refreshToken", a.refreshToken}});
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_EQ(server->Send("GET", "/v1/db/userdata/" + a.uid, "", refreshed.body["accessToken"]).body,
              json({{"coin", 1}}));
}

// A TEST_P suite runs only once it is instantiated, so the tests above depend on this line.
BUMPFALL_ON_BOTH_BACKENDS(IdentityTest);

}  // namespace
}  // namespace bumpfall::server::test
