/*
 * Plays the persistent game components against a real server process and compares three copies of
 * a profile: the one in memory, the one in the local store, and the user's nodes in the cloud. A
 * typical test signs in, changes the profile, waits until the server shows the change, then
 * restarts the engine, swaps the data directory, damages the store or revokes the session. The
 * rule behind most of them is that the cloud copy is merged in before a local profile may
 * overwrite it. Instance pointers belong to one start, so they are fetched again after each
 * restart.
 */
#include "match/PlayerName.h"
#include "platform/prefs/PreferenceStore.h"
#include "progression/KeyGame.h"
#include "services/online/OnlineFixture.h"
#include "support/ReadOnlyAccess.h"
#include "ui/UiKit.h"

namespace bumpfall::test {
namespace {

using server::test::Backend;
using server::test::ServerProcess;
using server::test::TestDatabase;

// The game's persistent components on a device of their own, signed in to a real server.
class CloudProfileTest : public OnlineFixture {
protected:
    // The signed-in player's node under `root`: the profile, or the leaderboard row.
    DataSnapshot ReadOwnNode(const std::string& root = "userdata") {
        // The answer arrives through a callback while frames are played. Without one the
        // expectation fails and an empty snapshot is returned, so callers see missing children
        // instead of a crash.
        std::optional<DatabaseResult> read;
        DatabaseReference(root)
            .Child(*AuthenticationController::Instance->GetUserId())
            .GetValue([&](const DatabaseResult& r) { read = r; });
        EXPECT_TRUE(PlayUntil([&] { return read.has_value(); }));
        return read ? read->snapshot : DataSnapshot{};
    }

    // Revokes the stored session on the server, as a sign-out elsewhere or an expiry would end it.
    void RevokeStoredSession(const ServerProcess& server) const {
        // Goes straight to the server with the token from the stored session file. The game is not
        // told, so its next launch still believes in the session.
        const auto reply =
            server.Send("POST", "/v1/auth/signout", "{}", StoredSession().value("accessToken", ""));
        ASSERT_EQ(reply.status, 200) << reply.text;
    }

    static void PutRow(const ServerProcess& server, const std::string& name, int trophy,
                       std::int64_t timestamp) {
        // Each row gets an anonymous account of its own and is written with that account's token,
        // so two calls make two different players on the board.
        const auto account = server.SignInAnonymous();
        const auto reply = server.SendJson("PUT", "/v1/db/leaderboards/" + account.uid,
                                           {{"username", name},
                                            {"trophy", trophy},
                                            {"level", 0},
                                            {"countrycode", "fr"},
                                            {"timestamp", timestamp}},
                                           account.accessToken);
        ASSERT_EQ(reply.status, 200) << reply.text;
    }
};

TEST_F(CloudProfileTest, ChangesReachTheCloudAsPartialWritesAndTheBoardRanksThem) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url());
    // The player will also reach 50 trophies, but later than Early, whose timestamp is 100. Low
    // has the oldest timestamp but fewer trophies. The expected order therefore shows that
    // trophies decide first and the earlier timestamp breaks a tie.
    PutRow(server, "Early", 50, 100);
    PutRow(server, "Low", 30, 50);
    UserDataManager& profile = StartSignedIn(server);

    profile.UpdateUserData(std::nullopt, 50);
    // Writes are asynchronous, so the cloud is read again and again until the value appears.
    ASSERT_TRUE(PlayUntil([&] { return ReadOwnNode().ChildText("trophy") == "50"; }));
    EXPECT_FALSE(ReadOwnNode().HasChild("username")) << "only the changed child is written";

