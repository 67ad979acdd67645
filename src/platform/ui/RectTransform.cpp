/*
 * Turns anchors, pivot and size into a local rectangle and a Transform position. Layout needs the
 * parent's finished rectangle, so parents are laid out before children, and it caches what it
 * worked out. The corner and hit tests build on that cached rectangle, and ForceLayout refreshes
 * it for one element and its ancestors without waiting for the usual pass.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace bumpfall {

Rect RectTransform::rect() const {
    // Before the first layout sizeDelta stands in for the size, which is exact when both anchors
    // coincide.
    if (!laidOut) {
        const Vector2 size = sizeDelta;
        // The pivot is the origin: 100 by 40 with pivot (0.5, 0) gives x -50, y 0.
        return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    }
    return current;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivotAt) {
    // With both anchors at one point the parent adds nothing to the size, so sizeDelta is the full
    // size.
    anchorMin = anchor;
    anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
    pivot = pivotAt;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect parentRect = [&] {
        const Transform* parent = transform().parent();
        const RectTransform* p = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
        return p ? p->rect() : Rect{};
    }();
    if (axis == 0) {
        // Only the part the anchors don't supply is stored: for 300 in a parent 400 wide with
        // anchors at 0.25 and 0.75, sizeDelta.x is 100. Without a parent rectangle it is the whole
        // size.
        sizeDelta.x = size - parentRect.width * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - parentRect.height * (anchorMax.y - anchorMin.y);
    }
}

void RectTransform::Layout(const Rect& parentRect) {
    const Vector2 aMin{parentRect.x + parentRect.width * anchorMin.x,
                       parentRect.y + parentRect.height * anchorMin.y};
    const Vector2 aMax{parentRect.x + parentRect.width * anchorMax.x,
                       parentRect.y + parentRect.height * anchorMax.y};
    const Vector2 reference{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    Transform& t = transform();
    const Vector3 local = t.localPosition();
    // A position other than the one written last time means other code moved the Transform. Taking
    // it over as anchoredPosition keeps the move, and replaces any anchoredPosition set in the
    // meantime. The first layout has no earlier position to compare with.
    if (laidOut && !(Vector2(local.x, local.y) == appliedPosition)) {
        anchoredPosition = Vector2(local.x, local.y) - reference;  // moved through the Transform
    }
    const Vector2 size = (aMax - aMin) + sizeDelta;
    current = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    const Vector2 position = reference + anchoredPosition;
    if (!(Vector2(local.x, local.y) == position)) {
        t.SetLocalPosition({position.x, position.y, local.z});
    }
    appliedPosition = position;
    laidOut = true;
}

void RectTransform::ForceLayout() {
    std::vector<RectTransform*> chain;
    for (Transform* t = &transform(); t; t = t->parent()) {
        RectTransform* r = t->gameObject().GetComponent<RectTransform>();
        if (!r) {
            break;
        }
        chain.push_back(r);
        if (Canvas* canvas = t->gameObject().GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
            canvas->LayoutRoot();
            // The root canvas has just laid itself out, so only the elements below it remain in
            // the chain.
            chain.pop_back();
            break;
        }
    }
    // The chain was gathered from the element upwards; walking it backwards gives each element a
    // parent rectangle that is already up to date.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform* parent = (*it)->transform().parent();
        const RectTransform* p = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
        (*it)->Layout(p ? p->rect() : Rect{});
    }
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    const Transform& t = transform();
    // The order is bottom left, top left, top right, bottom right; ScreenPlacement and the hit
    // test depend on it.
    corners[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const {
    // Tested against the drawn quad: an element scaled to nothing (one about to grow in) covers no point,
    // where mapping the point back through its flat matrix would put it at the element's pivot.
    Vector3 corners[4];
    GetWorldCorners(corners);
    float area = 0;
    bool left = true;
    bool right = true;
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = corners[i];
        const Vector3& b = corners[(i + 1) % 4];
        // The sign tells on which side of the edge the point lies, with zero on the edge itself.
        // For a 10 by 10 square at the origin, (5, 5) gives -50 on all four edges. Either sign is
        // accepted, as a mirrored element runs its corners the other way round.
        const float side = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        left = left && side >= 0;
        right = right && side <= 0;
        // Adds up to twice the signed area, which is zero for an element flattened to a line or
        // point.
        area += a.x * b.y - b.x * a.y;
    }
    return area != 0 && (left || right);
}

}  // namespace bumpfall
