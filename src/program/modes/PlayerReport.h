#pragma once

#include <string>

namespace bumpfall {

// Notes where the player's fighter is now, the origin of the report's "moved".
void NotePlayerStart();

// A diagnostic line on the player's fighter as the main camera sees it:
// "player: screen X Y heading DX DY moved MX MY": the screen point in pixels with y up, the fighter's
// forward as a unit direction on the screen, and the screen offset from the noted start to where it
// is now. Empty when there is no match director or camera.
std::string PlayerReport();

}  // namespace bumpfall
