#pragma once

namespace bumpfall {

class GameObject;

// Scene index 0: the persistent objects in the order they depend on each other (sign-in, the
// leaderboard service, the profile store, the skin manager, the item catalogue, then audio,
// toasts and the loading screen), and the director that opens the main scene.
void BuildStartupScene();

// The loading screen: a full-screen canvas with the title, a progress bar and the version.
GameObject* BuildLoadingScreen();

}  // namespace bumpfall
