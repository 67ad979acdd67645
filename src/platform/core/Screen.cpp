#include "platform/core/Screen.h"

#include <algorithm>

namespace bumpfall {
namespace {

struct ScreenSize {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    bool hasSafeArea = false;
    Rect safeArea;
};

ScreenSize& Current() {
    static ScreenSize size;
    return size;
}

}  // namespace

int Screen::width() {
    return Current().width;
}

int Screen::height() {
    return Current().height;
}

void Screen::SetSize(int widthPixels, int heightPixels) {
    Current().width = std::max(widthPixels, 1);
    Current().height = std::max(heightPixels, 1);
}

Rect Screen::safeArea() {
    const ScreenSize& s = Current();
    return s.hasSafeArea ? s.safeArea : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(const Rect& area) {
    Current().safeArea = area;
    Current().hasSafeArea = true;
}

void Screen::ClearSafeArea() {
    Current().hasSafeArea = false;
}

}  // namespace bumpfall
