#include "online/RemoteConfig.h"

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
    // The fetch starts once the cloud services pass their dependency check; without them the
    // defaults stay in force for the whole run.
}

void RemoteConfig::InitDefaultValue() {
    configData[kEnableReward] = true;
    configData[kAllowGuide] = true;
    configData[kNewVersion] = std::string("5.4");
    configData[kUpdateMode] = std::int64_t{0};
    configData[kEnemyItemRate] = std::int64_t{0};
    configData[kEnableNewMap] = false;
}

}  // namespace bumpfall
