#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/DataSnapshot.h"
#include "platform/json/JsonValue.h"

namespace bumpfall {

// One leaderboard row. Timestamps count whole seconds since 0001-01-01 00:00:00 UTC.
class UserScore {
public:
    static constexpr const char* UsernamePath = "username";
    static constexpr const char* TrophyPath = "trophy";
    static constexpr const char* LevelPath = "level";
    static constexpr const char* CountryCodePath = "countrycode";
    static constexpr const char* TimestampPath = "timestamp";

    std::string UserID = "null";
    std::string Username;
    std::int32_t Trophy = 0;
    double Level = 0;
    std::string CountryCode = "us";
    std::int64_t Timestamp = 0;

    // The default player name, no trophies, timestamp 0.
    UserScore();
    // A row built from the profile for writing: user id "", timestamp now.
    UserScore(std::string username, std::int32_t trophy, double level, std::string countryCode);

    // A row read from the database; unreadable numbers sort the row last. Nothing for no record.
    static std::optional<UserScore> CreateUserScoreFromRecord(const DataSnapshot* record);
    static std::vector<UserScore> CreateListUserScoreFromRecord(const std::vector<DataSnapshot>& snapshot);

    // Seconds since 0001-01-01 00:00:00 UTC, now.
    static std::int64_t NowTimestamp();

    // The five fields of the row's value; the user id is its key.
    JsonValue ToDictionary() const;
    std::string ToString() const;
};

}  // namespace bumpfall
