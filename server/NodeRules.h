#pragma once

#include "Store.h"

#include <nlohmann/json.hpp>

#include <string>

namespace bumpfall::server {

// Checks values of the "userdata" and "leaderboards" nodes against their types and bounds.
// Each Parse returns "" on success, or what is wrong; on failure `out` is not to be used.

// A "userdata" object: any of its six children, nothing else.
std::string ParseUserData(const nlohmann::json& body, size_t maxGameDataBytes, UserDataNode& out);
// A "leaderboards" row: all five fields, nothing else.
std::string ParseLeaderboardRow(const nlohmann::json& body, LeaderboardRow& out);

// Lower-case ISO 3166-1 alpha-2, optionally with a subdivision as flag sets use ("gb-sct").
bool IsValidCountryCode(const std::string& code);

nlohmann::json UserDataToJson(const UserDataNode& node);
nlohmann::json RowToJson(const LeaderboardRow& row);

}  // namespace bumpfall::server
