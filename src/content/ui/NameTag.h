#pragma once

namespace bumpfall {

class EnemyName;
class GameObject;
class PlayerName;
class Transform;

// An enemy's name tag under `parent`: a dark pill with the flag and the name, and the skill meter below.
EnemyName* BuildEnemyNameTag(Transform& parent);
// The player's tag on `canvas`, following `player`: the name in bold outlined letters with the flag
// beside it.
PlayerName* BuildPlayerNameTag(GameObject* canvas, GameObject* player);

}  // namespace bumpfall
