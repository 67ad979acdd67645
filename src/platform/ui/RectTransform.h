#pragma once

#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

// The anchored rectangle of an interface element, in the units of its canvas. The anchors are fractions of
// the parent's rectangle; the pivot a fraction of the element's own. Layout writes the x and y of the
// Transform's local position from these values; a position set on the Transform directly (by a tween,
// for instance) is taken back into anchoredPosition at the next layout.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;     // pivot relative to the anchors' reference point
    Vector2 sizeDelta{100, 100};  // size beyond the anchors' span

    // The element's rectangle in its own space, relative to the pivot, as of the last layout.
    Rect rect() const;
    // Anchors spanning the parent, no margins.
    void Stretch();
    // Anchors and pivot at one spot with a fixed size.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {}, Vector2 pivotAt = {0.5f, 0.5f});
    // Resizes along one axis (0 = x, 1 = y) to `size` whatever the anchors span.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Corners in world space (screen pixels for an overlay canvas): lower left, upper left, upper right,
    // lower right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The screen point lies on the rectangle.
    bool ContainsScreenPoint(Vector2 point) const;

    // Places this element in its parent's rectangle (in the parent's space); called by the canvas.
    void Layout(const Rect& parentRect);
    // Lays out this element from its ancestors right away, for code that reads positions before the
    // next layout pass.
    void ForceLayout();

private:
    friend class Canvas;

    Rect current;
    Vector2 appliedPosition;  // the local x, y that the last layout wrote
    bool laidOut = false;
};

}  // namespace bumpfall
