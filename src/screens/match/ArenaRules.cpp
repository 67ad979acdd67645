#include "match/ArenaRules.h"

namespace bumpfall {

float ArenaGroundScale(float draw, int amountOfEnemy) {
    float s = draw;
    if (amountOfEnemy >= 15) {
        s += static_cast<float>(amountOfEnemy) / 15;
    }
    return s;
}

bool ShrinkStep(float& scale) {
    scale -= kMapShrinkPerStep;
    // Half a step of slack: the float steps drift, and 10 - 3500 x 0.002 must land on the final size.
    if (scale <= kMapFinalScale + kMapShrinkPerStep / 2) {
        scale = kMapFinalScale;
        return true;
    }
    return false;
}

}  // namespace bumpfall
