#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace bumpfall {

// A fighter's pet: its bonuses in whole percent (0 for none), and a gentle hover around where it
// was placed on its anchor.
class Pet : public Component {
public:
    int attackFactor = 0;
    int weightFactor = 0;
    int manaFactor = 0;  // shortens the skill's reload time
    int goldFactor = 0;  // coins paid on top of a match's reward

    // Starts hovering around the current local position. On an inactive object the hover begins
    // when the object becomes active.
    void Wandering();

    void OnEnable() override;

private:
    Routine Hover();

    // Hover range on each axis, in world units.
    static constexpr float marginX = 0.008f;
    static constexpr float marginY = 0.002f;
    static constexpr float marginZ = 0.005f;
    Vector3 originPos;
    Tween hoverTween;
    bool wandering = false;
};

}  // namespace bumpfall
