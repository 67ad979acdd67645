/*
 * Runs trying on and unlocking items. Opening the screen or changing the tab resets the preview to
 * the player's outfit and reloads the list; the list's currentSelectData then supplies the item
 * for the prices and for both ways of paying. Coins are taken in one step, while ads are counted
 * in PlayerPrefs until the item's price is reached, and both ways end in UnlockCurrentItem.
 * currentSelectedTab decides the slot for the preview, the unlock and the counter key, so it has
 * to agree with the slot of the selected item.
 */
#include "inventory/InventoryController.h"

#include "ads/AdsManager.h"
#include "analytics/GameEventTracker.h"
#include "audio/AudioController.h"
#include "inventory/InventoryScrollController.h"
#include "lobby/CoinUI.h"
#include "lobby/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/KeyGame.h"
#include "progression/Pet.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"
#include "util/ToolUtils.h"
#include "widgets/AnimatedButton.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall {
namespace {

using CorvaneEventTracker::GeneralGameEventTracker;

constexpr const char* kUnlocked = "Unlocked !!!";

// Slot part of the analytics name; a value outside the enumeration gives an empty string.
const char* SlotName(SkinType type) {
    switch (type) {
        case SkinType::Skin:
            return "Skin";
        case SkinType::Face:
            return "Face";
        case SkinType::Nose:
            return "Nose";
        case SkinType::Hat:
            return "Hat";
        case SkinType::Scarf:
            return "Scarf";
        case SkinType::Pet:
            return "Pet";
    }
    return "";
}

// Prefix of a slot's watched-ads counters. Skin leaves the switch and shares the last return with
// values outside the enumeration.
const char* AdsKeyPrefix(SkinType type) {
    switch (type) {
        case SkinType::Face:
            return KeyGame::FACE_ADS_KEY;
        case SkinType::Nose:
            return KeyGame::NOSE_ADS_KEY;
        case SkinType::Hat:
            return KeyGame::HAT_ADS_KEY;
        case SkinType::Scarf:
            return KeyGame::SCARF_ADS_KEY;
        case SkinType::Pet:
            return KeyGame::PET_ADS_KEY;
        case SkinType::Skin:
            break;
    }
    return KeyGame::SKIN_ADS_KEY;
}

// Drops the action when the button is not assigned, so Awake can hook up its buttons without a
// null check for each.
void OnClick(AnimatedButton* button, std::function<void()> action) {
    if (button != nullptr) {
        button->onClick.AddListener(std::move(action));
    }
}

}  // namespace

void InventoryController::Awake() {
    OnClick(btnBack, [this] {
        if (uiManager != nullptr) {
            uiManager->CloseInventory();
        }
        gameObject().SetActive(false);
    });
    OnClick(btnBuyCoin, [this] { PressBtnBuyCoin(); });
    OnClick(btnBuyAds, [this] { PressBtnBuyItemByAds(); });
    // The cast relies on the SkinType values running from 0 to kSkinTypeCount - 1. The handler
    // captures tab by value, since the loop variable is gone by the time of a press.
    for (int slot = 0; slot < kSkinTypeCount; ++slot) {
        const auto tab = static_cast<SkinType>(slot);
        OnClick(TabButton(tab), [this, tab] { CheckPressTab(tab); });
    }
}

void InventoryController::OnEnable() {
    if (goShowcase != nullptr) {
        goShowcase->SetActive(true);
    }
    if (goPlayerPreview != nullptr) {
        // Drops any rotation the preview was left with, so every opening starts from the same
        // pose.
        goPlayerPreview->transform().SetLocalRotation(Quaternion::identity);
    }
    // Called directly because CheckPressTab returns early when the tab is already current, as Skin
    // is on the first opening.
    SelectTabUI(SkinType::Skin);
    ResetPreview();
    // The tab and preview are reset at once, while the list follows 0.1 seconds later. The
    // controller is tested inside the callback, when it is about to be used.
    ToolUtils::DelayFunction(
        this,
        [this] {
            if (inventoryScrollController != nullptr) {
                inventoryScrollController->ReloadScrollData();
            }
        },
        kDelayReloadScroll);
}

void InventoryController::OnDisable() {
    if (goShowcase != nullptr) {
        goShowcase->SetActive(false);
    }
}

