/*
 * Turns a player's profile into local JSON text and into cloud children, reads both forms back,
 * and merges two profiles into one. The readers treat gaps differently: a field missing from the
 * local text keeps a new profile's default, while a number missing from a cloud record becomes the
 * lowest value of its type. ResolveConflict takes the larger of each number, so such a gap loses
 * to the local value. The items exist twice, as the text GameData and as the parsed UserGameData,
 * and RefreshUserGameData carries the text over.
 */
#include "progression/UserData.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/cloud/DataSnapshot.h"
#include "platform/core/Log.h"
#include "progression/DefaultPlayerName.h"

namespace bumpfall {

namespace {

// Marks a number missing from a cloud record: std::max(40, kUnreadableInt) in ResolveConflict
// gives 40, whereas a 0 here would beat a negative local value.
constexpr std::int32_t kUnreadableInt = std::numeric_limits<std::int32_t>::min();
// lowest(), not min(): for a double, min() is the smallest positive normal number and would beat a
// local 0.
constexpr double kUnreadableDouble = std::numeric_limits<double>::lowest();

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Reads the whole text or nothing: "12a" stops before the end and fails, and 2147483648 is out of
// range. from_chars takes no leading plus sign, so one is removed first and "+7" reads as 7.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
    const std::string owned(Trim(text));
    if (owned.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
    // would reject a good number.
    errno = 0;
    const double value = std::strtod(owned.c_str(), &end);
    // Not finite would win every merge and make every later write of the profile unstorable.
    if (end != owned.c_str() + owned.size() || errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Shortest text that reads back as the same double ("0", "1.5", "1e+300").
std::string FormatDouble(double value) {
    // The shortest form of a double has at most 24 characters, as in "-1.7976931348623157e+308",
    // so the buffer suffices and the error code needs no test.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<std::int32_t> AsInt32(const JsonValue& value) {
    const std::optional<std::int64_t> integer = value.AsInteger();
    if (!integer || *integer < std::numeric_limits<std::int32_t>::min() ||
        *integer > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*integer);
}

// A text child; one of another type counts as missing, so that a record's number or object never
// lands in a name or country of the profile.
std::optional<std::string> StringChild(const DataSnapshot& record, std::string_view child) {
    const JsonValue* value = record.value.Find(child);
    return value != nullptr && value->IsString() ? std::optional<std::string>(value->AsString())
                                                 : std::nullopt;
}

}  // namespace

UserData::UserData() : Username(DefaultPlayerName::NameDefault()) {}

UserData::UserData(std::optional<std::string> userID) : UserData() {
    UserID = std::move(userID);
}

// The record's key becomes the user id. The result is meant for a merge: used as it is, a record
// without a coin child would show -2147483648 coins.
std::optional<UserData> UserData::CreateUserDataFromRecord(const DataSnapshot* record) {
    if (record == nullptr) {
        Log::Warning("cvnlog UserData Null DataSnapshot record in UserData.CreateUserDataFromRecord.");
        return std::nullopt;
    }
    UserData data(record->Key);
    if (auto name = StringChild(*record, UsernamePath)) {
        data.Username = *name;
    }
    const auto trophy = record->ChildText(TrophyPath);
    data.Trophy = trophy ? ParseInt32(*trophy).value_or(kUnreadableInt) : kUnreadableInt;
    const auto level = record->ChildText(LevelPath);
    data.Level = level ? ParseDouble(*level).value_or(kUnreadableDouble) : kUnreadableDouble;
    const auto coin = record->ChildText(CoinPath);
    data.Coin = coin ? ParseInt32(*coin).value_or(kUnreadableInt) : kUnreadableInt;
    if (auto country = StringChild(*record, CountryCodePath)) {
        data.CountryCode = *country;
    }
    // Items that do not read as items would replace the player's own in a merge: they count as missing.
    if (auto gameData = StringChild(*record, GameDataPath);
        gameData && (gameData->empty() || bumpfall::UserGameData::FromJson(*gameData))) {
        // Text and parsed form are set together because ResolveConflict copies both when the
        // cloud's items win.
        data.GameData = *gameData;
        data.RefreshUserGameData();
    }
    return data;
}

// The fixed key order matters: UserDataManager::ResolveConflict compares two of these texts to
// tell whether profiles are equal. UserID is left out and plays no part in that.
std::string UserData::ToJson() const {
    JsonValue object = JsonValue::MakeObject();
    object.Set("Username", Username);
    object.Set("Trophy", Trophy);
    object.Set("Level", Level);
    object.Set("Coin", Coin);
    object.Set("CountryCode", CountryCode);
    object.Set("GameData", GameData);
    return object.Dump();
}

// The items are parsed here only as a test; UserGameData keeps its defaults until the caller runs
// RefreshUserGameData. `error` is written only when nothing is returned.
std::optional<UserData> UserData::FromJson(std::string_view text, std::string* error,
                                           std::vector<std::string>* unreadable) {
    std::string parseError;
    const std::optional<JsonValue> parsed = JsonValue::Parse(text, &parseError);
    if (!parsed || !parsed->IsObject()) {
        if (error != nullptr) {
            *error = parsed ? "not a JSON object" : parseError;
        }
        return std::nullopt;
    }
    UserData data;
    // A value of the wrong kind costs only its own field, which keeps the default of a new profile.
    auto readKey = [&](const char* key, auto take) {
        const JsonValue* value = parsed->Find(key);
        // `take` also fills the field, so it runs before the test of `unreadable`: in the other
        // order a caller without a list would get no fields.
        if (value != nullptr && !take(*value) && unreadable != nullptr) {
            unreadable->push_back(key);
        }
    };
    auto textField = [](std::string& field) {
        return [&field](const JsonValue& value) {
            if (value.IsString()) {
                field = value.AsString();
            }
            return value.IsString();
        };
    };
    auto integerField = [](std::int32_t& field) {
        return [&field](const JsonValue& value) {
            const std::optional<std::int32_t> number = AsInt32(value);
            field = number.value_or(field);
            return number.has_value();
        };
    };
    readKey("Username", textField(data.Username));
    readKey("Trophy", integerField(data.Trophy));
    readKey("Level", [&data](const JsonValue& value) {
        if (value.IsNumber()) {
            data.Level = value.AsDouble();
        }
        return value.IsNumber();
    });
    readKey("Coin", integerField(data.Coin));
    readKey("CountryCode", textField(data.CountryCode));
    readKey("GameData", [&data](const JsonValue& value) {
        // Empty text passes although it holds no JSON, because a profile without items is saved
        // that way.
        const bool readable =
            value.IsString() && (value.AsString().empty() || UserGameData::FromJson(value.AsString()));
        if (readable) {
            data.GameData = value.AsString();
        }
        return readable;
    });
    return data;
}

// UserDataManager keeps these same names in its stored list of unsent children. The user id is the
// node's own key, not a child.
JsonValue UserData::ToDictionary() const {
    JsonValue object = JsonValue::MakeObject();
    object.Set(UsernamePath, Username);
    object.Set(TrophyPath, Trophy);
    object.Set(LevelPath, Level);
    object.Set(CoinPath, Coin);
    object.Set(CountryCodePath, CountryCode);
    object.Set(GameDataPath, GameData);
    return object;
}

std::string UserData::ToString() const {
    return "cvnlog UserData: Username: " + Username + ", Trophy: " + std::to_string(Trophy) +
           ", Level: " + FormatDouble(Level) + ", userID: " + UserID.value_or("") +
           ", coin: " + std::to_string(Coin) + ", gamedata: " + GameData + ", country: " + CountryCode;
}

// Empty or unparsable text leaves the parsed items as they were, so the two forms can differ after
// this call.
void UserData::RefreshUserGameData() {
    if (GameData.empty()) {
        return;
    }
    if (std::optional<bumpfall::UserGameData> parsed = bumpfall::UserGameData::FromJson(GameData)) {
        UserGameData = std::move(*parsed);
    }
}

// Decides field by field, with no notion of a newer side: local trophy 120 and coin 50 with remote
// 90 and 300 give 120 and 300. `UserID` stays the local one.
UserData& UserData::ResolveConflict(UserData& localUserData, const UserData& remoteUserData) {
    Log::Info("cvnlog ResolveConflict 1: " + localUserData.ToString());
    Log::Info("cvnlog ResolveConflict 2: " + remoteUserData.ToString());
    const std::string defaultName = DefaultPlayerName::NameDefault();
    if (localUserData.Username == defaultName && remoteUserData.Username != defaultName) {
        localUserData.Username = remoteUserData.Username;
    }
    // Lengths in characters, as the text is counted where the profile was written.
    auto characters = [](const std::string& text) {
        // Skips UTF-8 continuation bytes (10xxxxxx), so "é" with its two bytes counts as one.
        return std::count_if(text.begin(), text.end(),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    // One item text wins whole, nothing is combined, and equal lengths keep the local one.
    if (characters(remoteUserData.GameData) > characters(localUserData.GameData)) {
        localUserData.GameData = remoteUserData.GameData;
        localUserData.UserGameData = remoteUserData.UserGameData;
    }
    // "us" is what a new profile starts with, so it yields to another country but never replaces
    // one. A record without a country reads as "us" and changes nothing.
    if (localUserData.CountryCode == "us" && remoteUserData.CountryCode != "us") {
        localUserData.CountryCode = remoteUserData.CountryCode;
    }
    localUserData.Trophy = std::max(localUserData.Trophy, remoteUserData.Trophy);
    localUserData.Level = std::max(localUserData.Level, remoteUserData.Level);
    localUserData.Coin = std::max(localUserData.Coin, remoteUserData.Coin);
    return localUserData;
}

}  // namespace bumpfall
