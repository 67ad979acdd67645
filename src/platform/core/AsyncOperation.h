#pragma once

#include <functional>

namespace bumpfall {

// A scene load in the background. Progress reaches 0.9 once the scene is ready, and stays there
// while allowSceneActivation is false; the scene is then swapped in at the end of a frame, after
// which progress is 1, isDone is true and `completed` has been called.
class AsyncOperation {
public:
    float progress() const { return progressValue; }
    bool isDone() const { return done; }
    int buildIndex() const { return sceneIndex; }

    bool allowSceneActivation = true;
    std::function<void(AsyncOperation&)> completed;

private:
    friend class SceneLoader;

    explicit AsyncOperation(int index) : sceneIndex(index) {}

    int sceneIndex;
    float progressValue = 0.0f;
    bool done = false;
};

}  // namespace bumpfall
