#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace bumpfall {

class Canvas2D;
class RectTransform;

// What a graphic needs to draw itself.
struct PaintContext {
    Canvas2D& canvas;
    float alpha = 1;        // of the canvas groups above
    float canvasScale = 1;  // screen pixels per canvas unit
    int screenHeight = 0;   // for turning y-up positions into the 2D layer's y-down ones
};

// Something visible on a canvas: drawn in hierarchy order (later siblings in front) and, when
// raycastTarget is set, hit by the pointer across its whole rectangle.
class Graphic : public Component {
public:
    Color color = Color::white;
    bool raycastTarget = true;
    // Multiplies color when drawn; set by the state transitions of buttons, not by screens.
    Color tintColor = Color::white;

    RectTransform& rectTransform() const;
    // The axis-aligned screen rectangle covering the element, y up.
    Rect ScreenBounds() const;
    // The element on screen as a rectangle turned about its centre: centre (y up), unturned size in
    // pixels, and the turn in radians, counter-clockwise.
    struct ScreenBox {
        Vector2 center;
        Vector2 size;
        float angle = 0;
    };
    ScreenBox ScreenPlacement() const;
    void SetAlpha(float a) { color.a = a; }
    // color times tintColor.
    Color DrawColor() const { return color * tintColor; }

    virtual void Paint(const PaintContext& context) = 0;

    void Awake() override;

protected:
    RectTransform* rect = nullptr;
};

}  // namespace bumpfall
