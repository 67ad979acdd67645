#pragma once

#include <string>

namespace bumpfall {

// A diagnostic line on the player's fighter as the main camera sees it:
// "player: screen X Y heading DX DY", the screen point in pixels with y up and the fighter's forward
// as a unit direction on the screen. Empty when there is no match director or camera.
std::string PlayerReport();

}  // namespace bumpfall
