#pragma once

#include <cstdint>

namespace bumpfall {

// The game's sound effects; the value is the index into AudioController::oneHit.
enum class SoundFX : std::int32_t {
    Hit = 0,
    FallOut = 1,
    Win = 2,
    PowerUp = 3,
    SkillActive = 4,
    Click = 5,
    CountCoin = 6,
    PurchaseSuccess = 7,
    Lose = 8,
    FXGetCoin = 9,
};

inline constexpr int kSoundFXCount = 10;

}  // namespace bumpfall
