#pragma once

#include <memory>
#include <vector>

namespace bumpfall {

class GameObject;
struct Material;
struct MapLayout;

// The looks of the main scene's objects, kept apart from their behaviour and physics so that a
// headless build and a drawn one share everything else.
void AddGroundVisual(GameObject& ground, const MapLayout& layout);
void AddBumperVisual(GameObject& bumper, float radius, float height);
void AddEliminationZoneVisual(GameObject& zone);
// The fighter's model as the first child of `fighter`.
GameObject& AddFighterModel(GameObject& fighter);
// A particle effect of the kind its group is named after.
void AddEffect(GameObject& effect, const char* kind);
// The arena's floor materials.
std::vector<std::shared_ptr<Material>> FloorMaterials();

}  // namespace bumpfall
