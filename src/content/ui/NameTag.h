#pragma once

namespace bumpfall {

class EnemyName;
class Transform;

// An enemy's name tag under `parent`: a dark pill with the flag and the name, and the skill meter below.
EnemyName* BuildEnemyNameTag(Transform& parent);

}  // namespace bumpfall
