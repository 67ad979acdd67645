#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

// Rewarded-ad orchestration; one persistent instance. No ad network is wired in yet, so no
// rewarded ad is ever ready.
class AdsManager : public Component {
public:
    static AdsManager* Instance;

    bool CanShowReward() const { return false; }
};

}  // namespace bumpfall
