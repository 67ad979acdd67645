#pragma once

#include "analytics/GeneralGameEventTracker.h"
#include "platform/ads/ImpressionData.h"

namespace bumpfall {

// This game's own events, on top of the common ones.
class GameEventTracker : public CorvaneEventTracker::GeneralGameEventTracker {
public:
    static constexpr const char* kAdPlatform = "bumpfall_test_ads";

    // "ad_impression" with the impression's network, unit and revenue in USD (0 without one).
    static void LogImpressionSuccessEvent(const ImpressionData* impressionData);
};

}  // namespace bumpfall
