#pragma once

namespace bumpfall {

class GameObject;

// The rating request dialog on its own canvas above the screens, hidden; its RateMeDialog keeps the
// canvas across scene loads. Returns the canvas.
GameObject* BuildRateMeDialog();

}  // namespace bumpfall
