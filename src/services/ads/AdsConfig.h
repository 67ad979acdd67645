#pragma once

#include "online/RemoteConfig.h"

namespace bumpfall {

// The ad configuration, shared by the orchestration and the rewarded unit.
class AdsConfig {
public:
    bool EnableReward = false;

    // Reads "EnableReward"; raises std::out_of_range when missing and std::bad_variant_access when it
    // is not a boolean.
    void UpdateAdConfigData(const ConfigData& configData);
};

}  // namespace bumpfall
