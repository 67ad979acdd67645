/*
 * Converts between JSON bodies and the two stored records, a user's node and a leaderboard row.
 * The parsers test the JSON type before reading a value, because nlohmann::json throws on a get of
 * the wrong type, and return at the first problem with a text that describes it. The node may be
 * partial and the row must be whole, but both share the number helpers, the country check and the
 * name rule.
 */
#include "NodeRules.h"

#include "naming/PlayerNameRules.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace bumpfall::server {
namespace {

// nlohmann::json holds the non-negative integers it parses as unsigned, so these are compared with
// max before the cast; 2^63 would otherwise turn negative. max itself must not be negative. A
// float such as 5.0 is refused, and out may be written even when the result is false.
bool AsInt64(const nlohmann::json& value, int64_t min, int64_t max, int64_t& out) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(max)) {
            return false;
        }
        out = static_cast<int64_t>(u);
        return out >= min;
    }
    if (value.is_number_integer()) {
        out = value.get<int64_t>();
        return out >= min && out <= max;
    }
    return false;
}

bool AsInt32(const nlohmann::json& value, int32_t& out) {
    int64_t wide = 0;
    if (!AsInt64(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), wide)) {
        return false;
    }
    out = static_cast<int32_t>(wide);
    return true;
}

// Integers are accepted too and converted to double.
bool AsDouble(const nlohmann::json& value, double& out) {
    if (!value.is_number()) {
        return false;
    }
    out = value.get<double>();
    return std::isfinite(out);
}

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

// Shared by both parsers, so that a refused name gets the same message from each.
const std::string kNameRule =
    "a text of 1 to " + std::to_string(kMaxPlayerNameLength) + " characters without control characters";

}  // namespace

bool IsValidCountryCode(const std::string& code) {
    const auto letters = [&code](size_t from, size_t count) {
        for (size_t i = from; i < from + count; ++i) {
            if (!IsLower(code[i])) {
                return false;
            }
        }
        return true;
    };
    // The length is tested before any letter is read: gb has two characters, us-ca five and gb-sct
    // six. A region of one letter or of four does not fit.
    if (code.size() == 2) {
        return letters(0, 2);
    }
    return (code.size() == 5 || code.size() == 6) && letters(0, 2) && code[2] == '-' &&
           letters(3, code.size() - 3);
}

std::string ParseUserData(const nlohmann::json& body, size_t maxGameDataBytes, UserDataNode& out) {
    if (!body.is_object()) {
        return "the node must be a JSON object";
    }
    // Cleared first, so a child missing from the body ends as an empty optional and not as a
    // leftover; an empty object is valid and gives an empty node.
    out = {};
    // A null child fails its type check here; it does not mean removal.
    for (const auto& [key, value] : body.items()) {
        if (key == "username") {
            if (!value.is_string() || !IsValidPlayerName(value.get<std::string>())) {
                return "\"username\" must be " + kNameRule;
            }
            out.username = value.get<std::string>();
        } else if (key == "trophy" || key == "coin") {
            int32_t number = 0;
            if (!AsInt32(value, number)) {
                return "\"" + key + "\" must be a 32-bit integer";
            }
            (key == "trophy" ? out.trophy : out.coin) = number;
        } else if (key == "level") {
            double level = 0;
            if (!AsDouble(value, level)) {
                return "\"level\" must be a number";
            }
            out.level = level;
        } else if (key == "countrycode") {
            if (!value.is_string() || !IsValidCountryCode(value.get<std::string>())) {
                return "\"countrycode\" must be a lower-case two-letter country code";
            }
            out.countrycode = value.get<std::string>();
        } else if (key == "gamedata") {
            // The limit counts bytes, not characters.
            if (!value.is_string() || value.get_ref<const std::string&>().size() > maxGameDataBytes) {
                return "\"gamedata\" must be a text of at most " + std::to_string(maxGameDataBytes) +
                       " bytes";
            }
            out.gamedata = value.get<std::string>();
        } else {
            return "unknown child \"" + key + "\"";
        }
    }
    return "";
}

// Leaves out.uid as it was, since the body cannot carry one.
std::string ParseLeaderboardRow(const nlohmann::json& body, LeaderboardRow& out) {
    if (!body.is_object()) {
        return "the row must be a JSON object";
    }
    for (const char* field : {"username", "trophy", "level", "countrycode", "timestamp"}) {
        if (!body.contains(field)) {
            return std::string("the row must be written whole: \"") + field + "\" is missing";
        }
    }
    // All five names are present by now, so a size of five leaves no room for another member; a
    // uid in the body is refused here.
    if (body.size() != 5) {
        return "the row has fields other than username, trophy, level, countrycode and timestamp";
    }
    const auto& username = body["username"];
    if (!username.is_string() || !IsValidPlayerName(username.get<std::string>())) {
        return "\"username\" must be " + kNameRule;
    }
    out.username = username.get<std::string>();
    if (!AsInt32(body["trophy"], out.trophy)) {
        return "\"trophy\" must be a 32-bit integer";
    }
    if (!AsDouble(body["level"], out.level)) {
        return "\"level\" must be a number";
    }
    const auto& country = body["countrycode"];
    if (!country.is_string() || !IsValidCountryCode(country.get<std::string>())) {
        return "\"countrycode\" must be a lower-case two-letter country code";
    }
    out.countrycode = country.get<std::string>();
    if (!AsInt64(body["timestamp"], 0, std::numeric_limits<int64_t>::max(), out.timestamp)) {
        return "\"timestamp\" must be a non-negative 64-bit integer";
    }
    return "";
}

// Absent fields are left out rather than written as null, which ParseUserData would refuse.
nlohmann::json UserDataToJson(const UserDataNode& node) {
    nlohmann::json json = nlohmann::json::object();
    if (node.username) {
        json["username"] = *node.username;
    }
    if (node.trophy) {
        json["trophy"] = *node.trophy;
    }
    if (node.level) {
        json["level"] = *node.level;
    }
    if (node.coin) {
        json["coin"] = *node.coin;
    }
    if (node.countrycode) {
        json["countrycode"] = *node.countrycode;
    }
    if (node.gamedata) {
        json["gamedata"] = *node.gamedata;
    }
    return json;
}

// The uid is not among the members, which are the five that ParseLeaderboardRow accepts.
nlohmann::json RowToJson(const LeaderboardRow& row) {
    return {{"username", row.username},
            {"trophy", row.trophy},
            {"level", row.level},
            {"countrycode", row.countrycode},
            {"timestamp", row.timestamp}};
}

}  // namespace bumpfall::server
