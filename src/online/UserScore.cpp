/*
 * Builds leaderboard score records, stamps them with the current time and turns them into a JSON
 * object or a readable line.
 */
#include "online/UserScore.h"

#include <charconv>

#include "app/util/ToolUtils.h"
#include "match/PlayerName.h"

namespace bumpfall {

namespace {

// Seconds from 0001-01-01 to 1970-01-01 (proleptic Gregorian calendar).
constexpr std::int64_t kUnixEpochFromYearOne = 62135596800;

// Gives the shortest text that reads back as the same double, so 3.0 becomes "3". That form takes
// at most 24 characters, so the buffer cannot run out.
std::string FormatDouble(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

UserScore::UserScore() : Username(PlayerName::NameDefault()) {}

UserScore::UserScore(std::string username, std::int32_t trophy, double level, std::string countryCode)
    : UserID(""),
      Username(std::move(username)),
      Trophy(trophy),
      Level(level),
      CountryCode(std::move(countryCode)),
      Timestamp(NowTimestamp()) {}

// Seconds counted from year one: Unix time 0 gives 62135596800.
std::int64_t UserScore::NowTimestamp() {
    return ToolUtils::GetCurrentUnixTimestampSeconds() + kUnixEpochFromYearOne;
}

// UserID is not in the object, so the id has to travel separately.
JsonValue UserScore::ToDictionary() const {
    JsonValue object = JsonValue::MakeObject();
    object.Set(UsernamePath, Username);
    object.Set(TrophyPath, Trophy);
    object.Set(LevelPath, Level);
    object.Set(CountryCodePath, CountryCode);
    object.Set(TimestampPath, Timestamp);
    return object;
}

std::string UserScore::ToString() const {
    return "Name: " + Username + ", Trophy: " + std::to_string(Trophy) + ", Level: " + FormatDouble(Level) +
           ", userID: " + UserID + ", CountryCode: " + CountryCode;
}

}  // namespace bumpfall
