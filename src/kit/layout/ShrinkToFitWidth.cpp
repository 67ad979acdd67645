/*
 * Rescales the element from its parent's width each frame, in LateUpdate, so size changes made in
 * that frame's Update calls are already in.
 */
#include "layout/ShrinkToFitWidth.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

float ShrinkToFitWidth::ScaleFor(float parentWidth, float rowWidth, float margins) {
    // Margins do not shrink, so they leave both sides of the ratio: a 1080 row with margins of 80
    // in an 880 parent gives 800 / 1000 = 0.8.
    const float content = rowWidth - margins;
    if (content <= 0) {
        return 1;
    }
    return std::clamp((parentWidth - margins) / content, 0.5f, 1.0f);
}

void ShrinkToFitWidth::LateUpdate() {
    Transform* parent = transform().parent();
    const RectTransform* parentRect =
        parent != nullptr ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (parentRect == nullptr) {
        return;
    }
    const float scale = ScaleFor(parentRect->rect().width, rowWidth, margins);
    transform().SetLocalScale({scale, scale, 1});
}

}  // namespace bumpfall
