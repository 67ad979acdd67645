#include <signal.h>

#include "match/SceneController.h"
#include "modes/BotMatch.h"
#include "platform/cloud/CloudAnalytics.h"
#include "platform/core/Random.h"
#include "progression/KeyGame.h"
#include "scenes/MainScene.h"
#include "server/ServerHarness.h"
#include "services/online/OnlineFixture.h"

namespace bumpfall::test {
namespace {

using server::test::Backend;
using server::test::RunServerCommand;
using server::test::ServerProcess;
using server::test::TestDatabase;

// One session of the game, signed in to a real server that dies in the middle of it and comes back
// on the same port with the same database.
class ServerOutageTest : public OnlineFixture {
protected:
    // The profile as the next launch would read it from the preference store.
    static std::optional<UserData> StoredProfile() {
        std::optional<UserData> stored = UserData::FromJson(PlayerPrefs::GetString(KeyGame::USER_DATA_KEY));
        if (stored) {
            stored->RefreshUserGameData();
        }
        return stored;
    }
};

TEST_F(ServerOutageTest, WhatIsEarnedWhileTheServerIsDownStaysAndTheNextChangeReachesIt) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url());
    PlayerPrefs::SetString(KeyGame::IS_GUIDED_KEY, "guided");
    UserDataManager& profile = StartSignedIn(server);
    Random::InitState(1);
    profile.UpdateUserData(std::string("Ann"), 40, std::nullopt, 100);
    ASSERT_TRUE(PlayUntil([&] { return ServerChild(server, "userdata", "trophy") == 40; }));

    // The server dies; a whole match is played and rewards come in meanwhile.
    server.Stop(SIGKILL);
    SceneController* scene = nullptr;
    {
        ConstructionScope scope;
        scene = &BuildMainScene();
    }
    engine->StepFrame(BotMatch::kFrameSeconds);
    const BotMatchResult match = BotMatch::Play(*engine, *scene, 4);
    EXPECT_FALSE(match.timedOut);
    profile.UpdateUserData(std::nullopt, profile.userData.Trophy + 20, std::nullopt,
                           profile.userData.Coin + 750);
    profile.userData.UserGameData.listHatOwn.push_back("03");
    profile.userData.UserGameData.hatIdUse = "03";
    profile.UpdateUserGameData(true);
    FirebaseManager::LogEvent("played_offline", {"days", std::int32_t{1}});
    for (int i = 0; i < 30; ++i) {
        engine->StepFrame(0.1f);  // the failed requests come back
    }
    const UserData earned = profile.userData;
    EXPECT_GE(earned.Trophy, 60);
    EXPECT_GE(earned.Coin, 850);
    const std::optional<UserData> stored = StoredProfile();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->ToJson(), earned.ToJson());

    // Back on the same port: the session still holds, and the next change gets through.
    server.Restart();
    profile.UpdateUserData(std::nullopt, std::nullopt, std::nullopt, earned.Coin + 1);
    FirebaseManager::LogEvent("back_online", {"days", std::int32_t{1}});
    ASSERT_TRUE(PlayUntil([&] { return ServerChild(server, "userdata", "coin") == earned.Coin + 1; }));
    // The board's row is written whole, so the trophies of the outage are there too.
    ASSERT_TRUE(PlayUntil([&] { return ServerChild(server, "leaderboards", "trophy") == earned.Trophy; }));
    EXPECT_EQ(ServerChild(server, "leaderboards", "username"), "Ann");
    EXPECT_EQ(StoredProfile()->Coin, earned.Coin + 1);
    EXPECT_EQ(StoredProfile()->UserGameData.hatIdUse, "03");
    ASSERT_TRUE(PlayUntil([&] { return CloudAnalytics::GetInstance().queuedCount() == 0; })) << server.Log();
    const std::string events =
        RunServerCommand({"events", "--since", "2000-01-01T00:00:00Z", "--db", db.Url()});
    EXPECT_NE(events.find("\"played_offline\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"back_online\""), std::string::npos) << events;
}

TEST_F(ServerOutageTest, ChangesMadeWhileTheServerIsDownReachItWhenItIsBackWithoutAnotherChange) {
    for (const bool nextRun : {false, true}) {
        SCOPED_TRACE(nextRun ? "the run ends during the outage" : "the same run");
        TestDatabase db(Backend::Sqlite);
        ServerProcess server(db.Url());
        UserDataManager* profile = &StartSignedIn(server);
        profile->UpdateUserData(std::string("Ann"), 40, std::nullopt, 100);
        ASSERT_TRUE(PlayUntil([&] { return ServerChild(server, "userdata", "trophy") == 40; }));

        server.Stop(SIGKILL);
        profile->UpdateUserData(std::nullopt, 60, std::nullopt, 850);
        profile->userData.UserGameData.hatIdUse = "03";
        profile->UpdateUserGameData(true);
        ASSERT_TRUE(PlayUntil([&] { return CloudApp::GetInstance().IsIdle(); }));  // the writes have failed
        const std::string gameData = profile->userData.GameData;

        server.Restart();
        if (nextRun) {
            profile = &StartSignedIn(server);
        }
        ASSERT_TRUE(PlayUntil([&] { return ServerChild(server, "userdata", "trophy") == 60; }));
        EXPECT_EQ(ServerChild(server, "userdata", "coin"), 850);
        EXPECT_EQ(ServerChild(server, "userdata", "gamedata"), gameData);
        EXPECT_EQ(ServerChild(server, "userdata", "username"), "Ann");
        ASSERT_TRUE(PlayUntil([&] { return ServerChild(server, "leaderboards", "trophy") == 60; }));
        ASSERT_TRUE(PlayUntil([&] { return !PlayerPrefs::HasKey(UserDataManager::UNSENT_USER_DATA_KEY); }));
        PlayerPrefs::DeleteAll();
        std::filesystem::remove(dataDir.Path() / "cloud_session.json");
    }
}

}  // namespace
}  // namespace bumpfall::test
