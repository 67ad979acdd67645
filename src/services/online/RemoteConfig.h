#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace bumpfall {

class EngineServices;

// One value of the remote configuration; each key keeps the type its default has.
using ConfigValue = std::variant<std::int64_t, bool, std::string>;
using ConfigData = std::map<std::string, ConfigValue>;

// Process-wide owner of the remote configuration values. Until a fetch has been activated the
// built-in defaults are in force, which is all the game sees while the cloud services are not ready.
// The fetch runs once per run; its outcome is pushed to the shared GameConfig.
class RemoteConfig {
public:
    // Keys in the order in which they are registered and refreshed.
    static constexpr const char* kEnableReward = "EnableReward";
    static constexpr const char* kAllowGuide = "AllowGuide";
    static constexpr const char* kNewVersion = "new_version";
    static constexpr const char* kUpdateMode = "update_mode";
    static constexpr const char* kEnemyItemRate = "enemy_item_rate";
    static constexpr const char* kEnableNewMap = "enable_new_map";

    static RemoteConfig& GetInstance();

    ConfigData configData;

    bool IsFetched() const { return isFetched; }

    // Seconds for which a fetched configuration is served from the cache.
    static constexpr std::int64_t kCacheExpirationSeconds = 3600;

private:
    friend class EngineServices;  // makes the one of each engine
    RemoteConfig();
    void Init();
    void InitDefaultValue();
    void OnDependenciesReady();
    void FetchDataAsync();
    void FetchComplete(bool fetched);
    void UpdateRemoteConfig();

    bool isFetched = false;
};

}  // namespace bumpfall
