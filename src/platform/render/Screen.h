#pragma once

namespace bumpfall {

// Size of the drawable surface in pixels. The window sets it every frame; headless runs keep the
// default portrait size so that screen-space maths (name tags, UI layout) behaves the same.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int widthPixels, int heightPixels);

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
};

}  // namespace bumpfall
