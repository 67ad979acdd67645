#include "platform/core/SceneLoader.h"

#include <string>

#include "platform/core/Engine.h"

namespace bumpfall {

void SceneLoader::Register(int buildIndex, std::string name, SceneBuilder builder) {
    scenes[buildIndex] = Entry{std::move(name), std::move(builder)};
}

void SceneLoader::Load(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("LoadScene: scene " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    if (engine.isInFrame() || activating || engine.isDestroying()) {
        pendingLoad = buildIndex;
    } else {
        Activate(buildIndex);
    }
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadAsync(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("LoadSceneAsync: scene " + std::to_string(buildIndex) + " is not registered");
        return nullptr;
    }
    std::shared_ptr<AsyncOperation> operation(new AsyncOperation(buildIndex));
    pendingAsync.push_back(operation);
    return operation;
}

void SceneLoader::ProcessEndOfFrame() {
    if (pendingLoad >= 0) {
        Activate(std::exchange(pendingLoad, -1));
    }
    if (pendingAsync.empty()) {
        return;
    }
    // One load at a time, in request order. A load is ready (0.9) the frame after it was asked
    // for, and activates at the end of a later frame once it is allowed to.
    std::shared_ptr<AsyncOperation> operation = pendingAsync.front();
    if (operation->progressValue < 0.9f) {
        operation->progressValue = 0.9f;
        return;
    }
    if (!operation->allowSceneActivation) {
        return;
    }
    pendingAsync.erase(pendingAsync.begin());
    Activate(operation->sceneIndex);
    operation->progressValue = 1.0f;
    operation->done = true;
    if (operation->completed) {
        operation->completed(*operation);
    }
}

void SceneLoader::Activate(int buildIndex) {
    activating = true;
    engine.UnloadSceneObjects();
    const Entry& entry = scenes.at(buildIndex);
    active = Scene{buildIndex, entry.name};
    {
        ConstructionScope scope(engine);
        if (entry.builder) {
            entry.builder();
        }
    }
    // Duplicates of persistent objects destroy themselves in Awake: let them go now.
    engine.ProcessDestroyQueue();
    activating = false;
}

}  // namespace bumpfall
