#pragma once

namespace bumpfall {

class InventoryDataManager;
class SkinManager;

// The game's items: the definitions of every slot (ids, rarities, prices, colour classes, in
// display order) and their looks (materials and object templates named "<Slot>_<id>").
class ItemCatalogue {
public:
    ItemCatalogue() = delete;

    // Fills the catalogue lists of the inventory.
    static void FillDefinitions(InventoryDataManager& inventory);
    // Fills the asset arrays of the skin manager; element 0 of each is the slot's default item.
    static void FillLooks(SkinManager& skins);
};

}  // namespace bumpfall
