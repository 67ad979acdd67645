#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class GameManager;
class SceneController;
class UIManager;

// The revive offer after the player's fall: one revive per match for a rewarded ad.
class UIRevive : public Component {
public:
    UIManager* uiManager = nullptr;
    SceneController* sceneController = nullptr;
    GameManager* gameManager = nullptr;

    // Called by the player's fall check: opens the offer, or ends the match when none can be made.
    void CheckShowRevive();

private:
    bool isRevived = false;
};

}  // namespace bumpfall
