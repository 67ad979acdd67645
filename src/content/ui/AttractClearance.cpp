/*
 * Decides after each frame's updates which demo cats are drawn, by comparing their outline on
 * screen with the lobby's widgets. LateUpdate treats each cat as a circle in screen pixels, tests
 * it against the widget boxes and the preview stand, and hides or shows it. The `hidden` set
 * remembers what was switched off, so renderers are touched only when a cat's state changes, and
 * everything is restored when the demo ends or the component is disabled.
 */
#include "ui/AttractClearance.h"

#include <algorithm>

#include "match/CameraController.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

namespace {

struct ScreenBox {
    float xMin, yMin, xMax, yMax;
};

// Corners 0 and 2 are opposite ones, bottom left and top right, so they are enough for an upright
// box.
ScreenBox BoxOf(const RectTransform& rect) {
    Vector3 corners[4];  // screen pixels, y up
    rect.GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// Measures from the centre to the nearest point of the box; a centre inside gives 0. For a box 100
// wide, a centre 30 to its right with radius 40 meets it (900 < 1600).
bool CircleMeetsBox(float x, float y, float radius, const ScreenBox& box) {
    const float dx = x - std::clamp(x, box.xMin, box.xMax);
    const float dy = y - std::clamp(y, box.yMin, box.yMax);
    return dx * dx + dy * dy < radius * radius;
}

}  // namespace

bool AttractClearance::IsDrawn(const Transform& cat) const {
    // The cast only lets the set of non-const pointers be searched; the cat isn't changed.
    return hidden.count(const_cast<Transform*>(&cat)) == 0;
}

bool AttractClearance::OverlapsWidget(const Transform& cat) const {
    const Vector3 centre = worldCamera->WorldToScreenPoint(cat.position());
    if (centre.z <= 0) {
        return false;  // behind the camera: not drawn anyway
    }
    const float reach = CameraController::kDemoReach * cat.localScale().x;
    // Projecting a second point, `reach` to the camera's right, gives the cat's size in pixels at
    // its present depth.
    const Vector3 side =
        worldCamera->WorldToScreenPoint(cat.position() + worldCamera->transform().right() * reach);
    const float radius = std::hypot(side.x - centre.x, side.y - centre.y) +
                         kMargin * static_cast<float>(worldCamera->pixelHeight());
    for (const RectTransform* rect : keepClear) {
        if (rect->gameObject().activeInHierarchy() &&
            CircleMeetsBox(centre.x, centre.y, radius, BoxOf(*rect))) {
            return true;
        }
    }
    if (previewArea != nullptr && cameraController != nullptr && cameraController->demoFrame.height > 0) {
        ScreenBox stand = BoxOf(*previewArea);
        // The area also contains the free band, where cats may be drawn, so the box is cut off at
        // the band's lower edge.
        stand.yMax = cameraController->demoFrame.y;  // the preview cat and its stand, under the free band
        if (CircleMeetsBox(centre.x, centre.y, radius, stand)) {
            return true;
        }
    }
    return false;
}

bool AttractClearance::InFreeBand(const Transform& cat) const {
    if (cameraController == nullptr) {
        return false;
    }
    const Vector3 centre = worldCamera->WorldToScreenPoint(cat.position());
    return centre.z > 0 && cameraController->demoFrame.Contains({centre.x, centre.y});
}

namespace {

void SetDrawn(Transform& cat, bool drawn) {
    for (MeshRenderer* part : cat.gameObject().GetComponentsInChildren<MeshRenderer>()) {
        part->SetEnabled(drawn);
    }
    for (BlobShadow* shadow : cat.gameObject().GetComponentsInChildren<BlobShadow>()) {
        shadow->SetEnabled(drawn);
    }
}

}  // namespace

void AttractClearance::Hide(Transform& cat) {
    // Only a newly inserted cat is switched off, so calling this every frame costs no walk through
    // its children.
    if (hidden.insert(&cat).second) {
        SetDrawn(cat, false);
    }
}

void AttractClearance::Show(Transform& cat) {
    if (hidden.erase(&cat) > 0) {
        SetDrawn(cat, true);
    }
}

void AttractClearance::ShowAll() {
    // Show erases from the set, so the loop takes the first entry anew each time instead of
    // holding an iterator.
    while (!hidden.empty()) {
        Show(**hidden.begin());
    }
}

void AttractClearance::LateUpdate() {
    if (worldCamera == nullptr || fighters == nullptr || sceneController == nullptr ||
        !sceneController->isDemo) {
        ShowAll();
        return;
    }
    const Transform* watched = cameraController != nullptr ? cameraController->DemoTarget() : nullptr;
    for (int i = 0; i < fighters->childCount(); ++i) {
        Transform& cat = *fighters->GetChild(i);
        // An inactive cat takes the other branch, so it leaves `hidden` and has its parts switched
        // on for its next use.
        if (!(&cat == watched && InFreeBand(cat)) && cat.gameObject().activeInHierarchy() &&
            OverlapsWidget(cat)) {
            Hide(cat);
        } else {
            Show(cat);
        }
    }
}

void AttractClearance::OnDisable() {
    // No LateUpdate would bring the hidden cats back once this is disabled.
    ShowAll();
}

}  // namespace bumpfall
