#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bumpfall {

class AnimatedButton;
class GameManager;
class Image;
class Infomation;
class Rigidbody;
class SceneController;
class Text;
class UIManager;

// The revive offer after the player's fall: the match stands still for a 5-second countdown, and
// a watched rewarded ad brings the fighter back once per match.
class UIRevive : public Component {
public:
    static constexpr float kOfferSeconds = 5;

    UIManager* uiManager = nullptr;
    SceneController* sceneController = nullptr;
    GameManager* gameManager = nullptr;
    Text* textTime = nullptr;    // whole seconds left
    Image* cricleImg = nullptr;  // ring that empties with the countdown
    AnimatedButton* btnRevive = nullptr;
    Text* txtBumpedBy = nullptr;  // who bumped the player last before the fall, when a rival did

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Called by the player's fall check: opens the offer, or ends the match when none can be made.
    void CheckShowRevive();
    // The rival credited with the coming fall, empty for none; set before CheckShowRevive().
    void SetBumper(const std::string& rival);
    // The revive button's action: asks for the ad while one can be shown.
    void PressRevive();
    float TimeLeft() const { return time; }

private:
    void Revive();
    void SetEnemiesFrozen(bool frozen);

    float time = kOfferSeconds;
    bool isRevived = false;
    std::string bumper;
    Infomation* playerInfor = nullptr;
    Rigidbody* playerRigid = nullptr;
};

}  // namespace bumpfall
