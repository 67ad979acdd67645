#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "progression/Skin.h"
#include "progression/SkinType.h"

namespace bumpfall {

class AnimatedButton;
class GameObject;
class InventoryScrollController;
class SceneController;
class Text;
class Texture;
class UIManager;

// The inventory screen: six slot tabs, the preview dressed in what the player tries, the rarity mark, the
// pet bonus box, and the coin and ad buttons that unlock the item tapped last.
class InventoryController : public Component {
public:
    static constexpr float kDelayReloadScroll = 0.1f;  // seconds after the screen shows
    static constexpr float kDelayUpdateInfor = 0.02f;  // seconds after dressing, once the pet exists

    SceneController* sceneController = nullptr;
    UIManager* uiManager = nullptr;
    InventoryScrollController* inventoryScrollController = nullptr;
    AnimatedButton* btnBack = nullptr;
    AnimatedButton* btnBuyCoin = nullptr;
    Text* txtCoin = nullptr;  // the coin price
    AnimatedButton* btnBuyAds = nullptr;
    Text* txtAds = nullptr;         // ads watched, "/", ads needed
    GameObject* goInfor = nullptr;  // the pet bonus box
    Text* txtInfor = nullptr;
    AnimatedButton* btnSkin = nullptr;
    AnimatedButton* btnFace = nullptr;
    AnimatedButton* btnNose = nullptr;
    AnimatedButton* btnHat = nullptr;
    AnimatedButton* btnScarf = nullptr;
    AnimatedButton* btnPet = nullptr;
    // Tab pictures indexed by SkinType: the selected and the unselected look.
    std::vector<std::shared_ptr<Texture>> listBtnSpActive;
    std::vector<std::shared_ptr<Texture>> listBtnSpInactive;
    // One mark per SkinRarity.
    std::vector<GameObject*> listMarkRarelity;
    GameObject* goPlayerPreview = nullptr;
    // The stage the preview stands on, in front of the showcase camera; shown with the screen.
    GameObject* goShowcase = nullptr;
    SkinType currentSelectedTab = SkinType::Skin;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void CheckPressTab(SkinType tab);
    void SelectTabUI(SkinType tab);

    // The preview back in the player's outfit, no unlock button.
    void ResetPreview();
    // The preview tries the item of the current slot.
    void UpdatePreview(const std::string& itemId);
    // Shows the pet bonus box on the pet tab when the preview has a pet, a moment after dressing.
    void UpdateInfor();
    void AddTextInfor(int factor, const std::string& sName, bool isNegative);
    void UpdateRarityMark(SkinRarity rarity);

    void UpdateButtonCost();
    void SetActiveButtonBuy(bool enableBuyCoin, bool enableBuyAds);

    void PressBtnBuyCoin();
    void PressBtnBuyItemByAds();
    void OnWatchAdsGetItemSuccess();
    void OnWatchAdsFail();
    void OnWatchAdsNotAvailable();

    void UnlockCurrentItem();
    void SetUseCurrentItem();

    // The preference key of the selected item's watched-ads counter.
    std::string GetKeyAmountAdsWatched() const;
    // "<Slot>_<id>" of the selected item, for analytics; "" when nothing is selected.
    std::string GetCurrentItemName() const;
    // The selected item's watched-ads counter, 0 when absent.
    int AmountAdsWatched() const;

    const Skin& SkinPreview() const { return skinPreview; }

private:
    AnimatedButton* TabButton(SkinType tab) const;

    Skin skinPreview;
};

}  // namespace bumpfall
