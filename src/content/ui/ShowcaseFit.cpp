#include "ui/ShowcaseFit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

void ShowcaseFit::LateUpdate() {
    if (cam == nullptr || area == nullptr || cam->pixelHeight() <= 0 || cam->pixelWidth() <= 0) {
        return;
    }
    Vector3 corners[4];  // screen pixels, y up
    area->GetWorldCorners(corners);
    const float screenWidth = static_cast<float>(cam->pixelWidth());
    const float screenHeight = static_cast<float>(cam->pixelHeight());
    // Half the view's height and width at the model's distance, in world units.
    const float halfHeight = distance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * screenWidth / screenHeight;
    const float areaHeight = (corners[2].y - corners[0].y) / screenHeight * 2 * halfHeight;
    const float areaWidth = (corners[2].x - corners[0].x) / screenWidth * 2 * halfWidth;
    const float scale = std::clamp(std::min(areaHeight / (top - bottom), areaWidth / width), 0.0f, maxScale);
    // Screen fractions to the camera's space, undoing a shift of its lens.
    const float centreX = ((corners[0].x + corners[2].x) / screenWidth - 1 - cam->lensShift.x) * halfWidth;
    const float areaBottom = (2 * corners[0].y / screenHeight - 1 - cam->lensShift.y) * halfHeight;
    const float modelBottom = areaBottom + (areaHeight - (top - bottom) * scale) * alignY;
    transform().SetLocalPosition({centreX, modelBottom - bottom * scale, distance});
    transform().SetLocalScale({scale, scale, scale});
}

}  // namespace bumpfall
