/*
 * Follows analytics events from the game's logging call through the cloud queue to a real server
 * process, then reads them back with the server's own events command. An event logged before
 * initialisation has finished must vanish, while later ones are converted and stored. The fixture
 * turns two loops together, the engine's frames and the cloud's completions, and collects log
 * lines for the checks.
 */
#include "online/FirebaseManager.h"

#include "online/GameConfig.h"
#include "online/RemoteConfig.h"
#include "platform/cloud/CloudAnalytics.h"
#include "platform/cloud/CloudFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bumpfall::test {
namespace {

using server::test::Backend;
using server::test::RunServerCommand;
using server::test::ServerProcess;
using server::test::TestDatabase;

class FirebaseManagerTest : public CloudFixture {
protected:
    void SetUp() override {
        Log::AddListener([this](LogKind, const std::string& text) { lines.push_back(text); });
    }

    // Compares whole lines, so the separators and trailing spaces in the expected texts count.
    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Log lines reach listeners through the engine's dispatcher; the cloud's completions through ours.
    bool Pump(const std::function<bool()>& done) {
        // The condition is tested after the frame, so it sees what that frame has just delivered.
        return PumpUntil([&] {
            engine.StepFrame(0.016f);
            return done();
        });
    }

    Engine engine;
    std::vector<std::string> lines;
};

TEST_F(FirebaseManagerTest, EventsAreDroppedBeforeTheGateOpensThenConvertedAndDelivered) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url(), {}, {{"BUMPFALL_ADMIN_TOKEN", "test-admin"}});
    // The value is on the server before the game connects, so the first fetch can find it.
    // Checking the status here keeps a refused token from showing up later as a wrong update mode.
    ASSERT_EQ(
        server.SendJson("PATCH", "/v1/admin/config", {{"values", {{"update_mode", 2}}}}, "test-admin").status,
        200);
    Connect(UrlOf(server));

    FirebaseManager::LogEvent("too_early", {"days", 1});
    // An empty queue means the event was dropped at the call, not held back until the gate opens.
    EXPECT_EQ(CloudAnalytics::GetInstance().queuedCount(), 0u);

    // The remote configuration opens the gate, fetches and pushes.
    const RemoteConfig& config = RemoteConfig::GetInstance();
    ASSERT_TRUE(
        Pump([&] { return FirebaseManager::GetInstance().IsInitSuccessful() && config.IsFetched(); }));
    EXPECT_EQ(std::get<std::int64_t>(config.configData.at(RemoteConfig::kUpdateMode)), 2);
    EXPECT_EQ(GameConfig::GetInstance().UpdateMode, UPDATE_MODE::ForceUpdate);

    std::optional<AuthResult> signedIn;
    CloudAuth::GetInstance().SignInAnonymously([&](const AuthResult& r) { signedIn = r; });
    ASSERT_TRUE(Pump([&] { return signedIn.has_value(); }));
    // Parameters are a flat list of alternating names and values. A name with an empty value is
    // left out, so only days:3 reaches the log line and the stored event.
    FirebaseManager::LogEvent("game_play", {"level", std::monostate{}, "days", std::int32_t{3}});
    // The server is to hold true as the text "True" and 1 << 40 as 1099511627776, which does not
    // fit in 32 bits. The last name has no value to pair with.
    FirebaseManager::LogEvent("mixed",
                              {"won", true, "rate", 0.5f, "coins", std::int64_t{1} << 40, "dangling"});
    FirebaseManager::LogEvent("lonely", {"name"});
    // The events command reads the database from outside the game, so the queue has to drain
    // first.
    ASSERT_TRUE(Pump([&] { return CloudAnalytics::GetInstance().queuedCount() == 0; }));

    EXPECT_TRUE(Logged("CvnLogEvent: game_play :::::  days:3  ||  "));
    EXPECT_TRUE(Logged("CvnLogEvent: lonely :::::  "));
    const std::string events =
        RunServerCommand({"events", "--since", "2000-01-01T00:00:00Z", "--db", db.Url()});
    EXPECT_EQ(events.find("too_early"), std::string::npos);
    EXPECT_NE(events.find("\"remoteconfig_fetched\""), std::string::npos);
    EXPECT_NE(events.find(R"("params":{"days":3})"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("won":"True")"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("coins":1099511627776)"), std::string::npos) << events;
}

}  // namespace
}  // namespace bumpfall::test