    LeaderboardController& board = *LeaderboardController::Instance;
    std::vector<std::string> names;
    board.eventListTopUserByTrophyUpdated.AddListener([&](const std::vector<UserScore>& rows) {
        names.clear();
        for (const UserScore& row : rows) {
            names.push_back(row.Username);
        }
    });
    board.RefreshUserScore();
    board.RefreshUserScore();  // within 5 seconds: no second fetch
    ASSERT_TRUE(PlayUntil([&] { return !names.empty(); }));
    EXPECT_EQ(names, (std::vector<std::string>{"Early", profile.userData.Username, "Low"}));
    // Ranks count from 1: Early is first and the local player second.
    EXPECT_EQ(board.GetLocalUserRank(), 2);
    // Exactly one of the two refresh calls may report that it came too soon.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("Refresh User isEnough") != std::string::npos;
                            }),
              1);

    // The server goes away: the game keeps the change locally; the next change after it returns reaches it.
    server.Stop(SIGTERM);
    profile.UpdateUserData(std::nullopt, 60);
    EXPECT_EQ(profile.userData.Trophy, 60);
    server.Start();
    StartSignedIn(server);
    // The restart built a new manager, so the reference taken at the top must not be used from
    // here on. This change also gives the new run something to send.
    UserDataManager::Instance->UpdateUserData(std::nullopt, std::nullopt, std::nullopt, 700);
    ASSERT_TRUE(PlayUntil([&] { return ReadOwnNode().ChildText("coin") == "700"; }));
    // The 60 trophies were set while the server was down; they survive the restart from the local
    // store.
    EXPECT_EQ(UserDataManager::Instance->userData.Trophy, 60);
}

TEST_F(CloudProfileTest, GoogleAccountOfAnotherUserSwitchesAndMergesTheWholeProfile) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url(), {"--dev-issuer"});
    UseDevGoogleAccount(server);

    // The first device plays, then links its Google account.
    UserDataManager* profile = &StartSignedIn(server);
    profile->UpdateUserData(std::string("Alice"), 80, std::nullopt, 900);
    const std::string first = *AuthenticationController::Instance->GetUserId();
    bool linked = false;
    AuthenticationController::Instance->SignInWithGoogle([&] { linked = true; });
    ASSERT_TRUE(PlayUntil([&] { return linked; }));
    // Changes the profile once more after linking, so the cloud holds 950 coins. The second device
    // must receive this value and not the 900 from before the link.
    profile->UpdateUserData(std::nullopt, std::nullopt, std::nullopt, 950);
    ASSERT_TRUE(PlayUntil([&] { return ReadOwnNode().ChildText("coin") == "950"; }));

    // The second device: its own profile, then the same Google account.
    TempDirectory secondDevice;
    profile = &StartSignedIn(server, secondDevice.Path());
    // Lower values than the account's 80 trophies and 950 coins, so a merge that kept this
    // device's numbers would show.
    profile->UpdateUserData(std::nullopt, 10, std::nullopt, 100);
    int synced = 0;
    profile->eventSyncUserData.AddListener([&](UserDataManager*, const UserDataArgs&) { ++synced; });
    bool signedIn = false;
    AuthenticationController::Instance->SignInWithGoogle([&] { signedIn = true; });
    // Waits for both signals, the sign-in callback and the profile's sync event, without relying
    // on which comes first.
    ASSERT_TRUE(PlayUntil([&] { return signedIn && synced == 1; }));
    EXPECT_EQ(AuthenticationController::Instance->GetUserId(), first);
    EXPECT_EQ(profile->userData.Username, "Alice");
    EXPECT_EQ(profile->userData.Trophy, 80);
    EXPECT_EQ(profile->userData.Coin, 950);
    // The second device changed its trophies and coins but never its name. Finding the name and
    // the game data in the cloud shows that the account's node still holds a whole profile after
    // the merge.
    ASSERT_TRUE(PlayUntil([&] { return ReadOwnNode().ChildText("username") == "Alice"; }));
    EXPECT_EQ(ReadOwnNode().ChildText("coin"), "950");
    EXPECT_TRUE(ReadOwnNode().HasChild("gamedata"));
}

// Index of the first log line holding `part`, or the number of lines.
size_t FirstLine(const std::vector<std::string>& lines, const std::string& part) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const std::string& line) { return line.find(part) != std::string::npos; }) -
           lines.begin();
}

