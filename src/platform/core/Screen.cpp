/*
 * Keeps one screen size and an optional safe area per engine. The setters write through Changed,
 * the getters read through Current, and the safe area falls back to the full size while none is
 * set.
 */
#include "platform/core/Screen.h"

#include <algorithm>

#include "platform/core/EngineLocal.h"

namespace bumpfall {
namespace {

struct ScreenSize {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    bool hasSafeArea = false;
    Rect safeArea;
};

EngineLocal<ScreenSize>& Size() {
    static EngineLocal<ScreenSize> size;
    return size;
}

// The engine's screen to read (the default one without an engine).
const ScreenSize& Current() {
    return Size().value();
}

// The engine's screen to change.
ScreenSize& Changed() {
    return Size().get();
}

}  // namespace

int Screen::width() {
    return Current().width;
}

int Screen::height() {
    return Current().height;
}

void Screen::SetSize(int widthPixels, int heightPixels) {
    // At least 1 each way: 0 x 600 is kept as 1 x 600, so dividing by the size stays finite.
    Changed().width = std::max(widthPixels, 1);
    Changed().height = std::max(heightPixels, 1);
}

Rect Screen::safeArea() {
    const ScreenSize& s = Current();
    return s.hasSafeArea ? s.safeArea : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(const Rect& area) {
    Changed().safeArea = area;
    Changed().hasSafeArea = true;
}

void Screen::ClearSafeArea() {
    // The old rectangle stays stored but is no longer read.
    Changed().hasSafeArea = false;
}

}  // namespace bumpfall
