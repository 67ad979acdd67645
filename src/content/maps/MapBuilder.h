#pragma once

namespace bumpfall {

class Transform;
struct MapLayout;

// Objects of one map, built from its layout.
struct BuiltMap {
    Transform* root = nullptr;          // child of MapGround; its first child is the ground
    Transform* enemyPoints = nullptr;   // the map's group under the enemy point holder
    Transform* playerPoints = nullptr;  // the map's group under the player point holder
};

// Builds the map root under `mapGround` (ground with its bumpers, the "dead" sheet and the
// "destroyenemy" zone) and its point groups under the two holders, all in map order.
BuiltMap BuildMap(const MapLayout& layout, Transform& mapGround, Transform& enemyPointHolder,
                  Transform& playerPointHolder);

}  // namespace bumpfall
