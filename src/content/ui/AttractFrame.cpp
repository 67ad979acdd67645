#include "ui/AttractFrame.h"

#include <algorithm>

#include "match/CameraController.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "ui/ShowcaseFit.h"

namespace bumpfall {

void AttractFrame::LateUpdate() {
    if (cam == nullptr || area == nullptr || fit == nullptr || cameraController == nullptr) {
        return;
    }
    Vector3 corners[4];  // screen pixels, y up
    area->GetWorldCorners(corners);
    // A little air above the cat's head and under the card, also while the watched enemy moves on.
    const float margin = kMargin * static_cast<float>(cam->pixelHeight());
    const float head = cam->WorldToScreenPoint(transform().TransformPoint({0, fit->top, 0})).y + margin;
    const float top = corners[1].y - margin;
    cameraController->demoFrame = {corners[0].x, head, corners[2].x - corners[0].x,
                                   std::max(0.0f, top - head)};
}

}  // namespace bumpfall
