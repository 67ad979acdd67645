/*
 * Checks how a database row becomes a UserScore, above all when fields are missing or have the
 * wrong type. Such a row is still accepted, with substitute values in place of what could not be
 * read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "match/PlayerName.h"
#include "online/UserScore.h"
#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

// The worst value for each sort key: fewest trophies, latest time, lowest level.
constexpr std::int32_t kNoTrophy = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kNoTimestamp = std::numeric_limits<std::int64_t>::max();
// For a double, min() would be the smallest positive number, so lowest() is needed.
constexpr double kNoLevel = std::numeric_limits<double>::lowest();

TEST(UserScoreTest, UnreadableFieldsOfARowTakeValuesThatSortItLast) {
    struct Case {
        const char* row;
        const char* username;
        std::int32_t trophy;
        double level;
        const char* countryCode;
        std::int64_t timestamp;
    };
    Engine engine;  // a row starts from the default player name, which is drawn at random
    // Whole numbers written as text are read, so "12" gives 12. A count of 3000000000 exceeds the
    // 32-bit limit of 2147483647 and 12.5 is not whole, so both count as unreadable. A missing
    // name becomes the text "null" and a missing country "us".
    for (const Case c : {
             Case{R"({"username":"Ann","trophy":50,"level":2.5,"countrycode":"fr","timestamp":99})", "Ann",
                  50, 2.5, "fr", 99},
             Case{R"({"trophy":"12","timestamp":"7"})", "null", 12, kNoLevel, "us", 7},
             Case{R"({"username":"A","trophy":"many","level":"high","timestamp":"soon"})", "A", kNoTrophy,
                  kNoLevel, "us", kNoTimestamp},
             Case{R"({"trophy":3000000000})", "null", kNoTrophy, kNoLevel, "us", kNoTimestamp},
             Case{R"({"trophy":12.5})", "null", kNoTrophy, kNoLevel, "us", kNoTimestamp},
             Case{R"({})", "null", kNoTrophy, kNoLevel, "us", kNoTimestamp},
         }) {
        SCOPED_TRACE(c.row);
        DataSnapshot record{"uid1", *JsonValue::Parse(c.row)};
        const std::optional<UserScore> score = UserScore::CreateUserScoreFromRecord(&record);
        ASSERT_TRUE(score.has_value());
        EXPECT_EQ(score->UserID, "uid1");
        EXPECT_EQ(score->Username, c.username);
        EXPECT_EQ(score->Trophy, c.trophy);
        EXPECT_EQ(score->Level, c.level);
        EXPECT_EQ(score->CountryCode, c.countryCode);
        EXPECT_EQ(score->Timestamp, c.timestamp);
    }
    // A null record is the one input here that yields no score.
    EXPECT_FALSE(UserScore::CreateUserScoreFromRecord(nullptr).has_value());
}

}  // namespace
}  // namespace bumpfall
