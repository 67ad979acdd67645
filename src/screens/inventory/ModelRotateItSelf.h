#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

// Turns its model at a constant rate about its own axes.
class ModelRotateItSelf : public Component {
public:
    float speed = 60;  // degrees per second
    Vector3 direction{0, 1, 0};

    void Update() override;
};

}  // namespace bumpfall
