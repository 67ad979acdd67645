#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

void Graphic::Awake() {
    rect = GetComponent<RectTransform>();
    if (!rect) {
        rect = gameObject().AddComponent<RectTransform>();
    }
}

RectTransform& Graphic::rectTransform() const {
    if (!rect) {
        // Not awakened yet (built inside a construction scope).
        RectTransform* found = gameObject().GetComponent<RectTransform>();
        return found ? *found : *gameObject().AddComponent<RectTransform>();
    }
    return *rect;
}

Rect Graphic::ScreenBounds() const {
    Vector3 corners[4];
    rectTransform().GetWorldCorners(corners);
    float x0 = corners[0].x;
    float y0 = corners[0].y;
    float x1 = x0;
    float y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace bumpfall
