#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "online/RemoteConfig.h"

namespace bumpfall {

enum class UPDATE_MODE : std::int32_t { Disable = 0, SoftUpdate = 1, ForceUpdate = 2 };

// Typed view of the remote configuration, filled by its consumer when it needs the values.
class GameConfig {
public:
    // The current engine's instance, created empty on first request.
    static GameConfig& GetInstance();

    void UpdateConfigData(const ConfigData& configData);
    // Fills the view from RemoteConfig::GetInstance().configData.
    void UpdateConfigData();

    bool AllowGuide = false;
    std::optional<std::string> NewVersion;  // empty until filled
    UPDATE_MODE UpdateMode = UPDATE_MODE::Disable;
    std::int32_t EnemyItemRate = 0;
    bool EnableNewMap = false;
};

}  // namespace bumpfall
