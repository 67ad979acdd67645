#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace bumpfall {

// The directional light (sun): it shines along its object's forward. The sky and the ambient light
// that go with it are set on the render settings.
class Light : public Component {
public:
    Color color{1.0f, 0.94f, 0.84f, 1};
    float intensity = 0.62f;

    // The enabled light drawn with (the last one enabled), or null.
    static Light* main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bumpfall
