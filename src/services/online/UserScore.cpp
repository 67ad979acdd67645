/*
 * Converts leaderboard rows between the database, memory and log text. Rows to be written are
 * built from the profile and turned into a JSON object without the user id; rows read back take
 * the id from the record's key. Children that cannot be read get substitute values, so one damaged
 * record does not spoil the list.
 */
#include "online/UserScore.h"

#include <charconv>
#include <limits>

#include "platform/core/Log.h"
#include "progression/DefaultPlayerName.h"
#include "util/ToolUtils.h"

namespace bumpfall {

namespace {

// Seconds from 0001-01-01 to 1970-01-01 (proleptic Gregorian calendar).
constexpr std::int64_t kUnixEpochFromYearOne = 62135596800;

std::string FormatDouble(double value) {
    // The shortest exact form of a double takes at most 24 characters, so the buffer suffices and
    // the error code needs no check. to_chars adds no terminator, hence the string is built from
    // the end pointer.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

UserScore::UserScore() : Username(DefaultPlayerName::NameDefault()) {}

UserScore::UserScore(std::string username, std::int32_t trophy, double level, std::string countryCode)
    : UserID(""),
      Username(std::move(username)),
      Trophy(trophy),
      Level(level),
      CountryCode(std::move(countryCode)),
      Timestamp(NowTimestamp()) {}

std::optional<UserScore> UserScore::CreateUserScoreFromRecord(const DataSnapshot* record) {
    if (record == nullptr) {
        Log::Warning("cvnlog Null DataSnapshot record in UserScore.CreateScoreFromRecord.");
        return std::nullopt;
    }
    UserScore score;
    score.UserID = record->Key;
    score.Username = record->ChildText(UsernamePath).value_or("null");
    const auto trophy = record->ChildInteger(TrophyPath);
    // The range is tested in 64 bits before narrowing. A stored 3000000000 would turn into
    // -1294967296 if simply cast; here it gets the minimum, like a missing value, and ranks last.
    const bool trophyFits = trophy && *trophy >= std::numeric_limits<std::int32_t>::min() &&
                            *trophy <= std::numeric_limits<std::int32_t>::max();
    score.Trophy = trophyFits ? static_cast<std::int32_t>(*trophy) : std::numeric_limits<std::int32_t>::min();
    // lowest() is the most negative double; min() would be the smallest positive normal one.
    score.Level = record->ChildDouble(LevelPath).value_or(std::numeric_limits<double>::lowest());
    score.CountryCode = record->ChildText(CountryCodePath).value_or("us");
    // The largest timestamp loses every tie, because the leaderboard sort puts the earlier time
    // first.
    score.Timestamp = record->ChildInteger(TimestampPath).value_or(std::numeric_limits<std::int64_t>::max());
    return score;
}

std::vector<UserScore> UserScore::CreateListUserScoreFromRecord(const std::vector<DataSnapshot>& snapshot) {
    std::vector<UserScore> rows;
    for (const DataSnapshot& record : snapshot) {
        // The address of an element is never null, so each record yields a row and the list is as
        // long as the input.
        if (auto row = CreateUserScoreFromRecord(&record)) {
            rows.push_back(std::move(*row));
        }
    }
    return rows;
}

std::int64_t UserScore::NowTimestamp() {
    // Unix time 86400, one day after the epoch, becomes 62135683200. Rows are compared by this
    // value, so writers must all use the same base.
    return ToolUtils::GetCurrentUnixTimestampSeconds() + kUnixEpochFromYearOne;
}

JsonValue UserScore::ToDictionary() const {
    JsonValue object = JsonValue::MakeObject();
    // These names are also the ones read back, and the leaderboard query orders by TrophyPath, so
    // changing one cuts off rows already stored.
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
