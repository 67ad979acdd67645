#pragma once

namespace bumpfall {

class SceneController;

inline constexpr int kStartupSceneIndex = 0;
inline constexpr int kMainSceneIndex = 1;

// Scene index 1: the lobby and the match at once. Builds every object of the scene and returns
// its match director.
SceneController& BuildMainScene();

// The main scene's match director, or null outside the main scene.
SceneController* FindSceneController();

// Registers the start-up scene (index 0, which opens the main scene after 0.2 s) and the main scene.
void RegisterGameScenes();

}  // namespace bumpfall
