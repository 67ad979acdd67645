#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace bumpfall {

class RectTransform;

// The root of an interface drawn over the 3D scene. Its units are those of a portrait reference screen:
// the canvas is scaled so that the reference width, height, or a blend of both (matchWidthOrHeight 0, 1 or
// between, blended in log space) fills the real screen. In world space a canvas's elements sit in screen
// pixels, y up. Canvases draw in ascending sortingOrder, then in the order they were enabled.
class Canvas : public Component {
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Screen pixels per canvas unit, as of the last layout.
    float scaleFactor() const { return scale; }
    // Not nested in another canvas.
    bool isRootCanvas() const;
    RectTransform& rectTransform() const { return *rect; }

    // Sizes and places the canvas on the screen (the root only; the interface system lays out the rest).
    void LayoutRoot();

    // Enabled root canvases in drawing order.
    static std::vector<Canvas*> ActiveRootCanvases();
    // The scale factor for a screen and reference, as LayoutRoot computes it.
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

private:
    RectTransform* rect = nullptr;
    float scale = 1;
    long long enableOrder = 0;
};

}  // namespace bumpfall
