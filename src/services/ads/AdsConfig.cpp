/*
 * Copies the rewarded-ad switch from a configuration map into EnableReward.
 */
#include "ads/AdsConfig.h"

namespace bumpfall {

void AdsConfig::UpdateAdConfigData(const ConfigData& configData) {
    EnableReward = std::get<bool>(configData.at(RemoteConfig::kEnableReward));
}

}  // namespace bumpfall
