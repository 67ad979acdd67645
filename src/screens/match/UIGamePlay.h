#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bumpfall {

class Button;
class GameObject;
class Image;
class SceneController;
class Text;
class UIManager;

// The in-match HUD: knock-outs, fighters alive and the skill button with its charge meter.
class UIGamePlay : public Component {
public:
    UIManager* uiManager = nullptr;
    SceneController* sceneController = nullptr;
    GameObject* goContainer = nullptr;
    Text* txtKill = nullptr;
    Text* txtAlive = nullptr;
    Button* btnSkill = nullptr;
    GameObject* goPowerActive = nullptr;     // the button's ready look
    GameObject* goPowerNotActive = nullptr;  // its charging look
    Image* imgSkillFill = nullptr;           // the charge meter, by fill amount 0 to 1

    // The skill fires when the finger goes down on the button.
    void Awake() override;
    void OnEnable() override;
    // Space on a keyboard presses the skill button.
    void Update() override;

    void SetActive(bool isActive);
    void UpdateCountKill(int number);
    void UpdateAlive(int num);
    void CountTimeToActiveSkill();
    void UpdateTimeActiveSkill(float amount);
    // Shows the ready look when isActive, the charging look otherwise.
    void ActivePower(bool isActive);
    // The skill button's action: a dash when the meter is full and the fighters may move.
    void ActiveSkill();
    bool IsFullPowerSkill() const { return isFullPowerSkill; }

private:
    float waitTimeSkillActive = 0;
    float maxTimeWaitActiveSkill = 10;
    bool isFullPowerSkill = false;
};

}  // namespace bumpfall
