#pragma once

namespace bumpfall {

class InventoryController;
class Transform;

// Builds the inventory canvas (slot tabs, rarity marks, pet bonus box, unlock buttons and the item list)
// and its preview cat on a stand under `showcaseParent`, which moves with the showcase camera. The screen
// and the stand start hidden.
InventoryController* BuildInventoryScreen(Transform& showcaseParent);

}  // namespace bumpfall