AnimatedButton* InventoryController::TabButton(SkinType tab) const {
    switch (tab) {
        case SkinType::Skin:
            return btnSkin;
        case SkinType::Face:
            return btnFace;
        case SkinType::Nose:
            return btnNose;
        case SkinType::Hat:
            return btnHat;
        case SkinType::Scarf:
            return btnScarf;
        case SkinType::Pet:
            return btnPet;
    }
    return nullptr;
}

// Goes through all the tabs, so the result does not depend on which one was selected before. With
// tab value 2, slot 2 takes listBtnSpActive[2] and slot 0 takes listBtnSpInactive[0]. A list that
// is too short leaves the remaining pictures as they are.
void InventoryController::SelectTabUI(SkinType tab) {
    currentSelectedTab = tab;
    for (int slot = 0; slot < kSkinTypeCount; ++slot) {
        AnimatedButton* button = TabButton(static_cast<SkinType>(slot));
        Image* image = button != nullptr ? button->image() : nullptr;
        const auto& pictures = slot == static_cast<int>(tab) ? listBtnSpActive : listBtnSpInactive;
        if (image != nullptr && static_cast<size_t>(slot) < pictures.size()) {
            image->sprite = pictures[static_cast<size_t>(slot)];
        }
    }
}

// A press on the current tab changes nothing, so an item being tried on stays on.
void InventoryController::CheckPressTab(SkinType tab) {
    if (tab == currentSelectedTab) {
        return;
    }
    // The tab changes before the list reloads, so anything that reads currentSelectedTab during
    // the reload finds the new slot.
    SelectTabUI(tab);
    ResetPreview();
    if (inventoryScrollController != nullptr) {
        inventoryScrollController->ReloadScrollData();
    }
}

// Undoes all trying on by replacing skinPreview with a new copy of the outfit from SkinManager.
// Both buy buttons go away too, whether or not there is a SkinManager, so they have to be enabled
// again for the next selection.
void InventoryController::ResetPreview() {
    if (SkinManager::Instance != nullptr) {
        skinPreview = SkinManager::Instance->GetNewInstancePlayerSkin();
        if (goPlayerPreview != nullptr) {
            SkinManager::Instance->ApplyCharacterSkin(goPlayerPreview->transform(), skinPreview);
        }
    }
    SetActiveButtonBuy(false, false);
    UpdateInfor();
}

void InventoryController::UpdatePreview(const std::string& itemId) {
    SkinManager* skins = SkinManager::Instance;
    if (skins == nullptr) {
        return;
    }
    // Replaces one slot of skinPreview and leaves the others as they were. Items tried on the same
    // tab therefore replace one another, and the rest of the outfit stays visible around them.
    switch (currentSelectedTab) {
        case SkinType::Skin:
            skinPreview.skinMat = skins->GetSkinMaterial(itemId);
            break;
        case SkinType::Face:
            skinPreview.faceMat = skins->GetFaceMaterial(itemId);
            break;
        case SkinType::Nose:
            skinPreview.nose = skins->GetNose(itemId);
            break;
        case SkinType::Hat:
            skinPreview.hat = skins->GetHat(itemId);
            break;
        case SkinType::Scarf:
            skinPreview.scarf = skins->GetScarf(itemId);
            break;
        case SkinType::Pet:
            skinPreview.pet = skins->GetPet(itemId);
            break;
    }
    if (goPlayerPreview != nullptr) {
        skins->ApplyCharacterSkin(goPlayerPreview->transform(), skinPreview);
    }
    UpdateInfor();
}

// The bonuses are read from the Pet component found under the preview, not from skinPreview, so
// the preview has to be dressed first. The pet lookup and the tab test both run inside the delayed
// callback and use the state at that moment, even if the tab changed in between.
void InventoryController::UpdateInfor() {
    ToolUtils::DelayFunction(
        this,
        [this] {
            const Pet* pet =
                goPlayerPreview != nullptr ? goPlayerPreview->GetComponentInChildren<Pet>() : nullptr;
            if (goInfor != nullptr) {
                goInfor->SetActive(pet != nullptr && currentSelectedTab == SkinType::Pet);
            }
            if (pet == nullptr || txtInfor == nullptr) {
                return;
            }
            // AddTextInfor appends, so the lines of the previous pet have to go first.
            txtInfor->text.clear();
            // The flag chooses the sign, not the number: a manaFactor of 10 reads "-10% Power
            // Reload Speed", while an attackFactor of 10 reads "+10% Attack Power".
            AddTextInfor(pet->manaFactor, "Power Reload Speed", true);
            AddTextInfor(pet->attackFactor, "Attack Power", false);
            AddTextInfor(pet->weightFactor, "Weight", false);
            AddTextInfor(pet->goldFactor, "Gold Earn", false);
        },
        kDelayUpdateInfor);
}

