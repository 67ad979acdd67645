/*
 * Compares the parent's rectangle with the element's own sizeDelta each frame and writes the
 * outcome as a uniform local scale. The fit changes the scale and not the size it reads, so
 * repeating it does not compound.
 */
#include "layout/FitToParent.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

void FitToParent::OnEnable() {
    // The first showing comes before any layout of the parent.
    if (Transform* parent = transform().parent()) {
        if (auto* rect = parent->gameObject().GetComponent<RectTransform>()) {
            rect->ForceLayout();
        }
    }
    Fit();
}

void FitToParent::Update() {
    Fit();
}

void FitToParent::Fit() {
    const Transform* parent = transform().parent();
    const RectTransform* parentRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    const RectTransform* own = GetComponent<RectTransform>();
    if (parentRect == nullptr || own == nullptr || own->sizeDelta.x <= 0 || own->sizeDelta.y <= 0) {
        return;
    }
    const Rect room = parentRect->rect();
    // The tighter axis decides: a 600 by 400 element in a 500 by 840 parent with margins of 20
    // gets min(460 / 600, 800 / 400), about 0.77. The 0.1 floor keeps the scale positive when the
    // margins exceed the parent.
    const float scale = std::clamp(std::min((room.width - 2 * margin.x) / own->sizeDelta.x,
                                            (room.height - 2 * margin.y) / own->sizeDelta.y),
                                   0.1f, 1.0f);
    transform().SetLocalScale({scale, scale, 1});
}

}  // namespace bumpfall
