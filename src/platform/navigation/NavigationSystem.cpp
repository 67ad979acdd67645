/*
 * Looks up the engine's navigation and adds it if absent, so repeated calls return the same
 * system.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/core/Engine.h"

namespace bumpfall {

NavigationSystem& NavigationSystem::Of(Engine& engine) {
    if (NavigationSystem* system = engine.GetSystem<NavigationSystem>()) {
        return *system;
    }
    return engine.AddSystem<NavigationSystem>();
}

}  // namespace bumpfall