// Adds one line to the box, or none for a factor of 0. The sign is written separately from the
// number, so factor is expected to be positive.
void InventoryController::AddTextInfor(int factor, const std::string& sName, bool isNegative) {
    if (factor == 0 || txtInfor == nullptr) {
        return;
    }
    std::string& text = txtInfor->text;
    // The break goes in front of a line only when there is text already, so skipped factors leave
    // no blank lines.
    if (!text.empty()) {
        text += '\n';
    }
    text += "<color=#00FF00>";
    text += isNegative ? "-" : "+";
    text += std::to_string(factor);
    text += "%</color> ";
    text += sName;
}

// Shows the mark at the rarity's index and hides the others; a rarity beyond the end of the list
// hides them all.
void InventoryController::UpdateRarityMark(SkinRarity rarity) {
    for (size_t i = 0; i < listMarkRarelity.size(); ++i) {
        if (listMarkRarelity[i] != nullptr) {
            listMarkRarelity[i]->SetActive(i == static_cast<size_t>(rarity));
        }
    }
}

int InventoryController::AmountAdsWatched() const {
    return PlayerPrefs::GetInt(GetKeyAmountAdsWatched(), 0);
}

// Both labels keep their text while nothing is selected. With 2 of 5 ads watched the ad label
// reads "2/5".
void InventoryController::UpdateButtonCost() {
    if (inventoryScrollController == nullptr || !inventoryScrollController->currentSelectData) {
        return;
    }
    const InventoryDataItem& item = inventoryScrollController->currentSelectData->itemData;
    if (txtCoin != nullptr) {
        txtCoin->text = std::to_string(item.priceGold);
    }
    if (txtAds != nullptr) {
        txtAds->text = std::to_string(AmountAdsWatched()) + "/" + std::to_string(item.priceAds);
    }
}

void InventoryController::SetActiveButtonBuy(bool enableBuyCoin, bool enableBuyAds) {
    if (btnBuyCoin != nullptr) {
        btnBuyCoin->gameObject().SetActive(enableBuyCoin);
    }
    if (btnBuyAds != nullptr) {
        btnBuyAds->gameObject().SetActive(enableBuyAds);
    }
}

void InventoryController::PressBtnBuyCoin() {
    if (inventoryScrollController == nullptr || !inventoryScrollController->currentSelectData ||
        UserDataManager::Instance == nullptr) {
        return;
    }
    // Taken before the purchase, because UnlockCurrentItem reloads the list and the selection may
    // change with it.
    const std::string itemName = GetCurrentItemName();
    GeneralGameEventTracker::LogShopClickBuyItem(itemName);
    CoinUI* coinUI = uiManager != nullptr ? uiManager->coinUI : nullptr;
    // The result decides everything after it: true counts as paid and unlocks the item, false
    // offers the dialog for more coins and unlocks nothing.
    if (UserDataManager::Instance->SubtractCoin(
            inventoryScrollController->currentSelectData->itemData.priceGold)) {
        UnlockCurrentItem();
        if (coinUI != nullptr) {
            coinUI->UpdateCoinUI(false);
        }
        ToastUIScript::ShowToast(kUnlocked);
        GeneralGameEventTracker::LogShopBuySuccess(itemName);
        return;
    }
    if (coinUI != nullptr) {
        coinUI->ShowDialogMoreCoin();
    }
    ToastUIScript::ShowToast("Not enough gold!");
    GeneralGameEventTracker::LogShopBuyFail(itemName);
}

