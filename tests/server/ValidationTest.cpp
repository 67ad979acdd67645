/*
 * Sends badly typed fields, texts with NUL and misleading names to a running server, and checks
 * both the refusal and that nothing was stored. SetUp signs one account in and stores its profile,
 * the cases go through Send, and ExpectUnchanged compares the stored state with that starting
 * point. A test therefore makes its successful writes only after ExpectUnchanged.
 */
#include "server/ServerTest.h"

namespace bumpfall::server::test {
namespace {

using nlohmann::json;

class ValidationTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // GTEST_SKIP in the base returns from the base SetUp only, so this one would carry on and
        // use a null database.
        if (!database) {
            return;
        }
        // The flag opens the /dev/id-token route and the variable sets the admin token; the case
        // tables use both.
        server = StartServer({"--dev-issuer"}, {{"BUMPFALL_ADMIN_TOKEN", kAdmin}});
        a = server->SignInAnonymous();
        ASSERT_EQ(server->SendJson("PUT", "/v1/db/userdata/" + a.uid, kProfile, a.accessToken).status, 200);
    }

    // Sends `body` as it stands, with the caller's token ("A", "admin" or none).
    Reply Send(const std::string& method, std::string path, const std::string& body,
               const std::string& caller) {
        // The case tables are written before the uid is known, so $A stands for it:
        // /v1/db/userdata/$A becomes the path of this account's own profile. Only the first $A is
        // replaced.
        if (const size_t at = path.find("$A"); at != std::string::npos) {
            path.replace(at, 2, a.uid);
        }
        // Another caller name, such as the empty one, gives an empty token, and then no
        // Authorization header is sent.
        const std::string token = caller == "A" ? a.accessToken : caller == "admin" ? kAdmin : "";
        return server->Send(method, path, body, token);
    }

    // Nothing a refusal touched has changed.
    void ExpectUnchanged() {
        EXPECT_EQ(server->Send("GET", "/v1/db/userdata/" + a.uid, "", a.accessToken).body, kProfile);
        EXPECT_TRUE(server->Send("GET", "/v1/db/leaderboards/" + a.uid, "", a.accessToken).body.is_null());
        EXPECT_EQ(server->Send("GET", "/v1/config").body["values"], json::object());
        // Events are read by a separate run of the server program on the same database, while the
        // server itself is still up.
        EXPECT_EQ(RunServerCommand({"events", "--since", "0", "--db", database->Url()}), "");
    }

    static constexpr const char* kAdmin = "studio-secret";
    // gamedata is a string that happens to hold JSON, which is why the cases below expect an
    // object there to be refused.
    const json kProfile = {{"username", "alice"}, {"coin", 5}, {"gamedata", "{}"}};
    // As a member of the derived class it is destroyed before the base's database, so the server
    // has stopped by the time its database is removed.
    std::unique_ptr<ServerProcess> server;
    Account a;
};

// One request and the error code expected with its 400. body is a std::string because some rows
// join it from kRowStart and an ending.
struct Case {
    const char* method;
    const char* path;
    const char* caller;
    std::string body;
    const char* error;
};

// Left open after the username key, so a case adds the value and the closing brace: with 7} the
// row is complete and valid except for a number as the name.
const std::string kRowStart = R"({"trophy":1,"level":0,"countrycode":"us","timestamp":1,"username":)";

