#pragma once

namespace bumpfall {

class UIGamePlay;

// The in-match HUD on its own canvas, hidden: the counters along the top and the skill button at the
// bottom right, outside the counters so that it stays in the tutorial.
UIGamePlay* BuildHudScreen();

}  // namespace bumpfall
