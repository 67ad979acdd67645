#pragma once

namespace bumpfall {

class GameObject;

// Each dialog on its own canvas above the screens, hidden; its component keeps the canvas across scene
// loads. Each returns the canvas.
GameObject* BuildRateMeDialog();
GameObject* BuildEULADialog();
GameObject* BuildInAppUpdateDialog();

}  // namespace bumpfall
