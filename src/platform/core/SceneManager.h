/*
 * Declares a static front to the current engine's scene loader, through which callers register,
 * load and query scenes without holding the engine.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/AsyncOperation.h"
#include "platform/core/SceneLoader.h"

namespace bumpfall {

// The current engine's scenes.
class SceneManager {
public:
    static void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene GetActiveScene();
};

}  // namespace bumpfall
