/*
 * Builds the game's own events as flat lists of alternating names and values and passes them to
 * the inherited helpers. The game-over and leaderboard events go through LogEventWithDays, which
 * adds the day count and needs Firebase to be ready; the others are sent without either.
 */
#include "analytics/GameEventTracker.h"

#include "online/FirebaseManager.h"

namespace bumpfall {

namespace {

const char* StatusName(GUIDE_STATUS status) {
    switch (status) {
        case GUIDE_STATUS::START:
            return "START";
        case GUIDE_STATUS::MOVED:
            return "MOVED";
        case GUIDE_STATUS::POWER:
            return "POWER";
        case GUIDE_STATUS::FINISH:
            return "FINISH";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

}  // namespace

void GameEventTracker::LogRemoteConfigFetched() {
    FirebaseManager::LogEvent("remoteconfig_fetched");
}

// Serves as the ad network's impression handler, set by AdsManager. Absent texts are marked as
// missing, while an absent revenue is sent as 0.0, so "value" is a number in every event.
void GameEventTracker::LogImpressionSuccessEvent(const ImpressionData* impressionData) {
    if (impressionData == nullptr) {
        return;
    }
    LogEvent(
        "ad_impression",
        {"ad_platform", kAdPlatform, "ad_source", TextOrMissing(impressionData->adNetwork), "ad_unit_name",
         TextOrMissing(impressionData->instanceName), "ad_format", TextOrMissing(impressionData->adUnit),
         "currency", "USD", "value", impressionData->revenue.value_or(0.0)});
}

void GameEventTracker::LogGameGuide(GUIDE_STATUS status) {
    LogEvent("game_guide", {"status", StatusName(status)});
}

void GameEventTracker::LogGameOver(GameResult gameResult, std::optional<std::int32_t> progress,
                                   std::optional<std::int32_t> gold, std::optional<std::int32_t> kill,
                                   std::optional<std::int32_t> trophy, std::optional<std::int32_t> fps) {
    // Keeps an absent number apart from a real zero: no knock-outs is sent as 0, an unknown count
    // as an empty value.
    const auto number = [](std::optional<std::int32_t> value) {
        return value ? EventParam(*value) : EventParam(std::monostate{});
    };
    LogEventWithDays("game_over",
                     {"result", ToString(gameResult), "progress", number(progress), "gold", number(gold),
                      "kill", number(kill), "trophy", number(trophy), "fps", number(fps)});
}

void GameEventTracker::LogLeaderboardShow() {
    LogEventWithDays("leaderboard_show", {});
}

}  // namespace bumpfall
