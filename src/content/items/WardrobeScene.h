#pragma once

namespace bumpfall {

// A close-up of cats in catalogue outfits on a patch of floor, for screenshots of the items.
// Starts the persistent components first if they are not running.
class WardrobeScene {
public:
    WardrobeScene() = delete;
    static void Build();
};

}  // namespace bumpfall