TEST_P(ValidationTest, WrongTypedFieldsAreRefusedWith400OnEveryRoute) {
    // Sign-in and dev routes answer invalid_request, while profile, leaderboard and analytics
    // fields answer invalid_value; the config route uses the first when values is no object and
    // the second for a wrong value inside it. The event time 18446744073709551615 is 2^64 - 1,
    // which does not fit int64_t and has to be refused, not wrapped to -1.
    const std::vector<Case> cases = {
        {"POST", "/v1/auth/unlink", "A", R"({"providerId":5})", "invalid_request"},
        {"POST", "/v1/auth/unlink", "A", R"({"providerId":null})", "invalid_request"},
        {"POST", "/v1/auth/unlink", "A", R"({"providerId":["google.com"]})", "invalid_request"},
        {"POST", "/v1/auth/unlink", "A", R"("google.com")", "invalid_request"},
        {"POST", "/v1/auth/google", "", R"({"idToken":5})", "invalid_request"},
        {"POST", "/v1/auth/google", "", R"([])", "invalid_request"},
        {"POST", "/v1/auth/link", "A", R"({"idToken":{}})", "invalid_request"},
        {"POST", "/v1/auth/refresh", "", R"({"refreshToken":true})", "invalid_request"},
        {"POST", "/v1/auth/refresh", "", R"(7)", "invalid_request"},
        {"PATCH", "/v1/db/userdata/$A", "A", R"({"username":5})", "invalid_value"},
        {"PATCH", "/v1/db/userdata/$A", "A", R"({"gamedata":{}})", "invalid_value"},
        {"PATCH", "/v1/db/userdata/$A", "A", R"({"countrycode":true})", "invalid_value"},
        {"PUT", "/v1/db/userdata/$A", "A", R"("alice")", "invalid_value"},
        {"PUT", "/v1/db/leaderboards/$A", "A", kRowStart + "7}", "invalid_value"},
        {"PUT", "/v1/db/leaderboards/$A", "A",
         R"({"username":"a","trophy":1,"level":0,"countrycode":"us","timestamp":"1"})", "invalid_value"},
        {"PATCH", "/v1/admin/config", "admin", R"({"values":"EnableReward"})", "invalid_request"},
        {"PATCH", "/v1/admin/config", "admin", R"({"values":{"EnableReward":"yes"}})", "invalid_value"},
        {"PATCH", "/v1/admin/config", "admin", R"({"values":{"update_mode":1.5}})", "invalid_value"},
        {"POST", "/v1/analytics/events", "A", R"({"events":"x"})", "invalid_value"},
        {"POST", "/v1/analytics/events", "A", R"({"events":[{"name":5}]})", "invalid_value"},
        {"POST", "/v1/analytics/events", "A", R"({"events":[{"name":"a","params":[]}]})", "invalid_value"},
        {"POST", "/v1/analytics/events", "A", R"({"events":[{"name":"a","params":{"p":[1]}}]})",
         "invalid_value"},
        {"POST", "/v1/analytics/events", "A", R"({"events":[{"name":"a","time":"1"}]})", "invalid_value"},
        {"POST", "/v1/analytics/events", "A", R"({"events":[{"name":"a","time":18446744073709551615}]})",
         "invalid_value"},
        {"POST", "/v1/analytics/events", "A", R"({"userProperties":{"p":5}})", "invalid_value"},
        {"POST", "/dev/id-token", "", R"({"sub":5})", "invalid_request"},
        {"POST", "/dev/id-token", "", R"({"sub":"s","name":5})", "invalid_request"},
        {"POST", "/dev/id-token", "", R"({"sub":"s","email":[]})", "invalid_request"},
        {"POST", "/dev/id-token", "", R"({"sub":"s","expiresIn":"60"})", "invalid_request"},
        {"POST", "/dev/id-token", "", R"(["s"])", "invalid_request"},
    };
    for (const Case& c : cases) {
        const Reply reply = Send(c.method, c.path, c.body, c.caller);
        EXPECT_EQ(reply.status, 400) << c.method << " " << c.path << " " << c.body << ": " << reply.text;
        EXPECT_EQ(reply.body.value("error", ""), c.error) << c.method << " " << c.path << " " << c.body;
    }
    // One check after the loop covers all cases, since a write by any of them would still show.
    ExpectUnchanged();
    EXPECT_EQ(server->Log().find("failure in"), std::string::npos) << "no request may fail inside";
}

