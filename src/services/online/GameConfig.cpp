/*
 * Copies the loosely typed configuration map into the plain typed fields of a shared object, one
 * per engine. Both fill methods end in the same code, which overwrites all five fields, so nothing
 * from an earlier fill survives a later one.
 */
#include "online/GameConfig.h"

#include "platform/core/Engine.h"

namespace bumpfall {

namespace {

// A missing key or one of another type reads as the given fallback; RemoteConfig keeps the types.
template <typename T>
T ValueOr(const ConfigData& data, const char* key, T fallback) {
    auto it = data.find(key);
    if (it == data.end()) {
        return fallback;
    }
    // get_if yields null when the variant holds another type, so a mistyped entry reaches the
    // fallback; std::get would throw.
    if (const T* value = std::get_if<T>(&it->second)) {
        return *value;
    }
    return fallback;
}

}  // namespace

GameConfig& GameConfig::GetInstance() {
    return Engine::Current().Service<GameConfig>();
}

void GameConfig::UpdateConfigData(const ConfigData& configData) {
    AllowGuide = ValueOr(configData, RemoteConfig::kAllowGuide, false);
    // A missing key still engages the optional, with an empty string, so has_value() does not
    // prove that a version is known.
    NewVersion = ValueOr(configData, RemoteConfig::kNewVersion, std::string());
    // Numbers outside 1 and 2, such as 3 or -1, end as Disable and are never cast into the enum.
    switch (ValueOr<std::int64_t>(configData, RemoteConfig::kUpdateMode, 0)) {
        case 1:
            UpdateMode = UPDATE_MODE::SoftUpdate;
            break;
        case 2:
            UpdateMode = UPDATE_MODE::ForceUpdate;
            break;
        default:
            UpdateMode = UPDATE_MODE::Disable;
            break;
    }
    // Only the low 32 bits are kept.
    EnemyItemRate = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(ValueOr<std::int64_t>(configData, RemoteConfig::kEnemyItemRate, 0)));
    EnableNewMap = ValueOr(configData, RemoteConfig::kEnableNewMap, false);
}

void GameConfig::UpdateConfigData() {
    UpdateConfigData(RemoteConfig::GetInstance().configData);
}

}  // namespace bumpfall
