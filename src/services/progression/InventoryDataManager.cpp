/*
 * Splits each slot's catalogue into owned and not owned items by the profile that UserDataManager
 * holds. UpdateData rebuilds the whole split; it runs in Awake, after each unlock the skin manager
 * announces, and before GetListSkin copies a slot's lists out. The catalogue lists are only read
 * here, so a change to them shows in the split after the next UpdateData.
 */
#include "progression/InventoryDataManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"

namespace bumpfall {

EngineLocal<InventoryDataManager*> InventoryDataManager::Instance;

void InventoryDataManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    // If no skin manager is live at this moment, no listener is added, and the split is then
    // renewed only by direct calls to UpdateData or GetListSkin.
    if (SkinManager::Instance != nullptr) {
        unlockListener = SkinManager::Instance->eventUnlockItem.AddListener([this] { UpdateData(); });
    }
    UpdateData();
    Instance = this;
    DontDestroyOnLoad(&gameObject());
}

void InventoryDataManager::OnDestroy() {
    // A duplicate that Awake turned away never subscribed and never became Instance, so it must
    // not clear the pointer to the live one.
    if (Instance != this) {
        return;
    }
    Instance = nullptr;
    if (SkinManager::Instance != nullptr) {
        SkinManager::Instance->eventUnlockItem.RemoveListener(unlockListener);
    }
}

const std::vector<InventoryDataItem>& InventoryDataManager::ListItem(SkinType type) const {
    switch (type) {
        case SkinType::Skin:
            return listItemSkin;
        case SkinType::Face:
            return listItemFace;
        case SkinType::Nose:
            return listItemNose;
        case SkinType::Hat:
            return listItemHat;
        case SkinType::Scarf:
            return listItemScarf;
        case SkinType::Pet:
            // Leaves the switch for the return below it, so that every path of the function
            // returns a list.
            break;
    }
    return listItemPet;
}

void InventoryDataManager::UpdateData() {
    // UpdateListItem appends, so without clearing, the old lists would keep the first positions
    // and lookups by slot would return outdated items.
    listOwned.clear();
    listNotOwned.clear();
    const UserGameData owned = UserDataManager::Instance != nullptr
                                   ? UserDataManager::Instance->userData.UserGameData
                                   : UserGameData();
    // The slots must run in ascending order, because a list's position in listOwned and
    // listNotOwned is its only link to the slot.
    for (int slot = 0; slot < kSkinTypeCount; ++slot) {
        const auto type = static_cast<SkinType>(slot);
        UpdateListItem(ListItem(type), owned.OwnedList(type));
    }
}

void InventoryDataManager::GetListSkin(std::vector<InventoryDataItem>& listOwnedOut,
                                       std::vector<InventoryDataItem>& listNotOwnedOut, SkinType itemType) {
    UpdateData();
    listOwnedOut = listOwned[static_cast<size_t>(itemType)];
    listNotOwnedOut = listNotOwned[static_cast<size_t>(itemType)];
}

// Only a Legendary item with a price gets as far as the search by id. One that costs 0 gold but 3
// ads still has to be in the unlocked list.
bool InventoryDataManager::IsOwned(const InventoryDataItem& item,
                                   const std::vector<std::string>& listUnlockedID) {
    if (item.skinRarity != SkinRarity::Legendary) {
        return true;
    }
    if ((item.type == SkinType::Hat && item.id == "55") || (item.type == SkinType::Pet && item.id == "07")) {
        return true;
    }
    if (item.priceGold == 0 && item.priceAds == 0) {
        return true;
    }
    return std::find(listUnlockedID.begin(), listUnlockedID.end(), item.id) != listUnlockedID.end();
}

void InventoryDataManager::UpdateListItem(const std::vector<InventoryDataItem>& listData,
                                          const std::vector<std::string>& listUnlockedID) {
    std::vector<InventoryDataItem> owned;
    std::vector<InventoryDataItem> notOwned;
    for (const InventoryDataItem& item : listData) {
        (IsOwned(item, listUnlockedID) ? owned : notOwned).push_back(item);
    }
    listOwned.push_back(std::move(owned));
    listNotOwned.push_back(std::move(notOwned));
}

}  // namespace bumpfall