TEST_F(CloudProfileTest, AProfileSetAsideTakesInTheAccountsCloudCopyBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        const char* stored;  // what the local store holds when the game starts again
        bool offlineFirst;   // the first start after the damage cannot reach the server
        bool unsentLeft;     // the run before the damage ended with a change the server never got
    };
    // Two kinds of damage: text cut off in the middle, which is no longer JSON, and valid JSON
    // whose trophies are a string instead of a number. Both must lead to the profile being set
    // aside and not to a fresh profile replacing the cloud copy.
    const Case cases[] = {
        {"unreadable text", "{\"Username\":\"Keeper\",\"Tro", false, false},
        {"unreadable trophies",
         R"({"Username":"Keeper","Trophy":"12","Level":0,"Coin":225,"CountryCode":"vn","GameData":""})",
         false, false},
        {"unreadable text, then a start offline", "{\"Username\":\"Keeper\",\"Tro", true, false},
        {"unreadable trophies, whose last change was never sent",
         R"({"Username":"Keeper","Trophy":"12","Level":0,"Coin":225,"CountryCode":"vn","GameData":""})",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory device;
        TestDatabase db(Backend::Sqlite);
        ServerProcess server(db.Url());
        UserDataManager* profile = &StartSignedIn(server, device.Path());
        profile->UpdateUserData(std::string("Keeper"), 12, std::nullopt, 225, std::string("vn"));
        profile->userData.UserGameData.listHatOwn = {"07"};
        profile->userData.UserGameData.hatIdUse = "07";
        profile->UpdateUserGameData(true);
        // Game data is the last thing written above, so its arrival means that the cloud copy is
        // ready to be restored from.
        ASSERT_TRUE(PlayUntil([&] { return ReadOwnNode().HasChild("gamedata"); }));
        const std::string uid = *AuthenticationController::Instance->GetUserId();
        if (c.unsentLeft) {
            // The server is killed first, so the 13th trophy can't reach it. Waiting until the
            // cloud client is idle lets the attempt end before the unsent mark is checked.
            server.Stop(SIGKILL);
            profile->UpdateUserData(std::nullopt, 13);
            ASSERT_TRUE(PlayUntil([&] { return CloudApp::GetInstance().IsIdle(); }));
            ASSERT_TRUE(profile->HasUnsentChanges());
        }

        // The local profile is damaged; the stored session stays.
        engine.reset();
        PlayerPrefs::Close();
        PlayerPrefs::Open(device.Path());
        PlayerPrefs::SetString(KeyGame::USER_DATA_KEY, c.stored);
        if (c.unsentLeft) {
            server.Restart();
        }
        if (c.offlineFirst) {
            server.Stop(SIGTERM);
            StartEngine(UrlOf(server), device.Path());
            BuildPersistentObjects();
            // A fresh start offline finds the services missing and never asks the cloud.
            ASSERT_TRUE(PlayUntil([&] {
                return Logged("Could not resolve all Firebase dependencies: UnavailableUnreachable");
            }));
            // Changes the profile while the cloud can't be asked. These 10 coins must not replace
            // the 225 in the cloud once a later start gets through.
            UserDataManager::Instance->UpdateUserData(std::nullopt, std::nullopt, std::nullopt, 10);
            server.Restart();
        }
        profile = &StartSignedIn(server, device.Path());
        ASSERT_EQ(AuthenticationController::Instance->GetUserId(), uid);
        // A change made right after the start, which would send 10 coins if writes did not wait
        // for the merge.
        profile->UpdateUserData(std::nullopt, std::nullopt, std::nullopt, 10);

        // The cloud's 12 is expected in all cases. In the unsent one the 13th trophy existed only
        // in the local profile that was damaged, so it is lost.
        ASSERT_TRUE(PlayUntil([&] { return profile->userData.Trophy == 12; }));
        EXPECT_EQ(profile->userData.Username, "Keeper");
        EXPECT_EQ(profile->userData.Coin, 225);
        EXPECT_EQ(profile->userData.CountryCode, "vn");
        EXPECT_EQ(profile->userData.UserGameData.hatIdUse, "07");
        ASSERT_TRUE(PlayUntil([&] { return ReadOwnNode("leaderboards").ChildText("username") == "Keeper"; }));
        EXPECT_EQ(ReadOwnNode("leaderboards").ChildText("trophy"), "12");
        EXPECT_EQ(ReadOwnNode().ChildText("coin"), "225");
        const size_t merged = FirstLine(lines, "ResolveConflict xxx result");
        // FirstLine returns the number of lines when nothing matches, so this makes sure that a
        // merge was logged before its position is used.
        ASSERT_LT(merged, lines.size());
        // The three kinds of write must first appear after the merge. One that doesn't appear
        // gives the number of lines, which also counts as later.
        for (const char* write : {"UpdateChildrenAsync", "SaveDataToRemote", "UpdateUserScore"}) {
            EXPECT_GT(FirstLine(lines, write), merged) << write << " before the merge";
        }
        engine.reset();
        // A further start reads the repaired profile from the local store and has no reason to
        // restore again.
        EXPECT_EQ(StartSignedIn(server, device.Path()).userData.Trophy, 12);
        EXPECT_FALSE(Logged("RestoreFromCloud")) << "restored once";
    }
}

