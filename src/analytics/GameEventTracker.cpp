#include "analytics/GameEventTracker.h"

#include "online/FirebaseManager.h"

namespace bumpfall {

namespace {

EventParam TextOrMissing(const std::optional<std::string>& text) {
    return text ? EventParam(*text) : EventParam(std::monostate{});
}

}  // namespace

void GameEventTracker::LogRemoteConfigFetched() {
    FirebaseManager::LogEvent("remoteconfig_fetched");
}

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

}  // namespace bumpfall
