/*
 * Keeps the configuration values in one shared instance, built on first use and filled with
 * defaults before the cloud services are checked, so these keys can be read at once.
 */
#include "online/RemoteConfig.h"

#include "online/FirebaseManager.h"
#include "platform/core/Log.h"

namespace bumpfall {

RemoteConfig& RemoteConfig::GetInstance() {
    static RemoteConfig instance;
    return instance;
}

RemoteConfig::RemoteConfig() {
    Init();
}

void RemoteConfig::Init() {
    isFetched = false;
    InitDefaultValue();
    // Without the cloud services the defaults stay in force for the whole run.
    FirebaseManager::GetInstance().CheckAndFixDependenciesAsync(
        [] { Log::Info("Prepare default RemoteConfig configData!"); });
}

void RemoteConfig::InitDefaultValue() {
    configData[kEnableReward] = true;
    configData[kAllowGuide] = true;
    configData[kNewVersion] = std::string("5.4");
    // Written as a 64-bit integer because a plain 0 would be an int.
    configData[kUpdateMode] = std::int64_t{0};
    configData[kEnemyItemRate] = std::int64_t{0};
    configData[kEnableNewMap] = false;
}

}  // namespace bumpfall
