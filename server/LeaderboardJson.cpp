#include "LeaderboardJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bumpfall::server {
namespace {

// Printable ASCII but for the quote and the backslash is dumped as it stands; other texts go
// through the library for its escapes.
void AppendText(std::string& out, const std::string& text) {
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    if (!plain) {
        out += nlohmann::json(text).dump();
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

// Whole numbers well inside a double's exact range are dumped as the integer with ".0"; others go
// through the library's shortest round-trip form.
void AppendNumber(std::string& out, double value) {
    constexpr double kExact = 1e15;
    if (value > -kExact && value < kExact && value == std::trunc(value) && !std::signbit(value)) {
        out += std::to_string(static_cast<int64_t>(value));
        out += ".0";
        return;
    }
    out += nlohmann::json(value).dump();
}

}  // namespace

std::string TopRowsJson(const std::vector<LeaderboardRow>& rows) {
    std::string out = "{\"rows\":[";
    out.reserve(out.size() + rows.size() * 128);
    for (size_t i = 0; i < rows.size(); ++i) {
        const LeaderboardRow& r = rows[i];
        // Members in the order nlohmann::json keeps them: sorted by name.
        out += i == 0 ? "{\"countrycode\":" : ",{\"countrycode\":";
        AppendText(out, r.countrycode);
        out += ",\"level\":";
        AppendNumber(out, r.level);
        out += ",\"timestamp\":";
        out += std::to_string(r.timestamp);
        out += ",\"trophy\":";
        out += std::to_string(r.trophy);
        out += ",\"uid\":";
        AppendText(out, r.uid);
        out += ",\"username\":";
        AppendText(out, r.username);
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace bumpfall::server
