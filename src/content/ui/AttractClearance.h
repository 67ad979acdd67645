#pragma once

#include <set>
#include <vector>

#include "platform/core/Component.h"

namespace bumpfall {

class Camera;
class CameraController;
class RectTransform;
class SceneController;
class Transform;

// Keeps the attract mode's demo cats off the lobby's widgets: a cat that would be drawn over a button,
// a panel or the preview stand is not drawn until it has walked clear. The watched cat is always drawn
// while the camera frames it in the free band (not in the frame a new target is picked, before the camera
// has moved to it). Only drawing changes: the demo plays on as it is.
class AttractClearance : public Component {
public:
    static constexpr float kMargin = 0.01f;  // share of the screen's height kept between a cat and a widget

    Camera* worldCamera = nullptr;  // draws the demo
    Transform* fighters = nullptr;  // the demo's cats
    SceneController* sceneController = nullptr;
    CameraController* cameraController = nullptr;  // its free band ends where the preview stand's area begins
    RectTransform* previewArea = nullptr;
    std::vector<RectTransform*> keepClear;  // shown ones are kept clear

    // A demo cat drawn now.
    bool IsDrawn(const Transform& cat) const;

    void LateUpdate() override;
    void OnDisable() override;

private:
    bool OverlapsWidget(const Transform& cat) const;
    bool InFreeBand(const Transform& cat) const;
    void Hide(Transform& cat);
    void Show(Transform& cat);
    void ShowAll();

    // Cats not drawn. Fighters' renderers and shadows are otherwise always on, so a cat is shown again by
    // switching all of them back on (its outfit may have changed meanwhile).
    std::set<Transform*> hidden;
};

}  // namespace bumpfall
