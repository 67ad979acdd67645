#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

// Scales its element down, about its pivot, while the parent is narrower than the width the element's row
// was laid out for, so elements pinned to opposite edges never overlap. Widths in canvas units; `margins`
// is the part of `rowWidth` that stays fixed (the gaps at the edges and between the elements).
class ShrinkToFitWidth : public Component {
public:
    float rowWidth = 1080;
    float margins = 0;

    // The scale for a parent `parentWidth` wide: 1 when the row fits, never below 0.5.
    static float ScaleFor(float parentWidth, float rowWidth, float margins);

    void LateUpdate() override;
};

}  // namespace bumpfall
