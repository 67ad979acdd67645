#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/navigation/NavMeshWorld.h"

namespace bumpfall {

class Engine;

// The engine's navigation: the scene's NavMeshWorld, ticked at the start of every frame so that
// asynchronous updates land on a fixed frame, and emptied when a scene is unloaded.
class NavigationSystem : public EngineSystem {
public:
    // The navigation of an engine, created with its first use (by a NavMeshSurface); queries only
    // look it up, as they may run while the engine walks its systems.
    static NavigationSystem& Of(Engine& engine);

    NavMeshWorld& world() { return navMeshWorld; }
    void OnFrameStart() override { navMeshWorld.Tick(); }
    void OnSceneUnloaded() override { navMeshWorld.Clear(); }

private:
    NavMeshWorld navMeshWorld;
};

}  // namespace bumpfall
