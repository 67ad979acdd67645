#pragma once

namespace bumpfall {

class Engine;
class SceneController;

// Opens the main scene at once, past the start-up scene (its persistent objects are built first):
// with `match` a match without the tutorial (nothing stored says so) with `enemies` enemies starts; otherwise
// the lobby's attract demo plays.
// Returns the scene's match director, null when the scene has none.
SceneController* OpenMainScene(Engine& engine, bool match, int enemies);

}  // namespace bumpfall
