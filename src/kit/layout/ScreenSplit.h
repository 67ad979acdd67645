#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class RectTransform;

// Splits its element's height between a lower and an upper child: the lower one spans from the bottom
// to the split, the upper one from the split up. The split sits at `share` of the height, raised on
// short screens so that the lower child stays at least `minLower` canvas units tall.
class ScreenSplit : public Component {
public:
    RectTransform* lower = nullptr;
    RectTransform* upper = nullptr;
    float share = 0.5f;
    float minLower = 0;

    void OnEnable() override;
    void Update() override;

private:
    void Split();
};

}  // namespace bumpfall
