/*
 * Turns the element's current height into one fraction each frame and writes it to both children's
 * anchors, so their shared edge stays in one place.
 */
#include "layout/ScreenSplit.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace bumpfall {

void ScreenSplit::OnEnable() {
    // The first showing comes before any layout of the element.
    if (auto* own = GetComponent<RectTransform>()) {
        own->ForceLayout();
    }
    Split();
}

void ScreenSplit::Update() {
    Split();
}

void ScreenSplit::Split() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (own == nullptr) {
        return;
    }
    const float height = own->rect().height;
    // With share 0.5 and minLower 600, a height of 1000 gives 0.6, while 2000 gives 0.3, raised to
    // 0.5. A height of zero would divide by zero, so it takes the plain share.
    const float split = height > 0 ? std::clamp(minLower / height, share, 1.0f) : share;
    if (lower != nullptr) {
        lower->anchorMax.y = split;
    }
    if (upper != nullptr) {
        upper->anchorMin.y = split;
    }
}

}  // namespace bumpfall
