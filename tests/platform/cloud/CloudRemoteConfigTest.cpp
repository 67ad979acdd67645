/*
 * Follows remote configuration values from the server to the getters: defaults are set, a fetch
 * stores what the server sent, and only Activate makes it visible. One test uses a real server
 * process with a database, the others a stub that answers with broken, throttled or wrongly typed
 * content. Fetch results arrive through the fixture's dispatcher, so a test has to pump it to see
 * them. Restarts keep the data directory, which is how the cache and the throttle time reach the
 * next run.
 */
#include "platform/cloud/CloudRemoteConfig.h"

#include <atomic>

#include "platform/cloud/CloudFixture.h"

namespace bumpfall::test {
namespace {

using server::test::Backend;
using server::test::ServerProcess;
using server::test::TestDatabase;

class CloudRemoteConfigTest : public CloudFixture {
protected:
    void SetUp() override { SetDefaults(); }
    static CloudRemoteConfig& Config() { return CloudRemoteConfig::GetInstance(); }

    static void SetDefaults() {
        // The defaults also fix the type of each key: a text, a number and a boolean.
        JsonValue defaults = JsonValue::MakeObject();
        defaults.Set("new_version", "5.4");
        defaults.Set("update_mode", 0);
        defaults.Set("EnableReward", true);
        Config().SetDefaults(std::move(defaults));
    }

    bool Fetch() {
        std::optional<bool> fetched;
        // 3600 is the age in seconds up to which a cached answer is used instead of a new request.
        Config().FetchAsync(3600, [&](bool ok) { fetched = ok; });
        // Also from the cache or while throttled: a caller may rely on finishing its own step first.
        EXPECT_FALSE(fetched.has_value()) << "completed inside the call";
        EXPECT_TRUE(PumpUntil([&] { return fetched.has_value(); }));
        // A timeout has already failed the test above; false just lets the caller go on.
        return fetched.value_or(false);
    }

    // A new run of the program on the same data directory.
    void Restart(const std::string& url) {
        // The order matters: the new run starts without defaults, so they are set again before the
        // services are connected.
        NewRun();
        SetDefaults();
        Connect(url);
    }
};

TEST_F(CloudRemoteConfigTest, FetchedValuesAreActivatedAndCachedForAnHour) {
    TestDatabase db(Backend::Sqlite);
    // The admin token given to the server in its environment is the one the PATCH below presents.
    ServerProcess server(db.Url(), {}, {{"BUMPFALL_ADMIN_TOKEN", "test-admin"}});
    ASSERT_EQ(server
                  .SendJson("PATCH", "/v1/admin/config",
                            {{"values", {{"new_version", "6.1"}, {"update_mode", 2}}}}, "test-admin")
                  .status,
              200);
    Connect(UrlOf(server));
    EXPECT_EQ(Config().GetValue("new_version").StringValue(), "5.4");
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(Config().GetValue("new_version").StringValue(), "5.4") << "not active before Activate";
    EXPECT_TRUE(Config().Activate());
    EXPECT_EQ(Config().GetValue("new_version").StringValue(), "6.1");
    EXPECT_EQ(Config().GetValue("update_mode").LongValue(), 2);
    EXPECT_TRUE(Config().GetValue("EnableReward").BooleanValue());
    EXPECT_EQ(Config().Info().LastFetchStatus, FetchStatus::Success);

    // The next start within the hour is served from the cache, even with the server gone.
    server.Stop(SIGTERM);
    Restart(UrlOf(server));
    ASSERT_TRUE(Fetch());
    Config().Activate();
    EXPECT_EQ(Config().GetValue("new_version").StringValue(), "6.1");
}

TEST_F(CloudRemoteConfigTest, FailuresKeepTheDefaults) {
    StubServer stub;
    // Counted on the server's thread and read on the test's. The answer and status below are plain
    // variables, changed only between fetches, when no request is being answered.
    std::atomic<int> requests{0};
    std::string answer;
    int status = 200;
    stub.server.Get("/v1/config", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.status = status;
        if (status == 429) {
            res.set_header("Retry-After", "30");
        }
        res.set_content(answer, "application/json");
    });
    struct Case {
        int status;
        std::string answer;
        FetchFailureReason reason;
    };
    // Cut-off JSON, a list where an object belongs, a server error and a rate limit. The rate
    // limit comes last because its waiting time is kept in the data directory and would stop later
    // cases from asking at all.
    for (const Case& c : {Case{200, "{\"values\": ", FetchFailureReason::Error},
                          Case{200, R"({"values": [1, 2]})", FetchFailureReason::Error},
                          Case{500, R"({"error":"internal"})", FetchFailureReason::Error},
                          Case{429, R"({"error":"rate_limited"})", FetchFailureReason::Throttled}}) {
        SCOPED_TRACE(c.answer);
        status = c.status;
        answer = c.answer;
        Restart(stub.Url());
        EXPECT_FALSE(Fetch());
        EXPECT_EQ(Config().Info().LastFetchStatus, FetchStatus::Failure);
        EXPECT_EQ(Config().Info().LastFetchFailureReason, c.reason);
        // Nothing usable was fetched, so there is nothing to activate and the defaults stay.
        EXPECT_FALSE(Config().Activate());
        EXPECT_EQ(Config().GetValue("new_version").StringValue(), "5.4");
    }

    // Throttled: the next start does not ask until the time the server named has passed.
    const int before = requests;
    Restart(stub.Url());
    EXPECT_FALSE(Fetch());
    EXPECT_EQ(Config().Info().LastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_GT(Config().Info().ThrottledEndTime, 0);
    // The fetch failed without reaching the stub: the 30 seconds from Retry-After outlived the
    // restart.
    EXPECT_EQ(requests, before);
}

TEST_F(CloudRemoteConfigTest, ValuesOfTheWrongTypeReadAsTheirDefaults) {
    StubServer stub;
    // A number for a text, a text for a number, and a boolean that fits. The last is taken over,
    // so one bad value does not spoil the rest of the answer.
    stub.server.Get("/v1/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"values": {"new_version": 6, "update_mode": "force", "EnableReward": false}})",
                        "application/json");
    });
    Connect(stub.Url());
    ASSERT_TRUE(Fetch());
    Config().Activate();
    EXPECT_EQ(Config().GetValue("new_version").StringValue(), "5.4");
    EXPECT_EQ(Config().GetValue("update_mode").LongValue(), 0);
    EXPECT_FALSE(Config().GetValue("EnableReward").BooleanValue());
}

}  // namespace
}  // namespace bumpfall::test
