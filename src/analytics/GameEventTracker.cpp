/*
 * Gives moments of the game their analytics event names and parameters, some sent through Firebase
 * directly and others through the logging helpers.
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
    // Reached only by a value outside the four cases, such as one cast from an integer.
    return "";
}

}  // namespace

void GameEventTracker::LogRemoteConfigFetched() {
    FirebaseManager::LogEvent("remoteconfig_fetched");
}

void GameEventTracker::LogImpressionSuccessEvent(const ImpressionData* impressionData) {
    if (impressionData == nullptr) {
        return;
    }
    // Keys and values alternate in one flat list, so entries must be added or removed in pairs. An
    // impression without revenue is still sent, with value 0.0.
    LogEvent(
        "ad_impression",
        {"ad_platform", kAdPlatform, "ad_source", TextOrMissing(impressionData->adNetwork), "ad_unit_name",
         TextOrMissing(impressionData->instanceName), "ad_format", TextOrMissing(impressionData->adUnit),
         "currency", "USD", "value", impressionData->revenue.value_or(0.0)});
}

void GameEventTracker::LogGameGuide(GUIDE_STATUS status) {
    LogEvent("game_guide", {"status", StatusName(status)});
}

void GameEventTracker::LogLeaderboardShow() {
    LogEventWithDays("leaderboard_show", {});
}

}  // namespace bumpfall
