#pragma once

namespace bumpfall {

class SceneController;

// Scene index 1: the lobby and the match at once. Builds every object of the scene and returns
// its match director.
SceneController& BuildMainScene();

// Scene index 0: the start-up scene, which opens the main scene.
void BuildStartupScene();

}  // namespace bumpfall
