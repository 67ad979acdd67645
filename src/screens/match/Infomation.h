#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class GameManager;
class GameObject;
class Transform;
class UIManager;

// A fighter's attributes: speed, attack power, weight (`inertiaPower`), knock-back time, the skill
// dash, its size score and knock-outs. Obstacles carry one too and push with its defaults.
class Infomation : public Component {
public:
    float size = 0.25f;
    int countKill = 0;
    float timeDown = 0.4f;     // seconds
    float normalSpeed = 1.8f;  // world units per second
    bool isDead = false;
    float timeActiveSkill = 0.2f;  // seconds left of the dash
    bool activeSkill = false;
    float atackPower = 5;
    float inertiaPower = 3;
    float saveAtackPower = 5;
    float saveIneriaPower = 3;
    GameObject* funnyEffect = nullptr;  // celebration effects, one shown per knock-out
    float reloadPowerTimeFactor = 1;

    void Start() override;
    void Update() override;

    void InitialInformation();
    void UpdatePetFactor();
    void UpdateInformation(float newsize);
    void SkillActive();
    void ActiveFunnyEffect();
    float GetAttackPower() const { return atackPower * attackFactor; }
    float GetWeightPower() const { return inertiaPower * weightFactor; }

private:
    void StepGrowth(float deltaTime);

    float saveSpeed = 1.8f;
    Transform* myTransform = nullptr;
    float maxTime = 0.4f;
    float originSeed = 1.8f;
    GameManager* gameManager = nullptr;
    UIManager* uiManager = nullptr;
    float attackFactor = 1;
    float weightFactor = 1;

    // Scale tween towards the grown size: exponential ease-out over kGrowTime.
    float growFrom = 1;
    float growTo = 1;
    float growElapsed = -1;  // negative when no growth runs
};

}  // namespace bumpfall
