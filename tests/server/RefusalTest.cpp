/*
 * Sends a table of bad requests and checks that each gets its status and error code without
 * altering stored data. Two accounts are set up once: A owns a profile and a leaderboard row, B
 * owns nothing. After every case all three places are read back, so a refusal that still wrote
 * something is pinned to the case that caused it. A second test covers the name limit on
 * multi-byte text.
 */
#include "server/ServerTest.h"

namespace bumpfall::server::test {
namespace {

using nlohmann::json;

struct Refusal {
    // Shown through SCOPED_TRACE when a case fails, so it should name the case clearly.
    const char* what;
    const char* method;
    const char* path;    // $A and $B stand for the two accounts' ids
    const char* caller;  // "A", "B", "none" or "bogus"
    // A std::string and not a pointer, because some bodies are joined together at start-up and
    // have to be owned by the table.
    std::string body;
    int status;
    const char* error;
};

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, as an empty text matches everywhere and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Left without its closing brace so that a case can either close it or add a field first. It has
// to stay above kRefusals, which copies it during static initialization, in order of definition.
const std::string kRow =
    R"({"username":"bob","trophy":9,"level":0,"countrycode":"us","timestamp":638000000000)";

// Each case should fail for its named reason alone. The requests made as B carry bodies that would
// suit the owner, so only the caller is wrong. The number cases sit just past the edge: 2147483648
// is one above the largest signed 32-bit value and -2147483649 one below the smallest. The unknown
// child comes with a valid coin of 1, so a write that kept the good half would turn the stored 5
// into 1.
const std::vector<Refusal> kRefusals = {
    {"no token", "PATCH", "/v1/db/userdata/$A", "none", R"({"coin":1})", 401, "unauthenticated"},
    {"unknown token", "PATCH", "/v1/db/userdata/$A", "bogus", R"({"coin":1})", 401, "invalid_token"},
    {"another account's profile write", "PATCH", "/v1/db/userdata/$A", "B", R"({"coin":1})", 403,
     "permission_denied"},
    {"another account's profile replace", "PUT", "/v1/db/userdata/$A", "B", R"({"coin":1})", 403,
     "permission_denied"},
    {"another account's profile read", "GET", "/v1/db/userdata/$A", "B", "", 403, "permission_denied"},
    {"another account's row", "PUT", "/v1/db/leaderboards/$A", "B", kRow + "}", 403, "permission_denied"},
    {"trophy as text", "PATCH", "/v1/db/userdata/$A", "A", R"({"trophy":"5"})", 400, "invalid_value"},
    {"trophy fractional", "PATCH", "/v1/db/userdata/$A", "A", R"({"trophy":1.5})", 400, "invalid_value"},
    {"trophy over 32 bits", "PATCH", "/v1/db/userdata/$A", "A", R"({"trophy":2147483648})", 400,
     "invalid_value"},
    {"coin under 32 bits", "PATCH", "/v1/db/userdata/$A", "A", R"({"coin":-2147483649})", 400,
     "invalid_value"},
    {"level as text", "PATCH", "/v1/db/userdata/$A", "A", R"({"level":"1"})", 400, "invalid_value"},
    {"name of 17 characters", "PATCH", "/v1/db/userdata/$A", "A", R"({"username":"abcdefghijklmnopq"})", 400,
     "invalid_value"},
    {"empty name", "PATCH", "/v1/db/userdata/$A", "A", R"({"username":""})", 400, "invalid_value"},
    {"name with a line break", "PATCH", "/v1/db/userdata/$A", "A", R"({"username":"a\nb"})", 400,
     "invalid_value"},
    {"country in upper case", "PATCH", "/v1/db/userdata/$A", "A", R"({"countrycode":"US"})", 400,
     "invalid_value"},
    {"country of three letters", "PATCH", "/v1/db/userdata/$A", "A", R"({"countrycode":"usa"})", 400,
     "invalid_value"},
    {"gamedata over its bound", "PATCH", "/v1/db/userdata/$A", "A",
     R"({"gamedata":")" + std::string(8193, 'x') + "\"}", 400, "invalid_value"},
    {"null child", "PATCH", "/v1/db/userdata/$A", "A", R"({"coin":null})", 400, "invalid_value"},
    {"unknown child", "PATCH", "/v1/db/userdata/$A", "A", R"({"coin":1,"gold":5})", 400, "invalid_value"},
    {"node not an object", "PUT", "/v1/db/userdata/$A", "A", R"([1,2])", 400, "invalid_value"},
    {"row without timestamp", "PUT", "/v1/db/leaderboards/$A", "A",
     R"({"username":"a","trophy":1,"level":0,"countrycode":"us"})", 400, "invalid_value"},
    {"row with an extra field", "PUT", "/v1/db/leaderboards/$A", "A", kRow + R"(,"coin":5})", 400,
     "invalid_value"},
    {"row with negative timestamp", "PUT", "/v1/db/leaderboards/$A", "A",
     R"({"username":"a","trophy":1,"level":0,"countrycode":"us","timestamp":-1})", 400, "invalid_value"},
    {"malformed JSON", "PATCH", "/v1/db/userdata/$A", "A", R"({"coin":)", 400, "malformed_json"},
    {"malformed row JSON", "PUT", "/v1/db/leaderboards/$A", "A", "{", 400, "malformed_json"},
    {"oversize body", "PUT", "/v1/db/userdata/$A", "A", R"({"gamedata":")" + std::string(70000, 'x') + "\"}",
     413, "body_too_large"},
    {"unknown path", "PATCH", "/v1/db/userdata2/$A", "A", R"({"coin":1})", 404, "not_found"},
    {"node path without id", "PATCH", "/v1/db/userdata/", "A", R"({"coin":1})", 404, "not_found"},
};

