#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonValue.h"
#include "progression/UserGameData.h"

namespace bumpfall {

struct DataSnapshot;

// The player's profile: one plain record, saved locally as compact JSON and in the cloud as six
// children of the player's node.
class UserData {
public:
    static constexpr const char* UsernamePath = "username";
    static constexpr const char* TrophyPath = "trophy";
    static constexpr const char* LevelPath = "level";
    static constexpr const char* CoinPath = "coin";
    static constexpr const char* CountryCodePath = "countrycode";
    static constexpr const char* GameDataPath = "gamedata";

    std::string Username;
    std::int32_t Trophy = 0;
    double Level = 0;
    std::int32_t Coin = 0;
    std::string CountryCode = "us";
    // The JSON text of UserGameData.
    std::string GameData;
    std::optional<std::string> UserID;  // not stored locally
    // The parsed, working form of GameData.
    bumpfall::UserGameData UserGameData;

    // A new profile with the device's default name and no user id.
    UserData();
    explicit UserData(std::optional<std::string> userID);

    // A profile from a record of "userdata"; nothing (and a warning) for a missing record.
    static std::optional<UserData> CreateUserDataFromRecord(const DataSnapshot* record);

    // The local form: compact JSON with the keys "Username", "Trophy", "Level", "Coin",
    // "CountryCode", "GameData" in this order.
    std::string ToJson() const;
    // Reads the local form. Keys not present keep the defaults of a new profile; so does a key whose
    // value is of the wrong kind, and its name is added to `unreadable`. Nothing, with the reason in
    // `error`, when the text is not a JSON object.
    static std::optional<UserData> FromJson(std::string_view text, std::string* error = nullptr,
                                            std::vector<std::string>* unreadable = nullptr);

    // The six cloud children, for a whole write.
    JsonValue ToDictionary() const;
    std::string ToString() const;

    // Replaces UserGameData by the parse of GameData, unless GameData is empty.
    void RefreshUserGameData();

    // Merges the cloud profile into the local one after a Google sign-in; changes and returns local.
    static UserData& ResolveConflict(UserData& localUserData, const UserData& remoteUserData);
};

}  // namespace bumpfall