void InventoryController::PressBtnBuyItemByAds() {
    if (inventoryScrollController == nullptr || !inventoryScrollController->currentSelectData) {
        return;
    }
    GeneralGameEventTracker::LogShopClickBuyItem(GetCurrentItemName());
    // The click is already logged here, so a press without an ads manager is recorded as a click
    // followed by a failed purchase.
    if (AdsManager::Instance == nullptr) {
        OnWatchAdsNotAvailable();
        return;
    }
    // The callbacks capture only this and look the selection up when they run, which is why
    // OnWatchAdsGetItemSuccess tests it again.
    AdsManager::Instance->ShowRewarded([this] { OnWatchAdsGetItemSuccess(); }, [this] { OnWatchAdsFail(); },
                                       [this] { OnWatchAdsNotAvailable(); },
                                       CorvaneEventTracker::AdsType::BuyItem,
                                       CorvaneEventTracker::AdsSource::Inventory, true);
}

void InventoryController::OnWatchAdsGetItemSuccess() {
    if (inventoryScrollController == nullptr || !inventoryScrollController->currentSelectData) {
        return;
    }
    const InventoryDataItem item = inventoryScrollController->currentSelectData->itemData;
    // Each completed ad counts once. With priceAds 3 and 1 stored, watched becomes 2 and the toast
    // asks for 1 more; the next ad makes it 3 and unlocks the item.
    const int watched = AmountAdsWatched() + 1;
    // A failed write is only logged, and the local count still decides below, so the ad that
    // reaches the price unlocks the item either way.
    try {
        PlayerPrefs::SetInt(GetKeyAmountAdsWatched(), watched);
    } catch (const PlayerPrefsException& error) {
        Log::Warning(std::string("InventoryController: watched ads not stored: ") + error.what());
    }
    if (watched < item.priceAds) {
        // Reads the counter back from the preferences, so it has to come after the write above.
        UpdateButtonCost();
        ToastUIScript::ShowToast("Watch " + std::to_string(item.priceAds - watched) + " more ads to unlock!");
        return;
    }
    UnlockCurrentItem();
    ToastUIScript::ShowToast(kUnlocked);
    GeneralGameEventTracker::LogShopBuySuccess(GetCurrentItemName());
}

void InventoryController::OnWatchAdsFail() {
    GeneralGameEventTracker::LogShopBuyFail(GetCurrentItemName());
    ToastUIScript::ShowToast("Cancel!!!");
}

void InventoryController::OnWatchAdsNotAvailable() {
    GeneralGameEventTracker::LogShopBuyFail(GetCurrentItemName());
}

void InventoryController::UnlockCurrentItem() {
    if (inventoryScrollController == nullptr || !inventoryScrollController->currentSelectData) {
        return;
    }
    // Unlocking comes before the preview and the list are rebuilt, so that both are made from the
    // new state.
    if (SkinManager::Instance != nullptr) {
        SkinManager::Instance->UnlockItem(currentSelectedTab,
                                          inventoryScrollController->currentSelectData->itemData.id, true);
    }
    ResetPreview();
    inventoryScrollController->ReloadScrollData();
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayOneHit(SoundFX::PurchaseSuccess);
    }
}

// The slot comes from the tab and the id from the selection; without a selection or a SkinManager
// nothing happens.
void InventoryController::SetUseCurrentItem() {
    if (SkinManager::Instance != nullptr && inventoryScrollController != nullptr &&
        inventoryScrollController->currentSelectData) {
        SkinManager::Instance->SetUseItem(
            currentSelectedTab, inventoryScrollController->currentSelectData->itemData.id, true, true);
    }
}

// Appending the id gives each item of a slot its own counter: id "7" on the hat tab yields
// HAT_ADS_KEY followed by "7". With nothing selected only the prefix is left, so UpdateButtonCost
// and OnWatchAdsGetItemSuccess check for a selection first.
std::string InventoryController::GetKeyAmountAdsWatched() const {
    std::string key = AdsKeyPrefix(currentSelectedTab);
    if (inventoryScrollController != nullptr && inventoryScrollController->currentSelectData) {
        key += inventoryScrollController->currentSelectData->itemData.id;
    }
    return key;
}

std::string InventoryController::GetCurrentItemName() const {
    if (inventoryScrollController == nullptr || !inventoryScrollController->currentSelectData) {
        return "";
    }
    const InventoryDataItem& item = inventoryScrollController->currentSelectData->itemData;
    // The slot name comes from the item's own type, not from the current tab; a hat with id "7"
    // becomes "Hat_7".
    return std::string(SlotName(item.type)) + "_" + item.id;
}

}  // namespace bumpfall
