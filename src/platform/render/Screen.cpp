/*
 * Keeps one process-wide size that starts at the default portrait values; the setter replaces it
 * and both getters read it.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace bumpfall {
namespace {

struct ScreenSize {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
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
    // A 0 x 300 surface is kept as 1 x 300, so dividing by either size stays defined.
    Current().width = std::max(widthPixels, 1);
    Current().height = std::max(heightPixels, 1);
}

}  // namespace bumpfall
