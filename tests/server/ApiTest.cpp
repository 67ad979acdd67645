/*
 * Drives a running server over HTTP and checks the status codes and bodies a client depends on:
 * profile nodes, the leaderboard, remote config, analytics, the country lookup and the request
 * limits. Most tests sign in anonymously, write with the access token they get back and read the
 * result through the same API. Stored events are read back with the server's export command
 * instead, on the same database. Each test starts its own server, and the backend comes from the
 * suite's parameter.
 */
#include "server/ServerTest.h"

#include <sstream>

namespace bumpfall::server::test {
namespace {

using nlohmann::json;

class ApiTest : public ServerTest {};

// The game data is a string that happens to contain JSON. It must come back as that same string,
// not as a parsed object.
const json kProfile = {{"username", "player0427"},
                       {"trophy", 120},
                       {"level", 0.0},
                       {"coin", 350},
                       {"countrycode", "us"},
                       {"gamedata", R"({"skinIdUse":"00"})"}};

TEST_P(ApiTest, ProfileNodeIsReadWrittenWholeAndUpdatedByChild) {
    const auto server = StartServer();
    const Account a = server->SignInAnonymous();
    const std::string path = "/v1/db/userdata/" + a.uid;

    // Reading a node that was never written is not an error: the answer is JSON null.
    EXPECT_TRUE(server->Send("GET", path, "", a.accessToken).body.is_null());
    ASSERT_EQ(server->SendJson("PUT", path, kProfile, a.accessToken).status, 200);
    EXPECT_EQ(server->Send("GET", path, "", a.accessToken).body, kProfile);

    // Only the two named children change: coin goes from 350 to 850 and trophy from 120 to 137.
    // The expected value is the old profile with just these two replaced, so a lost or altered
    // sibling fails the comparison.
    ASSERT_EQ(server->SendJson("PATCH", path, {{"coin", 850}, {"trophy", 137}}, a.accessToken).status, 200);
    json expected = kProfile;
    expected["coin"] = 850;
    expected["trophy"] = 137;
    EXPECT_EQ(server->Send("GET", path, "", a.accessToken).body, expected);

    // A whole write replaces: children it leaves out are gone.
    ASSERT_EQ(server->SendJson("PUT", path, {{"username", "Mèo Mập"}}, a.accessToken).status, 200);
    EXPECT_EQ(server->Send("GET", path, "", a.accessToken).body, json({{"username", "Mèo Mập"}}));

    // A partial write to a node that does not exist yet creates it with those children.
    const Account b = server->SignInAnonymous();
    ASSERT_EQ(server->SendJson("PATCH", "/v1/db/userdata/" + b.uid, {{"gamedata", ""}}, b.accessToken).status,
              200);
    // The empty string is a value like any other: the child is stored, not treated as missing.
    EXPECT_EQ(server->Send("GET", "/v1/db/userdata/" + b.uid, "", b.accessToken).body,
              json({{"gamedata", ""}}));
}

TEST_P(ApiTest, LeaderboardListsMostTrophiesFirstWithTiesByEarlierTimestamp) {
    const auto server = StartServer();
    struct Entry {
        const char* name;
        int trophy;
        int64_t timestamp;
    };
    // The rows are written in neither trophy nor timestamp order, so a server that simply returned
    // them in order of insertion would fail.
    const std::vector<Entry> entries = {
        {"late50", 50, 638000000300}, {"early50", 50, 638000000100}, {"top70", 70, 638000000500},
        {"low10", 10, 638000000000},  {"mid50", 50, 638000000200},
    };
    std::map<std::string, std::string> uidByName;
    std::string token;
    for (const Entry& e : entries) {
        const Account account = server->SignInAnonymous();
        uidByName[e.name] = account.uid;
        // After the loop this is the token of the last account, mid50. The reads below therefore
        // fetch mostly rows that belong to others.
        token = account.accessToken;
        const json row = {{"username", e.name},
                          {"trophy", e.trophy},
                          {"level", 1.5},
                          {"countrycode", "vn"},
                          {"timestamp", e.timestamp}};
        ASSERT_EQ(
            server->SendJson("PUT", "/v1/db/leaderboards/" + account.uid, row, account.accessToken).status,
            200);
    }

    // Five rows are stored and four are asked for, so low10 with its 10 trophies falls out. The
    // three rows with 50 trophies follow top70 by timestamp: 100, 200 and 300 in their last
    // digits.
    const Reply top = server->Send("GET", "/v1/db/leaderboards?orderBy=trophy&limitToLast=4", "", token);
    ASSERT_EQ(top.status, 200) << top.text;
    std::vector<std::string> names;
    for (const json& row : top.body["rows"]) {
        names.push_back(row["username"]);
        // The written row has no uid. The server adds it from the path the row was stored under.
        EXPECT_EQ(row["uid"], uidByName[row["username"]]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"top70", "early50", "mid50", "late50"}));
    // Comparing the whole object also fails when a row carries an extra field.
    EXPECT_EQ(top.body["rows"][0], json({{"uid", uidByName["top70"]},
                                         {"username", "top70"},
                                         {"trophy", 70},
                                         {"level", 1.5},
                                         {"countrycode", "vn"},
                                         {"timestamp", 638000000500}}));

