#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class Camera;
class RectTransform;

// Keeps a model on show, a child of the camera, inside an interface rectangle whatever the screen's shape:
// centred across it, as large as fits its height and width, and up its height as alignY says.
class ShowcaseFit : public Component {
public:
    Camera* cam = nullptr;
    RectTransform* area = nullptr;
    float distance = 4.6f;  // world units in front of the camera
    // The model's extent at scale 1 about its pivot, world units: top and bottom, and width.
    float top = 1.0f;
    float bottom = -0.8f;
    float width = 1.9f;
    float maxScale = 1.0f;  // on very tall screens the area would make a giant
    float alignY = 0.5f;    // 0.5 centred in the area's height; 0 standing on its bottom edge

    void LateUpdate() override;
};

}  // namespace bumpfall
