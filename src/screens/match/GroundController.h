#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

class GameObject;
class NavMeshSurface;
class SceneController;

// The arena: picks and sizes the map of a match, then shrinks the platform every physics step
// down to its final size, keeping the navigation mesh in step every 50 frames.
//
// At the final size a map's bumpers can wall grown fighters apart, each too wide for the gaps
// between them, so that nobody can reach anybody: after kStalemateSeconds there without a
// knock-out, the bumpers go down.
class GroundController : public Component {
public:
    static constexpr const char* kCountGamePlayKey = "count_game_play";
    static constexpr const char* kLastMapPlayKey = "LAST_MAP_PLAY_KEY";
    static constexpr float kStalemateSeconds = 30;  // game time

    NavMeshSurface* navMeshSurface = nullptr;
    GameObject* MapGround = nullptr;  // one child per map; only the current one is shown
    std::vector<GameObject*> Map;     // the maps' roots in map order
    GameObject* AllPoint = nullptr;   // its first two children hold one point group per map
    bool needScale = false;           // the platform is shrinking
    GameObject* point = nullptr;      // parent of AllPoint while a map is set up
    SceneController* sceneController = nullptr;

    void Update() override;
    void FixedUpdate() override;

    void GetRandomMap(int amountOfEnemy, bool isDemoMap);
    int RandomMap(bool isDemoMap);
    void ActiveScale();

    GameObject* CurrentMap() const { return MapPlay; }
    bool AreBumpersDown() const { return bumpersDown; }

private:
    void WatchStalemate();
    void SetBumpersUp(bool up);

    GameObject* MapPlay = nullptr;
    Vector3 finalSize;
    Vector3 reduceSize{0.002f, 0, 0.002f};
    int count = 100;  // frames since the last navigation-mesh update
    bool atFinalSize = false;
    bool bumpersDown = false;
    float stalemateTime = 0;        // seconds at the final size since the last knock-out
    std::size_t enemiesInPlay = 0;  // at the last knock-out
};

}  // namespace bumpfall
