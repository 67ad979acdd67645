/*
 * Checks a JSON batch of analytics and copies it into an AnalyticsBatch. The check goes from the
 * outside in: top-level field names, then events with their parameters, then user properties, and
 * it stops at the first fault with a text for the client. Both sections are optional, so {} is a
 * valid, empty batch. The output is filled while checking, so it holds a whole batch only when the
 * returned text is empty.
 */
#include "AnalyticsBatch.h"

#include <cstdint>

namespace bumpfall::server {
namespace {

// Counts the first letter too: 40 is the one letter plus the 39 characters in kNameRule, so change
// both together.
constexpr size_t kMaxNameLength = 40;
constexpr size_t kMaxParams = 25;
constexpr size_t kMaxTextBytes = 1024;
constexpr size_t kMaxPropertyBytes = 256;

// A letter, then letters, digits and underscores.
bool IsValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || !std::isalpha(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

const std::string kNameRule = "a letter followed by up to 39 letters, digits or underscores";

}  // namespace

std::string ParseAnalyticsBatch(const nlohmann::json& body, size_t maxEvents, AnalyticsBatch& out) {
    if (!body.is_object()) {
        return "the batch must be a JSON object";
    }
    for (const auto& [key, value] : body.items()) {
        if (key != "events" && key != "userProperties") {
            return "unknown field \"" + key + "\"";
        }
    }
    // Runs only after the top-level checks, so a refusal before this leaves the caller's old
    // contents in place.
    out = {};
    if (body.contains("events")) {
        const auto& events = body["events"];
        if (!events.is_array() || events.size() > maxEvents) {
            return "\"events\" must be an array of at most " + std::to_string(maxEvents) + " events";
        }
        for (const auto& e : events) {
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
                !IsValidName(e["name"].get<std::string>())) {
                return "every event needs a \"name\": " + kNameRule;
            }
            // An event without "params" or "time" keeps these defaults: an empty JSON object and
            // no client time.
            AnalyticsEvent event{e["name"].get<std::string>(), "{}", std::nullopt};
            for (const auto& [key, value] : e.items()) {
                if (key == "params") {
                    if (!value.is_object() || value.size() > kMaxParams) {
                        return "\"params\" must be an object of at most " + std::to_string(kMaxParams) +
                               " entries";
                    }
                    for (const auto& [name, param] : value.items()) {
                        if (!IsValidName(name)) {
                            return "parameter names must be " + kNameRule;
                        }
                        // The size is in bytes, not characters: 600 two-byte letters make 1200 and
                        // are refused. Booleans, null, arrays and nested objects are refused as
                        // well.
                        const bool ok = (param.is_string() &&
                                         param.get_ref<const std::string&>().size() <= kMaxTextBytes) ||
                                        param.is_number();
                        if (!ok) {
                            return "parameter \"" + name + "\" must be a number or a text of at most " +
                                   std::to_string(kMaxTextBytes) + " bytes";
                        }
                    }
                    event.paramsJson = value.dump();
                } else if (key == "time") {
                    // The JSON library holds non-negative integers as unsigned, so
                    // 9223372036854775808 still counts as an integer, yet get<int64_t> would turn
                    // it negative. Integers too big for 64 bits are parsed as floating point and
                    // fail the integer test below.
                    const bool over64Bits = value.is_number_unsigned() &&
                                            value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
                    if (!value.is_number_integer() || over64Bits) {
                        return "\"time\" must be Unix seconds";
                    }
                    event.clientTime = value.get<int64_t>();
                } else if (key != "name") {
                    return "unknown event field \"" + key + "\"";
                }
            }
            out.events.push_back(std::move(event));
        }
    }
    if (body.contains("userProperties")) {
        const auto& properties = body["userProperties"];
        if (!properties.is_object() || properties.size() > kMaxParams) {
            return "\"userProperties\" must be an object of at most " + std::to_string(kMaxParams) +
                   " entries";
        }
        for (const auto& [name, value] : properties.items()) {
            if (!IsValidName(name) || !value.is_string() ||
                value.get_ref<const std::string&>().size() > kMaxPropertyBytes) {
                return "user property \"" + name + "\" must be named " + kNameRule +
                       " and be a text of at most " + std::to_string(kMaxPropertyBytes) + " bytes";
            }
            out.userProperties.emplace_back(name, value.get<std::string>());
        }
    }
    return "";
}

}  // namespace bumpfall::server
