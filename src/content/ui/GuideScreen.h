#pragma once

#include <array>

#include "platform/math/Vector2.h"

namespace bumpfall {

// The coin's hint: high on the screen, or between the cat and the coin while the coin would be behind it
// there.
inline constexpr std::array<Vector2, 2> kSteerHintPlaces{{{0.5f, 0.86f}, {0.5f, 0.55f}}};

class UIGuide;

// The tutorial overlay on its own canvas, hidden, with its first instruction showing.
UIGuide* BuildGuideScreen();

}  // namespace bumpfall
