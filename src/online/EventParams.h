#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace bumpfall {

// One element of an event's parameter list; a missing value is the monostate.
using EventValue = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, double, bool>;
// Alternating names and values: name 1, value 1, name 2, value 2, ...; an odd last element is ignored.
using EventParams = std::vector<EventValue>;

// A parameter in a type the analytics service accepts.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::vector<AnalyticsParameter> parameters;
    std::string logText = " ";  // then "name:value  ||  " per accepted pair
};

// Converts a parameter list: missing values are skipped, 32-bit numbers widened, booleans become
// "True" / "False". A name that is not text drops its pair with the log line "Wrong type".
AnalyticsEvent ConvertEventParams(const EventParams& eventParams);

}  // namespace bumpfall
