/*
 * Turns a flat list of alternating names and values into typed analytics parameters plus one
 * readable log line. ConvertEventParams handles a pair at a time and appends accepted pairs to
 * both outputs in their original order.
 */
#include "online/EventParams.h"

#include <sstream>

#include "platform/core/Log.h"

namespace bumpfall {

namespace {

// Default stream formatting keeps six significant digits, so 1234567.0 is logged as 1.23457e+06;
// the parameter itself keeps the full value.
std::string NumberText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

AnalyticsEvent ConvertEventParams(const EventParams& eventParams) {
    AnalyticsEvent event;
    // The bound needs both halves of a pair: five elements give two pairs and the fifth is not
    // read.
    for (std::size_t i = 0; 2 * i + 1 < eventParams.size(); ++i) {
        const std::string* name = std::get_if<std::string>(&eventParams[2 * i]);
        const EventValue& value = eventParams[2 * i + 1];
        // Tested before the name, so a pair with a missing value is skipped silently even when its
        // name is not text.
        if (std::holds_alternative<std::monostate>(value)) {
            continue;
        }
        if (name == nullptr) {
            Log::Info("Wrong type");
            continue;
        }
        AnalyticsParameter parameter{*name, std::string()};
        std::string shown;
        if (const auto* text = std::get_if<std::string>(&value)) {
            parameter.value = *text;
            shown = *text;
        } else if (const auto* small = std::get_if<std::int32_t>(&value)) {
            parameter.value = std::int64_t{*small};
            shown = std::to_string(*small);
        } else if (const auto* large = std::get_if<std::int64_t>(&value)) {
            parameter.value = *large;
            shown = std::to_string(*large);
        } else if (const auto* single = std::get_if<float>(&value)) {
            parameter.value = double{*single};
            shown = NumberText(*single);
        } else if (const auto* wide = std::get_if<double>(&value)) {
            parameter.value = *wide;
            shown = NumberText(*wide);
        } else {
            // Only bool is left here, because the monostate was skipped above and the other
            // alternatives were tested.
            shown = std::get<bool>(value) ? "True" : "False";
            parameter.value = shown;
        }
        event.logText.append(*name).append(":").append(shown).append("  ||  ");
        event.parameters.push_back(std::move(parameter));
    }
    return event;
}

}  // namespace bumpfall