TEST_F(CloudProfileTest, AReadOnlyDataDirectoryPlaysOnItsProfileAndNeverLowersTheCloudCopy) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url());
    UserDataManager* profile = &StartSignedIn(server);
    profile->UpdateUserData(std::string("Copied"), 12, std::nullopt, 225);
    ASSERT_TRUE(PlayUntil([&] { return ReadOwnNode("leaderboards").ChildText("trophy") == "12"; }));
    const std::string uid = *AuthenticationController::Instance->GetUserId();
    // The engine and the store are closed before copying, so the copy is taken while nothing is
    // writing to the directory.
    engine.reset();
    PlayerPrefs::Close();
    TempDirectory copy;
    std::filesystem::copy(dataDir.Path(), copy.Path(), std::filesystem::copy_options::recursive);

    // The player plays on elsewhere: the account now holds more than the copy.
    StartSignedIn(server).UpdateUserData(std::nullopt, 40);
    ASSERT_TRUE(PlayUntil([&] { return ReadOwnNode("leaderboards").ChildText("trophy") == "40"; }));
    engine.reset();
    PlayerPrefs::Close();

    {
        // The restriction lasts for this block. The engine and the store are shut down inside it,
        // so their closing writes are refused too.
        ReadOnlyAccess readOnly(copy.Path());
        profile = &StartSignedIn(server, copy.Path());
        ASSERT_EQ(AuthenticationController::Instance->GetUserId(), uid);
        EXPECT_EQ(profile->userData.Username, "Copied");
        EXPECT_EQ(profile->userData.Coin, 225);
        // The store falls back to memory: the copied profile can be read, but changes to it don't
        // reach the disk.
        EXPECT_FALSE(PlayerPrefs::Store()->IsPersistent());
        // The copy says 12 and the account 40. The higher value has to come down from the cloud
        // before this device sends anything.
        ASSERT_TRUE(PlayUntil([&] { return profile->userData.Trophy == 40; }));
        profile->UpdateUserData(std::string("Renamed"));
        EXPECT_FALSE(Logged("was not saved")) << "the store's one warning says it all";
        ASSERT_TRUE(
            PlayUntil([&] { return ReadOwnNode("leaderboards").ChildText("username") == "Renamed"; }));
        // The rename was sent, but the stale 12 was not sent with it.
        EXPECT_EQ(ReadOwnNode("leaderboards").ChildText("trophy"), "40");
        EXPECT_EQ(ReadOwnNode().ChildText("trophy"), "40");
        engine.reset();
        PlayerPrefs::Close();
    }
    // Opened again with normal access to see what is really on disk: neither the new name nor the
    // 40 trophies.
    PlayerPrefs::Open(copy.Path());
    EXPECT_NE(PlayerPrefs::GetString(KeyGame::USER_DATA_KEY).find(R"("Username":"Copied","Trophy":12)"),
              std::string::npos)
        << "the copy is left as it was";
}

