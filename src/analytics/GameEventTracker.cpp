#include "analytics/GameEventTracker.h"

namespace bumpfall {

namespace {

EventValue TextOrMissing(const std::optional<std::string>& text) {
    return text ? EventValue(*text) : EventValue(std::monostate{});
}

}  // namespace

void GameEventTracker::LogImpressionSuccessEvent(const ImpressionData* impressionData) {
    if (impressionData == nullptr) {
        return;
    }
    LogEvent("ad_impression",
             {std::string("ad_platform"), std::string(kAdPlatform), std::string("ad_source"),
              TextOrMissing(impressionData->adNetwork), std::string("ad_unit_name"),
              TextOrMissing(impressionData->instanceName), std::string("ad_format"),
              TextOrMissing(impressionData->adUnit), std::string("currency"), std::string("USD"),
              std::string("value"), impressionData->revenue.value_or(0.0)});
}

}  // namespace bumpfall
