#pragma once

namespace bumpfall {

class GameObject;

// The persistent AdsManager with its waiting screen on a canvas above the game's screens (below the
// toast, which tells why an ad could not be had). The ad network's key comes from the environment
// variable BUMPFALL_ADS_APP_KEY.
GameObject* CreateAdsManager();

}  // namespace bumpfall
