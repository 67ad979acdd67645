#pragma once

#include "Store.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace bumpfall::server {

// One intake request: events with their parameters, and user properties to set.
struct AnalyticsBatch {
    std::vector<AnalyticsEvent> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
};

// "" when the body is a valid batch of at most `maxEvents` events, otherwise what is wrong.
std::string ParseAnalyticsBatch(const nlohmann::json& body, size_t maxEvents, AnalyticsBatch& out);

}  // namespace bumpfall::server