class RefusalTest : public ServerTest {};

TEST_P(RefusalTest, EveryRefusalHasItsStatusAndChangesNothing) {
    const auto server = StartServer();
    const Account a = server->SignInAnonymous();
    const Account b = server->SignInAnonymous();
    // These values differ from those in the cases (coin 5 against 1, "alice" against "bob"), so a
    // write that slipped through becomes visible.
    const json profile = {{"username", "alice"}, {"coin", 5}, {"trophy", 40}};
    const json row = {
        {"username", "alice"}, {"trophy", 40}, {"level", 0.0}, {"countrycode", "us"}, {"timestamp", 1}};
    ASSERT_EQ(server->SendJson("PUT", "/v1/db/userdata/" + a.uid, profile, a.accessToken).status, 200);
    ASSERT_EQ(server->SendJson("PUT", "/v1/db/leaderboards/" + a.uid, row, a.accessToken).status, 200);

    // All cases share one server and its data, so each relies on the one before having changed
    // nothing.
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.what);
        const std::string caller = r.caller;
        // "none" falls through to an empty token. The table expects different errors for the two:
        // unauthenticated for no token, invalid_token for one the server does not know.
        const std::string token = caller == "A"       ? a.accessToken
                                  : caller == "B"     ? b.accessToken
                                  : caller == "bogus" ? "bfa_not-a-token"
                                                      : "";
        const std::string path = Replace(Replace(r.path, "$A", a.uid), "$B", b.uid);
        const Reply reply = server->Send(r.method, path, r.body, token);
        EXPECT_EQ(reply.status, r.status) << reply.text;
        // The default of "" turns a missing field into a plain mismatch that prints the answer.
        EXPECT_EQ(reply.body.value("error", ""), r.error) << reply.text;
        EXPECT_FALSE(reply.body.value("message", "").empty());

        EXPECT_EQ(server->Send("GET", "/v1/db/userdata/" + a.uid, "", a.accessToken).body, profile);
        EXPECT_EQ(server->Send("GET", "/v1/db/leaderboards/" + a.uid, "", a.accessToken).body, row);
        // B never stores a profile, so null here means that no refused request created one under
        // B's id.
        EXPECT_TRUE(server->Send("GET", "/v1/db/userdata/" + b.uid, "", b.accessToken).body.is_null());
    }
}

TEST_P(RefusalTest, NameBoundCountsCharactersNotBytes) {
    const auto server = StartServer();
    const Account a = server->SignInAnonymous();
    // 16 code points, 48 bytes: a name the rename field takes.
    const std::string sixteen = "猫猫猫猫猫猫猫猫猫猫猫猫猫猫猫猫";
    EXPECT_EQ(
        server->SendJson("PATCH", "/v1/db/userdata/" + a.uid, {{"username", sixteen}}, a.accessToken).status,
        200);
    // One more character makes 17 code points, or 51 bytes, and crosses the limit that 48 bytes
    // did not.
    EXPECT_EQ(
        server->SendJson("PATCH", "/v1/db/userdata/" + a.uid, {{"username", sixteen + "猫"}}, a.accessToken)
            .status,
        400);
    // Read back to show that the longer name was refused whole, not cut to fit.
    EXPECT_EQ(server->Send("GET", "/v1/db/userdata/" + a.uid, "", a.accessToken).body["username"], sixteen);
}

BUMPFALL_ON_BOTH_BACKENDS(RefusalTest);

}  // namespace
}  // namespace bumpfall::server::test
