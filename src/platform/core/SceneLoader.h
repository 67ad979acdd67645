#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"

namespace bumpfall {

class Engine;

// The scene the game is in: the index it was registered under, and its name.
struct Scene {
    int buildIndex = -1;
    std::string name;
    bool IsValid() const { return buildIndex >= 0; }
};

// Builds a scene's objects by code. It runs inside a ConstructionScope, so Awake and OnEnable
// of what it builds run after it returns.
using SceneBuilder = std::function<void()>;

// The engine's scenes by build index, and the loads between them. A load destroys every object
// whose root is not persistent (OnDisable, OnDestroy), tells the systems, then runs the builder.
class SceneLoader {
public:
    explicit SceneLoader(Engine& engine) : engine(engine) {}

    void Register(int buildIndex, std::string name, SceneBuilder builder);
    bool IsRegistered(int buildIndex) const { return scenes.count(buildIndex) != 0; }
    int registeredCount() const { return static_cast<int>(scenes.size()); }
    // Outside a frame the load happens at once; inside one (or inside a hook of a destruction),
    // at the end of the frame.
    // An unknown index logs an error and changes nothing.
    void Load(int buildIndex);
    // Null (and an error logged) for an unknown index.
    std::shared_ptr<AsyncOperation> LoadAsync(int buildIndex);
    const Scene& activeScene() const { return active; }
    // Called by the engine after the frame's rendering.
    void ProcessEndOfFrame();

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };

    void Activate(int buildIndex);

    Engine& engine;
    std::map<int, Entry> scenes;
    Scene active;
    int pendingLoad = -1;
    std::vector<std::shared_ptr<AsyncOperation>> pendingAsync;
    bool activating = false;
};

}  // namespace bumpfall
