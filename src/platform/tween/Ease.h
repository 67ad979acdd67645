#pragma once

namespace bumpfall {

// Robert Penner's easing curves. Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve new tweens get unless told otherwise: a smooth ease-out.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]; t outside is clamped.
float EaseValue(Ease ease, float t);

}  // namespace bumpfall
