/*
 * Keeps a fighter's live attributes and changes them through a match. InitialInformation resets
 * them, SkillActive saves the normal values and puts the dash values in their place, and Update
 * counts the dash down and restores what was saved. UpdateInformation credits a knock-out: it
 * starts the growth tween and writes the grown values to the live or the saved set, depending on
 * whether a dash is running. Pet bonuses are separate factors, multiplied in by the getters, so
 * neither dash nor growth alters them.
 */
#include "match/Infomation.h"

#include <cmath>

#include "lobby/UIManager.h"
#include "match/EnemyPool.h"
#include "match/FighterRules.h"
#include "match/GameManager.h"
#include "match/UIGamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "progression/Pet.h"

namespace bumpfall {

namespace {

constexpr float kGrowTime = 0.5f;  // seconds

float EaseOutExpo(float t) {
    // The curve alone would reach only about 0.999 at t = 1, so the end is returned exactly.
    // Halfway it already gives about 0.97.
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}

}  // namespace

void Infomation::Start() {
    myTransform = &transform();
    gameManager = gameObject().GetComponentInParent<GameManager>();
    uiManager = gameObject().GetComponentInParent<UIManager>();
}

void Infomation::InitialInformation() {
    UpdatePetFactor();
    // Stops a growth left over from before; otherwise the next Update would overwrite the scale
    // set below.
    growElapsed = -1;
    transform().SetLocalScale(Vector3::one);
    size = kStartSize;
    countKill = 0;
    timeDown = maxTime;
    // The saved copies are reset along with the live values, because a dash that runs out after
    // the reset copies them back.
    normalSpeed = saveSpeed = originSeed;
    isDead = false;
    atackPower = saveAtackPower = kBaseAttackPower;
    inertiaPower = saveIneriaPower = kBaseWeight;
}

void Infomation::UpdatePetFactor() {
    // A fighter dressed anew in this frame still holds its old pet until the end of the frame.
    const Pet* pet = nullptr;
    for (const Pet* candidate : gameObject().GetComponentsInChildren<Pet>(true)) {
        if (!candidate->isDestroyPending()) {
            pet = candidate;
            break;
        }
    }
    // Without a pet the bonuses are gone too: a re-dressed fighter keeps none of its last pet's.
    attackFactor = 1 + static_cast<float>(pet != nullptr ? pet->attackFactor : 0) / 100;
    weightFactor = 1 + static_cast<float>(pet != nullptr ? pet->weightFactor : 0) / 100;
    reloadPowerTimeFactor = 1 - static_cast<float>(pet != nullptr ? pet->manaFactor : 0) / 100;
}

void Infomation::Update() {
    // Growth has to advance before the early return, since it runs with or without a dash.
    StepGrowth(Time::deltaTime());
    if (!activeSkill) {
        return;
    }
    timeActiveSkill -= Time::deltaTime();
    if (timeActiveSkill < 0) {
        activeSkill = false;
        normalSpeed = saveSpeed;
        atackPower = saveAtackPower;
        inertiaPower = saveIneriaPower;
        if (gameManager != nullptr) {
            gameManager->SpeedUp(transform().localPosition());
        }
    }
}

void Infomation::StepGrowth(float deltaTime) {
    if (growElapsed < 0) {
        return;
    }
    growElapsed += deltaTime;
    const float t = growElapsed / kGrowTime;
    // A long frame may carry t past 1; the easing then returns 1 and the scale ends on growTo.
    // Growing from 1 to 1.5, it is about 1.48 after 0.25 seconds.
    const float k = growFrom + (growTo - growFrom) * EaseOutExpo(t);
    transform().SetLocalScale(Vector3(k, k, k));
    if (t >= 1) {
        growElapsed = -1;
    }
}

void Infomation::SkillActive() {
    activeSkill = true;
    timeActiveSkill = kDashTime;
    // Saving has to precede the dash values below. It copies whatever is live, so this must be
    // called only when no dash is running.
    saveSpeed = normalSpeed;
    saveAtackPower = atackPower;
    saveIneriaPower = inertiaPower;
    normalSpeed = kDashSpeed;
    atackPower = kDashAttackPower;
    inertiaPower = kDashWeight;
}

void Infomation::UpdateInformation(float newsize) {
    const int n = gameManager != nullptr ? gameManager->numOfEnemy : 1;
    const GrowthValues growth = GrowthForSize(newsize, n);

    // Starts from the scale shown now, so a knock-out in the middle of a growth continues without
    // a jump.
    growFrom = transform().localScale().x;
    growTo = growth.scale;
    growElapsed = 0;

    countKill += 1;
    UIGamePlay* hud = uiManager != nullptr ? uiManager->uiGamePlay : nullptr;
    if (hud != nullptr && gameObject().CompareTag("ballPlayer")) {
        hud->UpdateCountKill(countKill);
    }
    // During a dash the live values belong to the dash. The grown ones go to the saved set and
    // take effect when Update restores it.
    if (activeSkill) {
        saveSpeed = growth.speed;
        saveAtackPower = growth.attackPower;
        saveIneriaPower = growth.weight;
    } else {
        normalSpeed = growth.speed;
        atackPower = growth.attackPower;
        inertiaPower = growth.weight;
    }
    ActiveFunnyEffect();
    if (hud != nullptr && gameManager != nullptr && gameManager->enemyPool != nullptr) {
        hud->UpdateAlive(static_cast<int>(gameManager->enemyPool->listEnemyUsed.size()) + 1);
    }
}

void Infomation::ActiveFunnyEffect() {
    // Without children there would be no valid index to draw.
    if (funnyEffect == nullptr || funnyEffect->transform().childCount() == 0) {
        return;
    }
    const int i = Random::Range(0, funnyEffect->transform().childCount());
    funnyEffect->transform().GetChild(i)->gameObject().SetActive(true);
}

}  // namespace bumpfall
