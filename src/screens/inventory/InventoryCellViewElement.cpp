/*
 * Draws one item place from the entry it points to and turns taps into selections. SetData stores
 * the entry and shows or hides the element; RefreshData redraws from that same entry, so changes
 * made to it in place appear without a new SetData. OnClick reports to the scroll controller named
 * in the entry.
 */
#include "inventory/InventoryCellViewElement.h"

#include <string>

#include "inventory/InventoryScrollController.h"
#include "inventory/InventoryScrollData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bumpfall {

void InventoryCellViewElement::Start() {
    if (btnItem != nullptr) {
        btnItem->onClick.AddListener([this] { OnClick(); });
    }
}

void InventoryCellViewElement::SetData(InventoryScrollElementData* entry) {
    data = entry;
    if (goContainer != nullptr) {
        goContainer->SetActive(data != nullptr);
    }
    RefreshData();
}

void InventoryCellViewElement::RefreshData() {
    if (data == nullptr) {
        return;
    }
    // The unsigned cast turns a negative rarity into a huge number, so one comparison covers both
    // ends. Out of range, the previous background stays.
    const auto rarity = static_cast<size_t>(data->itemData.skinRarity);
    if (imgBgRarelity != nullptr && rarity < listSpRarelity.size()) {
        imgBgRarelity->sprite = listSpRarelity[rarity];
    }
    if (imgItem != nullptr) {
        imgItem->sprite = data->itemData.image != nullptr ? data->itemData.image : spEmpty;
    }
    if (goOutLine != nullptr) {
        goOutLine->SetActive(data->isSelected);
    }
    if (goMarkUsed != nullptr) {
        goMarkUsed->SetActive(data->isCurrentUse);
    }
    if (goMarkLocked != nullptr) {
        goMarkLocked->SetActive(!data->isUnlocked);
    }
    if (txtPrice != nullptr) {
        txtPrice->text = std::to_string(data->itemData.priceGold);
    }
}

void InventoryCellViewElement::OnClick() {
    if (data == nullptr) {
        return;
    }
    // The list may rebuild its entries on a selection; what the lock does is decided first.
    const bool locked = !data->isUnlocked;
    // A further tap on the selected item is not reported again, but a locked one still shakes
    // below.
    if (!data->isSelected && data->inventoryScrollController != nullptr) {
        data->inventoryScrollController->OnSelectItem(*data);
    }
    if (locked && animLock != nullptr) {
        animLock->SetTrigger("Shake");
    }
}

}  // namespace bumpfall
