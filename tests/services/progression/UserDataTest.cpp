/*
 * Checks how two profiles are merged, how a cloud record becomes a profile, and how a profile is
 * turned into its cloud form and log text. The fixture opens a store in a temporary directory and
 * fixes the default player name; its Profile helper builds profiles with their item text already
 * parsed. Records pass through CreateUserDataFromRecord, which gives missing or unreadable fields
 * values that lose to the local ones, and then through ResolveConflict, which writes the result
 * into the local profile.
 */
#include "progression/UserData.h"

#include <gtest/gtest.h>

#include <limits>

#include "match/PlayerName.h"
#include "platform/cloud/DataSnapshot.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Open(directory.Path());
        // The merge treats a local name equal to the default as not chosen, so the tests need a
        // default they know in advance.
        PlayerName::SetNameDefault("player0042");
    }

    static UserData Profile(const std::string& name, int trophy, int coin, const std::string& country,
                            const std::string& gameData) {
        UserData data;
        data.Username = name;
        data.Trophy = trophy;
        data.Coin = coin;
        data.CountryCode = country;
        data.GameData = gameData;
        // Must follow the GameData assignment: it parses that text into UserGameData, which would
        // otherwise keep its default ids.
        data.RefreshUserGameData();
        return data;
    }

    test::TempDirectory directory;
    Engine engine;  // holds the store; gone before the directory
};

// 18 characters against 19 for the next one. The merge compares the lengths of the item texts, so
// a single extra character decides which side's items are kept.
constexpr const char* kShortItems = R"({"skinIdUse":"01"})";
constexpr const char* kLongItems = R"({"skinIdUse":"011"})";  // one character longer

