#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace bumpfall {

// A soft round shadow on the ground under the object, fading as the object rises or falls away.
class BlobShadow : public Component {
public:
    float radius = 0.6f;  // world units at scale 1; grows with the object's scale
    float opacity = 0.45f;
    float groundHeight = 0;  // world height of the floor the shadow lies on
    float fadeHeight = 3;    // world units above the ground where the shadow has gone

    static const std::vector<BlobShadow*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bumpfall
