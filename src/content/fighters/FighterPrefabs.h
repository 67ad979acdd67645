#pragma once

namespace bumpfall {

class GameObject;
class Transform;

// Layers of the fighters; an enemy's skill ray tests both.
inline constexpr int kPlayerLayer = 8;
inline constexpr int kEnemyLayer = 9;

// Children of every fighter object, by index.
inline constexpr int kFighterModelChild = 0;    // the dressed model; its body is the first mesh renderer
inline constexpr int kFunnyEffectChild = 1;     // celebration effects, one shown per knock-out
inline constexpr int kNameTagAnchorChild = 2;   // where the enemy's name tag follows
inline constexpr int kDashTrailChild = 3;       // spare anchor for dash effects
inline constexpr int kWinMarkerChild = 4;       // shown over the player when the match is won
inline constexpr float kNameTagHeight = 0.72f;  // the name tag's point over the fighter's centre, at scale 1

// The player's fighter: tag "ballPlayer", inactive until a play starts.
GameObject& BuildPlayerFighter(Transform& parent);
// The enemy template: tag "Enemy", with a navigation agent that plans but never moves it;
// `variant` (1 and up) picks its fur until the skin catalogue dresses it.
GameObject& BuildEnemyFighter(Transform& parent, int variant);

}  // namespace bumpfall
