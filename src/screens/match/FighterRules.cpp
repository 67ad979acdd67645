/*
 * Pure formulas for growth, enemy choices, pushes and the camera; they keep no state, so equal
 * inputs give equal results.
 */
#include "match/FighterRules.h"

namespace bumpfall {

GrowthValues GrowthForSize(float newsize, int numOfEnemy) {
    // Size 0.5 among 10 enemies gives s = 2: scale 1.6, speed 2.1, attack power 5.7 and weight
    // 3.3.
    const float s = newsize * 4;
    const float n = static_cast<float>(numOfEnemy);
    GrowthValues values;
    values.scale = s * 3 / n + 1;
    values.speed = kBaseSpeed + s * (1.5f / n);
    values.attackPower = s * 3.5f / n + kBaseAttackPower;
    values.weight = s * 1.5f / n + kBaseWeight;
    return values;
}

int WanderChance(int numOfEnemy, int enemiesInPlay) {
    // Also keeps the divisor below from being 0. With 1 of 11 enemies left, the chance is 50 - 200
    // / 10 = 30.
    if (enemiesInPlay == numOfEnemy || numOfEnemy <= 1) {
        return 50;
    }
    return 50 - ((numOfEnemy - enemiesInPlay) * 20 / (numOfEnemy - 1));
}

float EnemyPush(bool hasHitter, bool hitterDashing, float lastHitPower, float weight) {
    if (!hasHitter) {
        return kBaseAttackPower - weight;
    }
    if (hitterDashing) {
        return lastHitPower;
    }
    return lastHitPower - weight;
}

float KnockOutFieldOfView(float newsize, int numOfEnemy) {
    // Integer division: 4 enemies give 2, and 11 or more give 0, which leaves the view at 40.
    const int q = numOfEnemy > 0 ? 10 / numOfEnemy : 0;
    return newsize * 4 * static_cast<float>(q) + 40;
}

float CameraRise(float fighterSize) {
    const float a = (fighterSize - kStartSize) * 4 * 0.25f;
    return a > 1 ? 0.25f : a;
}

}  // namespace bumpfall
