/*
 * Splits two dotted version strings into lists of whole numbers and compares them position by
 * position, answering false when either list cannot be built.
 */
#include "online/AppVersion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace bumpfall {

namespace {

// The version's parts (empty ones dropped), or nothing when a part is not a 32-bit number.
std::optional<std::vector<std::int32_t>> Parts(std::string_view version) {
    std::vector<std::int32_t> parts;
    while (!version.empty()) {
        const size_t dot = version.find('.');
        const std::string_view part = version.substr(0, dot);
        version = dot == std::string_view::npos ? std::string_view() : version.substr(dot + 1);
        if (part.empty()) {
            // Dropping empty parts makes "5..4" the same as "5.4"; an empty string gives an empty
            // list, which compares as all zeros.
            continue;
        }
        std::int32_t number = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        // Text left over after the digits, as in "4b", and a value too large for 32 bits both
        // reject the whole version.
        if (error != std::errc() || end != part.data() + part.size()) {
            return std::nullopt;
        }
        parts.push_back(number);
    }
    return parts;
}

}  // namespace

bool HasNewerVersion(std::string_view installed, std::string_view candidate) {
    const auto have = Parts(installed);
    const auto offered = Parts(candidate);
    if (!have || !offered) {
        return false;
    }
    for (size_t i = 0; i < std::max(have->size(), offered->size()); ++i) {
        // Parts compare as numbers, not text: for "5.9" and "5.10" the 5s match, then 9 < 10 gives
        // true.
        const std::int32_t a = i < have->size() ? (*have)[i] : 0;
        const std::int32_t b = i < offered->size() ? (*offered)[i] : 0;
        if (a != b) {
            return a < b;
        }
    }
    return false;
}

}  // namespace bumpfall
