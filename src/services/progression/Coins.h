#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace bumpfall {

// Coin sums stop at the bounds of the 32-bit total instead of wrapping round.
inline std::int32_t AddCoins(std::int32_t total, std::int32_t plus) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + plus;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace bumpfall
