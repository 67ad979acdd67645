#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "progression/InventoryDataItem.h"

namespace bumpfall {

class AnimatedButton;
class Button;
class GameManager;
class GameObject;
class SceneController;
class Text;
class UIManager;

// The lobby: the player's name, trophies and coins, the dressed preview with arrows through the
// owned skins, and the buttons that start a match or open the other screens.
class UILobby : public Component {
public:
    UIManager* uiManager = nullptr;
    SceneController* sceneController = nullptr;
    GameManager* gameManager = nullptr;
    GameObject* goContainer = nullptr;  // every lobby widget; hidden under the overlays

    Button* btnPlay = nullptr;
    AnimatedButton* btnPlayMaxEnemy = nullptr;
    AnimatedButton* btnSetting = nullptr;
    AnimatedButton* btnRate = nullptr;
    AnimatedButton* btnLeaderboard = nullptr;
    AnimatedButton* btnTrophy = nullptr;
    AnimatedButton* btnInventory = nullptr;
    AnimatedButton* btnChangeName = nullptr;
    AnimatedButton* btnPrevSkin = nullptr;
    AnimatedButton* btnNextSkin = nullptr;
    Text* txtName = nullptr;
    Text* txtTrophy = nullptr;
    GameObject* goPlayerPreview = nullptr;

    // The owned and the not-owned skins, in catalogue order, as of the last skin step.
    std::vector<InventoryDataItem> listOwned;
    std::vector<InventoryDataItem> listClaim;

    // Name, trophies and coins from the profile; the coin counter jumps to the total.
    void UpdatePlayerInfor();
    // Dresses the preview in the player's outfit.
    void UpdatePlayerPreview();
    // The owned skin before / after the worn one, wrapping around; the choice is saved.
    void PrevSkin();
    void NextSkin();

    void Start() override;

private:
    void StepSkin(int step);
};

}  // namespace bumpfall
