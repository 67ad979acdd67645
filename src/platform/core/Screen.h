#pragma once

#include "platform/math/Rect.h"

namespace bumpfall {

// Size of the drawable surface in pixels, one per engine. The window sets it every frame; headless
// runs keep the default portrait size so that screen-space maths (name tags, UI layout) behaves the
// same. Without an engine it reads as the default.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int widthPixels, int heightPixels);
    // The part of the screen no notch, rounded corner or system bar covers, in pixels from the lower
    // left; the whole screen unless the platform reported less.
    static Rect safeArea();
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
};

}  // namespace bumpfall
