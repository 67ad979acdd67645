#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bumpfall {

class GameObject;
class SceneController;
class UIManager;

// The in-match HUD: knock-outs, fighters alive and the skill meter. Its widgets are drawn by the
// HUD screen; this keeps the values they show.
class UIGamePlay : public Component {
public:
    UIManager* uiManager = nullptr;
    SceneController* sceneController = nullptr;
    GameObject* goContainer = nullptr;
    std::string txtKill;
    std::string txtAlive;
    float imgSkillFill = 0;  // fill amount of the charge meter, 0 to 1

    void OnEnable() override;
    // Space on a keyboard presses the skill button.
    void Update() override;

    void SetActive(bool isActive);
    void UpdateCountKill(int number) { txtKill = std::to_string(number); }
    void UpdateAlive(int num) { txtAlive = std::to_string(num); }
    void CountTimeToActiveSkill();
    void UpdateTimeActiveSkill(float amount);
    // The skill button's action: a dash when the meter is full and the fighters may move.
    void ActiveSkill();
    bool IsFullPowerSkill() const { return isFullPowerSkill; }

private:
    float waitTimeSkillActive = 0;
    float maxTimeWaitActiveSkill = 10;
    bool isFullPowerSkill = false;
};

}  // namespace bumpfall
