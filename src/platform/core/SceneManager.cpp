/*
 * Forwards each static call to the scene loader of the engine that is current at that moment; a
 * current engine is needed, and no state is kept here.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

namespace bumpfall {

void SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    Engine::Current().scenes().Register(buildIndex, std::move(name), std::move(builder));
}

void SceneManager::LoadScene(int buildIndex) {
    Engine::Current().scenes().Load(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Engine::Current().scenes().LoadAsync(buildIndex);
}

// A copy, so a later load does not change it.
Scene SceneManager::GetActiveScene() {
    return Engine::Current().scenes().activeScene();
}

}  // namespace bumpfall
