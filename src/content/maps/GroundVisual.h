#pragma once

namespace bumpfall {

class GameObject;
struct MapLayout;

// The ground's slab as the ground object's first child, so that it is the map's first renderer.
void AddGroundVisual(GameObject& ground, const MapLayout& layout);

}  // namespace bumpfall
