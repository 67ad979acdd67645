#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class Camera;
class CameraController;
class RectTransform;
class ShowcaseFit;

// On the lobby's preview stand: gives the attract mode the free band of its area above the preview cat's
// head, so that the watched enemy is drawn there and not behind the cat or the play buttons.
class AttractFrame : public Component {
public:
    static constexpr float kMargin = 0.015f;  // share of the screen's height kept free at each end

    Camera* cam = nullptr;
    RectTransform* area = nullptr;  // the preview's area, up to the player card
    ShowcaseFit* fit = nullptr;     // the stand's own fit: where the cat's head is
    CameraController* cameraController = nullptr;

    void LateUpdate() override;
};

}  // namespace bumpfall