    // Any signed-in account reads any single row.
    EXPECT_EQ(server->Send("GET", "/v1/db/leaderboards/" + uidByName["low10"], "", token).body["trophy"], 10);
    // A limit of zero and an order other than by trophy are refused as bad requests, not answered
    // with an empty or unsorted list.
    EXPECT_EQ(server->Send("GET", "/v1/db/leaderboards?limitToLast=0", "", token).status, 400);
    EXPECT_EQ(server->Send("GET", "/v1/db/leaderboards?orderBy=coin", "", token).status, 400);
}

TEST_P(ApiTest, RemoteConfigIsSetByTheStudioAndReadWithFetchMetadata) {
    const auto server = StartServer({}, {{"BUMPFALL_ADMIN_TOKEN", "studio-secret"}});
    const Reply initial = server->Send("GET", "/v1/config");
    ASSERT_EQ(initial.status, 200);
    // Until something is set, the values are an empty object rather than the defaults, and the
    // update time is 0.
    EXPECT_EQ(initial.body["values"], json::object());
    EXPECT_EQ(initial.body["lastUpdateTime"], 0);
    EXPECT_GT(initial.body["fetchTime"].get<int64_t>(), 0);

    const json change = {{"values", {{"update_mode", 2}, {"new_version", "5.5"}, {"EnableReward", false}}}};
    // A missing token and a wrong one get the same 401. The later checks rely on the third request
    // being the first to change anything.
    EXPECT_EQ(server->SendJson("PATCH", "/v1/admin/config", change).status, 401);
    EXPECT_EQ(server->SendJson("PATCH", "/v1/admin/config", change, "studio-guess").status, 401);
    ASSERT_EQ(server->SendJson("PATCH", "/v1/admin/config", change, "studio-secret").status, 200);

    // A wrong type or an unknown key is refused and changes nothing.
    EXPECT_EQ(server
                  ->SendJson("PATCH", "/v1/admin/config",
                             {{"values", {{"update_mode", "2"}, {"AllowGuide", false}}}}, "studio-secret")
                  .status,
              400);
    EXPECT_EQ(
        server->SendJson("PATCH", "/v1/admin/config", {{"values", {{"EnableAds", true}}}}, "studio-secret")
            .status,
        400);
    // The refused request also held a well-formed value for AllowGuide. Its absence here shows
    // that a request with one bad value is dropped as a whole, not applied in part.
    const Reply fetched = server->Send("GET", "/v1/config");
    EXPECT_EQ(fetched.body["values"],
              json({{"update_mode", 2}, {"new_version", "5.5"}, {"EnableReward", false}}));
    EXPECT_GT(fetched.body["lastUpdateTime"].get<int64_t>(), 0);

    // null returns a key to the game's default.
    ASSERT_EQ(
        server
            ->SendJson("PATCH", "/v1/admin/config", {{"values", {{"update_mode", nullptr}}}}, "studio-secret")
            .status,
        200);
    // The key disappears from the values altogether; it is not sent as null.
    EXPECT_FALSE(server->Send("GET", "/v1/config").body["values"].contains("update_mode"));
    // The override of 5.5 is still in place at this point, so the 5.4 here shows that defaults are
    // reported apart from the values set over them.
    EXPECT_EQ(server->Send("GET", "/v1/admin/config", "", "studio-secret").body["defaults"]["new_version"],
              "5.4");
}

TEST_P(ApiTest, AdminRoutesAreClosedWithoutAConfiguredToken) {
    const auto server = StartServer();
    // With no token configured, no presented token can match, and the answer is 403 rather than
    // the 401 given for a wrong token.
    EXPECT_EQ(server->Send("GET", "/v1/admin/config", "", "anything").status, 403);
}

TEST_P(ApiTest, AnalyticsEventsAreStoredAndExportedAsJsonLines) {
    const auto server = StartServer();
    const Account a = server->SignInAnonymous();
    const json batch = {
        {"events",
         {{{"name", "game_play"}, {"params", {{"days", 3}}}, {"time", 1798000000}},
          {{"name", "rewarded_show_fail"},
           {"params", {{"type", "Revive"}, {"source", "InGame"}, {"reason", "no_internet"}, {"days", 3}}}}}},
        {"userProperties", {{"user_first_open_time", "1797000000"}}}};
    ASSERT_EQ(server->SendJson("POST", "/v1/analytics/events", batch, a.accessToken).status, 200);
    // A bad batch is refused whole.
    const json bad = {{"events", {{{"name", "game_over"}}, {{"name", "bad name!"}}}}};
    EXPECT_EQ(server->SendJson("POST", "/v1/analytics/events", bad, a.accessToken).status, 400);
    EXPECT_EQ(server->SendJson("POST", "/v1/analytics/events", batch).status, 401);

    std::istringstream lines(RunServerCommand({"events", "--since", "0", "--db", database->Url()}));
    std::vector<json> exported;
    for (std::string line; std::getline(lines, line);) {
        exported.push_back(json::parse(line));
    }
    // Only the two events of the accepted batch are there: neither the bad batch nor the one sent
    // without a token left a line.
    ASSERT_EQ(exported.size(), 2u);
    EXPECT_EQ(exported[0]["name"], "game_play");
    EXPECT_EQ(exported[0]["params"], json({{"days", 3}}));
    // The time sent by the client is kept. The second event was sent without one, and its time is
    // not checked.
    EXPECT_EQ(exported[0]["time"], 1798000000);
    EXPECT_EQ(exported[0]["uid"], a.uid);
    // User properties are sent once for the batch and exported with the event itself.
    EXPECT_EQ(exported[0]["userProperties"], json({{"user_first_open_time", "1797000000"}}));
    EXPECT_EQ(exported[1]["params"]["reason"], "no_internet");

    // The option takes a UTC timestamp as well as a number. A start in 2100 lies after both
    // events, so the output is empty.
    const std::string future =
        RunServerCommand({"events", "--since", "2100-01-01T00:00:00Z", "--db", database->Url()});
    EXPECT_EQ(future, "");
}

TEST_P(ApiTest, HealthAndGeolocationStandIn) {
    auto server = StartServer({"--geo-country", "fr"});
    EXPECT_EQ(server->Send("GET", "/healthz").status, 200);
    const Reply country = server->Send("GET", "/v1/geo/country");
    EXPECT_EQ(country.status, 200);
    EXPECT_EQ(country.text, "fr");
    server.reset();  // one server at a time on a SQLite file
    // The game's plain-text shape answers exactly the configured text, line feed included.
    const auto lined = StartServer({"--geo-country", "de\n"});
    const Reply line = lined->Send("GET", "/line/?fields=countryCode");
    EXPECT_EQ(line.status, 200);
    EXPECT_EQ(line.text, "de\n");
    const Reply privacy = lined->Send("GET", "/game/privacy.html");
    EXPECT_EQ(privacy.status, 200);
    EXPECT_NE(privacy.text.find("Privacy policy"), std::string::npos);
}

TEST_P(ApiTest, RateLimitsAnswer429WithRetryAfter) {
    // One token a minute: a slow machine cannot refill the bucket between the requests.
    const auto server = StartServer({"--address-per-minute", "1", "--address-burst", "3"});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(server->Send("GET", "/v1/config").status, 200);
    }
    // The burst of three is spent, so the fourth request is refused. At one token a minute the
    // next one is at most 60 seconds away, which bounds the retry delay.
    const Reply limited = server->Send("GET", "/v1/config");
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body["error"], "rate_limited");
    EXPECT_GE(std::stoi(limited.retryAfter), 1);
    EXPECT_LE(std::stoi(limited.retryAfter), 60);
}

TEST_P(ApiTest, AccountRateLimitCountsPerAccount) {
    const auto server = StartServer({"--account-per-minute", "1", "--account-burst", "2"});
    const Account a = server->SignInAnonymous();
    const Account b = server->SignInAnonymous();
    // Both calls pass with a burst of two, so signing in did not use up the account's own
    // allowance. The third call is refused.
    EXPECT_EQ(server->Send("GET", "/v1/auth/me", "", a.accessToken).status, 200);
    EXPECT_EQ(server->Send("GET", "/v1/auth/me", "", a.accessToken).status, 200);
    EXPECT_EQ(server->Send("GET", "/v1/auth/me", "", a.accessToken).status, 429);
    // The same client still gets an answer with the other account's token, so the count belongs to
    // the account and not to the address.
    EXPECT_EQ(server->Send("GET", "/v1/auth/me", "", b.accessToken).status, 200);
}

BUMPFALL_ON_BOTH_BACKENDS(ApiTest);

}  // namespace
}  // namespace bumpfall::server::test
