/*
 * A rectangle kept as a corner and a size, with its far edges and centre computed on demand, so
 * changing x or y moves it without resizing it.
 */
#pragma once

#include "platform/math/Vector2.h"

namespace bumpfall {

// An axis-aligned rectangle: x, y its lower left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges included.
    constexpr bool Contains(Vector2 p) const {
        // Rectangles sharing an edge both contain the points on it. A negative width or height
        // contains nothing.
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        // Exact comparison, unlike the tolerant one of Vector2.
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace bumpfall
