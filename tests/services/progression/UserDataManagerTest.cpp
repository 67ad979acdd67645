/*
 * Takes the stored profile through first start, migration of old keys, changes, unreadable text, a
 * sudden kill and a merge. Tests plant values in PlayerPrefs or call the manager, then use the
 * fixture's Start to load the profile from the store again, which is what proves that a change was
 * saved. The collected log lines are the second source of evidence: they name unreadable fields
 * and the key under which the broken text is kept. Loops that plant stored values wipe the store
 * first, so one row cannot affect the next.
 */
#include "progression/UserDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>

#include "online/AuthenticationController.h"
#include "platform/json/JsonValue.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/KeyGame.h"
#include "progression/SkinManager.h"
#include "services/progression/ProfileFixture.h"
#include "support/ChildProcess.h"

namespace bumpfall {
namespace {

class UserDataManagerTest : public ProfileFixture {
protected:
    // The keys that the error lines since the last start name as holding an unreadable profile text.
    std::vector<std::string> SetAsideKeys() const {
        std::vector<std::string> keys;
        for (const auto& line : lines) {
            const auto at = line.text.find(UserDataManager::UNREADABLE_USER_DATA_PREFIX);
            if (line.kind == LogKind::Error && at != std::string::npos) {
                // The key runs from the prefix to the next double quote, so the log line has to
                // close the key with one; otherwise the rest of the line would be taken as part of
                // the key.
                keys.push_back(line.text.substr(at, line.text.find('"', at) - at));
            }
        }
        return keys;
    }
};

TEST_F(UserDataManagerTest, FirstStartIsADefaultProfileThatIsNotWrittenYet) {
    UserData& profile = Start().userData;
    const std::string& name0 = profile.Username;
    // "player" plus four digits makes ten characters. The size is tested first, so begin() + 6
    // stays within the string, and the cast is needed because isdigit is undefined for negative
    // char values.
    EXPECT_TRUE(name0.size() == 10 && name0.starts_with("player") &&
                std::all_of(name0.begin() + 6, name0.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        << name0;
    EXPECT_EQ(profile.Trophy, 0);
    EXPECT_EQ(profile.Level, 0);
    EXPECT_EQ(profile.Coin, 0);
    EXPECT_EQ(profile.CountryCode, "us");
    EXPECT_EQ(profile.UserGameData, UserGameData());
    EXPECT_EQ(profile.UserGameData.hatIdUse, "00");
    EXPECT_FALSE(PlayerPrefs::HasKey(KeyGame::USER_DATA_KEY));
    EXPECT_TRUE(Logged(LogKind::Info, "cvnlog UserDataManager: ---LoadDataFromPreference null"));

    // A copy, not the reference, because the comparison after the next start needs the name from
    // this one.
    const std::string name = profile.Username;
    EXPECT_EQ(Start().userData.Username, name);  // the default name comes back on the next start
    // The profile is still unwritten, so the repeated default name must be remembered somewhere
    // other than under the profile key.
    EXPECT_FALSE(PlayerPrefs::HasKey(KeyGame::USER_DATA_KEY));
}

TEST_F(UserDataManagerTest, LegacyKeysMoveIntoTheProfileOnce) {
    struct Case {
        const char* name;  // null: no legacy name
        bool hasCoin;
        int coin;
        int expectedCoin;
    };
    // The rows cover coins alone, a name alone and both, since either old key has to be enough to
    // trigger the move.
    for (const Case& c :
         {Case{nullptr, true, 700, 700}, Case{"Old Tom", false, 0, 0}, Case{"Ann", true, 45, 45}}) {
        SCOPED_TRACE(c.expectedCoin);
        PlayerPrefs::DeleteAll();
        if (c.name != nullptr) {
            PlayerPrefs::SetString(KeyGame::PLAYER_NAME_KEY, c.name);
        }
        if (c.hasCoin) {
            PlayerPrefs::SetInt(KeyGame::TOTAL_COIN_KEY, c.coin);
        }
        UserData profile = Start().userData;
        EXPECT_EQ(profile.Coin, c.expectedCoin);
        EXPECT_EQ(profile.Username, c.name != nullptr ? c.name : PlayerName::NameDefault());
        EXPECT_FALSE(PlayerPrefs::HasKey(KeyGame::PLAYER_NAME_KEY));
        EXPECT_FALSE(PlayerPrefs::HasKey(KeyGame::TOTAL_COIN_KEY));
        // Unlike a plain first start, a migration writes the profile at once; the old keys are
        // already gone, so the values would otherwise be lost.
        ASSERT_TRUE(PlayerPrefs::HasKey(KeyGame::USER_DATA_KEY));
        // With no old keys left, the coins can come only from the profile, and they must not be
        // added a second time.
        EXPECT_EQ(Start().userData.Coin, c.expectedCoin);
    }
}

TEST_F(UserDataManagerTest, SubtractCoinPaysOnlyWhatThePlayerHas) {
    struct Case {
        int coins;
        int price;
        bool paid;
        int left;
    };
    // The rows sit on the edge of the comparison: 250 coins pay a price of 250 and leave 0, while
    // 249 are one short and stay untouched. A price of 0 counts as paid and takes nothing.
    for (const Case& c : {Case{250, 250, true, 0}, Case{249, 250, false, 249}, Case{1000, 0, true, 1000}}) {
        SCOPED_TRACE(c.coins);
        UserDataManager& manager = Start();
        // Sets the coins to an absolute amount, so what the previous row left in the store does
        // not matter.
        manager.UpdateUserData(std::nullopt, std::nullopt, std::nullopt, c.coins);
        EXPECT_EQ(manager.SubtractCoin(c.price), c.paid);
        EXPECT_EQ(manager.userData.Coin, c.left);
        // Restarting also shows that a refused payment left the stored amount alone.
        EXPECT_EQ(Start().userData.Coin, c.left);
    }
}

TEST_F(UserDataManagerTest, EveryChangeRewritesTheLeaderboardRowWhole) {
    UserDataManager& manager = Start();
    manager.UpdateUserData("Mia", 120, std::nullopt, std::nullopt, "vn");
    lines.clear();
    // Only the coins are passed; nullopt leaves a field as it is. The logged row must still carry
    // Mia, 120 and vn from the earlier call. The lines were cleared in between, so that call's own
    // row cannot satisfy the check.
    manager.UpdateUserData(std::nullopt, std::nullopt, std::nullopt, 40);
    EXPECT_TRUE(Logged(LogKind::Info, "cvnlog UserDataManager: UpdateUserData coin 40"));
    EXPECT_TRUE(Logged(LogKind::Info,
                       "cvnlog LeaderboardController: UpdateUserScore Name: Mia, Trophy: 120, "
                       "Level: 0, userID: , CountryCode: vn"));
    // Offline nothing is sent to the cloud.
    EXPECT_FALSE(Logged(LogKind::Info, "UpdateChildrenAsync"));
}

TEST_F(UserDataManagerTest, StoredTextIsCompactJsonInFieldOrder) {
    UserDataManager& manager = Start();
    manager.userData.UserGameData.listHatOwn = {"07"};
    manager.userData.UserGameData.hatIdUse = "07";
    // Called after both edits, because it takes the items as they stand in UserGameData at that
    // moment.
    manager.UpdateUserGameData(true);
    manager.UpdateUserData("Tom", 12, 2.5, 250, "fr");
    // An exact text comparison, so reordering fields or adding spaces fails it. GameData is itself
    // JSON stored as a string, which is why its quotes are escaped and why it has to be parsed a
    // second time on loading.
    EXPECT_EQ(PlayerPrefs::GetString(KeyGame::USER_DATA_KEY),
              R"({"Username":"Tom","Trophy":12,"Level":2.5,"Coin":250,"CountryCode":"fr","GameData":)"
              R"("{\"listSkinOwn\":[],\"listFaceOwn\":[],\"listNoseOwn\":[],\"listHatOwn\":[\"07\"],)"
              R"(\"listScarfOwn\":[],\"listPetOwn\":[],\"skinIdUse\":\"00\",\"faceIdUse\":\"00\",)"
              R"(\"noseIdUse\":\"00\",\"hatIdUse\":\"07\",\"scarfIdUse\":\"00\",\"petIdUse\":\"00\"}"})");

    const UserData reloaded = Start().userData;
    EXPECT_EQ(reloaded.Username, "Tom");
    EXPECT_EQ(reloaded.Level, 2.5);
    EXPECT_EQ(reloaded.UserGameData.hatIdUse, "07");
    EXPECT_EQ(reloaded.UserGameData.listHatOwn, std::vector<std::string>{"07"});
}

TEST_F(UserDataManagerTest, MissingKeysKeepTheirDefaults) {
    // Leaves out keys on both levels: the outer object lacks the name and country, and the inner
    // item text lacks every id but the pet's. Defaults have to fill in separately at each level.
    PlayerPrefs::SetString(KeyGame::USER_DATA_KEY, R"({"Coin":5,"GameData":"{\"petIdUse\":\"07\"}"})");
    const UserData profile = Start().userData;
    EXPECT_EQ(profile.Coin, 5);
    EXPECT_EQ(profile.CountryCode, "us");
    EXPECT_EQ(profile.Username, PlayerName::NameDefault());
    EXPECT_EQ(profile.UserGameData.petIdUse, "07");
    EXPECT_EQ(profile.UserGameData.skinIdUse, "00");
}

TEST_F(UserDataManagerTest, UnreadableProfileIsKeptAsideAndTheGameStartsFresh) {
    // The brackets balance, so nothing is cut off; only the extreme nesting and the lack of an
    // outer object set this text apart. Reading it has to end in the same error path as the short
    // texts.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // Each text either fails to parse to an object or holds a single field of the wrong kind or
    // range, such as 1e20 for a 32-bit trophy count. No field is left to rescue, so the whole
    // profile falls back to defaults.
    for (const std::string& bad :
         {std::string("{\"Username\":\"Tom\",\"Coin\":"), std::string("not json at all"),
          std::string("[1,2,3]"), std::string(R"({"Coin":"lots"})"), std::string(R"({"Trophy":1e20})"),
          std::string(R"({"GameData":"oops"})"), std::string(R"({"Username":7})"), deep}) {
        SCOPED_TRACE(bad.substr(0, 40));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(KeyGame::USER_DATA_KEY, bad);
        UserDataManager& manager = Start();
        EXPECT_EQ(manager.userData.Coin, 0);
        EXPECT_EQ(manager.userData.Username, PlayerName::NameDefault());
        EXPECT_TRUE(Logged(LogKind::Error, "the stored profile is unreadable"));

        // This writes a new profile under the usual key, so the broken text can survive only if it
        // was copied to another key beforehand.
        manager.UpdateUserData(std::nullopt, std::nullopt, std::nullopt, 10);
        // Read before the next Start, because the log lines cover only the latest one.
        const std::vector<std::string> kept = SetAsideKeys();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(PlayerPrefs::GetString(kept[0]), bad);
        EXPECT_EQ(Start().userData.Coin, 10);
    }
}

TEST_F(UserDataManagerTest, OneUnreadableFieldCostsOnlyThatField) {
    struct Case {
        const char* stored;
        // The text between the outermost quotes of the log message. The last row joins two names
        // with the quotes between them, so the check below finds both in one list and in that
        // order.
        const char* unreadable;
        const char* name;  // null: the default name
        int trophy;
        int coin;
        const char* country;
    };
    // In each row the remaining fields are readable and must come through unchanged, while a bad
    // one takes its default: a Coin of 1e20 becomes 0 but Tom keeps his 12 trophies. The last row
    // has two bad fields at once.
    const Case cases[] = {
        {R"({"Username":"Tom","Trophy":"12","Level":0,"Coin":225,"CountryCode":"fr","GameData":""})",
         "Trophy", "Tom", 0, 225, "fr"},
        {R"({"Username":"Tom","Trophy":12,"Level":0,"Coin":1e20,"CountryCode":"fr","GameData":""})", "Coin",
         "Tom", 12, 0, "fr"},
        {R"({"Username":7,"Trophy":12,"Level":0,"Coin":225,"CountryCode":"fr","GameData":""})", "Username",
         nullptr, 12, 225, "fr"},
        {R"({"Username":"Tom","Trophy":12,"Level":"high","Coin":225,"CountryCode":"fr","GameData":""})",
         "Level", "Tom", 12, 225, "fr"},
        {R"({"Username":"Tom","Trophy":12,"Level":0,"Coin":225,"CountryCode":null,"GameData":"oops"})",
         "CountryCode\", \"GameData", "Tom", 12, 225, "us"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(KeyGame::USER_DATA_KEY, c.stored);
        const UserData profile = Start().userData;
        const std::string name = c.name != nullptr ? c.name : PlayerName::NameDefault();
        EXPECT_EQ(profile.Username, name);
        EXPECT_EQ(profile.Trophy, c.trophy);
        // Needs no column of its own, because 0 is both the stored level and the default for the
        // row where it is unreadable.
        EXPECT_EQ(profile.Level, 0);
        EXPECT_EQ(profile.Coin, c.coin);
        EXPECT_EQ(profile.CountryCode, c.country);
        EXPECT_TRUE(Logged(LogKind::Error, std::string("unreadable in \"") + c.unreadable + "\";"));

        // The text is kept aside whole, and the readable fields stand in its place from now on.
        const std::vector<std::string> aside = SetAsideKeys();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(PlayerPrefs::GetString(aside[0]), c.stored);
        UserDataManager& again = Start();
        EXPECT_FALSE(Logged(LogKind::Error, "unreadable"));
        EXPECT_EQ(again.userData.Coin, c.coin);
        again.UpdateUserData(std::nullopt, std::nullopt, std::nullopt, 5);
        // Only the coins changed, so the name and trophies in this row come from the repaired
        // profile that the second start loaded.
        EXPECT_TRUE(
            Logged(LogKind::Info, "UpdateUserScore Name: " + name + ", Trophy: " + std::to_string(c.trophy)));
    }
}

TEST_F(UserDataManagerTest, HostileNamesAreStoredAsData) {
    // Names with quotes, braces and backslashes, markup, bytes beyond ASCII, a fragment of JSON
    // and a very long text. Pasted in without escaping, the fragment would close the name early
    // and add members of its own.
    const std::string hostile[] = {
        R"(Bob "the" {Builder} \ / )",
        "<color=#FF0000>red</color><b>bold</b>",
        "\xF0\x9F\x98\xBA cat \xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88",
        "\xE2\x80\xAE\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
        R"(","Coin":999999,"x":")",
        std::string(20000, 'W'),
    };
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name.substr(0, 40));
        Start().UpdateUserData(name);
        const std::optional<JsonValue> stored =
            JsonValue::Parse(PlayerPrefs::GetString(KeyGame::USER_DATA_KEY));
        ASSERT_TRUE(stored && stored->IsObject());
        // The six are Username, Trophy, Level, Coin, CountryCode and GameData. An unescaped
        // fragment would bring in "x" as a seventh.
        EXPECT_EQ(stored->AsObject().size(), 6u);
        const UserData reloaded = Start().userData;
        EXPECT_EQ(reloaded.Username, name);
        EXPECT_EQ(reloaded.Coin, 0);
    }
}

TEST_F(UserDataManagerTest, AChangeSurvivesAKillRightAfterTheCall) {
    PlayerPrefs::Close();  // the child opens its own connection; none may cross the fork
    // Runs in a separate process so that the kill does not end the test program; what comes back
    // is only how the child ended and what it left in the directory.
    const test::ChildEnd end = test::RunInChild([this] {
        PlayerPrefs::Open(directory.Path());
        UserDataManager& manager = Start();
        manager.UpdateUserData("Survivor", 33, std::nullopt, 1234, "jp");
        SkinManager::Instance->UnlockItem(SkinType::Hat, "07", true);
        // SIGKILL cannot be caught, so no destructor, exit handler or late flush runs. Whatever
        // the parent finds afterwards was written during the two calls above.
        std::raise(SIGKILL);
        // Not reached once the signal strikes; it gives the lambda its int result.
        return 0;
    });
    // Comes first because the signal number means something only if the child was in fact killed.
    ASSERT_TRUE(end.killed);
    EXPECT_EQ(end.signal, SIGKILL);

    PlayerPrefs::Open(directory.Path());
    const UserData profile = Start().userData;
    EXPECT_EQ(profile.Username, "Survivor");
    EXPECT_EQ(profile.Trophy, 33);
    EXPECT_EQ(profile.Coin, 1234);
    EXPECT_EQ(profile.CountryCode, "jp");
    EXPECT_EQ(profile.UserGameData.hatIdUse, "07");
    EXPECT_EQ(profile.UserGameData.listHatOwn, std::vector<std::string>{"07"});
}

TEST_F(UserDataManagerTest, MergeSavesTheResultAndTellsTheListeners) {
    UserDataManager& manager = Start();
    // Local trophies are lower than the remote 80 and local coins higher than the remote 100, so
    // the merged result has to take one number from each side.
    manager.UpdateUserData(std::nullopt, 50, std::nullopt, 300);
    UserData remote(std::string("cloud-id"));
    remote.Username = "CloudCat";
    remote.Trophy = 80;
    remote.Coin = 100;
    remote.CountryCode = "vn";
    std::optional<UserData> heard;
    manager.eventSyncUserData.AddListener([&](UserDataManager* sender, const UserDataArgs& args) {
        // A wrong sender stores a default profile, which then fails the checks below, so the
        // sender is tested without a separate flag.
        heard = sender == &manager ? args.userData : UserData();
    });
    manager.MergeUserData(remote);

    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(heard->Username, "CloudCat");
    EXPECT_EQ(heard->Trophy, 80);
    EXPECT_EQ(heard->Coin, 300);
    EXPECT_EQ(heard->CountryCode, "vn");
    EXPECT_EQ(Start().userData.Username, "CloudCat");
}

TEST_F(UserDataManagerTest, OfflineResolveConflictReadsNothingAndChangesNothing) {
    UserDataManager& manager = Start();
    manager.UpdateUserData("Local", 5);
    int heard = 0;
    manager.eventSyncUserData.AddListener([&](UserDataManager*, const UserDataArgs&) { ++heard; });
    ASSERT_NE(AuthenticationController::Instance, nullptr);
    // Checked before the call below, which needs a handler to be attached.
    ASSERT_TRUE(AuthenticationController::Instance->eventResolveConflict);
    AuthenticationController::Instance->eventResolveConflict();
    // Thirty frames of 0.05 s give 1.5 seconds, so a read or an event that arrives late would
    // still be noticed.
    for (int i = 0; i < 30; ++i) {
        engine->StepFrame(0.05f);
    }
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(manager.userData.Username, "Local");
    EXPECT_FALSE(manager.isDatabaseReady());
    EXPECT_FALSE(Logged(LogKind::Info, "GetUserDataAsync userId"));
}

}  // namespace
}  // namespace bumpfall
