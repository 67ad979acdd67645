#pragma once

#include <memory>

#include "platform/math/Vector2.h"
#include "platform/ui/Graphic.h"

namespace bumpfall {

class Texture;

enum class ImageType {
    Simple,  // the whole picture over the rectangle
    Filled,  // a part of it, by fillMethod and fillAmount
};

enum class FillMethod {
    Horizontal,  // grows from the left (fillOrigin 0) or the right (1)
    Vertical,    // grows from the bottom (fillOrigin 0) or the top (1)
    Radial360,   // a pie from the top, clockwise unless fillClockwise is off
};

// A picture or a plain colour over the element's rectangle, with optional rounded corners and a soft
// drop shadow (the game's panels are rounded and shadowed).
class Image : public Graphic {
public:
    std::shared_ptr<Texture> sprite;  // none: a plain colour
    Rect uvRect{0, 0, 1, 1};          // part of the sprite shown, v from the top
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;  // 0 to 1
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0;  // canvas units
    Color shadowColor = Color::clear;
    Vector2 shadowOffset{0, -10};  // canvas units
    float shadowSoftness = 24;     // canvas units

    void Paint(const PaintContext& context) override;
};

}  // namespace bumpfall
