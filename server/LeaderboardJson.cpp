#include "LeaderboardJson.h"

#include <nlohmann/json.hpp>

namespace bumpfall::server {
namespace {

void AppendScalar(std::string& out, const nlohmann::json& scalar) {
    out += scalar.dump();
}

}  // namespace

std::string TopRowsJson(const std::vector<LeaderboardRow>& rows) {
    std::string out = "{\"rows\":[";
    out.reserve(out.size() + rows.size() * 128);
    for (size_t i = 0; i < rows.size(); ++i) {
        const LeaderboardRow& r = rows[i];
        // Members in the order nlohmann::json keeps them: sorted by name.
        out += i == 0 ? "{\"countrycode\":" : ",{\"countrycode\":";
        AppendScalar(out, r.countrycode);
        out += ",\"level\":";
        AppendScalar(out, r.level);
        out += ",\"timestamp\":";
        out += std::to_string(r.timestamp);
        out += ",\"trophy\":";
        out += std::to_string(r.trophy);
        out += ",\"uid\":";
        AppendScalar(out, r.uid);
        out += ",\"username\":";
        AppendScalar(out, r.username);
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace bumpfall::server
