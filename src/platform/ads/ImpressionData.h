#pragma once

#include <optional>
#include <string>

namespace bumpfall {

// What the ad network reports about one shown ad.
struct ImpressionData {
    std::optional<std::string> adNetwork;     // the network that served the ad
    std::optional<std::string> instanceName;  // the ad instance
    std::optional<std::string> adUnit;        // the format, e.g. "rewarded_video"
    std::optional<double> revenue;            // USD
};

}  // namespace bumpfall