TEST_P(ValidationTest, TextsHoldingNulAreRefusedAndNothingIsStored) {
    const std::vector<Case> cases = {
        {"PATCH", "/v1/db/userdata/$A", "A", R"({"gamedata":"{}\u0000{\"coin\":9}"})", "invalid_value"},
        {"PATCH", "/v1/db/userdata/$A", "A", R"({"username":"al\u0000ice"})", "invalid_value"},
        {"PUT", "/v1/db/userdata/$A", "A", R"({"username":"alice","gamedata":"\u0000"})", "invalid_value"},
        {"PUT", "/v1/db/leaderboards/$A", "A", kRowStart + R"("bob\u0000by"})", "invalid_value"},
        {"PATCH", "/v1/admin/config", "admin", R"({"values":{"new_version":"5.4\u0000.1"}})",
         "invalid_value"},
        {"PATCH", "/v1/admin/config", "admin", R"({"values":{"new_version\u0000x":"5.5"}})", "invalid_value"},
        {"POST", "/v1/analytics/events", "A", R"({"events":[{"name":"a","params":{"p":"x\u0000y"}}]})",
         "invalid_value"},
        {"POST", "/v1/analytics/events", "A", R"({"userProperties":{"p":"\u0000"}})", "invalid_value"},
        {"POST", "/v1/auth/refresh", "", R"({"refreshToken":"bfr_\u0000"})", "invalid_value"},
        {"POST", "/dev/id-token", "", R"({"sub":"google-user\u0000other"})", "invalid_value"},
    };
    for (const Case& c : cases) {
        const Reply reply = Send(c.method, c.path, c.body, c.caller);
        EXPECT_EQ(reply.status, 400) << c.path << " " << c.body << ": " << reply.text;
        EXPECT_EQ(reply.body.value("error", ""), c.error) << c.path << " " << c.body;
    }
    // Has to run before the row is stored below, because it expects the account to have no
    // leaderboard row.
    ExpectUnchanged();
    // A path holding NUL names no row, not even the one its text before the NUL names.
    ASSERT_EQ(Send("PUT", "/v1/db/leaderboards/$A", kRowStart + R"("alice"})", "A").status, 200);
    EXPECT_TRUE(Send("GET", "/v1/db/leaderboards/$A%00x", "", "A").body.is_null());
}

TEST_P(ValidationTest, NamesThatHideReorderOrShowNothingAreRefused) {
    // The first eight hold a direction override, a zero-width space, an isolate, a tag character,
    // line and paragraph separators and two noncharacters. The last four show nothing: spaces, an
    // ideographic space, combining marks with no base letter, and Hangul fillers.
    const std::vector<std::string> names = {
        "evil\u202Etxt", "zero\u200Bwidth", "\u2066isolate", "tag\U000E0041",
        "line\u2028sep", "para\u2029sep",   "non\uFDD0char", "\uFFFE",
        "   ",           "\u3000",          "\u0301\u0308",  "\u3164\u3164",
    };
    // Both the profile and the leaderboard row carry a username, so each name is tried on both
    // routes.
    for (const std::string& name : names) {
        const Reply node =
            server->SendJson("PATCH", "/v1/db/userdata/" + a.uid, {{"username", name}}, a.accessToken);
        EXPECT_EQ(node.status, 400) << name;
        EXPECT_EQ(node.body.value("error", ""), "invalid_value") << name;
        // The other fields are valid, so only the name can cause the 400.
        const json row = {
            {"username", name}, {"trophy", 1}, {"level", 0}, {"countrycode", "us"}, {"timestamp", 1}};
        EXPECT_EQ(server->SendJson("PUT", "/v1/db/leaderboards/" + a.uid, row, a.accessToken).status, 400)
            << name;
    }
    ExpectUnchanged();
    // Spaces and a combining mark are fine once there is a letter to see, so the rule is about the
    // whole name and not about those characters. It comes last because it changes the profile.
    EXPECT_EQ(
        server->SendJson("PATCH", "/v1/db/userdata/" + a.uid, {{"username", " e\u0301 "}}, a.accessToken)
            .status,
        200);
}

BUMPFALL_ON_BOTH_BACKENDS(ValidationTest);

}  // namespace
}  // namespace bumpfall::server::test
