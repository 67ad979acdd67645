#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"
#include "progression/InventoryDataItem.h"

namespace bumpfall {

// The item catalogue, one list per slot in display order, and each slot's split into owned and
// not owned items. Persistent: the first instance lives for the whole run; a later one destroys
// itself. Created after the skin manager, whose unlocks it listens to.
class InventoryDataManager : public Component {
public:
    // The live instance, or null.
    static EngineLocal<InventoryDataManager*> Instance;

    std::vector<InventoryDataItem> listItemSkin;
    std::vector<InventoryDataItem> listItemFace;
    std::vector<InventoryDataItem> listItemNose;
    std::vector<InventoryDataItem> listItemHat;
    std::vector<InventoryDataItem> listItemScarf;
    std::vector<InventoryDataItem> listItemPet;

    // Indexed by SkinType, in catalogue order; rebuilt by UpdateData.
    std::vector<std::vector<InventoryDataItem>> listOwned;
    std::vector<std::vector<InventoryDataItem>> listNotOwned;

    // The catalogue list of a slot.
    const std::vector<InventoryDataItem>& ListItem(SkinType type) const;

    // Rebuilds the owned and not-owned lists of all six slots from the profile.
    void UpdateData();
    // UpdateData, then the two lists of the slot.
    void GetListSkin(std::vector<InventoryDataItem>& listOwnedOut,
                     std::vector<InventoryDataItem>& listNotOwnedOut, SkinType itemType);
    // Owned: below Legendary, the hat "55", the pet "07", free of both prices, or unlocked in the profile.
    static bool IsOwned(const InventoryDataItem& item, const std::vector<std::string>& listUnlockedID);
    // Splits one slot's catalogue and appends both parts to listOwned and listNotOwned.
    void UpdateListItem(const std::vector<InventoryDataItem>& listData,
                        const std::vector<std::string>& listUnlockedID);

    void Awake() override;
    void OnDestroy() override;

private:
    int unlockListener = 0;
};

}  // namespace bumpfall