TEST_F(UserDataTest, ResolveConflictMergesFieldByField) {
    struct Case {
        const char* what;
        UserData local;
        UserData remote;
        std::string name;
        std::string country;
        std::string skin;
        int trophy;
        int coin;
    };
    // Each row lets one rule decide. Equal item lengths use skins "02" and "01" so that the winner
    // can be seen, and in the last row 90 trophies come from the local side but 700 coins from the
    // remote one.
    const Case cases[] = {
        {"default local name takes the remote one", Profile("player0042", 1, 1, "us", kShortItems),
         Profile("Chosen", 1, 1, "us", kShortItems), "Chosen", "us", "01", 1, 1},
        {"a chosen local name stays", Profile("Mine", 1, 1, "us", kShortItems),
         Profile("Theirs", 1, 1, "us", kShortItems), "Mine", "us", "01", 1, 1},
        {"equal item text lengths keep the local items", Profile("Mine", 1, 1, "us", R"({"skinIdUse":"02"})"),
         Profile("Mine", 1, 1, "us", kShortItems), "Mine", "us", "02", 1, 1},
        {"a longer remote item text replaces the local items", Profile("Mine", 1, 1, "us", kShortItems),
         Profile("Mine", 1, 1, "us", kLongItems), "Mine", "us", "011", 1, 1},
        {"local us takes the remote country", Profile("Mine", 1, 1, "us", ""),
         Profile("Mine", 1, 1, "vn", ""), "Mine", "vn", "00", 1, 1},
        {"a chosen local country stays", Profile("Mine", 1, 1, "fr", ""), Profile("Mine", 1, 1, "vn", ""),
         "Mine", "fr", "00", 1, 1},
        {"numbers take the larger value each", Profile("Mine", 90, 5, "us", ""),
         Profile("Mine", 40, 700, "us", ""), "Mine", "us", "00", 90, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The merge changes its first argument, and the table is const, so it works on a copy.
        UserData local = c.local;
        local.UserID = "local-id";
        UserData& merged = UserData::ResolveConflict(local, c.remote);
        EXPECT_EQ(&merged, &local);
        EXPECT_EQ(merged.Username, c.name);
        EXPECT_EQ(merged.CountryCode, c.country);
        EXPECT_EQ(merged.UserGameData.skinIdUse, c.skin);
        EXPECT_EQ(merged.Trophy, c.trophy);
        EXPECT_EQ(merged.Coin, c.coin);
        EXPECT_EQ(merged.UserID, "local-id");
    }
}

TEST_F(UserDataTest, RecordFieldsThatAreMissingOrUnreadableNeverWinTheMerge) {
    // The trophy is of the wrong kind, and the name, coin and country are missing; the level alone
    // is a usable number.
    DataSnapshot record{"uid-7", *JsonValue::Parse(R"({"trophy":"many","level":3.5,"gamedata":""})")};
    const std::optional<UserData> remote = UserData::CreateUserDataFromRecord(&record);
    ASSERT_TRUE(remote.has_value());
    EXPECT_EQ(remote->UserID, "uid-7");
    EXPECT_EQ(remote->Username, "player0042");
    // The merge keeps the larger number, so the smallest possible value cannot beat a local one.
    // Falling back to 0 would beat a negative local count.
    EXPECT_EQ(remote->Trophy, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(remote->Coin, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(remote->Level, 3.5);
    EXPECT_EQ(remote->CountryCode, "us");

    UserData local = Profile("Mine", 12, 340, "fr", kShortItems);
    UserData::ResolveConflict(local, *remote);
    EXPECT_EQ(local.Trophy, 12);
    EXPECT_EQ(local.Coin, 340);
    // The readable level still counts: 3.5 beats the local 0, although other fields of the same
    // record were unusable.
    EXPECT_EQ(local.Level, 3.5);
    EXPECT_EQ(local.Username, "Mine");
    EXPECT_EQ(local.CountryCode, "fr");
    EXPECT_EQ(local.UserGameData.skinIdUse, "01");

    EXPECT_FALSE(UserData::CreateUserDataFromRecord(nullptr).has_value());
}

TEST_F(UserDataTest, RecordChildrenOfTheWrongKindNeverReachTheProfile) {
    // Each record's "gamedata" is longer than the local items, so that it would win if it counted.
    for (const char* text :
         {R"({"username":7,"countrycode":false,"level":"inf","gamedata":"not the items at all"})",
          R"({"username":{"a":1},"countrycode":["vn"],"level":"1e999","gamedata":12345678901234567})",
          R"({"username":null,"countrycode":null,"level":"nan","gamedata":"[\"00\",\"07\",\"55\"]"})"}) {
        SCOPED_TRACE(text);
        const std::optional<JsonValue> value = JsonValue::Parse(text);
        ASSERT_TRUE(value.has_value());
        DataSnapshot record{"uid-9", *value};
        const std::optional<UserData> remote = UserData::CreateUserDataFromRecord(&record);
        ASSERT_TRUE(remote.has_value());
        EXPECT_EQ(remote->Username, "player0042");
        EXPECT_EQ(remote->CountryCode, "us");
        // For a double, min() is the smallest positive normal value and would beat a local level
        // of 0; lowest() is the most negative one.
        EXPECT_EQ(remote->Level, std::numeric_limits<double>::lowest());
        EXPECT_EQ(remote->GameData, "");

        // Uses the default name and "us", the two values that give way to a remote one, so a
        // wrongly accepted name or country would show up here.
        UserData local = Profile("player0042", 12, 340, "us", kShortItems);
        UserData::ResolveConflict(local, *remote);
        EXPECT_EQ(local.Username, "player0042");
        EXPECT_EQ(local.CountryCode, "us");
        EXPECT_EQ(local.Level, 0);
        EXPECT_EQ(local.GameData, kShortItems);
        EXPECT_EQ(local.UserGameData.skinIdUse, "01");
    }
}

TEST_F(UserDataTest, CloudFormAndLogText) {
    UserData data = Profile("Tom", 3, 9, "de", kShortItems);
    data.UserID = "u1";
    // The cloud form leaves out the user id, which the log text below includes, and it writes the
    // level as 0.0 where the log has 0. The item text stays a string, hence the escaped quotes.
    EXPECT_EQ(
        data.ToDictionary().Dump(),
        R"({"username":"Tom","trophy":3,"level":0.0,"coin":9,"countrycode":"de","gamedata":"{\"skinIdUse\":\"01\"}"})");
    EXPECT_EQ(
        data.ToString(),
        R"(cvnlog UserData: Username: Tom, Trophy: 3, Level: 0, userID: u1, coin: 9, gamedata: {"skinIdUse":"01"}, country: de)");
}

}  // namespace
}  // namespace bumpfall
