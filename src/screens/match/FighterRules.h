#pragma once

namespace bumpfall {

// Attribute values of a fighter credited with a knock-out that brought its size to `newsize`.
struct GrowthValues {
    float scale = 1;  // uniform scale the fighter grows to
    float speed = 0;  // world units per second
    float attackPower = 0;
    float weight = 0;
};

// Base attribute values of a fresh fighter.
inline constexpr float kBaseSpeed = 1.8f;
inline constexpr float kBaseAttackPower = 5;
inline constexpr float kBaseWeight = 3;
inline constexpr float kStartSize = 0.25f;
inline constexpr float kKnockBackTime = 0.4f;
// Dash: its length in seconds, its speed, attack power and weight.
inline constexpr float kDashTime = 0.5f;
inline constexpr float kDashSpeed = 8;
inline constexpr float kDashAttackPower = 10;
inline constexpr float kDashWeight = 3;

// The growth is not cumulative: it depends only on the new size and the match's enemy count.
GrowthValues GrowthForSize(float newsize, int numOfEnemy);

// Percent chance that an enemy draws the wander strategy, with `enemiesInPlay` of the match's
// `numOfEnemy` enemies still in play.
int WanderChance(int numOfEnemy, int enemiesInPlay);

// Push speed of an enemy's knock-back. A dashing hitter's power is not reduced by the weight;
// a bounce off an obstacle with no fighter remembered pushes with the base attack power.
float EnemyPush(bool hasHitter, bool hitterDashing, float lastHitPower, float weight);

// Field of view of the match camera after the player is credited with a knock-out; it widens
// only in matches of fewer than 11 enemies.
float KnockOutFieldOfView(float newsize, int numOfEnemy);

// How far the match camera rises for a fighter of size `fighterSize`.
float CameraRise(float fighterSize);

}  // namespace bumpfall
