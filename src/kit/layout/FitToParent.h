#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace bumpfall {

// Scales a fixed-size element down, keeping its shape, so that it stays inside its parent on screens
// wider than the portrait reference; never scales it up.
class FitToParent : public Component {
public:
    Vector2 margin{20, 20};  // canvas units kept free on each side, across and up and down

    void OnEnable() override;
    void Update() override;

private:
    void Fit();
};

}  // namespace bumpfall
