#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bumpfall::server {

// The remote-configuration keys the game reads, with their value types and in-app defaults.
struct RemoteConfigKey {
    enum class Type { Boolean, Integer, String };
    const char* name;
    Type type;
    nlohmann::json defaultValue;
};

const std::vector<RemoteConfigKey>& RemoteConfigKeys();

bool IsRemoteConfigKey(const std::string& key);

// "" when `value` may be stored under `key`, otherwise what is wrong.
std::string CheckRemoteConfigValue(const std::string& key, const nlohmann::json& value);

}  // namespace bumpfall::server