TEST_F(CloudProfileTest, ASessionTheServerNoLongerHonoursIsReplacedAndGoogleBringsTheAccountBack) {
    TestDatabase db(Backend::Sqlite);
    ServerProcess server(db.Url(), {"--dev-issuer"});
    UseDevGoogleAccount(server);
    UserDataManager* profile = &StartSignedIn(server);
    profile->UpdateUserData(std::string("Alice"), 80, std::nullopt, 900);
    const std::string first = *AuthenticationController::Instance->GetUserId();
    bool linked = false;
    AuthenticationController::Instance->SignInWithGoogle([&] { linked = true; });
    ASSERT_TRUE(PlayUntil([&] { return linked; }));
    // Lets outstanding requests finish, so that the revoked session is first met by the next
    // launch.
    ASSERT_TRUE(PlayUntil([&] { return CloudApp::GetInstance().IsIdle(); }));
    RevokeStoredSession(server);

    // The next launch finds its session refused and carries on as a new anonymous player.
    StartEngine(UrlOf(server));
    UiKit::CreateToast();
    BuildPersistentObjects();
    profile = UserDataManager::Instance;
    // The old id may still be reported until the refresh is refused, so having an id is not
    // enough; it has to differ from the first.
    ASSERT_TRUE(PlayUntil([&] {
        const auto uid = AuthenticationController::Instance->GetUserId();
        return uid && *uid != first;
    }));
    const std::string fresh = *AuthenticationController::Instance->GetUserId();
    EXPECT_TRUE(
        Logged("Session of " + first + " dropped: the server refused its refresh (invalid_refresh_token)"));
    EXPECT_TRUE(Logged("ToastUI: Google sign-in ended!"));
    EXPECT_FALSE(AuthenticationController::Instance->IsSignedInGoogle());
    // A refused refresh is final. Asking again with the same token could not succeed, so the
    // session is dropped after one try.
    EXPECT_EQ(CountOf(server.Log(), "/v1/auth/refresh"), 1u) << "one refresh, refused";
    // The new account gets the whole local profile and its row.
    ASSERT_TRUE(PlayUntil([&] { return ServerChild(server, "userdata", "coin") == 900; }));
    EXPECT_EQ(ServerChild(server, "userdata", "username"), "Alice");
    EXPECT_EQ(ServerChild(server, "userdata", "trophy"), 80);
    EXPECT_TRUE(ServerChild(server, "userdata", "gamedata").is_string());
    ASSERT_TRUE(PlayUntil([&] { return ServerChild(server, "leaderboards", "trophy") == 80; }));

    // Play goes on, then Google sign-in switches back to the account and merges into it.
    profile->UpdateUserData(std::nullopt, 100, std::nullopt, 1000);
    int synced = 0;
    profile->eventSyncUserData.AddListener([&](UserDataManager*, const UserDataArgs&) { ++synced; });
    bool signedIn = false;
    AuthenticationController::Instance->SignInWithGoogle([&] { signedIn = true; });
    ASSERT_TRUE(PlayUntil([&] { return signedIn && synced == 1; }));
    EXPECT_EQ(AuthenticationController::Instance->GetUserId(), first);
    EXPECT_EQ(profile->userData.Trophy, 100);
    ASSERT_TRUE(PlayUntil([&] { return ServerChild(server, "userdata", "coin") == 1000; }));
}

// The run that finds its session refused cannot sign up again (one sign-up per server start here);
// the account of the run after still gets the whole profile, with what was earned in between.
TEST_F(CloudProfileTest, TheNextRunsAccountGetsTheWholeProfileWhenTheDroppingRunCouldNotSignIn) {
    TestDatabase db(Backend::Sqlite);
    // The first sign-in below uses up the one sign-up this server process grants, so the sign-up
    // after the revoked session is refused.
    ServerProcess server(db.Url(), {"--signups-per-hour", "1", "--signup-burst", "1"});
    UserDataManager* profile = &StartSignedIn(server);
    profile->UpdateUserData(std::string("Alice"), 80, std::nullopt, 900);
    ASSERT_TRUE(PlayUntil([&] { return ServerChild(server, "userdata", "coin") == 900; }));
    ASSERT_TRUE(PlayUntil([&] { return CloudApp::GetInstance().IsIdle(); }));
    RevokeStoredSession(server);

    StartEngine(UrlOf(server));
    BuildPersistentObjects();
    ASSERT_TRUE(
        PlayUntil([&] { return Logged("SignInAnonymouslyAsync encountered an error: rate_limited"); }));
    // There is no user to send this to, so it stays in the local profile for the next run.
    UserDataManager::Instance->UpdateUserData(std::nullopt, 100);
    ASSERT_FALSE(AuthenticationController::Instance->GetUserId().has_value());

    // A new server process starts with a fresh allowance, which lets the next run sign up.
    server.Stop(SIGTERM);
    server.Restart();
    StartSignedIn(server);
    // This run never sets the name, so its arrival shows that the whole profile was sent and not
    // just a change.
    ASSERT_TRUE(PlayUntil([&] { return ServerChild(server, "userdata", "username") == "Alice"; }));
    EXPECT_EQ(ServerChild(server, "userdata", "coin"), 900);
    // The 900 coins date from before the session was dropped and the 100 trophies from the run
    // without a user; the new account must get both.
    EXPECT_EQ(ServerChild(server, "userdata", "trophy"), 100);
    EXPECT_TRUE(ServerChild(server, "userdata", "gamedata").is_string());
    ASSERT_TRUE(PlayUntil([&] { return ServerChild(server, "leaderboards", "trophy") == 100; }));
}

}  // namespace
}  // namespace bumpfall::test
