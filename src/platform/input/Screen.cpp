/*
 * Stores the screen size, at least 1 each way (0 by 600 becomes 1 by 600), and a safe area with a
 * flag that one was set.
 */
#include "platform/input/Screen.h"

#include <algorithm>

namespace bumpfall {

void Screen::SetSize(int width, int height) {
    w = std::max(width, 1);
    h = std::max(height, 1);
}

void Screen::SetSafeArea(const Rect& area) {
    safe = area;
    hasSafeArea = true;
}

}  // namespace bumpfall
