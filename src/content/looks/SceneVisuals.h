#pragma once

#include <memory>
#include <vector>

namespace bumpfall {

class GameObject;
class Transform;
struct Material;

// The looks of the main scene's objects, kept apart from their behaviour and physics so that the
// rest of the scene reads the same with or without a window.

// Sky, sun and the clouds far below the platform.
void AddSceneLook(Transform& root);
// A bumper's post, for a bumper centred on its object with the given local radius and height.
void AddBumperVisual(GameObject& bumper, float radius, float height);
// A tutorial coin: spinning gold over a glow on the ground, its centre on the object, which stands
// kGuideCoinHeight above the ground; the coin is kGuideCoinRadius across from its centre.
inline constexpr float kGuideCoinHeight = 0.8f;
inline constexpr float kGuideCoinRadius = 0.45f;
GameObject& AddGuideCoin(Transform& parent);
// A flat gold arrow lying on its object's plane, pointing along +z.
GameObject& AddGuideArrow(Transform& parent);
// The fighter's model as the next child of `fighter`; `variant` picks its fur.
GameObject& AddFighterModel(GameObject& fighter, int variant);

enum class EffectKind { Hit, SpeedUp, Elimination, Celebration };
// An effect object under `parent`; eliminations and celebrations start hidden and hide themselves
// again when they have played.
GameObject& AddEffect(Transform& parent, EffectKind kind);

// The arena's floor materials.
std::vector<std::shared_ptr<Material>> FloorMaterials();

}  // namespace bumpfall
