/*
 * Measures an element on screen from the four world corners its RectTransform supplies.
 * ScreenBounds boxes those corners in, while ScreenPlacement reads the centre, side lengths and
 * turn from them, so a turned element keeps its own size there.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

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
    // Starting from a corner, not zero, keeps the origin out of the box.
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

Graphic::ScreenBox Graphic::ScreenPlacement() const {
    Vector3 c[4];
    rectTransform().GetWorldCorners(c);
    // Corner 0 to 3 is the bottom edge and 0 to 1 the left one. A 100 by 50 element turned a
    // quarter gives right (0, 100) and up (-50, 0): still 100 by 50, at pi/2.
    const Vector2 right{c[3].x - c[0].x, c[3].y - c[0].y};
    const Vector2 up{c[1].x - c[0].x, c[1].y - c[0].y};
    return {{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2},
            {right.magnitude(), up.magnitude()},
            std::atan2(right.y, right.x)};
}

}  // namespace bumpfall
