#pragma once

#include <cstdint>
#include <optional>

#include "analytics/GeneralGameEventTracker.h"
#include "platform/ads/ImpressionData.h"

namespace bumpfall {

// Progress through the first-play tutorial.
enum class GUIDE_STATUS { START, MOVED, POWER, FINISH };

// The game's own analytics events, on top of the common ones.
class GameEventTracker : public CorvaneEventTracker::GeneralGameEventTracker {
public:
    using GUIDE_STATUS = bumpfall::GUIDE_STATUS;

    static constexpr const char* kAdPlatform = "bumpfall_test_ads";

    // "remoteconfig_fetched", after the fetched configuration has been activated and pushed.
    static void LogRemoteConfigFetched();
    // "ad_impression" with the impression's network, unit and revenue in USD (0 without one).
    static void LogImpressionSuccessEvent(const ImpressionData* impressionData);
    // "game_guide" with the status's member name.
    static void LogGameGuide(GUIDE_STATUS status);
    // "game_over" when the result screen opens: the result, the place (1 = won), the coins earned
    // with the pet's bonus, the knock-outs, the trophy change and the average frame rate; a missing
    // value is dropped.
    static void LogGameOver(GameResult gameResult, std::optional<std::int32_t> progress,
                            std::optional<std::int32_t> gold, std::optional<std::int32_t> kill,
                            std::optional<std::int32_t> trophy, std::optional<std::int32_t> fps);
    // "leaderboard_show" with "days", each time the leaderboard screen is shown.
    static void LogLeaderboardShow();
};

}  // namespace bumpfall
